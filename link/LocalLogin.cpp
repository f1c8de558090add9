// messages: 8 10001 10050 10099 30501 30502
#include "link/LocalLogin.h"

#include "link/CommLink.h"
#include "link/ConnectionMemory.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "platform/core/CodePage.h"
#include "platform/core/Trace.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <thread>

namespace {

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr uint8_t kCr = 0x0D;

bool Contains(const std::string& line, const char* text) {
  return line.find(text) != std::string::npos;
}

// Asks for the serial link by kind, whereas Unlock() and ReadText() take whatever
// CurrentCommLink() returns. Callers test the result for null before using it.
CCommLink* Link() {
  return GetCommLink(LINK_SERIAL, -1);
}

void Show(int messageId, MsgIcon icon) {
  UiBridge().MessageBox(GetMessageText(messageId), icon, MB_OK_ONLY);
}

} // namespace

CLocalLogin::CLocalLogin(IView* view) : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

CLocalLogin::~CLocalLogin() = default;

std::string CLocalLogin::InitialPassword() {
  return ConnectionMemory().SavedLocalPassword();
}

bool CLocalLogin::InitialSavePassword() {
  return ConnectionMemory().PasswordSave();
}

void CLocalLogin::OnSavePassword(bool checked) {
  ConnectionMemory().SetPasswordSave(checked);
}

bool CLocalLogin::OnOK(const std::string& password, bool savePassword) {
  // Runs before any check, so the stored password changes even when the login then fails to start.
  // With the box unticked an empty string overwrites the old one.
  ConnectionMemory().SetSavedLocalPassword(savePassword ? password : std::string());
  m_password = password;
  CCommLink* link = Link();
  if (!link) {
    UiBridge().MessageBox(zb::fromUtf8(kLineFaultText), MsgIcon::Information, MB_OK_ONLY);
    return false;
  }
  // CTS is tested before the empty password, so a dead line is reported first. The reason for a
  // failed open is added only when OpenError() is not 0.
  if (!link->IsCtsOn()) {
    // A port that did not open says which one, at which device path, and why.
    std::string text = GetMessageText(10050);
    if (link->OpenError() != 0)
      text += "\n\n" + zb::fromUtf8(CommOpenProblem(link->DevicePort(), link->DevicePath(),
                                                    link->OpenError()));
    UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
    return false;
  }
  if (password.empty()) {
    Show(10001, MsgIcon::Information);
    if (m_view)
      m_view->FocusPassword();
    return false;
  }
  ILinkHost& host = LinkHost();
  host.SetBlinkText(GetMessageText(8));
  host.SetFrameTimer(FRAME_TIMER_BLINK, 0);
  int port, speed, dbits, sbits, parity, crcode;
  GetCommParam(port, speed, dbits, sbits, parity, crcode);
  // Ends each answer sent during this try: a parameter value of 1 gives CR alone, any other value
  // CR LF.
  m_newline = crcode == 1 ? "\r" : "\r\n";
  if (m_view)
    m_view->EnableInput(false);
  m_retry = false;
  // Nothing is sent from here. The dialogue starts when this timer fires and OnTimer() toggles
  // DTR, so the timers must be run for the login to advance.
  SetTimer(TIMER_DTR, 0);
  return true;
}

void CLocalLogin::OnCancelLogin() {
  KillAllTimers();
  if (CCommLink* link = Link()) {
    link->ClearDtr();
    // Unlock() reaches the mailbox through CurrentCommLink(), so it has to come before
    // DeleteCommLink().
    Unlock();
    DeleteCommLink();
  }
  m_lockHeld = false;
  End(ID_CANCEL);
}

void CLocalLogin::Unlock() {
  // The flag pairs one unlock with one lock: a second call does nothing, and neither does a call
  // after the flag was cleared to hand the lock on.
  if (!m_lockHeld)
    return;
  m_lockHeld = false;
  if (CCommLink* link = CurrentCommLink())
    link->UnlockMailbox();
}

void CLocalLogin::End(int result) {
  KillAllTimers();
  m_state = 0;
  m_ended = true;
  m_result = result;
  if (m_view)
    m_view->EndDialog(result);
}

// Ends the try but not the dialog: link and timers go, input is enabled again and the user can
// press OK for a new try. Compare End(), which closes the dialog.
void CLocalLogin::Fail(int messageId) {
  ZB_TRACE("login refused by the exchange (message %d)", messageId);
  if (CCommLink* link = Link()) {
    link->ClearDtr();
    Unlock();
    DeleteCommLink();
  }
  m_lockHeld = false;
  KillAllTimers(); // the limit and every poll
  m_state = 0;
  LinkHost().SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
  if (m_view)
    m_view->EnableInput(true);
  Show(messageId, MsgIcon::None);
}

