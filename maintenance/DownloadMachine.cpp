// messages: 10029 10030 10034 10035 10036 10077 10081 10098 10101
#include "maintenance/DownloadMachine.h"

#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SoftVersion.h"
#include "platform/core/Trace.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <cstdio>

CDownloadMachine::CDownloadMachine(IView* view, CRomSoftReader& reader, CRomImage& image,
                                   int pumpTimerId, int sendIntervalMs)
    : m_view(view), m_reader(reader), m_image(image), m_timers([this](int id) { OnTimer(id); }),
      m_queue(this, pumpTimerId, sendIntervalMs) {}

CDownloadMachine::~CDownloadMachine() = default;

std::string CDownloadMachine::Percent(int messageId, int percent) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%s %3d %%", GetMessageText(messageId).c_str(), percent);
  return buf;
}

void CDownloadMachine::Show(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
}

void CDownloadMachine::SetTimer(int id, int milliseconds) {
  // The read timer is armed by the view, not by m_timers, so without a view nothing is armed for
  // it.
  if (id == TIMER_READ) {
    if (m_view)
      m_view->ArmReadTimer();
    return;
  }
  m_timers.Set(id, milliseconds);
  if (m_view)
    m_view->TimersChanged();
}

void CDownloadMachine::KillTimer(int id) {
  m_timers.Kill(id);
}

void CDownloadMachine::RunDueTimers() {
  m_timers.RunDue();
  if (m_view)
    m_view->TimersChanged();
}

bool CDownloadMachine::OpenRomFile(IView* view, CRomSoftReader& reader, CRomImage& image,
                                   const std::string& path) {
  reader.SetFileName(path);
  if (!reader.Open(&image))
    return false; // the reader has shown 10223
  image.Clear();
  if (view) {
    view->SetFileText(path);
    view->EnableButtons(false, false, false);
    view->SetProgress(0);
    view->SetStatusText(GetMessageText(10034));
  }
  return true;
}

// One step of reading: true means call again, false means the file is finished and the buttons are
// back. Progress counts in thousandths, so 437 fills the bar to 437 and shows 43 %.
bool CDownloadMachine::ReadRomLines(IView* view, CRomSoftReader& reader, CRomImage& image) {
  int progress = 0;
  if (reader.ReadLines(progress)) {
    if (view) {
      view->SetStatusText(Percent(10034, progress / 10));
      view->SetProgress(progress);
    }
    return true;
  }
  Show(GetMessageText(10081));
  bool valid = CSoftVersion(image.GetVersion()).IsValid();
  if (view) {
    view->SetFileText(reader.GetFileName() + "\n" + image.GetVersion());
    view->SetStatusText(GetMessageText(10081));
    view->EnableButtons(true, valid, true);
  }
  return false;
}

std::unique_ptr<CQueuedRequest> CDownloadMachine::MakeRequest(uint8_t command, uint8_t param,
                                                              uint32_t timeout) {
  auto packet = std::make_unique<CPbxPacket>(command, m_address);
  packet->PutByte(param);
  packet->Finish();
  return std::make_unique<CQueuedRequest>(std::move(packet), timeout);
}

std::unique_ptr<CQueuedRequest> CDownloadMachine::NextWrite() {
  uint16_t length;
  uint32_t address;
  const uint8_t* bytes;
  if (!m_image.NextChunk(length, address, bytes))
    return nullptr;
  // Counted when the request is built, before it is sent. Each count is given back once in
  // CountWriteAnswer, when the chunk is done, has failed for good or is answered after a failure.
  ++m_queue.m_outstanding;
  auto packet = std::make_unique<CPbxPacket>(CMD_WRITE_FLASH, m_address);
  packet->PutWord(length);
  packet->PutDword(address);
  packet->m_params.insert(packet->m_params.end(), bytes, bytes + length);
  packet->Finish();
  return std::make_unique<CQueuedRequest>(std::move(packet), kWriteMs);
}

