/*
 * Reads the two systems and a setting byte step by step, then carries out the change to the
 * standby system. In the reading, OnTimer sends the request of m_step, and OnFrame takes its
 * answer and sets the timer of the next step, up to the one that shows the result and enables the
 * button. The change runs without timers: a good write answer leads straight to the next request.
 * Both parts share m_step and m_awaiting, while m_changing marks a change under way and m_dead
 * bars any further one.
 */
#include "maintenance/software/SystemChange.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/SoftVersion.h"
#include "platform/core/Clock.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>

namespace {

void Tell(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
}

} // namespace

CSystemChange::CSystemChange(IView* view)
    : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

void CSystemChange::OnInitDialog(const std::string& activeText, const std::string& standbyText) {
  m_activeText = activeText;
  m_standbyText = standbyText;
  m_address = RequestAddress();
  Enable(false);
  m_step = 1;
  m_timers.Set(1, 0);
  if (m_view)
    m_view->TimersChanged();
}

void CSystemChange::RunDueTimers() {
  m_timers.RunDue();
  if (m_view)
    m_view->TimersChanged();
}

// m_dead overrides the argument, so no later step can turn the button on again. m_changeEnabled
// keeps the result for OnChangeImmediately, also without a view.
void CSystemChange::Enable(bool on) {
  m_changeEnabled = on && !m_dead;
  if (m_view)
    m_view->EnableChange(m_changeEnabled);
}

void CSystemChange::Show() {
  if (!m_view)
    return;
  auto state = [&](int system) {
    if (!m_systems.Active())
      return std::string();
    return m_systems.IsActive(system) ? m_activeText : m_standbyText;
  };
  m_view->ShowSystems(state(0), state(1), m_systems.Version(0), m_systems.Version(1));
}

void CSystemChange::Send(std::unique_ptr<CPbxPacket> packet) {
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  if (!link) {
    CPbxFrame none;
    m_dead = true;
    m_changing = false;
    Enable(false);
    Tell(none.GetErrorText(LINK_LOST));
    return;
  }
  link->SendPacket(*packet);
  ++m_sent;
  m_awaiting = packet->m_command;
}

void CSystemChange::OnTimer(int id) {
  m_timers.Kill(id);
  if (m_dead || id != m_step)
    return;
  if (id <= CSoftwareSystems::kReadSteps) {
    Send(m_systems.Request(id, m_address));
  } else if (id == kSettingStep) {
    auto packet = std::make_unique<CPbxPacket>(CMD_READ_MEMORY, m_address);
    packet->PutWord(1);
    packet->PutDword(CSoftwareSystems::SettingByteAddress(m_systems.ActiveVersion()));
    packet->Finish();
    Send(std::move(packet));
  } else if (id == kShowStep) {
    Show();
    // m_settingRead is required because the change may have to write that byte for the standby
    // system.
    Enable(m_systems.BothValid() && m_settingRead);
  }
}

void CSystemChange::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  const size_t end = frame.DataEnd();
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(end);
    m_dead = true;
    m_changing = false;
    m_awaiting = 0;
    Enable(false);
    Tell(frame.GetErrorText(frame.m_status));
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_kind == KIND_PROGRESS || m_awaiting == 0 ||
      frame.m_command != m_awaiting)
    return; // not awaited: ignored
  // Cleared first, as OnWriteAnswer may send a request that sets it again.
  m_awaiting = 0;
  // Tested before m_step, which a change reuses as 0 and 1 for its two writes; 1 would otherwise
  // pass for the first reading step.
  if (frame.m_command == CMD_WRITE_MEMORY) {
    OnWriteAnswer(frame);
  } else if (m_step <= CSoftwareSystems::kReadSteps) {
    m_systems.TakeAnswer(m_step, frame);
    // Without the active system the versions cannot be asked for.
    m_step = m_step == 1 && !m_systems.Active() ? kShowStep : m_step + 1;
    m_timers.Set(m_step, 0);
  } else if (m_step == kSettingStep) {
    // The 2 bytes remaining are the data byte and the checksum.
    m_settingRead = !frame.IsDamaged() && frame.m_status == 0 && frame.m_dataLength == 1 &&
                    frame.Remaining() >= 2;
    if (m_settingRead)
      frame.GetByte(m_setting);
    m_step = kShowStep;
    m_timers.Set(m_step, 0);
  }
  frame.m_cursor = static_cast<uint32_t>(end);
  if (m_view)
    m_view->TimersChanged();
}

void CSystemChange::OnChangeImmediately(int choice) {
  if (!m_changeEnabled || m_changing)
    return;
  UiBridge().Beep();
  if (UiBridge().MessageBox(GetMessageText(10095), MsgIcon::Question, MB_YES_NO) != ID_YES)
    return;
  m_choice = std::clamp(choice, 0, 2);
  const int other = m_systems.Other();
  // From 1.0 on, one command carries both choice and target: choice 1 with system 2 as the other
  // one gives 0x12.
  if (CSoftVersion(m_systems.Version(0)).IsOneOrLater() &&
      CSoftVersion(m_systems.Version(1)).IsOneOrLater()) {
    SendChange(ChangeByte(m_choice, other));
    return;
  }
  // Set before SendWrite, since Send resets it when the link is missing.
  m_changing = true;
  Enable(false);
  m_step = 0;
  SendWrite(CSoftwareSystems::DefaultClearAddress(m_systems.StandbyVersion()),
            static_cast<uint8_t>(m_choice));
}

void CSystemChange::SendWrite(uint32_t address, uint8_t value) {
  auto packet = std::make_unique<CPbxPacket>(CMD_WRITE_MEMORY, m_address);
  packet->PutWord(1);
  packet->PutDword(address);
  packet->PutByte(value);
  packet->Finish();
  Send(std::move(packet));
}

void CSystemChange::OnWriteAnswer(CPbxFrame& frame) {
  if (!m_changing)
    return;
  if (frame.IsDamaged() || frame.m_status != 0) {
    // Refused: the exchange stays on its system.
    m_changing = false;
    Enable(true);
    Tell(GetMessageText(10098));
    return;
  }
  // At 0 this answers the default-clear write. The setting byte read from the active system goes
  // next, to the address that fits the standby software.
  if (m_step == 0) {
    m_step = 1;
    SendWrite(CSoftwareSystems::SettingByteAddress(m_systems.StandbyVersion()), m_setting);
    return;
  }
  // The choice was already written to memory, so its bits stay 0 here: system 2 gives 0x02.
  SendChange(ChangeByte(0, m_systems.Other()));
}

void CSystemChange::SendChange(uint8_t change) {
  m_changing = true;
  Enable(false);
  auto packet = std::make_unique<CPbxPacket>(CMD_CHANGE_SYSTEM, m_address);
  packet->PutByte(change);
  packet->Finish();
  Send(std::move(packet));
  m_awaiting = 0; // no answer: the exchange restarts
  // Send found no link and has shown its message, so the dialog stays open instead of ending with
  // the OK result.
  if (m_dead)
    return;
  zb::clock().sleepFor(std::chrono::milliseconds(kChangePauseMs));
  m_timers.KillAll();
  if (m_view)
    m_view->EndDialog(ID_OK);
}
