// messages: 10005 10007 10032 10091 10092
#include "link/ConnectState.h"

#include "shell/UiBridge.h"
#include "link/CommLink.h"
#include "link/ConnectionMemory.h"
#include "shell/DialogRegistry.h"
#include "shell/LinkHost.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxListener.h"
#include "link/PbxPacket.h"
#include "link/ZbTelephonyApi.h"
#include "shell/LngSection.h"
#include "platform/core/Clock.h"
#include "platform/core/Trace.h"

#include <algorithm>

namespace {

constexpr size_t kVersionChars = 16;

void Inform(int messageId) {
  UiBridge().MessageBox(GetMessageText(messageId), MsgIcon::Information, MB_OK_ONLY);
}

void SetKinds(int kind) {
  FrameState().m_connRequested = kind;
  FrameState().m_connKind = kind;
}

void SendRequest(uint8_t command, uint8_t address, const uint8_t* param) {
  CCommLink* link = CurrentCommLink();
  if (!link)
    return;
  CPbxPacket p(command, address);
  if (param)
    p.PutByte(*param);
  p.Finish();
  link->SendPacket(p);
}

// Command 4 (system 1) to address and its reply; with the mailbox locked by the caller. 0 and
// the 16 characters of the version; 17 or 19; 144 for an error answer or an error status;
// STATUS_DAMAGED for a reply too short for a version.
int ReadVersion(uint8_t address, CPbxFrame& reply, std::string& version) {
  version.clear();
  CCommLink* link = CurrentCommLink();
  if (!link)
    return LINK_LOST;
  uint8_t system = 1;
  SendRequest(CMD_READ_VERSION, address, &system);
  int result = reply.WaitReply();
  if (result != LINK_OK)
    return result;
  // A damaged reply carries the damage in its status byte: it is looked at before the status.
  if (reply.IsDamaged() ||
      (reply.m_status == 0 && (reply.m_dataLength < kVersionChars ||
                               reply.Remaining() < kVersionChars + 1))) {
    reply.m_status = STATUS_DAMAGED;
    return STATUS_DAMAGED;
  }
  if (reply.m_status != 0)
    return LINK_ERROR_ANSWER;
  const uint8_t* at = reply.Data() + reply.m_cursor;
  version.assign(reinterpret_cast<const char*>(at), kVersionChars);
  // The rest of the data and the checksum are consumed with the version.
  reply.m_cursor = static_cast<uint32_t>(
      std::min(reply.Size(), static_cast<size_t>(reply.m_cursor) + reply.m_dataLength + 1));
  return LINK_OK;
}

// The error text of a failed version read.
std::string ReadErrorText(const CPbxFrame& reply, int result) {
  return reply.GetErrorText(result == LINK_NO_REPLY || result == LINK_LOST ? result : 0);
}

int CompleteCalledConnect(int kind, uint8_t address) {
  ILinkHost& host = LinkHost();
  FrameState().m_connKind = kind;
  host.SetPaneText(PANE_CONN_STATE, ConnStateText(kind));
  // The version of an earlier connection must not stand for this exchange's.
  FrameState().m_remoteVersion = std::string();
  host.SetPaneText(PANE_VERSION, std::string());
  CPbxFrame reply;
  std::string version;
  int result = LINK_LOST;
  if (CCommLink* link = CurrentCommLink()) {
    link->LockMailbox();
    result = ReadVersion(address, reply, version);
    link->UnlockMailbox();
  }
  if (result == LINK_OK) {
    FrameState().m_remoteVersion = version;
    host.SetPaneText(PANE_VERSION, version);
  } else {
    ZB_TRACE("version read after connecting failed: %d", result);
    UiBridge().MessageBox(ReadErrorText(reply, result), MsgIcon::Exclamation, MB_OK_ONLY);
  }
  host.MarkConnectTime();
  host.SetFrameTimer(FRAME_TIMER_CLOCK, 1000);
  host.RecalcLayout();
  host.SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
  Inform(10091);
  SetKinds(kind);
  return result;
}

// The state after the local connection ended: not connected, link deleted, panes cleared.
void CloseConnection(bool killClock) {
  ILinkHost& host = LinkHost();
  SetKinds(CONN_NONE);
  FrameState().m_localVersion = std::string();
  host.SetPaneText(PANE_VERSION, std::string());
  const CCommLink* link = CurrentCommLink();
  const bool call = link && (link->m_kind == LINK_MODEM || link->m_kind == LINK_ISDN);
  DeleteCommLink(); // ends a call
  if (killClock)
    host.KillFrameTimer(FRAME_TIMER_CLOCK);
  host.SetPaneText(PANE_CONN_STATE, ConnStateText(CONN_NONE));
  host.SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
  host.SetPaneText(PANE_MESSAGE, std::string());
  // A call the modem did not end was reported as such by its hang-up: the connection is closed,
  // but "ended" it is not.
  const CTelephonyApi* api = TelephonyApi();
  if (!(call && api && api->CallLeftUp()))
    Inform(10007);
  host.SetPaneText(PANE_TIME, std::string());
}

void SendRestart(uint8_t code, uint8_t address) {
  SendRequest(CMD_RESTART, address, &code);
}

// After the relayed connection was released: the local exchange is connected again, and the
// panes say so (the state, the local version, no connection clock).
void ShowLocalAgain() {
  ILinkHost& host = LinkHost();
  SetKinds(CONN_LOCAL);
  FrameState().m_remoteVersion = std::string();
  host.SetPaneText(PANE_CONN_STATE, ConnStateText(CONN_LOCAL));
  host.SetPaneText(PANE_VERSION, FrameState().m_localVersion);
  host.KillFrameTimer(FRAME_TIMER_CLOCK);
  host.SetPaneText(PANE_TIME, std::string());
}

// An error answer from the exchange: the connection falls back to the local exchange.
void FallBackToLocal() {
  ILinkHost& host = LinkHost();
  ShowLocalAgain();
  host.SetRestartCode(0);
  Inform(10007);
  host.RecalcLayout();
}

} // namespace

