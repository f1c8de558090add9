#pragma once
// The exchange's two alarm logs as the alarm information dialog receives them, and the texts it
// makes of them. Both logs arrive as 16-bit words, big-endian on the wire; the decoders keep the
// words in host order and read every field by its byte offset in the answer, never through a
// struct laid over the bytes.
//
// Major log (1476 bytes, asked for in two halves of 736 and 740 bytes):
//   0     4 x 368  four entries, a ring; the newest is slot (count - 1) mod 4
//   1472  2        alarm count (major alarms recorded so far)
//   1474  2        reset status
// Major entry (368 bytes):
//   0     2        mail index; the newest mail slot is (mail index - 1) mod 8
//   2     8 x 16   eight mail slots of eight words
//   130   15 x 4   D0-D7, A0-A5, A7, each high word then low word
//   190   80 x 2   stack words
//   350   2        alarm code (high byte cause, low byte detail)
//   352   2        reset task code
//   354   2        status register
//   356   4        program counter, high word then low word
//   360   8        time stamp
// Minor log (322 bytes): 0 the alarm count (newest slot (count - 1) mod 32), 2 thirty-two
// entries of 10 bytes: the alarm code and the time stamp; an entry of ten zero bytes is empty.
// Time stamp, bytes in wire order: 0 seconds, 1 unused, 2 hour on a 12-hour dial (bit 6 p.m.),
// 3 minutes, 4 month, 5 day, 6 unused, 7 year in the century; all BCD.
//
// Every ring slot is the non-negative remainder, so a row beyond the count or a mail index of 0
// still names a slot inside its ring.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CLngSection;
class CPbxFrame;

// (newest - row) mod size, never negative.
int AlarmRingSlot(int newest, int row, int size);

class CAlarmTimeStamp {
public:
  static constexpr size_t kBytes = 8;
  CAlarmTimeStamp() = default;
  // From the four words of a received log (host order).
  static CAlarmTimeStamp FromWords(std::span<const uint16_t, 4> words);
  // From the eight bytes in wire order.
  static CAlarmTimeStamp FromBytes(const std::array<uint8_t, kBytes>& bytes);

  bool IsEmpty() const;
  uint8_t Byte(size_t i) const { return m_bytes[i]; }
  int Year() const;
  int Month() const;
  int Day() const;
  // On the 24-hour day: 12 a.m. is 0, 12 p.m. is 12.
  int Hour() const;
  int Minute() const;
  int Second() const;
  // "'YY/MM/DD hh:mm:ss", or empty for an empty stamp.
  std::string Text() const;

private:
  std::array<uint8_t, kBytes> m_bytes{};
};

class CMajorAlarmEntry {
public:
  static constexpr size_t kWords = 184;
  static constexpr int kMailSlots = 8;
  static constexpr int kMailWords = 8;
  static constexpr int kRegisters = 15;
  static constexpr int kStackWords = 80;

  explicit CMajorAlarmEntry(std::span<const uint16_t, kWords> words) : m_w(words) {}

  int MailIndex() const { return m_w[0]; }
  // The slot of mail row m (1 to 8), newest first.
  int MailSlotOfRow(int m) const { return AlarmRingSlot(MailIndex(), m, kMailSlots); }
  uint16_t MailWord(int slot, int k) const;
  // D0-D7, A0-A5, A7.
  uint32_t Register(int i) const;
  uint16_t StackWord(int i) const;
  uint16_t AlarmCode() const { return m_w[175]; }
  uint16_t ResetTask() const { return m_w[176]; }
  uint16_t StatusRegister() const { return m_w[177]; }
  uint32_t ProgramCounter() const { return uint32_t{m_w[178]} << 16 | m_w[179]; }
  CAlarmTimeStamp Time() const { return CAlarmTimeStamp::FromWords(m_w.subspan<180, 4>()); }

private:
  std::span<const uint16_t, kWords> m_w;
};

class CMajorAlarmLog {
public:
  static constexpr size_t kBytes = 1476;
  static constexpr size_t kFirstHalf = 736;
  static constexpr size_t kSecondHalf = 740;
  static constexpr int kSlots = 4;

  std::span<uint16_t> Words() { return m_words; }
  int Count() const { return m_words[736]; }
  uint16_t ResetStatus() const { return m_words[737]; }
  // Rows shown: min(count, 4).
  int Rows() const { return Count() < kSlots ? Count() : kSlots; }
  // The slot of log row r (from 1), newest first; (1 - r) mod 4 while the count is 0.
  int SlotOfRow(int row) const { return AlarmRingSlot(Count() == 0 ? 1 : Count(), row, kSlots); }
  CMajorAlarmEntry Entry(int slot) const;

private:
  std::array<uint16_t, kBytes / 2> m_words{};
};

struct CMinorAlarmEntry {
  uint16_t code = 0;
  CAlarmTimeStamp time;
  bool empty = true;
};

class CMinorAlarmLog {
public:
  static constexpr size_t kBytes = 322;
  static constexpr int kSlots = 32;

  std::span<uint16_t> Words() { return m_words; }
  int Count() const { return m_words[0]; }
  int SlotOfRow(int row) const { return AlarmRingSlot(Count(), row, kSlots); }
  CMinorAlarmEntry Entry(int slot) const;

private:
  std::array<uint16_t, kBytes / 2> m_words{};
};

// Reads an answer at the frame's cursor (its header parsed) as big-endian words into target:
// true only for an undamaged frame whose data length is target's size in bytes and whose bytes
// hold all of it and the checksum. target is unchanged otherwise. The cursor ends behind the
// frame's data and checksum, never past the bytes received.
bool ReadAlarmWords(CPbxFrame& frame, std::span<uint16_t> target);

// The one-integer formatter of the code texts: format with exactly one conversion of an
// integer (d, i, u, x, X or o, with flags, a width and a precision of at most two digits each)
// and any number of "%%", applied to value; false, and out untouched, for any other format.
bool FormatCodeValue(const std::string& format, unsigned value, std::string& out);

// The text of an alarm, task or other code: mode 0 shows the whole code, 1 its high byte, 2 its
// low byte. With a section: the key prefix + "%04X" of the code, else prefix + "%02X" of its
// high byte gives the text; else the key prefix alone (a one-integer format) replaces format.
// A value of "?" counts as absent. Without a section the format alone.
std::string AlarmCodeText(const CLngSection* section, const std::string& prefix, uint16_t code,
                          int mode, const std::string& format);
