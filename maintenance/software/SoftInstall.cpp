/*
 * Drives the guided replacement of the exchange's software while keeping its configuration, as an
 * event-driven state machine. OnStart queues the first query; each answer reaching OnFrame
 * triggers the next step, through backup, flashing and system change to the restore that
 * OnReconnect begins. The queries before the backup go through m_queue with time-outs and retries,
 * whereas SendDirect sends the change commands once, guarded by one timer. m_phase decides which
 * buttons, timers and answers count, and m_restartSent, m_waitingDrop and m_changed decide whether
 * an error frame means a failed run, a refused change or the expected line drop.
 */
#include "maintenance/software/SoftInstall.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/ItemTransfer.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SoftVersion.h"
#include "maintenance/software/SoftwareSystems.h"
#include "platform/core/Trace.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataOlder.h"

#include <cstdio>

namespace {

constexpr uint8_t kRestart = 1;

constexpr uint32_t kQueryMs = 60000;
constexpr size_t kVersionLength = 16;

std::string Text(int id) {
  return GetMessageText(id);
}

// The text comes from an empty frame because GetErrorText maps the code alone; no received frame
// is needed to name a link result.
std::string LinkText(int result) {
  CPbxFrame none;
  return none.GetErrorText(static_cast<uint8_t>(result));
}

bool OneOrLater(const std::string& version) {
  return CSoftVersion(version).IsOneOrLater();
}

} // namespace

CSoftInstall::CSoftInstall(IView* view, CRomSoftReader& reader, CRomImage& image)
    : CFlashDownload(view, reader, image, TIMER_PUMP, TIMER_FLUSH, 31), m_installView(view) {}

// The unlock depends on the phase because ItemStep and EndItemLoop already unlock the mailbox when
// the item loop ends by itself.
CSoftInstall::~CSoftInstall() {
  m_queue.Purge();
  // A loop cut short by the dialog's end must not leave the replies to nobody.
  if (m_phase == BACKUP || m_phase == RESTORE)
    if (CCommLink* link = CurrentCommLink())
      link->UnlockMailbox();
}

std::string CSoftInstall::BackupPath() {
  return AppPaths().FolderFile(kBackupFile);
}

// Item ids without an entry in the image add nothing. The direction matters to ItemBlockCount, so
// the range has to be computed with the same write flag as the transfer that will step through it.
int CSoftInstall::TotalBlocks(const CSysDataImage& image, bool write) {
  int total = 0;
  for (int id = 0; id < kItemIds; ++id)
    if (const CSysItemInfo* item = image.GetItem(id))
      total += ItemBlockCount(id, *item, CSysData::kBlockWords, write);
  return total;
}

void CSoftInstall::Buttons(bool fileLoad, bool start, bool reconnect, bool cancel) {
  if (m_installView)
    m_installView->EnableButtons(fileLoad, start, reconnect, cancel);
}

void CSoftInstall::Status(int messageId) {
  if (m_view)
    m_view->SetStatusText(Text(messageId));
}

void CSoftInstall::ShowFileVersion() {
  m_fileVersion = m_image.GetVersion();
  if (m_installView)
    m_installView->SetCaptionText(m_versionPrefix + m_fileVersion);
}

void CSoftInstall::OnInitDialog() {
  if (m_view)
    m_view->SetFileText(m_reader.GetFileName());
  if (m_reader.GetFileName().empty()) {
    Buttons(true, false, false, true);
    if (m_installView)
      m_installView->SetCaptionText("");
    Status(10033);
  } else {
    ShowFileVersion();
    bool valid = CSoftVersion(m_fileVersion).IsValid();
    Buttons(true, valid, false, true);
    Status(valid ? 10072 : 10033);
  }
  m_queue.m_timerCounter = 0;
  SetTimer(TIMER_PUMP, kPumpStartMs);
}

