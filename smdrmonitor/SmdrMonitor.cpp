/*
 * Shows received bytes as lines in a view and, while capturing, writes the same bytes to a file.
 * OnDataArrived reads the link and hands the bytes to TakeBytes, which feeds the view and the
 * capture file separately. m_state decides whether bytes are written, and m_fd is -1 when no file
 * is open. The menu follows m_state through calls to the view.
 */
#include "smdrmonitor/SmdrMonitor.h"

#include "link/CommLink.h"
#include "link/PbxFrame.h"
#include "shell/FrameState.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CSmdrMonitor::CSmdrMonitor(IView* view) : m_view(view) {}

CSmdrMonitor::~CSmdrMonitor() {
  CloseFile();
}

void CSmdrMonitor::OnInitDialog(CCommLink* link) {
  m_path.clear();
  m_state = STATE_IDLE;
  m_view->SetCaptureMenu(m_state);
  if (m_capturestart)
    OnCaptureStart();
  if (link != nullptr) {
    link->SetDtr();
    m_cts = link->IsCtsOn();
  }
}

void CSmdrMonitor::OnDataArrived(CCommLink* link) {
  if (link == nullptr)
    return;
  const bool cts = link->IsCtsOn();
  // Only a change from off to on resets the speed, which is why the last state is kept in m_cts.
  if (cts && !m_cts)
    link->SetSpeed(0); // the line came back: the stored settings again
  m_cts = cts;
  CPbxFrame buffer;
  if (link->ReadRaw(buffer) <= 0 || buffer.Size() == 0)
    return;
  TakeBytes(buffer.Data(), buffer.Size());
}

void CSmdrMonitor::TakeBytes(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    // CR alone ends a line. An unfinished line waits in m_line for the next call, so a line may
    // arrive in several blocks.
    if (b == 0x0A)
      continue;
    if (b != 0x0D) {
      m_line += static_cast<char>(b);
      continue;
    }
    // The oldest line leaves both m_lines and the view, keeping the two in step.
    if (m_lines.size() >= kMaxLines) {
      m_lines.pop_front();
      m_view->RemoveFirstLine();
    }
    m_lines.push_back(m_line);
    m_view->AppendLine(m_line);
    m_view->SelectLastLine();
    m_line.clear();
  }
  // The file gets the block unchanged, including LF and unfinished lines. While paused, bytes are
  // shown but not written.
  if (m_state == STATE_CAPTURING && m_fd >= 0) {
    const int cause = WriteFileBytes(m_fd, reinterpret_cast<const char*>(bytes), count);
    if (cause != 0)
      FailCapture(cause);
  }
}

void CSmdrMonitor::OnCaptureStart() {
  const std::string path = m_view->ChooseCaptureFile();
  if (path.empty()) {
    // When the capture was to start with the dialog, choosing no file also ends the dialog.
    if (m_capturestart)
      m_view->EndDialog(ID_OK);
    m_state = STATE_IDLE;
    m_view->SetCaptureMenu(m_state);
    return;
  }
  m_path = path;
  m_state = STATE_CAPTURING;
  m_view->SetCaptureMenu(m_state);
  m_view->UpdateCaptureItems(m_state);
  CloseFile();
  m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_fd < 0)
    FailCapture(FileErrorCauseFromErrno(errno));
}

void CSmdrMonitor::FailCapture(int cause) {
  // Closed before the message box, so a block taken while it is open finds m_fd at -1 and is not
  // written, though m_state still says capturing.
  CloseFile();
  std::string text = FileErrorText(cause, m_path);
  if (text.empty())
    text = FileErrorText(FILE_ERR_GENERIC, m_path);
  UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
  m_state = STATE_IDLE;
  m_view->SetCaptureMenu(m_state);
}

void CSmdrMonitor::OnCaptureStop() {
  CloseFile();
  m_state = STATE_IDLE;
  m_view->SetCaptureMenu(m_state);
}

void CSmdrMonitor::OnCapturePause() {
  // The file stays open, so a restart goes on writing after the bytes already there.
  m_state = STATE_PAUSED;
  m_view->UpdateCaptureItems(m_state);
}

void CSmdrMonitor::OnCaptureRestart() {
  m_state = STATE_CAPTURING;
  m_view->UpdateCaptureItems(m_state);
}

void CSmdrMonitor::OnExit() {
  m_state = STATE_IDLE;
  CloseFile();
  m_view->EndDialog(ID_OK);
}

void CSmdrMonitor::CloseFile() {
  if (m_fd >= 0)
    ::close(m_fd);
  m_fd = -1;
}
