// Reading the whole system data over an ISDN data call: the client on the simulated controller,
// whose B channel goes to the simulated exchange in dialled mode.
//
// Paced like a 64 kbit/s B channel the wall time should stay within 10 % of the line time (the
// bytes carried in both directions at 8000 bytes a second): counter "wall_per_line". Unpaced,
// the ISDN path's time per request against the serial pseudo-terminal's: counters
// "isdn_us_per_request", "serial_us_per_request" and "extra_us_per_request" (aim: well under
// 1000).

#include "link/CapiClient.h"
#include "link/CommLink.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "platform/core/Profile.h"
#include "sysdata/SysData.h"
#include "tools/zbsim/ZbSim.h"
#include "tools/zbsim/capisim/CapiSimControl.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const std::string kPrefix = "VLM-470#Q";
const std::string kPassword = "4711";
constexpr const char* kNumber = "0301234";
using SteadyClock = std::chrono::steady_clock;

bool ReadAll(CSysData& data, int address) {
  for (int id = 1; id <= 249; ++id)
    if (data.ReadItem(nullptr, address, id, nullptr) != 0)
      return false;
  return true;
}

// A call to the dialled exchange, logged in; the ISDN link is up.
struct IsdnSession {
  CZbSim sim;
  CSysData data;
  bool ok = false;

  explicit IsdnSession(int rate) {
    sim.FillRandom(64000);
    sim.SetDialled(SimDialled{true, kPrefix, kPassword, false, -1});
    if (sim.Start() != 0)
      return;
    zbcapisim_reset();
    zbcapisim_set_rate(rate);
    zbcapisim_set_number(kNumber, ZBCAPISIM_ANSWER, sim.DevicePath().c_str());
    zb::profile().writeString("Main", "CapiLibrary", ZB_CAPISIM_PATH);
    if (CapiLoad() != 0 || CapiConnect(kNumber) != 0)
      return;
    for (int i = 0; i < 500 && sim.DtrRises() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    CCommLink* link = GetCommLink(LINK_ISDN, -1);
    if (!link)
      return;
    CPbxPacket p(CMD_PASSWORD, ADDR_DIRECT);
    std::string text = kPrefix + kPassword;
    p.PutByte(static_cast<uint8_t>(text.size()));
    for (char c : text)
      p.PutByte(static_cast<uint8_t>(c));
    p.Finish();
    link->LockMailbox();
    link->SendPacket(p);
    CPbxFrame reply;
    ok = reply.WaitReply() == LINK_OK && reply.m_status == 0;
    link->UnlockMailbox();
  }
  ~IsdnSession() {
    DeleteCommLink();
    CapiDisconnect();
    CapiUnload();
    sim.Stop();
    zbcapisim_reset();
  }
};

struct SerialSession {
  CZbSim sim;
  CSysData data;
  bool ok = false;
  SerialSession() {
    sim.FillRandom(64000);
    if (sim.Start() != 0)
      return;
    zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, 115200, 8, 0, 0, 0);
    ok = GetCommLink(LINK_SERIAL, -1) != nullptr;
  }
  ~SerialSession() {
    DeleteCommLink();
    sim.Stop();
  }
};

void BM_IsdnReadAllItemsPaced(benchmark::State& state) {
  IsdnSession s(64000);
  if (!s.ok) {
    state.SkipWithError("no call");
    return;
  }
  double wall = 0, line = 0;
  for (auto _ : state) {
    s.sim.ClearRequests();
    auto start = SteadyClock::now();
    if (!ReadAll(s.data, ADDR_DIRECT)) {
      state.SkipWithError("read failed");
      return;
    }
    wall += std::chrono::duration<double>(SteadyClock::now() - start).count();
    double bytes = static_cast<double>(s.sim.BytesReceived() + s.sim.BytesSent());
    line += bytes / 8000;
    state.counters["wire_bytes"] = bytes;
  }
  state.counters["line_seconds"] = line / static_cast<double>(state.iterations());
  state.counters["wall_per_line"] = wall / line;
}
BENCHMARK(BM_IsdnReadAllItemsPaced)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Seconds per request of one read of every item.
template <typename Session> double PerRequest(Session& s, int address) {
  s.sim.ClearRequests();
  auto start = SteadyClock::now();
  if (!ReadAll(s.data, address))
    return -1;
  double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
  return wall / static_cast<double>(s.sim.RequestCount());
}

void BM_IsdnAgainstSerialUnpaced(benchmark::State& state) {
  double isdn = 0, serial = 0;
  for (auto _ : state) {
    {
      IsdnSession s(0);
      double t = s.ok ? PerRequest(s, ADDR_DIRECT) : -1;
      if (t < 0) {
        state.SkipWithError("ISDN read failed");
        return;
      }
      isdn += t;
    }
    {
      SerialSession s;
      double t = s.ok ? PerRequest(s, ADDR_LOCAL) : -1;
      if (t < 0) {
        state.SkipWithError("serial read failed");
        return;
      }
      serial += t;
    }
  }
  double n = static_cast<double>(state.iterations());
  state.counters["isdn_us_per_request"] = isdn / n * 1e6;
  state.counters["serial_us_per_request"] = serial / n * 1e6;
  state.counters["extra_us_per_request"] = (isdn - serial) / n * 1e6;
}
BENCHMARK(BM_IsdnAgainstSerialUnpaced)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunBenchmarksOnOwnProfile("capi", argc, argv);
}
