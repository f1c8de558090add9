// zbsim: the simulated exchange as a program. It opens a pseudo-terminal, prints the path of
// its device end and serves until it is interrupted. The device path is what the program's COM
// port is pointed at (profile section "CommDevices", e.g. COM1=/dev/pts/7). Like an exchange on
// a serial cable it asks for its password when the port is opened; --no-login leaves that out.
// --system1 and --system2 seed a software system from an S-record file, --software the active
// one; --active chooses the active system (1 or 2). --dialled makes it the exchange at the far
// end of a dialled call: no text login, requests at address 4, served once command 17 brought the
// login prefix and the password. --relay puts a remote exchange behind it that Connect ▸ Remote
// reaches through it (address 2, its own image and password). --boot starts it in boot mode, for
// the emergency download (no login). zbsim --help lists every option.
//
// A restart of the exchange (command 21, the system change) drops the line; the simulator then
// serves a new pseudo-terminal and prints its path. --link PATH keeps a symbolic link at PATH to
// the current one, so that a COM port pointed at PATH reaches the exchange after every restart.
//
// A version of software below 1.0 whose code has an older layout ("Q091ZB470  /0.50") serves
// that layout.

#include "tools/zbsim/ZbSim.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
  g_stop = 1;
}

const char kUsage[] =
    "usage: zbsim [OPTION]...\n"
    "A simulated ZB470 exchange on a pseudo-terminal. It prints the path of the device end and\n"
    "serves until interrupted (Ctrl+C). Point a COM port of ZB470PC at that path (profile section\n"
    "\"CommDevices\", e.g. COM1=/dev/pts/7), then choose Local and enter the password.\n"
    "\n"
    "  --password TEXT  the password asked for when the port is opened (default 1234)\n"
    "  --no-login       answer at once, without asking for a password\n"
    "  --boot           boot mode for the emergency download: no login, only 25, 7, 5, 24 and\n"
    "                   21 answered, writes into the active system; 21 2 leaves it\n"
    "  --version TEXT   the 16-character software version answered (default \"Q301ZB470  /1.00\")\n"
    "  --seed N         fill the system data with random values from seed N\n"
    "  --raw FILE       load the system data from a raw image dump\n"
    "  --dma FILE       load the system data from a system data file (.DMA)\n"
    "  --rate BITS      pace the line at this rate in bit/s (default: no pacing)\n"
    "  --delay MS       answer every request MS milliseconds late\n"
    "  --answer-late C[:N]\n"
    "                   hold the Nth answer (default the first) to command C until the next\n"
    "                   request came (the program timed out and sent it again), then send it\n"
    "                   before that request's own answer (C 6 the memory read, 29 the trace)\n"
    "  --answer-twice C[:N]\n"
    "                   send the Nth answer (default the first) to command C twice\n"
    "  --silent-from CMD[:N]\n"
    "                   fall silent at the Nth request (default the first) of command CMD\n"
    "                   (decimal): it and everything after it are served but never answered\n"
    "  --error-answer CMD:STATUS\n"
    "                   answer the first request of command CMD with an error answer of\n"
    "                   STATUS (both decimal) instead of carrying it out\n"
    "  --system1 FILE   seed software system 1 from an S-record file\n"
    "  --system2 FILE   seed software system 2 from an S-record file\n"
    "  --software FILE  seed the active software system from an S-record file\n"
    "  --active N       make software system N (1 or 2) the active one\n"
    "  --dialled TEXT   be the exchange at the far end of a dialled call (no text login,\n"
    "                   requests at address 4) whose password is TEXT\n"
    "  --prefix TEXT    the login prefix the dialled exchange expects before its password\n"
    "  --modem          answer as a modem first (AT commands; ATD connects to the dialled\n"
    "                   exchange; declare the path in profile section \"Modem Lines\", Line1)\n"
    "  --guard MS       the modem's escape guard time (S12 x 20 ms; default 1000)\n"
    "  --no-escape      the modem takes no \"+++\" escape (as with S2=128)\n"
    "  --dtr-ignored    the modem ignores DTR (as with &D0): closing the port leaves the call up\n"
    "  --result-split N the modem's result lines come in two writes, the second from byte N on\n"
    "                   (100 ms apart), as a UART hands over a line in pieces\n"
    "  --result-rate BITS  the modem's result lines come byte by byte at this line rate\n"
    "  --relay TEXT     relay a remote exchange (address 2) with this password; its code and\n"
    "                   login prefix default to the values data/ZB470PC-install.ini ships\n"
    "  --relay-code D   the 9-digit code the relayed connect must bring\n"
    "  --relay-prefix T the login prefix the remote exchange expects before its password\n"
    "  --relay-seed N   fill the remote exchange's system data with random values from seed N\n"
    "  --smdr FILE      SMDR mode: no login; once the port is opened, print the lines of FILE\n"
    "                   as call records, each ended by CR LF, paced by --rate\n"
    "  --link PATH      keep a symbolic link at PATH to the current device: a restart of the\n"
    "                   exchange drops the line and it comes back on a new pseudo-terminal\n"
    "                   (its path printed too); point COM1 at PATH to follow it\n"
    "  --help           print this help and exit\n";

