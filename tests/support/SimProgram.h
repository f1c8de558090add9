#pragma once
// The simulated exchange run as a program (build/bin/zbsim), as a user starts it: its standard
// output read line by line through a pipe, and the command line README's "Trying it without an
// exchange" gives a newcomer.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zbtest {

inline const std::string kSimProgram = std::string(ZB_BINARY_DIR) + "/bin/zbsim";

// zbsim started with arguments; ended (SIGTERM) with the object.
class SimProcess {
public:
  explicit SimProcess(std::vector<std::string> args) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
      return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      std::vector<char*> argv{const_cast<char*>(kSimProgram.c_str())};
      for (auto& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(kSimProgram.c_str(), argv.data());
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
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The next line of standard output with its line end, or what came before ms passed or the
  // program ended.
  std::string firstLine(int ms = 5000) { return nextLine(ms); }
  std::string nextLine(int ms = 5000) {
    m_buffer += readUntil(m_out, m_buffer, "\n", ms);
    const size_t end = m_buffer.find('\n');
    const size_t take = end == std::string::npos ? m_buffer.size() : end + 1;
    std::string line = m_buffer.substr(0, take);
    m_buffer.erase(0, take);
    return line;
  }
  // Waits for the program's end; its exit status, or -1.
  int exitStatus() {
    int status = 0;
    pid_t pid = m_pid;
    m_pid = -1;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
      return -1;
    return WEXITSTATUS(status);
  }
  // Stops the program as Ctrl+C does and waits for its end; its exit status, or -1.
  int interrupt() {
    if (m_pid > 0)
      ::kill(m_pid, SIGINT);
    return exitStatus();
  }
  std::string allOutput() {
    std::string text = m_buffer + readUntil(m_out, std::string(1, '\0'), 5000);
    m_buffer.clear();
    return text;
  }

  // Reads fd until text holds want or ms have passed.
  static std::string readUntil(int fd, const std::string& want, int ms) {
    return readUntil(fd, std::string(), want, ms);
  }

private:
  // Reads fd until already + what was read holds want or ms have passed; what was read.
  static std::string readUntil(int fd, const std::string& already, const std::string& want,
                               int ms) {
    std::string text;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while ((already + text).find(want) == std::string::npos) {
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

  pid_t m_pid = -1;
  int m_out = -1;
  std::string m_buffer;
};

// The words of a shell command line; double quotes group, as in the README's examples.
inline std::vector<std::string> ShellWords(const std::string& line) {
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

inline std::string ReadmeText() {
  std::ifstream in(std::string(ZB_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The zbsim command line that README's "Trying it without an exchange" shows first, as words
// after the program's name (empty when there is none).
inline std::vector<std::string> ReadmeSimWords() {
  const std::string readme = ReadmeText();
  const size_t section = readme.find("## Trying it without an exchange");
  const std::string prompt = "    $ build/bin/zbsim";
  const size_t at = section == std::string::npos ? section : readme.find(prompt, section);
  if (at == std::string::npos)
    return {};
  const size_t end = readme.find('\n', at);
  std::vector<std::string> words = ShellWords(readme.substr(at + 6, end - at - 6));
  words.erase(words.begin());
  return words;
}

// Those words as the test runs them: relative paths taken from the source folder (where the
// README runs), the path of --link replaced by link.
inline std::vector<std::string> ReadmeSimArguments(const std::string& link) {
  std::vector<std::string> words = ReadmeSimWords();
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0 && words[i - 1] == "--link")
      words[i] = link;
    else if (words[i].find('/') != std::string::npos && words[i][0] != '/')
      words[i] = std::string(ZB_SOURCE_DIR) + "/" + words[i];
  }
  return words;
}

} // namespace zbtest