void CSoftInstall::OnFileChosen(const std::string& path) {
  if (m_phase != IDLE && m_phase != FAILED)
    return;
  if (!OpenRomFile(m_view, m_reader, m_image, path))
    return; // the reader has shown its message
  // Leaving IDLE blocks OnStart, OnCancel and a second file choice until OnReadTimer has read the
  // last line.
  m_phase = READING;
  if (m_installView)
    m_installView->SetProgressRange(1000);
  SetTimer(TIMER_READ, 0);
}

void CSoftInstall::OnReadTimer() {
  if (m_phase != READING)
    return;
  int progress = 0;
  // ReadLines handles one portion and returns true while more remains; re-arming the timer with 0
  // lets other events run in between. Progress is counted in thousandths to match the range of
  // 1000, so 456 is shown as 45 percent.
  if (m_reader.ReadLines(progress)) {
    if (m_view) {
      m_view->SetStatusText(Percent(10034, progress / 10));
      m_view->SetProgress(progress);
    }
    SetTimer(TIMER_READ, 0);
    return;
  }
  m_phase = IDLE;
  Status(10081);
  ShowFileVersion();
  Buttons(true, CSoftVersion(m_fileVersion).IsValid(), false, true);
}

// The packet is returned unfinished: the caller must put its parameters and then call Finish
// before adding the request to the queue. Set m_address first, since it is fixed in the packet
// here.
std::unique_ptr<CQueuedRequest> CSoftInstall::NewRequest(uint8_t command, uint32_t timeout) {
  auto packet = std::make_unique<CPbxPacket>(command, m_address);
  return std::make_unique<CQueuedRequest>(std::move(packet), timeout);
}

// Bypasses m_queue, so there is no retry and no request time-out, and Take will not find a request
// for the answer. A step that needs an answer must guard the wait itself, as StartChange does with
// TIMER_LINE_DROP.
bool CSoftInstall::SendDirect(uint8_t command, const std::vector<uint8_t>& params,
                              uint8_t address) {
  CCommLink* link = CurrentCommLink();
  if (!link)
    return false;
  CPbxPacket packet(command, address);
  for (uint8_t b : params)
    packet.PutByte(b);
  packet.Finish();
  link->SendPacket(packet);
  return true;
}

// Flashing is stopped before its requests are purged. The pump timer is armed again so that the
// queue keeps working for a later run.
void CSoftInstall::ClearQueue() {
  StopFlash();
  m_queue.Purge();
  SetTimer(TIMER_PUMP, kPumpStartMs);
}

// For ends after which a new run may begin: the file and connection choices open again, and Start
// too if the file's version is valid. With showBox false the message id is not looked up, which is
// why callers that have shown their own text pass 0.
void CSoftInstall::Fail(int messageId, bool showBox) {
  ClearQueue();
  m_phase = FAILED;
  if (m_installView)
    m_installView->EnableChoice(true);
  Buttons(true, CSoftVersion(m_fileVersion).IsValid(), false, true);
  if (showBox)
    Show(Text(messageId));
}

// Unlike Fail, this leaves Start and the file choice off. Reconnect is offered only once the
// change command has gone out, because only then does a restore remain to be done.
void CSoftInstall::FailHard(const std::string& text) {
  ClearQueue();
  m_phase = FAILED;
  Buttons(false, false, m_changed, true);
  Show(text);
}

// An existing connection of whatever kind is used as it is; choice matters only when nothing is
// connected.
bool CSoftInstall::Connected(int choice, bool reconnect) {
  if (FrameState().m_connKind != CONN_NONE)
    return true;
  return ConnectAsChosen(choice, reconnect);
}

bool CSoftInstall::ConnectAsChosen(int choice, bool reconnect) {
  if (!m_installView)
    return false;
  // The login's, the relayed connection's and the call's frames are not answers of ours.
  m_connecting = true;
  m_installView->Connect(choice, reconnect);
  m_connecting = false;
  // The connection state decides, not the return value of Connect.
  return FrameState().m_connKind != CONN_NONE;
}

