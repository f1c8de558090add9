// Load from PBX over a dialled modem call: the modem layer dials the simulated exchange behind
// its modem front, the line paced at 57600 bit/s (10 bits a byte, both directions), and every
// item is read with the frame's 10 ms timer step between items. Counter "wall_per_line": the
// wall time over (bytes on the wire / line rate + the timer steps); aim within 5 % (1.05).
// The hang-up of such a call through the modem's escape (guard time one second): counter
// "seconds", the time from the drop to the idle call; aim below 4 s.

#include "link/CommLink.h"
#include "link/DialCall.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "platform/core/Profile.h"
#include "platform/modem/ModemLines.h"
#include "sysdata/SysData.h"
#include "tools/zbsim/ZbSim.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace zb::modem;
constexpr int kRate = 57600;
constexpr int kStepMs = 10;

struct ModemSession {
  CZbSim sim;
  CModemLines lines;
  CSysData data;
  uint32_t line = 0, call = 0;
  std::string link;
  bool ok = false;

  ModemSession() {
    sim.FillRandom(57600);
    SimModem modem;
    modem.enabled = true;
    sim.SetModem(modem);
    sim.SetDialled(SimDialled{true, "VZBRLOGIN", "1234", false, -1});
    if (sim.Start() != 0)
      return;
    link = "/tmp/zbmodem-bench-" + std::to_string(::getpid());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(sim.DevicePath(), link);
    zb::profile().writeString("Modem Lines", "Line1", link);
    uint32_t count = 0;
    if (lines.Initialize({}, &count) != 0 || count != 1 || lines.Open(0, &line) != 0)
      return;
    if (lines.MakeCall(line, "1", false, &call) <= 0)
      return;
    LineEvent e;
    bool connected = false;
    for (int i = 0; i < 100 && !connected;) {
      if (!lines.TakeEvent(&e)) {
        lines.WaitEvent(100);
        ++i;
        continue;
      }
      connected = e.message == LINE_CALLSTATE && e.p1 == LINECALLSTATE_CONNECTED;
    }
    int fd = -1;
    if (!connected || lines.GetCallId(call, &fd) != 0)
      return;
    CCommLink* l = GetCommLink(LINK_MODEM, fd);
    if (!l)
      return;
    l->LockMailbox();
    l->SendPacket(CDialCall::PasswordRequest("VZBRLOGIN", "1234"));
    CPbxFrame reply;
    ok = reply.WaitReply() == LINK_OK && reply.m_status == 0;
    l->UnlockMailbox();
    sim.SetLineRate(kRate);
  }
  ~ModemSession() {
    DeleteCommLink();
    lines.Shutdown();
    sim.Stop();
    std::filesystem::remove(link);
  }
};

void BM_ModemLoadFromPbxPaced(benchmark::State& state) {
  ModemSession s;
  if (!s.ok) {
    state.SkipWithError("no call");
    return;
  }
  double wall = 0, line = 0;
  for (auto _ : state) {
    s.sim.ClearRequests();
    auto start = SteadyClock::now();
    for (int id = 1; id <= 249; ++id) {
      if (s.data.ReadItem(nullptr, ADDR_DIRECT, id, nullptr) != 0) {
        state.SkipWithError("read failed");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs)); // the frame's timer step
    }
    wall += std::chrono::duration<double>(SteadyClock::now() - start).count();
    const double bytes = static_cast<double>(s.sim.BytesReceived() + s.sim.BytesSent());
    line += bytes * 10 / kRate + 249 * kStepMs / 1000.0;
    state.counters["wire_bytes"] = bytes;
  }
  state.counters["line_seconds"] = line / static_cast<double>(state.iterations());
  state.counters["wall_per_line"] = wall / line;
}
BENCHMARK(BM_ModemLoadFromPbxPaced)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ModemHangUp(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    ModemSession s;
    if (!s.ok) {
      state.SkipWithError("no call");
      return;
    }
    DeleteCommLink();
    const auto start = SteadyClock::now();
    if (s.lines.Drop(s.call) <= 0) {
      state.SkipWithError("no drop");
      return;
    }
    LineEvent e;
    bool idle = false;
    for (int i = 0; i < 200 && !idle;) {
      if (!s.lines.TakeEvent(&e)) {
        s.lines.WaitEvent(100);
        ++i;
        continue;
      }
      idle = e.message == LINE_CALLSTATE && e.p1 == LINECALLSTATE_IDLE;
    }
    seconds += std::chrono::duration<double>(SteadyClock::now() - start).count();
    if (!idle || e.p2 != 0 || s.sim.ModemEscapes() != 1) {
      state.SkipWithError("the call did not end through the escape");
      return;
    }
  }
  state.counters["seconds"] = seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ModemHangUp)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunBenchmarksOnOwnProfile("modem", argc, argv);
}
