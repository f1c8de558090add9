// messages: 10029 10030 10034 10035 10077 10098 10099 10100 10101
#include "maintenance/software/Pc2PbxDownload.h"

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

std::string Text(int id) {
  return GetMessageText(id);
}

} // namespace

CPc2PbxDownload::CPc2PbxDownload(IView* view, CRomSoftReader& reader, CRomImage& image)
    : CFlashDownload(view, reader, image, TIMER_PUMP, TIMER_FLUSH, 31) {}

CPc2PbxDownload::~CPc2PbxDownload() = default;

void CPc2PbxDownload::OnInitDialog() {
  int kind = FrameState().m_connKind;
  m_address = RequestAddress();
  CCommLink* link = CurrentCommLink();
  // Without a link the speed code counts as 0, so an interval is still set.
  SetSendInterval(SendIntervalFor(kind, link ? link->m_speedCode : 0));
  if (m_view) {
    m_view->SetFileText(m_reader.GetFileName() + "\n" + m_image.GetVersion());
    m_view->EnableButtons(true, CSoftVersion(m_image.GetVersion()).IsValid(), true);
  }
  m_queue.m_timerCounter = 0;
  SetTimer(TIMER_PUMP, kPumpStartMs);
}

void CPc2PbxDownload::OnFileChosen(const std::string& path) {
  if (IsRunning() || m_phase == READING)
    return;
  if (!OpenRomFile(m_view, m_reader, m_image, path))
    return;
  m_phase = READING;
  // Reading is done in portions from a timer of 0 ms, so the dialog can handle other events in
  // between. READING keeps Start and Cancel from acting meanwhile.
  SetTimer(TIMER_READ, 0);
}

void CPc2PbxDownload::OnReadTimer() {
  if (m_phase != READING)
    return;
  // A true result means that more lines remain and the timer is armed again; otherwise the phase
  // returns to IDLE, which lets a run start.
  if (ReadRomLines(m_view, m_reader, m_image))
    SetTimer(TIMER_READ, 0);
  else
    m_phase = IDLE;
}

void CPc2PbxDownload::OnStart() {
  // The version is tested here as well as for the button, so a call that does not come from an
  // enabled button cannot start a run without a valid image version.
  if (IsRunning() || m_phase == READING || m_phase == DEAD_END ||
      !CSoftVersion(m_image.GetVersion()).IsValid())
    return;
  if (m_view)
    m_view->EnableButtons(false, false, false);
  // Requests of an earlier run may still be out; their late answers find nothing to take.
  ClearQueue();
  m_queue.m_timerCounter = 0;
  // While the flash phase runs, GetPhase derives its result from the flash step; m_phase is what
  // it reports once that phase stops.
  m_phase = IDLE;
  StartFlash();
}

void CPc2PbxDownload::OnCancel() {
  if (IsRunning() || m_phase == READING)
    return;
  m_timers.KillAll();
  if (m_view)
    m_view->EndDialog(ID_CANCEL);
}

void CPc2PbxDownload::ClearQueue() {
  // The flash phase is stopped before its requests are dropped. The pump is then armed again,
  // unlike in DeadEnd, because another run may follow.
  StopFlash();
  m_queue.Purge();
  SetTimer(TIMER_PUMP, kPumpStartMs);
}

void CPc2PbxDownload::Fail(int messageId) {
  // Nothing of the ended run goes out any more, nor fails a second time.
  ClearQueue();
  m_phase = IDLE;
  EnableAll();
  Show(Text(messageId));
}

void CPc2PbxDownload::DeadEnd(const std::string& text) {
  StopFlash();
  m_queue.Purge();
  // DEAD_END makes OnStart refuse a further run, which fits the buttons below: only the last one
  // stays enabled.
  m_phase = DEAD_END;
  Show(text);
  if (m_view)
    m_view->EnableButtons(false, false, true);
}

void CPc2PbxDownload::CheckPump(int pumpResult) {
  if (pumpResult == CRequestQueue::PUMP_NO_LINK)
    OnFlashLinkLost();
}

void CPc2PbxDownload::OnFlashLinkLost() {
  CPbxFrame none;
  DeadEnd(none.GetErrorText(LINK_LOST));
}

void CPc2PbxDownload::OnFlashFailed(int messageId) {
  Fail(messageId);
}

void CPc2PbxDownload::OnFlashLeft() {
  // The exchange has left maintenance mode in both cases; the sum comparison made earlier only
  // selects the closing message.
  int id = SumMismatch() ? 10100 : 10029;
  m_phase = IDLE;
  if (m_view)
    m_view->SetStatusText(Text(id));
  EnableAll();
  Show(Text(id));
}

void CPc2PbxDownload::OnTimer(int id) {
  // Timers are one-shot: this one is removed first, so that a handler can arm the same id again.
  KillTimer(id);
  switch (id) {
  case TIMER_READ:
    OnReadTimer();
    return;
  case TIMER_PUMP:
    CheckPump(m_queue.Pump());
    return;
  case TIMER_FLUSH:
    OnFlushTimer();
    return;
  default:
    break;
  }
  if (!CRequestQueue::IsRequestTimer(id))
    return;
  // A request may fail for good after its run has ended; without the IsRunning test that would
  // raise a message for a run that is already over.
  if (m_queue.OnTimeOut(static_cast<uint32_t>(id)) == CRequestQueue::TIMEOUT_FAILED &&
      IsRunning()) {
    ZB_TRACE("download: a request was not answered in time");
    Fail(10099);
  }
}

void CPc2PbxDownload::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    // After a dead end the message has been shown once, so further error answers are ignored.
    if (m_phase == DEAD_END)
      return;
    DeadEnd(frame.GetErrorText(frame.m_status));
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_kind == KIND_PROGRESS)
    return;
  // The end is computed before the dispatch, which may move the cursor, and is limited to the
  // frame. With the cursor at 6 and a length of 4, data and checksum would end at 11; a frame of
  // 10 bytes gives 10.
  size_t end = std::min<size_t>(frame.m_cursor + size_t{frame.m_dataLength} + 1, frame.Size());
  if (!DispatchAnswer(frame))
    return; // not ours: left as it is
  // Data and checksum consumed, whatever the step read.
  frame.m_cursor = static_cast<uint32_t>(end);
}