void CSoftInstall::OnStart(int choice) {
  // After a completed run the Start button carries the OK caption set by RestoreDone, so pressing
  // it closes the dialog.
  if (m_phase == COMPLETED) {
    m_timers.KillAll();
    if (m_view)
      m_view->EndDialog(ID_OK);
    return;
  }
  // m_changed bars a new run once the system change was sent: the saved configuration must go back
  // first, and another backup would overwrite it.
  if ((m_phase != IDLE && m_phase != FAILED) || m_changed || !CSoftVersion(m_fileVersion).IsValid())
    return;
  ClearQueue();
  m_queue.m_failed = false;
  m_queue.m_outstanding = 0;
  m_queue.m_timerCounter = 0;
  m_textKind = 3;
  if (!Connected(choice, false))
    return;
  const int kind = FrameState().m_connKind;
  // Kept for the whole run: OnReconnect compares against it so that the restore goes over the same
  // kind of connection as the backup.
  m_runKind = kind;
  m_address = RequestAddress();
  CCommLink* link = CurrentCommLink();
  SetSendInterval(SendIntervalFor(FrameState().m_connRequested, link ? link->m_speedCode : 0));
  m_textKind = kind == CONN_LOCAL ? 0 : kind == CONN_REMOTE ? 1 : 2;
  const std::string question = Text(kind == CONN_LOCAL ? 10037 : 10038) + "\n" + Text(10039);
  // Declining leaves the phase at IDLE or FAILED and the connection up, so Start can be pressed
  // again.
  if (UiBridge().MessageBox(question, MsgIcon::Exclamation, MB_YES_NO) != ID_YES)
    return;
  if (m_installView)
    m_installView->EnableChoice(false);
  Buttons(false, false, false, false);
  m_phase = CHECKING;
  auto request = NewRequest(CMD_READ_ACTIVE_SYSTEM, kQueryMs);
  request->m_packet->Finish();
  m_queue.Add(std::move(request));
}

// Ignored while a file is read and from the first query through backup and flashing, as well as
// during the restore. In CHANGING and WAITING_DROP it is accepted, since the exchange may never
// answer or drop the line.
void CSoftInstall::OnCancel() {
  if (m_phase != IDLE && m_phase != FAILED && m_phase != RECONNECT_WANTED &&
      m_phase != WAITING_DROP && m_phase != CHANGING)
    return;
  m_timers.KillAll();
  if (m_view)
    m_view->EndDialog(ID_CANCEL);
}

void CSoftInstall::OnTimer(int id) {
  // Killing the timer first makes each one a one-shot; a handler that wants another tick arms it
  // again, and doing this afterwards would cancel that.
  KillTimer(id);
  switch (id) {
  case TIMER_READ:
    OnReadTimer();
    return;
  case TIMER_ITEM:
    ItemStep();
    return;
  case TIMER_PUMP:
    // FailHard arms the pump again through ClearQueue, so the next tick can find the link missing
    // once more. The check for FAILED keeps the message from being repeated.
    if (m_queue.Pump() == CRequestQueue::PUMP_NO_LINK && m_phase != FAILED)
      FailHard(LinkText(LINK_LOST));
    return;
  case TIMER_LINE_DROP:
    if (m_waitingDrop) {
      // Still waiting: a later drop of the line still offers Reconnect.
      Buttons(false, false, false, true);
      Show(Text(10099));
    }
    return;
  case TIMER_FLUSH:
    OnFlushTimer();
    return;
  default:
    break;
  }
  if (!CRequestQueue::IsRequestTimer(id))
    return;
  if (m_queue.OnTimeOut(static_cast<uint32_t>(id)) == CRequestQueue::TIMEOUT_FAILED &&
      m_phase != FAILED) {
    ZB_TRACE("install: a request was not answered in time");
    m_queue.m_failed = true;
    FailHard(Text(10099));
  }
}

// ---- answers ----

