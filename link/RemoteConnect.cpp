// messages: 9 10001 10098 10099 10111 10112 30501 30502
#include "link/RemoteConnect.h"

#include "link/CommLink.h"
#include "link/ConnectionMemory.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxListener.h"
#include "link/PbxPacket.h"
#include "platform/core/Profile.h"
#include "platform/core/Trace.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <cctype>

namespace {

// Password answers the dialog knows by name.
constexpr uint8_t kStatusWrongPassword = 5;
constexpr uint8_t kStatusAnotherTerminal = 7;

void Show(const std::string& text, MsgIcon icon) {
  UiBridge().MessageBox(text, icon, MB_OK_ONLY);
}

// Sends on the link that exists; with none (the line was lost meanwhile) nothing is sent.
void Send(const CPbxPacket& packet) {
  if (CCommLink* link = CurrentCommLink())
    link->SendPacket(packet);
}

void StopBlinking() {
  LinkHost().SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
}

bool AllDigits(const std::string& s) {
  // The cast matters: isdigit() is undefined for negative values, which a plain char above 127 can
  // have. An empty string passes this test.
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

CRemoteConnect::CRemoteConnect(IView* view)
    : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

std::string CRemoteConnect::InitialNumber() {
  return ConnectionMemory().PhoneNumber();
}

std::string CRemoteConnect::InitialPassword() {
  // Falls back to the local login's password when no remote one is saved.
  std::string password = ConnectionMemory().SavedRemotePassword();
  if (password.empty())
    password = ConnectionMemory().SavedLocalPassword();
  return password;
}

bool CRemoteConnect::InitialSavePassword() {
  return ConnectionMemory().PasswordSave();
}

bool CRemoteConnect::ReadSettings(std::string& code, std::string& prefix) {
  code = zb::profile().getString("Main", "RemoteConnectCode", std::string());
  prefix = zb::profile().getString("Main", "LoginPrefix", std::string());
  // Both strings are filled in even when the result is false; callers must not use them then.
  return code.size() == kCodeChars && AllDigits(code) && prefix.size() == kPrefixChars;
}

CPbxPacket CRemoteConnect::ConnectRequest(const std::string& number, const std::string& code) {
  // Only the part before an '@' is dialled: "123@x" gives "123". Without an '@' find() returns
  // npos and substr() keeps the whole number.
  std::string dialled = number.substr(0, number.find('@'));
  if (dialled.size() > kMaxNumberChars)
    dialled.resize(kMaxNumberChars);
  CPbxPacket p(CMD_RELAYED_CONNECT, ADDR_LOCAL);
  // Each string goes out as a length byte followed by its characters. The length is taken after
  // the cut above, so it matches the bytes that follow.
  p.PutByte(static_cast<uint8_t>(dialled.size()));
  for (char c : dialled)
    p.PutByte(static_cast<uint8_t>(c));
  p.PutByte(static_cast<uint8_t>(code.size()));
  for (char c : code)
    p.PutByte(static_cast<uint8_t>(c));
  p.Finish();
  return p;
}

CPbxPacket CRemoteConnect::PasswordRequest(const std::string& prefix, const std::string& password) {
  // Only the password is cut to its limit; the prefix always goes out whole, in front of it.
  std::string text = prefix + password.substr(0, std::min(password.size(), kMaxPasswordChars));
  CPbxPacket p(CMD_PASSWORD, ADDR_REMOTE);
  p.PutByte(static_cast<uint8_t>(text.size()));
  for (char c : text)
    p.PutByte(static_cast<uint8_t>(c));
  p.Finish();
  return p;
}

CPbxPacket CRemoteConnect::ReleaseRequest() {
  CPbxPacket p(CMD_RELEASE_RELAYED, ADDR_LOCAL);
  p.Finish();
  return p;
}

void CRemoteConnect::OnInitDialog() {
  m_connectRequested = false;
  m_state = STATE_IDLE;
  m_timers.KillAll();
}

bool CRemoteConnect::OnOK(const std::string& number, const std::string& password,
                          bool savePassword) {
  // Also refuses once the dialog has ended, because STATE_ENDED is not idle either. After Fail()
  // the state is idle again and a new try is allowed.
  if (m_state != STATE_IDLE)
    return false; // one request at a time
  ILinkHost& host = LinkHost();
  if (password.empty()) {
    Show(GetMessageText(10001), MsgIcon::Information);
    if (m_view)
      m_view->FocusPassword();
    return false;
  }
  // Comes before the number check, so the password is stored or forgotten even when the number is
  // missing.
  ConnectionMemory().SetSavedRemotePassword(savePassword ? password : std::string());
  if (number.empty()) {
    Show(GetMessageText(10111), MsgIcon::Information);
    if (m_view)
      m_view->FocusNumber();
    return false;
  }
  std::string code;
  // The prefix goes straight into the member because it is needed only later, when OnFrame()
  // builds the password request.
  if (!ReadSettings(code, m_prefix)) {
    ZB_TRACE("relayed connect: the installation's code or login prefix is not well formed");
    Show(GetMessageText(10112), MsgIcon::Exclamation);
    return false;
  }
  m_password = password;
  if (m_view)
    m_view->EnableInput(false);
  host.SetBlinkText(GetMessageText(9));
  host.SetFrameTimer(FRAME_TIMER_BLINK, 0);
  // Held back until the local exchange accepts the connect; OnFrame() then stores it as the
  // remembered number.
  m_number = number;
  Send(ConnectRequest(number, code));
  // Blocks before the timer is armed, so the connect limit starts counting after this pause.
  zb::clock().sleepFor(std::chrono::milliseconds(kSettleMs));
  // Remains set after a failed try, as only OnInitDialog() clears it. A later Cancel therefore
  // still sends a release.
  m_connectRequested = true;
  m_state = STATE_CONNECTING;
  SetTimer(TIMER_CONNECT, kConnectLimitMs);
  return true;
}

// Drives the login from the answers: an accepted connect sends the password, and an accepted
// password ends the dialog with ID_OK. An answer counts only in the state that waits for it.
void CRemoteConnect::OnFrame(CPbxFrame& frame) {
  const uint8_t command = frame.m_command;
  if (frame.IsErrorAnswer() || frame.IsErrorNotice() ||
      (command != CMD_RELAYED_CONNECT && command != CMD_PASSWORD))
    return; // not ours: left for the others
  const uint8_t status = frame.m_status;
  // The answer's data and checksum are consumed whatever the state.
  size_t end = static_cast<size_t>(frame.m_cursor) + frame.m_dataLength + 1;
  // The extra byte is the checksum: with the cursor at 5 and no data it moves to 6. The limit
  // covers a frame that was cut short.
  frame.m_cursor = static_cast<uint32_t>(std::min(end, frame.Size()));
  if (command == CMD_RELAYED_CONNECT) {
    // Catches, for example, an answer that arrives after the time-out has put the state back to
    // idle.
    if (m_state != STATE_CONNECTING) {
      ZB_TRACE("relayed connect: a connect answer outside the connect ignored (status %d)", status);
      return;
    }
    KillTimer(TIMER_CONNECT);
    if (status != 0) {
      ZB_TRACE("relayed connect: the local exchange refused (status %d)", status);
      // No release is sent here, because the local exchange refused the connect. The failures
      // after this point do send one.
      Fail(GetMessageText(10098), false);
      return;
    }
    ConnectionMemory().SetPhoneNumber(m_number);
    Send(PasswordRequest(m_prefix, m_password));
    m_state = STATE_LOGGING_IN;
    SetTimer(TIMER_PASSWORD, kPasswordLimitMs);
    return;
  }
  if (m_state != STATE_LOGGING_IN) {
    ZB_TRACE("relayed connect: a password answer outside the login ignored (status %d)", status);
    return;
  }
  KillTimer(TIMER_PASSWORD);
  if (status == 0) {
    End(ID_OK);
    return;
  }
  ZB_TRACE("relayed connect: the remote exchange refused the login (status %d)", status);
  if (status == kStatusWrongPassword) {
    Fail(GetMessageText(30502), true);
  } else if (status == kStatusAnotherTerminal) {
    Fail(GetMessageText(30501), true);
  } else {
    // The exchange's own reason; a status without a text is a refusal all the same.
    std::string text = frame.GetErrorText(LINK_OK);
    Fail(text.empty() ? GetMessageText(10098) : text, true);
  }
}

void CRemoteConnect::OnTimer(int id) {
  KillTimer(id);
  // A timer counts only in the state it was set for, so one left over from an earlier step does
  // nothing. A genuine time-out releases the connection, since the exchange may have set it up
  // without answering in time.
  if ((id == TIMER_CONNECT && m_state == STATE_CONNECTING) ||
      (id == TIMER_PASSWORD && m_state == STATE_LOGGING_IN)) {
    ZB_TRACE("relayed connect: no answer in time (timer %d)", id);
    Fail(GetMessageText(10099), true);
  }
}

void CRemoteConnect::OnCancel(const std::string& number, bool savePassword) {
  m_timers.KillAll();
  // Sent only if a connect request went out since the dialog was initialised.
  if (m_connectRequested)
    Send(ReleaseRequest());
  CConnectionMemory& memory = ConnectionMemory();
  memory.SetPhoneNumber(number);
  // With the box ticked nothing is written, so what OnPasswordChange() stored last is kept.
  if (!savePassword)
    memory.SetSavedRemotePassword(std::string());
  End(ID_CANCEL);
}

void CRemoteConnect::OnSavePassword(bool checked) {
  ConnectionMemory().SetPasswordSave(checked);
}

void CRemoteConnect::OnPasswordChange(const std::string& password) {
  // Kept at every change; OK and Cancel forget it again when the box is not ticked.
  ConnectionMemory().SetSavedRemotePassword(password);
}

void CRemoteConnect::RunDueTimers() {
  m_timers.RunDue();
  // KillTimer() does not tell the view, so this call reports the timers that fired or were stopped
  // during the run.
  if (m_view)
    m_view->TimersChanged();
}

void CRemoteConnect::SetTimer(int id, int ms) {
  m_timers.Set(id, ms);
  if (m_view)
    m_view->TimersChanged();
}

void CRemoteConnect::KillTimer(int id) {
  m_timers.Kill(id);
}

// Leaves the dialog open for another try. The state is idle before the message appears, so a late
// answer to the failed try is ignored.
void CRemoteConnect::Fail(const std::string& text, bool release) {
  if (release)
    Send(ReleaseRequest());
  m_state = STATE_IDLE;
  StopBlinking();
  if (m_view)
    m_view->EnableInput(true);
  Show(text, MsgIcon::None);
}

void CRemoteConnect::End(int result) {
  m_timers.KillAll();
  // From here on OnOK() refuses and OnFrame() ignores further answers, although the object may
  // still be registered as a listener.
  m_state = STATE_ENDED;
  m_result = result;
  // The password is dropped from this object once the dialog is over. Fail() keeps it, and the
  // next OnOK() that gets past its checks overwrites it.
  m_password.clear();
  if (m_view)
    m_view->EndDialog(result);
}
