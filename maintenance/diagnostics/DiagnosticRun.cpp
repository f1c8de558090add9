// messages: 10098 10099 10901 10902 31002
#include "maintenance/diagnostics/DiagnosticRun.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/GridDefinition.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>

CDiagnosticRun::CDiagnosticRun(IView* view, CGridDefinition& def)
    : m_view(view), m_def(def), m_timers([this](int id) { OnTimer(id); }) {}

CDiagnosticRun::~CDiagnosticRun() = default;

void CDiagnosticRun::OnInitDialog() {
  m_address = RequestAddress();
}

void CDiagnosticRun::SetTimer(int id, int ms) {
  m_timers.Set(id, ms);
  if (m_view)
    m_view->TimersChanged();
}

void CDiagnosticRun::KillTimer(int id) {
  m_timers.Kill(id);
}

void CDiagnosticRun::RunDueTimers() {
  m_timers.RunDue();
  if (m_view)
    m_view->TimersChanged();
}

// Rows count from 1. The first command goes out through the timer, on the same path as the later
// ones.
void CDiagnosticRun::OnStart() {
  m_view->EnableButtons(false, false);
  m_rowNumber = 1;
  SetTimer(TIMER_NEXT, 0);
}

void CDiagnosticRun::OnTimer(int id) {
  // Killed before the handler runs, which makes the timers one-shot and leaves alone whatever the
  // handler sets.
  KillTimer(id);
  if (id == TIMER_NEXT)
    SendNextCommand();
  else if (id == TIMER_ANSWER) {
    // Cleared before FailRun opens its message box, so that a late answer finds the run idle.
    m_awaiting = false;
    FailRun(FAIL_TIMEOUT);
  }
}

// Passes over rows that send nothing and returns after one command. The row number then stays on
// the sent row until JudgeAnswer advances it.
void CDiagnosticRun::SendNextCommand() {
  for (;; ++m_rowNumber) {
    const CGridRow* row = m_def.GetRowAt(m_rowNumber);
    // No row at this number means the end of the definition: the run is over and both buttons come
    // back.
    if (row == nullptr) {
      m_view->EnableButtons(true, true);
      return;
    }
    std::string code, command, log;
    const int kind = FormDiagnosticCommand(m_def, m_rowNumber, code, command, log);
    if (kind == DIAG_ROW_SKIP)
      continue;
    if (kind == DIAG_ROW_UNKNOWN) {
      m_view->AppendLog(GetMessageText(10901) + " [" + code + "]");
      continue;
    }
    // Kept for JudgeAnswer, which needs the row's id to read the answer.
    m_rowId = row->id;
    m_view->AppendLog(log);
    CCommLink* link = GetCommLink(LINK_SERIAL, 0);
    if (link == nullptr) {
      FailRun(FAIL_NO_LINK);
      return;
    }
    CPbxPacket packet(CMD_DIAGNOSTIC_TEXT, m_address);
    for (char c : command)
      packet.PutByte(static_cast<uint8_t>(c));
    packet.PutByte(0x0D);
    packet.Finish();
    m_awaiting = true;
    link->SendPacket(packet);
    SetTimer(TIMER_ANSWER, kAnswerMs);
    return;
  }
}

// An answer that reports an error is logged like a good one and the run goes on with the next row.
// Only FailRun stops it early.
void CDiagnosticRun::JudgeAnswer() {
  m_view->AppendLog(JudgeDiagnosticAnswer(m_rowId, m_answer, m_texts, GetMessageText(10902)));
  ++m_rowNumber;
  SetTimer(TIMER_NEXT, kNextMs);
}

// Sets no timer, so the run ends here. Start stays disabled and Cancel is enabled.
void CDiagnosticRun::FailRun(int mode) {
  m_view->EnableButtons(false, true);
  const int message = mode == FAIL_ANSWER ? 10098 : mode == FAIL_TIMEOUT ? 10099 : 31002;
  const std::string text = GetMessageText(message);
  UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
  m_view->AppendLog(text);
}

void CDiagnosticRun::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  const bool errorAnswer = frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER;
  const bool ours = frame.m_command == CMD_DIAGNOSTIC_TEXT && frame.m_kind != KIND_ERROR;
  if (!m_awaiting) {
    // Idle: nothing is moved or ended by a frame; an error answer is still reported.
    if (errorAnswer)
      UiBridge().MessageBox(frame.GetErrorText(frame.m_status), MsgIcon::Exclamation, MB_OK_ONLY);
    return;
  }
  // While an answer is awaited, whatever frame arrives ends the wait, even one that is not a
  // diagnostic answer.
  KillTimer(TIMER_ANSWER);
  m_awaiting = false;
  // The extra 1 is the checksum byte; the bound keeps the cursor within the bytes received.
  const size_t end =
      std::min<size_t>(frame.m_cursor + size_t{frame.m_dataLength} + 1, frame.Size());
  // Four bytes of data need at least five remaining, the fifth being the checksum. A shorter frame
  // counts as a failed answer.
  if (ours && frame.Remaining() > frame.m_dataLength) {
    m_answer.assign(frame.Data() + frame.m_cursor,
                    frame.Data() + frame.m_cursor + frame.m_dataLength);
    frame.m_cursor = static_cast<uint32_t>(end);
    JudgeAnswer();
    return;
  }
  // An unexpected or incomplete frame is used up whole, while an error answer is passed just to
  // its end.
  frame.m_cursor = static_cast<uint32_t>(errorAnswer ? end : frame.Size());
  // A line that dropped while the answer was awaited ends the run as a missing line does.
  FailRun(errorAnswer && frame.m_status == LINK_LOST ? FAIL_NO_LINK : FAIL_ANSWER);
}
