/*
 * Copies an exchange's program memory block by block into a text file, driven by timers and
 * incoming frames. OnStart opens a temporary file and arms the send timer; SendRequest asks for
 * the block at m_next, and OnFrame passes an accepted answer on to be summed, written and counted.
 * The block rule in m_run then decides whether the next request goes out at once or after a quiet
 * wait, until Finish writes the closing lines and renames the file. m_next moves only after a
 * block is written, so a retry asks for the same block again. Failures during a run meet in Fail,
 * which stops the timers and removes the temporary file.
 */
#include "maintenance/software/Pbx2PcUpload.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/RomImage.h"
#include "platform/core/Trace.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Text(int id) {
  return GetMessageText(id);
}

void Show(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
}

} // namespace

CPbx2PcUpload::CPbx2PcUpload(IView* view)
    : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

// Destroying the object in the middle of a run also removes the unfinished temporary file.
CPbx2PcUpload::~CPbx2PcUpload() {
  CloseTemp(false);
}

// For the standby system the address must not lie below kStandbyBase, or the unsigned subtraction
// wraps. Example: 0x400200 becomes 0x000200.
uint32_t CPbx2PcUpload::FileAddress(int system, uint32_t address) {
  return system == SYSTEM_STANDBY ? address - kStandbyBase : address;
}

void CPbx2PcUpload::OnInitDialog() {
  if (!m_view)
    return;
  m_view->EnableButtons(true, false);
  m_view->SetStatusText(Text(10033));
  m_view->SetFileText(m_path);
}

void CPbx2PcUpload::OnFileChosen(const std::string& path) {
  // The path must stay fixed during a run, because Finish renames the temporary file to m_path.
  if (m_running || path.empty())
    return;
  m_path = path;
  if (m_view) {
    m_view->SetFileText(path);
    m_view->SetStatusText(Text(10051));
    m_view->EnableButtons(true, true);
  }
}

void CPbx2PcUpload::RunDueTimers() {
  m_timers.RunDue();
  if (m_view)
    m_view->TimersChanged();
}

void CPbx2PcUpload::OnStart(int system) {
  if (m_running || m_path.empty())
    return;
  m_system = system == SYSTEM_STANDBY ? SYSTEM_STANDBY : SYSTEM_ACTIVE;
  m_runStatus = Text(10052);
  if (m_view) {
    m_view->EnableButtons(false, false);
    m_view->SetStatusText(m_runStatus);
    m_view->SetProgress(0);
  }
  // The file first: when it cannot be made, nothing is asked of the exchange.
  m_tempPath = m_path + ".XXXXXX";
  // mkstemp replaces the six X characters in place, so m_tempPath then holds the real name. The
  // file lies in the directory of the target, which lets the later rename replace it within one
  // file system.
  m_fd = ::mkstemp(m_tempPath.data());
  if (m_fd < 0) {
    // errno is read first, before another call can overwrite it.
    int cause = FileErrorCauseFromErrno(errno);
    // No file was made, so the name is cleared to keep CloseTemp from unlinking it.
    m_tempPath.clear();
    Fail(FileErrorText(cause, m_path));
    return;
  }
  // mkstemp creates the file for its owner only, so the usual permissions are set by hand. The
  // mask can be read only by setting it, hence the second call that restores it. A mask of 022
  // gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(m_fd, 0666 & ~mask);
  m_running = true;
  m_cancel = false;
  m_run.Begin(CMD_READ_MEMORY);
  m_sum = 0;
  m_next = m_system == SYSTEM_STANDBY ? kStandbyBase : 0;
  // The end is exclusive: 0x280000 for the active system and 0x680000 for the standby, in both
  // cases 5120 blocks of 512 bytes.
  m_end = m_next + kSystemSize;
  m_writer = CSRecordWriter();
  m_retriesLeft = kSends;
  m_sent = 0;
  m_address = RequestAddress();
  // WriteOut has already ended the run through Fail when it returns false, so callers just return.
  if (!WriteOut(CSRecordWriter::HeaderLine()))
    return;
  m_timers.Set(TIMER_SEND, 0);
  if (m_view)
    m_view->TimersChanged();
}

void CPbx2PcUpload::OnCancel() {
  if (m_running) {
    m_cancel = true;
    return;
  }
  m_timers.KillAll();
  if (m_view)
    m_view->EndDialog(ID_CANCEL);
}