CDownloadMachine::WriteAnswer CDownloadMachine::CountWriteAnswer(CPbxFrame& frame, bool damaged) {
  std::unique_ptr<CQueuedRequest> request = TakeWriteRequest(frame, damaged);
  if (!request)
    return WRITE_IGNORED; // counted already, or never written
  // After one chunk has failed for good, the answers still on their way only bring the count down;
  // they are neither retried nor reported again.
  if (m_queue.m_failed) {
    --m_queue.m_outstanding;
    return WRITE_IGNORED;
  }
  if (damaged || frame.m_status != 0) {
    // A retried chunk stays counted as outstanding, because its answer is still to come.
    if (m_queue.Retry(std::move(request)))
      return WRITE_RETRIED;
    --m_queue.m_outstanding;
    m_queue.m_failed = true;
    return WRITE_FAILED;
  }
  --m_queue.m_outstanding;
  return WRITE_DONE;
}

void CDownloadMachine::ShowProgress() {
  uint32_t total = m_image.GetTotalLength();
  // Whole percent times ten, to match the bar's thousandths: 1000 of 3000 sent gives 33, so
  // position 330. The product is 64-bit because sent * 100 can exceed 32 bits, and a total of 0
  // gives 0 instead of a division by zero.
  int position = total ? static_cast<int>(uint64_t{m_image.GetSentCount()} * 100 / total) * 10 : 0;
  if (m_view) {
    m_view->SetProgress(position);
    m_view->SetStatusText(Percent(10036, position / 10));
  }
}

void CDownloadMachine::EnableAll() {
  if (m_view)
    m_view->EnableButtons(true, CSoftVersion(m_image.GetVersion()).IsValid(), true);
}

bool CDownloadMachine::DispatchAnswer(CPbxFrame& frame) {
  const bool damaged = frame.IsDamaged() || frame.m_status == STATUS_DAMAGED;
  switch (frame.m_command) {
  case CMD_MAINTENANCE_MODE:
    OnMaintenanceAnswer(frame, damaged);
    return true;
  case CMD_ERASE:
    OnEraseAnswer(frame, damaged);
    return true;
  case CMD_WRITE_FLASH:
    OnWriteAnswer(frame, damaged);
    return true;
  case CMD_END_FLASH_WRITE:
    // An answer too short to hold the 16-bit sum is treated like a damaged one, so OnSumAnswer
    // reads the word only when it is there.
    OnSumAnswer(frame, damaged || frame.m_dataLength < 2);
    return true;
  default:
    return false;
  }
}

std::unique_ptr<CQueuedRequest> CDownloadMachine::TakeWriteRequest(CPbxFrame& frame, bool damaged) {
  // Without a readable address the answer cannot be matched to its chunk, so it is charged to the
  // oldest write. Otherwise the address decides, since several writes may be in flight.
  if (damaged || frame.m_dataLength < 4)
    return m_queue.TakeOldest(CMD_WRITE_FLASH);
  uint32_t address;
  frame.GetDword(address);
  return m_queue.TakeByAddress(address);
}

// ---- the flash phase ----

namespace {

constexpr uint8_t kMaintenanceOff = 0;
constexpr uint8_t kEraseAfterMismatch = 0xFD;
constexpr uint8_t kEndOfWriting = 2;
constexpr uint32_t kEraseAfterMismatchMs = 30000;

bool OneOrLater(const std::string& version) {
  return CSoftVersion(version).IsOneOrLater();
}

} // namespace

// Three writes in flight where the exchanges on the way keep up: a local link, a relayed one
// with both exchanges at 1.0 or later, a dialled one to an exchange at 1.0 or later.
bool CFlashDownload::BurstMode(int connKind, const std::string& localVersion,
                               const std::string& remoteVersion) {
  switch (connKind) {
  case CONN_LOCAL:
    return true;
  case CONN_REMOTE:
    return OneOrLater(localVersion) && OneOrLater(remoteVersion);
  case CONN_DIRECT:
    return OneOrLater(remoteVersion);
  default:
    return false;
  }
}