int CompleteLocalConnect(bool show) {
  ILinkHost& host = LinkHost();
  FrameState().m_connKind = CONN_LOCAL;
  host.SetPaneText(PANE_CONN_STATE, ConnStateText(CONN_LOCAL));
  host.SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
  FrameState().m_localVersion = std::string();
  CPbxFrame reply;
  std::string version;
  int result = LINK_LOST;
  if (CCommLink* link = CurrentCommLink()) {
    result = ReadVersion(ADDR_LOCAL, reply, version);
    link->UnlockMailbox(); // the lock the login left
  }
  if (result == LINK_OK) {
    FrameState().m_localVersion = version;
    host.SetPaneText(PANE_VERSION, version);
    host.RecalcLayout();
    if (show)
      Inform(10005);
    return 0;
  }
  SetNotConnected();
  // The login's link must not outlive the failed connect: a lost line would stay marked on it
  // and refuse the next login.
  ZB_TRACE("version read after the local login failed: %d", result);
  DeleteCommLink();
  UiBridge().MessageBox(ReadErrorText(reply, result), MsgIcon::None, MB_OK_ONLY);
  return result;
}

int CompleteRemoteConnect() {
  return CompleteCalledConnect(CONN_REMOTE, ADDR_REMOTE);
}

int CompleteDirectConnect() {
  return CompleteCalledConnect(CONN_DIRECT, ADDR_DIRECT);
}

int PlaceDirectCall() {
  FrameState().m_connRequested = CONN_DIRECT;
  CTelephonyApi* api = TelephonyApi();
  if (api && api->PlaceCall() == 1) {
    FrameState().m_connRequested = CONN_DIRECT;
    CompleteDirectConnect();
    return 1;
  }
  SetNotConnected();
  return 0;
}

void SetNotConnected() {
  ILinkHost& host = LinkHost();
  host.SetPaneText(PANE_CONN_STATE, ConnStateText(CONN_NONE));
  host.SetPaneText(PANE_VERSION, std::string());
  SetKinds(CONN_NONE);
  host.SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
  host.RecalcLayout();
}

void Disconnect() {
  ILinkHost& host = LinkHost();
  if ((FrameState().m_bInteractive != 0))
    host.EndInteractiveMode();
  uint8_t code = static_cast<uint8_t>(host.RestartCode());
  switch (FrameState().m_connKind) {
  case CONN_LOCAL:
    if (code) {
      // The exchange restarts and the line drops; the line-lost notice closes the connection.
      SendRestart(code, ADDR_LOCAL);
      break;
    }
    if (CCommLink* link = CurrentCommLink())
      link->ClearDtr();
    CloseConnection(false);
    break;
  case CONN_DIRECT:
    if (CTelephonyApi* api = TelephonyApi())
      api->ExpectCallEnd(); // also the drop by which the exchange answers a restart
    if (code) {
      SendRestart(code, ADDR_DIRECT);
      zb::clock().sleepFor(std::chrono::milliseconds(200));
    }
    CloseConnection(true);
    break;
  case CONN_REMOTE:
    if (code) {
      SendRestart(code, ADDR_REMOTE);
      if (CCommLink* link = CurrentCommLink())
        zb::clock().sleepFor(std::chrono::milliseconds(link->m_speedCode));
    }
    SendRequest(CMD_RELEASE_RELAYED, ADDR_LOCAL, nullptr);
    ShowLocalAgain();
    break;
  default:
    break;
  }
  host.SetRestartCode(0);
  host.RecalcLayout();
}

void RestartLocal(uint8_t code) {
  LinkHost().SetRestartCode(code);
  Disconnect();
}

