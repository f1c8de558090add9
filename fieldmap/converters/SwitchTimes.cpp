// Switching times of the day/night service and of the ARS time zones (item 9), the trunk groups
// for local calls (item 10) and the account codes (item 12). These fields keep encodings of their
// own: the clock holds a 12-hour value with a PM bit while the cell shows 24-hour values.
// messages: 20001 20099 21002

#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/SysData.h"

namespace {

constexpr int kDayNigItem = 9;
constexpr int kLocalItem = 10;
constexpr int kAcctCodItem = 12;

// A switching time word.
constexpr uint16_t kTimeOn = 0x8000; // m_timenb
constexpr uint16_t kPm = 0x4000;     // m_ampm
constexpr int kHour10Shift = 12;     // m_hour10, 2 bits
constexpr int kHour01Shift = 8;      // m_hour01, 4 bits
constexpr int kMin10Shift = 4;       // m_min10, 3 bits
constexpr int kMin01Shift = 0;       // m_min01, 4 bits

constexpr int kLocalChars = 7; // accepted; only the first four are stored
constexpr int kLocalGroups = 4;

constexpr int kAcctDigits = 10;
constexpr int kAcctBytes = 6;
constexpr unsigned kZeroNibble = 10; // the digit 0

uint16_t TimeWord(const CSysData& image, int entry, bool& ok) {
  uint16_t w = 0;
  ok = image.ReadWord(kDayNigItem, entry, 0, &w);
  return w;
}

// The nibble k (0 = bits 12-15 of word 0) of a run of words.
unsigned Nibble(const uint8_t* words, int k) {
  const uint16_t w = static_cast<uint16_t>(words[2 * (k / 4)] | (words[2 * (k / 4) + 1] << 8));
  return (w >> (12 - 4 * (k % 4))) & 0xF;
}

void SetNibble(uint8_t* words, int k, unsigned v) {
  uint8_t& b = words[2 * (k / 4) + (k % 4 < 2 ? 1 : 0)];
  const int shift = k % 2 == 0 ? 4 : 0;
  b = static_cast<uint8_t>((b & ~(0xF << shift)) | ((v & 0xF) << shift));
}

bool IsDigits(const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] < '0' || text[i] > '9')
      return false;
  return true;
}

// An hour or a minute: one or two characters, read as an unsigned value so that a negative one
// counts as too large instead of landing in the digit fields.
int ReadClockText(const char* text, unsigned limit, unsigned& v) {
  const std::size_t n = conv::TextLength(text, 2);
  if (n < 1 || n > 2)
    return 99;
  v = conv::TextValue16(text);
  return v > limit ? 99 : 0;
}

} // namespace

int CFieldMapper::GetSwitchOn(const CSysData& image, int entry, char* text) {
  bool ok = false;
  const uint16_t w = TimeWord(image, entry, ok);
  if (!ok)
    return 99;
  text[0] = (w & kTimeOn) ? '1' : '0';
  return 0;
}

int CFieldMapper::SetSwitchOn(int entry, const char* text) {
  return conv::WriteWordBits(*m_pWorkData, kDayNigItem, entry, 0, 1, 15, conv::TextValue(text) & 1)
             ? 0
             : 99;
}

int CFieldMapper::GetSwitchHour(const CSysData& image, int entry, char* text) {
  bool ok = false;
  const uint16_t w = TimeWord(image, entry, ok);
  if (!ok)
    return 99;
  const unsigned h10 = (w >> kHour10Shift) & 0x3;
  const unsigned h01 = (w >> kHour01Shift) & 0xF;
  const unsigned h = 10 * h10 + h01;
  if (w & kPm) {
    conv::WriteDecimal(text, h == 12 ? 12 : h + 12);
  } else if (h == 12) {
    text[0] = '0';
    text[1] = '0';
  } else {
    text[0] = static_cast<char>('0' + h10);
    text[1] = static_cast<char>('0' + h01);
  }
  return 0;
}

int CFieldMapper::SetSwitchHour(int entry, const char* text) {
  unsigned h = 0;
  if (ReadClockText(text, 23, h) != 0)
    return 99;
  bool ok = false;
  uint16_t w = TimeWord(*m_pWorkData, entry, ok);
  if (!ok)
    return 99;
  if (h >= 12) {
    w |= kPm;
    if (h != 12)
      h -= 12;
  } else {
    w &= static_cast<uint16_t>(~kPm);
    if (h == 0)
      h = 12;
  }
  w = static_cast<uint16_t>((w & ~(0x3 << kHour10Shift) & ~(0xF << kHour01Shift)) |
                            ((h / 10) << kHour10Shift) | ((h % 10) << kHour01Shift));
  return m_pWorkData->WriteWord(kDayNigItem, entry, 0, w) ? 0 : 99;
}

