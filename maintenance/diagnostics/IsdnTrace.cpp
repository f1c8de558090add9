// sections: "ISDNTraceData"
// messages: 10097 10098 10099
#include "maintenance/diagnostics/IsdnTrace.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/SaveFile.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadTraceBlock(CPbxFrame& frame, std::array<uint8_t, 512>& block) {
  const size_t start = std::min<size_t>(frame.m_cursor, frame.Size());
  // The block is copied only if it is complete with its checksum byte behind it; otherwise the
  // caller's array is unchanged. The cursor moves on in both cases.
  const bool sound = !frame.IsDamaged() && frame.m_status == 0 &&
                     frame.m_dataLength == block.size() && frame.Remaining() > block.size();
  if (sound)
    std::memcpy(block.data(), frame.Data() + start, block.size());
  frame.m_cursor = static_cast<uint32_t>(std::max(frame.DataEnd(), start));
  return sound;
}

CIsdnTrace::CIsdnTrace(IView* view) : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

// A file still open here is put in place with the blocks it has; an error is dropped, as no
// message is shown from here.
CIsdnTrace::~CIsdnTrace() {
  if (m_fd >= 0)
    (void)PutInPlace();
}

void CIsdnTrace::RunDueTimers() {
  m_timers.RunDue();
  m_view->TimersChanged();
}

void CIsdnTrace::OnFileChosen(const std::string& path) {
  if (m_running || path.empty())
    return;
  struct stat st {};
  // The later rename needs write permission on the directory, not on the file it replaces, so a
  // write-protected file has to be refused here.
  if (::stat(path.c_str(), &st) == 0 && ::access(path.c_str(), W_OK) != 0) {
    UiBridge().MessageBox(SaveErrorText(path, FILE_ERR_ACCESS_DENIED), MsgIcon::Exclamation,
                          MB_OK_ONLY);
    return;
  }
  // Blocks go to a temporary file, so an existing file at path keeps its contents until PutInPlace
  // renames over it.
  const int fd = ::open(SaveTempPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    UiBridge().MessageBox(CreateErrorText(path, errno), MsgIcon::Exclamation, MB_OK_ONLY);
    return;
  }
  m_fd = fd;
  m_path = path;
  m_view->EnableButtons(false, true);
  m_view->SetProgress(0);
  m_block = 0;
  // Counted over the whole transfer: a block that arrives does not refill it.
  m_attempts = kAttempts;
  m_address = RequestAddress();
  m_running = true;
  m_run.Begin(CMD_READ_ISDN_TRACE);
  Request();
}

// Asks for block m_block, which is the same one again after a failed attempt. Without a link the
// timer is still set, so the missing line shows up as a time-out and goes through Retry.
void CIsdnTrace::Request() {
  if (CCommLink* link = GetCommLink(LINK_SERIAL, 0)) {
    CPbxPacket packet(CMD_READ_ISDN_TRACE, m_address);
    packet.PutWord(static_cast<uint16_t>(m_block));
    packet.Finish();
    link->SendPacket(packet);
  }
  m_run.Sent(kBlockMs);
  m_timers.Set(TIMER_BLOCK, kBlockMs);
  m_view->TimersChanged();
}

// Called with m_block already advanced. While blocks are left the pause after a block applies,
// after the last one the pause that ends the run; with no pause OnQuiet follows at once.
void CIsdnTrace::NextBlock() {
  const int wait = m_block < kBlocks ? m_run.BlockDone() : m_run.RunDone();
  if (wait > 0) {
    m_timers.Set(TIMER_QUIET, wait);
    m_view->TimersChanged();
    return;
  }
  OnQuiet();
}

void CIsdnTrace::OnQuiet() {
  // If part of the pause is still left, the timer is set again for the rest and nothing is sent.
  if (const int left = m_run.WaitLeft(); left > 0) {
    m_timers.Set(TIMER_QUIET, left);
    m_view->TimersChanged();
    return;
  }
  if (m_block < kBlocks) {
    Request();
    return;
  }
  const CLngSection* s = FindLngSection("ISDNTraceData");
  Finish(true, s ? s->GetValue("DoneMsg", "") : std::string());
}

void CIsdnTrace::Retry(int message) {
  // The count includes the first request: a start value of 3 would allow two repeats. When it is
  // used up, Finish still puts the blocks received so far in place.
  if (--m_attempts > 0) {
    Request();
    return;
  }
  Finish(true, GetMessageText(message));
}

void CIsdnTrace::OnTimer(int id) {
  m_timers.Kill(id);
  // A timer that comes due after the transfer has ended does nothing.
  if (!m_running)
    return;
  if (id == TIMER_BLOCK) {
    m_run.TimedOut();
    Retry(10099);
  } else if (id == TIMER_QUIET) {
    OnQuiet();
  }
}

