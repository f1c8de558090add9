#include "platform/core/LineLock.h"

#include "platform/core/Trace.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <unistd.h>

namespace zb {

namespace {

// The lock paths that users in this process hold (with or without a file of ours).
std::mutex g_heldMutex;
std::set<std::string> g_held;

// The process id the lock file at path names (LineLock::ParsePid).
pid_t ReadLockPid(const std::string& path, bool* exists) {
  *exists = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    return 0;
  *exists = true;
  char buf[32];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  return n > 0 ? LineLock::ParsePid(std::string(buf, static_cast<size_t>(n))) : 0;
}

bool ProcessLives(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Writes our lock file at path through a temporary file and a hard link, so that nobody ever
// reads it half written: 0, EEXIST when another was quicker, or the errno of a folder that
// cannot be written.
int CreateLock(const std::string& folder, const std::string& path) {
  const std::string temp = folder + "/LTMP." + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return errno;
  char text[16];
  const int len = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
  const bool written = ::write(fd, text, static_cast<size_t>(len)) == len;
  ::close(fd);
  int err = 0;
  if (!written)
    err = EIO;
  else if (::link(temp.c_str(), path.c_str()) != 0)
    err = errno;
  ::unlink(temp.c_str());
  return err;
}

} // namespace

pid_t LineLock::ParsePid(const std::string& content) {
  if (content.size() == sizeof(int32_t) && !std::isdigit(static_cast<unsigned char>(content[0])) &&
      content[0] != ' ') {
    int32_t binary = 0;
    std::memcpy(&binary, content.data(), sizeof binary);
    return binary > 0 && binary < INT_MAX ? static_cast<pid_t>(binary) : 0;
  }
  size_t at = 0;
  while (at < content.size() && content[at] == ' ')
    ++at;
  int64_t pid = 0;
  const size_t first = at;
  while (at < content.size() && std::isdigit(static_cast<unsigned char>(content[at])) &&
         pid <= INT_MAX)
    pid = pid * 10 + (content[at++] - '0');
  if (at == first || pid <= 0 || pid >= INT_MAX)
    return 0;
  // The digits end the text, or a line feed follows them.
  if (at < content.size() && content[at] != '\n')
    return 0;
  return static_cast<pid_t>(pid);
}

std::string LineLock::Folder() {
  const char* dir = std::getenv("ZB470PC_LOCK_DIR");
  return dir != nullptr && dir[0] != '\0' ? std::string(dir) : std::string("/var/lock");
}

std::string LineLock::PathFor(const std::string& devicePath) {
  std::string device = devicePath;
  if (char* real = ::realpath(devicePath.c_str(), nullptr)) {
    device = real;
    std::free(real);
  }
  std::string name;
  if (device.rfind("/dev/", 0) == 0) {
    name = device.substr(5);
    for (char& c : name)
      if (c == '/')
        c = '_';
  } else {
    const size_t slash = device.rfind('/');
    name = slash == std::string::npos ? device : device.substr(slash + 1);
  }
  return Folder() + "/LCK.." + name;
}

int LineLock::Acquire(const std::string& devicePath) {
  Release();
  const std::string folder = Folder();
  const std::string path = PathFor(devicePath);
  std::lock_guard<std::mutex> lock(g_heldMutex);
  if (g_held.count(path) != 0)
    return EBUSY;
  for (int attempt = 0; attempt < 3; ++attempt) {
    bool exists = false;
    const pid_t pid = ReadLockPid(path, &exists);
    if (exists) {
      if (pid > 0 && pid != ::getpid() && ProcessLives(pid)) {
        ZB_TRACE("%s is locked by process %d", devicePath.c_str(), static_cast<int>(pid));
        return EBUSY;
      }
      // Stale: its process is gone (or it is a leftover of this process).
      if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        ZB_TRACE("stale lock %s cannot be removed: %s", path.c_str(), std::strerror(errno));
        break;
      }
    }
    const int err = CreateLock(folder, path);
    if (err == 0) {
      m_path = path;
      break;
    }
    if (err != EEXIST) {
      ZB_TRACE("no lock file in %s (%s): the device is used without one", folder.c_str(),
               std::strerror(err));
      break;
    }
  }
  g_held.insert(path);
  m_heldPath = path;
  return 0;
}

void LineLock::Release() {
  if (m_heldPath.empty())
    return;
  std::lock_guard<std::mutex> lock(g_heldMutex);
  if (!m_path.empty()) {
    bool exists = false;
    if (ReadLockPid(m_path, &exists) == ::getpid())
      ::unlink(m_path.c_str());
    m_path.clear();
  }
  g_held.erase(m_heldPath);
  m_heldPath.clear();
}

} // namespace zb
