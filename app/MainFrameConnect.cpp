// The Connect commands of the main frame that run here: the local login, Disconnect and the
// port settings.
// messages: 10006 10021
#include "app/MainFrame.h"
#include "shell/MessageText.h"
#include "link/ui/ConnectDlg.h"
#include "link/ConnectState.h"
#include "link/ui/CommParamDlg.h"

void CMainFrame::OnConnectLocal() {
  CConnectDlg dlg;
  if (dlg.DoModal() == ID_OK) {
    m_connRequested = CONN_LOCAL;
    CompleteLocalConnect(true);
  } else {
    SetNotConnected();
  }
}

void CMainFrame::MarkConnectTime() {
  m_connectTime = QDateTime::currentDateTime();
}

void CMainFrame::OnDisconnect() {
  if (UiBridge().MessageBox(GetMessageText(10006), MsgIcon::Question, MB_YES_NO) != ID_YES)
    return;
  if (m_bInteractive) {
    // The data of Interactive mode goes with the connection; open forms must close first.
    if (AreFormsOpen()) {
      UiBridge().MessageBox(GetMessageText(10021), MsgIcon::Exclamation, MB_OK_ONLY);
      return;
    }
    ResetDataLoaded();
    m_bInteractive = 0;
    ShowSystemProgramMenu(false);
    SetShortTitle();
  }
  Disconnect();
}

void CMainFrame::OnParameterSet() {
  CCommParamDlg dlg;
  dlg.DoModal();
}
