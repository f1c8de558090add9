#include "link/Commcode.h"

#include "link/BlockRun.h"
#include "link/CommLink.h"
#include "link/CommMailbox.h"
#include "link/IsdnChannel.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxListener.h"
#include "platform/core/Clock.h"
#include "platform/core/SerialPort.h"
#include "platform/core/Trace.h"
#include "shell/LinkHost.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Reader state, one set for the program; started and stopped on the user-interface thread.
struct ReaderState {
  std::thread thread;
  int fd = -1;
  int kind = LINK_UNUSABLE;
  int stopFd = -1;
  CommMailbox* mailbox = nullptr;
};
ReaderState g_reader;

std::atomic<IIsdnChannel*> g_isdn{nullptr};

// A reader that polls a serial port or a call's descriptor together with the stop descriptor.
void FdReadThread(int fd, int stopFd, CommMailbox* mailbox) {
  uint8_t buf[1024];
  // Where the device has modem lines, the clear-to-send line is tested every 100 ms; otherwise
  // the poll waits for bytes, hang-up or the stop request alone.
  bool modemLines = zb::SerialPort::GetCtsFd(fd, nullptr);
  for (;;) {
    if (modemLines) {
      bool cts = true;
      if (zb::SerialPort::GetCtsFd(fd, &cts) && !cts) {
        ZB_TRACE("read error: clear-to-send dropped");
        break;
      }
    }
    int n = zb::SerialPort::ReadFd(fd, buf, sizeof buf, stopFd, modemLines ? 100 : -1);
    if (n == zb::SerialPort::READ_STOPPED) {
      ZB_TRACE("Read thread shutting down");
      return;
    }
    if (n == zb::SerialPort::READ_LINE_LOST) {
      ZB_TRACE("read error");
      break;
    }
    if (n > 0 && !PutMailbox(mailbox, buf, n)) {
      ZB_TRACE("Read thread shutting down");
      return;
    }
  }
  mailbox->SetLineLost(true);
  PostLinkLost();
  ZB_TRACE("Read thread shutting down");
}

bool StopRequested(int stopFd) {
  pollfd p{stopFd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

void CapiReadThread(int stopFd, CommMailbox* mailbox) {
  uint8_t buf[1024];
  for (;;) {
    if (StopRequested(stopFd))
      return;
    IIsdnChannel* ch = g_isdn.load();
    int n = ch ? ch->Receive(buf, sizeof buf, 5) : -9999;
    if (n == -9999) {
      ZB_TRACE("read error");
      mailbox->SetLineLost(true);
      PostLinkLost();
      return;
    }
    if (n > 0) {
      if (!PutMailbox(mailbox, buf, n))
        return;
    } else {
      // The ISDN client is polled; wait a little unless stopped meanwhile.
      pollfd p{stopFd, POLLIN, 0};
      ::poll(&p, 1, 10);
    }
  }
}

} // namespace

IIsdnChannel* IsdnChannel() {
  return g_isdn.load();
}
void SetIsdnChannel(IIsdnChannel* c) {
  g_isdn.store(c);
}

int StartComm(int fd, int kind, CommMailbox* mailbox) {
  if (kind == LINK_MODEM) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
      ZB_TRACE("File handle is not a comm handle.");
      return 0;
    }
  }
  if (g_reader.thread.joinable()) {
    if (kind != LINK_ISDN || g_reader.kind != LINK_ISDN) {
      ZB_TRACE("Already have a comm file open");
      return 0;
    }
    StopReadThread(); // an ISDN start replaces the running ISDN reader
  }
  if (!mailbox)
    return 0;
  ZB_TRACE("Starting the Comm");
  g_reader.fd = fd;
  g_reader.kind = kind;
  g_reader.mailbox = mailbox;
  g_reader.stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (g_reader.stopFd < 0) {
    ZB_TRACE("Unable to CreateEvent: %s", std::strerror(errno));
    g_reader = ReaderState();
    return 0;
  }
  mailbox->Restart();
  if (kind == LINK_ISDN)
    if (IIsdnChannel* ch = g_isdn.load())
      ch->StopReceive(false);
  try {
    int stopFd = g_reader.stopFd;
    if (kind == LINK_ISDN)
      g_reader.thread = std::thread([stopFd, mailbox] { CapiReadThread(stopFd, mailbox); });
    else
      // The reader waits on events only, so it runs at normal priority: a lowered one only
      // delays each reply on a busy machine.
      g_reader.thread = std::thread([fd, stopFd, mailbox] { FdReadThread(fd, stopFd, mailbox); });
  } catch (...) {
    ZB_TRACE("Unable to create Read thread");
    ::close(g_reader.stopFd);
    g_reader = ReaderState();
    return 0;
  }
  return 1;
}

void StopReadThread() {
  if (!g_reader.thread.joinable())
    return;
  ZB_TRACE("Closing Read Thread");
  uint64_t one = 1;
  ssize_t w = ::write(g_reader.stopFd, &one, sizeof one);
  (void)w;
  if (g_reader.mailbox)
    g_reader.mailbox->Stop(); // wakes a reader waiting for room
  if (g_reader.kind == LINK_ISDN)
    if (IIsdnChannel* ch = g_isdn.load())
      ch->StopReceive(true); // a receive under way ends within one attempt
  // Every wait of the reader is wakeable, so it always ends: join it.
  g_reader.thread.join();
}

