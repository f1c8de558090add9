// messages: 10 11 10024 10025 10027 10028 10055 10098
// sections: "PBX2PBX"
#include "app/core/SysDataTransfer.h"

#include "app/core/TransferPlan.h"
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/ItemTransfer.h"
#include "link/PbxPacket.h"
#include "platform/core/Trace.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"

namespace {

void Tell(int message, MsgIcon icon) {
  UiBridge().MessageBox(GetMessageText(message), icon, MB_OK_ONLY);
}

void UnlockLink() {
  if (CCommLink* link = CurrentCommLink())
    link->UnlockMailbox();
}

// The text of a file error on the model's default data, for the load that needs it.
std::string DefaultDataErrorText(int cause, const std::string& path) {
  std::string text = FileErrorText(cause, path);
  return text.empty() ? FileErrorText(FILE_ERR_GENERIC, path) : text;
}

} // namespace

CSysDataTransfer::CSysDataTransfer(IView* view)
    : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

CSysDataTransfer::~CSysDataTransfer() = default;

void CSysDataTransfer::SetTimer(int id, int ms) {
  m_timers.Set(id, ms);
  if (m_view)
    m_view->TimersChanged();
}

void CSysDataTransfer::RunDueTimers() {
  m_timers.RunDue();
  if (m_view)
    m_view->TimersChanged();
}

void CSysDataTransfer::OnTimer(int id) {
  if (id == TIMER_STEP)
    Step();
}

bool CSysDataTransfer::Begin(bool load, CSysData& committed, CSysData& work) {
  std::string version;
  if (ConnectedVersion(version) != 0)
    return false; // the version is not known: message 10092 was shown
  CCommLink* link = CurrentCommLink();
  if (link == nullptr) {
    UiBridge().MessageBox(ItemTransferErrorText(LINK_LOST), MsgIcon::Information, MB_OK_ONLY);
    return false;
  }
  link->LockMailbox();
  m_load = load;
  const bool local = FrameState().m_connKind == CONN_LOCAL;
  m_address = RequestAddress();
  const int status = load ? (local ? 10024 : 10025) : (local ? 10027 : 10028);
  m_item = kFirstItemId;
  m_result = 0;
  m_committed = &committed;
  m_work = &work;
  m_image = nullptr;
  m_ownedImage.reset();

  OlderLayout layout{};
  switch (ChooseTransferLayout(version, &layout)) {
  case TransferLayout::Current:
    m_image = &committed;
    break;
  case TransferLayout::Older:
    // A load keeps the model's default values in the fields the older layout lacks; without
    // them the previous data would pass into the new set, so the load ends when they cannot be
    // read. A save fills the older image from the committed one item by item.
    if (load && !LoadDefaultsForOlderLayout(committed)) {
      link->UnlockMailbox();
      return false;
    }
    m_ownedImage = MakeOlderImage(layout);
    m_image = m_ownedImage.get();
    break;
  case TransferLayout::Unsupported:
    UiBridge().MessageBox(UnsupportedVersionText(version), MsgIcon::Exclamation, MB_OK_ONLY);
    link->UnlockMailbox();
    return false;
  }
  m_image->m_strVersion = version;
  m_outcome = RUNNING;
  if (m_view)
    m_view->OpenProgress(load, GetMessageText(status), TransferProgressTotal(*m_image, !load));
  SetTimer(TIMER_STEP, 0);
  return true;
}

bool CSysDataTransfer::LoadDefaultsForOlderLayout(CSysData& image) {
  const std::string path = AppPaths().FolderFile("default.dma");
  CSysDataFile defaults(&image, CSysDataFile::kModelCode);
  if (defaults.Load(path) != 0)
    return true;
  ZB_TRACE("default data for an older-layout load not read (cause %d)", defaults.m_fileError);
  if (defaults.m_fileError != 0) // a refused file was reported by the reader
    UiBridge().MessageBox(DefaultDataErrorText(defaults.m_fileError, path), MsgIcon::Exclamation,
                          MB_OK_ONLY);
  return false;
}

void CSysDataTransfer::Step() {
  if (m_outcome != RUNNING || m_image == nullptr)
    return;
  if (m_item >= kEndItemId) {
    // A load ends with the line quiet: a reply sent twice would have shifted the items read.
    const int end = m_load ? EndItemReads() : LINK_OK;
    if (end == LINK_OK)
      EndSuccess();
    else if (end == LINK_LOST)
      EndLineLost(end);
    else
      EndFailed(end);
    return;
  }
  if (m_view && m_view->TakeCancel()) {
    EndCancelled();
    return;
  }
  CProgressStep* bar = m_view ? m_view->ProgressBar() : nullptr;
  const int result = m_load ? m_image->ReadItem(m_committed, m_address, m_item, bar)
                            : m_image->WriteItem(m_committed, m_address, m_item, bar);
  switch (result) {
  case LINK_OK:
    SetTimer(TIMER_STEP, kStepMs);
    ++m_item;
    break;
  case LINK_LOST:
    EndLineLost(result);
    break;
  case LINK_ERROR_ANSWER:
    // Over the PC's own call the call stays up: there is no local exchange to fall back to.
    if (m_address == ADDR_REMOTE && FrameState().m_connKind != CONN_DIRECT) {
      EndRemoteError(result);
      break;
    }
    EndFailed(result);
    break;
  default:
    EndFailed(result);
    break;
  }
}

