// Trunk, doorphone, DISA and dialling settings: the COS of a DISA user code, trunk connections,
// extension-ring and doorphone ring masks, analog trunk parameters, trunk names, quick-dial and
// emergency numbers and the DISA destinations.
// messages: 20001 20099 20100 20150 20153 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"
#include "sysdata/PbxCharset.h"

#include <cstring>

using namespace cells;

namespace {

// Converts between cell text and the bit fields, names and digit strings kept for trunks,
// doorphones and DISA. Most public methods only work out an item, element and bit position and
// leave the access to a helper, so the getter and setter of a setting must pass the same position.
// Getters read the image they are given and setters change m_pWorkData. SetDisaDial is the
// exception in size: it resolves a typed number to a station through several lookups, some of them
// in m_pSysData, before it stores a code.
constexpr int kDisaCodeItem = 31;
constexpr int kTrunkConnectItem = 32;
constexpr int kDoorDayItem = 33;
constexpr int kDoorNightItem = 34;
constexpr int kTrunkDataItem = 35;
constexpr int kQuickDialNumberItem = 44;
constexpr int kExtRingCoItem = 45;
constexpr int kTrunkNameItem = 49;
constexpr int kEmergencyItem = 59;
constexpr int kDisaDialItem = 60;
constexpr int kTrunkNameChars = 10;
// Marks a DISA destination without a station; SetDisaDial writes it for an empty cell and
// GetDisaDial tests for it.
constexpr uint16_t kNoStation = 0xFFFF;

// Two bits of a word set together: "1" when either is set.
int GetBitPair(const CSysData& image, int id, int e, int off, int bit, char* text) {
  uint16_t w = 0;
  // The pair takes this bit and the next one, so 14 is the highest start within a 16-bit word.
  if (bit < 0 || bit > 14 || !image.ReadWord(id, e, off, &w))
    return 99;
  WriteFlag(text, ((w >> bit) & 3) != 0);
  return 0;
}

// Both bits get the same value, and any nonzero number sets them. A stored pair with only one bit
// set reads as 1, and writing that 1 back sets both.
int SetBitPair(CSysData& image, int id, int e, int off, int bit, const char* text) {
  // Tested before the shift below, which is undefined for a negative count.
  if (bit < 0 || bit > 14)
    return 99;
  const auto mask = static_cast<uint16_t>(3u << bit);
  return PutBits(image, id, e, off, mask, TextValue(text) != 0 ? mask : 0) ? 0 : 99;
}

// Doorphone d (1 to 3), extension of port row: the bit of its physical index.
int GetDoorBit(const CSysData& image, int id, int portRow, int door, char* text) {
  // The port row is translated to a physical index first, because the masks are ordered by that
  // index and not by screen row.
  uint16_t p = 0;
  if (door < 1 || door > 3 || GetPortPhysIndex(portRow, &p) != 0)
    return 99;
  uint16_t w = 0;
  // Each doorphone has its own element, 0 to 2, holding one bit per port in 16-bit words. Physical
  // index 20 is bit 4 of the word at byte 2.
  if (!image.ReadWord(id, door - 1, 2 * (p / 16), &w))
    return 99;
  WriteFlag(text, (w >> (p % 16)) & 1);
  return 0;
}

// Uses the same position as GetDoorBit. Only the lowest bit of the number counts, so 2 clears the
// flag here, whereas SetBitPair would take it as set.
int SetDoorBit(CSysData& image, int id, int portRow, int door, const char* text) {
  uint16_t p = 0;
  if (door < 1 || door > 3 || GetPortPhysIndex(portRow, &p) != 0)
    return 99;
  const auto mask = static_cast<uint16_t>(1u << (p % 16));
  return PutBits(image, id, door - 1, 2 * (p / 16), mask, (TextValue(text) & 1) ? mask : 0) ? 0
                                                                                            : 99;
}

// A field of word 0 of an analog trunk's record.
int GetTrunkBits(const CSysData& image, int trunk, int shift, int width, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kTrunkDataItem, trunk, 0, &w))
    return 99;
  // For shift 6 and width 2 the word 0x0080 gives 2.
  WriteDecimal(text, (w >> shift) & ((1 << width) - 1));
  return 0;
}