void CSoftInstall::OnFrame(CPbxFrame& frame) {
  // Frames that arrive while the connect step runs belong to the login or call set-up and must not
  // advance the install or end it.
  if ((m_view && !m_view->HasWindow()) || m_connecting)
    return;
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    // Moves past the data and the one byte after it before any of the returns below. The clamp
    // keeps a length larger than what was received from passing the end: cursor 5 with length 16
    // gives 22, but only 20 in a frame of 20 bytes.
    frame.m_cursor = static_cast<uint32_t>(
        std::min<size_t>(frame.m_cursor + size_t{frame.m_dataLength} + 1, frame.Size()));
    ClearQueue();
    // Until a change or restart is under way, an error frame ends the run. After that a lost line
    // is expected, and the cases below tell a refusal from the drop being waited for.
    if (!m_restartSent) {
      if (m_phase == IDLE || m_phase == READING || m_phase == COMPLETED || m_phase == FAILED)
        return; // no run of ours (a file being read is none), or one that has said why it ended
      m_phase = FAILED;
      Buttons(false, false, m_changed, true);
      Show(frame.GetErrorText(frame.m_status));
      return;
    }
    if (m_phase == CHANGING || (m_phase == WAITING_DROP && !frame.m_madeUp)) {
      // The exchange refused the change (or a write before it), or the line went before
      // command 10: it runs its old system with its data untouched, and nothing is restored.
      ChangeRefused(frame.GetErrorText(frame.m_status));
      return;
    }
    // The expected drop is consumed here, so a later error counts as a failure again. After the
    // final restart m_waitingDrop is false and the drop passes without a message.
    m_restartSent = false;
    if (m_waitingDrop) {
      m_waitingDrop = false;
      KillTimer(TIMER_LINE_DROP);
      m_phase = RECONNECT_WANTED;
      Status(10032);
      Buttons(false, false, true, false);
    }
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_kind == KIND_PROGRESS)
    return;
  // Fixed before the handlers read, so the cursor ends up behind this answer however many bytes
  // they took.
  size_t end = std::min<size_t>(frame.m_cursor + size_t{frame.m_dataLength} + 1, frame.Size());
  bool damaged = frame.IsDamaged() || frame.m_status == STATUS_DAMAGED;
  switch (frame.m_command) {
  case CMD_READ_ACTIVE_SYSTEM:
    if (auto request = Take(CMD_READ_ACTIVE_SYSTEM, damaged || frame.m_dataLength < 1, 10099)) {
      uint8_t active = 0;
      frame.GetByte(active);
      // Any value other than 2 counts as system 1, so the later choice of the other system yields
      // only 1 or 2.
      m_activeSystem = active == 2 ? 2 : 1;
      m_queue.Add(MakeRequest(CMD_READ_VERSION, 1, kQueryMs));
    }
    break;
  case CMD_READ_VERSION:
    OnVersionAnswer(frame, damaged || frame.m_dataLength < kVersionLength);
    break;
  case CMD_READ_MEMORY:
    if (auto request = Take(CMD_READ_MEMORY, damaged || frame.m_dataLength < 1, 10099)) {
      // The setting is kept for the change: when either version is below 1.0, OnMemoryWriteAnswer
      // writes it back at the address the new software uses.
      frame.GetByte(m_setting);
      StartBackup();
    }
    break;
  case CMD_WRITE_MEMORY:
    OnMemoryWriteAnswer(frame, damaged);
    break;
  default:
    if (!DispatchAnswer(frame))
      return; // not ours: left as it is
  }
  frame.m_cursor = static_cast<uint32_t>(end);
}

// Returns null in three cases: no request awaits this command, the answer was bad and the request
// was repeated, or its tries ran out and the run has failed. Callers go on only with a request in
// hand, so an unexpected or duplicate answer starts no second step.
std::unique_ptr<CQueuedRequest> CSoftInstall::Take(uint8_t command, bool bad, int message) {
  auto request = m_queue.TakeOldest(command);
  if (!request)
    return nullptr;
  if (!bad)
    return request;
  if (!m_queue.Retry(std::move(request)))
    FailHard(Text(message));
  return nullptr;
}

