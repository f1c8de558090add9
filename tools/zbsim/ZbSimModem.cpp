// The simulated exchange's modem front: AT commands in command mode, the dialled exchange in
// data mode, the escape between its guard times, DTR, and the hang-ups.

#include "tools/zbsim/ZbSim.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Plays a dial-up modem in front of the exchange. OnModemBytes collects command-mode bytes into
// lines for ModemLine and hands data-mode bytes to its caller; ModemEscapeTimeout completes the
// escape that OnModemBytes only starts. m_modemCall says that a call stands, m_modemData that
// bytes belong to it: after an escape the first stays true while the second is false. The state is
// kept under m_mutex, and answers are written after letting go of it, because WriteResult locks it
// again.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Null means that no failure word exists. ModemLine sorts out the silent and connecting outcomes
// before it asks; a further outcome needs a case here, since a std::string cannot be assigned from
// null.
const char* OutcomeText(SimModemOutcome outcome) {
  switch (outcome) {
  case SIM_MODEM_BUSY:
    return "BUSY";
  case SIM_MODEM_NO_CARRIER:
    return "NO CARRIER";
  case SIM_MODEM_NO_DIALTONE:
    return "NO DIALTONE";
  case SIM_MODEM_NO_ANSWER:
    return "NO ANSWER";
  case SIM_MODEM_ERROR:
    return "ERROR";
  default:
    return nullptr;
  }
}

// S12 counts fiftieths of a second: 50 gives 1000 ms.
std::chrono::milliseconds GuardTime(int s12) {
  return std::chrono::milliseconds(s12 * 20);
}

// The number after "S<reg>=" in an upper-case AT line; -1 when the line sets no such register.
int RegisterSet(const std::string& upper, const std::string& reg) {
  // The register number stands between 'S' and '=', so "S2=" is not found inside "S12=50".
  const std::string key = "S" + reg + "=";
  size_t at = upper.find(key);
  while (at != std::string::npos && at > 0 && upper[at - 1] == '&') // "&S" is another command
    at = upper.find(key, at + 1);
  if (at == std::string::npos)
    return -1;
  // atoi stops at the first character that is no digit: "S12=50S2=43" gives 50 for register 12. A
  // missing number reads as 0.
  return std::atoi(upper.c_str() + at + key.size());
}

} // namespace

void CZbSim::SetModem(const SimModem& modem) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Overwrites what AT commands have set as well, since ModemSettingsLocked changes this same
  // m_modem.
  m_modem = modem; // a call that stands goes on
}

std::vector<std::string> CZbSim::ModemCommands() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_modemCommands;
}

int CZbSim::ModemHangUps() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_modemHangUps;
}

bool CZbSim::ModemInCall() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_modemCall;
}

bool CZbSim::ModemInDataMode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_modemData;
}

int CZbSim::ModemEscapes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_escapes;
}

SimModem CZbSim::ModemSettings() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_modem;
}

uint64_t CZbSim::NoiseBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_noise;
}

// The caller holds m_mutex. Only a standing call is counted, so ATH on an idle modem adds nothing.
void CZbSim::ModemHangUpLocked() {
  if (m_modemCall)
    ++m_modemHangUps;
  m_modemCall = false;
  m_modemData = false;
  m_modemPartial.clear();
  m_escapePending = false;
  m_escapePluses = 0;
  m_dialledAccepted = false;
}

// Takes m_mutex itself, so it must be called without it. False means that there was no call to end
// and nothing was written; after true the caller still has to drop the line.
bool CZbSim::ModemCallEnds() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_modem.enabled || !m_modemCall)
      return false;
    ++m_modemHangUps;
    m_modemCall = false;
    m_modemData = false;
  }
  WriteResult("\r\nNO CARRIER\r\n");
  // The carrier goes a moment after the words (a closing would take them along unread).
  zb::clock().sleepFor(std::chrono::milliseconds(kNoCarrierToDropMs));
  return true;
}

void CZbSim::ModemRemoteHangUp() {
  if (!ModemCallEnds())
    WriteResult("\r\nNO CARRIER\r\n");
  DropLine();
}

