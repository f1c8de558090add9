// Extension port settings: remote-access password, extension-assignment and charge-extension
// masks, department code, charge limit, the operator-queue values and the classes of service.
// Port rows 0 to 13 are turned into the physical index of the extension record.
// messages: 20001 20015 20099 20180 21001 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"

using namespace cells;

namespace {

// Reads and writes extension settings kept as digits, mask bits, counters and small bit fields.
// Most methods take a port row and go through PhysIndex first, since the records are ordered by
// physical index; the operator-queue pair uses one shared word and the COS selector takes its
// record number directly. Setters validate against the working data and write there. Some values
// depend on each other: passwords must differ between records, the hang-up level may not exceed
// the queue length, and the class of service in force is a copy of the primary or secondary one.
constexpr int kPasswordItem = 36;
constexpr int kExtAssignItem = 41;
constexpr int kChargeExtItem = 42;
constexpr int kDeptCodeItem = 43;
constexpr int kChargeLimitItem = 46;
constexpr int kOperatorInfoItem = 47;
constexpr int kExtDataItem = 69;
constexpr int kPasswordRecords = 16; // records whose passwords must differ
constexpr int kDeptDigits = 5;
constexpr int kMaxQueue = 6;

constexpr uint16_t kSelCos = 0x0010;
constexpr uint16_t kEffectiveCos = 0x0007;

// p is set only on success, so the callers place this call first in their conditions and rely on
// short-circuiting before they use the index.
bool PhysIndex(int portRow, int& p) {
  uint16_t index = 0;
  if (GetPortPhysIndex(portRow, &index) != 0)
    return false;
  p = index;
  return true;
}

// One byte of the operator-queue word: the high byte the queue length, the low the hang-up level.
int GetQueueByte(const CSysData& image, int shift, char* text) {
  // Length and level share one word: 0x0403 means length 4 with shift 8 and level 3 with shift 0.
  // A byte above 6 is answered with 1 and text is not written.
  const int v = (Word(image, kOperatorInfoItem, 0, 0) >> shift) & 0xFF;
  if (v > kMaxQueue)
    return 1;
  WriteDecimal(text, v);
  return 0;
}

int GetCosBits(const CSysData& image, int portRow, int shift, char* text) {
  int p = 0;
  uint16_t w = 0;
  if (!PhysIndex(portRow, p) || !image.ReadWord(kExtDataItem, p, 0, &w))
    return 99;
  // The mask 7 takes three bits, so shift 12 reads bits 12 to 14 and shift 8 reads bits 8 to 10.
  WriteDecimal(text, (w >> shift) & 7);
  return 0;
}

// Primary (shift 12, applies while m_selcos is 0) or secondary COS (shift 8, while it is 1).
int SetCosBits(CSysData& work, int portRow, int shift, bool selected, const char* text) {
  int p = 0;
  uint16_t w = 0;
  if (!PhysIndex(portRow, p) || !work.ReadWord(kExtDataItem, p, 0, &w))
    return 99;
  const long long v = TextValue(text);
  // The range test protects the neighbouring bits, because v is merged into the word unmasked.
  if (v < 0 || v > 7)
    return 99;
  w = static_cast<uint16_t>((w & ~(7u << shift)) | (v << shift));
  // The low three bits repeat the class that the selector bit picks, so they must follow when that
  // class changes. With 0x1201 the selector is 0: setting the primary to 5 gives 0x5205, while
  // setting the secondary to 3 gives 0x1301 and leaves the low bits at 1.
  if (((w & kSelCos) != 0) == selected)
    w = static_cast<uint16_t>((w & ~kEffectiveCos) | v);
  work.WriteWord(kExtDataItem, p, 0, w);
  return 0;
}

} // namespace

int CFieldMapper::GetRemotePassword(const CSysData& image, int portRow, char* text) {
  int p = 0;
  const uint8_t* field = nullptr;
  if (!PhysIndex(portRow, p) || !(field = image.ElementData(kPasswordItem, p)))
    return 99;
  return UnpackDigits(4, field, text);
}

// Accepts exactly four digits. Longer text gives 99, empty text 2, and one to three characters or
// text that cannot be packed 5. In each of these cases the stored password stays as it was.
int CFieldMapper::SetRemotePassword(int portRow, const char* text) {
  int p = 0;
  if (!PhysIndex(portRow, p))
    return 99;
  const std::size_t n = TextLength(text, 4);
  if (n > 4)
    return 99;
  if (n == 0)
    return 2;
  if (n != 4)
    return 5;
  uint8_t packed[2];
  if (PackDigits(4, std::string_view(text, 4), 2, packed) != 0)
    return 5;
  // The first packed byte becomes the low half of the word, so the new value can be compared with
  // the stored words in one step.
  const auto w = static_cast<uint16_t>(packed[0] | (packed[1] << 8));
  // The port's own record is left out of the comparison, so entering the same password again is
  // accepted. A match in one of the other records gives 180 and nothing is written.
  for (int r = 0; r < kPasswordRecords; ++r)
    if (r != p && Word(*m_pWorkData, kPasswordItem, r, 0) == w)
      return 180;
  return m_pWorkData->WriteWord(kPasswordItem, p, 0, w) ? 0 : 99;
}

