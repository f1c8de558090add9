// messages: 10034 10036 10081
#include "maintenance/DownloadMachine.h"

#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SoftVersion.h"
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
  ++m_queue.m_outstanding;
  auto packet = std::make_unique<CPbxPacket>(CMD_WRITE_FLASH, m_address);
  packet->PutWord(length);
  packet->PutDword(address);
  packet->m_params.insert(packet->m_params.end(), bytes, bytes + length);
  packet->Finish();
  return std::make_unique<CQueuedRequest>(std::move(packet), kWriteMs);
}

void CDownloadMachine::ShowProgress() {
  uint32_t total = m_image.GetTotalLength();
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
    OnSumAnswer(frame, damaged || frame.m_dataLength < 2);
    return true;
  default:
    return false;
  }
}

std::unique_ptr<CQueuedRequest> CDownloadMachine::TakeWriteRequest(CPbxFrame& frame, bool damaged) {
  if (damaged || frame.m_dataLength < 4)
    return m_queue.TakeOldest(CMD_WRITE_FLASH);
  uint32_t address;
  frame.GetDword(address);
  return m_queue.TakeByAddress(address);
}