int CFlashDownload::SendIntervalFor(int connKind, int speedPause) {
  // A dialled link ignores speedPause; elsewhere a pause of zero or less falls back to 31 ms.
  if (connKind == CONN_DIRECT)
    return kDirectIntervalMs;
  return speedPause > 0 ? speedPause : 31;
}

CFlashDownload::CFlashDownload(IView* view, CRomSoftReader& reader, CRomImage& image,
                               int pumpTimerId, int flushTimerId, int sendIntervalMs)
    : CDownloadMachine(view, reader, image, pumpTimerId, sendIntervalMs),
      m_flushTimer(flushTimerId), m_sendInterval(sendIntervalMs) {}

void CFlashDownload::SetSendInterval(int milliseconds) {
  // Kept here as well as in the queue, because StartWriting sleeps this long between the writes it
  // sends directly.
  m_sendInterval = milliseconds;
  m_queue.SetSendInterval(milliseconds);
}

// Starts a chain in which each answer queues the next request: enter maintenance mode, erase,
// write the chunks, compare the sum, leave maintenance mode. A sum that differs inserts a second
// erase before leaving. m_sumMismatch must be cleared here, or the first erase answer would be
// taken for that second one and nothing would be written.
void CFlashDownload::StartFlash() {
  if (m_view) {
    m_view->SetProgress(0);
    m_view->SetStatusText(GetMessageText(10035));
  }
  m_image.StartChunks();
  m_queue.m_outstanding = 0;
  m_queue.m_failed = false;
  m_sumMismatch = false;
  m_flash = FLASH_ENTERING;
  m_queue.Add(MakeRequest(CMD_MAINTENANCE_MODE, kMaintenanceOn, kMaintenanceMs));
}

void CFlashDownload::StopFlash() {
  m_flash = FLASH_OFF;
  KillTimer(m_flushTimer);
}

void CFlashDownload::Failed(int messageId) {
  // Stopped before the callback, so OnFlashFailed finds the phase off and the flush timer killed.
  StopFlash();
  OnFlashFailed(messageId);
}

void CFlashDownload::OnMaintenanceAnswer(CPbxFrame& frame, bool bad) {
  auto request = m_queue.TakeOldest(CMD_MAINTENANCE_MODE);
  if (!request)
    return;
  // The request says which 25 this answers: any status but 'r' refuses 25 'r'.
  const bool entering = request->m_packet->m_params.at(0) == kMaintenanceOn;
  if (bad) {
    if (!m_queue.Retry(std::move(request)))
      Failed(entering ? 10101 : 10098);
    return;
  }
  if (entering) {
    if (frame.m_status != kMaintenanceOn) {
      // The exchange stays in normal operation: nothing was erased or written.
      Failed(10101);
      return;
    }
    m_flash = FLASH_ERASING;
    m_queue.Add(MakeRequest(CMD_ERASE, kEraseAll, kEraseMs));
    return;
  }
  // Reached after a matching sum and after the erase that follows a mismatch alike; m_sumMismatch
  // still tells the two apart. The status of this answer is not looked at.
  StopFlash();
  OnFlashLeft();
}

void CFlashDownload::OnEraseAnswer(CPbxFrame& frame, bool bad) {
  auto request = m_queue.TakeOldest(CMD_ERASE);
  if (!request)
    return;
  if (bad || frame.m_status != 0) {
    if (!m_queue.Retry(std::move(request)))
      Failed(10098);
    return;
  }
  // Both erases are answered here. After a mismatch there is nothing more to write, so the
  // exchange is taken out of maintenance mode.
  if (m_sumMismatch) {
    m_flash = FLASH_LEAVING;
    m_queue.Add(MakeRequest(CMD_MAINTENANCE_MODE, kMaintenanceOff, kMaintenanceMs));
    ShowProgress();
    return;
  }
  StartWriting();
}

