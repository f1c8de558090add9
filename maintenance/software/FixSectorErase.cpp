/*
 * Runs a chain of commands over the serial link in which each accepted answer triggers the next
 * send. OnYes starts it and OnFrame carries it on. Both depend on m_awaiting, which holds the
 * command whose answer is due and, when 0, says that nothing runs.
 */
#include "maintenance/software/FixSectorErase.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

namespace {

constexpr uint8_t kMaintenanceOn = 'r';
constexpr uint8_t kRestart = 0;

void Tell(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
}

} // namespace

bool CFixSectorErase::Send(uint8_t command, uint8_t param) {
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  if (!link) {
    CPbxFrame none;
    Idle();
    Tell(none.GetErrorText(LINK_LOST));
    return false;
  }
  CPbxPacket packet(command, ADDR_LOCAL);
  packet.PutByte(param);
  packet.Finish();
  link->SendPacket(packet);
  // Set only after the send, so a missing link leaves the machine idle.
  m_awaiting = command;
  return true;
}

void CFixSectorErase::Idle() {
  m_awaiting = 0;
  if (m_view)
    m_view->EnableYes(true);
}

void CFixSectorErase::OnYes() {
  if (m_awaiting != 0)
    return;
  if (m_view)
    m_view->EnableYes(false);
  // The result needs no check: on failure Send has already enabled Yes again and shown the text.
  Send(CMD_MAINTENANCE_MODE, kMaintenanceOn);
}

void CFixSectorErase::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  const size_t end = frame.DataEnd();
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(end);
    Idle();
    Tell(frame.GetErrorText(frame.m_status));
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_kind == KIND_PROGRESS || m_awaiting == 0 ||
      frame.m_command != m_awaiting)
    return; // not awaited: ignored
  frame.m_cursor = static_cast<uint32_t>(end);
  // Only meaningful for the erase, since maintenance mode is acknowledged with status 'r', not 0.
  const bool done = !frame.IsDamaged() && frame.m_status == 0;
  if (m_awaiting == CMD_MAINTENANCE_MODE) {
    if (frame.IsDamaged() || frame.m_status != kMaintenanceOn) {
      Idle();
      Tell(GetMessageText(10101));
      return;
    }
    Send(CMD_ERASE, kFixSector);
    return;
  }
  // The erase answered: the exchange restarts in any case, to leave maintenance mode.
  if (!done)
    Tell(GetMessageText(10098));
  if (!Send(CMD_RESTART, kRestart))
    return;
  // Send has just set this to the restart command, but no answer to it is awaited.
  m_awaiting = 0;
  Disconnect();
  if (m_view)
    m_view->EndDialog(ID_OK);
}
