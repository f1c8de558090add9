// A page change of the DSS console form (its three grids rebuilt) and of the flexible PF button
// form (the button and station grids and their two caption grids), each opened by its command in
// a main window of 1280 x 1024 over the shipped screens and default data, offscreen; the form is
// painted after each change. Aim: under 100 ms a change; the counter goal_ratio is the time of
// one change divided by 0.1 s.

#include "app/MainFrame.h"
#include "forms/base/PagedForm.h"
#include "forms/extension/ExtensionForms.h"
#include "screens/ChildFrame.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "sysdata/SysDataFile.h"

#include "bench/BenchMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "key_form_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The command's form, open in its main window over the shipped folder and defaults.
struct OpenForm {
  std::unique_ptr<CMainFrame> main;
  CPagedForm* form = nullptr;

  explicit OpenForm(int command) {
    App();
    DllRegisterServer();
    RegisterExtensionForms();
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    main = std::make_unique<CMainFrame>();
    main->LoadLanguageFile(AppPaths().LanguageFilePath());
    SetFrameState(main.get());
    main->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    main->resize(1280, 1024);
    main->show();
    CPC470Doc* doc = main->GetSysDataDoc();
    CSysDataFile file(&doc->m_sysData);
    if (doc == nullptr || file.Load(AppPaths().FolderFile("default.dma")) != 1)
      return;
    main->m_bDataLoaded = 1;
    if (!main->OnCommand(command))
      return;
    QApplication::processEvents();
    if (CChildFrame* frame = main->ActiveChildFrame())
      form = qobject_cast<CPagedForm*>(frame->widget());
  }
  ~OpenForm() {
    main.reset();
    SetFrameState(nullptr);
  }
};

void BM_PageChange(benchmark::State& state) {
  OpenForm open(static_cast<int>(state.range(0)));
  if (open.form == nullptr) {
    state.SkipWithError("the form did not open");
    return;
  }
  CPagedForm* form = open.form;
  int page = 0;
  double seconds = 0;
  for (auto _ : state) {
    page = page == 0 ? 1 : 0;
    const auto start = std::chrono::steady_clock::now();
    if (form->OnSelchangingTab() != 0) {
      state.SkipWithError("the page change was refused");
      return;
    }
    form->m_tab->SetCurSel(page);
    form->OnSelchangeTab();
    form->repaint();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["goal_ratio"] = n > 0 ? seconds / n / 0.1 : 0;
}
// 1506 the DSS consoles, 1508 the flexible PF buttons.
BENCHMARK(BM_PageChange)->Arg(1506)->Arg(1508)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunBenchmarksOnOwnProfile("key_form", argc, argv);
}