// Returns the milliseconds to wait until the pending escape falls due, or -1 when none is pending
// or this call has just completed it.
int CZbSim::ModemEscapeTimeout() {
  bool answer = false;
  int timeout = -1;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_escapePending)
      return -1;
    zb::Clock& clk = zb::clock();
    const auto now = clk.now();
    if (now >= m_escapeDue) {
      // The guard time after "+++" passed in silence: command mode, the call kept.
      m_escapePending = false;
      m_escapePluses = 0;
      m_modemData = false;
      ++m_escapes;
      answer = true;
    } else {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_escapeDue - now);
      // Adding 1 makes up for the truncation: the wait does not end short of m_escapeDue, nor
      // become 0 and spin.
      timeout = static_cast<int>(clk.realDuration(left).count() / 1000 + 1);
    }
  }
  if (answer)
    WriteResult("\r\nOK\r\n");
  return timeout;
}

// True means that nothing is left for the caller: the bytes were commands, or are held as a
// possible escape. False leaves the exchange's bytes in *data, which must come in empty because
// data mode appends to it and tests it for emptiness.
bool CZbSim::OnModemBytes(const uint8_t* bytes, size_t count, std::vector<uint8_t>* data) {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_modem.enabled) {
      data->assign(bytes, bytes + count);
      return false;
    }
    const auto now = zb::clock().now();
    const auto guard = GuardTime(m_modem.guard);
    const auto last = m_lastRx;
    m_lastRx = now;
    if (m_modemData) {
      // '+'s held for an escape become data when anything breaks the escape's silences.
      auto giveUp = [&] {
        data->insert(data->end(), static_cast<size_t>(m_escapePluses), '+');
        m_escapePluses = 0;
        m_escapePending = false;
      };
      if (m_escapePluses > 0 && !m_escapePending && now - last > guard)
        giveUp(); // the '+'s came too far apart
      for (size_t i = 0; i < count; ++i) {
        const bool plus = bytes[i] == '+' && m_modem.escape && !m_escapePending;
        // The first '+' must open a chunk after the guard silence; the next ones only have to
        // follow. With guard 50, "+++" after 1.2 s of silence falls due 1000 ms later, while
        // "a+++" passes as data.
        if (plus && (m_escapePluses > 0 || (i == 0 && now - last >= guard))) {
          if (++m_escapePluses == 3) {
            m_escapePending = true;
            m_escapeDue = now + guard;
          }
          continue;
        }
        // A byte behind a complete "+++" ends up here too, so "+++x" in one chunk comes out as
        // those four bytes in order.
        if (m_escapePluses > 0)
          giveUp();
        data->push_back(bytes[i]);
      }
      return data->empty();
    }
    for (size_t i = 0; i < count; ++i) {
      const char c = static_cast<char>(bytes[i]);
      if (c == '\r') {
        lines.push_back(m_modemLine);
        m_modemLine.clear();
      } else if (c != '\n' && m_modemLine.size() < 256) {
        // Beyond 256 characters the rest of a line is dropped; the shortened line still runs at
        // its '\r'.
        m_modemLine.push_back(c);
      }
    }
  }
  // Run without the mutex, which ModemLine takes. The chunk is already split, so lines behind a
  // dial command in it still count as commands.
  for (const std::string& line : lines)
    ModemLine(line);
  return true;
}

// The caller holds m_mutex and passes the line in upper case. One line may set several things:
// "AT&D2S12=50S2=43" makes DTR count, sets guard 50 and leaves the escape on.
void CZbSim::ModemSettingsLocked(const std::string& upper) {
  if (upper.find("&D0") != std::string::npos)
    m_modem.dtrIgnored = true;
  if (upper.find("&D1") != std::string::npos || upper.find("&D2") != std::string::npos)
    m_modem.dtrIgnored = false;
  const int s12 = RegisterSet(upper, "12");
  // Capped at what a one-byte register holds, which also keeps the "S12?" answer at three digits.
  if (s12 >= 0)
    m_modem.guard = std::min(s12, 255);
  const int s2 = RegisterSet(upper, "2");
  // A value of 128 or more turns the escape off, as on Hayes modems; below that the character
  // stays '+' whatever the number.
  if (s2 >= 0)
    m_modem.escape = s2 < 128;
}

