// messages: 10029 10030 10034 10035 10077 10098 10099 10100 10101
#include "maintenance/Pc2PbxDownload.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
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

constexpr uint8_t kMaintenanceOff = 0;
constexpr uint8_t kEraseAfterMismatch = 0xFD;
constexpr uint8_t kEndOfWriting = 2;

// This erase gets 30 s to be answered, against the 300 s of the full erase before writing.
constexpr uint32_t kEraseAfterMismatchMs = 30000;

std::string Text(int id) {
  return GetMessageText(id);
}

} // namespace

// The 31 ms holds only until OnInitDialog sets the interval for the actual connection.
CPc2PbxDownload::CPc2PbxDownload(IView* view, CRomSoftReader& reader, CRomImage& image)
    : CDownloadMachine(view, reader, image, TIMER_PUMP, 31) {}

CPc2PbxDownload::~CPc2PbxDownload() = default;

bool CPc2PbxDownload::BurstMode(int connKind, const std::string& localVersion,
                                const std::string& remoteVersion) {
  switch (connKind) {
  case CONN_LOCAL:
    return true;
  case CONN_REMOTE:
    return CSoftVersion(localVersion).IsOneOrLater() && CSoftVersion(remoteVersion).IsOneOrLater();
  case CONN_DIRECT:
    return CSoftVersion(remoteVersion).IsOneOrLater();
  // A kind not listed falls back to single mode, with one write out at a time.
  default:
    return false;
  }
}

// A direct connection gets kDirectIntervalMs whatever the link's pause; otherwise a pause of 53
// gives 53, and 0, as OnInitDialog passes without a link, gives 31.
int CPc2PbxDownload::SendIntervalFor(int connKind, int speedPause) {
  if (connKind == CONN_DIRECT)
    return kDirectIntervalMs;
  return speedPause > 0 ? speedPause : 31;
}

void CPc2PbxDownload::OnInitDialog() {
  int kind = FrameState().m_connKind;
  m_address = ConnectedAddress();
  CCommLink* link = CurrentCommLink();
  m_sendInterval = SendIntervalFor(kind, link ? link->m_speedCode : 0);
  m_queue.SetSendInterval(m_sendInterval);
  if (m_view) {
    m_view->SetFileText(m_reader.GetFileName() + "\n" + m_image.GetVersion());
    m_view->EnableButtons(true, CSoftVersion(m_image.GetVersion()).IsValid(), true);
  }
  m_queue.m_timerCounter = 0;
  SetTimer(TIMER_PUMP, kPumpStartMs);
}

void CPc2PbxDownload::OnFileChosen(const std::string& path) {
  // Loading clears the image, so it must not happen while a run is still taking chunks from it.
  if (IsRunning() || m_phase == READING)
    return;
  if (!OpenRomFile(m_view, m_reader, m_image, path))
    return;
  m_phase = READING;
  SetTimer(TIMER_READ, 0);
}

void CPc2PbxDownload::OnReadTimer() {
  if (m_phase != READING)
    return;
  // Each step arms the timer for the next instead of looping, so the dialog can handle events
  // between steps.
  if (ReadRomLines(m_view, m_reader, m_image))
    SetTimer(TIMER_READ, 0);
  else
    m_phase = IDLE;
}

void CPc2PbxDownload::OnStart() {
  if (IsRunning() || m_phase == READING || m_phase == DEAD_END ||
      !CSoftVersion(m_image.GetVersion()).IsValid())
    return;
  if (m_view) {
    m_view->EnableButtons(false, false, false);
    m_view->SetProgress(0);
    m_view->SetStatusText(Text(10035));
  }
  // Goes back to the first chunk, so that a second run does not carry on where an earlier one
  // stopped.
  m_image.StartChunks();
  // Requests of an earlier run may still be out; their late answers find nothing to take.
  ClearQueue();
  m_queue.m_outstanding = 0;
  // Left set from an earlier run, this flag would make OnWriteAnswer merely count answers and
  // never issue the next chunk.
  m_queue.m_failed = false;
  m_sumMismatch = false;
  m_queue.m_timerCounter = 0;
  m_phase = ENTERING;
  // Only this first request is queued here; each answer handler queues the step that follows, so
  // the run advances with the answers.
  m_queue.Add(MakeRequest(CMD_MAINTENANCE_MODE, kMaintenanceOn, kMaintenanceMs));
}

void CPc2PbxDownload::OnCancel() {
  // The dialog cannot be closed while a run is between its first request and its end.
  if (IsRunning() || m_phase == READING)
    return;
  m_timers.KillAll();
  if (m_view)
    m_view->EndDialog(ID_CANCEL);
}

