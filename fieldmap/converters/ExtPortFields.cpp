// Per-port settings of the extension jacks and ISDN extension ports: voice-mail service code,
// outgoing trunk permissions by day and night, MSN mode and tone service, extension ring, voice
// selections, bus priorities, CLIP/COLP presentation and bearer. The setters of an ISDN port
// write the same value into the second record of its pair.
// messages: 20001 20099 21002

#include "fieldmap/DigitTable.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"

#include <cstring>

using namespace cells;

namespace {

// Converts per-port cells between their text and packed 16-bit words of the system data. Getters
// read the image they are given, while setters change the working data. Methods that take a port
// first turn it into a physical index through PhysOf; the others address a record, a jack row or a
// key text directly. Small fields share a word with their neighbours, so their setters replace
// only the masked bits and keep the rest. A result of 0 is the normal outcome, and other values
// tell the caller why a cell was not shown or stored. The bind function at the end ties the pairs
// to their converter ids.
constexpr int kVmscdItem = 80;
constexpr int kDayOutItem = 81;
constexpr int kNightOutItem = 82;
constexpr int kExtRingExItem = 130;
constexpr int kVoiceDayItem = 147;
constexpr int kVoiceNightItem = 148;
constexpr int kVoiceSelectItem = 149;
constexpr int kBusPriItem = 154;
constexpr int kExtBearerItem = 155;
constexpr int kIsdnBusPriItem = 156;
constexpr int kFirstIsdnPhys = 18;

// The bit of a voice selection word for jack rows 0 to 11: the row's physical index.
constexpr int kVoiceBits[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14};

// On failure phys keeps its old value, so callers must test the result before they use the index.
int PhysOf(int port, int& phys) {
  uint16_t p = 0;
  if (GetPortPhysIndex(port, &p) != 0)
    return 99;
  phys = p;
  return 0;
}

// Each trunk owns two bits of the port's word, and the lower of the two decides the flag shown.
// For trunk 2 the shift is 4, so a word of 0x0030 shows the flag as on. The caller supplies
// badPort because the day and night cells answer an unknown port with different codes.
int GetOutTrunk(const CSysData& image, int item, int port, int trunk, char* text, int badPort) {
  int phys = 0;
  if (PhysOf(port, phys) != 0)
    return badPort;
  uint16_t w = 0;
  if (trunk < 0 || trunk > 3 || !image.ReadWord(item, phys, 0, &w))
    return 99;
  WriteFlag(text, (w >> (2 * trunk)) & 1);
  return 0;
}

// Sets or clears both bits of the trunk's pair together, so the getter's test of the lower bit
// agrees with what was stored. Trunk 3 gives the mask 0xC0: text 1 writes 0xC0 and text 0 writes
// 0, with the other trunks' pairs left alone.
int SetOutTrunk(CSysData& work, int item, int port, int trunk, const char* text) {
  int phys = 0;
  if (PhysOf(port, phys) != 0 || trunk < 0 || trunk > 3)
    return 99;
  const long long v = TextValue(text);
  if (v != 0 && v != 1)
    return 99;
  const auto mask = static_cast<uint16_t>(3u << (2 * trunk));
  return PutBits(work, item, phys, 0, mask, v ? mask : 0) ? 0 : 99;
}

// Rows 0 to 8 use the bit of the same number, but the last three skip a bit each time: row 9 is
// bit 10, row 10 is bit 12 and row 11 is bit 14. The row test has to come first because it guards
// the table index.
int GetVoice(const CSysData& image, int item, int row, char* text) {
  bool on = false;
  if (row < 0 || row > 11 || !ReadMaskBit(image, item, kVoiceBits[row], false, on))
    return 99;
  WriteFlag(text, on);
  return 0;
}

int SetVoice(CSysData& work, int item, int row, const char* text) {
  if (row < 0 || row > 11)
    return 99;
  // Only the lowest bit of the typed number counts, so 3 switches the selection on and 2 switches
  // it off; no value is refused here.
  return WriteMaskBit(work, item, kVoiceBits[row], false, (TextValue(text) & 1) != 0) ? 0 : 99;
}

// The records a setter of physical index p writes: p, and p + 1 for an ISDN port.
int LastRecord(int phys, int firstPaired) {
  // The result is the inclusive end of the caller's loop. With firstPaired 18, index 17 gives 17
  // and one pass, while index 18 gives 19 and two passes.
  return phys >= firstPaired ? phys + 1 : phys;
}

// The bit of a bus-priority key: the decimal value of its last two characters, 0 to 15.
int BusBit(const std::string& bitText, int& bit) {
  const long long b = TextValue(bitText.c_str());
  // The limit keeps the later shift inside the 16-bit word; bit is set only when the value passes.
  if (b < 0 || b > 15)
    return 99;
  bit = static_cast<int>(b);
  return 0;
}

// The first bit of a CLIP/COLP presentation field named by a key's last eight characters.
int PresentationShift(const std::string& field) {
  // Both tables are read with the same index, so a new field name needs its shift at the same
  // position. Each field is two bits wide, and the step from 4 to 8 leaves bits 6 and 7 outside
  // the six fields.
  static const char* const kFields[] = {"m_clipp1", "m_clipp2", "m_clipp3",
                                        "m_colpp1", "m_colpp2", "m_colpp3"};
  static const int kShifts[] = {0, 2, 4, 8, 10, 12};
  for (int i = 0; i < 6; ++i)
    if (field == kFields[i])
      return kShifts[i];
  // No shift can be negative, so -1 marks an unknown field name. Callers must test it before
  // shifting.
  return -1;
}

} // namespace

