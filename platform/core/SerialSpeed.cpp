// Arbitrary line rates through the kernel's termios2 interface. Kept apart from SerialPort.cpp
// because the kernel header and the C library's <termios.h> cannot be included together.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace zb {

int SetArbitrarySpeed(int fd, int speed) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0)
    return errno;
  t.c_cflag &= ~CBAUD;
  t.c_cflag |= BOTHER;
  t.c_ispeed = static_cast<speed_t>(speed);
  t.c_ospeed = static_cast<speed_t>(speed);
  if (ioctl(fd, TCSETS2, &t) != 0)
    return errno;
  return 0;
}

} // namespace zb
