// The simulated exchange run as a program, the way a user starts it to try the program without
// an exchange: its help, the login it asks for on the printed device path, and the link to its
// device that follows it over the exchange's restarts.

#include "tests/support/SimProgram.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>
#include <termios.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

using zbtest::SimProcess;

int openRaw(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return fd;
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(fd, TCSANOW, &t);
  return fd;
}

// The device end whose path the simulator printed, opened raw; -1 when there is none.
int openPrinted(SimProcess& sim) {
  std::string path = sim.firstLine();
  if (path.empty())
    return -1;
  path.pop_back();
  return openRaw(path);
}

// Command 4 (the active system's version) at address 0: length, address, command, u8 1, sum.
const std::string kVersionRequest("\x00\x04\x00\x04\x01\x05", 6);

void writeText(int fd, const std::string& text) {
  ASSERT_EQ(static_cast<ssize_t>(text.size()), ::write(fd, text.data(), text.size()));
}

TEST(ZbSimProgram, HelpListsEveryOption) {
  SimProcess sim({"--help"});
  std::string help = sim.allOutput();
  EXPECT_EQ(0, sim.exitStatus());
  for (const char* option :
       {"--password",    "--no-login", "--version",   "--seed",         "--raw",
        "--dma",         "--rate",     "--delay",     "--system1",      "--system2",
        "--software",    "--active",   "--dialled",   "--prefix",       "--link",
        "--modem",       "--guard",    "--no-escape", "--dtr-ignored",  "--result-split",
        "--result-rate", "--help",     "CommDevices", "--answer-late",  "--answer-twice"})
    EXPECT_NE(std::string::npos, help.find(option)) << option << " missing in:\n" << help;
  EXPECT_NE(std::string::npos, help.find("--silent-from CMD[:N]")) << help;
  EXPECT_NE(std::string::npos, help.find("--error-answer CMD:STATUS")) << help;
}

TEST(ZbSimProgram, UnknownOptionIsRefused) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--colour", "blue"}, {"--answer-twice", "x"},
        {"--answer-late", "6:0"}, {"--answer-late", "256"}}) {
    SimProcess sim(args);
    EXPECT_EQ(2, sim.exitStatus()) << args[0] << " " << args[1];
  }
}

// The answer faults by hand, on the version request (command 4): answered twice, or answered
// only once the next request came (then before that request's own answer). (When the held answer
// goes out, the programs' tests show; here the bytes that come.)
TEST(ZbSimProgram, AnswersComeTwiceOrLateAsAsked) {
  const std::string request("\x00\x03\x00\x04\x04", 5);
  const std::string version = "Q301ZB470  /1.00";
  std::string answer = std::string("\x00\x14\x01\x04\x00", 5) + version;
  unsigned sum = 1 + 4;
  for (char ch : version)
    sum += static_cast<unsigned char>(ch);
  answer.push_back(static_cast<char>(sum & 0xFF));
  struct Case {
    const char* option;
    int requests;
  };
  for (const Case& c : {Case{"--answer-twice", 1}, Case{"--answer-late", 2}}) {
    SCOPED_TRACE(c.option);
    SimProcess sim({"--no-login", c.option, "4:1"});
    std::string path = sim.firstLine();
    ASSERT_FALSE(path.empty());
    path.pop_back();
    int fd = openRaw(path);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < c.requests; ++i)
      writeText(fd, request);
    EXPECT_EQ(SimProcess::readUntil(fd, answer + answer, 5000), answer + answer);
    ::close(fd);
  }
}

TEST(ZbSimProgram, AMalformedFaultIsRefused) {
  for (const char* value : {"x", "4:", "4:0", "256", "4;2"}) {
    SimProcess sim({"--silent-from", value});
    EXPECT_EQ(2, sim.exitStatus()) << value;
  }
  for (const char* value : {"x", "10", "10:", "10:x", "10:256", "256:1", "10:5x"}) {
    SimProcess sim({"--error-answer", value});
    EXPECT_EQ(2, sim.exitStatus()) << value;
  }
}

