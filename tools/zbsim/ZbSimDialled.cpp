// The simulated exchange at the far end of a dialled call: the password gate at address 4.

#include "tools/zbsim/ZbSim.h"

#include "link/LinkTypes.h"

namespace {

constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kStatusBadRequest = 2;
constexpr uint8_t kStatusWrongPassword = 5;
constexpr uint8_t kStatusAnotherTerminal = 7;

} // namespace

// Clears an acceptance already given, even when the settings are the same as before, so the
// password has to be sent again.
void CZbSim::SetDialled(const SimDialled& dialled) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_dialled = dialled;
  m_dialledAccepted = false;
}

bool CZbSim::DialledAccepted() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dialledAccepted;
}

// Returns true when *reply holds the answer, false when the request may go on to normal handling.
// A password request is answered here even after acceptance, and a wrong one takes the acceptance
// back.
bool CZbSim::DialledGate(const std::vector<uint8_t>& frame, std::vector<uint8_t>* reply) {
  if (!m_dialled.enabled)
    return false;
  uint8_t address = frame[2];
  uint8_t command = frame[3];
  if (address != ADDR_DIRECT) {
    *reply = MakeFrame(KIND_ERROR, ERROR_ANSWER, kStatusBadRequest, {});
    return true;
  }
  if (command != CMD_PASSWORD) {
    if (m_dialledAccepted)
      return false;
    *reply = MakeFrame(KIND_ERROR, ERROR_ANSWER, kStatusBadRequest, {});
    return true;
  }
  // u8 n, then n characters; the checksum follows.
  size_t n = frame.size() >= 6 ? frame[4] : 0;
  std::string text;
  if (frame.size() >= 6 + n)
    text.assign(frame.begin() + 5, frame.begin() + 5 + static_cast<long>(n));
  uint8_t status;
  // A forced status wins over everything: forced to 0, it accepts any password. The other-terminal
  // refusal comes next, so it refuses the right password too.
  if (m_dialled.status >= 0)
    status = static_cast<uint8_t>(m_dialled.status);
  else if (m_dialled.anotherTerminal)
    status = kStatusAnotherTerminal;
  else if (frame.size() != 6 + n || text != m_dialled.prefix + m_dialled.password)
    status = kStatusWrongPassword;
  else
    status = 0;
  m_dialledAccepted = status == 0;
  *reply = MakeFrame(kAnswerKind, CMD_PASSWORD, status, {});
  return true;
}