int CFieldMapper::GetExtAssign(const CSysData& image, int portRow, char* text) {
  int p = 0;
  bool on = false;
  if (!PhysIndex(portRow, p) || !ReadMaskBit(image, kExtAssignItem, p, false, on))
    return 99;
  WriteFlag(text, on);
  return 0;
}

int CFieldMapper::SetExtAssign(int portRow, const char* text) {
  int p = 0;
  if (!PhysIndex(portRow, p))
    return 99;
  // The lowest bit of the number decides, so 2 clears the assignment and 3 sets it.
  return WriteMaskBit(*m_pWorkData, kExtAssignItem, p, false, TextValue(text) & 1) ? 0 : 99;
}

// One bit serves two physical indexes: 4 and 5 both use bit 2. Indexes from 16 upwards are
// refused, because only bits 0 to 7 are in use.
int CFieldMapper::GetChargeExt(const CSysData& image, int portRow, char* text) {
  int p = 0;
  if (!PhysIndex(portRow, p) || p / 2 > 7)
    return 99;
  WriteFlag(text, (Word(image, kChargeExtItem, 0, 0) >> (p / 2)) & 1);
  return 0;
}

int CFieldMapper::SetChargeExt(int portRow, const char* text) {
  int p = 0;
  if (!PhysIndex(portRow, p) || p / 2 > 7)
    return 99;
  const long long v = TextValue(text);
  if (v < 0 || v > 1)
    return 99;
  // Because the bit is shared, setting it for physical index 4 also changes what index 5 shows.
  const auto mask = static_cast<uint16_t>(1u << (p / 2));
  return PutBits(*m_pWorkData, kChargeExtItem, 0, 0, mask, v ? mask : 0) ? 0 : 99;
}

int CFieldMapper::GetDeptCode(const CSysData& image, int portRow, char* text) {
  int p = 0;
  const uint8_t* field = nullptr;
  if (!PhysIndex(portRow, p) || !(field = image.ElementData(kDeptCodeItem, p)))
    return 99;
  // Whatever goes wrong while unpacking is reported as 99, unlike the password getter, which hands
  // on the decoder's own result.
  return UnpackSplitDigits(field, text, kDeptDigits) == 0 ? 0 : 99;
}

int CFieldMapper::SetDeptCode(int portRow, const char* text) {
  int p = 0;
  uint8_t* field = nullptr;
  if (!PhysIndex(portRow, p) || !(field = m_pWorkData->ElementData(kDeptCodeItem, p)))
    return 99;
  const std::size_t n = TextLength(text, kDeptDigits);
  // Text longer than five characters is cut instead of refused, so 123456 is packed as 12345. The
  // packed digits go straight into the working record through field.
  const std::size_t used = n > kDeptDigits ? kDeptDigits : n;
  return PackSplitDigits(kDeptDigits, std::string_view(text, used), field) == 0 ? 0 : 5;
}

int CFieldMapper::GetChargeLimit(const CSysData& image, int portRow, char* text) {
  int p = 0;
  uint32_t v = 0;
  // An unknown port gives 1 here; 99 is left for a record that cannot be read.
  if (!PhysIndex(portRow, p))
    return 1;
  if (!image.ReadDword(kChargeLimitItem, p, 0, &v))
    return 99;
  WriteDecimal(text, v);
  return 0;
}

// Eight characters allow at most 99999999, which fits the 32-bit field. Length is tested before
// the port, so empty text gives 2 even for an unknown port.
int CFieldMapper::SetChargeLimit(int portRow, const char* text) {
  const std::size_t n = TextLength(text, 8);
  if (n > 8)
    return 99;
  if (n == 0)
    return 2;
  int p = 0;
  if (!PhysIndex(portRow, p))
    return 99;
  const auto v = static_cast<uint32_t>(static_cast<unsigned long long>(TextValue(text)));
  return m_pWorkData->WriteDword(kChargeLimitItem, p, 0, v) ? 0 : 99;
}

