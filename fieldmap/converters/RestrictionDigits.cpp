// Dial-string tables of toll restriction and ARS: the deny and exception codes of classes 2 to 6
// (items 13 and 14), the ARS lead digits (item 16) and the digits each ARS modification table
// adds (item 18).
// messages: 20001 20099 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

namespace {

constexpr int kTrsDenyItem = 13;
constexpr int kTrsExcpItem = 14;
constexpr int kArsLeadItem = 16;
constexpr int kArsModfItem = 18;

constexpr int kCodeChars = 7; // a deny or exception code: exactly 7 characters, or none
constexpr int kHeadDigits = 3;
constexpr int kTailDigits = 4;
constexpr int kLeadDigits = 7;
constexpr uint16_t kEmptyHead = 0x0FFF; // first word of an empty code or entry
constexpr uint16_t kEmptyTail = 0xFFFF;

// Byte 0 the count of digits to add, bytes 2-11 the digits; byte 1 (the count of digits to
// delete) is not the string's.
constexpr conv::CountedDigits kAddDigits = {0, 2, 10, 20};

// The two words (w0, w1) of code or entry `word` of table `table`; false outside the item.
bool ReadPair(const CSysData& image, int item, int table, int word, uint16_t& w0, uint16_t& w1) {
  return image.ReadWord(item, table, 2 * word, &w0) &&
         image.ReadWord(item, table, 2 * word + 2, &w1);
}

bool WritePair(CSysData& image, int item, int table, int word, uint16_t w0, uint16_t w1) {
  uint16_t old0 = 0, old1 = 0;
  return ReadPair(image, item, table, word, old0, old1) &&
         image.WriteWord(item, table, 2 * word, w0) &&
         image.WriteWord(item, table, 2 * word + 2, w1);
}

// A deny or exception code: digits 1 to 3 in bits 0-11 of w0 (bits 12-15 zero), digits 4 to 7 in
// w1; bits 8-11 of 0xF mean no code. Digit positions holding 0xF show as 'S'.
int GetRestrictionCode(const CSysData& image, int item, int table, int word, char* text) {
  uint16_t w0 = 0, w1 = 0;
  if (!ReadPair(image, item, table, word, w0, w1))
    return 99;
  if (((w0 >> 8) & 0xF) == 0xF)
    return 0;
  uint8_t head[2], tail[2];
  zb::SetLe16(head, static_cast<uint16_t>(w0 << 4));
  zb::SetLe16(tail, w1);
  if (UnpackDigits(kHeadDigits, head, text) != 0 ||
      UnpackDigits(kTailDigits, tail, text + kHeadDigits) != 0)
    return 99;
  return 0;
}

int SetRestrictionCode(CSysData& work, int item, int table, int word, const char* text) {
  const std::size_t n = conv::TextLength(text, kCodeChars);
  if (n > kCodeChars)
    return 99;
  if (n == 0)
    return WritePair(work, item, table, word, kEmptyHead, kEmptyTail) ? 0 : 99;
  // A code has all seven positions; a shorter one cannot be packed ('S' fills a position).
  uint8_t head[2], tail[2];
  if (n < kCodeChars || PackDigits(kHeadDigits, text, 2, head) != 0 ||
      PackDigits(kTailDigits, text + kHeadDigits, 2, tail) != 0)
    return 5;
  const uint16_t w0 = static_cast<uint16_t>(zb::GetLe16(head) >> 4);
  return WritePair(work, item, table, word, w0, zb::GetLe16(tail)) ? 0 : 99;
}

} // namespace

int CFieldMapper::GetTrsDenyCode(const CSysData& image, int table, int word, char* text) {
  return GetRestrictionCode(image, kTrsDenyItem, table, word, text);
}

int CFieldMapper::SetTrsDenyCode(int table, int word, const char* text) {
  return SetRestrictionCode(*m_pWorkData, kTrsDenyItem, table, word, text);
}

int CFieldMapper::GetTrsExceptCode(const CSysData& image, int table, int word, char* text) {
  return GetRestrictionCode(image, kTrsExcpItem, table, word, text);
}

int CFieldMapper::SetTrsExceptCode(int table, int word, const char* text) {
  return SetRestrictionCode(*m_pWorkData, kTrsExcpItem, table, word, text);
}

int CFieldMapper::GetArsLeadDigits(const CSysData& image, int table, int word, char* text) {
  uint16_t w0 = 0, w1 = 0;
  if (!ReadPair(image, kArsLeadItem, table, word, w0, w1))
    return 99;
  if ((w0 >> 12) > kLeadDigits)
    return 1;
  uint8_t field[4];
  zb::SetLe16(field, w0);
  zb::SetLe16(field + 2, w1);
  return UnpackSplitDigits(field, text, kLeadDigits) == 0 ? 0 : 99;
}

int CFieldMapper::SetArsLeadDigits(int table, int word, const char* text) {
  if (conv::TextLength(text, kLeadDigits) > kLeadDigits)
    return 99;
  uint8_t field[4];
  const int rc = PackSplitDigits(kLeadDigits, text, field);
  if (rc != 0)
    return rc;
  return WritePair(*m_pWorkData, kArsLeadItem, table, word, zb::GetLe16(field),
                   zb::GetLe16(field + 2))
             ? 0
             : 99;
}

int CFieldMapper::GetArsModifyDigits(const CSysData& image, int table, char* text) {
  return conv::GetCountedDigits(image, kArsModfItem, table, kAddDigits, text);
}

int CFieldMapper::SetArsModifyDigits(int table, const char* text) {
  return conv::SetCountedDigits(*m_pWorkData, kArsModfItem, table, kAddDigits, text);
}

void BindRestrictionDigitsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind2<&M::GetTrsDenyCode, &M::SetTrsDenyCode>(r, Conv::TrsDenyCode);
  conv::Bind2<&M::GetTrsExceptCode, &M::SetTrsExceptCode>(r, Conv::TrsExceptCode);
  conv::Bind2<&M::GetArsLeadDigits, &M::SetArsLeadDigits>(r, Conv::ArsLeadDigits);
  conv::Bind1<&M::GetArsModifyDigits, &M::SetArsModifyDigits>(r, Conv::ArsModifyDigits);
}
