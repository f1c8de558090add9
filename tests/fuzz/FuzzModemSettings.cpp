// What the program reads of a modem line's settings on arbitrary bytes: the first byte chooses
// the init string (of the profile or Configure Line) or the text of another program's lock file.
// An accepted init string begins with "AT", stays one printable line of at most 60 characters,
// holds no letter of an acting command (D, A, H, O, Z) but as the second letter of an "&", "\"
// or "%" command or inside an extended one, and is refused again once a dial is appended (after
// a ';' where an extended command's value runs to the end); a lock file names a process id in
// the range of one, and our own lock file's text names its process.

#include "FuzzSupport.h"
#include "platform/core/LineLock.h"
#include "platform/modem/ModemDevice.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <string>

using namespace zb::modem;

namespace {

void CheckInit(const std::string& init) {
  if (!IsValidInitString(init))
    return;
  ZB_FUZZ_CHECK(init.size() >= 2 && init.size() <= kMaxInitChars);
  ZB_FUZZ_CHECK(std::toupper(static_cast<unsigned char>(init[0])) == 'A' &&
                std::toupper(static_cast<unsigned char>(init[1])) == 'T');
  bool extended = false;
  for (size_t i = 2; i < init.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(init[i])));
    ZB_FUZZ_CHECK(c >= 0x20 && c < 0x7F);
    if (c == '+')
      extended = true;
    else if (c == ';')
      extended = false;
    const bool acting = c == 'D' || c == 'A' || c == 'H' || c == 'O' || c == 'Z';
    const char before = init[i - 1];
    ZB_FUZZ_CHECK(!acting || extended || before == '&' || before == '\\' || before == '%');
  }
  // A dial after it is refused: right after it where no extended command runs to the end (whose
  // value the rest of the line would be), and after a ';' that ends one in any case.
  if (!extended)
    ZB_FUZZ_CHECK(init.size() + 2 > kMaxInitChars || !IsValidInitString(init + "D1"));
  ZB_FUZZ_CHECK(init.size() + 3 > kMaxInitChars || !IsValidInitString(init + ";D1"));
}

void CheckLock(const std::string& content) {
  const pid_t pid = zb::LineLock::ParsePid(content);
  ZB_FUZZ_CHECK(pid >= 0 && pid < INT_MAX);
  if (content.size() >= 2) {
    // Our own text for a process id made of the input names exactly that process.
    const int own = (static_cast<uint8_t>(content[0]) << 8 | static_cast<uint8_t>(content[1])) + 1;
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", own);
    ZB_FUZZ_CHECK(zb::LineLock::ParsePid(text) == own);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1)
    CheckLock(rest);
  else
    CheckInit(rest);
  return 0;
}