void CSoftInstall::OnVersionAnswer(CPbxFrame& frame, bool bad) {
  auto request = Take(CMD_READ_VERSION, bad, 10099);
  if (!request)
    return;
  // The caller marks answers shorter than kVersionLength as bad, so the 16 bytes copied here lie
  // within the stated data. The cursor is not moved; OnFrame sets it afterwards.
  m_exchangeVersion.assign(reinterpret_cast<const char*>(frame.Data() + frame.m_cursor),
                           kVersionLength);
  // The file's version minus the exchange's.
  if (CSoftVersion(m_exchangeVersion).Compare(m_fileVersion) < 0) {
    UiBridge().Beep();
    Status(10003);
    Fail(10003, false);
    // Must follow Fail, which enables Start for any valid version. This file is older than the
    // exchange's software, so only choosing another file or Cancel remains.
    Buttons(true, false, false, true);
    return;
  }
  auto next = NewRequest(CMD_READ_MEMORY, kQueryMs);
  next->m_packet->PutWord(1);
  next->m_packet->PutDword(CSoftwareSystems::SettingByteAddress(m_exchangeVersion));
  next->m_packet->Finish();
  m_queue.Add(std::move(next));
}

// ---- backup and restore ----

bool CSoftInstall::ChooseBackupImage() {
  // m_transfer is a plain pointer to either m_backup or the image m_ownedImage holds, so both are
  // reset together; otherwise it could point to an image freed from an earlier run. Either way the
  // configuration itself is collected in m_backup.
  m_ownedImage.reset();
  m_transfer = &m_backup;
  OlderLayout layout{};
  switch (ChooseTransferLayout(m_exchangeVersion, &layout)) {
  case TransferLayout::Current:
    break;
  case TransferLayout::Older: {
    // The fields the older layout lacks take the model's defaults; without them the restore
    // would write whatever the backup data held before.
    const std::string path = AppPaths().FolderFile("default.dma");
    CSysDataFile defaults(&m_backup, CSysDataFile::kModelCode);
    if (defaults.Load(path) != 1) {
      if (defaults.m_fileError != 0)
        Show(FileErrorText(defaults.m_fileError, defaults.m_errorPath));
      return false; // a refused file was reported by the reader (30001)
    }
    m_ownedImage = MakeOlderImage(layout);
    m_transfer = m_ownedImage.get();
    break;
  }
  case TransferLayout::Unsupported:
    Show(m_exchangeVersion + " Not Supported");
    return false;
  }
  m_transfer->m_strVersion = m_exchangeVersion;
  return true;
}

void CSoftInstall::StartBackup() {
  // ChooseBackupImage or the file reader has already shown the reason, so Fail only restores the
  // state and the buttons.
  if (!ChooseBackupImage()) {
    Fail(0, false);
    return;
  }
  StartTransfer(false);
}

void CSoftInstall::StartTransfer(bool restore) {
  CCommLink* link = CurrentCommLink();
  if (!link) {
    FailHard(LinkText(LINK_LOST));
    return;
  }
  // From here the mailbox stays locked until ItemStep finishes, EndItemLoop gives up or the
  // destructor runs. The destructor goes by the phase, so a new way out of BACKUP or RESTORE has
  // to unlock it as well.
  link->LockMailbox();
  m_restore = restore;
  m_phase = restore ? RESTORE : BACKUP;
  m_item = 0;
  m_itemTries = 3;
  m_blocksDone = 0;
  m_totalBlocks = TotalBlocks(*m_transfer, restore);
  if (m_installView) {
    m_installView->SetProgressRange(m_totalBlocks);
    m_installView->SetProgress(0);
  }
  SetTimer(TIMER_ITEM, 0);
}

