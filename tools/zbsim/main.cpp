// zbsim: the simulated exchange as a program. It opens a pseudo-terminal, prints the path of
// its device end (to be entered as the device of a COM port, profile section "CommDevices"),
// and serves until it is interrupted.
//
//   zbsim [--seed N | --raw FILE | --dma FILE] [--rate BITS] [--delay MS] [--version TEXT]
//         [--active N] [--system1 FILE] [--system2 FILE] [--software FILE]
//
// --system1 and --system2 seed a software system from an S-record file, --software the active
// one; --active chooses the active system (1 or 2).
//
// A version of software below 1.0 whose code has an older layout ("Q091ZB470  /0.50") serves
// that layout.

#include "tools/zbsim/ZbSim.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
  g_stop = 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: zbsim [--seed N | --raw FILE | --dma FILE] [--rate BITS] [--delay MS] "
               "[--version TEXT] [--active N] [--system1 FILE] [--system2 FILE] "
               "[--software FILE]\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  CZbSim sim;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc)
      return Usage();
    std::string v = argv[++i];
    if (a == "--seed") {
      sim.FillRandom(static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10)));
    } else if (a == "--raw") {
      if (int err = sim.LoadRawDump(v)) {
        std::fprintf(stderr, "zbsim: cannot load %s: %s\n", v.c_str(), std::strerror(err));
        return 1;
      }
    } else if (a == "--dma") {
      if (int cause = sim.LoadDma(v)) {
        std::fprintf(stderr, "zbsim: cannot load %s (%s)\n", v.c_str(),
                     cause < 0 ? "not a system data file" : "file error");
        return 1;
      }
    } else if (a == "--rate") {
      sim.SetLineRate(std::atoi(v.c_str()));
    } else if (a == "--delay") {
      sim.SetReplyDelay(std::atoi(v.c_str()));
    } else if (a == "--version") {
      sim.SetVersion(v);
    } else if (a == "--active") {
      sim.SetActiveSystem(std::atoi(v.c_str()));
    } else if (a == "--system1" || a == "--system2" || a == "--software") {
      int n = a == "--system1" ? 1 : a == "--system2" ? 2 : 0;
      if (sim.LoadSoftwareFile(n, v) != 0) {
        std::fprintf(stderr, "zbsim: cannot read the software file %s\n", v.c_str());
        return 1;
      }
    } else {
      return Usage();
    }
  }
  if (int err = sim.Start()) {
    std::fprintf(stderr, "zbsim: cannot open a pseudo-terminal: %s\n", std::strerror(err));
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", sim.DevicePath().c_str());
  std::fflush(stdout);
  while (!g_stop)
    ::pause();
  sim.Stop();
  return 0;
}
