// The station map bit of each port (item 22), the membership of ports in the eight extension
// groups (item 28), the hunting kind of each hunting group (item 29) and the 32 DISA user codes
// (item 31).
// messages: 20001 20099 20181 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

// Reads and writes single bits, 4-bit fields and packed digits in items 22, 28, 29 and 31. Port
// cells first go through the port table to a physical index; the station map uses half of that
// index as its bit, while group membership uses the whole index. Getters work on the image passed
// in, setters on the working image, and the station map setter also looks at the voice-mail bits
// of both images.
constexpr int kMapStnItem = 22;
constexpr int kExgMapItem = 28;
constexpr int kExgHntItem = 29;
constexpr int kDisaCodItem = 31;
constexpr int kVmStnItem = 53;

constexpr int kGroups = 8;
constexpr unsigned kMaxHuntKind = 7;
constexpr int kVmStationMapBit = 181; // clearing the map bit of a voice-mail station

constexpr int kUserCodeMax = 10;
constexpr std::size_t kUserCodeMin = 4;
constexpr int kUserCodeBytes = 6;
constexpr int kHeadDigits = 3;

// The physical index of a screen port; 99 for a port the port table refuses.
int PhysIndexOf(int port, int& s) {
  // On a refusal s keeps its old value, so callers test the result before they use it.
  uint16_t index = 0;
  if (GetPortPhysIndex(port, &index) != 0)
    return 99;
  s = index;
  return 0;
}

bool WordBit(const CSysData& image, int id, int e, int bit, bool& set) {
  uint16_t w = 0;
  // Bit 18 is bit 2 of the word at offset 2.
  if (!image.ReadWord(id, e, 2 * (bit / 16), &w))
    return false;
  set = (w >> (bit % 16)) & 1;
  return true;
}

bool IsVmStation(const CSysData* image, int jack) {
  bool set = false;
  // A null image counts as having no voice-mail station.
  return image && WordBit(*image, kVmStnItem, 0, jack, set) && set;
}

} // namespace

int CFieldMapper::GetStationMap(const CSysData& image, int port, char* text) {
  int s = 0;
  bool set = false;
  // Physical indexes 10 and 11 both lead to bit 5.
  if (PhysIndexOf(port, s) != 0 || !WordBit(image, kMapStnItem, 0, s / 2, set))
    return 99;
  text[0] = set ? '1' : '0';
  return 0;
}

int CFieldMapper::SetStationMap(int port, const char* text) {
  int s = 0;
  if (PhysIndexOf(port, s) != 0)
    return 99;
  const uint16_t v = conv::TextValue16(text);
  // Switching the bit off is refused when either image marks the jack as voice mail.
  if (v == 0 && (IsVmStation(m_pSysData, s / 2) || IsVmStation(m_pWorkData, s / 2)))
    return kVmStationMapBit;
  return conv::WriteWordBits(*m_pWorkData, kMapStnItem, 0, 0, 1, s / 2, v & 1) ? 0 : 99;
}

int CFieldMapper::GetExtGroupMap(const CSysData& image, int port, int group, char* text) {
  int s = 0;
  bool set = false;
  // Groups are numbered from 1 on the screen and from 0 in the item, hence group - 1 as the
  // element.
  if (PhysIndexOf(port, s) != 0 || group < 1 || group > kGroups ||
      !WordBit(image, kExgMapItem, group - 1, s, set))
    return 99;
  text[0] = set ? '1' : '0';
  return 0;
}

int CFieldMapper::SetExtGroupMap(int port, int group, const char* text) {
  int s = 0;
  if (PhysIndexOf(port, s) != 0 || group < 1 || group > kGroups)
    return 99;
  const unsigned bit = conv::TextValue(text) != 0 ? 1 : 0;
  // For physical index 18 in group 3 this writes bit 2 of the word at offset 2 of element 2.
  return conv::WriteWordBits(*m_pWorkData, kExgMapItem, group - 1, 2 * (s / 16), 1, s % 16, bit)
             ? 0
             : 99;
}

int CFieldMapper::GetExtGroupHunt(const CSysData& image, int huntGroup, char* text) {
  unsigned v = 0;
  // Four hunting groups share a word: group 6 has bits 8-11 of the word at offset 2. The sign is
  // tested first because the offset and shift assume a group of 0 or more.
  if (huntGroup < 0 ||
      !conv::ReadWordBits(image, kExgHntItem, 0, 2 * (huntGroup / 4), 0xF, 4 * (huntGroup % 4), v))
    return 99;
  // The field can hold up to 15, but kinds end at 7; a larger stored value gives 1.
  if (v > kMaxHuntKind)
    return 1;
  text[0] = static_cast<char>('0' + v);
  return 0;
}

int CFieldMapper::SetExtGroupHunt(int huntGroup, const char* text) {
  // Only the first character counts. One below '0' wraps to a large number, so an empty text gives
  // 65488 and is refused with 99.
  const uint16_t v = static_cast<uint16_t>(static_cast<unsigned char>(text[0]) - '0');
  if (huntGroup < 0 || v > kMaxHuntKind)
    return 99;
  return conv::WriteWordBits(*m_pWorkData, kExgHntItem, 0, 2 * (huntGroup / 4), 0xF,
                             4 * (huntGroup % 4), v)
             ? 0
             : 99;
}

int CFieldMapper::GetDisaUserCode(const CSysData& image, int entry, char* text) {
  const uint8_t* el = image.ElementData(kDisaCodItem, entry);
  if (!el)
    return 99;
  // The digit count is the upper half of byte 1, above the first digit.
  const unsigned n = el[1] >> 4;
  if (n > kUserCodeMax)
    return 1;
  if (n == 0)
    return 0;
  if (n < kHeadDigits) {
    // A count of 1 or 2 cannot be a user code: its first three digits are shown, with the error.
    uint8_t head[2];
    // The shift drops the count and moves the first digit to the top: 0x1234, with count 1,
    // becomes 0x2340.
    zb::SetLe16(head, static_cast<uint16_t>(zb::GetLe16(el) << 4));
    UnpackDigits(kHeadDigits, head, text);
    return 99;
  }
  return UnpackSplitDigits(el, text, kUserCodeMax) == 0 ? 0 : 99;
}

int CFieldMapper::SetDisaUserCode(int entry, const char* text) {
  const std::size_t n = conv::TextLength(text, kUserCodeMax);
  if (n > kUserCodeMax)
    return 99;
  // One to three digits give 6, while an empty text goes on to be packed.
  if (n > 0 && n < kUserCodeMin)
    return 6;
  // The digits are packed into a local buffer, so a text that cannot be packed leaves the element
  // unchanged.
  uint8_t field[kUserCodeBytes];
  const int rc = PackSplitDigits(kUserCodeMax, text, field);
  if (rc != 0)
    return rc;
  uint8_t* el = m_pWorkData->ElementData(kDisaCodItem, entry);
  if (!el)
    return 99;
  std::memcpy(el, field, sizeof field); // byte 6, the code's class of service, stays
  return 0;
}

void BindExtBitMapsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind1<&M::GetStationMap, &M::SetStationMap>(r, Conv::StationMap);
  // Bind2 is used because this pair takes two indexes, port and group.
  conv::Bind2<&M::GetExtGroupMap, &M::SetExtGroupMap>(r, Conv::ExtGroupMap);
  conv::Bind1<&M::GetExtGroupHunt, &M::SetExtGroupHunt>(r, Conv::ExtGroupHunt);
  conv::Bind1<&M::GetDisaUserCode, &M::SetDisaUserCode>(r, Conv::DisaUserCode);
}
