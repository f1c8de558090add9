// System timers (item 19), the administration record (item 20: access codes, identification
// code, outgoing-record choice, page length and skip count) and four bits of the system options
// (item 21, with the current day/night state of item 128).
// messages: 20001 20009 20010 20011 20099 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

// Converts between cell text and the bytes of four system-data items, one getter and one setter
// per setting. Getters read the image they are given, while setters change the working image
// m_pWorkData; both return 0 on success and another number when the value or the element is
// refused. Range checks come before the write, so a value refused for its range leaves the image
// unchanged. The seven timers share one pair of helpers driven by a small descriptor, and the two
// access codes share another pair. Page length and skip count limit each other, so the order in
// which they are set matters.
constexpr int kSysTimeItem = 19;
constexpr int kSysAdmItem = 20;
constexpr int kSysOptItem = 21;
constexpr int kSysOpeItem = 128;

// A timer byte of item 19 and the values its cell accepts; scaled timers hold 5 x the value.
struct Timer {
  // Byte offset inside element 0 of the item.
  int off;
  // Divisor on reading and multiplier on writing, so it must not be 0, and hi * scale must stay
  // within 255 because the product is cast to a byte.
  unsigned scale;
  // Inclusive bounds of the typed value before scaling; only SetTimer tests them.
  unsigned lo, hi;
};
// Typed 3 to 48, stored as 15 to 240.
constexpr Timer kTrnscal = {0, 5, 3, 48};
constexpr Timer kIntdgtc = {4, 1, 5, 30};
constexpr Timer kFstdgtc = {5, 1, 5, 120};
constexpr Timer kNoanswr = {6, 5, 1, 12};
// 5 x 51 is the largest value the byte holds; anything above would come back as another value.
constexpr Timer kIntcept = {7, 5, 0, 51};
constexpr Timer kRedlint = {15, 1, 3, 120};
constexpr Timer kTimrem = {24, 1, 30, 240};
constexpr int kTimerRange = 4; // message 21002

// Integer division drops any remainder, so a stored 17 with scale 5 is shown as 3. The bounds are
// not applied here: a byte outside them is still shown, but typing the same number back is
// refused.
int GetTimer(const CSysData& image, const Timer& t, char* text) {
  uint8_t b = 0;
  if (!image.ReadByte(kSysTimeItem, 0, t.off, &b))
    return 99;
  conv::WriteDecimal(text, b / t.scale);
  return 0;
}

// The bounds apply to the typed number and not to the byte. For kNoanswr, 12 passes the limits 1
// to 12 and is stored as 60, while 13 returns kTimerRange and nothing is written.
int SetTimer(CSysData& work, const Timer& t, const char* text) {
  const unsigned v = conv::TextValue16(text);
  if (v < t.lo || v > t.hi)
    return kTimerRange;
  return work.WriteByte(kSysTimeItem, 0, t.off, static_cast<uint8_t>(v * t.scale)) ? 0 : 99;
}

// The access codes: a split-digit field of 4 to 7 digits in two words.
constexpr int kSeCodeOff = 0;
// Each code takes four bytes, so this one fills bytes 10 to 13 and the one at offset 0 ends just
// before the record byte 4.
constexpr int kUserCodeOff = 10;
constexpr std::size_t kCodeMin = 4;
constexpr int kCodeMax = 7;
constexpr int kSeCodeShort = 10;
constexpr int kUserCodeShort = 11;

// The digit count sits in the high half of the field's second byte, so 0x5 there means five
// digits. A count outside 4 to 7 returns 1 without unpacking, which keeps a field that holds no
// valid code apart from an element that cannot be reached (99).
int GetAccessCode(const CSysData& image, int off, char* text) {
  const uint8_t* el = image.ElementData(kSysAdmItem, 0);
  if (!el)
    return 99;
  const unsigned n = el[off + 1] >> 4;
  if (n < kCodeMin || n > kCodeMax)
    return 1;
  return UnpackSplitDigits(el + off, text, kCodeMax) == 0 ? 0 : 99;
}

// The caller passes the result for a code that is too short, so that each of the two codes reports
// its own number: 10 or 11. An empty text counts as too short, so a code cannot be cleared through
// this path.
int SetAccessCode(CSysData& work, int off, int tooShort, const char* text) {
  const std::size_t n = conv::TextLength(text, kCodeMax);
  if (n > kCodeMax)
    return 99;
  if (n < kCodeMin)
    return tooShort;
  // Packing goes to a local buffer first; if it fails, its result is returned and the stored code
  // is still whole.
  uint8_t field[4];
  const int rc = PackSplitDigits(kCodeMax, text, field);
  if (rc != 0)
    return rc;
  uint8_t* el = work.ElementData(kSysAdmItem, 0);
  if (!el)
    return 99;
  std::memcpy(el + off, field, sizeof field);
  return 0;
}

