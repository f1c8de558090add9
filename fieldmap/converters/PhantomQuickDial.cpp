// Phantom stations (number and name), quick-dial access codes and the doorphones' day and night
// forwarding numbers. A phantom number shares the number space of the extension numbers and a
// quick-dial code that of the numbering entries, so storing either runs the clash checks.
// messages: 20001 20099 20100-20107 20110-20114 20124 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/converters/CellFields.h"

using namespace cells;

namespace {

// Converts between cell text and the packed words and fields of phantom stations, quick-dial codes
// and door forwarding. Getters decode the image they are given. The two number setters parse the
// text, confirm that the element exists, store a "none" word for empty text, and otherwise write
// to the working image only after their checks pass. Those checks also read the committed image,
// which is never changed here. Names and forwarding numbers go straight to the shared field
// helpers.
constexpr int kPhantomNameItem = 151;
constexpr int kDoorFwdDayItem = 95;
constexpr int kDoorFwdNightItem = 96;
// Bits 8-11 of 0xF are what GetPhantomNumber recognises as no number.
constexpr uint16_t kNoPhantom = 0x0FFF;
constexpr uint16_t kNoQuickDial = 0xFFFF;
constexpr int kDoorDigits = 24;

} // namespace

int CFieldMapper::GetPhantomNumber(const CSysData& image, int station, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kPhantomStationItem, station, 0, &w))
    return 99;
  // Bits 12-15 of the word name a numbering entry, bits 8-11 count the station's own digits and
  // the low byte holds them. A count of 0 or 15 means no number and leaves text alone; 3 to 14
  // cannot fit in one byte and give 1.
  const int own = (w >> 8) & 0xF;
  if (own == 0 || own == 15)
    return 0;
  if (own > 2)
    return 1;
  char lead[kCellTextSize] = {};
  if (GetNumberingEntryText(image, w >> 12, lead) != 0)
    return 1;
  // The shown number is the entry's digits followed by the own digits: an entry 2 with own digits
  // 35 reads 235.
  const std::size_t n = TextLength(lead, 2);
  for (std::size_t i = 0; i < n; ++i)
    text[i] = lead[i];
  const uint8_t packed[2] = {0, static_cast<uint8_t>(w & 0xFF)};
  return UnpackDigits(static_cast<uint16_t>(own), packed, text + n) == 0 ? 0 : 1;
}

int CFieldMapper::SetPhantomNumber(int station, const char* text) {
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  // A number needs the numbering entry's digits plus at least one of its own, so a single digit is
  // refused.
  if (count == 1)
    return 124;
  CSysData& work = *m_pWorkData;
  uint16_t old = 0;
  // The value read is not used; the read refuses a station outside the item before any other
  // check, so that case gives 99 and not a clash code.
  if (!work.ReadWord(kPhantomStationItem, station, 0, &old))
    return 99;
  // Clearing cannot clash, so it comes before the checks and works without a committed image.
  if (count == 0)
    return work.WriteWord(kPhantomStationItem, station, 0, kNoPhantom) ? 0 : 99;
  if (!m_pSysData)
    return 99;
  const CSysData& committed = *m_pSysData;
  int entry = 0;
  int committedEntry = 0;
  // The stored word keeps the entry's index and not its digits, and the table checks below use one
  // index for both images. The number must therefore resolve to the same entry in both.
  if (FindNumberingEntry(work, digits, count, &entry) != 1 ||
      FindNumberingEntry(committed, digits, count, &committedEntry) != 1 || entry != committedEntry)
    return 100;
  // The low byte has room for two digits. With four typed digits and two of them own, ownDigits
  // starts at digits + 2.
  const int own = OwnDigits(work, entry, count);
  if (own < 1 || own > 2)
    return 124;
  const uint16_t* ownDigits = digits + (count - own);
  // Other phantom stations are checked in the working image alone, the four other number tables in
  // both images. The code of the first failing check is returned as it is, and the old number
  // stays.
  if (const int rc = CheckOwnTable(work, kPhantomNumbers, ownDigits, own, entry, station); rc != 0)
    return rc;
  if (const int rc = CheckNumberTables({&work, &committed},
                                       {kJackNumbers, kIsdnNumbers, kVmNumbers, kFloatNumbers},
                                       ownDigits, own, entry);
      rc != 0)
    return rc;
  work.WriteWord(kPhantomStationItem, station, 0, StationNumberWord(entry, ownDigits, own));
  return 0;
}

