// Load from PBX and Save to PBX: the commands check the frame's state, confirm, lock the link's
// mailbox, choose the image by the exchange's software version and start timer 5; every expiry
// of timer 5 transfers one item id (1 to 249) and re-arms the timer, so the window stays alive
// and Cancel is honoured between items.

#include "app/MainFrame.h"

#include "app/core/TransferPlan.h"
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/ItemTransfer.h"
#include "link/PbxPacket.h"
#include "platform/core/Trace.h"
#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "sysdata/SysDataFile.h"

// messages: 10 11 10023-10028 10055 10098
// sections: "PBX2PBX" "MainFrame"

namespace {

constexpr int kTimerTransfer = 5;
constexpr int kTransferStepMs = 10;
constexpr int kFirstItemId = 1;
constexpr int kEndItemId = 250;

enum { DIR_LOAD = 0, DIR_SAVE = 1 };

bool AskYesNo(int message) {
  return UiBridge().MessageBox(GetMessageText(message), MsgIcon::Question, MB_YES_NO) == ID_YES;
}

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
    BeginTransfer(DIR_LOAD);
}

void CMainFrame::OnSaveToPbx() {
  if (GetSysDataDoc() == nullptr)
    return;
  if (AreFormsOpen()) {
    Tell(10021, MsgIcon::None);
    return;
  }
  if (AskYesNo(10026))
    BeginTransfer(DIR_SAVE);
}

void CMainFrame::BeginTransfer(int direction) {
  CPC470Doc* doc = GetSysDataDoc();
  std::string version;
  if (ConnectedVersion(version) != 0)
    return; // the version is not known: message 10092 was shown
  CCommLink* link = CurrentCommLink();
  if (link == nullptr) {
    UiBridge().MessageBox(ItemTransferErrorText(LINK_LOST), MsgIcon::Information, MB_OK_ONLY);
    return;
  }
  const bool load = direction == DIR_LOAD;
  link->LockMailbox();
  m_transferDir = direction;
  const bool local = m_connKind == CONN_LOCAL;
  m_transferAddr = RequestAddress();
  const int status = load ? (local ? 10024 : 10025) : (local ? 10027 : 10028);
  m_transferStep = kFirstItemId;
  m_pTransferImage = nullptr;
  m_ownedTransferImage.reset();

  OlderLayout layout{};
  switch (ChooseTransferLayout(version, &layout)) {
  case TransferLayout::Current:
    m_pTransferImage = &doc->m_sysData;
    break;
  case TransferLayout::Older:
    // A load keeps the model's default values in the fields the older layout lacks; without
    // them the previous data would pass into the new set, so the load ends when they cannot be
    // read. A save fills the older image from the committed one item by item.
    if (load && !LoadDefaultsForOlderLayout(doc->m_sysData)) {
      link->UnlockMailbox();
      return;
    }
    m_ownedTransferImage = MakeOlderImage(layout);
    m_pTransferImage = m_ownedTransferImage.get();
    break;
  case TransferLayout::Unsupported:
    ShowUnsupportedVersion(version);
    link->UnlockMailbox();
    return;
  }
  m_pTransferImage->m_strVersion = version;
  m_progressDlg.Create(this, load);
  m_progressDlg.SetStatus(GetMessageText(status));
  m_progressDlg.SetRange(0, TransferProgressTotal(*m_pTransferImage, !load));
  m_progressDlg.SetStep(1);
  m_progressDlg.SetPos(0);
  SetTimer(kTimerTransfer, 0);
}

bool CMainFrame::TransferRunning() const {
  return m_progressDlg.IsWindowCreated() || IsTimerActive(kTimerTransfer);
}

