// An online Apply of the speed-dial form after one changed entry against a whole-screen write of
// its screen (24: items 1, 2 and 153, 700 entries each), both to the simulated exchange pacing its
// line at 115200 bit/s over a pseudo-terminal.
//
// Counter "ranges_per_whole": the wall time of the changed entry's range writes divided by that
// of the whole-screen write. Aim: under 0.05.

#include "link/CommLink.h"
#include "platform/core/Profile.h"
#include "screens/model/ScreenTransfer.h"
#include "shell/FrameState.h"
#include "sysdata/SysData.h"
#include "tools/zbsim/ZbSim.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kRate = 115200;
constexpr int kScreenId = 10023;
constexpr const char* kVersion = "Q101ZB470  /1.00";

struct Session {
  CZbSim sim;
  CFrameState state;
  CSysData committed;
  bool ok = false;

  Session() {
    sim.FillRandom(24);
    sim.SetLineRate(kRate);
    sim.SetVersion(kVersion);
    if (sim.Start() != 0)
      return;
    zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, kRate, 8, 0, 0, 0);
    state.m_bInteractive = 1;
    state.m_connKind = CONN_LOCAL;
    state.m_localVersion = kVersion;
    SetFrameState(&state);
    ok = GetCommLink(LINK_SERIAL, -1) != nullptr;
  }
  ~Session() {
    DeleteCommLink();
    sim.Stop();
    SetFrameState(nullptr);
  }
};

double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_OneChangedEntryAgainstWholeScreen(benchmark::State& state) {
  Session s;
  if (!s.ok) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  double whole = 0, ranges = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (WriteScreenItems(s.committed, kScreenId) != 0) {
      state.SkipWithError("the whole-screen write failed");
      return;
    }
    whole += Seconds(start);

    // What the form's Apply writes after entry 350 changed: one record, every item of the screen.
    CChangeList changes;
    changes.push_back(std::make_unique<CChangeRecord>(CChangeRecord{350, 1}));
    start = std::chrono::steady_clock::now();
    if (WriteScreenRanges(s.committed, kScreenId, changes) != 0 || !changes.empty()) {
      state.SkipWithError("the range write failed");
      return;
    }
    ranges += Seconds(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["whole_seconds"] = whole / n;
  state.counters["ranges_seconds"] = ranges / n;
  state.counters["ranges_per_whole"] = whole > 0 ? ranges / whole : 0;
}
BENCHMARK(BM_OneChangedEntryAgainstWholeScreen)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunBenchmarksOnOwnProfile("speed_dial_commit", argc, argv);
}
