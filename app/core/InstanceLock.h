#pragma once
// One running program per user: a lock on a file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else /tmp with the user id in the name). The lock ends with the process,
// so a program that crashed does not block the next start.

#include <string>

class CInstanceLock {
public:
  CInstanceLock() = default;
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;
  ~CInstanceLock();

  // Takes the lock on the file at path (created when missing). 0 when this process holds it
  // now; 1 when another holds it; -1 when the file cannot be opened.
  int Acquire(const std::string& path);
  void Release();

  // "<runtime folder>/zb470pc.lock".
  static std::string DefaultPath();

private:
  int m_fd = -1;
};
