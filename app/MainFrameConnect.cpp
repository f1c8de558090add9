// The Connect commands of the main frame that run here: the local login, the relayed remote
// connection, Disconnect and the port settings; and the restarts of the connected exchange.
// messages: 10006 10021
#include "app/MainFrame.h"
#include "shell/MessageText.h"
#include "link/ui/ConnectDlg.h"
#include "link/ui/ConnectRemoteDlg.h"
#include "link/ConnectState.h"
#include "link/ui/CommParamDlg.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <algorithm>

void CMainFrame::OnConnectLocal() {
  RunLocalConnect();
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

void CMainFrame::OnConnectRemote() {
  m_connRequested = CONN_REMOTE;
  if (m_connKind == CONN_NONE) {
    CConnectDlg login;
    if (login.DoModal() != ID_OK) {
      SetNotConnected();
      return;
    }
    m_connRequested = CONN_LOCAL;
    if (CompleteLocalConnect(true) != 0)
      return;
    m_connRequested = CONN_REMOTE;
  }
  if (m_connKind != CONN_LOCAL)
    return;
  if (RunRemoteConnectDialog() == ID_OK)
    CompleteRemoteConnect();
  else
    SetTimer(FRAME_TIMER_STOP_BLINK, 0);
}

int CMainFrame::RunRemoteConnectDialog() {
  CConnectRemoteDlg dlg;
  return dlg.DoModal();
}

void CMainFrame::PauseWithoutInput(int milliseconds) {
  // The window is disabled, not frozen: it repaints and the link's notices are handled.
  setEnabled(false);
  const auto due = zb::clock().now() + std::chrono::milliseconds(milliseconds);
  while (zb::clock().now() < due) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - zb::clock().now());
    zb::clock().sleepFor(std::min(left, std::chrono::milliseconds(50)));
  }
  setEnabled(true);
}

namespace {

// The three restarts: the question and the code.
struct RestartCommand {
  int question;
  uint8_t code;
};
// messages: 10008 10009 10010
constexpr RestartCommand kPbxReset{10008, 1};
constexpr RestartCommand kClearAll{10009, 2};
constexpr RestartCommand kClearExceptIsdn{10010, 3};

void RunRestart(const RestartCommand& command) {
  if (UiBridge().MessageBox(GetMessageText(command.question), MsgIcon::None, MB_YES_NO) != ID_YES)
    return;
  switch (FrameState().m_connKind) {
  case CONN_LOCAL:
    RestartLocal(command.code);
    break;
  case CONN_REMOTE:
    RestartRemote(command.code);
    break;
  default:
    // A dialled connection restarts with the dialled call's own procedure; without a
    // connection there is nothing to restart.
    break;
  }
}

} // namespace

void CMainFrame::OnPbxReset() {
  RunRestart(kPbxReset);
}

void CMainFrame::OnDefaultClearAll() {
  RunRestart(kClearAll);
}

void CMainFrame::OnDefaultClearExceptIsdn() {
  RunRestart(kClearExceptIsdn);
}

void CMainFrame::OnParameterSet() {
  CCommParamDlg dlg;
  dlg.DoModal();
}