// The value is not range-checked, so bits can reach beyond mask: 5 with shift 6 and width 2 gives
// 0x0140 against the mask 0x00C0. PutBits therefore needs the mask to keep the neighbouring fields
// intact.
int SetTrunkBits(CSysData& image, int trunk, int shift, int width, const char* text) {
  const auto mask = static_cast<uint16_t>(((1u << width) - 1) << shift);
  // The cast to unsigned comes before the shift so that a negative number is not shifted as a
  // signed value.
  const auto bits =
      static_cast<uint16_t>(static_cast<unsigned long long>(TextValue(text)) << shift);
  return PutBits(image, kTrunkDataItem, trunk, 0, mask, bits) ? 0 : 99;
}

} // namespace

// The class is stored from 0 in the low half of byte 6 and shown from 1: a stored 2 appears as 3.
int CFieldMapper::GetDisaCos(const CSysData& image, int code, char* text) {
  uint8_t b = 0;
  if (!image.ReadByte(kDisaCodeItem, code, 6, &b))
    return 99;
  text[0] = static_cast<char>('1' + (b & 0x0F));
  text[1] = '\0';
  return 0;
}

// Subtracts the 1 that GetDisaCos adds, so 3 is stored as 2; the mask 0x0F limits the change to
// the low half of the byte.
int CFieldMapper::SetDisaCos(int code, const char* text) {
  const auto v = static_cast<uint8_t>((TextValue(text) - 1) & 0x0F);
  return PutByteBits(*m_pWorkData, kDisaCodeItem, code, 6, 0x0F, v) ? 0 : 99;
}

// All trunks share one word, two bits each. Trunk 7 uses bits 14 and 15, and trunk 8 would start
// at bit 16, which GetBitPair refuses.
int CFieldMapper::GetTrunkConnect(const CSysData& image, int trunk, char* text) {
  return GetBitPair(image, kTrunkConnectItem, 0, 0, 2 * trunk, text);
}

int CFieldMapper::SetTrunkConnect(int trunk, const char* text) {
  return SetBitPair(*m_pWorkData, kTrunkConnectItem, 0, 0, 2 * trunk, text);
}

// Eight rows fit in a word, two bits each: row 10 uses bits 4 and 5 of the word at byte 2.
int CFieldMapper::GetExtRingCo(const CSysData& image, int row, char* text) {
  return GetBitPair(image, kExtRingCoItem, 0, 2 * (row / 8), 2 * (row % 8), text);
}

int CFieldMapper::SetExtRingCo(int row, const char* text) {
  return SetBitPair(*m_pWorkData, kExtRingCoItem, 0, 2 * (row / 8), 2 * (row % 8), text);
}

// The day and night masks have the same layout and differ only in the item number.
int CFieldMapper::GetDoorPhoneDay(const CSysData& image, int portRow, int door, char* text) {
  return GetDoorBit(image, kDoorDayItem, portRow, door, text);
}

int CFieldMapper::SetDoorPhoneDay(int portRow, int door, const char* text) {
  return SetDoorBit(*m_pWorkData, kDoorDayItem, portRow, door, text);
}

int CFieldMapper::GetDoorPhoneNight(const CSysData& image, int portRow, int door, char* text) {
  return GetDoorBit(image, kDoorNightItem, portRow, door, text);
}

int CFieldMapper::SetDoorPhoneNight(int portRow, int door, const char* text) {
  return SetDoorBit(*m_pWorkData, kDoorNightItem, portRow, door, text);
}