std::string RestartQuestion(const std::string& number) {
  std::string label = "Tel Number";
  if (const CLngSection* s = FindLngSection("TelNumberSelect"))
    label = s->GetValue("TelNumber", "");
  return label + " : " + number + "\n" + GetMessageText(10032);
}

void RestartRemote(uint8_t code) {
  ILinkHost& host = LinkHost();
  host.SetRestartCode(code);
  Disconnect();
  // The remote exchange takes its time to come back.
  host.PauseWithoutInput(kRestartPauseMs);
  const std::string number = ConnectionMemory().PhoneNumber();
  if (UiBridge().MessageBox(RestartQuestion(number), MsgIcon::Question, MB_YES_NO) != ID_YES)
    return;
  // The line may have gone while the exchange restarted: only a local connection is relayed.
  if (FrameState().m_connKind != CONN_LOCAL)
    return;
  if (RunDialogClass(kRemoteConnectClass) == ID_OK)
    CompleteRemoteConnect();
  else
    host.SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
}

void RestartDirect(uint8_t code) {
  ILinkHost& host = LinkHost();
  host.SetRestartCode(code);
  Disconnect();
  host.PauseWithoutInput(kRestartPauseMs);
  CTelephonyApi* api = TelephonyApi();
  const std::string number = api ? api->m_displayedNumber : ConnectionMemory().PhoneNumber();
  if (UiBridge().MessageBox(RestartQuestion(number), MsgIcon::Question, MB_YES_NO) != ID_YES)
    return;
  PlaceDirectCall();
}

void OnFrameReady() {
  CCommLink* link = CurrentCommLink();
  // A notice queued before someone locked the mailbox: the lock holder reads its replies itself.
  if (!link || link->LockCount() > 0)
    return;
  CPbxFrame frames;
  link->ReadFrame(frames);
  while (frames.Remaining() > 0) {
    if (frames.Remaining() < 6)
      break;
    size_t start = frames.m_cursor;
    frames.ParseHeader();
    size_t end = start + frames.m_length + 2;
    if (frames.Size() < end)
      break; // an incomplete frame
    if (frames.IsErrorAnswer()) {
      uint8_t checksum;
      frames.GetByte(checksum);
      // Over the PC's own call there is no local exchange to fall back to: the call stays.
      if (FrameState().m_connKind != CONN_DIRECT)
        FallBackToLocal();
    }
    GetListenerList().Dispatch(frames);
    if (frames.m_cursor < end)
      frames.m_cursor = static_cast<uint32_t>(end);
  }
}

void OnLinkLost() {
  // A notice that outlived its link (closing a lost serial line restarts its reader, which
  // reports the loss again) must not hand the listeners a second error answer.
  CCommLink* current = CurrentCommLink();
  if (!current)
    return;
  // A locked mailbox belongs to a synchronous wait (a transfer of the system data, a connect
  // procedure) that meets the loss itself and closes the link: deleting the link under it here,
  // from the messages its progress display handles, would pull the link from under the wait.
  // Should the link outlive the lock (the loss came after the last reply), the last unlock
  // posts the notice again.
  if (current->LockCount() > 0) {
    current->DeferLineLost();
    return;
  }
  ILinkHost& host = LinkHost();
  CPbxFrame lost = MakeLineLostFrame(FrameState().m_connKind == CONN_DIRECT);
  lost.ParseHeader();
  GetListenerList().Dispatch(lost);
  if (FrameState().m_connKind == CONN_NONE)
    return;
  if ((FrameState().m_bInteractive != 0))
    host.EndInteractiveMode();
  if (CCommLink* link = CurrentCommLink())
    link->ClearDtr();
  CloseConnection(true);
  host.RecalcLayout();
}

void OnLinkClosed() {
  // As for a lost line: a synchronous wait that holds the mailbox (a Load, a connect procedure)
  // meets the end of the call itself, as a lost line, and closes the link; should the link
  // outlive the lock, the last unlock reports the loss.
  if (CCommLink* link = CurrentCommLink()) {
    if (link->LockCount() > 0) {
      link->Mailbox().SetLineLost(true);
      link->DeferLineLost();
      return;
    }
  }
  CPbxFrame ended = MakeCallEndedFrame();
  ended.ParseHeader();
  GetListenerList().Dispatch(ended);
  Disconnect();
}

int RequestAddress() {
  return FrameState().m_connKind == CONN_LOCAL ? ADDR_LOCAL : ADDR_REMOTE;
}

int ConnectedVersion(std::string& version) {
  switch (FrameState().m_connKind) {
  case CONN_LOCAL:
    version = FrameState().m_localVersion;
    break;
  case CONN_REMOTE:
  case CONN_DIRECT:
    version = FrameState().m_remoteVersion;
    break;
  default:
    version.clear();
    break;
  }
  if (version.size() == kVersionChars)
    return 0;
  UiBridge().MessageBox(GetMessageText(10092), MsgIcon::Exclamation, MB_OK_ONLY);
  return 1;
}
