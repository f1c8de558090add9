// CLIP/COLP numbers of the extension and ISDN ports, the analog number list, and the handling
// numbers of the analog numbers and of the speed-dial entries.
// messages: 20001 20099 21002

#include "fieldmap/converters/CellFields.h"

using namespace cells;

namespace {

constexpr int kClipColpItem = 146;
constexpr int kIsdnClipColpItem = 137;
constexpr int kAnalogNumberItem = 114;
constexpr int kAnalogHandlingItem = 113;
constexpr int kNumHandItem = 153;
// A slot is one byte that the dial-field helpers leave alone, a count byte and 16 bytes of packed
// digits, two to a byte.
constexpr int kSlotBytes = 18;
constexpr int kClipDigits = 32;
constexpr int kSlots = 40;
constexpr int kIsdnSlots = 4;
constexpr int kMaxHandling = 60;
// The type shares its word with two 7-bit handling numbers in bits 0-6 and 7-13, so bit 15 is
// clear of both.
constexpr uint16_t kTypeBit = 0x8000;

// A 7-bit handling number at shift of a word.
int GetHandling(const CSysData& image, int id, int e, int shift, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(id, e, 0, &w))
    return 99;
  const int v = (w >> shift) & 0x7F;
  // Seven bits can hold up to 127, so a stored value above 60 is reported as 1 and not shown.
  if (v > kMaxHandling)
    return 1;
  // Zero means no handling number. Text is then left as the caller passed it, though the result is
  // still 0, so the caller should hand in an empty text.
  if (v != 0)
    WriteDecimal(text, v);
  return 0;
}

int SetHandling(CSysData& image, int id, int e, int shift, const char* text) {
  const std::size_t n = TextLength(text, 2);
  if (n > 2)
    return 99;
  long long v = 0;
  // An empty text stores 0 and so removes the number. A typed 0 is refused, which leaves the empty
  // text as the one way to clear it.
  if (n > 0) {
    v = TextValue(text);
    if (v < 1 || v > kMaxHandling)
      return 99;
  }
  // Both mask and value are moved into place, so the other number in the word and the type bit
  // survive. For 5 at shift 7 the mask is 0x3F80 and the bits are 0x0280.
  return PutBits(image, id, e, 0, static_cast<uint16_t>(0x7F << shift),
                 static_cast<uint16_t>(v << shift))
             ? 0
             : 99;
}

} // namespace

int CFieldMapper::GetClipColp(const CSysData& image, int physIndex, int slot, char* text) {
  // The slot becomes a byte offset inside the element, so it is checked here first. Slot 39, the
  // last, starts at byte 702.
  if (slot < 0 || slot >= kSlots)
    return 99;
  return GetDialField(image, kClipColpItem, physIndex, kSlotBytes * slot, kClipDigits, text);
}

int CFieldMapper::SetClipColp(int physIndex, int slot, const char* text) {
  if (slot < 0 || slot >= kSlots)
    return 99;
  // A number longer than 32 characters is cut to its first 32 and stored, not refused with 99.
  return SetDialField(*m_pWorkData, kClipColpItem, physIndex, kSlotBytes * slot, kClipDigits, 16,
                      text, true);
}

int CFieldMapper::GetIClipColp(const CSysData& image, int port, int slot, char* text) {
  // The slot layout is that of the extension ports, but an ISDN port has only 4 slots, the last
  // starting at byte 54.
  if (slot < 0 || slot >= kIsdnSlots)
    return 99;
  return GetDialField(image, kIsdnClipColpItem, port, kSlotBytes * slot, kClipDigits, text);
}

int CFieldMapper::SetIClipColp(int port, int slot, const char* text) {
  if (slot < 0 || slot >= kIsdnSlots)
    return 99;
  return SetDialField(*m_pWorkData, kIsdnClipColpItem, port, kSlotBytes * slot, kClipDigits, 16,
                      text, true);
}

int CFieldMapper::GetAnalogNumber(const CSysData& image, int entry, char* text) {
  return GetDialField(image, kAnalogNumberItem, entry, 0, 16, text);
}

int CFieldMapper::SetAnalogNumber(int entry, const char* text) {
  // Truncation is left off here, so more than 16 characters give 99. With base 0 the count is byte
  // 1 and the digits are bytes 2-9.
  return SetDialField(*m_pWorkData, kAnalogNumberItem, entry, 0, 16, 8, text);
}

// The index is ignored, because both analog handling numbers sit in the first word of element 0:
// day in bits 7-13, night in bits 0-6.
int CFieldMapper::GetAnalogHandlingDay(const CSysData& image, int, char* text) {
  return GetHandling(image, kAnalogHandlingItem, 0, 7, text);
}

int CFieldMapper::SetAnalogHandlingDay(int, const char* text) {
  return SetHandling(*m_pWorkData, kAnalogHandlingItem, 0, 7, text);
}

int CFieldMapper::GetAnalogHandlingNight(const CSysData& image, int, char* text) {
  return GetHandling(image, kAnalogHandlingItem, 0, 0, text);
}

int CFieldMapper::SetAnalogHandlingNight(int, const char* text) {
  return SetHandling(*m_pWorkData, kAnalogHandlingItem, 0, 0, text);
}

int CFieldMapper::GetNumHandType(const CSysData& image, int entry, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kNumHandItem, entry, 0, &w))
    return 99;
  WriteFlag(text, (w & kTypeBit) != 0);
  return 0;
}

int CFieldMapper::SetNumHandType(int entry, const char* text) {
  const long long v = TextValue(text);
  // Any number other than 0 and 1 is refused before the word is touched, so a wrong entry cannot
  // quietly set the type bit.
  if (v < 0 || v > 1)
    return 99;
  return PutBits(*m_pWorkData, kNumHandItem, entry, 0, kTypeBit, v ? kTypeBit : 0) ? 0 : 99;
}

int CFieldMapper::GetNumHandDay(const CSysData& image, int entry, char* text) {
  // Each entry's word has the same day and night places as the analog one, which is why the same
  // helpers serve both. Changing a shift here must be matched in the setter.
  return GetHandling(image, kNumHandItem, entry, 7, text);
}

int CFieldMapper::SetNumHandDay(int entry, const char* text) {
  return SetHandling(*m_pWorkData, kNumHandItem, entry, 7, text);
}

int CFieldMapper::GetNumHandNight(const CSysData& image, int entry, char* text) {
  return GetHandling(image, kNumHandItem, entry, 0, text);
}

int CFieldMapper::SetNumHandNight(int entry, const char* text) {
  return SetHandling(*m_pWorkData, kNumHandItem, entry, 0, text);
}

void BindClipColpConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  // The two index arguments reach the members in the order a, b: port first, then slot.
  Bind2<&M::GetClipColp, &M::SetClipColp>(r, Conv::ClipColp);
  Bind2<&M::GetIClipColp, &M::SetIClipColp>(r, Conv::IClipColp);
  Bind1<&M::GetAnalogNumber, &M::SetAnalogNumber>(r, Conv::AnalogNumber);
  Bind1<&M::GetAnalogHandlingDay, &M::SetAnalogHandlingDay>(r, Conv::AnalogHandlingDay);
  Bind1<&M::GetAnalogHandlingNight, &M::SetAnalogHandlingNight>(r, Conv::AnalogHandlingNight);
  Bind1<&M::GetNumHandType, &M::SetNumHandType>(r, Conv::NumHandType);
  Bind1<&M::GetNumHandDay, &M::SetNumHandDay>(r, Conv::NumHandDay);
  Bind1<&M::GetNumHandNight, &M::SetNumHandNight>(r, Conv::NumHandNight);
}
