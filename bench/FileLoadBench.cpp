// The download dialog's File Load of a program file of the whole window (2.5 MB of data, some
// 160,000 lines), offscreen: from the button to the end of reading, with the progress bar and
// the status painted between the calls of a hundred lines. Aim: under 1 s.

#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SRecordWriter.h"
#include "maintenance/software/ui/Pc2PbxDlg.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Answers every message box with OK at once, so that no box can hold up an unattended run.
class QuietBridge : public IUiBridge {
public:
  int MessageBox(const std::string&, MsgIcon, int) override { return ID_OK; }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
};

void BM_FileLoadOffscreen(benchmark::State& state) {
  char pattern[] = "/tmp/zbbenchXXXXXX";
  if (!::mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string dir = pattern, path = dir + "/soft.s";
  {
    // The fixed seed gives the same file contents on every run, so timings stay comparable.
    std::vector<uint8_t> buffer(kRomSize);
    std::mt19937 rng(2401);
    for (auto& b : buffer)
      b = static_cast<uint8_t>(rng());
    const std::string version = "Q101ZB470  /1.05";
    // Written after the random fill, which would otherwise overwrite the version text.
    std::copy(version.begin(), version.end(), buffer.begin() + kRomVersionAddress);
    std::string text = CSRecordWriter::WriteImage(buffer.data());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  QuietBridge bridge;
  SetUiBridge(&bridge);
  CRomSoftReader reader;
  CRomImage image;
  CPc2PbxDlg dlg(reader, image);
  dlg.OnInitDialog();
  dlg.show();
  // Hands the click a ready path in place of a file choice; path is declared before dlg and so
  // outlives this reference to it.
  dlg.m_chooseFile = [&] { return path; };
  QAbstractButton* load = dlg.Controls().button(CPc2PbxDlg::IDC_FILE_LOAD);
  for (auto _ : state) {
    load->click();
    // Reading goes on in the event loop after the click; the button being enabled again marks its
    // end.
    while (!load->isEnabled())
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // An enabled Start button is the sign that the file was accepted. Leaving by break still runs
    // the clean-up below.
    if (!dlg.Controls().button(CPc2PbxDlg::IDC_START)->isEnabled()) {
      state.SkipWithError("the file was refused");
      break;
    }
  }
  // Cleared before bridge goes out of scope, so no dangling pointer stays behind.
  SetUiBridge(nullptr);
  // The file goes first, since rmdir removes only an empty folder.
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
}
// Real time counts the waits in the event loop, which CPU time would miss.
BENCHMARK(BM_FileLoadOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, which picks its platform when constructed; a value already set
  // is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
