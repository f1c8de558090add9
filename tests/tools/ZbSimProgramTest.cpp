// The simulated exchange run as a program, the way a user starts it to try the program without
// an exchange: its help, and the login it asks for on the printed device path.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string kProgram = std::string(ZB_BINARY_DIR) + "/bin/zbsim";

// zbsim started with arguments; its standard output is read through a pipe.
class SimProcess {
public:
  explicit SimProcess(std::vector<std::string> args) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
      return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
      for (auto& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(kProgram.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    m_out = out[0];
  }
  ~SimProcess() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0)
      ::close(m_out);
  }
  // Standard output up to the first line end (or all of it when the program ends).
  std::string firstLine() { return readUntil(m_out, "\n", 5000); }
  // Waits for the program's end; its exit status, or -1.
  int exitStatus() {
    int status = 0;
    pid_t pid = m_pid;
    m_pid = -1;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
      return -1;
    return WEXITSTATUS(status);
  }
  std::string allOutput() { return readUntil(m_out, std::string(1, '\0'), 5000); }

  // Reads fd until text holds want or ms have passed.
  static std::string readUntil(int fd, const std::string& want, int ms) {
    std::string text;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (text.find(want) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        break;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
        break;
      char buf[256];
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0)
        break;
      text.append(buf, static_cast<size_t>(n));
    }
    return text;
  }

private:
  pid_t m_pid = -1;
  int m_out = -1;
};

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
  for (const char* option : {"--password", "--no-login", "--version", "--seed", "--raw", "--dma",
                             "--rate", "--delay", "--system1", "--system2", "--software",
                             "--active", "--dialled", "--prefix", "--help", "CommDevices"})
    EXPECT_NE(std::string::npos, help.find(option)) << option << " missing in:\n" << help;
  EXPECT_NE(std::string::npos, help.find("--silent-from CMD[:N]")) << help;
  EXPECT_NE(std::string::npos, help.find("--error-answer CMD:STATUS")) << help;
}

TEST(ZbSimProgram, UnknownOptionIsRefused) {
  SimProcess sim({"--colour", "blue"});
  EXPECT_EQ(2, sim.exitStatus());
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

// The words of a shell command line; double quotes group, as in the README's examples.
std::vector<std::string> shellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any)
        words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any)
    words.push_back(word);
  return words;
}

// The README shows first the run a new user tries: the simulated exchange on the shipped data.
TEST(ZbSimProgram, TheReadmesFirstRunServesTheShippedData) {
  std::ifstream in(std::string(ZB_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const size_t section = readme.find("## Trying it without an exchange");
  ASSERT_NE(std::string::npos, section);
  const std::string prompt = "    $ build/bin/zbsim";
  const size_t at = readme.find(prompt, section);
  ASSERT_NE(std::string::npos, at);
  const size_t end = readme.find('\n', at);
  std::vector<std::string> words = shellWords(readme.substr(at + 6, end - at - 6));
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ("--dma", words[1]) << readme.substr(at, end - at);
  EXPECT_EQ("default.dma", words[2].substr(words[2].rfind('/') + 1));
  words.erase(words.begin());
  for (std::string& w : words)
    if (w.find('/') != std::string::npos)
      w = std::string(ZB_SOURCE_DIR) + "/" + w; // the README runs in the source folder
  SimProcess sim(words);
  const std::string path = sim.firstLine();
  EXPECT_EQ(0u, path.rfind("/dev/pts/", 0)) << path;
  EXPECT_NE(std::string::npos, readme.find("`--seed N`", at)) << "what --seed is for";
}

} // namespace
