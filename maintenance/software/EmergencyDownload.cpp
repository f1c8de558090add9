// messages: 10029 10030 10035 10077 10099 10100
#include "maintenance/software/EmergencyDownload.h"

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

namespace {

constexpr uint8_t kEndOfWriting = 1;
constexpr uint8_t kRestartCleared = 2;

// The pause between the confirmed sum and the restart.
constexpr int kRestartPauseMs = 60;
// A frame header: length (2), kind, command, status and at least the checksum.
constexpr size_t kHeaderBytes = 6;

std::string Text(int id) {
  return GetMessageText(id);
}

} // namespace

CEmergencyDownload::CEmergencyDownload(IView* view, CRomSoftReader& reader, CRomImage& image)
    : CDownloadMachine(view, reader, image, TIMER_PUMP, kSendIntervalMs) {}

CEmergencyDownload::~CEmergencyDownload() = default;

void CEmergencyDownload::OnInitDialog() {
  if (m_view) {
    m_view->SetFileText(m_reader.GetFileName() + "\n" + m_image.GetVersion());
    m_view->EnableButtons(true, CSoftVersion(m_image.GetVersion()).IsValid(), true);
  }
  m_queue.m_timerCounter = 0;
  SetTimer(TIMER_POLL, kPollMs);
  SetTimer(TIMER_PUMP, kPumpStartMs);
}

void CEmergencyDownload::OnFileChosen(const std::string& path) {
  if (m_phase != IDLE)
    return;
  if (!OpenRomFile(m_view, m_reader, m_image, path))
    return;
  m_phase = READING;
  SetTimer(TIMER_READ, 0);
}

void CEmergencyDownload::OnReadTimer() {
  if (m_phase != READING)
    return;
  if (ReadRomLines(m_view, m_reader, m_image)) {
    SetTimer(TIMER_READ, 0);
    return;
  }
  m_phase = IDLE;
  if (m_view)
    m_view->SetStatusText("File Load End !");
}

void CEmergencyDownload::OnStart() {
  if (m_phase != IDLE || !CSoftVersion(m_image.GetVersion()).IsValid())
    return;
  if (m_view) {
    m_view->EnableButtons(false, false, false);
    m_view->SetProgress(0);
    m_view->SetStatusText(Text(10035));
  }
  m_image.StartChunks();
  // Requests of an ended run never go out again; the timer counter runs on.
  m_queue.Purge();
  SetTimer(TIMER_PUMP, kPumpStartMs);
  m_queue.m_outstanding = 0;
  m_queue.m_failed = false;
  m_sumMismatch = false;
  m_phase = ENTERING;
  m_queue.Add(MakeRequest(CMD_MAINTENANCE_MODE, kMaintenanceOn, kMaintenanceMs));
}

void CEmergencyDownload::OnCancel() {
  // Only while File Load is enabled: no file read and no run under way.
  if (m_phase != IDLE)
    return;
  m_timers.KillAll();
  if (m_view)
    m_view->EndDialog(ID_CANCEL);
}

void CEmergencyDownload::Fail(const std::string& text) {
  m_queue.Purge();
  SetTimer(TIMER_PUMP, kPumpStartMs);
  m_queue.m_failed = true;
  m_phase = IDLE;
  EnableAll();
  Show(text);
}

void CEmergencyDownload::FailLostLine() {
  CPbxFrame none;
  Fail(none.GetErrorText(LINK_LOST));
}

void CEmergencyDownload::OnTimer(int id) {
  KillTimer(id);
  switch (id) {
  case TIMER_READ:
    OnReadTimer();
    return;
  case TIMER_POLL:
    Poll();
    if (m_phase != DONE)
      SetTimer(TIMER_POLL, kPollMs);
    return;
  case TIMER_PUMP:
    if (m_queue.Pump() == CRequestQueue::PUMP_NO_LINK) {
      if (IsRunning())
        FailLostLine();
      else
        SetTimer(TIMER_PUMP, kPumpStartMs);
    }
    return;
  default:
    break;
  }
  if (!CRequestQueue::IsRequestTimer(id))
    return;
  if (m_queue.OnTimeOut(static_cast<uint32_t>(id)) == CRequestQueue::TIMEOUT_FAILED &&
      IsRunning()) {
    ZB_TRACE("emergency download: a request was not answered in time");
    Fail(Text(10099));
  }
}