// Called back by ReadItem and WriteItem, which get this object as their progress step. Percentages
// are rounded down: block 37 of 150 shows 24. An empty total shows 0 instead of dividing by zero.
void CSoftInstall::StepIt() {
  int id = m_restore ? (m_textKind == 0 ? 10027 : 10028) : (m_textKind == 0 ? 10024 : 10025);
  ++m_blocksDone;
  if (m_view) {
    m_view->SetProgress(m_blocksDone);
    m_view->SetStatusText(Percent(id, m_totalBlocks ? m_blocksDone * 100 / m_totalBlocks : 0));
  }
}

// Transfers one item per timer tick, so the dialog can handle events between items. Reaching
// kItemIds ends the loop, and the mailbox is unlocked before the next stage begins.
void CSoftInstall::ItemStep() {
  if (m_phase != BACKUP && m_phase != RESTORE)
    return;
  if (m_item >= kItemIds) {
    if (CCommLink* link = CurrentCommLink())
      link->UnlockMailbox();
    if (m_restore)
      RestoreDone();
    else
      BackupDone();
    return;
  }
  int result = m_restore ? m_transfer->WriteItem(&m_backup, m_address, m_item, this)
                         : m_transfer->ReadItem(&m_backup, m_address, m_item, this);
  switch (result) {
  case LINK_OK:
    m_itemTries = 3;
    ++m_item;
    SetTimer(TIMER_ITEM, kItemStepMs);
    return;
  case LINK_NO_REPLY:
    // The count starts at 3 for each item, so a silent exchange gets two repeats after the first
    // attempt before the loop ends. The other failures end it at once.
    if (--m_itemTries > 0) {
      SetTimer(TIMER_ITEM, kItemStepMs);
      return;
    }
    EndItemLoop(Text(10098));
    return;
  case LINK_LOST:
    EndItemLoop(LinkText(LINK_LOST));
    return;
  case LINK_ERROR_ANSWER:
    EndItemLoop(ItemTransferErrorText(LINK_ERROR_ANSWER)); // the exchange's own code
    return;
  default:
    EndItemLoop(Text(31009));
    return;
  }
}

void CSoftInstall::EndItemLoop(const std::string& reason) {
  ZB_TRACE("install: the %s ended at item %d", m_restore ? "restore" : "backup", m_item);
  if (CCommLink* link = CurrentCommLink())
    link->UnlockMailbox();
  // The reset goes to the local exchange, which relays the connection, and not to m_address.
  if (m_address == ADDR_REMOTE)
    SendDirect(CMD_RELAYED_STEP_RESET, {}, ADDR_LOCAL);
  m_phase = FAILED;
  // A restore can only fail after the change, so Reconnect stays available and the status names
  // the saved file. A failed backup has erased nothing, so a new run may start instead.
  if (m_restore) {
    Buttons(false, false, true, true);
    if (m_view)
      m_view->SetStatusText(Text(10032) + "\n" + BackupPath());
  } else {
    Buttons(true, CSoftVersion(m_fileVersion).IsValid(), false, true);
    if (m_installView)
      m_installView->EnableChoice(true);
  }
  Show(reason);
}

void CSoftInstall::BackupDone() {
  // The configuration must be on disk before anything in the exchange is erased.
  CSysDataFile file(&m_backup, CSysDataFile::kModelCode);
  const std::string path = BackupPath();
  // Any result but 1 stops the run here, before StartFlash, while the exchange still has its
  // software and data.
  if (file.Save(path) != 1) {
    ZB_TRACE("install: %s not written (cause %d)", path.c_str(), file.m_fileError);
    Fail(0, false);
    Show(FileErrorText(file.m_fileError, path));
    return;
  }
  if (m_installView)
    m_installView->SetProgressRange(1000);
  m_phase = ENTERING; // the flash phase tells its steps
  StartFlash();
}

// Blocks for 500 ms after the command just sent, then releases what the run was using: a relayed
// connection is disconnected and a direct one has its link deleted. A local connection is left
// alone.
void CSoftInstall::ReleaseAfterRestart() {
  zb::clock().sleepFor(std::chrono::milliseconds(kChangePauseMs));
  const int requested = FrameState().m_connRequested;
  if (requested == CONN_REMOTE && FrameState().m_connKind == CONN_REMOTE)
    Disconnect(); // 16 to the local exchange, which is shown connected again
  else if (requested == CONN_DIRECT)
    DeleteCommLink();
}

