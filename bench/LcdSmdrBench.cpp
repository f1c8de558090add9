// The LCD/SMDR message editor's speed goals.
//
// BM_LcdSmdrPaced/load and /save: the whole message area (279 blocks) read from and written to
// the simulated exchange pacing both directions at 115200 bit/s. Counter "wall_per_expected"
// is the wall time over the line time of every byte on the wire (10 bits a byte) plus, per
// block, the step of the loop that fires the editor's timers (the next block's timer is armed
// with 0 ms); the aim is within 5 %.
//
// BM_SyncTableEnglishTable0: the editor's table 0 in English (689 rows) from the image into the
// grid definition and shown with the maintenance grid's Build, offscreen. Aim: under 100 ms.

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "maintenance/messages/LcdSmdrEdit.h"
#include "maintenance/messages/LcdSmdrImage.h"
#include "maintenance/messages/ui/LcdSmdrDataDlg.h"
#include "platform/core/Profile.h"
#include "shell/FrameState.h"
#include "shell/UiBridge.h"
#include "tools/zbsim/ZbSim.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

class BenchFrame : public CFrameState {
public:
  BenchFrame() {
    m_connKind = m_connRequested = CONN_LOCAL;
    m_localVersion = "Q301ZB470  /1.00";
  }
};

class QuietBridge : public IUiBridge {
public:
  int MessageBox(const std::string& text, MsgIcon, int) override {
    last = text;
    ++boxes;
    return ID_OK;
  }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
  std::string last;
  int boxes = 0;
};

class NullView : public CLcdSmdrData::IView {
public:
  void ShowDefinition(CGridDefinition&) override {}
  void SetTabs(int, int) override {}
  void SetLanguages(int, int) override {}
  void EnableSaving(bool) override {}
  void SetCaption(const std::string&) override {}
  void ShowTransfer(bool) override {}
  void SetProgress(int) override {}
  std::string ChooseOpenFile() override { return {}; }
  std::string ChooseSaveFile(const std::string&) override { return {}; }
  void EndDialog(int) override {}
};

void BM_LcdSmdrPaced(benchmark::State& state) {
  const bool save = state.range(0) == 1;
  const int rate = 115200;
  const auto step = std::chrono::microseconds(100);
  BenchFrame frame;
  QuietBridge bridge;
  SetFrameState(&frame);
  SetUiBridge(&bridge);
  CZbSim sim;
  sim.SetLineRate(rate);
  if (sim.Start() != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
  SaveCommParam(0, 115200, 8, 0, 0, 0);
  if (!GetCommLink(LINK_SERIAL, -1)) {
    state.SkipWithError("no link");
    return;
  }
  std::vector<uint8_t> image(kLcdSmdrImageSize, 0x41);
  int defaultsSet = 0, loaded = 0;
  NullView view;
  double ratio = 0;
  int runs = 0;
  for (auto _ : state) {
    CLcdSmdrData machine(&view, image.data(), defaultsSet, loaded);
    machine.OnInitDialog();
    sim.ClearRequests();
    const auto start = std::chrono::steady_clock::now();
    save ? machine.OnSaveToPbx() : machine.OnLoadFromPbx();
    while (machine.IsRunning()) {
      CCommLink* link = CurrentCommLink();
      if (link && link->Mailbox().ByteCount() > 0)
        OnFrameReady();
      machine.RunDueTimers();
      std::this_thread::sleep_for(step);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (bridge.boxes != 0) {
      state.SkipWithError(("the transfer ended with: " + bridge.last).c_str());
      break;
    }
    const double line = static_cast<double>(sim.BytesReceived() + sim.BytesSent()) * 10 / rate;
    const double waits = 279 * std::chrono::duration<double>(step).count();
    ratio += wall / (line + waits);
    ++runs;
  }
  if (runs)
    state.counters["wall_per_expected"] = ratio / runs;
  DeleteCommLink();
  sim.Stop();
  SetUiBridge(nullptr);
  SetFrameState(nullptr);
}
BENCHMARK(BM_LcdSmdrPaced)
    ->ArgName("save")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

QApplication& App() {
  static int argc = 1;
  static char name[] = "lcd_smdr_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void BM_SyncTableEnglishTable0(benchmark::State& state) {
  App();
  static const int32_t registered = DllRegisterServer();
  if (registered != 0) {
    state.SkipWithError("the grid control library did not register");
    return;
  }
  std::vector<uint8_t> image(kLcdSmdrImageSize);
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>('A' + i % 26);
  int defaultsSet = 0, loaded = 0;
  CLcdSmdrDataDlg dlg(image.data(), defaultsSet, loaded);
  dlg.OnInitDialog();
  dlg.resize(800, 600);
  dlg.show();
  dlg.Editor().OnSelchangeLanguage(1);
  for (auto _ : state) {
    dlg.Editor().SyncTable(0);
    benchmark::DoNotOptimize(dlg.Grid().GetRows());
  }
  state.counters["rows"] = dlg.Editor().Definition().RowCount();
}
BENCHMARK(BM_SyncTableEnglishTable0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