// Byte 4 of item 20: the outgoing-record bits.
constexpr int kRecordOff = 4;
constexpr uint8_t kDurOut = 0x02;
constexpr uint8_t kTolOnly = 0x04;

// Item 20 bytes 6 and 7: page length 4 to 99, skip count 0 to 95, the length at least 4 above the
// skip count.
constexpr int kPageLenOff = 6;
constexpr int kSkipOff = 7;
constexpr unsigned kPageLenMin = 4;
constexpr unsigned kPageLenMax = 99;
constexpr unsigned kSkipMax = 95;
constexpr unsigned kPageMargin = 4;
constexpr int kPageChars = 2;

// The identification code: four packed digits in word 4.
constexpr int kShowIdOff = 8;
constexpr int kShowIdDigits = 4;

// Item 21: byte 0 bit 6 the automatic day/night change, byte 2 bits 7, 6, 5 the door openers 1-3.
constexpr uint8_t kDnChng = 0x40;
constexpr int kDoorOff = 2;

} // namespace

int CFieldMapper::GetSysTimeTrnscal(const CSysData& image, int, char* text) {
  return GetTimer(image, kTrnscal, text);
}
int CFieldMapper::SetSysTimeTrnscal(int, const char* text) {
  return SetTimer(*m_pWorkData, kTrnscal, text);
}
int CFieldMapper::GetSysTimeNoanswr(const CSysData& image, int, char* text) {
  return GetTimer(image, kNoanswr, text);
}
int CFieldMapper::SetSysTimeNoanswr(int, const char* text) {
  return SetTimer(*m_pWorkData, kNoanswr, text);
}
int CFieldMapper::GetSysTimeIntcept(const CSysData& image, int, char* text) {
  return GetTimer(image, kIntcept, text);
}
int CFieldMapper::SetSysTimeIntcept(int, const char* text) {
  return SetTimer(*m_pWorkData, kIntcept, text);
}
int CFieldMapper::GetSysTimeFstdgtc(const CSysData& image, int, char* text) {
  return GetTimer(image, kFstdgtc, text);
}
int CFieldMapper::SetSysTimeFstdgtc(int, const char* text) {
  return SetTimer(*m_pWorkData, kFstdgtc, text);
}
int CFieldMapper::GetSysTimeIntdgtc(const CSysData& image, int, char* text) {
  return GetTimer(image, kIntdgtc, text);
}
int CFieldMapper::SetSysTimeIntdgtc(int, const char* text) {
  return SetTimer(*m_pWorkData, kIntdgtc, text);
}
int CFieldMapper::GetSysTimeRedlint(const CSysData& image, int, char* text) {
  return GetTimer(image, kRedlint, text);
}
int CFieldMapper::SetSysTimeRedlint(int, const char* text) {
  return SetTimer(*m_pWorkData, kRedlint, text);
}
int CFieldMapper::GetSysTimeTimrem(const CSysData& image, int, char* text) {
  return GetTimer(image, kTimrem, text);
}
int CFieldMapper::SetSysTimeTimrem(int, const char* text) {
  return SetTimer(*m_pWorkData, kTimrem, text);
}

int CFieldMapper::GetSePassword(const CSysData& image, int, char* text) {
  return GetAccessCode(image, kSeCodeOff, text);
}
int CFieldMapper::SetSePassword(int, const char* text) {
  return SetAccessCode(*m_pWorkData, kSeCodeOff, kSeCodeShort, text);
}
int CFieldMapper::GetUserPassword(const CSysData& image, int, char* text) {
  return GetAccessCode(image, kUserCodeOff, text);
}
int CFieldMapper::SetUserPassword(int, const char* text) {
  return SetAccessCode(*m_pWorkData, kUserCodeOff, kUserCodeShort, text);
}

// Unlike the access codes, this field carries no length: exactly four digits are unpacked from
// bytes 8 and 9.
int CFieldMapper::GetChgShowId(const CSysData& image, int, char* text) {
  const uint8_t* el = image.ElementData(kSysAdmItem, 0);
  if (!el)
    return 99;
  return UnpackDigits(kShowIdDigits, el + kShowIdOff, text) == 0 ? 0 : 99;
}