void CSoftInstall::RestoreDone() {
  // Set before sending, so that the line drop caused by the restart is not taken for a failed run.
  m_restartSent = true;
  SendDirect(CMD_RESTART, {kRestart}, m_address);
  ReleaseAfterRestart();
  if (m_installView)
    m_installView->SetStartCaption(m_okText);
  Buttons(false, true, false, false);
  m_phase = COMPLETED;
  if (m_runningVersion == m_fileVersion) {
    Status(10040);
    return;
  }
  // The data went back, but not to the file's software: say which runs.
  const std::string text = Text(10041) + " " + m_runningVersion;
  if (m_view)
    m_view->SetStatusText(text);
  Show(text);
}

void CSoftInstall::OnReconnect(int choice) {
  (void)choice; // the exchange that was backed up decides, not the (disabled) choice
  // FAILED together with m_changed covers a restore that broke off, which can be tried again as
  // often as needed.
  if (m_phase != RECONNECT_WANTED && !(m_phase == FAILED && m_changed))
    return;
  m_textKind = 3;
  // The configuration goes back to the exchange it came from: over a relayed connection only to
  // the remote exchange, never to the local one that is still connected.
  if (FrameState().m_connKind != m_runKind && m_installView) {
    // Translates the connection kind into the numbering of Connect: 1 relayed, 2 dialled, anything
    // else 0 for local.
    const int wanted = m_runKind == CONN_REMOTE ? 1 : m_runKind == CONN_DIRECT ? 2 : 0;
    ConnectAsChosen(wanted, true);
  }
  if (FrameState().m_connKind != m_runKind) {
    Buttons(false, false, true, true);
    return;
  }
  Buttons(false, false, false, false);
  m_address = RequestAddress();
  CCommLink* link = CurrentCommLink();
  SetSendInterval(SendIntervalFor(FrameState().m_connRequested, link ? link->m_speedCode : 0));
  // The new software decides the layout it takes: the backup data itself, or converted into
  // the older layout item by item.
  std::string version;
  // Returning here leaves the phase as it was, so the Reconnect button just enabled will be
  // accepted again.
  if (ConnectedVersion(version) != 0) {
    Buttons(false, false, true, true);
    return;
  }
  m_ownedImage.reset();
  m_transfer = &m_backup;
  OlderLayout layout{};
  switch (ChooseTransferLayout(version, &layout)) {
  case TransferLayout::Current:
    break;
  case TransferLayout::Older:
    // No default file is loaded as in ChooseBackupImage: m_backup already holds the complete
    // configuration, and loading defaults would overwrite it.
    m_ownedImage = MakeOlderImage(layout);
    m_transfer = m_ownedImage.get();
    break;
  case TransferLayout::Unsupported:
    Buttons(false, false, true, true);
    Show(version + " Not Supported");
    return;
  }
  m_transfer->m_strVersion = version;
  // Remembered for RestoreDone, which compares it with the file's version to tell whether the new
  // software is really the one running.
  m_runningVersion = version;
  StartTransfer(true);
}

// ---- the flash phase's ends ----

void CSoftInstall::OnFlashFailed(int messageId) {
  // The change has not been sent at this point, so the ordinary Fail applies and the whole run can
  // be started again.
  Fail(messageId);
}

void CSoftInstall::OnFlashLinkLost() {
  FailHard(LinkText(LINK_LOST));
}

void CSoftInstall::OnFlashLeft() {
  // Only a matching sum leads on to the change; after a mismatch the run ends with Cancel alone
  // and the active system is not switched.
  if (!SumMismatch()) {
    StartChange();
    return;
  }
  // The exchange runs its old system on; the standby one was erased again.
  ClearQueue();
  m_phase = FAILED;
  Buttons(false, false, false, true);
  Show(Text(10100));
}

// ---- system change ----

