/*
 * Holds an advisory flock through an open descriptor; closing it gives the lock up, and the file
 * stays on disk.
 */
#include "app/core/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CInstanceLock::~CInstanceLock() {
  Release();
}

int CInstanceLock::Acquire(const std::string& path) {
  Release();
  // Close-on-exec keeps a program started from here from inheriting the descriptor and holding the
  // lock on.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno.
    int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? 1 : -1;
  }
  m_fd = fd;
  return 0;
}

void CInstanceLock::Release() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

std::string CInstanceLock::DefaultPath() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (run != nullptr && run[0] == '/')
    return std::string(run) + "/zb470pc.lock";
  return "/tmp/zb470pc-" + std::to_string(::getuid()) + ".lock";
}
