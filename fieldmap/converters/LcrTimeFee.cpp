// Least-cost routing time and fee tables (items 222-229): per route 28 entries of a time of day
// (12-hour clock with a PM flag, shown as a 24-hour hour) and a fee in pounds and shillings.
// An entry is in use once any of its parts is stored; clearing any part clears the entry.
// messages: 20099

#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <cstdio>

namespace {

// Reads and writes single parts of a four-byte table entry as cell text. The public getters and
// setters only name the part; GetPart and SetPart do the work, and both reach the bytes through
// Entry, which turns a table and an index into a pointer. Getters read whichever image they are
// given, while setters change the working image in place. The four parts share one in-use bit, so
// storing or clearing one part changes how the others read.
constexpr int kFirstTimeFeeItem = 221; // table T is item 221 + T
// Bytes 0-1 form a little-endian word: bit 15 in use, bit 14 PM, bits 12-13 and 8-11 the hour's
// digits, bits 4-6 and 0-3 the minute's. Byte 2 holds the shillings and byte 3 the pounds, one
// decimal digit per nibble.
constexpr uint16_t kInUse = 0x8000;
constexpr uint16_t kPm = 0x4000;
constexpr uint16_t kSpareBit = 0x0080;

enum class Part { Hour, Minute, Pound, Shilling };

// The entry's four bytes, or null for a table or an index outside the item.
uint8_t* Entry(CSysData& image, int table, int index) {
  if (table < 1 || table > 8)
    return nullptr;
  return image.ElementData(kFirstTimeFeeItem + table, index);
}
const uint8_t* Entry(const CSysData& image, int table, int index) {
  if (table < 1 || table > 8)
    return nullptr;
  return image.ElementData(kFirstTimeFeeItem + table, index);
}

void TwoDigits(char* text, unsigned tens, unsigned units) {
  text[0] = static_cast<char>('0' + tens % 10);
  text[1] = static_cast<char>('0' + units % 10);
  text[2] = '\0';
}

int GetPart(const CSysData& image, int table, int index, Part part, char* text) {
  const uint8_t* e = Entry(image, table, index);
  if (!e)
    return 99;
  const uint16_t w = zb::GetLe16(e);
  // An unused entry succeeds with text left as the caller passed it.
  if (!(w & kInUse))
    return 0;
  switch (part) {
  case Part::Hour: {
    const unsigned h = 10 * ((w >> 12) & 0x3) + ((w >> 8) & 0xF);
    if (w & kPm) {
      // Noon is stored as 12 with PM set; adding 12 here would show 24. Without PM, 12 is midnight
      // and shows as 00.
      if (h == 12)
        TwoDigits(text, 1, 2);
      else
        std::snprintf(text, 8, "%u", h + 12);
    } else if (h == 12) {
      TwoDigits(text, 0, 0);
    } else {
      TwoDigits(text, (w >> 12) & 0x3, (w >> 8) & 0xF);
    }
    break;
  }
  case Part::Minute:
    TwoDigits(text, (w >> 4) & 0x7, w & 0xF);
    break;
  case Part::Pound:
    TwoDigits(text, e[3] >> 4, e[3] & 0xF);
    break;
  case Part::Shilling:
    TwoDigits(text, e[2] >> 4, e[2] & 0xF);
    break;
  }
  return 0;
}

int SetPart(CSysData& work, int table, int index, Part part, const char* text) {
  uint8_t* e = Entry(work, table, index);
  if (!e || conv::TextLength(text, 2) > 2)
    return 99;
  uint16_t w = zb::GetLe16(e);
  // Empty text for any part wipes time and fee together and drops the in-use bit; only bit 7 of
  // the word survives.
  if (text[0] == '\0') {
    zb::SetLe16(e, static_cast<uint16_t>(w & kSpareBit));
    e[2] = 0;
    e[3] = 0;
    return 0;
  }
  const unsigned v = conv::TextValue16(text);
  switch (part) {
  case Part::Hour: {
    if (v > 23)
      return 99;
    // The hour 0 does not exist on a 12-hour clock, so 0 and 12 both become 12 and only PM tells
    // them apart: 0 gives digits 1 and 2 without PM, 12 the same with PM, 15 gives 0 and 3 with
    // PM.
    unsigned h = v >= 12 ? v - 12 : v;
    if (h == 0)
      h = 12;
    w = static_cast<uint16_t>((w & ~(kPm | 0x3F00)) | (v >= 12 ? kPm : 0) | ((h / 10) << 12) |
                              ((h % 10) << 8));
    break;
  }
  case Part::Minute:
    if (v > 59)
      return 99;
    // The mask stops at bit 6 so that the spare bit 7 is kept; 45 becomes 0x45.
    w = static_cast<uint16_t>((w & ~0x007F) | ((v / 10) << 4) | (v % 10));
    break;
  case Part::Pound:
  case Part::Shilling:
    if (v > 99)
      return 99;
    e[part == Part::Pound ? 3 : 2] = static_cast<uint8_t>((v / 10) * 16 + v % 10);
    break;
  }
  // Reached only by an accepted value, as a refused one returns before anything is written. Parts
  // not yet stored in a cleared entry then read as 00.
  zb::SetLe16(e, static_cast<uint16_t>(w | kInUse));
  return 0;
}

} // namespace

int CFieldMapper::GetTimeFeeHour(const CSysData& image, int table, int index, char* text) {
  return GetPart(image, table, index, Part::Hour, text);
}
int CFieldMapper::SetTimeFeeHour(int table, int index, const char* text) {
  return SetPart(*m_pWorkData, table, index, Part::Hour, text);
}
int CFieldMapper::GetTimeFeeMinute(const CSysData& image, int table, int index, char* text) {
  return GetPart(image, table, index, Part::Minute, text);
}
int CFieldMapper::SetTimeFeeMinute(int table, int index, const char* text) {
  return SetPart(*m_pWorkData, table, index, Part::Minute, text);
}
int CFieldMapper::GetTimeFeePound(const CSysData& image, int table, int index, char* text) {
  return GetPart(image, table, index, Part::Pound, text);
}
int CFieldMapper::SetTimeFeePound(int table, int index, const char* text) {
  return SetPart(*m_pWorkData, table, index, Part::Pound, text);
}
int CFieldMapper::GetTimeFeeShilling(const CSysData& image, int table, int index, char* text) {
  return GetPart(image, table, index, Part::Shilling, text);
}
int CFieldMapper::SetTimeFeeShilling(int table, int index, const char* text) {
  return SetPart(*m_pWorkData, table, index, Part::Shilling, text);
}

void BindLcrTimeFeeConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind2<&M::GetTimeFeeHour, &M::SetTimeFeeHour>(r, Conv::TimeFeeHour);
  conv::Bind2<&M::GetTimeFeeMinute, &M::SetTimeFeeMinute>(r, Conv::TimeFeeMinute);
  conv::Bind2<&M::GetTimeFeePound, &M::SetTimeFeePound>(r, Conv::TimeFeePound);
  conv::Bind2<&M::GetTimeFeeShilling, &M::SetTimeFeeShilling>(r, Conv::TimeFeeShilling);
}
