// The lock files of serial devices (in the test's own lock folder, never /var/lock) and the
// exclusive opening of a port, on a pseudo-terminal: a live lock of another process keeps the
// port closed, a stale one is taken over, ours names this process and goes when the port closes;
// a second opening in this process, another program's exclusive opening and its flock are
// refused as well; a lock folder that cannot be written leaves the port usable.

#include "platform/core/LineLock.h"
#include "platform/core/SerialPort.h"
#include "tests/support/WithoutSuperuser.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A process id that no process has: a child that has ended and was reaped.
pid_t DeadPid() {
  const pid_t pid = ::fork();
  if (pid == 0)
    ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

class LineLockTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(m_master, 0);
    ASSERT_EQ(::grantpt(m_master), 0);
    ASSERT_EQ(::unlockpt(m_master), 0);
    char name[64];
    ASSERT_EQ(::ptsname_r(m_master, name, sizeof name), 0);
    m_path = name;
    m_lock = zb::LineLock::PathFor(m_path);
    ASSERT_EQ(zb::LineLock::Folder(), std::getenv("ZB470PC_LOCK_DIR")) << "not the test's folder";
  }
  void TearDown() override {
    ::unlink(m_lock.c_str());
    ::close(m_master);
  }
  void WriteLock(const std::string& text) { std::ofstream(m_lock, std::ios::binary) << text; }
  static std::string PidText(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
  }

  int m_master = -1;
  std::string m_path;
  std::string m_lock;
};

TEST_F(LineLockTest, TheLockNamesTheDeviceBelowDev) {
  EXPECT_EQ(zb::LineLock::PathFor("/dev/ttyS0"), zb::LineLock::Folder() + "/LCK..ttyS0");
  // A pseudo-terminal's path below /dev, with '_' for '/'; a symbolic link leads to it.
  EXPECT_EQ(m_lock, zb::LineLock::Folder() + "/LCK..pts_" + m_path.substr(9));
  const std::string link = ::testing::TempDir() + "/zb-line-lock-link";
  ::unlink(link.c_str());
  ASSERT_EQ(::symlink(m_path.c_str(), link.c_str()), 0);
  EXPECT_EQ(zb::LineLock::PathFor(link), m_lock);
  ::unlink(link.c_str());
}

struct LockCase {
  const char* name;
  std::string content; // the lock file found; empty: none
  int open;            // what the opening gives
};

TEST_F(LineLockTest, LockFilesFoundAtTheOpening) {
  int32_t one = 1;
  const std::string binaryLive(reinterpret_cast<const char*>(&one), sizeof one);
  const LockCase cases[] = {
      {"none", "", 0},
      {"another live process", PidText(1), EBUSY},
      {"another live process, binary form", binaryLive, EBUSY},
      {"a process that is gone", PidText(DeadPid()), 0},
      {"unreadable", "garbage\n", 0},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(m_lock.c_str());
    if (!c.content.empty())
      WriteLock(c.content);
    zb::SerialPort port;
    EXPECT_EQ(port.Open(m_path), c.open);
    if (c.open != 0) {
      EXPECT_FALSE(port.IsOpen());
      EXPECT_EQ(Read(m_lock), c.content) << "another's lock stays";
      continue;
    }
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(Read(m_lock), PidText(::getpid()));
    port.Close();
    EXPECT_FALSE(Exists(m_lock)) << "ours goes with the port";
  }
}

TEST_F(LineLockTest, ASecondOpeningOfTheDeviceIsRefusedUntilTheFirstCloses) {
  zb::SerialPort first, second;
  ASSERT_EQ(first.Open(m_path), 0);
  EXPECT_EQ(second.Open(m_path), EBUSY);
  // Another program's flock on its own descriptor counts too.
  first.Close();
  const int other = ::open(m_path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(second.Open(m_path), EBUSY);
  EXPECT_FALSE(Exists(m_lock)) << "a refused opening leaves no lock";
  ::close(other);
  EXPECT_EQ(second.Open(m_path), 0);
}

// Exclusive opening binds processes without the superuser's rights; the check runs in such a
// child (the device opened for everyone, the lock folder then not writable for it).
TEST_F(LineLockTest, ExclusiveOpeningBothWays) {
  ASSERT_EQ(::chmod(m_path.c_str(), 0666), 0);
  // Ours keeps another program out.
  {
    zb::SerialPort port;
    ASSERT_EQ(port.Open(m_path), 0);
    EXPECT_EQ(zbtest::WithoutSuperuser([&] {
                const int fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
                return fd < 0 && errno == EBUSY ? 0 : 1;
              }),
              0);
  }
  // Another program's keeps us out; once it is gone, the port opens without a lock file where
  // the folder cannot be written.
  const int other = ::open(m_path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
  EXPECT_EQ(zbtest::WithoutSuperuser([&] {
              zb::SerialPort port;
              return port.Open(m_path) == EBUSY ? 0 : 1;
            }),
            0);
  ::ioctl(other, TIOCNXCL);
  ::close(other);
  EXPECT_EQ(zbtest::WithoutSuperuser([&] {
              if (::access(zb::LineLock::Folder().c_str(), W_OK) == 0)
                return 0; // the folder is writable here: nothing to show
              zb::SerialPort port;
              return port.Open(m_path) == 0 && port.IsOpen() && !Exists(m_lock) ? 0 : 1;
            }),
            0);
}

} // namespace
