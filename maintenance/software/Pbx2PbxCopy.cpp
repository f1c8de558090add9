// messages: 31002
#include "maintenance/software/Pbx2PbxCopy.h"

#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/SoftVersion.h"
#include "maintenance/software/CopyProgress.h"
#include "maintenance/software/SoftwareSystems.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <cstdio>

namespace {

constexpr uint8_t kMaintenanceOn = 'r';
constexpr uint8_t kMaintenanceOff = 0;
constexpr uint8_t kStandbySystem = 2;
// The answer kinds: of the local exchange, and relayed from the remote one.
constexpr uint8_t kLocalAnswer = 1;
constexpr uint8_t kRelayedAnswer = 3;

void Tell(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
}

int Other(int exchange) {
  return exchange == CPbx2PbxCopy::EXCHANGE_REMOTE ? CPbx2PbxCopy::EXCHANGE_LOCAL
                                                   : CPbx2PbxCopy::EXCHANGE_REMOTE;
}

} // namespace

// The queue gets this object as its owner, whose timer hooks are empty, so nothing here resends a
// request by itself. The view may be null; the code tests for that before it uses the view.
CPbx2PbxCopy::CPbx2PbxCopy(IView* view) : m_view(view), m_queue(this, 0, 0) {}

CPbx2PbxCopy::~CPbx2PbxCopy() {
  m_queue.Purge();
}

uint8_t CPbx2PbxCopy::Address(int exchange) {
  return exchange == EXCHANGE_REMOTE ? ADDR_REMOTE : ADDR_LOCAL;
}

void CPbx2PbxCopy::OnInitDialog(const std::string& localText, const std::string& remoteText) {
  m_localText = localText;
  m_remoteText = remoteText;
  m_phase = READING;
  if (m_view) {
    // The origin is local at start.
    m_view->SetDestinationText(m_remoteText);
    m_view->SetPercentText("0 %");
    m_view->SetProgress(0);
    m_view->EnableButtons(false, true);
  }
  // Both validity flags are still false on a fresh object, so this withdraws the standby origin
  // until the versions have been read.
  ApplyChoice();
  // Only the local exchange is asked here; OnAnswer asks the remote one when this answer is in.
  // The remote answer therefore marks the end of reading. The phase is set before this call
  // because a failed send changes it to DEAD.
  AskVersion(EXCHANGE_LOCAL);
}

// Any pump result but PUMP_SENT counts as a lost line: the phase becomes DEAD and the user is told
// before false is returned. Callers must set their own phase before they send, since setting it
// afterwards would overwrite DEAD.
bool CPbx2PbxCopy::Send(std::unique_ptr<CPbxPacket> packet) {
  auto request = std::make_unique<CQueuedRequest>(std::move(packet), 0);
  if (m_queue.SendNow(std::move(request)) == CRequestQueue::PUMP_SENT)
    return true;
  m_phase = DEAD;
  if (m_view)
    m_view->EnableButtons(false, true);
  Tell(CPbxFrame().GetErrorText(LINK_LOST));
  return false;
}

// The destination is worked out from m_copy, so m_copy must hold the started choice before this is
// called. With the local exchange as origin, Other gives the remote one and the packet goes to
// ADDR_REMOTE.
bool CPbx2PbxCopy::SendMode(uint8_t mode) {
  auto packet = std::make_unique<CPbxPacket>(CMD_MAINTENANCE_MODE, Address(Other(m_copy.exchange)));
  packet->PutByte(mode);
  packet->Finish();
  return Send(std::move(packet));
}

void CPbx2PbxCopy::AskVersion(int exchange) {
  auto packet = std::make_unique<CPbxPacket>(CMD_READ_VERSION, Address(exchange));
  packet->PutByte(kStandbySystem);
  packet->Finish();
  Send(std::move(packet));
}

// The correction is made on a copy; m_copy changes only when OnOK stores the result. If the view
// reads remote and standby while m_standbyValid[1] is false, remote and active are shown and
// returned. Without a view the last started choice is used.
CPbx2PbxCopy::Choice CPbx2PbxCopy::ApplyChoice() {
  Choice choice = m_view ? m_view->ReadChoice() : m_copy;
  const bool offered = StandbyValid(choice.exchange);
  if (!offered)
    choice.system = SYSTEM_ACTIVE;
  if (m_view)
    m_view->ShowChoice(choice, offered);
  return choice;
}

void CPbx2PbxCopy::OnExchangeChoice() {
  if (CopyRuns()) {
    // The copy runs: the choice it was started with stays.
    if (m_view)
      m_view->ShowChoice(m_copy, StandbyValid(m_copy.exchange));
    return;
  }
  const Choice choice = ApplyChoice();
  if (m_view)
    m_view->SetDestinationText(choice.exchange == EXCHANGE_REMOTE ? m_localText : m_remoteText);
}

void CPbx2PbxCopy::OnOK() {
  if (m_phase != READY)
    return;
  // The choice is frozen before the first request, because the addresses of the mode packets and
  // the operands of the copy packet are all taken from m_copy. Later clicks on the radios cannot
  // redirect a running copy.
  m_copy = ApplyChoice();
  m_phase = ENTERING;
  if (m_view) {
    m_view->EnableButtons(false, false);
    m_view->SetPercentText(GetMessageText(10035));
    m_view->SetProgress(0);
  }
  SendMode(kMaintenanceOn);
}

void CPbx2PbxCopy::OnCancel() {
  if (m_phase == CLOSED)
    return;
  // ENTERING counts as running too: the exchange may already have obeyed the request although its
  // answer is not in yet.
  if (CopyRuns())
    LeaveMaintenanceMode();
  End(ID_CANCEL);
}