void CLocalLogin::OnTimer(int id) {
  KillTimer(id);
  CCommLink* link = Link();
  // Handled before the test for a link, so the login ends on time even when no link exists.
  if (id == TIMER_LIMIT) {
    ZB_TRACE("login timed out");
    if (link) {
      link->ClearDtr();
      Unlock();
      DeleteCommLink();
    }
    m_lockHeld = false;
    Show(10099, MsgIcon::None);
    End(ID_CANCEL);
    return;
  }
  if (!link)
    return; // the limit ends the try
  if (id == TIMER_DTR) {
    m_state = TIMER_DTR;
    // A restart has released the mailbox, so it is locked again here; the flag prevents a second
    // lock when it is still held.
    if (!m_lockHeld) {
      link->LockMailbox();
      m_lockHeld = true;
    }
    link->ClearDtr();
    // DTR stays low for a full second before it is raised. The call blocks, so no other timer of
    // this login runs meanwhile.
    zb::clock().sleepFor(std::chrono::milliseconds(1000));
    link->SetDtr();
    SetTimer(TIMER_FIRST_LINE, 500);
    // Armed only on the first toggle. Restarts share the same 60 s, so an exchange that keeps
    // sending unexpected bytes cannot prolong the try.
    if (!m_retry)
      SetTimer(TIMER_LIMIT, kLimitMs);
    m_firstRead = true;
    m_retry = false;
    return;
  }
  if (id < TIMER_FIRST_LINE || id > TIMER_SPEED_ANSWER)
    return;
  m_state = id;
  std::string line;
  // Without a complete line there are two ways on: start again with a DTR toggle in 1 s if the
  // first bytes were wrong, or poll again in the same state.
  if (!ReadText(line)) {
    if (m_retry) {
      ZB_TRACE("login: unexpected first bytes; starting again");
      Unlock();
      SetTimer(TIMER_DTR, 1000);
    } else {
      SetTimer(id, 0);
    }
    return;
  }
  m_firstRead = false;
  std::string answer;
  // The default is to stay: a line that holds none of the expected words gets no answer, and the
  // same state polls for the next line.
  int next = id;
  switch (id) {
  case TIMER_FIRST_LINE:
    // The text of the first line does not matter; a bare line end is sent to bring on the password
    // prompt.
    answer = m_newline;
    next = TIMER_PASSWORD_PROMPT;
    break;
  case TIMER_PASSWORD_PROMPT:
    if (Contains(line, "Password")) {
      answer = m_password + m_newline;
      next = TIMER_PASSWORD_ANSWER;
    }
    break;
  case TIMER_PASSWORD_ANSWER:
    // Unlike the prompt state, this one does not wait for a better line: the first complete line
    // without "EIA" is taken as a refusal.
    if (!Contains(line, "EIA")) {
      Fail(Contains(line, "Another") ? 30501 : 30502);
      return;
    }
    answer = link->m_speedToken + m_newline;
    next = TIMER_SPEED_ANSWER;
    break;
  case TIMER_SPEED_ANSWER: {
    static const char* const kTokens[] = {"RMT", "RMA", "RMB", "RMC"};
    // Speed codes count from 1 and the table from 0: a line with "RMB" matches kTokens[2] and sets
    // speed 3.
    for (int code = 1; code <= 4; ++code) {
      if (Contains(line, kTokens[code - 1])) {
        ZB_TRACE("login: the exchange agreed to speed %d", code);
        link->SetSpeed(code);
        zb::clock().sleepFor(std::chrono::milliseconds(3000));
        m_lockHeld = false; // the caller's version read releases it
        End(ID_OK);
        return;
      }
    }
    break;
  }
  default:
    break;
  }
  if (!answer.empty())
    link->SendBytes(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
  SetTimer(next, 0);
}

bool CLocalLogin::ReadText(std::string& text) {
  std::string carried;
  // The finished line is cleared only now, at the call after the one that returned it. If one read
  // brings "A\rB\rC", the calls return "A\r" and then "B\r", while "C" waits for more bytes. The
  // swap empties m_carry so that feed can fill it again.
  if (m_lineComplete) {
    m_lineComplete = false;
    m_crCount = 0;
    m_afterEnd = 0;
    m_line.clear();
    carried.swap(m_carry);
  }
  CPbxFrame taken;
  if (CCommLink* link = CurrentCommLink())
    link->ReadRaw(taken);
  auto feed = [this](uint8_t c) {
    if (m_lineComplete) {
      m_carry.push_back(static_cast<char>(c));
      ++m_afterEnd;
      return;
    }
    bool ends = false;
    if (c == kXon) {
      ends = true;
    } else if (c == kCr) {
      // A CR normally ends the line. Once the line contains "Welcom", the first CR (count 0) is
      // passed over and the second (count 1) ends it, so the greeting counts as one line. XON ends
      // a line in any case.
      ends = !(Contains(m_line, "Welcom") && m_crCount != 1);
      ++m_crCount;
    }
    m_line.push_back(static_cast<char>(c));
    if (ends)
      m_lineComplete = true;
  };
  // Bytes that came after the last completed line begin the next one: a second line that
  // arrived in the same read is complete already and must not wait for more bytes.
  for (char c : carried)
    feed(static_cast<uint8_t>(c));
  // Until the first line is complete, a read that starts with neither XON nor XOFF asks for a
  // restart. OnTimer() acts on it only if this call completes no line.
  if (m_firstRead && taken.Size() > 0 && taken.Data()[0] != kXon && taken.Data()[0] != kXoff)
    m_retry = true;
  for (size_t i = 0; i < taken.Size(); ++i)
    feed(taken.Data()[i]);
  if (m_lineComplete)
    text = m_line;
  return m_lineComplete;
}

void CLocalLogin::SetTimer(int id, int milliseconds) {
  // Raises short delays to the minimum: 0 becomes 10 ms, which keeps polling from spinning and
  // keeps a timer armed in a handler from being due at once.
  m_timers.Set(id, std::max(milliseconds, kMinimumIntervalMs));
  if (m_view)
    m_view->TimersChanged();
}

void CLocalLogin::KillTimer(int id) {
  m_timers.Kill(id);
  if (m_view)
    m_view->TimersChanged();
}

void CLocalLogin::KillAllTimers() {
  m_timers.KillAll();
  if (m_view)
    m_view->TimersChanged();
}

void CLocalLogin::RunDueTimers() {
  m_timers.RunDue();
}

bool CLocalLogin::WaitAndRunNext() {
  const long wait = m_timers.NextDueMs();
  if (wait < 0)
    return false;
  if (wait > 0)
    zb::clock().sleepFor(std::chrono::milliseconds(wait));
  RunDueTimers();
  return true;
}
