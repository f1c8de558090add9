/*
 * Decodes the two alarm logs and makes display text of their codes. ReadAlarmWords fills a log's
 * word array from a received frame, the Entry methods then pick an entry by ring slot, and the
 * time stamps decode their BCD bytes when asked. A major entry is a view into its log's words,
 * while a minor entry is a copy. AlarmCodeText looks for a text or format in the language section
 * and passes formats to FormatCodeValue, which checks them before snprintf sees them.
 */
#include "maintenance/diagnostics/AlarmLog.h"

#include "link/PbxFrame.h"
#include "shell/LngSection.h"

#include <algorithm>
#include <cstdio>

namespace {

// The mask keeps the tens bits that belong to the value and drops flag bits above them: 0x52 with
// mask 0x03 gives 1 * 10 + 2 = 12. The low digit is not checked, so 0x0F gives 15.
int Bcd(uint8_t byte, uint8_t tensMask) {
  return ((byte >> 4) & tensMask) * 10 + (byte & 0x0F);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Skips at most two digits at text[i]; false when a third follows.
bool SkipDigits(const std::string& text, size_t& i) {
  size_t n = 0;
  while (i < text.size() && IsDigit(text[i]) && n < 3) {
    ++i;
    ++n;
  }
  return n <= 2;
}

std::string Hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

} // namespace

// The C++ remainder takes the sign of the dividend, hence the correction: newest 2, row 5, size 4
// gives -3, then slot 1.
int AlarmRingSlot(int newest, int row, int size) {
  const int r = (newest - row) % size;
  return r < 0 ? r + size : r;
}

CAlarmTimeStamp CAlarmTimeStamp::FromWords(std::span<const uint16_t, 4> words) {
  CAlarmTimeStamp t;
  for (size_t k = 0; k < 4; ++k) {
    // High byte first restores the wire order: the word 0x3015 becomes the bytes 0x30, 0x15.
    t.m_bytes[2 * k] = static_cast<uint8_t>(words[k] >> 8);
    t.m_bytes[2 * k + 1] = static_cast<uint8_t>(words[k]);
  }
  return t;
}

CAlarmTimeStamp CAlarmTimeStamp::FromBytes(const std::array<uint8_t, kBytes>& bytes) {
  CAlarmTimeStamp t;
  t.m_bytes = bytes;
  return t;
}

bool CAlarmTimeStamp::IsEmpty() const {
  return std::all_of(m_bytes.begin(), m_bytes.end(), [](uint8_t b) { return b == 0; });
}

int CAlarmTimeStamp::Second() const {
  return Bcd(m_bytes[0], 0x07);
}

int CAlarmTimeStamp::Hour() const {
  // The remainder turns 12 on the dial into 0 before the p.m. half is added: 0x12 gives 0, 0x52
  // gives 12 and 0x51 gives 23.
  const int dial = Bcd(m_bytes[2], 0x03) % 12;
  return (m_bytes[2] & 0x40) ? dial + 12 : dial;
}

int CAlarmTimeStamp::Minute() const {
  return Bcd(m_bytes[3], 0x07);
}

int CAlarmTimeStamp::Month() const {
  return Bcd(m_bytes[4], 0x01);
}

int CAlarmTimeStamp::Day() const {
  return Bcd(m_bytes[5], 0x03);
}

int CAlarmTimeStamp::Year() const {
  return Bcd(m_bytes[7], 0x0F);
}

// The bytes 30 00 51 45 12 24 00 99 (hex) give '99/12/24 23:45:30. Fields are not checked against
// the calendar.
std::string CAlarmTimeStamp::Text() const {
  if (IsEmpty())
    return std::string();
  char text[64];
  std::snprintf(text, sizeof text, "'%02d/%02d/%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                Minute(), Second());
  return text;
}

uint16_t CMajorAlarmEntry::MailWord(int slot, int k) const {
  // Word 0 is the mail index, so slot 2, word 3 lies at 1 + 16 + 3 = 20. The caller keeps slot and
  // k within 0 to 7.
  return m_w[static_cast<size_t>(1 + slot * kMailWords + k)];
}

uint32_t CMajorAlarmEntry::Register(int i) const {
  // Byte offset 130 is word 65. The last register, i = 14, takes words 93 and 94, just before the
  // stack at 95.
  const size_t at = static_cast<size_t>(65 + 2 * i);
  return uint32_t{m_w[at]} << 16 | m_w[at + 1];
}

uint16_t CMajorAlarmEntry::StackWord(int i) const {
  return m_w[static_cast<size_t>(95 + i)];
}

CMajorAlarmEntry CMajorAlarmLog::Entry(int slot) const {
  const size_t s = static_cast<size_t>(AlarmRingSlot(slot, 0, kSlots));
  // The entry refers to m_words, so it must not outlive the log, and it shows new contents once
  // the log is filled again.
  return CMajorAlarmEntry(std::span<const uint16_t, CMajorAlarmEntry::kWords>(
      m_words.data() + s * CMajorAlarmEntry::kWords, CMajorAlarmEntry::kWords));
}

CMinorAlarmEntry CMinorAlarmLog::Entry(int slot) const {
  // Word 0 is the count and an entry takes five words: slot 31 covers words 156 to 160, the end of
  // the array.
  const size_t at = 1 + static_cast<size_t>(AlarmRingSlot(slot, 0, kSlots)) * 5;
  CMinorAlarmEntry e;
  e.code = m_words[at];
  e.time = CAlarmTimeStamp::FromWords(std::span<const uint16_t, 4>(m_words.data() + at + 1, 4));
  e.empty =
      std::all_of(m_words.begin() + static_cast<long>(at),
                  m_words.begin() + static_cast<long>(at + 5), [](uint16_t w) { return w == 0; });
  return e;
}

bool ReadAlarmWords(CPbxFrame& frame, std::span<uint16_t> target) {
  const size_t start = std::min<size_t>(frame.m_cursor, frame.Size());
  const size_t end = frame.DataEnd();
  const size_t bytes = target.size() * 2;
  // Remaining must exceed the data size, not just equal it, because the checksum byte follows the
  // data.
  const bool sound = !frame.IsDamaged() && frame.m_dataLength == bytes && frame.Remaining() > bytes;
  if (sound) {
    const uint8_t* d = frame.Data() + start;
    for (size_t i = 0; i < target.size(); ++i)
      target[i] = static_cast<uint16_t>(d[2 * i] << 8 | d[2 * i + 1]);
  }
  // The cursor moves on for a rejected frame too, and max keeps it from going backwards.
  frame.m_cursor = static_cast<uint32_t>(std::max(end, start));
  return sound;
}

// Works in two passes: the first checks the format and notes where its conversion stands, the
// second builds the result around the converted number.
bool FormatCodeValue(const std::string& format, unsigned value, std::string& out) {
  std::string spec;
  size_t at = std::string::npos;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%')
      continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    if (at != std::string::npos)
      return false; // a second conversion
    at = i;
    size_t j = i + 1;
    while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string::npos)
      ++j;
    if (!SkipDigits(format, j))
      return false;
    if (j < format.size() && format[j] == '.') {
      ++j;
      if (!SkipDigits(format, j))
        return false;
    }
    // Length modifiers and conversions such as %s are refused here, since the argument passed is a
    // plain int or unsigned. A format ending in the middle of a conversion fails too.
    if (j >= format.size() || std::string_view("diuxXo").find(format[j]) == std::string::npos)
      return false;
    // For "[%04X]" i is 1 and j is 4, so spec is "%04X".
    spec = format.substr(i, j + 1 - i);
    i = j;
  }
  if (at == std::string::npos)
    return false;
  // The conversion with its own text around it; "%%" outside it stays for snprintf to halve.
  const char conv = spec.back();
  // Width and precision stay below 100, so the longest number, with sign or prefix, fits.
  char number[160];
  if (conv == 'd' || conv == 'i')
    std::snprintf(number, sizeof number, spec.c_str(), static_cast<int>(value));
  else
    std::snprintf(number, sizeof number, spec.c_str(), value);
  std::string result;
  for (size_t i = 0; i < format.size(); ++i) {
    if (i == at) {
      result += number;
      i += spec.size() - 1;
    } else if (format[i] == '%') {
      // One sign is written for the pair, as the result does not go through snprintf again:
      // "%02X%%" with 10 gives "0A%".
      result += '%';
      ++i; // "%%"
    } else {
      result += format[i];
    }
  }
  out = result;
  return true;
}

std::string AlarmCodeText(const CLngSection* section, const std::string& prefix, uint16_t code,
                          int mode, const std::string& format) {
  // The code 0x1234 gives 0x1234, 0x12 or 0x34. A mode other than 0 and 1 takes the low byte.
  const unsigned value = mode == 0 ? code : mode == 1 ? code >> 8u : code & 0xFFu;
  std::string used = format;
  if (section != nullptr) {
    auto present = [&](const std::string& key, std::string& text) {
      text = section->GetValue(key, "?");
      return text != "?";
    };
    std::string text;
    // The exact code goes before its high byte: 0x0102 tries the prefix with "0102", then with
    // "01". A text found here is returned as it stands, without formatting.
    if (present(prefix + Hex("%04X", code), text) ||
        present(prefix + Hex("%02X", code >> 8u), text))
      return text;
    if (present(prefix, text))
      used = text;
  }
  std::string out;
  // A section format that FormatCodeValue refuses falls back to the caller's format. If that fails
  // too, the unformatted text is returned.
  if (FormatCodeValue(used, value, out) || FormatCodeValue(format, value, out))
    return out;
  return used;
}
