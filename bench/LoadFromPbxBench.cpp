// A whole "Load from PBX" through the main frame's timer-5 step machine, from the simulated
// exchange pacing its line at 115200 bit/s over a pseudo-terminal, offscreen.
//
// Counter "wall_per_ideal": the wall time of the load divided by its ideal time, the bytes on the
// wire in both directions at 10 bits a byte over the line rate plus the 10 ms timer steps (250
// expiries: ids 1 to 249 and the end). Aim: within 5 % of 1.

#include "shell/AppPaths.h"
#include "app/MainFrame.h"
#include "shell/UiBridge.h"
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "shell/LinkHost.h"
#include "platform/core/Profile.h"
#include "tests/ui/FrameLinkHost.h"
#include "tools/zbsim/ZbSim.h"

#include "bench/BenchMain.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRate = 115200;
constexpr int kTimerExpiries = 250;
constexpr double kStepSeconds = 0.010;

QApplication& App() {
  static int argc = 1;
  static char name[] = "load_from_pbx_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Answers every question with Yes and records nothing.
class YesBridge : public IUiBridge {
public:
  int MessageBox(const std::string&, MsgIcon, int buttons) override {
    ++boxes;
    return buttons == MB_YES_NO ? ID_YES : ID_OK;
  }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
  int boxes = 0;
};

void BM_LoadFromPbxPaced(benchmark::State& state) {
  App();
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  YesBridge bridge;
  SetUiBridge(&bridge);
  CZbSim sim;
  sim.FillRandom(115200);
  sim.SetLineRate(kRate);
  if (sim.Start() != 0) {
    state.SkipWithError("no pseudo-terminal");
    SetUiBridge(nullptr);
    return;
  }
  auto frame = std::make_unique<CMainFrame>();
  frame->LoadLanguageFile(AppPaths().LanguageFilePath());
  SetFrameState(frame.get());
  frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
  frame->GetSysDataDoc();
  uitest::FrameLinkHost host(*frame);
  SetLinkHost(&host);
  zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
  SaveCommParam(0, kRate, 8, 0, 0, 0);
  CCommLink* link = GetCommLink(LINK_SERIAL, -1);
  if (link != nullptr)
    link->LockMailbox();
  if (link == nullptr || CompleteLocalConnect(false) != 0) {
    state.SkipWithError("no local connection");
  } else {
    double wall = 0, ideal = 0, bytes = 0;
    for (auto _ : state) {
      frame->m_bDataLoaded = 0;
      sim.ClearRequests();
      QElapsedTimer t;
      t.start();
      frame->OnLoadFromPbx();
      // The event loop runs the steps; a slow check ends it without adding work of its own.
      QEventLoop loop;
      QTimer check;
      QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!frame->IsTimerActive(5) && !frame->m_progressDlg.isVisible())
          loop.quit();
      });
      check.start(20);
      loop.exec();
      wall += static_cast<double>(t.nsecsElapsed()) * 1e-9;
      if (!frame->m_bDataLoaded) {
        state.SkipWithError("the load did not complete");
        break;
      }
      bytes = static_cast<double>(sim.BytesReceived() + sim.BytesSent());
      ideal += bytes * 10 / kRate + kTimerExpiries * kStepSeconds;
    }
    state.counters["wire_bytes"] = bytes;
    state.counters["ideal_seconds"] = ideal / static_cast<double>(state.iterations());
    state.counters["wall_per_ideal"] = ideal > 0 ? wall / ideal : 0;
  }
  DeleteCommLink();
  sim.Stop();
  SetLinkHost(nullptr);
  frame.reset();
  SetFrameState(nullptr);
  SetUiBridge(nullptr);
}
BENCHMARK(BM_LoadFromPbxPaced)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunBenchmarksOnOwnProfile("load", argc, argv);
}
