#pragma once
// A serial port on a termios device (or the device end of a pseudo-terminal): raw 8-bit
// transfer, line settings, receive-direction XON/XOFF, DTR and the clear-to-send line where the
// device has modem lines. Reads are wakeable: they poll the port and a stop descriptor.
//
// A port is opened for this program alone: the lock file of the device (LineLock.h) is taken
// first, a device that another program holds (its live lock file, its exclusive opening, its
// flock) is not opened (EBUSY), and the opened device is made exclusive (TIOCEXCL) until it is
// closed.

#include "platform/core/LineLock.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zb {

struct SerialSettings {
  int speed = 9600;     // bit/s
  int dataBits = 8;     // 5 to 8
  int stopBits = 0;     // 0 one, 1 one and a half (taken as two), 2 two
  int parity = 0;       // 0 none, 1 odd, 2 even, 3 mark, 4 space
  bool xonRecv = false; // XON/XOFF flow control of the receive direction (IXOFF only)
};

class SerialPort {
public:
  // Result of Read.
  enum { READ_STOPPED = -2, READ_LINE_LOST = -1 };

  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device for reading and writing (not as controlling terminal), exclusively; 0 or
  // an errno (EBUSY: another program holds it).
  int Open(const std::string& path);
  void Close();
  // The exclusive opening for a caller that keeps the descriptor itself (non-blocking): 0 with
  // *fd, or an errno; CloseExclusive undoes it.
  static int OpenExclusive(const std::string& path, LineLock& lock, int* fd);
  static void CloseExclusive(int fd, LineLock& lock);
  bool IsOpen() const { return m_fd >= 0; }
  int Fd() const { return m_fd; }

  // Raw mode with the given line settings; 0 or an errno.
  int Configure(const SerialSettings& s);
  // Whether the port can run at this speed (standard and arbitrary rates on Linux).
  static bool IsSpeedSettable(int speed);

  // Writes all count bytes unless the line is gone or timeoutMs (0 = no limit) passes; partial
  // writes are continued. Returns the count written; *lineLost is set on EIO, EPIPE or hang-up.
  size_t Write(const uint8_t* data, size_t count, int timeoutMs, bool* lineLost) {
    return WriteFd(m_fd, data, count, timeoutMs, lineLost);
  }
  static size_t WriteFd(int fd, const uint8_t* data, size_t count, int timeoutMs, bool* lineLost);
  // Waits for bytes or for stopFd to become readable (stopFd < 0: none), up to timeoutMs
  // (-1 = no limit). Returns the count read (> 0), 0 on time-out, READ_STOPPED or READ_LINE_LOST
  // (end of file, EIO, hang-up).
  int Read(uint8_t* buf, size_t size, int stopFd, int timeoutMs) {
    return ReadFd(m_fd, buf, size, stopFd, timeoutMs);
  }
  // The same on a descriptor the caller does not own (a reader thread's view of the port).
  static int ReadFd(int fd, uint8_t* buf, size_t size, int stopFd, int timeoutMs);
  // Whether the descriptor has readable modem lines, and the clear-to-send line if so.
  static bool GetCtsFd(int fd, bool* on);

  // Drops what the driver holds in the receive and transmit queues.
  void Purge();
  // Drops what the driver holds in the receive queue.
  void PurgeInput();
  // Lets what was written go out before the port is closed or set anew: waits while the driver
  // still holds bytes to send, as long as they take at speed (bit/s, 10 bits a byte) and a
  // guard of guardMs, then drops what waits to be read. What could not go out in that time is
  // dropped as well; false then.
  bool DrainOutput(int speed, int guardMs);

  // Modem lines. Both return false where the device has none (a pseudo-terminal).
  bool SetDtr(bool on);
  bool GetCts(bool* on) const;
  bool HasModemLines() const;

private:
  int m_fd = -1;
  LineLock m_lock;
};

// The speed of a termios setting; split out because the arbitrary-rate call needs the kernel's
// own termios header.
int SetArbitrarySpeed(int fd, int speed);

} // namespace zb