void CPbx2PbxCopy::LeaveMaintenanceMode() {
  // Sent once and not awaited: the answer of a silent exchange may never come.
  auto packet = std::make_unique<CPbxPacket>(CMD_MAINTENANCE_MODE, Address(Other(m_copy.exchange)));
  packet->PutByte(kMaintenanceOff);
  packet->Finish();
  // The queue is used directly instead of Send, so a missing link neither raises a message box nor
  // sets DEAD while the dialog is on its way out.
  m_queue.SendNow(std::make_unique<CQueuedRequest>(std::move(packet), 0));
}

void CPbx2PbxCopy::End(int result) {
  m_queue.Purge();
  // CLOSED is set before the view is told, so a frame that arrives while the dialog is ending is
  // dropped at the top of OnFrame.
  m_phase = CLOSED;
  if (m_view)
    m_view->EndDialog(result);
}

void CPbx2PbxCopy::OnFrame(CPbxFrame& frame) {
  if (m_phase == CLOSED || (m_view && !m_view->HasWindow()))
    return;
  // The end is taken before a handler runs, because handlers may move the cursor while they read
  // fields. Afterwards the cursor is set to this end, however much was read.
  const size_t end = frame.DataEnd();
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(end);
    OnErrorAnswer(frame);
    return;
  }
  if (frame.m_kind == KIND_PROGRESS && frame.m_command == 0) {
    OnProgress(frame);
    frame.m_cursor = static_cast<uint32_t>(end);
    return;
  }
  if (frame.m_kind != kLocalAnswer && frame.m_kind != kRelayedAnswer)
    return;
  // Matching by command keeps a late version answer from using up a waiting mode request. The
  // request taken here is owned by this function, so it outlives OnAnswer even when that ends the
  // dialog and purges the queue.
  std::unique_ptr<CQueuedRequest> request = m_queue.TakeOldest(frame.m_command);
  if (!request)
    return; // awaited by none: ignored
  OnAnswer(*request->m_packet, frame);
  frame.m_cursor = static_cast<uint32_t>(end);
}

void CPbx2PbxCopy::OnErrorAnswer(CPbxFrame& frame) {
  // Only COPYING needs this: in ENTERING the mode is not confirmed yet, and in LEAVING the request
  // to end it has already been issued.
  if (m_phase == COPYING && !frame.m_madeUp)
    LeaveMaintenanceMode(); // the destination is in maintenance mode and the line stands
  if (m_view)
    m_view->EnableButtons(false, false);
  Tell(frame.GetErrorText(frame.m_status));
  End(ID_CANCEL);
}

void CPbx2PbxCopy::OnProgress(CPbxFrame& frame) {
  if (m_phase != COPYING)
    return;
  const int percent = CopyProgressPercent(frame);
  if (percent < 0 || !m_view)
    return;
  // Sixteen bytes hold the longest 32-bit value: -2147483648 with the blank and the percent sign
  // takes 13 characters, plus the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d %%", percent);
  m_view->SetPercentText(text);
  m_view->SetProgress(percent);
}

// The phase decides which command can move the machine on; an answer to another command returns
// without changing anything. A good run passes READING, READY, ENTERING, COPYING and LEAVING, and
// each step sends the request that the next one waits for.
void CPbx2PbxCopy::OnAnswer(const CPbxPacket& request, CPbxFrame& frame) {
  const bool bad = frame.IsDamaged();
  switch (m_phase) {
  case READING: {
    if (request.m_command != CMD_READ_VERSION)
      return;
    // The address of the request, not the frame, tells which exchange answered.
    const bool remote = request.m_address == ADDR_REMOTE;
    m_standbyValid[remote ? 1 : 0] = CSoftVersion(CSoftwareSystems::VersionAnswer(frame)).IsValid();
    if (!remote) {
      AskVersion(EXCHANGE_REMOTE);
      return;
    }
    ApplyChoice();
    m_phase = READY;
    if (m_view)
      m_view->EnableButtons(true, true);
    return;
  }
  case ENTERING:
    if (request.m_command != CMD_MAINTENANCE_MODE)
      return;
    if (bad || frame.m_status != kMaintenanceOn) {
      // The destination stays out of maintenance mode: nothing is copied.
      m_phase = READY;
      if (m_view) {
        m_view->SetPercentText("0 %");
        m_view->SetProgress(0);
        m_view->EnableButtons(true, true);
      }
      Tell(GetMessageText(10101));
      return;
    }
    m_phase = COPYING;
    {
      auto packet = std::make_unique<CPbxPacket>(CMD_COPY_SOFTWARE, Address(m_copy.exchange));
      // The operands count from 1 while the enums count from 0: a remote standby origin is sent as
      // 2, 2 and a local active one as 1, 1.
      packet->PutByte(static_cast<uint8_t>(m_copy.exchange + 1));
      packet->PutByte(static_cast<uint8_t>(m_copy.system + 1));
      packet->Finish();
      Send(std::move(packet));
    }
    return;
  case COPYING:
    if (request.m_command != CMD_COPY_SOFTWARE)
      return;
    if (bad || frame.m_status != 0)
      Tell(GetMessageText(10098));
    m_phase = LEAVING;
    SendMode(kMaintenanceOff);
    return;
  case LEAVING:
    // The status is not looked at here: the answer to the mode request alone completes the run.
    if (request.m_command == CMD_MAINTENANCE_MODE)
      End(ID_OK);
    return;
  default:
    return;
  }
}