void CPbx2PcUpload::OnTimer(int id) {
  // The timer is killed before its work is done, because that work may set the same id again.
  m_timers.Kill(id);
  if (!m_running)
    return;
  if (id == TIMER_SEND) {
    SendRequest();
  } else if (id == TIMER_ANSWER) {
    m_run.TimedOut();
    UseRetry(10099);
  } else if (id == TIMER_QUIET) {
    OnQuiet();
  }
  if (m_view)
    m_view->TimersChanged();
}

void CPbx2PcUpload::SendRequest() {
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  if (!link) {
    // As for a lost line.
    CPbxFrame none;
    Fail(none.GetErrorText(LINK_LOST));
    if (m_view)
      m_view->EndDialog(ID_CANCEL);
    return;
  }
  // The packet is built from m_next each time, so the same code serves a first request and a
  // repeat.
  CPbxPacket packet(CMD_READ_MEMORY, m_address);
  packet.PutWord(kBlockSize);
  packet.PutDword(m_next);
  packet.Finish();
  link->SendPacket(packet);
  ++m_sent;
  m_run.Sent(kAnswerMs);
  m_timers.Set(TIMER_ANSWER, kAnswerMs);
}

void CPbx2PcUpload::UseRetry(int message) {
  // The counter starts at 3: the first and second failures leave 2 and 1 and send again, the third
  // leaves 0 and ends the run. The count is tested before the cancel, so after the last send the
  // cause of the failure is shown rather than the cancel text.
  if (--m_retriesLeft <= 0) {
    Fail(Text(message));
  } else if (m_cancel) {
    Fail(Text(10054));
  } else {
    m_timers.Set(TIMER_SEND, 0);
  }
}

void CPbx2PcUpload::Fail(const std::string& text) {
  // The timers, the running flag and the file are settled before the message box opens, so an
  // event handled while it is up finds no run to continue.
  m_timers.KillAll();
  m_running = false;
  m_run.Stop();
  CloseTemp(false);
  if (m_view)
    m_view->SetStatusText(text);
  Show(text);
  if (m_view)
    m_view->EnableButtons(true, !m_path.empty());
}

void CPbx2PcUpload::CloseTemp(bool keep) {
  if (m_fd >= 0) {
    ::close(m_fd);
    // With the descriptor at -1 and the name empty, a second call does nothing.
    m_fd = -1;
  }
  if (!keep && !m_tempPath.empty())
    ::unlink(m_tempPath.c_str());
  m_tempPath.clear();
}

bool CPbx2PcUpload::WriteOut(const std::string& text) {
  int cause = WriteFileBytes(m_fd, text.data(), text.size());
  if (cause == 0)
    return true;
  ZB_TRACE("upload: writing %s failed (cause %d)", m_tempPath.c_str(), cause);
  Fail(FileErrorText(cause, m_path));
  return false;
}

void CPbx2PcUpload::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  const size_t end = frame.DataEnd();
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(end);
    std::string text = frame.GetErrorText(frame.m_status);
    if (m_running) {
      Fail(text);
    } else {
      if (m_view)
        m_view->SetStatusText(text);
      Show(text);
    }
    m_timers.KillAll();
    if (m_view)
      m_view->EndDialog(ID_CANCEL);
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_kind == KIND_PROGRESS ||
      frame.m_command != CMD_READ_MEMORY)
    return; // not for this dialog: the time-out runs on
  // Without a run every memory answer is dropped, and m_run is not consulted.
  const CBlockRun::Verdict verdict = m_running ? m_run.OnAnswer() : CBlockRun::DROP;
  if (verdict != CBlockRun::TAKE) {
    frame.m_cursor = static_cast<uint32_t>(end); // no request awaits it
    if (verdict == CBlockRun::TWICE)
      Fail(Text(10097));
    return;
  }
  // The time-out is stopped only for an answer that is taken; a dropped one leaves it running.
  m_timers.Kill(TIMER_ANSWER);
  OnMemoryAnswer(frame);
  frame.m_cursor = static_cast<uint32_t>(end);
  if (m_view)
    m_view->TimersChanged();
}

