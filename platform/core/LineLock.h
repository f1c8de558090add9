#pragma once
// The lock files by which Linux serial programs tell each other that a device is in use (the
// UUCP convention): whoever uses a device writes "LCK..<name>" into the lock folder, holding its
// process id as ten characters and a line feed, and removes it when done; the others leave the
// device alone while that process lives. A lock whose process is gone is stale: the next user
// removes it. <name> is the device's path below /dev with '/' as '_' ("ttyS0", "pts_7"), after
// symbolic links were followed; a device outside /dev gives its file name.
//
// The lock folder is $ZB470PC_LOCK_DIR, else /var/lock. Where the folder cannot be written (a
// normal user often may not write /var/lock), the locks of others are still honoured and the
// device is used without a lock file of ours; its exclusive opening (TIOCEXCL) still keeps other
// programs out while it is open.

#include <string>
#include <sys/types.h>

namespace zb {

class LineLock {
public:
  LineLock() = default;
  ~LineLock() { Release(); }
  LineLock(const LineLock&) = delete;
  LineLock& operator=(const LineLock&) = delete;

  // Takes the lock of the device at devicePath: 0 (also when the folder cannot be written), or
  // EBUSY while another process, or another user of the device in this one, holds it.
  int Acquire(const std::string& devicePath);
  // Removes our lock file, if we wrote one.
  void Release();
  // The lock file we hold, or empty.
  const std::string& Path() const { return m_path; }

  static std::string Folder();
  static std::string PathFor(const std::string& devicePath);
  // The process id a lock file's text names: ten characters (blanks, then digits) and a line
  // feed, or the four binary bytes of the oldest form; 0 when it names none.
  static pid_t ParsePid(const std::string& content);

private:
  std::string m_path;     // our lock file
  std::string m_heldPath; // the lock we hold in this process, with or without a file
};

} // namespace zb
