// sections: "MemoryRead/Write"
// messages: 10096 10098 10851 10852 10853 10854
#include "maintenance/diagnostics/MemoryReadWrite.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/SaveFile.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <cstdio>

namespace {

// Checks the address and size fields, sends one memory request at a time and shows its answer in
// the grid. OnRead and OnWrite go through ReadFields to Send, which notes the request in
// m_awaiting, m_requestAddress and m_requestCount. OnFrame matches the answer against m_awaiting,
// keeps its bytes in m_answer and starts the quiet timer; OnTimer then calls ShowAnswer. The grid
// definition is also the data store: GridBytes reads it back for a write or a save.
std::string Format(const char* format, unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void Tell(int message) {
  UiBridge().MessageBox(GetMessageText(message), MsgIcon::Exclamation, MB_OK_ONLY);
}

} // namespace

CMemoryReadWrite::CMemoryReadWrite(IView* view)
    : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

// The view is told after the run because OnTimer may have killed or set a timer, which changes the
// next due time.
void CMemoryReadWrite::RunDueTimers() {
  m_timers.RunDue();
  m_view->TimersChanged();
}

void CMemoryReadWrite::OnTimer(int id) {
  // Killed first, so the timer fires once unless it is set again below. A late tick after
  // m_run.Stop() finds nothing waiting and does nothing.
  m_timers.Kill(id);
  if (id != TIMER_QUIET || !m_run.Waiting())
    return;
  // While some wait is left, the timer is set again for just that rest; the answer is shown once
  // it reaches zero.
  if (const int left = m_run.WaitLeft(); left > 0)
    m_timers.Set(TIMER_QUIET, left);
  else
    ShowAnswer();
}

// Tests two half-open ranges for overlap, in 64 bits so that the sum cannot wrap. A count of 0 is
// tested as 1. Address 0x3FFFFF with 2 bytes ends at 0x400001 and touches the second area;
// 0x280000 with 0x200 bytes touches neither.
bool CMemoryReadWrite::TouchesProgramArea(uint32_t address, uint32_t count) {
  const uint64_t first = address;
  const uint64_t end = first + std::max<uint32_t>(count, 1);
  return std::any_of(std::begin(kProgramAreas), std::end(kProgramAreas),
                     [&](const Area& a) { return first < a.end && end > a.first; });
}

void CMemoryReadWrite::ResetColumns() {
  m_def.RemoveAll();
  m_def.AddColumn(m_addressCaption, 80);
  for (unsigned k = 0; k < kBytesPerRow; ++k)
    m_def.AddColumn(Format("+%X", k), 35);
}

void CMemoryReadWrite::OnInitDialog(const std::string& addressCaption) {
  m_addressCaption = addressCaption;
  ResetColumns();
  // One row of empty text cells stands in until the first read. GridBytes stops at a cell that is
  // not GRID_HEX, so nothing here counts as data.
  m_def.AddRow("", 0);
  for (int k = 0; k < kBytesPerRow; ++k)
    m_def.AddTextItem(0, "");
  m_held = 0;
  m_view->BuildGrid(m_def);
  m_view->EnableButtons(true, false, false, true);
}

// The caller may use address and count only after true: address is already set when the size is
// refused. The end may touch the limit: FFFE00 with 200 bytes (hexadecimal) ends at exactly
// 0x1000000 and passes, FFFE01 is refused.
bool CMemoryReadWrite::ReadFields(uint32_t& address, int& count) {
  const std::string a = m_view->AddressText();
  int value = 0;
  if (a.empty() || ParseHex(a, value) == 0) {
    Tell(10854);
    return false;
  }
  address = static_cast<uint32_t>(value);
  const std::string s = m_view->SizeText();
  if (s.empty() || ParseHex(s, count) == 0 || count == 0 || count > kMaxBytes) {
    Tell(10852);
    return false;
  }
  if (PastTheLastAddress(address, static_cast<uint32_t>(count))) {
    Tell(10851);
    return false;
  }
  return true;
}

// Collects row by row up to the first cell that is not hexadecimal, so the result can be shorter
// than the size field asks; OnWrite and OnSave compare the two.
std::vector<uint8_t> CMemoryReadWrite::GridBytes() const {
  std::vector<uint8_t> bytes;
  for (const CGridRow& row : m_def.Rows())
    for (const CGridItem& item : row.items) {
      if (item.type != GRID_HEX)
        return bytes;
      bytes.push_back(static_cast<uint8_t>(item.value));
    }
  return bytes;
}

void CMemoryReadWrite::Send(uint8_t command, uint32_t address, int count,
                            const std::vector<uint8_t>* bytes) {
  m_address = RequestAddress();
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  if (link == nullptr)
    return; // nothing is sent; the buttons stay as they are
  m_view->EnableButtons(false, false, false, false);
  // The request is noted before the packet goes out. Address and count are kept because the fields
  // can be edited before the answer comes.
  m_awaiting = command;
  m_run.Begin(command);
  m_requestAddress = address;
  m_requestCount = count;
  CPbxPacket packet(command, m_address);
  packet.PutWord(static_cast<uint16_t>(count));
  packet.PutDword(address);
  if (bytes != nullptr)
    for (uint8_t b : *bytes)
      packet.PutByte(b);
  packet.Finish();
  link->SendPacket(packet);
  m_run.Sent(0);
}

void CMemoryReadWrite::OnRead() {
  uint32_t address = 0;
  int count = 0;
  if (ReadFields(address, count))
    Send(CMD_READ_MEMORY, address, count, nullptr);
}

void CMemoryReadWrite::OnWrite() {
  uint32_t address = 0;
  int count = 0;
  if (!ReadFields(address, count))
    return;
  if (TouchesProgramArea(address, static_cast<uint32_t>(count))) {
    Tell(10851);
    return;
  }
  std::vector<uint8_t> bytes = GridBytes();
  if (static_cast<int>(bytes.size()) < count) {
    Tell(10853);
    return;
  }
  // The grid may hold more than is asked for: with 0x20 bytes shown and size 10, the first 16 are
  // sent.
  bytes.resize(static_cast<size_t>(count));
  Send(CMD_WRITE_MEMORY, address, count, &bytes);
}

// Rows are aligned to 16, whatever the start. Three bytes from 0x000012 give "000010 :", six
// blanks for the two skipped columns, then the bytes under +2, +3 and +4.
std::string CMemoryReadWrite::DumpText(uint32_t start, const std::vector<uint8_t>& bytes) {
  std::string out = "         +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F\n";
  const uint64_t end = uint64_t{start} + bytes.size();
  for (uint64_t a = start; a < end; ++a) {
    if (a % 16 == 0 || a == start) {
      out += Format("%06X :", static_cast<unsigned>(a & ~uint64_t{0xF}));
      if (a == start)
        out.append(3 * static_cast<size_t>(start % 16), ' ');
    }
    out += Format(" %02X", bytes[static_cast<size_t>(a - start)]);
    if (a % 16 == 15)
      out += '\n';
  }
  // A full last row has already ended its line in the loop; a partial one is ended here.
  if (end % 16 != 0)
    out += '\n';
  return out;
}

void CMemoryReadWrite::OnSave() {
  uint32_t address = 0;
  int count = 0;
  if (!ReadFields(address, count))
    return;
  std::vector<uint8_t> bytes = GridBytes();
  // Checked before the file dialog opens, so no path is asked for when the grid holds too few
  // bytes.
  if (static_cast<int>(bytes.size()) < count) {
    Tell(10853);
    return;
  }
  bytes.resize(static_cast<size_t>(count));
  const std::string path = m_view->ChooseTextFile();
  if (path.empty())
    return;
  const std::string error = SaveTextFile(path, DumpText(address, bytes));
  if (!error.empty())
    UiBridge().MessageBox(error, MsgIcon::Exclamation, MB_OK_ONLY);
}

// Rows count from the requested address and, unlike DumpText, are not aligned: a read at 0x001234
// labels its rows 001234 and 001244, and byte 18 stands in the second row under +2.
void CMemoryReadWrite::ShowBytes(const std::vector<uint8_t>& bytes) {
  ResetColumns();
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int row = static_cast<int>(i / kBytesPerRow);
    if (i % kBytesPerRow == 0)
      m_def.AddRow(Format("%06X", (m_requestAddress + static_cast<uint32_t>(i)) & 0xFFFFFFu), row);
    m_def.AddNumberItem(row, static_cast<int>(i % kBytesPerRow), bytes[i], GRID_HEX, 0xFF, 0);
  }
  m_held = static_cast<int>(bytes.size());
  m_view->BuildGrid(m_def);
}