int CFieldMapper::GetIsdnChargeLimit(const CSysData& image, int isdnRow, char* text) {
  // Rows 0 and 1 become port rows 12 and 13. The test is needed because row 2 would otherwise go
  // on as port row 14, outside the range used here.
  if (isdnRow < 0 || isdnRow > 1)
    return 99;
  return GetChargeLimit(image, isdnRow + 12, text);
}

int CFieldMapper::SetIsdnChargeLimit(int isdnRow, const char* text) {
  if (isdnRow < 0 || isdnRow > 1)
    return 99;
  return SetChargeLimit(isdnRow + 12, text);
}

// The index is ignored because the value exists once, in record 0. The parameter keeps the
// signature the same as the other one-index getters bound below.
int CFieldMapper::GetOperatorQueueLen(const CSysData& image, int, char* text) {
  return GetQueueByte(image, 8, text);
}

int CFieldMapper::GetHangupLevel(const CSysData& image, int, char* text) {
  return GetQueueByte(image, 0, text);
}

int CFieldMapper::SetOperatorQueueLen(int, const char* text) {
  const long long v = TextValue(text);
  if (v < 0 || v > kMaxQueue)
    return 99;
  const uint16_t w = Word(*m_pWorkData, kOperatorInfoItem, 0, 0);
  // The length may not drop below the level. With 0x0403 a length of 2 gives 15, while 3 is
  // accepted and leaves 0x0303. To lower both values, the level has to be set first.
  if (v < (w & 0xFF))
    return 15;
  return PutBits(*m_pWorkData, kOperatorInfoItem, 0, 0, 0xFF00, static_cast<uint16_t>(v << 8)) ? 0
                                                                                               : 99;
}

int CFieldMapper::SetHangupLevel(int, const char* text) {
  const long long v = TextValue(text);
  if (v < 0 || v > kMaxQueue)
    return 99;
  const uint16_t w = Word(*m_pWorkData, kOperatorInfoItem, 0, 0);
  // This is the other side of the same rule: with 0x0403 a level of 5 gives 15. To raise both
  // values, the length has to be set first.
  if (v > (w >> 8))
    return 15;
  return PutBits(*m_pWorkData, kOperatorInfoItem, 0, 0, 0x00FF, static_cast<uint16_t>(v)) ? 0 : 99;
}

// The number passed in is already a record index, so no port lookup takes place, unlike in the
// primary and secondary cells.
int CFieldMapper::GetSelCos(const CSysData& image, int record, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kExtDataItem, record, 0, &w))
    return 99;
  WriteFlag(text, (w & kSelCos) != 0);
  return 0;
}

int CFieldMapper::SetSelCos(int record, const char* text) {
  return PutBits(*m_pWorkData, kExtDataItem, record, 0, kSelCos,
                 (TextValue(text) & 1) ? kSelCos : 0)
             ? 0
             : 99;
}

int CFieldMapper::GetPrimaryCos(const CSysData& image, int portRow, char* text) {
  return GetCosBits(image, portRow, 12, text);
}

int CFieldMapper::SetPrimaryCos(int portRow, const char* text) {
  // The false argument says that this class is in force while the selector bit is 0; the secondary
  // setter passes true for the opposite case.
  return SetCosBits(*m_pWorkData, portRow, 12, false, text);
}

int CFieldMapper::GetSecondaryCos(const CSysData& image, int portRow, char* text) {
  return GetCosBits(image, portRow, 8, text);
}

int CFieldMapper::SetSecondaryCos(int portRow, const char* text) {
  return SetCosBits(*m_pWorkData, portRow, 8, true, text);
}

void BindExtPortSettingsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind1<&M::GetRemotePassword, &M::SetRemotePassword>(r, Conv::RemotePassword);
  Bind1<&M::GetExtAssign, &M::SetExtAssign>(r, Conv::ExtAssign);
  Bind1<&M::GetChargeExt, &M::SetChargeExt>(r, Conv::ChargeExt);
  Bind1<&M::GetDeptCode, &M::SetDeptCode>(r, Conv::DeptCode);
  Bind1<&M::GetChargeLimit, &M::SetChargeLimit>(r, Conv::ChargeLimit);
  Bind1<&M::GetOperatorQueueLen, &M::SetOperatorQueueLen>(r, Conv::OperatorQueueLen);
  Bind1<&M::GetHangupLevel, &M::SetHangupLevel>(r, Conv::HangupLevel);
  Bind1<&M::GetSelCos, &M::SetSelCos>(r, Conv::SelCos);
  Bind1<&M::GetPrimaryCos, &M::SetPrimaryCos>(r, Conv::PrimaryCos);
  Bind1<&M::GetSecondaryCos, &M::SetSecondaryCos>(r, Conv::SecondaryCos);
}
