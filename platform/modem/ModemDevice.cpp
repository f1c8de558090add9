/*
 * Checks init strings and talks to a modem through its open descriptor. A command is a WriteAll
 * followed by WaitForAnswer, with a Drain before it where older output could be taken for the
 * reply. Waits are given as a time point on the program's clock, and RealMsUntil turns what is
 * left of it into milliseconds for the system calls. EndCall combines these steps and turns to the
 * modem lines when the modem does not confirm "ATH".
 */
#include "platform/modem/ModemDevice.h"

#include "platform/core/SerialPort.h"
#include "platform/core/Trace.h"
#include "platform/modem/ModemAnswer.h"

#include <algorithm>
#include <cctype>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace zb::modem {

namespace {

char Up(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
bool Digit(char c) {
  return c >= '0' && c <= '9';
}
bool Letter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// An extended command at s[i] ('+' already seen at i - 1): its name, then "=value", "=?" or "?"
// up to ';' or the end. false for one that is executed (no '=' or '?').
bool ExtendedSetting(const std::string& s, size_t* i) {
  size_t at = *i;
  if (at >= s.size() || !Letter(s[at]))
    return false;
  // In "+MS=V34;E0" this scan stops at '=', the next one passes the ';', and *i ends on the 'E'.
  // On false *i is not moved.
  while (at < s.size() &&
         (Letter(s[at]) || Digit(s[at]) || std::string("!%-./:_").find(s[at]) != std::string::npos))
    ++at;
  if (at >= s.size() || (s[at] != '=' && s[at] != '?'))
    return false;
  while (at < s.size() && s[at] != ';')
    ++at;
  if (at < s.size())
    ++at; // the ';' that ends it
  *i = at;
  return true;
}

// Tells whether at least one digit was passed; callers for which the number is optional ignore the
// result.
bool SkipDigits(const std::string& s, size_t* i) {
  const size_t from = *i;
  while (*i < s.size() && Digit(s[*i]))
    ++*i;
  return *i > from;
}

} // namespace

bool IsValidInitString(const std::string& init) {
  if (init.size() < 2 || init.size() > kMaxInitChars)
    return false;
  if (!std::all_of(init.begin(), init.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
    return false;
  if (Up(init[0]) != 'A' || Up(init[1]) != 'T')
    return false;
  for (size_t i = 2; i < init.size();) {
    // i now stands behind the command character, so each branch takes only the operand. In
    // "AT&D2S7=60" the '&' branch takes "D2" and the 'S' branch "7=60".
    const char c = Up(init[i++]);
    if (c == ' ')
      continue;
    if (c == '&' || c == '\\' || c == '%') {
      if (i >= init.size() || !Letter(init[i]))
        return false;
      ++i;
      SkipDigits(init, &i);
    } else if (c == 'S') {
      // The register number is required, but the digits after '=' are not: "S7=" passes, "S=60"
      // does not.
      if (!SkipDigits(init, &i) || i >= init.size())
        return false;
      if (init[i] == '?') {
        ++i;
      } else if (init[i] == '=') {
        ++i;
        SkipDigits(init, &i);
      } else {
        return false;
      }
    } else if (c == '+') {
      if (!ExtendedSetting(init, &i))
        return false;
    } else if (Letter(c)) {
      // These letters are refused only as basic commands; the 'D' of "&D2" was already taken by
      // the prefix branch above.
      if (c == 'D' || c == 'A' || c == 'H' || c == 'O' || c == 'Z')
        return false;
      SkipDigits(init, &i);
    } else {
      return false;
    }
  }
  return true;
}

int RealMsUntil(Clock::TimePoint due) {
  const auto left = std::chrono::duration_cast<Clock::Duration>(due - clock().now());
  if (left.count() <= 0)
    return 0;
  const auto real = clock().realDuration(left);
  // Rounded up and at least 1, so that 0 means only that due has passed: a count of 200 gives (200
  // + 999) / 1000 = 1. WaitForAnswer takes 0 as its time-out.
  return static_cast<int>(std::max<int64_t>(1, (real.count() + 999) / 1000));
}

Clock::TimePoint After(int ms) {
  return clock().now() + Clock::Duration(ms);
}

bool WriteAll(int fd, const std::string& text) {
  bool lost = false;
  const size_t n = SerialPort::WriteFd(fd, reinterpret_cast<const uint8_t*>(text.data()),
                                       text.size(), 1000, &lost);
  return n == text.size() && !lost;
}

void Drain(int fd) {
  uint8_t buf[256];
  while (SerialPort::ReadFd(fd, buf, sizeof buf, -1, 0) > 0) {
  }
}

Answer WaitForAnswer(int fd, Clock::TimePoint due, std::string* value) {
  std::string line;
  uint8_t buf[128];
  for (;;) {
    const int ms = RealMsUntil(due);
    if (ms == 0)
      return Answer::None;
    const int n = SerialPort::ReadFd(fd, buf, sizeof buf, -1, ms);
    if (n < 0)
      return Answer::None;
    for (int i = 0; i < n; ++i) {
      const char c = static_cast<char>(buf[i]);
      if (c != '\r' && c != '\n') {
        // A line longer than kMaxLine is cut there, which bounds the memory that line noise can
        // take.
        if (line.size() < CModemAnswerParser::kMaxLine)
          line.push_back(c);
        continue;
      }
      // A final answer returns at once; bytes that came after it in the same read are dropped.
      if (IsOkAnswer(line))
        return Answer::Ok;
      if (IsCallEndedAnswer(line))
        return Answer::NoCarrier;
      if (line == "ERROR" || line == "BUSY" || line == "NO DIALTONE" || line == "NO ANSWER")
        return Answer::Error;
      // "\r\n" ends a line twice, and the empty second one must not replace the value. An echoed
      // "ATS12?" is stored first and then overwritten by the "050" that follows it.
      if (!line.empty() && value)
        *value = line;
      line.clear();
    }
  }
}

int QueryGuardMs(int fd) {
  std::string value;
  if (!WriteAll(fd, "ATS12?\r") || WaitForAnswer(fd, After(kOkWaitMs), &value) != Answer::Ok)
    return kDefaultGuardMs;
  // Three digits at most: "050" gives 50 * 20 = 1000 ms.
  if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), Digit))
    return kDefaultGuardMs;
  return std::stoi(value) * 20; // 50ths of a second
}