// Returns false only when the image has no chunk left. A lost link also returns true, after
// StopFlash, so a caller that sends at once must look at m_flash afterwards.
bool CFlashDownload::IssueChunk(bool sendNow) {
  std::unique_ptr<CQueuedRequest> request = NextWrite();
  if (!request)
    return false;
  if (!sendNow) {
    m_queue.Add(std::move(request));
  } else if (m_queue.SendNow(std::move(request)) == CRequestQueue::PUMP_NO_LINK) {
    StopFlash();
    OnFlashLinkLost();
  }
  return true;
}

void CFlashDownload::StartWriting() {
  const CFrameState& frame = FrameState();
  m_burst = BurstMode(frame.m_connKind, frame.m_localVersion, frame.m_remoteVersion);
  m_flash = FLASH_WRITING;
  if (!m_burst) {
    IssueChunk(false);
  } else {
    // Puts up to three writes in flight; a shorter image ends the loop early. m_flash is tested on
    // each pass because IssueChunk switches it off when the link is gone.
    for (int i = 0; i < 3 && m_flash == FLASH_WRITING; ++i) {
      if (!IssueChunk(true))
        break;
      zb::clock().sleepFor(std::chrono::milliseconds(m_sendInterval));
    }
  }
  if (m_flash == FLASH_WRITING)
    ShowProgress();
}

// Each completed write issues one new chunk, which keeps the number in flight constant until the
// image runs out. With five chunks in burst mode, answers 1 and 2 issue chunks 4 and 5, answers 3
// and 4 find none left and set the flush timer, and answer 5 brings the count to 0 and asks for
// the sum.
void CFlashDownload::OnWriteAnswer(CPbxFrame& frame, bool damaged) {
  switch (CountWriteAnswer(frame, damaged)) {
  case WRITE_FAILED:
    Failed(10030);
    return;
  case WRITE_DONE:
    break;
  // A retried chunk still occupies its place in flight, and an ignored answer frees none, so
  // neither may issue another.
  default:
    return;
  }
  // A good answer can still arrive after the phase has ended; it has been counted but must not
  // start further writes.
  if (m_flash != FLASH_WRITING)
    return;
  if (IssueChunk(false)) {
    ShowProgress();
    return;
  }
  // The sum may be requested only when every write is answered, since a chunk still in flight or
  // being retried would be missing from it.
  if (m_queue.m_outstanding != 0) {
    SetTimer(m_flushTimer, kFlushMs);
    return;
  }
  KillTimer(m_flushTimer);
  m_flash = FLASH_CHECKING;
  if (m_view)
    m_view->SetStatusText(GetMessageText(10077));
  m_queue.Add(MakeRequest(CMD_END_FLASH_WRITE, kEndOfWriting, kSumMs));
}

void CFlashDownload::OnSumAnswer(CPbxFrame& frame, bool bad) {
  auto request = m_queue.TakeOldest(CMD_END_FLASH_WRITE);
  if (!request)
    return;
  if (bad) {
    // A sum that was not read must never count as a mismatch: that would erase the standby.
    if (!m_queue.Retry(std::move(request)))
      Failed(10098);
    return;
  }
  uint16_t sum;
  frame.GetWord(sum);
  if (sum == m_image.GetImageSum()) {
    m_flash = FLASH_LEAVING;
    m_queue.Add(MakeRequest(CMD_MAINTENANCE_MODE, kMaintenanceOff, kMaintenanceMs));
    return;
  }
  ZB_TRACE("download: the exchange's sum %04X differs from the image's %04X", sum,
           m_image.GetImageSum());
  // Set before the erase is queued, because OnEraseAnswer relies on it to leave maintenance mode
  // instead of writing the image again.
  m_sumMismatch = true;
  m_flash = FLASH_ERASING_AFTER_MISMATCH;
  m_queue.Add(MakeRequest(CMD_ERASE, kEraseAfterMismatch, kEraseAfterMismatchMs));
}
