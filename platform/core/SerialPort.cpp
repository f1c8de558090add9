/*
 * Opens a termios device for one program at a time, sets its line parameters and moves raw bytes.
 * Open goes through OpenExclusive, which takes the lock file, the descriptor and the flock in that
 * order; Close gives them back through CloseExclusive. The descriptor is non-blocking, so ReadFd
 * and WriteFd do their waiting in poll, and both work on a bare descriptor without a SerialPort
 * object. Configure needs an open port and starts from the device's current settings.
 */
#include "platform/core/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zb {

namespace {

// B0 here means that termios has no constant listed for the rate: 9600 gives B9600, 31250 gives B0
// and makes Configure call SetArbitrarySpeed.
speed_t StandardSpeed(int speed) {
  switch (speed) {
  case 50:
    return B50;
  case 75:
    return B75;
  case 110:
    return B110;
  case 134:
    return B134;
  case 150:
    return B150;
  case 200:
    return B200;
  case 300:
    return B300;
  case 600:
    return B600;
  case 1200:
    return B1200;
  case 1800:
    return B1800;
  case 2400:
    return B2400;
  case 4800:
    return B4800;
  case 9600:
    return B9600;
  case 19200:
    return B19200;
  case 38400:
    return B38400;
  case 57600:
    return B57600;
  case 115200:
    return B115200;
  case 230400:
    return B230400;
  case 460800:
    return B460800;
  default:
    return B0;
  }
}

bool IsLineGone(int err) {
  return err == EIO || err == EPIPE || err == ENXIO || err == EBADF;
}

} // namespace

SerialPort::~SerialPort() {
  Close();
}

int SerialPort::OpenExclusive(const std::string& path, LineLock& lock, int* fd) {
  *fd = -1;
  // The lock file first: a device that another program uses is not even opened (an opening can
  // raise its DTR).
  if (int err = lock.Acquire(path))
    return err;
  // O_NONBLOCK keeps the opening from waiting for a carrier and lets later writes return EAGAIN
  // instead of blocking.
  const int f = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (f < 0) {
    // Saved before Release, whose own system calls may change errno.
    const int err = errno; // EBUSY: another program opened it exclusively
    lock.Release();
    return err;
  }
  // Only EWOULDBLOCK means that another holder has the flock; a device that does not support flock
  // is still opened.
  if (::flock(f, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(f);
    lock.Release();
    return EBUSY;
  }
  ::ioctl(f, TIOCEXCL); // a device that is no terminal has no exclusive mode
  *fd = f;
  return 0;
}

// Accepts fd -1 and then only releases the lock. The lock file goes last, so that whoever takes it
// next does not meet a device that is still held.
void SerialPort::CloseExclusive(int fd, LineLock& lock) {
  if (fd >= 0) {
    ::ioctl(fd, TIOCNXCL);
    ::flock(fd, LOCK_UN);
    ::close(fd);
  }
  lock.Release();
}

int SerialPort::Open(const std::string& path) {
  Close();
  int fd = -1;
  if (int err = OpenExclusive(path, m_lock, &fd))
    return err;
  // Set only on success: after a failed Open the port stays closed with m_fd at -1.
  m_fd = fd;
  return 0;
}

void SerialPort::Close() {
  CloseExclusive(m_fd, m_lock);
  m_fd = -1;
}

bool SerialPort::IsSpeedSettable(int speed) {
  return speed > 0;
}

int SerialPort::Configure(const SerialSettings& s) {
  if (m_fd < 0)
    return EBADF;
  termios t{};
  if (tcgetattr(m_fd, &t) != 0)
    return errno;
  cfmakeraw(&t);
  t.c_cflag |= CREAD | CLOCAL;
  // CS5 to CS8 are values of one field (CSIZE), so the old value must be cleared before a new one
  // is ORed in.
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  switch (s.dataBits) {
  case 5:
    t.c_cflag |= CS5;
    break;
  case 6:
    t.c_cflag |= CS6;
    break;
  case 7:
    t.c_cflag |= CS7;
    break;
  default:
    t.c_cflag |= CS8;
    break;
  }
  if (s.stopBits != 0)
    t.c_cflag |= CSTOPB;
  // CMSPAR makes the parity bit constant: with PARODD it is mark, without it space.
  switch (s.parity) {
  case 1:
    t.c_cflag |= PARENB | PARODD;
    break;
  case 2:
    t.c_cflag |= PARENB;
    break;
  case 3:
    t.c_cflag |= PARENB | PARODD | CMSPAR;
    break;
  case 4:
    t.c_cflag |= PARENB | CMSPAR;
    break;
  default:
    break;
  }
  if (s.parity != 0)
    t.c_iflag |= INPCK;
  // Only the receive direction: with IXON the driver would swallow the exchange's XON, which
  // the login waits for.
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (s.xonRecv)
    t.c_iflag |= IXOFF;
  t.c_cc[VSTART] = 0x11;
  t.c_cc[VSTOP] = 0x13;
  // With both at zero a read does not wait for a minimum count or a timer; the waiting is left to
  // poll.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  speed_t sp = StandardSpeed(s.speed);
  // B0 must not get into the settings, since as an output speed it asks the driver to hang up.
  if (sp != B0) {
    cfsetispeed(&t, sp);
    cfsetospeed(&t, sp);
  }
  if (tcsetattr(m_fd, TCSANOW, &t) != 0)
    return errno;
  // Comes after tcsetattr because SetArbitrarySpeed reads the device's settings back and replaces
  // only the rate; the other way round, tcsetattr would overwrite that rate.
  if (sp == B0)
    return SetArbitrarySpeed(m_fd, s.speed);
  return 0;
}

size_t SerialPort::WriteFd(int fd, const uint8_t* data, size_t count, int timeoutMs,
                           bool* lineLost) {
  if (lineLost)
    *lineLost = false;
  if (fd < 0 || count == 0) {
    if (lineLost && fd < 0 && count)
      *lineLost = true;
    return 0;
  }
  using namespace std::chrono;
  // One deadline for the whole call: with timeoutMs 500 and 200 ms spent on earlier parts, the
  // next poll waits at most 300 ms.
  auto deadline = steady_clock::now() + milliseconds(timeoutMs);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, data + done, count - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    // EAGAIN means the driver's queue is full, so the loop goes on to poll for room. Other errors
    // end the write, and the bytes accepted so far are still returned.
    if (n < 0 && errno != EAGAIN) {
      if (lineLost && IsLineGone(errno))
        *lineLost = true;
      break;
    }
    int wait = -1;
    if (timeoutMs > 0) {
      auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
      if (left <= 0)
        break;
      wait = static_cast<int>(left);
    }
    pollfd p{fd, POLLOUT, 0};
    int r = ::poll(&p, 1, wait);
    if (r < 0 && errno == EINTR)
      continue;
    if (r <= 0)
      break;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      if (lineLost)
        *lineLost = true;
      break;
    }
  }
  return done;
}