bool CMainFrame::LoadDefaultsForOlderLayout(CSysData& image) {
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

void CMainFrame::ShowUnsupportedVersion(const std::string& version) {
  UiBridge().MessageBox(UnsupportedVersionText(version), MsgIcon::Exclamation, MB_OK_ONLY);
}

void CMainFrame::OnTransferStep() {
  CPC470Doc* doc = GetSysDataDoc();
  if (doc == nullptr || m_pTransferImage == nullptr)
    return;
  if (m_transferStep >= kEndItemId) {
    // A load ends with the line quiet: a reply sent twice would have shifted the items read.
    const int end = m_transferDir == DIR_LOAD ? EndItemReads() : LINK_OK;
    if (end == LINK_OK)
      EndTransferSuccess();
    else if (end == LINK_LOST)
      EndTransferLineLost();
    else
      EndTransferFailed(end);
    return;
  }
  if (m_progressDlg.m_bCancel) {
    if (m_transferDir == DIR_LOAD)
      ResetDataLoaded();
    m_progressDlg.m_bCancel = 0;
    Tell(10055, MsgIcon::None);
    UnlockLink();
    CloseTransferProgress();
    return;
  }
  const int result = m_transferDir == DIR_LOAD
                         ? m_pTransferImage->ReadItem(&doc->m_sysData, m_transferAddr,
                                                      m_transferStep, &m_progressDlg)
                         : m_pTransferImage->WriteItem(&doc->m_sysData, m_transferAddr,
                                                       m_transferStep, &m_progressDlg);
  switch (result) {
  case LINK_OK:
    SetTimer(kTimerTransfer, kTransferStepMs);
    ++m_transferStep;
    break;
  case LINK_LOST:
    EndTransferLineLost();
    break;
  case LINK_ERROR_ANSWER:
    // Over the PC's own call the call stays up: there is no local exchange to fall back to.
    if (m_transferAddr == ADDR_REMOTE && m_connKind != CONN_DIRECT) {
      EndTransferRemoteError();
      break;
    }
    EndTransferFailed(result);
    break;
  default:
    EndTransferFailed(result);
    break;
  }
}

void CMainFrame::CloseTransferProgress() {
  SetTimer(FRAME_TIMER_STOP_BLINK, 0);
  m_progressDlg.DestroyWindow();
}

void CMainFrame::EndTransferSuccess() {
  CPC470Doc* doc = GetSysDataDoc();
  m_bDataLoaded = 1;
  m_bInteractive = 0;
  doc->m_workData.CopyScreenFrom(doc->m_sysData, -1);
  UnlockLink();
  CloseTransferProgress();
  if (m_transferDir != DIR_LOAD)
    return;
  ShowSystemProgramMenu(true);
  const bool local = m_connKind == CONN_LOCAL;
  std::string name = local ? "Local PBX" : "Remote PBX";
  if (const CLngSection* s = FindLngSection("PBX2PBX"))
    name = s->GetValue(local ? "LocalPBX" : "RemotePBX", "");
  SetLongTitle(name);
  RecalcLayout();
}

void CMainFrame::EndTransferFailed(int result) {
  if (m_transferDir == DIR_LOAD)
    ResetDataLoaded();
  UnlockLink();
  CloseTransferProgress();
  if (result == LINK_NO_REPLY) {
    Tell(10098, MsgIcon::None);
    if (m_transferAddr == ADDR_REMOTE) {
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
  ZB_TRACE("transfer of item %d ended with %d", m_transferStep, result);
  UiBridge().MessageBox(ItemTransferErrorText(result), MsgIcon::Exclamation, MB_OK_ONLY);
}

void CMainFrame::EndTransferLineLost() {
  if (m_transferDir == DIR_LOAD)
    ResetDataLoaded();
  if (CCommLink* link = CurrentCommLink())
    link->ClearDtr();
  CloseTransferProgress();
  m_connRequested = CONN_NONE;
  m_connKind = CONN_NONE;
  m_localVersion.clear();
  m_remoteVersion.clear();
  SetPaneText(ID_INDICATOR_VERSION, m_localVersion);
  SetPaneText(ID_INDICATOR_STATE, m_strStateOffline);
  DeleteCommLink(); // the mailbox lock goes with the link
  KillTimer(FRAME_TIMER_CLOCK);
  Tell(10, MsgIcon::Information);
  EndInteractiveAfterTransfer();
  RecalcLayout();
  SetPaneText(ID_INDICATOR_TIME, "");
}

void CMainFrame::EndTransferRemoteError() {
  if (m_transferDir == DIR_LOAD)
    ResetDataLoaded();
  UnlockLink();
  CloseTransferProgress();
  m_connRequested = CONN_LOCAL;
  m_connKind = CONN_LOCAL;
  m_remoteVersion.clear();
  SetPaneText(ID_INDICATOR_VERSION, m_localVersion);
  SetPaneText(ID_INDICATOR_STATE, m_strStateLocal);
  KillTimer(FRAME_TIMER_CLOCK);
  Tell(11, MsgIcon::Information);
  EndInteractiveAfterTransfer();
  RecalcLayout();
  SetPaneText(ID_INDICATOR_TIME, "");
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