void CZbSim::ModemLine(const std::string& line) {
  // Characters before "AT" are no part of the command line (an escape's '+'s, a stray byte).
  const std::string all = Upper(line);
  const size_t at = all.find("AT");
  if (at == std::string::npos)
    return;
  const std::string upper = all.substr(at);
  std::string answer = "OK";
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded in the case it was sent. Upper keeps the length, so a position found in the copy
    // fits the original too.
    m_modemCommands.push_back(line.substr(at));
    if (upper.rfind("ATD", 0) == 0) {
      std::string number = line.substr(at + 3);
      if (!number.empty() &&
          (number[0] == 'T' || number[0] == 'P' || number[0] == 't' || number[0] == 'p'))
        number.erase(0, 1);
      // A trailing ';' keeps the modem in command mode for more digits: "ATDT12;" answers OK, and
      // "ATD34" then dials "1234".
      if (!number.empty() && number.back() == ';') {
        number.pop_back();
        m_modemPartial += number;
      } else {
        number = m_modemPartial + number;
        m_modemPartial.clear();
        auto it = m_modem.outcomes.find(number);
        const SimModemOutcome outcome =
            it == m_modem.outcomes.end() ? SIM_MODEM_CONNECT : it->second;
        if (outcome == SIM_MODEM_SILENT)
          return;
        if (outcome == SIM_MODEM_CONNECT || outcome == SIM_MODEM_RINGING_CONNECT) {
          answer =
              (outcome == SIM_MODEM_RINGING_CONNECT ? "RINGING\r\n" : "") + m_modem.connectText;
          m_modemCall = true;
          m_modemData = true;
          m_escapePluses = 0;
          m_escapePending = false;
          m_dialledAccepted = false; // a new call
          // Left-over bytes of an earlier call would otherwise stand before the first frame of
          // this one.
          m_rxBuf.clear();
        } else {
          answer = OutcomeText(outcome);
        }
      }
    } else if (upper.rfind("ATH", 0) == 0) {
      ModemHangUpLocked();
    } else if (upper.find("S12?") != std::string::npos) {
      char value[8];
      std::snprintf(value, sizeof value, "%03d", m_modem.guard);
      answer = std::string(value) + "\r\n\r\nOK";
    } else {
      ModemSettingsLocked(upper);
    }
  }
  WriteResult("\r\n" + answer + "\r\n");
}

// Copies the settings and lets go of m_mutex before any sleep. A rate takes precedence over the
// split.
void CZbSim::WriteResult(const std::string& text) {
  int split, gapMs, rate;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    split = m_modem.resultSplit;
    gapMs = m_modem.resultGapMs;
    rate = m_modem.resultRate;
  }
  if (rate > 0) {
    // Byte by byte, each when the line would have carried it (10 bits a byte).
    const auto perByte = std::chrono::microseconds(10 * 1000000LL / rate);
    // Each deadline builds on the previous one, so late wake-ups do not add up. At 2400 bit/s a
    // byte takes 4166 microseconds.
    auto due = std::chrono::steady_clock::now();
    for (char c : text) {
      due += perByte;
      std::this_thread::sleep_until(due);
      WriteLine({static_cast<uint8_t>(c)});
    }
    return;
  }
  // A split outside the text sends it whole; a split of 3 turns "\r\nOK\r\n" into "\r\nO" and
  // "K\r\n".
  if (split <= 0 || static_cast<size_t>(split) >= text.size()) {
    WriteText(text);
    return;
  }
  WriteText(text.substr(0, static_cast<size_t>(split)));
  zb::clock().sleepFor(std::chrono::milliseconds(gapMs));
  WriteText(text.substr(static_cast<size_t>(split)));
}
