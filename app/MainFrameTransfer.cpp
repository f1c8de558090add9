// Load from PBX and Save to PBX: the commands check the frame's state and confirm; the transfer
// itself is the step machine CSysDataTransfer (app/core), whose progress window and step timer
// (timer 5) the frame provides.

#include "app/MainFrame.h"

#include "shell/MessageText.h"

// messages: 10019 10021 10023 10026

namespace {

bool AskYesNo(int message) {
  return UiBridge().MessageBox(GetMessageText(message), MsgIcon::Question, MB_YES_NO) == ID_YES;
}

void Tell(int message, MsgIcon icon) {
  UiBridge().MessageBox(GetMessageText(message), icon, MB_OK_ONLY);
}

} // namespace

bool CMainFrame::DiscardLoadedData() {
  if (!m_bDataLoaded)
    return true;
  if (AreFormsOpen()) {
    Tell(10021, MsgIcon::None);
    return false;
  }
  if (!AskYesNo(10019))
    return false;
  ResetDataLoaded();
  ShowSystemProgramMenu(false);
  SetShortTitle();
  m_bInteractive = 0;
  RecalcLayout();
  return true;
}

void CMainFrame::OnLoadFromPbx() {
  if (GetSysDataDoc() == nullptr || !DiscardLoadedData())
    return;
  m_strDataFile.clear();
  if (AskYesNo(10023))
    m_transfer.Begin(true, GetSysDataDoc()->m_sysData, GetSysDataDoc()->m_workData);
}

void CMainFrame::OnSaveToPbx() {
  if (GetSysDataDoc() == nullptr)
    return;
  if (AreFormsOpen()) {
    Tell(10021, MsgIcon::None);
    return;
  }
  if (AskYesNo(10026))
    m_transfer.Begin(false, GetSysDataDoc()->m_sysData, GetSysDataDoc()->m_workData);
}

bool CMainFrame::TransferRunning() const {
  return m_progressDlg.IsWindowCreated() || IsTimerActive(CSysDataTransfer::TIMER_STEP);
}

void CMainFrame::OpenProgress(bool load, const std::string& status, int total) {
  m_progressDlg.Create(this, load);
  m_progressDlg.SetStatus(status);
  m_progressDlg.SetRange(0, total);
  m_progressDlg.SetStep(1);
  m_progressDlg.SetPos(0);
}

bool CMainFrame::TakeCancel() {
  const bool cancel = m_progressDlg.m_bCancel != 0;
  m_progressDlg.m_bCancel = 0;
  return cancel;
}

void CMainFrame::ShowLoadedData(const std::string& name) {
  ShowSystemProgramMenu(true);
  SetLongTitle(name);
  RecalcLayout();
}

// Timer 5 is the step machine's pump: armed for its next step, killed when none is due.
void CMainFrame::TimersChanged() {
  const long next = m_transfer.NextDueMs();
  if (next < 0)
    KillTimer(CSysDataTransfer::TIMER_STEP);
  else
    SetTimer(CSysDataTransfer::TIMER_STEP, static_cast<int>(next));
}

void CMainFrame::EndInteractiveAfterTransfer() {
  if (!m_bInteractive)
    return;
  CloseAllFrames();
  ResetDataLoaded();
  m_bInteractive = 0;
  ShowSystemProgramMenu(false);
  SetShortTitle();
}