// Because no length is stored, the text must have exactly four characters; any other length
// returns 3. Text of the right length that cannot be packed returns 5, and the image is touched
// only after both tests.
int CFieldMapper::SetChgShowId(int, const char* text) {
  if (conv::TextLength(text, kShowIdDigits) != kShowIdDigits)
    return 3;
  uint8_t field[2];
  if (PackDigits(kShowIdDigits, text, 2, field) != 0)
    return 5;
  uint8_t* el = m_pWorkData->ElementData(kSysAdmItem, 0);
  if (!el)
    return 99;
  std::memcpy(el + kShowIdOff, field, sizeof field);
  return 0;
}

// kDurOut decides first: when it is clear the answer is 2, whatever kTolOnly holds. With it set,
// kTolOnly picks between 1 and 0, so bits 0x06 give 1 and 0x02 alone gives 0.
int CFieldMapper::GetDurOut(const CSysData& image, int, char* text) {
  uint8_t b = 0;
  if (!image.ReadByte(kSysAdmItem, 0, kRecordOff, &b))
    return 99;
  text[0] = !(b & kDurOut) ? '2' : (b & kTolOnly) ? '1' : '0';
  return 0;
}

// Reads the byte, changes only the two record bits and writes it back, so the other six bits
// survive.
int CFieldMapper::SetDurOut(int, const char* text) {
  uint8_t b = 0;
  if (!m_pWorkData->ReadByte(kSysAdmItem, 0, kRecordOff, &b))
    return 99;
  if (text[0] == '2') {
    // kTolOnly keeps its old value here, which is harmless because GetDurOut ignores it while
    // kDurOut is clear.
    b = static_cast<uint8_t>(b & ~kDurOut);
  } else {
    b |= kDurOut;
    // Any first character other than 0 and 2 is handled as 1.
    b = text[0] == '0' ? static_cast<uint8_t>(b & ~kTolOnly) : static_cast<uint8_t>(b | kTolOnly);
  }
  m_pWorkData->WriteByte(kSysAdmItem, 0, kRecordOff, b);
  return 0;
}

int CFieldMapper::GetPageLength(const CSysData& image, int, char* text) {
  uint8_t len = 0;
  if (!image.ReadByte(kSysAdmItem, 0, kPageLenOff, &len))
    return 99;
  if (len < kPageLenMin || len > kPageLenMax)
    return 1;
  conv::WriteDecimal(text, len);
  return 0;
}

int CFieldMapper::SetPageLength(int, const char* text) {
  if (conv::TextLength(text, kPageChars) > kPageChars)
    return 99;
  const unsigned v = conv::TextValue16(text);
  if (v < kPageLenMin || v > kPageLenMax)
    return 99;
  uint8_t skip = 0;
  if (!m_pWorkData->ReadByte(kSysAdmItem, 0, kSkipOff, &skip))
    return 99;
  // With a stored skip count of 20, a length of 24 is accepted and 23 returns 9.
  if (v < skip + kPageMargin)
    return 9;
  m_pWorkData->WriteByte(kSysAdmItem, 0, kPageLenOff, static_cast<uint8_t>(v));
  return 0;
}

int CFieldMapper::GetPageSkip(const CSysData& image, int, char* text) {
  uint8_t skip = 0;
  if (!image.ReadByte(kSysAdmItem, 0, kSkipOff, &skip))
    return 99;
  if (skip > kSkipMax)
    return 1;
  conv::WriteDecimal(text, skip);
  return 0;
}

// The new skip count is tested against the stored length, just as SetPageLength tests against the
// stored skip count. When both change, raise the length first and lower the skip count first:
// going from 20/10 to 60/50, a skip count of 50 set first is refused against length 20.
int CFieldMapper::SetPageSkip(int, const char* text) {
  if (conv::TextLength(text, kPageChars) > kPageChars)
    return 99;
  const unsigned v = conv::TextValue16(text);
  if (v > kSkipMax)
    return 99;
  uint8_t len = 0;
  if (!m_pWorkData->ReadByte(kSysAdmItem, 0, kPageLenOff, &len))
    return 99;
  // A stored length of 30 allows a skip count of up to 26.
  if (len < v + kPageMargin)
    return 9;
  m_pWorkData->WriteByte(kSysAdmItem, 0, kSkipOff, static_cast<uint8_t>(v));
  return 0;
}

