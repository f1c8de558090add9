#pragma once
// A disk that fills up part-way, for a test: while the object lives, no file of the process may
// grow past the given size (a write beyond it fails with EFBIG, the signal it would raise is
// ignored). Both are put back when it goes.

#include <csignal>
#include <sys/resource.h>

namespace zbtest {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &m_oldAction);
    ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
    rlimit limit = m_oldLimit;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
    ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  struct sigaction m_oldAction {};
  rlimit m_oldLimit{};
};

} // namespace zbtest
