// The simulated exchange's modem front: AT commands in command mode, the dialled exchange in
// data mode, the escape and the hang-ups.

#include "tools/zbsim/ZbSim.h"

#include <algorithm>
#include <cctype>

namespace {

using Clock = std::chrono::steady_clock;

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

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

} // namespace

void CZbSim::SetModem(const SimModem& modem) {
  std::lock_guard<std::mutex> lock(m_mutex);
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

void CZbSim::ModemHangUpLocked() {
  if (m_modemCall)
    ++m_modemHangUps;
  m_modemCall = false;
  m_modemData = false;
  m_modemPartial.clear();
  m_escapePending = false;
  m_dialledAccepted = false;
}

void CZbSim::ModemRemoteHangUp() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modemCall = false;
    m_modemData = false;
  }
  WriteText("\r\nNO CARRIER\r\n");
  DropLine();
}

int CZbSim::ModemEscapeTimeout() {
  bool answer = false;
  int timeout = -1;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_escapePending)
      return -1;
    const auto now = Clock::now();
    if (now >= m_escapeDue) {
      // The guard time after "+++" passed in silence: command mode.
      m_escapePending = false;
      m_modemData = false;
      answer = true;
    } else {
      timeout = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(m_escapeDue - now).count() + 1);
    }
  }
  if (answer)
    WriteText("\r\nOK\r\n");
  return timeout;
}

bool CZbSim::OnModemBytes(const uint8_t* bytes, size_t count) {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_modem.enabled)
      return false;
    const auto now = Clock::now();
    const auto guard = std::chrono::milliseconds(m_modem.guardMs);
    const auto last = m_lastRx;
    m_lastRx = now;
    if (m_modemData) {
      if (count == 3 && std::all_of(bytes, bytes + 3, [](uint8_t b) { return b == '+'; }) &&
          now - last >= guard) {
        m_escapePending = true;
        m_escapeDue = now + guard;
        return true;
      }
      m_escapePending = false;
      return false;
    }
    for (size_t i = 0; i < count; ++i) {
      const char c = static_cast<char>(bytes[i]);
      if (c == '\r') {
        lines.push_back(m_modemLine);
        m_modemLine.clear();
      } else if (c != '\n' && m_modemLine.size() < 256) {
        m_modemLine.push_back(c);
      }
    }
  }
  for (const std::string& line : lines)
    ModemLine(line);
  return true;
}

void CZbSim::ModemLine(const std::string& line) {
  const std::string upper = Upper(line);
  if (upper.rfind("AT", 0) != 0)
    return;
  std::string answer = "OK";
  bool connect = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modemCommands.push_back(line);
    if (upper.rfind("ATD", 0) == 0) {
      std::string number = line.substr(3);
      if (!number.empty() &&
          (number[0] == 'T' || number[0] == 'P' || number[0] == 't' || number[0] == 'p'))
        number.erase(0, 1);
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
          connect = true;
          m_modemCall = true;
          m_modemData = true;
          m_dialledAccepted = false; // a new call
          m_rxBuf.clear();
        } else {
          answer = OutcomeText(outcome);
        }
      }
    } else if (upper.rfind("ATH", 0) == 0) {
      ModemHangUpLocked();
    }
  }
  (void)connect;
  WriteText("\r\n" + answer + "\r\n");
}