int CFieldMapper::GetVmscd(const CSysData& image, int port, char* text) {
  int phys = 0;
  if (PhysOf(port, phys) != 0)
    return 99;
  uint16_t w = 0;
  if (!image.ReadWord(kVmscdItem, phys, 0, &w))
    return 99;
  const uint16_t entry = KeyWordInfo(w);
  // An info value above 1022 refers to no digit entry. The result is then 0 and text stays as the
  // caller passed it.
  if (entry > 1022)
    return 0;
  return GetDigitEntryText(image, entry, text);
}

// The word holds a reference to a digit entry, not the digits themselves. The current reference is
// read first because AllocDigitEntry receives it and may replace it, and because an emptied cell
// has to give its entry back.
int CFieldMapper::SetVmscd(int port, const char* text) {
  int phys = 0;
  uint16_t w = 0;
  if (PhysOf(port, phys) != 0 || !m_pWorkData->ReadWord(kVmscdItem, phys, 0, &w) || !m_pSysData)
    return 99;
  uint16_t entry = KeyWordInfo(w);
  if (text[0] != '\0') {
    // A failed allocation returns here, before the port's word is written, so the word keeps its
    // old reference.
    if (const int rc = AllocDigitEntry(*m_pWorkData, *m_pSysData, text, &entry); rc != 0)
      return rc;
  } else {
    // A port without a number has nothing to free, so the entry is released only when the
    // reference is a real one. The word is then pointed at the no-entry value; otherwise it would
    // still name a freed entry.
    if (entry < kNoDigitEntry)
      FreeDigitEntry(*m_pWorkData, entry);
    entry = kNoDigitEntry;
  }
  // The whole word is rebuilt with 2 in the bits from 10 upwards and the entry below. Entry 5 is
  // stored as 0x0805, whatever the upper bits held before.
  return m_pWorkData->WriteWord(kVmscdItem, phys, 0, static_cast<uint16_t>((2 << 10) | entry)) ? 0
                                                                                               : 99;
}

int CFieldMapper::GetDayOutTrunk(const CSysData& image, int port, int trunk, char* text) {
  return GetOutTrunk(image, kDayOutItem, port, trunk, text, 99);
}
int CFieldMapper::SetDayOutTrunk(int port, int trunk, const char* text) {
  return SetOutTrunk(*m_pWorkData, kDayOutItem, port, trunk, text);
}
int CFieldMapper::GetNightOutTrunk(const CSysData& image, int port, int trunk, char* text) {
  // An unknown port gives 1 here, whereas the day getter gives 99.
  return GetOutTrunk(image, kNightOutItem, port, trunk, text, 1);
}
int CFieldMapper::SetNightOutTrunk(int port, int trunk, const char* text) {
  return SetOutTrunk(*m_pWorkData, kNightOutItem, port, trunk, text);
}

// The mode sits in the top two bits of the word at byte offset 6. A word of 0x8000 shows 2, and
// the fourth possible value, 3, is answered with 1 instead of being shown.
int CFieldMapper::GetIsdnMsnMode(const CSysData& image, int isdnPort, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kIsdnStartItem, isdnPort, 6, &w))
    return 99;
  const int mode = w >> 14;
  if (mode > 2)
    return 1;
  WriteDecimal(text, mode);
  return 0;
}

// Accepts the same range the getter shows, so 3 cannot be entered. Mode 1 is written as 0x4000
// under the mask 0xC000, which keeps the lower 14 bits.
int CFieldMapper::SetIsdnMsnMode(int isdnPort, const char* text) {
  const long long v = TextValue(text);
  if (v < 0 || v > 2)
    return 99;
  return PutBits(*m_pWorkData, kIsdnStartItem, isdnPort, 6, 0xC000, static_cast<uint16_t>(v << 14))
             ? 0
             : 99;
}

