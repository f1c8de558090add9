// The ISDN trace's speed goal.
//
// BM_TracePaced: the whole trace memory (280 blocks of 512 bytes) copied from the simulated
// exchange pacing both directions at 115200 bit/s into a file. Counter "wall_per_expected" is
// the wall time over the line time of every byte on the wire (10 bits a byte) plus, per block,
// the step of the loop that hands the frames over; the aim is within 5 %.

#include "BenchMain.h"
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "maintenance/diagnostics/IsdnTrace.h"
#include "platform/core/Profile.h"
#include "shell/FrameState.h"
#include "shell/UiBridge.h"
#include "tools/zbsim/ZbSim.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class BenchFrame : public CFrameState {
public:
  BenchFrame() { m_connKind = m_connRequested = CONN_LOCAL; }
};

class QuietBridge : public IUiBridge {
public:
  int MessageBox(const std::string& text, MsgIcon, int) override {
    last = text;
    return ID_OK;
  }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
  std::string last = "(none)";
};

class NullView : public CIsdnTrace::IView {
public:
  void EnableButtons(bool, bool) override {}
  void SetProgress(int) override {}
  void EndDialog(int) override {}
};

void BM_TracePaced(benchmark::State& state) {
  const int rate = 115200;
  const auto step = std::chrono::microseconds(100); // the loop's look at the mailbox
  BenchFrame frame;
  QuietBridge bridge;
  SetFrameState(&frame);
  SetUiBridge(&bridge);
  CZbSim sim;
  sim.SetLineRate(rate);
  sim.SeedTrace(2502);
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
  char folder[] = "/tmp/zbtraceXXXXXX";
  if (!::mkdtemp(folder)) {
    state.SkipWithError("no folder");
    return;
  }
  const std::string path = std::string(folder) + "/trace.bin";
  double ratio = 0;
  int runs = 0;
  for (auto _ : state) {
    NullView view;
    CIsdnTrace trace(&view);
    sim.ClearRequests();
    const auto start = std::chrono::steady_clock::now();
    trace.OnFileChosen(path);
    while (trace.IsRunning()) {
      CCommLink* link = CurrentCommLink();
      if (link && link->Mailbox().ByteCount() > 0)
        OnFrameReady();
      trace.RunDueTimers();
      std::this_thread::sleep_for(step);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (trace.Block() != CIsdnTrace::kBlocks) {
      state.SkipWithError(("the trace ended with: " + bridge.last).c_str());
      break;
    }
    const double line = static_cast<double>(sim.BytesReceived() + sim.BytesSent()) * 10 / rate;
    const double waits = CIsdnTrace::kBlocks * std::chrono::duration<double>(step).count();
    ratio += wall / (line + waits);
    ++runs;
  }
  std::remove(path.c_str());
  ::rmdir(folder);
  if (runs)
    state.counters["wall_per_expected"] = ratio / runs;
  DeleteCommLink();
  sim.Stop();
  SetUiBridge(nullptr);
  SetFrameState(nullptr);
}
BENCHMARK(BM_TracePaced)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunBenchmarksOnOwnProfile("trace", argc, argv);
}
