// messages: 10094 10097 31002
#include "maintenance/messages/VoiceMsgInfo.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

constexpr size_t kAreaAnswerBytes = 9; // u8 area, u32 address, u32 length

void Tell(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
}

// Each byte is widened before the shift, since a byte of 0x80 or more moved up 24 bits would not
// fit a signed int. The bytes 00 01 02 00 give 0x00010200, or 66048.
uint32_t Be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Whether a file can be created at path: its folder exists and takes new files.
bool CanCreate(const std::string& path) {
  // A bare file name has an empty parent, so the current folder is tested instead. Nothing is
  // opened or created here, which leaves an older file at path as it is.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty())
    folder = ".";
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0;
}

} // namespace

CVoiceMsgInfo::CVoiceMsgInfo(IView* view)
    : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

void CVoiceMsgInfo::RunDueTimers() {
  m_timers.RunDue();
  if (m_view)
    m_view->TimersChanged();
}

// Serves the quiet wait that BlockDone starts. If the run still has time left, the timer is set
// again for just that remainder; otherwise the transfer goes on as BlockDone would have done
// without a wait.
void CVoiceMsgInfo::OnTimer(int id) {
  m_timers.Kill(id);
  if (id != TIMER_QUIET || !m_run.Waiting())
    return;
  if (const int left = m_run.WaitLeft(); left > 0) {
    m_timers.Set(TIMER_QUIET, left);
  } else if (m_area == 2) {
    OnLastBlock();
  } else {
    NextBlock();
  }
}

// Resets the state for a new transfer; direction 0 loads and 1 saves. It does not set m_awaiting,
// so a caller that gives up afterwards, say on a file error, leaves the machine idle. The address
// is taken once here and used for every request of the transfer.
bool CVoiceMsgInfo::Begin(int direction, const std::string& path) {
  if (IsRunning())
    return false;
  const int kind = FrameState().m_connKind;
  if (kind == CONN_NONE) {
    CPbxFrame none;
    Tell(none.GetErrorText(LINK_LOST));
    return false;
  }
  m_direction = direction;
  m_path = path;
  m_file.clear();
  m_filePos = 0;
  m_areas[0] = m_areas[1] = Area{};
  m_area = 0;
  m_version = kind == CONN_LOCAL ? FrameState().m_localVersion : FrameState().m_remoteVersion;
  m_address = RequestAddress();
  return true;
}

void CVoiceMsgInfo::OnLoadFromPbx(const std::string& path) {
  if (!Begin(0, path))
    return;
  if (!CanCreate(path)) {
    Tell(kFileOpenError);
    return;
  }
  AskArea(0);
}

void CVoiceMsgInfo::OnSaveToPbx(const std::string& path) {
  if (!Begin(1, path))
    return;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Tell(kFileOpenError);
    return;
  }
  m_file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Tell(kFileOpenError);
    return;
  }
  AskArea(0);
}

// m_awaiting holds the command whose answer OnFrame will take, and doubles as the running flag. It
// is set before the packet goes out, and cleared when there is no link, so that the buttons work
// again.
bool CVoiceMsgInfo::Send(uint8_t command, const std::vector<uint8_t>& params) {
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  if (!link) {
    m_awaiting = 0;
    CPbxFrame none;
    Tell(none.GetErrorText(LINK_LOST));
    return false;
  }
  CPbxPacket packet(command, m_address);
  for (uint8_t b : params)
    packet.PutByte(b);
  packet.Finish();
  m_awaiting = command;
  link->SendPacket(packet);
  return true;
}

void CVoiceMsgInfo::AskArea(uint8_t area) {
  Send(CMD_VOICE_MESSAGE_TABLE, {area});
}

// The parameters are the block size in two bytes and the address in four, high byte first,
// followed by the data when writing. An area of 1200 bytes goes as blocks of 512, 512 and 176; the
// size 512 is sent as 02 00.
void CVoiceMsgInfo::NextBlock() {
  Area& a = m_areas[m_area];
  m_block = static_cast<uint16_t>(std::min<uint32_t>(a.left, kBlockBytes));
  std::vector<uint8_t> params;
  params.reserve(6u + m_block);
  params.push_back(static_cast<uint8_t>(m_block >> 8));
  params.push_back(static_cast<uint8_t>(m_block));
  for (int shift = 24; shift >= 0; shift -= 8)
    params.push_back(static_cast<uint8_t>(a.address >> shift));
  if (m_direction == 1) {
    // m_filePos runs on from area 0 into area 1. The size check in OnAreaAnswer guarantees that
    // the file holds all the bytes taken here.
    const uint8_t* from = m_file.data() + m_filePos;
    for (uint16_t i = 0; i < m_block; ++i)
      params.push_back(from[i]);
    m_filePos += m_block;
  }
  // The area is advanced before the answer comes, while m_block keeps the size OnReadAnswer
  // compares with. Once the last block is prepared m_area is therefore already 2, which is how
  // BlockDone and OnTimer know that no block is left.
  a.address += m_block;
  a.left -= m_block;
  SkipEmptyAreas();
  if (Send(m_direction == 0 ? CMD_READ_MEMORY : CMD_WRITE_MEMORY, params))
    m_run.Sent(0);
}

// Ends with m_area at 2 when neither area has bytes left; 2 is not a valid index into m_areas, so
// callers test for it before starting another block.
void CVoiceMsgInfo::SkipEmptyAreas() {
  while (m_area < 2 && m_areas[m_area].left == 0)
    ++m_area;
}

