// The exchange's answers to the alarm information and the ISDN trace: the alarm-log halves
// (command 27), the minor log (command 28) and the trace blocks (command 29). The first input
// byte picks the reader, the rest is the frame as it came off the line.
// Promises: no reader moves the frame's cursor past the frame's own data and checksum or reads
// past the bytes received; a log is taken only from a sound frame whose data length is the one
// awaited, word for word as the big-endian data, and left as it was otherwise; a trace block is
// taken only from an undamaged answer of status 0 with exactly 512 data bytes, and is those
// bytes; every ring slot computed from the received words, for any row, lies inside its ring
// (0-3, 0-31, 0-7) and every text made of a log entry is of bounded length (a time stamp of
// BCD digits beyond 9 still gives at most 19 characters).

#include "FuzzSupport.h"
#include "link/PbxFrame.h"
#include "maintenance/diagnostics/AlarmLog.h"
#include "maintenance/diagnostics/IsdnTrace.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

size_t FrameEnd(const CPbxFrame& f, size_t start) {
  return std::min<size_t>(start + size_t{f.m_dataLength} + 1, f.Size());
}

// Reads words into a target filled with a pattern; checks what was taken.
void CheckWords(CPbxFrame& f, std::span<uint16_t> target) {
  std::fill(target.begin(), target.end(), 0xA55A);
  const size_t start = f.m_cursor;
  const bool taken = ReadAlarmWords(f, target);
  ZB_FUZZ_CHECK(f.m_cursor <= FrameEnd(f, start) || start > f.Size());
  ZB_FUZZ_CHECK(f.m_cursor <= f.Size() || start > f.Size());
  if (!taken) {
    ZB_FUZZ_CHECK(
        std::all_of(target.begin(), target.end(), [](uint16_t w) { return w == 0xA55A; }));
    return;
  }
  ZB_FUZZ_CHECK(!f.IsDamaged() && f.m_dataLength == target.size() * 2);
  ZB_FUZZ_CHECK(start + target.size() * 2 < f.Size());
  for (size_t i = 0; i < target.size(); ++i)
    ZB_FUZZ_CHECK(target[i] == (f.Data()[start + 2 * i] << 8 | f.Data()[start + 2 * i + 1]));
}

void CheckLogs(const uint8_t* data, size_t size) {
  CMajorAlarmLog major;
  CMinorAlarmLog minor;
  auto fill = [&](std::span<uint16_t> words) {
    for (size_t i = 0; i < words.size() && 2 * i + 1 < size; ++i)
      words[i] = static_cast<uint16_t>(data[2 * i] << 8 | data[2 * i + 1]);
  };
  fill(major.Words());
  fill(minor.Words());
  for (int row = 0; row <= 40; ++row) {
    const int slot = major.SlotOfRow(row);
    ZB_FUZZ_CHECK(slot >= 0 && slot < CMajorAlarmLog::kSlots);
    const int minorSlot = minor.SlotOfRow(row);
    ZB_FUZZ_CHECK(minorSlot >= 0 && minorSlot < CMinorAlarmLog::kSlots);
    const CMajorAlarmEntry e = major.Entry(slot);
    for (int m = 0; m <= 9; ++m) {
      const int mail = e.MailSlotOfRow(m);
      ZB_FUZZ_CHECK(mail >= 0 && mail < CMajorAlarmEntry::kMailSlots);
      (void)e.MailWord(mail, 7);
    }
    (void)e.Register(14);
    (void)e.StackWord(79);
    ZB_FUZZ_CHECK(e.Time().Text().size() <= 19);
    const CMinorAlarmEntry m = minor.Entry(minorSlot);
    ZB_FUZZ_CHECK(m.time.Text().size() <= 19);
    ZB_FUZZ_CHECK(
        AlarmCodeText(nullptr, "MajorErrCause", e.AlarmCode(), row % 3, "Code is %02X").size() <=
        12);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  const uint8_t pick = data[0] % 5;
  CPbxFrame f;
  f.Append(size - 1, data + 1);
  f.ParseHeader();
  switch (pick) {
  case 0: {
    std::vector<uint16_t> first(CMajorAlarmLog::kFirstHalf / 2);
    CheckWords(f, first);
    break;
  }
  case 1: {
    std::vector<uint16_t> second(CMajorAlarmLog::kSecondHalf / 2);
    CheckWords(f, second);
    break;
  }
  case 2: {
    std::vector<uint16_t> minor(CMinorAlarmLog::kBytes / 2);
    CheckWords(f, minor);
    break;
  }
  case 3: {
    std::array<uint8_t, 512> block;
    block.fill(0x5A);
    const size_t start = f.m_cursor;
    const bool taken = ReadTraceBlock(f, block);
    ZB_FUZZ_CHECK(f.m_cursor <= FrameEnd(f, start) || start > f.Size());
    if (taken) {
      ZB_FUZZ_CHECK(!f.IsDamaged() && f.m_status == 0 && f.m_dataLength == 512);
      ZB_FUZZ_CHECK(start + 512 < f.Size());
      ZB_FUZZ_CHECK(std::memcmp(block.data(), f.Data() + start, 512) == 0);
    } else {
      ZB_FUZZ_CHECK(std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0x5A; }));
    }
    break;
  }
  default:
    CheckLogs(data + 1, size - 1);
    break;
  }
  return 0;
}