// The order is sync, close, rename: the data must be on disk before the file takes its final name.
// The first error is the one reported, and after it the temporary file is removed and the older
// file stays. Returns an empty text on success or when no file is open.
std::string CIsdnTrace::PutInPlace() {
  if (m_fd < 0)
    return std::string();
  // EINVAL is let through, as fsync gives it for files that do not support syncing.
  int cause = ::fsync(m_fd) != 0 && errno != EINVAL ? FileErrorCauseFromErrno(errno) : 0;
  if (::close(m_fd) != 0 && cause == 0)
    cause = FileErrorCauseFromErrno(errno);
  m_fd = -1;
  const std::string temp = SaveTempPath(m_path);
  if (cause == 0 && ::rename(temp.c_str(), m_path.c_str()) != 0)
    cause = FileErrorCauseFromErrno(errno);
  if (cause == 0)
    return std::string();
  ::unlink(temp.c_str());
  return SaveErrorText(m_path, cause);
}

// The counterpart of PutInPlace: closes and deletes the temporary file without touching the one at
// m_path.
void CIsdnTrace::Discard() {
  if (m_fd < 0)
    return;
  ::close(m_fd);
  m_fd = -1;
  ::unlink(SaveTempPath(m_path).c_str());
}

// The timers, the running flag and the file are settled before a message box opens, so nothing of
// the transfer is pending while the user reads. A save error is shown after the result text.
void CIsdnTrace::Finish(bool saveEnabled, const std::string& text) {
  m_timers.KillAll();
  m_view->TimersChanged();
  m_running = false;
  m_run.Stop();
  const std::string error = PutInPlace();
  m_view->EnableButtons(saveEnabled, true);
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
  if (!error.empty())
    UiBridge().MessageBox(error, MsgIcon::Exclamation, MB_OK_ONLY);
}

// Closing during a transfer keeps the blocks received so far under the chosen name. With no file
// open PutInPlace returns an empty text and no box appears.
void CIsdnTrace::OnClose() {
  m_timers.KillAll();
  m_running = false;
  m_run.Stop();
  const std::string error = PutInPlace();
  if (!error.empty())
    UiBridge().MessageBox(error, MsgIcon::Exclamation, MB_OK_ONLY);
}

void CIsdnTrace::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
    const std::string text = frame.GetErrorText(frame.m_status);
    if (m_running) {
      // Ends the transfer without a retry and leaves saving disabled; what was received is still
      // put in place.
      Finish(false, text);
    } else {
      UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
    }
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_command != CMD_READ_ISDN_TRACE || !m_running)
    return; // not ours, or no transfer
  const CBlockRun::Verdict verdict = m_run.OnAnswer();
  // An answer that is not to be taken is passed over by moving the cursor. The block timer goes on
  // running, unless the TWICE verdict abandons the transfer.
  if (verdict != CBlockRun::TAKE) {
    frame.m_cursor = static_cast<uint32_t>(std::max<size_t>(frame.DataEnd(), frame.m_cursor));
    if (verdict == CBlockRun::TWICE)
      Abandon(GetMessageText(10097));
    return;
  }
  m_timers.Kill(TIMER_BLOCK);
  std::array<uint8_t, kBlockBytes> block{};
  if (!ReadTraceBlock(frame, block)) {
    Retry(10098);
    return;
  }
  // The position follows from the block number: block 3 starts at 3 * 512 = 1536. The cast comes
  // first, so the product is formed as off_t.
  const off_t at = static_cast<off_t>(m_block) * kBlockBytes;
  size_t done = 0;
  int cause = 0;
  // pwrite may write less than asked, so the loop goes on from done until the block is complete.
  // An interrupted call is repeated.
  while (done < block.size()) {
    const ssize_t n =
        ::pwrite(m_fd, block.data() + done, block.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk.
      cause = n < 0 ? FileErrorCauseFromErrno(errno) : FILE_ERR_DISK_FULL;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (cause != 0) {
    Abandon(SaveErrorText(m_path, cause), MsgIcon::Exclamation);
    return;
  }
  // Advanced only after the whole block is written, which is why a retry asks for the same block.
  ++m_block;
  m_view->SetProgress(m_block);
  NextBlock();
}

// Unlike Finish, drops what was received. It serves write errors and the TWICE verdict, and
// enables both buttons so that a new transfer can be started.
void CIsdnTrace::Abandon(const std::string& text, MsgIcon icon) {
  // The older file stays as it was.
  Discard();
  m_timers.KillAll();
  m_running = false;
  m_run.Stop();
  m_view->TimersChanged();
  m_view->EnableButtons(true, true);
  UiBridge().MessageBox(text, icon, MB_OK_ONLY);
}