// Here m_area == 2 means that the block just answered was the last. A positive wait hands the next
// step to the timer; otherwise it is taken at once.
void CVoiceMsgInfo::BlockDone() {
  const int wait = m_area == 2 ? m_run.RunDone() : m_run.BlockDone();
  if (wait > 0) {
    m_timers.Set(TIMER_QUIET, wait);
    if (m_view)
      m_view->TimersChanged();
  } else if (m_area == 2) {
    OnLastBlock();
  } else {
    NextBlock();
  }
}

// Everything is reset before the message box, so the machine is already idle while the text is
// shown. The text is the caller's, and the gathered file is dropped, so OnLastBlock has to write
// it before calling this.
void CVoiceMsgInfo::End(const std::string& text) {
  m_awaiting = 0;
  m_run.Stop();
  m_timers.KillAll();
  if (m_view)
    m_view->TimersChanged();
  m_file.clear();
  Tell(text);
}

void CVoiceMsgInfo::OnFrame(CPbxFrame& frame) {
  if ((m_view && !m_view->HasWindow()) || m_awaiting == 0)
    return;
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
    End(frame.GetErrorText(frame.m_status));
    if (m_view)
      m_view->EndDialog(ID_CANCEL);
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_kind == KIND_PROGRESS || frame.m_command != m_awaiting)
    return; // not awaited: ignored
  // Block answers pass through the run's check first; the area answers do not, as the run begins
  // only after both have come. An answer that is not to be taken is consumed, and only the verdict
  // TWICE ends the transfer.
  if (m_awaiting != CMD_VOICE_MESSAGE_TABLE) {
    const CBlockRun::Verdict verdict = m_run.OnAnswer();
    if (verdict != CBlockRun::TAKE) {
      frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
      if (verdict == CBlockRun::TWICE)
        End(m_direction == 0 ? GetMessageText(10097) : GetMessageText(10094));
      return;
    }
  }
  switch (m_awaiting) {
  case CMD_VOICE_MESSAGE_TABLE:
    OnAreaAnswer(frame);
    break;
  case CMD_READ_MEMORY:
    OnReadAnswer(frame);
    break;
  default:
    OnWriteAnswer(frame);
    break;
  }
}

void CVoiceMsgInfo::OnAreaAnswer(CPbxFrame& frame) {
  const char* failed = m_direction == 0 ? kLoadError : kSaveError;
  // Taken before the cursor is moved to the end, so the address and length can still be read
  // through it below.
  const uint8_t* data = frame.Data() + frame.m_cursor;
  const bool whole = !frame.IsDamaged() && frame.m_status == 0 &&
                     frame.m_dataLength >= kAreaAnswerBytes && frame.Remaining() > kAreaAnswerBytes;
  // 0xFF stands for an unusable answer, so the single test for an area above 1 catches a bad frame
  // and an unknown area alike.
  const uint8_t area = whole ? data[0] : 0xFF;
  frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
  if (area > 1) {
    End(failed);
    return;
  }
  // Byte 0 is the area, bytes 1 to 4 its address and bytes 5 to 8 its length.
  m_areas[area].address = Be32(data + 1);
  m_areas[area].length = m_areas[area].left = Be32(data + 5);
  if (area == 0) {
    AskArea(1);
    return;
  }
  // Summed in 64 bits because two 32-bit lengths could wrap. Areas of 1000 and 500 bytes need a
  // file of 16 + 1000 + 500 = 1516 bytes.
  const uint64_t total = uint64_t{kVersionBytes} + m_areas[0].length + uint64_t{m_areas[1].length};
  m_area = 0;
  if (m_direction == 0) {
    std::string version = m_version;
    // Pads a short version with blanks and cuts a long one, so area 0 starts at byte 16 in every
    // file.
    version.resize(kVersionBytes, ' ');
    m_file.assign(version.begin(), version.end());
  } else {
    if (m_file.size() != total) {
      End(kSizeError);
      return;
    }
    // The version text at the front is skipped: it is neither sent nor compared with the
    // exchange's.
    m_filePos = kVersionBytes;
  }
  SkipEmptyAreas();
  // Both areas are empty: no block is sent, and a load writes a file of the 16 version characters
  // alone.
  if (m_area == 2) {
    OnLastBlock();
    return;
  }
  m_run.Begin(m_direction == 0 ? CMD_READ_MEMORY : CMD_WRITE_MEMORY);
  NextBlock();
}

void CVoiceMsgInfo::OnLastBlock() {
  if (m_direction == 1) {
    End(kSaveEnd);
    return;
  }
  // The content is copied and written while m_file is still filled; End clears it.
  const std::string content(m_file.begin(), m_file.end());
  End(WriteTextFileReplacing(m_path, TempPathFor(m_path), content) == TEXT_WRITE_OK
          ? kLoadEnd
          : kFileOpenError);
}

// The data length must equal the requested block exactly, since every byte's place in the file
// depends on the blocks before it. Nothing is appended from a bad answer.
void CVoiceMsgInfo::OnReadAnswer(CPbxFrame& frame) {
  const bool whole = !frame.IsDamaged() && frame.m_status == 0 && frame.m_dataLength == m_block &&
                     frame.Remaining() > m_block;
  if (whole)
    m_file.insert(m_file.end(), frame.Data() + frame.m_cursor,
                  frame.Data() + frame.m_cursor + m_block);
  frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
  if (!whole) {
    End(kLoadError);
    return;
  }
  BlockDone();
}

// Only the frame's soundness and its status count here; the block was already deducted from its
// area when it was sent.
void CVoiceMsgInfo::OnWriteAnswer(CPbxFrame& frame) {
  const bool done = !frame.IsDamaged() && frame.m_status == 0;
  frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
  if (!done)
    End(kSaveError);
  else
    BlockDone();
}
