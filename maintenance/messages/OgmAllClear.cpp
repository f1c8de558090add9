// messages: 10045 10099 31002
#include "maintenance/messages/OgmAllClear.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

namespace {

// Shown when the exchange refuses and the language file gives no text.
constexpr const char* kBuiltInRefusal = "The exchange refused to clear the messages.";

void Tell(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
}

} // namespace

COgmAllClear::COgmAllClear(IView* view) : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

std::string COgmAllClear::RefusalText() const {
  return m_refusal.empty() ? kBuiltInRefusal : m_refusal;
}

// Arms or re-arms a timer and tells the view, which can then ask NextDueMs for the new due time.
void COgmAllClear::SetTimer(int id, int ms) {
  m_timers.Set(id, ms);
  if (m_view)
    m_view->TimersChanged();
}

void COgmAllClear::RunDueTimers() {
  m_timers.RunDue();
  if (m_view)
    m_view->TimersChanged();
}

void COgmAllClear::OnOK() {
  if (m_busy)
    return;
  CCommLink* link = FrameState().m_connKind == CONN_NONE ? nullptr : GetCommLink(LINK_SERIAL, 0);
  if (!link) {
    CPbxFrame none;
    Tell(none.GetErrorText(LINK_LOST));
    return;
  }
  // Set before the packet goes out: OnFrame drops every frame while this is false, and a second OK
  // returns at the top.
  m_busy = true;
  if (m_view)
    m_view->EnableButtons(false);
  CPbxPacket packet(CMD_CLEAR_OUTGOING_MESSAGES, static_cast<uint8_t>(RequestAddress()));
  packet.Finish();
  link->SendPacket(packet);
  SetTimer(TIMER_ANSWER, kAnswerMs);
}

// The timers and m_busy are cleared before the message box, so a frame or time-out arriving while
// it is up finds nothing awaited. The dialog ends only after MessageBox returns.
void COgmAllClear::Finish(int result, const std::string& text) {
  m_timers.KillAll();
  m_busy = false;
  Tell(text);
  if (m_view)
    m_view->EndDialog(result);
}

// One-shot: the timer is killed first, and the m_busy test drops a time-out that comes after the
// answer.
void COgmAllClear::OnTimer(int id) {
  m_timers.Kill(id);
  if (id == TIMER_ANSWER && m_busy)
    Finish(ID_CANCEL, GetMessageText(10099));
}

void COgmAllClear::OnFrame(CPbxFrame& frame) {
  if ((m_view && !m_view->HasWindow()) || !m_busy)
    return;
  // Tested first because the filter further down drops every other KIND_ERROR frame.
  const bool errorAnswer = frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER;
  if (errorAnswer) {
    frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
    Finish(ID_CANCEL, frame.GetErrorText(frame.m_status));
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_kind == KIND_PROGRESS ||
      frame.m_command != CMD_CLEAR_OUTGOING_MESSAGES)
    return; // another command's: ignored
  frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
  // Both conditions are needed: a damaged frame whose status reads 0 still counts as a refusal.
  if (!frame.IsDamaged() && frame.m_status == 0)
    Finish(ID_OK, GetMessageText(10045));
  else
    Refused();
}

// Unlike Finish, this leaves the dialog open, so OK can send the request again.
void COgmAllClear::Refused() {
  m_timers.Kill(TIMER_ANSWER);
  m_busy = false;
  if (m_view) {
    m_view->TimersChanged();
    m_view->EnableButtons(true);
  }
  Tell(RefusalText());
}