int CFieldMapper::GetPhantomName(const CSysData& image, int station, char* text) {
  const uint8_t* field = image.ElementData(kPhantomNameItem, station);
  if (!field)
    return 99;
  GetName16(field, text);
  return 0;
}

int CFieldMapper::SetPhantomName(int station, const char* text) {
  uint8_t* field = m_pWorkData->ElementData(kPhantomNameItem, station);
  return field ? SetName16(field, text) : 99;
}

int CFieldMapper::GetQuickDialCode(const CSysData& image, int entry, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kQuickDialItem, entry, 0, &w))
    return 99;
  WordDigitsText(w, text);
  return 0;
}

int CFieldMapper::SetQuickDialCode(int entry, const char* text) {
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  CSysData& work = *m_pWorkData;
  uint16_t old = 0;
  if (!work.ReadWord(kQuickDialItem, entry, 0, &old))
    return 99;
  if (count == 0)
    return work.WriteWord(kQuickDialItem, entry, 0, kNoQuickDial) ? 0 : 99;
  // A clash among the quick-dial codes gives 107 whatever the check returned; one with the
  // numbering entries below gives 101.
  if (CheckQuickDialClash(work, digits, count, entry) != 0)
    return 107;
  // A numbering entry holds at most three digits: comparing three typed digits is comparing all.
  const int compared = count < 3 ? count : 3;
  if (!m_pSysData)
    return 99;
  // Both images are searched, so a code is refused even if the numbering entry it clashes with was
  // already changed in the working image but is still in the committed one.
  for (const CSysData* image :
       {static_cast<const CSysData*>(&work), static_cast<const CSysData*>(m_pSysData)})
    if (CheckNumberingClash(*image, digits, compared, -1) != 0)
      return 101;
  work.WriteWord(kQuickDialItem, entry, 0, DigitsWord(digits, count));
  return 0;
}

int CFieldMapper::GetDoorFwdDay(const CSysData& image, int door, char* text) {
  return GetDialField(image, kDoorFwdDayItem, door, 0, kDoorDigits, text);
}

int CFieldMapper::SetDoorFwdDay(int door, const char* text) {
  // No clash check runs and the committed image is not needed; the result is the helper's own
  // code.
  return SetDialField(*m_pWorkData, kDoorFwdDayItem, door, 0, kDoorDigits, 16, text);
}

int CFieldMapper::GetDoorFwdNight(const CSysData& image, int door, char* text) {
  return GetDialField(image, kDoorFwdNightItem, door, 0, kDoorDigits, text);
}

int CFieldMapper::SetDoorFwdNight(int door, const char* text) {
  return SetDialField(*m_pWorkData, kDoorFwdNightItem, door, 0, kDoorDigits, 16, text);
}

// Each of these cells is addressed by one index (station, entry or door), hence Bind1.
void BindPhantomQuickDialConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind1<&M::GetPhantomNumber, &M::SetPhantomNumber>(r, Conv::PhantomNumber);
  Bind1<&M::GetPhantomName, &M::SetPhantomName>(r, Conv::PhantomName);
  Bind1<&M::GetQuickDialCode, &M::SetQuickDialCode>(r, Conv::QuickDialCode);
  Bind1<&M::GetDoorFwdDay, &M::SetDoorFwdDay>(r, Conv::DoorFwdDay);
  Bind1<&M::GetDoorFwdNight, &M::SetDoorFwdNight>(r, Conv::DoorFwdNight);
}