namespace {

// Lays out the fixed bytes 0 and 1, the address with its highest byte first, then the value.
// Address 0x00012345 with value 2 gives 0, 1, 0x00, 0x01, 0x23, 0x45, 0x02.
std::vector<uint8_t> MemoryWrite(uint32_t address, uint8_t value) {
  return {0,
          1,
          static_cast<uint8_t>(address >> 24),
          static_cast<uint8_t>(address >> 16),
          static_cast<uint8_t>(address >> 8),
          static_cast<uint8_t>(address),
          value};
}

} // namespace

void CSoftInstall::ChangeRefused(const std::string& text) {
  // The exchange keeps its running system; the verified software waits in the standby one.
  KillTimer(TIMER_LINE_DROP);
  m_restartSent = false;
  m_waitingDrop = false;
  // SendChange may already have set this. Left true, it would block a new start and let
  // OnReconnect begin a restore although the old system still has its data.
  m_changed = false;
  ClearQueue();
  m_phase = FAILED;
  Buttons(false, false, false, true);
  Show(text);
}

void CSoftInstall::StartChange() {
  // The phase and both flags are set before anything is sent, because OnFrame relies on them to
  // read an error answer as a refused change.
  m_phase = CHANGING;
  m_restartSent = true;
  m_waitingDrop = true;
  // The writes before command 10 are not repeated: an exchange that falls silent meanwhile ends
  // the wait as a line that does not drop does (10099, Cancel).
  SetTimer(TIMER_LINE_DROP, kLineDropMs);
  if (OneOrLater(m_exchangeVersion) && OneOrLater(m_fileVersion)) {
    // One byte carries both the clear choice and the target system: 2 << 4 gives 0x20, so active
    // system 1 yields 0x22 and active system 2 yields 0x21.
    SendChange(ChangeByte(m_activeSystem));
    return;
  }
  // Step 0 awaits the answer to the default clear, step 1 that to the setting byte, and step 2
  // means the change command was sent.
  m_settingStep = 0;
  SendDirect(CMD_WRITE_MEMORY,
             MemoryWrite(CSoftwareSystems::DefaultClearAddress(m_fileVersion), kDefaultClear),
             m_address);
}

void CSoftInstall::OnMemoryWriteAnswer(CPbxFrame& frame, bool bad) {
  // These writes bypass the queue, so the phase and m_settingStep, not an awaiting request, tell
  // whether and to which write an answer belongs.
  if (m_phase != CHANGING)
    return;
  if (bad || frame.m_status != 0) {
    ChangeRefused(Text(10098));
    return;
  }
  if (m_settingStep == 0) {
    m_settingStep = 1;
    // Uses the file's version for the address, whereas the setting was read at the address for the
    // exchange's old version.
    SendDirect(CMD_WRITE_MEMORY,
               MemoryWrite(CSoftwareSystems::SettingByteAddress(m_fileVersion), m_setting),
               m_address);
    return;
  }
  SendChange(static_cast<uint8_t>(m_activeSystem == 1 ? 2 : 1));
}

void CSoftInstall::SendChange(uint8_t change) {
  m_settingStep = 2;
  // From here on the run can only be finished by a restore: FailHard offers Reconnect and OnStart
  // refuses.
  m_changed = true;
  SendDirect(CMD_CHANGE_SYSTEM, {change}, m_address);
  m_phase = WAITING_DROP;
  const bool relayed = m_runKind == CONN_REMOTE;
  ReleaseAfterRestart();
  if (relayed) {
    // The relayed connection was released: no line drops here, the local exchange stays
    // connected. The remote exchange is called again with Reconnect.
    m_restartSent = false;
    // TIMER_LINE_DROP may still be running from StartChange; with this flag cleared, OnTimer
    // ignores it.
    m_waitingDrop = false;
    m_phase = RECONNECT_WANTED;
    Status(10032);
    Buttons(false, false, true, false);
    return;
  }
  SetTimer(TIMER_LINE_DROP, kLineDropMs);
}