void CEmergencyDownload::Poll() {
  CCommLink* link = Link();
  if (!link) {
    if (IsRunning())
      FailLostLine();
    return;
  }
  CPbxFrame buffer;
  link->ReadFrame(buffer);
  while (buffer.Remaining() >= kHeaderBytes && m_phase != DONE) {
    const size_t start = buffer.m_cursor;
    buffer.ParseHeader();
    // Past this frame, whether the handler read all of it, part of it or nothing.
    const size_t next = std::min(start + 2 + size_t{buffer.m_length}, buffer.Size());
    OnAnswer(buffer);
    buffer.m_cursor = static_cast<uint32_t>(std::max(next, start + 1));
  }
  // 1 to 5 bytes left over are dropped with the buffer.
  if (link->Mailbox().LineLost() && IsRunning())
    FailLostLine();
}

bool CEmergencyDownload::IssueChunk() {
  std::unique_ptr<CQueuedRequest> request = NextWrite();
  if (!request)
    return false;
  m_queue.Add(std::move(request));
  return true;
}

void CEmergencyDownload::OnAnswer(CPbxFrame& frame) {
  if ((m_view && !m_view->HasWindow()) || !IsRunning())
    return;
  DispatchAnswer(frame); // a frame not taken: the poll steps over it
}

void CEmergencyDownload::OnMaintenanceAnswer(CPbxFrame& frame, bool bad) {
  auto request = m_queue.TakeOldest(CMD_MAINTENANCE_MODE);
  if (!request)
    return;
  if (bad || frame.m_status != 0) {
    // Refused (nothing was erased or written) or damaged: asked again, three times in all.
    if (!m_queue.Retry(std::move(request)))
      Fail(Text(10099));
    return;
  }
  m_phase = ERASING;
  m_queue.Add(MakeRequest(CMD_ERASE, kEraseAll, kEraseMs));
}

void CEmergencyDownload::OnEraseAnswer(CPbxFrame& frame, bool bad) {
  auto request = m_queue.TakeOldest(CMD_ERASE);
  if (!request)
    return;
  if (bad || frame.m_status != 0) {
    if (!m_queue.Retry(std::move(request)))
      Fail(Text(10099));
    return;
  }
  if (m_sumMismatch) {
    // The exchange is erased again and needs a new download.
    Fail(Text(10100));
    return;
  }
  m_phase = WRITING;
  IssueChunk();
  ShowProgress();
}

void CEmergencyDownload::OnWriteAnswer(CPbxFrame& frame, bool damaged) {
  switch (CountWriteAnswer(frame, damaged)) {
  case WRITE_FAILED:
    Fail(Text(10099));
    return;
  case WRITE_DONE:
    break;
  default:
    return;
  }
  if (m_phase != WRITING)
    return;
  if (IssueChunk()) {
    ShowProgress();
    return;
  }
  if (m_queue.m_outstanding != 0)
    return; // the answers or time-outs of the writes still out decide
  m_phase = CHECKING;
  if (m_view)
    m_view->SetStatusText(Text(10077));
  m_queue.Add(MakeRequest(CMD_END_FLASH_WRITE, kEndOfWriting, kSumMs));
}

void CEmergencyDownload::OnSumAnswer(CPbxFrame& frame, bool bad) {
  auto request = m_queue.TakeOldest(CMD_END_FLASH_WRITE);
  if (!request)
    return;
  if (bad || frame.m_status != 0) {
    // A sum that was not read never counts as a mismatch: that would erase the exchange.
    if (!m_queue.Retry(std::move(request)))
      Fail(Text(10030));
    return;
  }
  uint16_t sum;
  frame.GetWord(sum);
  if (sum != m_image.GetImageSum()) {
    ZB_TRACE("emergency download: the exchange's sum %04X differs from the image's %04X", sum,
             m_image.GetImageSum());
    m_sumMismatch = true;
    m_phase = ERASING_AFTER_MISMATCH;
    m_queue.Add(MakeRequest(CMD_ERASE, kEraseAll, kEraseMs));
    return;
  }
  // Confirmed: the restart with all data cleared goes out at once and is not answered.
  m_phase = DONE;
  m_queue.Purge();
  zb::clock().sleepFor(std::chrono::milliseconds(kRestartPauseMs));
  if (CCommLink* link = Link()) {
    CPbxPacket restart(CMD_RESTART, ADDR_LOCAL);
    restart.PutByte(kRestartCleared);
    restart.Finish();
    link->SendPacket(restart);
  }
  m_timers.KillAll();
  Show(Text(10029));
  if (m_view)
    m_view->EndDialog(ID_OK);
}
