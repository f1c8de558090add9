/*
 * Drives the software copy dialog as a state machine: zero-delay timers send the three reading
 * requests, and OnFrame matches each answer to the awaited command before OnAnswer picks the next
 * step by phase. OK takes a finished reading through ENTERING, COPYING and LEAVING back to
 * READING, awaiting one answer at a time. m_modeAsked is kept apart from the phase so that closing
 * can still switch maintenance mode off. OnInitDialog has to run first, since it sets the address
 * the requests carry.
 */
#include "maintenance/software/SoftwareCopy.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/software/CopyProgress.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Serves both ways: the byte sent to enter maintenance mode and the status that confirms it.
constexpr uint8_t kMaintenanceOn = 'r';
constexpr uint8_t kMaintenanceOff = 0;
// The answer kinds the copy takes: of the local exchange, relayed, and a further one.
constexpr uint8_t kAnswerKinds[] = {1, 3, 5};

void Tell(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
}

} // namespace

CSoftwareCopy::CSoftwareCopy(IView* view)
    : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

int CSoftwareCopy::Percent(uint16_t done, uint16_t total) {
  return CopyPercent(done, total);
}

void CSoftwareCopy::OnInitDialog(const std::string& activeText, const std::string& standbyText) {
  m_activeText = activeText;
  m_standbyText = standbyText;
  m_address = RequestAddress();
  if (m_view) {
    m_view->EnableButtons(false, true);
    m_view->SetPercentText("");
    m_view->SetProgress(0);
  }
  ReadAgain();
}

// Starts at step 1, whether on opening, after a refusal or after a copy. m_started is left as it
// is, which is how OK tells a reading after a copy from the first one.
void CSoftwareCopy::ReadAgain() {
  m_phase = READING;
  m_step = 1;
  m_timers.Set(1, 0);
  if (m_view)
    m_view->TimersChanged();
}

void CSoftwareCopy::RunDueTimers() {
  m_timers.RunDue();
  if (m_view)
    m_view->TimersChanged();
}

void CSoftwareCopy::Send(std::unique_ptr<CPbxPacket> packet) {
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  if (!link) {
    CPbxFrame none;
    // Without a link no answer can come. In DEAD, OnOK and OnTimer do nothing, so only Cancel is
    // left.
    m_phase = DEAD;
    m_awaiting = 0;
    if (m_view)
      m_view->EnableButtons(false, true);
    Tell(none.GetErrorText(LINK_LOST));
    return;
  }
  link->SendPacket(*packet);
  m_awaiting = packet->m_command;
}

void CSoftwareCopy::SendMode(uint8_t mode) {
  auto packet = std::make_unique<CPbxPacket>(CMD_MAINTENANCE_MODE, m_address);
  packet->PutByte(mode);
  packet->Finish();
  if (mode == kMaintenanceOn)
    m_modeAsked = true;
  Send(std::move(packet));
}

void CSoftwareCopy::OnTimer(int id) {
  // A timer only sends its step's request; the next one is set when the answer arrives. A timer
  // whose id is no longer m_step sends nothing.
  m_timers.Kill(id);
  if (m_phase == READING && id == m_step && id <= CSoftwareSystems::kReadSteps)
    Send(m_systems.Request(id, m_address));
}

void CSoftwareCopy::OnOK() {
  if (m_phase != READY)
    return;
  if (m_started) {
    m_timers.KillAll();
    if (m_view)
      m_view->EndDialog(ID_OK);
    return;
  }
  if (m_view) {
    m_view->EnableButtons(false, false);
    m_view->SetPercentText(GetMessageText(10035));
    m_view->SetProgress(0);
  }
  m_started = true;
  // Set before sending, because Send replaces it with DEAD when the link is missing.
  m_phase = ENTERING;
  SendMode(kMaintenanceOn);
}