// The flag is bit 5 of the first word of the same ISDN start record that holds the MSN mode, so
// the two cells share a record but not a word.
int CFieldMapper::GetIsdnToneService(const CSysData& image, int isdnPort, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kIsdnStartItem, isdnPort, 0, &w))
    return 99;
  WriteFlag(text, (w >> 5) & 1);
  return 0;
}

int CFieldMapper::SetIsdnToneService(int isdnPort, const char* text) {
  const long long v = TextValue(text);
  // Anything other than 0 or 1 is refused before the record is touched, unlike the voice
  // selections, which take the lowest bit of the number.
  if (v != 0 && v != 1)
    return 99;
  return PutBits(*m_pWorkData, kIsdnStartItem, isdnPort, 0, 0x0020, v ? 0x0020 : 0) ? 0 : 99;
}

int CFieldMapper::GetExtRingEx(const CSysData& image, int physIndex, char* text) {
  bool on = false;
  if (!ReadMaskBit(image, kExtRingExItem, physIndex, false, on))
    return 99;
  WriteFlag(text, on);
  return 0;
}

int CFieldMapper::SetExtRingEx(int physIndex, const char* text) {
  // Only the value 1 switches the bit on. Other numbers clear it and are not reported as errors.
  return WriteMaskBit(*m_pWorkData, kExtRingExItem, physIndex, false, TextValue(text) == 1) ? 0
                                                                                            : 99;
}

int CFieldMapper::GetVoiceDay(const CSysData& image, int jackRow, char* text) {
  // The day, night and select cells differ only in the item they read; the row-to-bit mapping is
  // shared, so a change to kVoiceBits moves the bits of all three.
  return GetVoice(image, kVoiceDayItem, jackRow, text);
}
int CFieldMapper::SetVoiceDay(int jackRow, const char* text) {
  return SetVoice(*m_pWorkData, kVoiceDayItem, jackRow, text);
}
int CFieldMapper::GetVoiceNight(const CSysData& image, int jackRow, char* text) {
  return GetVoice(image, kVoiceNightItem, jackRow, text);
}
int CFieldMapper::SetVoiceNight(int jackRow, const char* text) {
  return SetVoice(*m_pWorkData, kVoiceNightItem, jackRow, text);
}
int CFieldMapper::GetVoiceSelect(const CSysData& image, int jackRow, char* text) {
  return GetVoice(image, kVoiceSelectItem, jackRow, text);
}
int CFieldMapper::SetVoiceSelect(int jackRow, const char* text) {
  return SetVoice(*m_pWorkData, kVoiceSelectItem, jackRow, text);
}

// The record is chosen by the physical index and the bit by the key text. A key value of 5 tests
// 0x0020 in that record's word.
int CFieldMapper::GetBusPriority(const CSysData& image, const std::string& bitText, int physIndex,
                                 char* text) {
  int bit = 0;
  uint16_t w = 0;
  if (BusBit(bitText, bit) != 0 || !image.ReadWord(kBusPriItem, physIndex, 0, &w))
    return 99;
  WriteFlag(text, (w >> bit) & 1);
  return 0;
}

int CFieldMapper::SetBusPriority(const std::string& bitText, int physIndex, const char* text) {
  int bit = 0;
  if (BusBit(bitText, bit) != 0)
    return 99;
  const auto mask = static_cast<uint16_t>(1u << bit);
  const uint16_t bits = TextValue(text) == 1 ? mask : 0;
  const int last = LastRecord(physIndex, kFirstIsdnPhys);
  uint16_t w = 0;
  // The last record is read before anything is written, so a pair whose second record cannot be
  // read is refused while the first is still unchanged. The value read is not used.
  if (!m_pWorkData->ReadWord(kBusPriItem, last, 0, &w))
    return 99;
  // An index from 18 upwards runs twice. For index 18 and bit 3, mask 0x0008 is applied to records
  // 18 and 19, so both carry the same priority.
  for (int p = physIndex; p <= last; ++p)
    PutBits(*m_pWorkData, kBusPriItem, p, 0, mask, bits);
  return 0;
}

int CFieldMapper::GetIsdnBusPriority(const CSysData& image, const std::string& fieldText,
                                     int physIndex, char* text) {
  const int shift = PresentationShift(fieldText);
  uint16_t w = 0;
  if (shift < 0 || !image.ReadWord(kIsdnBusPriItem, physIndex, 0, &w))
    return 99;
  // The full two-bit range 0 to 3 is shown. For m_colpp2 the shift is 10, so a word of 0x0800
  // shows 2.
  WriteDecimal(text, (w >> shift) & 3);
  return 0;
}