void CSysDataTransfer::Ended(Outcome outcome, int result) {
  m_outcome = outcome;
  m_result = result;
  m_timers.KillAll();
  if (m_view)
    m_view->TimersChanged();
}

void CSysDataTransfer::CloseProgress() {
  LinkHost().SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
  if (m_view)
    m_view->CloseProgress();
}

void CSysDataTransfer::EndSuccess() {
  Ended(SUCCEEDED, 0);
  FrameState().m_bDataLoaded = 1;
  FrameState().m_bInteractive = 0;
  m_work->CopyScreenFrom(*m_committed, -1);
  UnlockLink();
  CloseProgress();
  if (!m_load)
    return;
  const bool local = FrameState().m_connKind == CONN_LOCAL;
  std::string name = local ? "Local PBX" : "Remote PBX";
  if (const CLngSection* s = FindLngSection("PBX2PBX"))
    name = s->GetValue(local ? "LocalPBX" : "RemotePBX", "");
  if (m_view)
    m_view->ShowLoadedData(name);
}

void CSysDataTransfer::EndCancelled() {
  Ended(CANCELLED, 0);
  if (m_load)
    FrameState().m_bDataLoaded = 0;
  Tell(10055, MsgIcon::None);
  UnlockLink();
  CloseProgress();
}

void CSysDataTransfer::EndFailed(int result) {
  Ended(FAILED, result);
  if (m_load)
    FrameState().m_bDataLoaded = 0;
  UnlockLink();
  CloseProgress();
  if (result == LINK_NO_REPLY) {
    Tell(10098, MsgIcon::None);
    if (m_address == ADDR_REMOTE) {
      // Resets the relayed request on the exchange; nothing waits for its answer.
      if (CCommLink* link = CurrentCommLink()) {
        CPbxPacket packet(CMD_RELAYED_STEP_RESET, ADDR_LOCAL);
        packet.Finish();
        link->SendPacket(packet);
        link->MarkStale(); // its answer must not stand as the reply of the next request
      }
    }
    return;
  }
  // An error answer of the local exchange or a reply that failed its checks: the transfer did
  // not complete, and the user is told why.
  ZB_TRACE("transfer of item %d ended with %d", m_item, result);
  UiBridge().MessageBox(ItemTransferErrorText(result), MsgIcon::Exclamation, MB_OK_ONLY);
}

void CSysDataTransfer::EndLineLost(int result) {
  Ended(LINE_LOST, result);
  CFrameState& state = FrameState();
  ILinkHost& host = LinkHost();
  if (m_load)
    state.m_bDataLoaded = 0;
  if (CCommLink* link = CurrentCommLink())
    link->ClearDtr();
  CloseProgress();
  state.m_connRequested = CONN_NONE;
  state.m_connKind = CONN_NONE;
  state.m_localVersion.clear();
  state.m_remoteVersion.clear();
  host.SetPaneText(PANE_VERSION, state.m_localVersion);
  host.SetPaneText(PANE_CONN_STATE, ConnStateText(CONN_NONE));
  DeleteCommLink(); // the mailbox lock goes with the link
  host.KillFrameTimer(FRAME_TIMER_CLOCK);
  Tell(10, MsgIcon::Information);
  if (m_view)
    m_view->EndInteractiveMode();
  host.RecalcLayout();
  host.SetPaneText(PANE_TIME, "");
}

void CSysDataTransfer::EndRemoteError(int result) {
  Ended(REMOTE_LOST, result);
  CFrameState& state = FrameState();
  ILinkHost& host = LinkHost();
  if (m_load)
    state.m_bDataLoaded = 0;
  UnlockLink();
  CloseProgress();
  state.m_connRequested = CONN_LOCAL;
  state.m_connKind = CONN_LOCAL;
  state.m_remoteVersion.clear();
  host.SetPaneText(PANE_VERSION, state.m_localVersion);
  host.SetPaneText(PANE_CONN_STATE, ConnStateText(CONN_LOCAL));
  host.KillFrameTimer(FRAME_TIMER_CLOCK);
  Tell(11, MsgIcon::Information);
  if (m_view)
    m_view->EndInteractiveMode();
  host.RecalcLayout();
  host.SetPaneText(PANE_TIME, "");
}
