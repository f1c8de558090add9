// Reading the whole system data from the simulated exchange over a pseudo-terminal.
//
// Paced at 115200 bit/s the wall time should stay within 10 % of the line time (the bytes on
// the wire in both directions at 10 bits a byte): counter "wall_per_line". Unpaced, the
// counters give the requests per second and the time the link adds per request.

#include "link/CommLink.h"
#include "shell/LinkHost.h"
#include "platform/core/Profile.h"
#include "sysdata/SysData.h"
#include "tools/zbsim/ZbSim.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct Session {
  CZbSim sim;
  CSysData data;
  bool ok = false;

  explicit Session(int rate) {
    sim.FillRandom(115200);
    sim.SetLineRate(rate);
    if (sim.Start() != 0)
      return;
    zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, 115200, 8, 0, 0, 0);
    ok = GetCommLink(LINK_SERIAL, -1) != nullptr;
  }
  ~Session() {
    DeleteCommLink();
    sim.Stop();
  }
  bool ReadAll() {
    for (int id = 1; id <= 249; ++id)
      if (data.ReadItem(nullptr, ADDR_LOCAL, id, nullptr) != 0)
        return false;
    return true;
  }
};

void BM_ReadAllItemsPaced(benchmark::State& state) {
  const int rate = 115200;
  Session s(rate);
  if (!s.ok) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  double wall = 0, line = 0;
  for (auto _ : state) {
    s.sim.ClearRequests();
    auto start = std::chrono::steady_clock::now();
    if (!s.ReadAll()) {
      state.SkipWithError("read failed");
      return;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double bytes = static_cast<double>(s.sim.BytesReceived() + s.sim.BytesSent());
    line += bytes * 10 / rate;
    state.counters["wire_bytes"] = bytes;
  }
  state.counters["line_seconds"] = line / static_cast<double>(state.iterations());
  state.counters["wall_per_line"] = wall / line;
}
BENCHMARK(BM_ReadAllItemsPaced)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ReadAllItemsUnpaced(benchmark::State& state) {
  Session s(0);
  if (!s.ok) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  size_t requests = 0;
  for (auto _ : state) {
    s.sim.ClearRequests();
    if (!s.ReadAll()) {
      state.SkipWithError("read failed");
      return;
    }
    requests += s.sim.RequestCount();
  }
  state.counters["requests_per_s"] =
      benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
  state.counters["time_per_request"] = benchmark::Counter(
      static_cast<double>(requests), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadAllItemsUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime();

// One small item at a time, paced: the turn-around of each request shows against its short
// line time.
void BM_ReadSmallItemPaced(benchmark::State& state) {
  const int rate = 115200;
  Session s(rate);
  if (!s.ok) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  s.sim.ClearRequests();
  for (auto _ : state) {
    if (s.data.ReadItem(nullptr, ADDR_LOCAL, 10, nullptr) != 0) {
      state.SkipWithError("read failed");
      return;
    }
  }
  double bytes = static_cast<double>(s.sim.BytesReceived() + s.sim.BytesSent());
  state.counters["line_time_per_request"] =
      bytes * 10 / rate / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadSmallItemPaced)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunBenchmarksOnOwnProfile("link", argc, argv);
}