int CFieldMapper::SetIsdnBusPriority(const std::string& fieldText, int physIndex,
                                     const char* text) {
  const int shift = PresentationShift(fieldText);
  // An unknown field name ends with 0 and writes nothing, whereas the getter answers 99 for it.
  if (shift < 0)
    return 0;
  const auto mask = static_cast<uint16_t>(3u << shift);
  // Masking with 3 before the shift keeps a large number out of the neighbouring field: 5 is
  // stored as 1.
  const auto bits = static_cast<uint16_t>((TextValue(text) & 3) << shift);
  const int last = LastRecord(physIndex, kFirstIsdnPhys);
  uint16_t w = 0;
  if (!m_pWorkData->ReadWord(kIsdnBusPriItem, last, 0, &w))
    return 99;
  for (int p = physIndex; p <= last; ++p)
    PutBits(*m_pWorkData, kIsdnBusPriItem, p, 0, mask, bits);
  return 0;
}

// Eight ports share one word, two bits each. Physical index 10 is read from record 1 at shift 4.
// The value 3 is answered with 1, because only 0 to 2 can be shown.
int CFieldMapper::GetExtBearer(const CSysData& image, int port, char* text) {
  int phys = 0;
  uint16_t w = 0;
  if (PhysOf(port, phys) != 0 || !image.ReadWord(kExtBearerItem, phys / 8, 0, &w))
    return 99;
  const int v = (w >> (2 * (phys % 8))) & 3;
  if (v > 2)
    return 1;
  WriteDecimal(text, v);
  return 0;
}

int CFieldMapper::SetExtBearer(int port, const char* text) {
  int phys = 0;
  if (PhysOf(port, phys) != 0)
    return 99;
  const long long v = TextValue(text);
  if (v < 0 || v > 2)
    return 99;
  const int last = LastRecord(phys, 17);
  uint16_t w = 0;
  if (!m_pWorkData->ReadWord(kExtBearerItem, last / 8, 0, &w))
    return 99;
  // Record and shift are worked out again for each index, since two neighbouring indexes may fall
  // into different words. For 18 and 19 both lie in record 2, at shifts 4 and 6.
  for (int p = phys; p <= last; ++p)
    PutBits(*m_pWorkData, kExtBearerItem, p / 8, 0, static_cast<uint16_t>(3u << (2 * (p % 8))),
            static_cast<uint16_t>(v << (2 * (p % 8))));
  return 0;
}

void BindExtPortFieldsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind1<&M::GetVmscd, &M::SetVmscd>(r, Conv::Vmscd);
  Bind2<&M::GetDayOutTrunk, &M::SetDayOutTrunk>(r, Conv::DayOutTrunk);
  Bind2<&M::GetNightOutTrunk, &M::SetNightOutTrunk>(r, Conv::NightOutTrunk);
  Bind1<&M::GetIsdnMsnMode, &M::SetIsdnMsnMode>(r, Conv::IsdnMsnMode);
  Bind1<&M::GetIsdnToneService, &M::SetIsdnToneService>(r, Conv::IsdnToneService);
  Bind1<&M::GetExtRingEx, &M::SetExtRingEx>(r, Conv::ExtRingEx);
  Bind1<&M::GetVoiceDay, &M::SetVoiceDay>(r, Conv::VoiceDay);
  Bind1<&M::GetVoiceNight, &M::SetVoiceNight>(r, Conv::VoiceNight);
  Bind1<&M::GetVoiceSelect, &M::SetVoiceSelect>(r, Conv::VoiceSelect);
  // The two bus converters need the key text as well as the index, so they are bound by hand with
  // lambdas that pass both on.
  r.Bind(
      Conv::BusPriority,
      [](CFieldMapper& m, const CSysData& img, const ConvArgs& a, char* t) {
        return m.GetBusPriority(img, a.keyText, a.a, t);
      },
      [](CFieldMapper& m, const ConvArgs& a, const char* t) {
        return m.SetBusPriority(a.keyText, a.a, t);
      });
  r.Bind(
      Conv::IsdnBusPriority,
      [](CFieldMapper& m, const CSysData& img, const ConvArgs& a, char* t) {
        return m.GetIsdnBusPriority(img, a.keyText, a.a, t);
      },
      [](CFieldMapper& m, const ConvArgs& a, const char* t) {
        return m.SetIsdnBusPriority(a.keyText, a.a, t);
      });
  Bind1<&M::GetExtBearer, &M::SetExtBearer>(r, Conv::ExtBearer);
}