void StopComm() {
  StopReadThread();
  if (g_reader.stopFd >= 0)
    ::close(g_reader.stopFd);
  if (g_reader.mailbox)
    g_reader.mailbox->Restart();
  g_reader = ReaderState();
}

bool ReaderRunning() {
  return g_reader.thread.joinable();
}

int PutMailbox(CommMailbox* mailbox, const uint8_t* bytes, int count) {
  ILinkHost& host = LinkHost();
  while (count > 0) {
    bool post = false;
    int n = mailbox->Put(bytes, count, &post);
    if (n == 0)
      return 0;
    bytes += n;
    count -= n;
    if (host.HasMainWindow()) {
      if (post)
        UiBridge().PostCommand(CMD_DATA_ARRIVED);
      host.PostToSmdrMonitor();
    }
  }
  return 1;
}

void PostLinkLost() {
  if (LinkHost().HasMainWindow())
    UiBridge().PostCommand(CMD_LINK_LOST);
}

void CCommLink::LockMailbox() {
  m_mailbox.Lock();
}
void CCommLink::UnlockMailbox() {
  m_mailbox.Unlock();
  // The reader reports a loss once: one that came while the mailbox was held is reported again
  // now that nobody waits on it any more.
  if (m_lineLostDeferred && m_mailbox.LockCount() == 0) {
    m_lineLostDeferred = false;
    PostLinkLost();
  }
}
int CCommLink::LockCount() const {
  return m_mailbox.LockCount();
}

int CCommLink::ReadFrame(CPbxFrame& frame) {
  return m_mailbox.TakeFrames(frame, 1000);
}

int CCommLink::ReadRaw(CPbxFrame& frame) {
  return m_mailbox.TakeRaw(frame);
}

namespace {

// A notice or a progress report that came while a reply was awaited is no reply: an error
// notice goes to the status line, a progress report to the listeners (the maintenance dialogs
// that show it). False for any other frame.
bool HandOn(const uint8_t* bytes, size_t count) {
  CPbxFrame frame;
  frame.Append(count, bytes);
  frame.ParseHeader();
  if (frame.IsDamaged())
    return false;
  if (frame.IsErrorNotice()) {
    ShowErrorNotice(frame);
    return true;
  }
  if (frame.m_kind == KIND_PROGRESS) {
    GetListenerList().Dispatch(frame);
    return true;
  }
  return false;
}

} // namespace

int CPbxFrame::WaitReply() {
  Clear();
  CCommLink* link = GetCommLink(LINK_SERIAL, -1);
  if (!link)
    return LINK_LOST;
  size_t start = 0; // first byte of the frame not yet looked at
  for (int pass = 0; pass < 30; ++pass) {
    // Clear-to-send off, or the connection ended (an ISDN call has no clear-to-send).
    if (!link->IsCtsOn() || link->Mailbox().LineLost())
      return LINK_LOST;
    link->ReadFrame(*this);
    if (m_malformed) {
      // The stream lost its framing: report a damaged reply; the next request starts clean.
      link->MarkStale();
      m_cursor = static_cast<uint32_t>(m_bytes.size());
      m_length = 4;
      m_kind = m_command = 0;
      m_status = STATUS_DAMAGED;
      m_dataLength = 0;
      m_damaged = true;
      return LINK_OK;
    }
    // ReadFrame appends whole frames only; take them one after another.
    while (m_bytes.size() - start >= 6) {
      size_t len = static_cast<size_t>(m_bytes[start] << 8 | m_bytes[start + 1]);
      m_cursor = static_cast<uint32_t>(start);
      ParseHeader();
      if (HandOn(m_bytes.data() + start, std::min(len + 2, m_bytes.size() - start))) {
        start += len + 2;
        continue;
      }
      if (m_damaged)
        link->MarkStale();
      // Notices and reports that came in the same read after the reply are handed on too.
      for (size_t next = start + len + 2; next < m_bytes.size() && m_bytes.size() - next >= 6;) {
        size_t nlen = static_cast<size_t>(m_bytes[next] << 8 | m_bytes[next + 1]);
        if (!HandOn(m_bytes.data() + next, std::min(nlen + 2, m_bytes.size() - next))) {
          ZB_TRACE("frame after the reply passed over");
          if (m_bytes[next + 2] != KIND_ERROR)
            m_passedOver.push_back(m_bytes[next + 3]);
        }
        next += nlen + 2;
      }
      return IsErrorAnswer() ? LINK_ERROR_ANSWER : LINK_OK;
    }
  }
  link->MarkStale();
  return LINK_NO_REPLY;
}

int CCommLink::WaitQuiet(CBlockRun& run) {
  for (int left = run.WaitLeft(); left > 0; left = run.WaitLeft()) {
    if (!IsCtsOn())
      break; // nothing more can come: the line is as quiet as it gets (its loss is reported apart)
    CPbxFrame got;
    m_mailbox.TakeFrames(got, left);
    if (got.m_malformed)
      MarkStale();
    for (size_t at = 0; at + 6 <= got.Size();) {
      const size_t len = static_cast<size_t>(got.m_bytes[at] << 8 | got.m_bytes[at + 1]);
      const size_t count = std::min(len + 2, got.Size() - at);
      if (!HandOn(got.Data() + at, count) && got.m_bytes[at + 2] != KIND_ERROR &&
          got.m_bytes[at + 3] == run.Command() && run.OnAnswer() == CBlockRun::TWICE) {
        MarkStale();
        return LINK_ANSWERED_TWICE;
      }
      at += len + 2;
    }
  }
  return LINK_OK;
}
