// The frame's own Connect command, Disconnect, and what the link asks of the frame for the
// Connect commands (link/ui/LinkCommands): the connect time, the remote connection's dialog and
// the pause without input. The link's commands register from their own folder.
// messages: 10006 10021
#include "app/MainFrame.h"
#include "link/ConnectState.h"
#include "platform/core/Clock.h"
#include "shell/MessageText.h"

#include <QCoreApplication>
#include <algorithm>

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