void CPc2PbxDownload::ClearQueue() {
  m_queue.Purge();
  m_timers.Kill(TIMER_FLUSH);
  // The pump is armed again so that requests queued later, such as the first of a new run, get
  // sent.
  SetTimer(TIMER_PUMP, kPumpStartMs);
}

void CPc2PbxDownload::Fail(int messageId) {
  // Nothing of the ended run goes out any more, nor fails a second time.
  ClearQueue();
  // The phase and buttons are settled before the message is shown, so whatever runs meanwhile
  // finds the run ended.
  m_phase = IDLE;
  EnableAll();
  Show(Text(messageId));
}

// Unlike Fail, this does not arm the pump again and leaves only Cancel enabled; OnStart refuses
// this phase.
void CPc2PbxDownload::DeadEnd(const std::string& text) {
  m_queue.Purge();
  m_timers.Kill(TIMER_FLUSH);
  m_phase = DEAD_END;
  Show(text);
  if (m_view)
    m_view->EnableButtons(false, false, true);
}

void CPc2PbxDownload::CheckPump(int pumpResult) {
  if (pumpResult == CRequestQueue::PUMP_NO_LINK) {
    // The empty frame serves only to look up the text for a lost link.
    CPbxFrame none;
    DeadEnd(none.GetErrorText(LINK_LOST));
  }
}

void CPc2PbxDownload::OnTimer(int id) {
  // Killed before it is handled, so that a handler can arm the same timer again, as OnReadTimer
  // does.
  KillTimer(id);
  switch (id) {
  case TIMER_READ:
    OnReadTimer();
    return;
  case TIMER_PUMP:
    CheckPump(m_queue.Pump());
    return;
  case TIMER_FLUSH:
    m_queue.RequeueAll();
    return;
  default:
    break;
  }
  // Multiples of 16 from 16 up are request time-outs and go to the queue under that id: 32 is one,
  // 40 is not.
  if (id < 16 || id % 16 != 0)
    return;
  // The queue handles the time-out in any phase, but only a run still going is failed by it.
  if (m_queue.OnTimeOut(static_cast<uint32_t>(id)) == CRequestQueue::TIMEOUT_FAILED &&
      IsRunning()) {
    ZB_TRACE("download: a request was not answered in time");
    Fail(10099);
  }
}

bool CPc2PbxDownload::IssueChunk(bool sendNow) {
  // NextWrite has already raised the outstanding count, so each issued chunk must be counted off
  // once in OnWriteAnswer.
  std::unique_ptr<CQueuedRequest> request = NextWrite();
  if (!request)
    return false;
  if (sendNow)
    CheckPump(m_queue.SendNow(std::move(request)));
  else
    m_queue.Add(std::move(request));
  // True means a chunk was issued, even if SendNow found no link and ended in DeadEnd; callers
  // check m_phase for that.
  return true;
}

void CPc2PbxDownload::StartWriting() {
  const CFrameState& frame = FrameState();
  m_burst = BurstMode(frame.m_connKind, frame.m_localVersion, frame.m_remoteVersion);
  m_phase = WRITING;
  if (!m_burst) {
    IssueChunk(false);
  } else {
    // An image of fewer than three chunks ends the loop early, and a lost link ends it through the
    // phase. The pause keeps the send interval that direct sending would otherwise skip.
    for (int i = 0; i < 3 && m_phase == WRITING; ++i) {
      if (!IssueChunk(true))
        break;
      zb::clock().sleepFor(std::chrono::milliseconds(m_sendInterval));
    }
  }
  if (m_phase == WRITING)
    ShowProgress();
}

void CPc2PbxDownload::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    if (m_phase == DEAD_END)
      return;
    DeadEnd(frame.GetErrorText(frame.m_status));
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_kind == KIND_PROGRESS)
    return;
  // Worked out before dispatch because the handlers move the cursor as they read. The 1 is the
  // checksum, and the limit covers a frame cut short: cursor 8, length 2 and size 10 give 10, not
  // 11.
  size_t end = std::min<size_t>(frame.m_cursor + size_t{frame.m_dataLength} + 1, frame.Size());
  if (!DispatchAnswer(frame))
    return; // not ours: left as it is
  // Data and checksum consumed, whatever the step read.
  frame.m_cursor = static_cast<uint32_t>(end);
}