// "C" or "C:N": the command and the number of its answer (from 1); false for anything else.
bool CommandAnswer(const std::string& v, int& command, int& nth) {
  char* end = nullptr;
  const long c = std::strtol(v.c_str(), &end, 10);
  long n = 1;
  if (end != v.c_str() && *end == ':')
    n = std::strtol(end + 1, &end, 10);
  if (end == v.c_str() || *end != '\0' || c < 0 || c > 255 || n < 1 || n > 1000000)
    return false;
  command = static_cast<int>(c);
  nth = static_cast<int>(n);
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: zbsim [OPTION]... (zbsim --help lists the options)\n");
  return 2;
}

// Points the symbolic link at target, replaced in one step; 0 or an errno. Anything at link but
// a symbolic link is left alone.
int PointLink(const std::string& link, const std::string& target) {
  struct stat st {};
  if (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
    return EEXIST;
  const std::string temp = link + ".new";
  ::unlink(temp.c_str());
  if (::symlink(target.c_str(), temp.c_str()) != 0)
    return errno;
  if (::rename(temp.c_str(), link.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    return e;
  }
  return 0;
}

// Removes the link when it still points at target.
void RemoveLink(const std::string& link, const std::string& target) {
  char buf[256];
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
  if (n > 0 && std::string(buf, static_cast<size_t>(n)) == target)
    ::unlink(link.c_str());
}

// The link moved to the new device, then the device's path on standard output: once the path is
// printed, the link points at it.
int ShowDevice(const CZbSim& sim, const std::string& link) {
  if (!link.empty()) {
    if (const int e = PointLink(link, sim.DevicePath())) {
      std::fprintf(stderr, "zbsim: cannot link %s to %s: %s\n", link.c_str(),
                   sim.DevicePath().c_str(), std::strerror(e));
      return e;
    }
  }
  std::printf("%s\n", sim.DevicePath().c_str());
  std::fflush(stdout);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  CZbSim sim;
  SimDialled dialled;
  SimRelay relay;
  relay.code = "470318265"; // as the installation's values file ships them
  relay.prefix = "VZBRLOGIN";
  SimLogin login;
  login.enabled = true;
  SimModem modem;
  std::string smdrFile;
  std::string link;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--no-login") {
      login.enabled = false;
      continue;
    }
    if (a == "--boot") {
      sim.SetBootMode(true);
      continue;
    }
    if (a == "--modem") {
      modem.enabled = true;
      continue;
    }
    if (a == "--no-escape") {
      modem.escape = false;
      continue;
    }
    if (a == "--dtr-ignored") {
      modem.dtrIgnored = true;
      continue;
    }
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
    } else if (a == "--smdr") {
      smdrFile = v;
      login.enabled = false;
    } else if (a == "--guard") {
      modem.guard = std::max(0, std::min(255, std::atoi(v.c_str()) / 20));
    } else if (a == "--result-split") {
      modem.resultSplit = std::atoi(v.c_str());
    } else if (a == "--result-rate") {
      modem.resultRate = std::atoi(v.c_str());
    } else if (a == "--link") {
      link = v;
    } else if (a == "--rate") {
      sim.SetLineRate(std::atoi(v.c_str()));
    } else if (a == "--delay") {
      sim.SetReplyDelay(std::atoi(v.c_str()));
    } else if (a == "--answer-late" || a == "--answer-twice") {
      int command = 0, nth = 0;
      if (!CommandAnswer(v, command, nth))
        return Usage();
      sim.SetCommandFault(static_cast<uint8_t>(command), nth,
                          a == "--answer-late" ? SIM_FAULT_LATE : SIM_FAULT_DUPLICATE);
    } else if (a == "--silent-from") {
      int command = 0, nth = 0;
      if (!CommandAnswer(v, command, nth))
        return Usage();
      sim.SetSilentFrom(static_cast<uint8_t>(command), nth);
    } else if (a == "--error-answer") {
      char* rest = nullptr;
      const unsigned long command = std::strtoul(v.c_str(), &rest, 10);
      char* end = nullptr;
      const unsigned long status = *rest == ':' ? std::strtoul(rest + 1, &end, 10) : 256;
      if (rest == v.c_str() || command > 255 || status > 255 || end == rest + 1 || *end != '\0')
        return Usage();
      sim.SetErrorAnswerTo(static_cast<uint8_t>(command), static_cast<uint8_t>(status));
    } else if (a == "--version") {
      sim.SetVersion(v);
    } else if (a == "--password") {
      login.password = v;
    } else if (a == "--dialled") {
      dialled.enabled = true;
      dialled.password = v;
    } else if (a == "--prefix") {
      dialled.prefix = v;
    } else if (a == "--relay") {
      relay.enabled = true;
      relay.password = v;
    } else if (a == "--relay-code") {
      relay.code = v;
    } else if (a == "--relay-prefix") {
      relay.prefix = v;
    } else if (a == "--relay-seed") {
      sim.FillRemoteRandom(static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10)));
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
  // The far end of a dialled call has no text login.
  if (dialled.enabled)
    login.enabled = false;
  sim.SetLogin(login);
  sim.SetDialled(dialled);
  sim.SetModem(modem);
  if (relay.enabled)
    sim.SetRelay(relay);
  if (int err = sim.Start()) {
    std::fprintf(stderr, "zbsim: cannot open a pseudo-terminal: %s\n", std::strerror(err));
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (ShowDevice(sim, link) != 0)
    return 1;
  const std::string port = link.empty() ? sim.DevicePath() : link;
  if (isatty(STDERR_FILENO))
    std::fprintf(stderr,
                 "zbsim: serving on %s (set COM1=%s in profile section \"CommDevices\"); %s\n",
                 sim.DevicePath().c_str(), port.c_str(),
                 login.enabled ? ("password " + login.password).c_str() : "no login");
  if (!smdrFile.empty()) {
    while (!g_stop && sim.DtrRises() == 0)
      ::usleep(20000);
    if (!g_stop)
      sim.PrintSmdrLines(ReadSmdrLines(smdrFile));
  }
  int result = 0;
  while (!g_stop) {
    if (sim.LineDown()) {
      // The exchange restarted and dropped the line: it comes back on a new pseudo-terminal,
      // with its systems and data.
      sim.Stop();
      if (int err = sim.Start()) {
        std::fprintf(stderr, "zbsim: cannot open a pseudo-terminal: %s\n", std::strerror(err));
        result = 1;
        break;
      }
      if (ShowDevice(sim, link) != 0) {
        result = 1;
        break;
      }
    }
    ::usleep(20000);
  }
  sim.Stop();
  if (!link.empty())
    RemoveLink(link, sim.DevicePath());
  return result;
}