// The fields handled here lie side by side in word 0: bit 3, bits 6-7, bits 8-9, bit 10, bit 12
// and bit 14. They do not overlap, so the setters may run in any order, but a changed shift or
// width must stay clear of the others.
int CFieldMapper::GetTrunkDlType(const CSysData& image, int trunk, char* text) {
  return GetTrunkBits(image, trunk, 6, 2, text);
}
int CFieldMapper::SetTrunkDlType(int trunk, const char* text) {
  return SetTrunkBits(*m_pWorkData, trunk, 6, 2, text);
}
int CFieldMapper::GetTrunkPps(const CSysData& image, int trunk, char* text) {
  return GetTrunkBits(image, trunk, 10, 1, text);
}
int CFieldMapper::SetTrunkPps(int trunk, const char* text) {
  return SetTrunkBits(*m_pWorkData, trunk, 10, 1, text);
}
int CFieldMapper::GetTrunkPbWidth(const CSysData& image, int trunk, char* text) {
  return GetTrunkBits(image, trunk, 8, 2, text);
}
int CFieldMapper::SetTrunkPbWidth(int trunk, const char* text) {
  return SetTrunkBits(*m_pWorkData, trunk, 8, 2, text);
}
int CFieldMapper::GetTrunkOutCpc(const CSysData& image, int trunk, char* text) {
  return GetTrunkBits(image, trunk, 3, 1, text);
}
int CFieldMapper::SetTrunkOutCpc(int trunk, const char* text) {
  return SetTrunkBits(*m_pWorkData, trunk, 3, 1, text);
}
int CFieldMapper::GetTrunkRev(const CSysData& image, int trunk, char* text) {
  return GetTrunkBits(image, trunk, 12, 1, text);
}
int CFieldMapper::SetTrunkRev(int trunk, const char* text) {
  return SetTrunkBits(*m_pWorkData, trunk, 12, 1, text);
}
int CFieldMapper::GetTrunkToneDet(const CSysData& image, int trunk, char* text) {
  return GetTrunkBits(image, trunk, 14, 1, text);
}
int CFieldMapper::SetTrunkToneDet(int trunk, const char* text) {
  return SetTrunkBits(*m_pWorkData, trunk, 14, 1, text);
}

// This value has byte 2 to itself, just after word 0, so it is read and written whole without a
// mask.
int CFieldMapper::GetTrunkCpc(const CSysData& image, int trunk, char* text) {
  uint8_t b = 0;
  if (!image.ReadByte(kTrunkDataItem, trunk, 2, &b))
    return 99;
  WriteDecimal(text, b);
  return 0;
}

int CFieldMapper::SetTrunkCpc(int trunk, const char* text) {
  // Only the low eight bits are kept, so 255 is the largest number that comes back unchanged.
  const auto v = static_cast<uint8_t>(static_cast<unsigned long long>(TextValue(text)) & 0xFF);
  return m_pWorkData->WriteByte(kTrunkDataItem, trunk, 2, v) ? 0 : 99;
}

int CFieldMapper::GetQuickDial(const CSysData& image, int entry, char* text) {
  return GetDialField(image, kQuickDialNumberItem, entry, 0, 24, text);
}

// The limit of 24 must match the one in GetQuickDial, and 12 is half of it, as two digits share a
// byte. The emergency numbers follow the same pattern with 16 and 8.
int CFieldMapper::SetQuickDial(int entry, const char* text) {
  return SetDialField(*m_pWorkData, kQuickDialNumberItem, entry, 0, 24, 12, text);
}

int CFieldMapper::GetEmergencyDial(const CSysData& image, int entry, char* text) {
  return GetDialField(image, kEmergencyItem, entry, 0, 16, text);
}

int CFieldMapper::SetEmergencyDial(int entry, const char* text) {
  return SetDialField(*m_pWorkData, kEmergencyItem, entry, 0, 16, 8, text);
}

// A name belongs to a pair of elements, 2 * pair and the next. SetTrunkName writes the same text
// to both, so reading the first is enough.
int CFieldMapper::GetTrunkName(const CSysData& image, int pair, char* text) {
  const uint8_t* elem = image.ElementData(kTrunkNameItem, 2 * pair);
  if (!elem)
    return 99;
  int n = 0;
  // A name of ten characters fills its field and has no ending zero, so the scan needs the length
  // limit as well.
  while (n < kTrunkNameChars && elem[n] != 0)
    ++n;
  PbxToPcChars(reinterpret_cast<const char*>(elem), text, n);
  text[16] = '\0';
  return 0;
}

int CFieldMapper::SetTrunkName(int pair, const char* text) {
  // Pairs 0 to 3 cover elements 0 to 7.
  if (pair < 0 || pair > 3)
    return 99;
  const std::size_t n = TextLength(text, kTrunkNameChars);
  if (n > static_cast<std::size_t>(kTrunkNameChars))
    return 99;
  // Starts as zeros so that a shorter name overwrites the rest of a longer old one and ends where
  // GetTrunkName stops.
  char name[kTrunkNameChars] = {};
  PcToPbxChars(text, name, static_cast<int>(n));
  for (int e = 2 * pair; e <= 2 * pair + 1; ++e) {
    uint8_t* elem = m_pWorkData->ElementData(kTrunkNameItem, e);
    if (!elem)
      return 99;
    std::memcpy(elem, name, sizeof name);
  }
  return 0;
}