void CPc2PbxDownload::OnMaintenanceAnswer(CPbxFrame& frame, bool bad) {
  auto request = m_queue.TakeOldest(CMD_MAINTENANCE_MODE);
  if (!request)
    return;
  // One command both enters and leaves maintenance mode, so the request's own parameter tells
  // which was answered. It is read before Retry takes the request over.
  bool entering = request->m_packet->m_params.at(0) == kMaintenanceOn;
  if (bad) {
    if (!m_queue.Retry(std::move(request)))
      Fail(entering ? 10101 : 10098);
    return;
  }
  if (entering) {
    if (frame.m_status != kMaintenanceOn) {
      // The exchange stays in normal operation: nothing was erased or written.
      Fail(10101);
      return;
    }
    m_phase = ERASING;
    m_queue.Add(MakeRequest(CMD_ERASE, kEraseAll, kEraseMs));
    return;
  }
  // The same leaving step ends both outcomes, and the mismatch flag picks the message.
  int id = m_sumMismatch ? 10100 : 10029;
  m_phase = IDLE;
  if (m_view)
    m_view->SetStatusText(Text(id));
  EnableAll();
  Show(Text(id));
}

void CPc2PbxDownload::OnEraseAnswer(CPbxFrame& frame, bool bad) {
  auto request = m_queue.TakeOldest(CMD_ERASE);
  if (!request)
    return;
  if (bad || frame.m_status != 0) {
    if (!m_queue.Retry(std::move(request)))
      Fail(10098);
    return;
  }
  // Both erases are answered here; the flag tells the one after a mismatch, which must lead to
  // leaving and not to writing again.
  if (m_sumMismatch) {
    m_phase = LEAVING;
    m_queue.Add(MakeRequest(CMD_MAINTENANCE_MODE, kMaintenanceOff, kMaintenanceMs));
    ShowProgress();
    return;
  }
  StartWriting();
}

void CPc2PbxDownload::OnWriteAnswer(CPbxFrame& frame, bool damaged) {
  std::unique_ptr<CQueuedRequest> request = TakeWriteRequest(frame, damaged);
  if (!request)
    return; // no write still issued has it: counted already, or never written
  // Once a write has failed for good, later answers only lower the count; nothing is retried or
  // issued.
  if (m_queue.m_failed) {
    --m_queue.m_outstanding;
    return;
  }
  if (damaged || frame.m_status != 0) {
    // A retried write is still outstanding, so the count drops only when no tries are left.
    if (!m_queue.Retry(std::move(request))) {
      --m_queue.m_outstanding;
      m_queue.m_failed = true;
      Fail(10030);
    }
    return;
  }
  request.reset();
  --m_queue.m_outstanding;
  if (m_phase != WRITING)
    return;
  // One answer releases one new chunk, which keeps three writes in flight in burst mode and one in
  // single mode.
  if (IssueChunk(false)) {
    ShowProgress();
    return;
  }
  // No chunks are left but some writes are unanswered. If three are out, the answers leave 2, 1
  // and 0: the first two arm the flush timer, which requeues what is still awaited, and the third
  // goes on to the sum.
  if (m_queue.m_outstanding != 0) {
    SetTimer(TIMER_FLUSH, kFlushMs);
    return;
  }
  KillTimer(TIMER_FLUSH);
  m_phase = CHECKING;
  if (m_view)
    m_view->SetStatusText(Text(10077));
  m_queue.Add(MakeRequest(CMD_END_FLASH_WRITE, kEndOfWriting, kSumMs));
}

void CPc2PbxDownload::OnSumAnswer(CPbxFrame& frame, bool bad) {
  auto request = m_queue.TakeOldest(CMD_END_FLASH_WRITE);
  if (!request)
    return;
  if (bad) {
    // A sum that was not read must never count as a mismatch: that would erase the standby.
    if (!m_queue.Retry(std::move(request)))
      Fail(10098);
    return;
  }
  uint16_t sum;
  // DispatchAnswer marks a sum answer without its two bytes as bad, so the word is present here.
  frame.GetWord(sum);
  if (sum == m_image.GetImageSum()) {
    m_phase = LEAVING;
    m_queue.Add(MakeRequest(CMD_MAINTENANCE_MODE, kMaintenanceOff, kMaintenanceMs));
    return;
  }
  ZB_TRACE("download: the exchange's sum %04X differs from the image's %04X", sum,
           m_image.GetImageSum());
  // Set before the erase is queued, because OnEraseAnswer and the final message both depend on it.
  m_sumMismatch = true;
  m_phase = ERASING_AFTER_MISMATCH;
  m_queue.Add(MakeRequest(CMD_ERASE, kEraseAfterMismatch, kEraseAfterMismatchMs));
}