// Save is enabled even over an empty grid; OnSave then refuses with 10853.
void CMemoryReadWrite::EnableAll() {
  m_view->EnableButtons(!m_dead, !m_dead, true, true);
  m_view->FocusRead();
}

void CMemoryReadWrite::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  // Handled before the check of m_awaiting, so an error answer ends the dialog's requests even
  // when none is under way.
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
    m_awaiting = -1;
    m_run.Stop();
    m_timers.KillAll();
    m_view->TimersChanged();
    m_dead = true;
    // Read and Write are gone for good; the bytes read can still be saved.
    m_view->EnableButtons(false, false, m_held > 0, true);
    UiBridge().MessageBox(frame.GetErrorText(frame.m_status), MsgIcon::None, MB_OK_ONLY);
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_command != m_awaiting)
    return; // not ours, or no request of its command awaits it
  // Clamped to the bytes received, so the copy below starts inside the frame and the cursor is not
  // moved back behind this point.
  const size_t start = std::min<size_t>(frame.m_cursor, frame.Size());
  const CBlockRun::Verdict verdict = m_run.OnAnswer();
  if (verdict != CBlockRun::TAKE) {
    frame.m_cursor = static_cast<uint32_t>(std::max(frame.DataEnd(), start));
    if (verdict == CBlockRun::TWICE) {
      m_awaiting = -1;
      m_timers.KillAll();
      m_view->TimersChanged();
      Tell(10096);
      EnableAll();
    }
    return;
  }
  const size_t length = frame.m_dataLength;
  // Strictly more than length must remain, since the checksum follows the data: 512 data bytes
  // need at least 513.
  const bool sound = !frame.IsDamaged() && frame.m_status == 0 && frame.Remaining() > length;
  if (!sound) {
    m_awaiting = -1;
    m_run.Stop();
    Tell(10098);
    EnableAll();
    m_view->SetFieldTexts(Format("%06X", m_requestAddress),
                          Format("%04X", unsigned(m_requestCount)));
  } else {
    // A read takes no more than was requested, and a shorter answer is accepted as it is. A write
    // answer has no bytes to keep.
    const size_t n = frame.m_command == CMD_READ_MEMORY
                         ? std::min<size_t>(length, static_cast<size_t>(m_requestCount))
                         : 0;
    m_answer.assign(frame.Data() + start, frame.Data() + start + n);
    m_timers.Set(TIMER_QUIET, m_run.RunDone());
    m_view->TimersChanged();
  }
  frame.m_cursor = static_cast<uint32_t>(std::max(frame.DataEnd(), start));
}

void CMemoryReadWrite::ShowAnswer() {
  const bool read = m_awaiting == CMD_READ_MEMORY;
  // Cleared before the grid or the message box is shown, so a further answer finds no request
  // awaiting it.
  m_awaiting = -1;
  int shown = m_requestCount;
  if (read) {
    ShowBytes(m_answer);
    // The size field then matches the grid: 0x20 asked and 0x18 received shows 0018.
    shown = static_cast<int>(m_answer.size());
  } else {
    const CLngSection* s = FindLngSection("MemoryRead/Write");
    UiBridge().MessageBox(s ? s->GetValue("DoneMsg", "") : std::string(), MsgIcon::None,
                          MB_OK_ONLY);
  }
  EnableAll();
  m_view->SetFieldTexts(Format("%06X", m_requestAddress), Format("%04X", unsigned(shown)));
}