// --error-answer 4:5: the request is refused with an error answer of status 5, once.
TEST(ZbSimProgram, AnswersACommandWithAnErrorAnswer) {
  SimProcess sim({"--no-login", "--error-answer", "4:5"});
  int fd = openPrinted(sim);
  ASSERT_GE(fd, 0);
  writeText(fd, kVersionRequest);
  const std::string refusal("\x00\x04\x80\x00\x05\x85", 6);
  EXPECT_EQ(refusal, SimProcess::readUntil(fd, refusal, 2000));
  writeText(fd, kVersionRequest);
  EXPECT_NE(std::string::npos, SimProcess::readUntil(fd, "ZB470", 2000).find("ZB470"));
  ::close(fd);
}

// --silent-from 4:2: the first request of command 4 is answered, the second and what follows
// are not, as when the exchange falls silent in the middle of a dialog.
TEST(ZbSimProgram, FallsSilentAtTheNthRequestOfTheCommand) {
  SimProcess sim({"--no-login", "--silent-from", "4:2"});
  int fd = openPrinted(sim);
  ASSERT_GE(fd, 0);
  writeText(fd, kVersionRequest);
  EXPECT_NE(std::string::npos, SimProcess::readUntil(fd, "ZB470", 2000).find("ZB470"));
  writeText(fd, kVersionRequest);
  writeText(fd, std::string("\x00\x03\x00\x0D\x0D", 5)); // command 13, the active system
  EXPECT_EQ("", SimProcess::readUntil(fd, "ZB470", 300)) << "silent from then on";
  ::close(fd);
}

// Run by hand, the simulator asks for its password on opening like an exchange on a cable.
struct LoginCase {
  const char* name;
  std::vector<std::string> args;
  const char* password;
};

class ZbSimProgramLogin : public ::testing::TestWithParam<LoginCase> {};

TEST_P(ZbSimProgramLogin, AsksForThePasswordWhenThePortOpens) {
  SimProcess sim(GetParam().args);
  std::string path = sim.firstLine();
  ASSERT_FALSE(path.empty());
  path.pop_back();
  int fd = openRaw(path);
  ASSERT_GE(fd, 0) << path;
  // The exchange answers DTR with an XON, then a line end brings the prompt.
  EXPECT_EQ(std::string(1, '\x11'), SimProcess::readUntil(fd, "\x11", 2000));
  writeText(fd, "\r");
  EXPECT_NE(std::string::npos, SimProcess::readUntil(fd, "Password:", 2000).find("Password:"));
  writeText(fd, std::string(GetParam().password) + "\r");
  EXPECT_NE(std::string::npos, SimProcess::readUntil(fd, "speed?", 2000).find("speed?"));
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZbSimProgramLogin,
    ::testing::Values(LoginCase{"DefaultPassword", {}, "1234"},
                      LoginCase{"GivenPassword", {"--password", "4711"}, "4711"},
                      LoginCase{"GivenVersionKeepsTheLogin",
                                {"--version", "Q301ZB470  /1.02"},
                                "1234"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZbSimProgram, NoLoginSendsNoPromptOnOpening) {
  SimProcess sim({"--no-login"});
  std::string path = sim.firstLine();
  ASSERT_FALSE(path.empty());
  path.pop_back();
  int fd = openRaw(path);
  ASSERT_GE(fd, 0);
  // No XON and no prompt: the line is silent until a framed request comes.
  EXPECT_EQ("", SimProcess::readUntil(fd, "\x11", 300));
  ::close(fd);
}

// The modem front's options by hand: the guard time answered to "ATS12?", a result line in two
// pieces, and DTR ignored: the call stands in data mode when the port is opened again.
TEST(ZbSimProgram, ModemOptionsTakeEffect) {
  SimProcess sim(
      {"--modem", "--dialled", "1234", "--guard", "200", "--result-split", "3", "--dtr-ignored"});
  std::string path = sim.firstLine();
  ASSERT_FALSE(path.empty());
  path.pop_back();
  int fd = openRaw(path);
  ASSERT_GE(fd, 0);
  writeText(fd, "ATS12?\r");
  const std::string guard = SimProcess::readUntil(fd, "OK\r\n", 5000);
  EXPECT_NE(guard.find("010"), std::string::npos) << guard;
  writeText(fd, "ATDT1\r");
  EXPECT_NE(SimProcess::readUntil(fd, "CONNECT 57600\r\n", 5000).find("CONNECT 57600\r\n"),
            std::string::npos);
  ::close(fd);
  // Opened again: still in the call, so the dialled exchange answers its password request.
  fd = openRaw(path);
  ASSERT_GE(fd, 0);
  const std::string password = std::string("\x00\x08\x04\x11\x04", 5) + "1234" + "\xe3";
  writeText(fd, password);
  EXPECT_EQ(SimProcess::readUntil(fd, "\x12", 5000), std::string("\x00\x04\x01\x11\x00\x12", 6));
  ::close(fd);
}

// The README shows first the run a new user tries: the simulated exchange on the shipped data.
TEST(ZbSimProgram, TheReadmesFirstRunServesTheShippedData) {
  const std::vector<std::string> words = zbtest::ReadmeSimWords();
  ASSERT_GE(words.size(), 4u) << "no zbsim command line in README's section";
  EXPECT_EQ("--dma", words[0]);
  EXPECT_EQ("default.dma", words[1].substr(words[1].rfind('/') + 1));
  EXPECT_EQ("--link", words[2]) << "the device's path stays the same over restarts";
  zbtest::TempFolder dir;
  const std::string link = dir.file("COM1");
  SimProcess sim(zbtest::ReadmeSimArguments(link));
  std::string path = sim.firstLine();
  EXPECT_EQ(0u, path.rfind("/dev/pts/", 0)) << path;
  path.pop_back();
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), path);
  EXPECT_NE(std::string::npos, zbtest::ReadmeText().find("`--seed N`")) << "what --seed is for";
}

