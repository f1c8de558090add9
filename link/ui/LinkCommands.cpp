// The Connect commands of the link: the local login, the relayed remote connection, the PC's own
// call (Indirect Remote), the port settings and the restarts of the connected exchange; and the
// link's notices to the frame.
#include "link/ui/LinkCommands.h"

#include "link/ConnectState.h"
#include "link/ZbTelephonyApi.h"
#include "link/ui/CommParamDlg.h"
#include "link/ui/ConnectDlg.h"
#include "link/ui/ConnectRemoteDlg.h"
#include "link/ui/ZbDialDialog.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <cstdint>

void RunLocalConnect() {
  CConnectDlg dlg;
  if (dlg.DoModal() == ID_OK) {
    FrameState().m_connRequested = CONN_LOCAL;
    CompleteLocalConnect(true);
  } else {
    SetNotConnected();
  }
}

namespace {

// 2202: the local login first when not connected, then the relayed connection.
void RunRemoteConnect() {
  CFrameState& frame = FrameState();
  frame.m_connRequested = CONN_REMOTE;
  if (frame.m_connKind == CONN_NONE) {
    CConnectDlg login;
    if (login.DoModal() != ID_OK) {
      SetNotConnected();
      return;
    }
    frame.m_connRequested = CONN_LOCAL;
    if (CompleteLocalConnect(true) != 0)
      return;
    frame.m_connRequested = CONN_REMOTE;
  }
  if (frame.m_connKind != CONN_LOCAL)
    return;
  if (RunDialogClass(kRemoteConnectClass) == ID_OK)
    CompleteRemoteConnect();
  else
    LinkHost().SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
}

// 2203: the PC's own call to a remote exchange, while not connected.
void OnConnectIndirect() {
  CFrameState& frame = FrameState();
  frame.m_connRequested = CONN_DIRECT;
  if (frame.m_connKind != CONN_NONE || TelephonyApi() == nullptr)
    return;
  PlaceDirectCall();
}

// The three restarts: the command, its question and the code sent.
struct RestartCommand {
  int id;
  int question;
  uint8_t code;
};
// messages: 10008 10009 10010
constexpr RestartCommand kRestarts[] = {
    {ID_SOFT_PBX_RESET, 10008, 1},
    {ID_SOFT_CLEAR_ALL, 10009, 2},
    {ID_SOFT_CLEAR_EXCEPT_ISDN, 10010, 3},
};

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
  case CONN_DIRECT:
    RestartDirect(command.code);
    break;
  default:
    break;
  }
}

} // namespace

void RegisterLinkCommands() {
  RegisterHandlerCommand(ID_CONNECT_LOCAL, RunLocalConnect);
  RegisterDialogClass(kRemoteConnectClass, [] {
    CConnectRemoteDlg dlg;
    return dlg.DoModal();
  });
  RegisterHandlerCommand(ID_CONNECT_REMOTE, RunRemoteConnect);
  InstallDialDialog();
  RegisterHandlerCommand(ID_CONNECT_INDIRECT, OnConnectIndirect);
  RegisterDialogClass("CCommParamDlg", [] {
    CCommParamDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogCommand(ID_PARAMETER_SET, "CCommParamDlg");
  for (const RestartCommand& restart : kRestarts)
    RegisterHandlerCommand(restart.id, [&restart] { RunRestart(restart); });
  // The notices the link's reader and the telephony layer post: the call ended, the line was
  // lost, data arrived.
  RegisterHandlerCommand(ID_CALL_ENDED, OnLinkClosed);
  RegisterHandlerCommand(ID_LINE_LOST, OnLinkLost);
  RegisterHandlerCommand(ID_DATA_ARRIVED, OnFrameReady);
}
