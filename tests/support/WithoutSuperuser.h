#pragma once
// Runs a check in a child process without the superuser's rights, so that file permissions bind
// it, or here when the test runs as an ordinary user: the check's result (255 when the rights
// could not be dropped, 254 when the child did not end normally).

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace zbtest {

inline int WithoutSuperuser(const std::function<int()>& fn) {
  if (::geteuid() != 0)
    return fn();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int r = (::setgid(65534) == 0 && ::setuid(65534) == 0) ? fn() : 255;
    ::_exit(r);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

} // namespace zbtest