bool HasModemLines(int fd) {
  int bits = 0;
  return ::ioctl(fd, TIOCMGET, &bits) == 0;
}

bool CarrierOn(int fd) {
  int bits = 0;
  return ::ioctl(fd, TIOCMGET, &bits) != 0 || (bits & TIOCM_CD) != 0;
}

void SetDtr(int fd, bool on) {
  int bit = TIOCM_DTR;
  ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit);
}

bool DeviceGone(int fd) {
  // poll reports a hang-up or an error even when no events are asked for, and the zero time-out
  // keeps this from blocking.
  pollfd p{fd, 0, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool EndCall(int fd, bool modemLines, int guardMs) {
  // Silence on our side, clearly longer than the guard time, then the escape; the modem answers
  // once the guard time after it passed in silence.
  clock().sleepFor(Clock::Duration(guardMs + kGuardMarginMs));
  if (DeviceGone(fd))
    return true; // the device hung up: no call is left on it
  Drain(fd);
  Answer escape = Answer::None;
  if (WriteAll(fd, "+++"))
    escape = WaitForAnswer(fd, After(guardMs + 2 * kGuardMarginMs));
  if (escape == Answer::NoCarrier)
    return true; // the call went by itself
  if (escape != Answer::Ok)
    ZB_TRACE("modem hang-up: the escape was not answered");
  // A late "OK" to the escape must not be read as the answer to "ATH".
  Drain(fd);
  const Answer hangUp = WriteAll(fd, "ATH\r") ? WaitForAnswer(fd, After(kOkWaitMs)) : Answer::None;
  if (hangUp == Answer::Ok || hangUp == Answer::NoCarrier || DeviceGone(fd))
    return true;
  ZB_TRACE("modem hang-up: no OK to ATH");
  if (!modemLines)
    return false; // nothing else tells whether the call went
  // DTR dropped: a modem set to hang up on it (&D2) ends the call and its carrier goes.
  SetDtr(fd, false);
  const auto due = After(kDtrWaitMs);
  bool ended = false;
  while (!ended && clock().now() < due) {
    ended = !CarrierOn(fd);
    if (!ended)
      clock().sleepFor(Clock::Duration(50));
  }
  SetDtr(fd, true);
  return ended;
}

} // namespace zb::modem