int CFieldMapper::GetSwitchMinute(const CSysData& image, int entry, char* text) {
  bool ok = false;
  const uint16_t w = TimeWord(image, entry, ok);
  if (!ok)
    return 99;
  text[0] = static_cast<char>('0' + ((w >> kMin10Shift) & 0x7));
  text[1] = static_cast<char>('0' + ((w >> kMin01Shift) & 0xF));
  return 0;
}

int CFieldMapper::SetSwitchMinute(int entry, const char* text) {
  unsigned m = 0;
  if (ReadClockText(text, 59, m) != 0)
    return 99;
  bool ok = false;
  uint16_t w = TimeWord(*m_pWorkData, entry, ok);
  if (!ok)
    return 99;
  w = static_cast<uint16_t>((w & ~(0x7 << kMin10Shift) & ~(0xF << kMin01Shift)) |
                            ((m / 10) << kMin10Shift) | ((m % 10) << kMin01Shift));
  return m_pWorkData->WriteWord(kDayNigItem, entry, 0, w) ? 0 : 99;
}

int CFieldMapper::GetLocalTrunkGroups(const CSysData& image, int, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kLocalItem, 0, 0, &w))
    return 99;
  int n = 0;
  for (int k = 0; k < kLocalGroups; ++k) {
    const unsigned v = (w >> (12 - 4 * k)) & 0xF;
    if (v == 0xF)
      break;
    text[n++] = static_cast<char>('1' + v);
  }
  text[n] = '\0';
  return 0;
}

// Digits only: '1' to '9' name trunk groups and '0' ends the list; any other character is
// refused with code 5 rather than stored as the trunk group its low bits happen to give.
int CFieldMapper::SetLocalTrunkGroups(int, const char* text) {
  const std::size_t n = conv::TextLength(text, kLocalChars);
  if (n > kLocalChars)
    return 99;
  if (!IsDigits(text, n))
    return 5;
  uint16_t w = 0xFFFF;
  for (std::size_t k = 0; k < n && k < kLocalGroups; ++k) {
    const unsigned v = (static_cast<unsigned char>(text[k]) - '1') & 0xF;
    const int shift = 12 - 4 * static_cast<int>(k);
    w = static_cast<uint16_t>((w & ~(0xF << shift)) | (v << shift));
  }
  return m_pWorkData->WriteWord(kLocalItem, 0, 0, w) ? 0 : 99;
}

int CFieldMapper::GetAccountCode(const CSysData& image, int entry, char* text) {
  const uint8_t* el = image.ElementData(kAcctCodItem, entry);
  if (!el)
    return 99;
  const unsigned n = Nibble(el, 0);
  if (n > kAcctDigits)
    return 1;
  for (unsigned i = 0; i < n; ++i) {
    const unsigned v = Nibble(el, static_cast<int>(i) + 1);
    text[i] = v == kZeroNibble ? '0' : static_cast<char>('0' + v);
  }
  return 0;
}

// An account code is digits only: any other character is refused with code 5 rather than stored
// as the digit its low bits happen to give.
int CFieldMapper::SetAccountCode(int entry, const char* text) {
  const std::size_t n = conv::TextLength(text, kAcctDigits);
  if (n > kAcctDigits)
    return 99;
  uint8_t code[kAcctBytes];
  for (uint8_t& b : code)
    b = 0xFF;
  if (!IsDigits(text, n))
    return 5;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    SetNibble(code, static_cast<int>(i) + 1,
              c == '0' ? kZeroNibble : static_cast<unsigned>(c - '0'));
  }
  SetNibble(code, 0, static_cast<unsigned>(n));
  uint8_t* el = m_pWorkData->ElementData(kAcctCodItem, entry);
  if (!el)
    return 99;
  for (int i = 0; i < kAcctBytes; ++i)
    el[i] = code[i];
  return 0;
}

void BindSwitchTimesConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind1<&M::GetSwitchOn, &M::SetSwitchOn>(r, Conv::SwitchOn);
  conv::Bind1<&M::GetSwitchHour, &M::SetSwitchHour>(r, Conv::SwitchHour);
  conv::Bind1<&M::GetSwitchMinute, &M::SetSwitchMinute>(r, Conv::SwitchMinute);
  conv::Bind1<&M::GetLocalTrunkGroups, &M::SetLocalTrunkGroups>(r, Conv::LocalTrunkGroups);
  conv::Bind1<&M::GetAccountCode, &M::SetAccountCode>(r, Conv::AccountCode);
}