// Joins two items into one choice. The automatic bit wins, so 2 is shown whatever the current
// state is; otherwise bit 0 of item 128 gives 1 or 0. Both reads must succeed even when the first
// would settle the answer.
int CFieldMapper::GetDayNightMode(const CSysData& image, int, char* text) {
  uint8_t opt = 0;
  uint16_t ope = 0;
  if (!image.ReadByte(kSysOptItem, 0, 0, &opt) || !image.ReadWord(kSysOpeItem, 0, 0, &ope))
    return 99;
  text[0] = (opt & kDnChng) ? '2' : (ope & 1) ? '1' : '0';
  return 0;
}

int CFieldMapper::SetDayNightMode(int, const char* text) {
  const unsigned v = conv::TextValue16(text);
  if (v > 2)
    return 99;
  // Turning the automatic change on leaves the current state in item 128 as it is.
  if (v == 2)
    return conv::WriteByteBits(*m_pWorkData, kSysOptItem, 0, 0, 1, 6, 1) ? 0 : 99;
  // The automatic bit has to be cleared too, or GetDayNightMode would go on showing 2. The state
  // is written only if that first write succeeds.
  return conv::WriteByteBits(*m_pWorkData, kSysOptItem, 0, 0, 1, 6, 0) &&
                 conv::WriteWordBits(*m_pWorkData, kSysOpeItem, 0, 0, 1, 0, v)
             ? 0
             : 99;
}

int CFieldMapper::GetDoorCo(const CSysData& image, int selector, char* text) {
  if (selector < 1 || selector > 3)
    return 99;
  unsigned bit = 0;
  // Selectors 1, 2 and 3 map to bits 7, 6 and 5 through 8 - selector, which is why the range is
  // tested first.
  if (!conv::ReadByteBits(image, kSysOptItem, 0, kDoorOff, 1, 8 - selector, bit))
    return 99;
  text[0] = bit ? '1' : '0';
  return 0;
}

// Only the lowest bit of the typed number counts, so 1 sets the opener and 0 or 2 clears it.
int CFieldMapper::SetDoorCo(int selector, const char* text) {
  if (selector < 1 || selector > 3)
    return 99;
  return conv::WriteByteBits(*m_pWorkData, kSysOptItem, 0, kDoorOff, 1, 8 - selector,
                             static_cast<unsigned>(conv::TextValue(text) & 1))
             ? 0
             : 99;
}

// Ties each getter and setter to its Conv identifier. The getters share one signature and so do
// the setters, so a mismatched pair would still compile and would read one setting while writing
// another.
void BindSystemTimersConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind1<&M::GetSysTimeTrnscal, &M::SetSysTimeTrnscal>(r, Conv::SysTimeTrnscal);
  conv::Bind1<&M::GetSysTimeNoanswr, &M::SetSysTimeNoanswr>(r, Conv::SysTimeNoanswr);
  conv::Bind1<&M::GetSysTimeIntcept, &M::SetSysTimeIntcept>(r, Conv::SysTimeIntcept);
  conv::Bind1<&M::GetSysTimeFstdgtc, &M::SetSysTimeFstdgtc>(r, Conv::SysTimeFstdgtc);
  conv::Bind1<&M::GetSysTimeIntdgtc, &M::SetSysTimeIntdgtc>(r, Conv::SysTimeIntdgtc);
  conv::Bind1<&M::GetSysTimeRedlint, &M::SetSysTimeRedlint>(r, Conv::SysTimeRedlint);
  conv::Bind1<&M::GetSysTimeTimrem, &M::SetSysTimeTimrem>(r, Conv::SysTimeTimrem);
  conv::Bind1<&M::GetSePassword, &M::SetSePassword>(r, Conv::SePassword);
  conv::Bind1<&M::GetChgShowId, &M::SetChgShowId>(r, Conv::ChgShowId);
  conv::Bind1<&M::GetUserPassword, &M::SetUserPassword>(r, Conv::UserPassword);
  conv::Bind1<&M::GetDurOut, &M::SetDurOut>(r, Conv::DurOut);
  conv::Bind1<&M::GetPageLength, &M::SetPageLength>(r, Conv::PageLength);
  conv::Bind1<&M::GetPageSkip, &M::SetPageSkip>(r, Conv::PageSkip);
  conv::Bind1<&M::GetDayNightMode, &M::SetDayNightMode>(r, Conv::DayNightMode);
  conv::Bind1<&M::GetDoorCo, &M::SetDoorCo>(r, Conv::DoorCo);
}