void CSoftwareCopy::OnCancel() {
  if (m_modeAsked) {
    // Sent once and not awaited: the exchange may be silent for good.
    if (CCommLink* link = GetCommLink(LINK_SERIAL, 0)) {
      // Built here and not through SendMode, whose Send would await an answer and show a message
      // if the link were missing.
      CPbxPacket packet(CMD_MAINTENANCE_MODE, m_address);
      packet.PutByte(kMaintenanceOff);
      packet.Finish();
      link->SendPacket(packet);
    }
    m_modeAsked = false;
  }
  m_phase = DEAD;
  m_awaiting = 0;
  m_timers.KillAll();
  if (m_view)
    m_view->EndDialog(ID_CANCEL);
}

void CSoftwareCopy::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  const size_t end = frame.DataEnd();
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(end);
    m_phase = DEAD;
    m_awaiting = 0;
    if (frame.m_madeUp)
      m_modeAsked = false; // the line is gone: nothing more can be sent
    m_timers.KillAll();
    if (m_view)
      m_view->EnableButtons(false, true);
    Tell(frame.GetErrorText(frame.m_status));
    return;
  }
  // Progress frames come between the copy request and its answer, so they are taken without
  // touching m_awaiting.
  if (frame.m_kind == KIND_PROGRESS && frame.m_command == 0) {
    OnProgress(frame);
    frame.m_cursor = static_cast<uint32_t>(end);
    return;
  }
  if (std::find(std::begin(kAnswerKinds), std::end(kAnswerKinds), frame.m_kind) ==
          std::end(kAnswerKinds) ||
      m_awaiting == 0 || frame.m_command != m_awaiting)
    return; // not awaited: ignored
  // Cleared before OnAnswer, which may send the next request and set it again; clearing it
  // afterwards would lose that request's answer.
  m_awaiting = 0;
  OnAnswer(frame);
  frame.m_cursor = static_cast<uint32_t>(end);
  if (m_view)
    m_view->TimersChanged();
}

void CSoftwareCopy::OnProgress(CPbxFrame& frame) {
  if (m_phase != COPYING)
    return;
  const int percent = CopyProgressPercent(frame);
  if (percent < 0 || !m_view)
    return;
  char text[512];
  std::snprintf(text, sizeof text, "%s %3d %%", GetMessageText(10057).c_str(), percent);
  m_view->SetPercentText(text);
  m_view->SetProgress(percent);
}

void CSoftwareCopy::OnAnswer(CPbxFrame& frame) {
  const bool bad = frame.IsDamaged();
  switch (m_phase) {
  case READING:
    m_systems.TakeAnswer(m_step, frame);
    // Without a known active system the two version requests cannot be made, so the reading ends
    // here: 1 becomes 3, the next test fails and READY shows empty states.
    if (m_step == 1 && !m_systems.Active())
      m_step = CSoftwareSystems::kReadSteps;
    if (m_step < CSoftwareSystems::kReadSteps) {
      m_timers.Set(++m_step, 0);
      return;
    }
    m_phase = READY;
    if (m_view) {
      auto state = [&](int system) {
        if (!m_systems.Active())
          return std::string();
        return m_systems.IsActive(system) ? m_activeText : m_standbyText;
      };
      m_view->ShowSystems(state(0), state(1), m_systems.Version(0), m_systems.Version(1));
      m_view->EnableButtons(true, true);
    }
    return;
  case ENTERING:
    if (bad || frame.m_status != kMaintenanceOn) {
      // Not in maintenance mode: nothing was copied.
      m_started = false;
      m_modeAsked = false;
      Tell(GetMessageText(10101));
      ReadAgain();
      return;
    }
    m_phase = COPYING;
    {
      auto packet = std::make_unique<CPbxPacket>(CMD_COPY_SOFTWARE, m_address);
      packet->PutByte(0);
      packet->PutByte(0);
      packet->Finish();
      Send(std::move(packet));
    }
    return;
  case COPYING:
    if (bad || frame.m_status != 0)
      Tell(GetMessageText(10098));
    m_phase = LEAVING;
    SendMode(kMaintenanceOff);
    return;
  case LEAVING:
    // m_started is still set, so once the new reading reaches READY, OK closes the dialog.
    m_modeAsked = false;
    if (m_view)
      m_view->SetPercentText(GetMessageText(10058));
    ReadAgain();
    return;
  default:
    return;
  }
}