// A restart of the exchange drops the line; the simulator comes back on a new pseudo-terminal
// and the link follows it, so that a port pointed at the link reaches the exchange again. At the
// end the link goes.
TEST(ZbSimProgram, TheLinkFollowsTheDeviceOverEveryRestart) {
  zbtest::TempFolder dir;
  const std::string link = dir.file("COM1");
  std::string first;
  {
    SimProcess sim({"--no-login", "--link", link});
    first = sim.firstLine();
    ASSERT_FALSE(first.empty());
    first.pop_back();
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), first);
    for (int restart = 0; restart < 2; ++restart) {
      int fd = openRaw(link);
      ASSERT_GE(fd, 0) << link;
      // The version of the active system (command 4), then a restart (command 21, code 1).
      writeText(fd, std::string("\x00\x04\x00\x04\x01\x05", 6));
      EXPECT_NE(std::string::npos, SimProcess::readUntil(fd, "/1.00", 2000).find("Q301ZB470"));
      writeText(fd, std::string("\x00\x04\x00\x15\x01\x16", 6));
      std::string next = sim.nextLine();
      ASSERT_FALSE(next.empty()) << "no new device after restart " << restart;
      next.pop_back();
      EXPECT_EQ(0u, next.rfind("/dev/pts/", 0)) << next;
      EXPECT_EQ(std::filesystem::read_symlink(link).string(), next);
      ::close(fd);
    }
    EXPECT_EQ(0, sim.interrupt());
  }
  EXPECT_FALSE(std::filesystem::is_symlink(link)) << "the link stays after the end";
}

// A path that is no symbolic link is never replaced.
TEST(ZbSimProgram, ALinkPathHoldingAFileIsRefused) {
  zbtest::TempFolder dir;
  const std::string file = dir.write("COM1", "keep");
  SimProcess sim({"--no-login", "--link", file});
  EXPECT_EQ(1, sim.exitStatus());
  EXPECT_EQ(zbtest::readFile(file), "keep");
}

} // namespace