void CPbx2PcUpload::OnMemoryAnswer(CPbxFrame& frame) {
  // The block and its checksum byte must be there whole, and nothing else.
  bool whole = !frame.IsDamaged() && frame.m_status == 0 && frame.m_dataLength == kBlockSize &&
               frame.Remaining() >= size_t{kBlockSize} + 1;
  // At least 513 bytes must remain, 512 of data and one checksum byte. Anything else uses up a
  // send and leaves m_next, the sum and the file untouched.
  if (!whole) {
    UseRetry(10098);
    return;
  }
  // Each good block restores the full count, so the three sends apply per block and not to the
  // whole run.
  m_retriesLeft = kSends;
  const uint8_t* block = frame.Data() + frame.m_cursor;
  const uint32_t fileAddress = FileAddress(m_system, m_next);
  // The sum covers file addresses from kRomSendStart up and wraps at 16 bits: 0xFFFF plus 2 gives
  // 0x0001. Bytes are added here even if the writer leaves their line out.
  for (uint32_t i = 0; i < kBlockSize; ++i)
    if (fileAddress + i >= kRomSendStart)
      m_sum = static_cast<uint16_t>(m_sum + block[i]);
  std::string lines;
  m_writer.WriteBlock(fileAddress, block, kBlockSize, lines);
  if (!WriteOut(lines))
    return;
  m_next += kBlockSize;
  ShowProgress();
  // A cancel that arrives with the last block is not honoured here: m_next equals m_end, so the
  // run goes on to its end.
  if (m_next < m_end && m_cancel) {
    Fail(Text(10054));
    return;
  }
  const int wait = m_next >= m_end ? m_run.RunDone() : m_run.BlockDone();
  // After the last block the quiet timer is used even for a wait of 0, because only OnQuiet leads
  // to Finish; the send timer would ask for memory past the end.
  m_timers.Set(wait > 0 || m_next >= m_end ? TIMER_QUIET : TIMER_SEND, wait);
}

void CPbx2PcUpload::OnQuiet() {
  // The wait is measured again when the timer fires, and whatever is left is waited for before
  // anything else is decided.
  if (const int left = m_run.WaitLeft(); left > 0) {
    m_timers.Set(TIMER_QUIET, left);
  } else if (m_next >= m_end) {
    Finish();
  } else if (m_cancel) {
    Fail(Text(10054));
  } else {
    SendRequest();
  }
}

void CPbx2PcUpload::ShowProgress() {
  const uint32_t done = FileAddress(m_system, m_next) / kBlockSize;
  // The scale is thousandths: 1280 of 5120 blocks give 250, shown as 25 %. The largest product,
  // 5120 times 1000, fits easily in 32 bits.
  const int progress = static_cast<int>(done * 1000 / kBlocks);
  if (!m_view)
    return;
  char text[512];
  std::snprintf(text, sizeof text, "%s %3d %%", m_runStatus.c_str(), progress / 10);
  m_view->SetStatusText(text);
  m_view->SetProgress(progress);
}

void CPbx2PcUpload::Finish() {
  std::string tail;
  // What the writer still holds must come out before the count, end and check lines, which close
  // the file.
  m_writer.Flush(tail);
  tail += m_writer.CountLine();
  tail += CSRecordWriter::EndLine();
  tail += CSRecordWriter::CheckLine(m_sum);
  if (!WriteOut(tail))
    return;
  // The data is forced to disk before the rename, so the old file is not replaced by one whose
  // contents are still pending. EINVAL means the descriptor does not support syncing and is not
  // treated as a failure.
  int cause = ::fsync(m_fd) != 0 && errno != EINVAL ? FileErrorCauseFromErrno(errno) : 0;
  if (::close(m_fd) != 0 && cause == 0)
    cause = FileErrorCauseFromErrno(errno);
  // The descriptor is given up even when close reported an error; closing the number again could
  // hit a file opened since.
  m_fd = -1;
  // The rename runs only if syncing and closing succeeded, so on an earlier error the chosen file
  // keeps its old contents.
  if (cause == 0 && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
    cause = FileErrorCauseFromErrno(errno);
  if (cause != 0) {
    Fail(FileErrorText(cause, m_path));
    return;
  }
  // The temporary name no longer exists after the rename; clearing it leaves CloseTemp nothing to
  // unlink.
  m_tempPath.clear();
  m_running = false;
  m_timers.KillAll();
  if (m_view)
    m_view->SetStatusText(Text(10053));
  Show(Text(10053));
  if (m_view) {
    m_view->EnableButtons(true, true);
    m_view->EndDialog(ID_OK);
  }
}