int SerialPort::ReadFd(int fd, uint8_t* buf, size_t size, int stopFd, int timeoutMs) {
  if (fd < 0)
    return READ_LINE_LOST;
  for (;;) {
    pollfd p[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    int r = ::poll(p, stopFd >= 0 ? 2 : 1, timeoutMs);
    if (r < 0) {
      if (errno == EINTR)
        continue;
      return READ_LINE_LOST;
    }
    if (r == 0)
      return 0;
    // Checked before the data, so a stop wins even while bytes keep arriving. The stop descriptor
    // is not read here and stays readable for the next call.
    if (stopFd >= 0 && (p[1].revents & POLLIN))
      return READ_STOPPED;
    // Checked before the hang-up flags, so that bytes received ahead of a hang-up are still
    // delivered.
    if (p[0].revents & POLLIN) {
      ssize_t n = ::read(fd, buf, size);
      if (n > 0)
        return static_cast<int>(n);
      if (n < 0 && (errno == EINTR || errno == EAGAIN))
        continue;
      return READ_LINE_LOST; // end of file or a read error: the line is gone
    }
    if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL))
      return READ_LINE_LOST;
  }
}

void SerialPort::Purge() {
  if (m_fd >= 0)
    tcflush(m_fd, TCIOFLUSH);
}

void SerialPort::PurgeInput() {
  if (m_fd >= 0)
    tcflush(m_fd, TCIFLUSH);
}

bool SerialPort::DrainOutput(int speed, int guardMs) {
  if (m_fd < 0)
    return true;
  // A flush of the transmit queue would drop bytes already written (on a pseudo-terminal, those
  // the other end has not yet taken): only the receive queue is dropped once they are out.
  int pending = 0;
  if (::ioctl(m_fd, TIOCOUTQ, &pending) != 0)
    pending = 0;
  // The lower bound of 10 keeps the divisor at 1 or more. At 9600 bit/s this gives 960 bytes a
  // second, so 480 pending bytes get 500 ms plus guardMs.
  const int bytesPerSecond = std::max(speed, 10) / 10;
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(int64_t{pending} * 1000 / bytesPerSecond + guardMs);
  while (pending > 0 && std::chrono::steady_clock::now() < end) {
    ::usleep(1000);
    if (::ioctl(m_fd, TIOCOUTQ, &pending) != 0)
      pending = 0;
  }
  tcflush(m_fd, pending > 0 ? TCIOFLUSH : TCIFLUSH);
  return pending <= 0;
}

bool SerialPort::SetDtr(bool on) {
  if (m_fd < 0)
    return false;
  int bit = TIOCM_DTR;
  return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

bool SerialPort::GetCts(bool* on) const {
  return GetCtsFd(m_fd, on);
}

// on may be null, as in HasModemLines, which only asks whether the device answers TIOCMGET at all.
bool SerialPort::GetCtsFd(int fd, bool* on) {
  int bits = 0;
  if (fd < 0 || ::ioctl(fd, TIOCMGET, &bits) != 0)
    return false;
  if (on)
    *on = (bits & TIOCM_CTS) != 0;
  return true;
}

bool SerialPort::HasModemLines() const {
  return GetCts(nullptr);
}

} // namespace zb