int CFieldMapper::GetDisaDial(const CSysData& image, int entry, char* text) {
  uint16_t code = 0;
  if (!image.ReadWord(kDisaDialItem, entry, 0, &code))
    return 99;
  // No destination counts as success, and text stays as the caller passed it.
  if (code == kNoStation)
    return 0;
  uint16_t index = 0;
  // A code that matches no jack, or a jack index above 14, returns 1 and not 99, which keeps a bad
  // stored value apart from a failed read.
  if (FindJackIndexByCode(code, &index) != 0 || index > 14)
    return 1;
  return ::GetJackStationNo(image, index, text) == 0 ? 0 : 99;
}

// Turns the typed digits into a jack code in stages, each with its own result: 3 for a single
// digit, 100 when no numbering entry fits, 150 when the station's own part is not one or two
// digits long, and 153 when no station matches exactly. Nothing is written until all of them pass.
int CFieldMapper::SetDisaDial(int entry, const char* text) {
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  if (count == 1)
    return 3;
  uint16_t w = 0;
  // The word itself is not used; the read proves that the entry exists before any lookup starts.
  if (!m_pWorkData->ReadWord(kDisaDialItem, entry, 0, &w) || !m_pSysData)
    return 99;
  if (count == 0)
    return m_pWorkData->WriteWord(kDisaDialItem, entry, 0, kNoStation) ? 0 : 99;
  int numbering = 0;
  if (FindNumberingEntry(*m_pSysData, digits, count, &numbering) != 1)
    return 100;
  const int own = OwnDigits(*m_pWorkData, numbering, count);
  if (own < 1 || own > 2)
    return 150;
  int index = 0;
  // Only the trailing digits name the station within its numbering entry. With four digits typed
  // and own equal to 2, the search gets the last two.
  if (FindJackStation(*m_pSysData, digits + (count - own), own, numbering, &index) != STN_EXACT)
    return 153;
  uint16_t code = 0;
  if (GetJackIndexCode(index, &code) != 0)
    return 99;
  // The jack's code is stored, not the digits, so GetDisaDial shows the number that the image then
  // gives for that jack.
  m_pWorkData->WriteWord(kDisaDialItem, entry, 0, code);
  return 0;
}

void BindTrunkSettingsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind1<&M::GetDisaCos, &M::SetDisaCos>(r, Conv::DisaCos);
  Bind1<&M::GetTrunkConnect, &M::SetTrunkConnect>(r, Conv::TrunkConnect);
  // The doorphone settings need two selectors, port row and door, hence Bind2; the other settings
  // here take one.
  Bind2<&M::GetDoorPhoneDay, &M::SetDoorPhoneDay>(r, Conv::DoorPhoneDay);
  Bind2<&M::GetDoorPhoneNight, &M::SetDoorPhoneNight>(r, Conv::DoorPhoneNight);
  Bind1<&M::GetTrunkDlType, &M::SetTrunkDlType>(r, Conv::TrunkDlType);
  Bind1<&M::GetTrunkPps, &M::SetTrunkPps>(r, Conv::TrunkPps);
  Bind1<&M::GetTrunkPbWidth, &M::SetTrunkPbWidth>(r, Conv::TrunkPbWidth);
  Bind1<&M::GetTrunkCpc, &M::SetTrunkCpc>(r, Conv::TrunkCpc);
  Bind1<&M::GetTrunkOutCpc, &M::SetTrunkOutCpc>(r, Conv::TrunkOutCpc);
  Bind1<&M::GetTrunkRev, &M::SetTrunkRev>(r, Conv::TrunkRev);
  Bind1<&M::GetTrunkToneDet, &M::SetTrunkToneDet>(r, Conv::TrunkToneDet);
  Bind1<&M::GetQuickDial, &M::SetQuickDial>(r, Conv::QuickDial);
  Bind1<&M::GetExtRingCo, &M::SetExtRingCo>(r, Conv::ExtRingCo);
  Bind1<&M::GetTrunkName, &M::SetTrunkName>(r, Conv::TrunkName);
  Bind1<&M::GetEmergencyDial, &M::SetEmergencyDial>(r, Conv::EmergencyDial);
  Bind1<&M::GetDisaDial, &M::SetDisaDial>(r, Conv::DisaDial);
}
