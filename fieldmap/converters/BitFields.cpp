// System, COS and trunk-group bit fields: one check-box cell a bit of the additional system,
// class-of-service and trunk-group settings, the bit named by the last two characters of the
// cell's key; and the check of the exchange's serial-port parameters.
// messages: 20016 20099

#include "fieldmap/converters/CellFields.h"

using namespace cells;

namespace {

constexpr int kSysAddItem = 61;
constexpr int kCosAddItem = 62;
constexpr int kTrgAddItem = 63;
constexpr int kCommParamItem = 65;

// A bit of a record: word offset and bit number, or not addressed.
struct BitPlace {
  int id = 0;
  int e = 0;
  int off = 0;
  int bit = -1;
};

// The bit a trunk-group family addresses for n; bit -1 when n is not one of the family's.
BitPlace TrgAddPlace(int n, int family) {
  switch (family) {
  case 5:
    return {kTrgAddItem, 0, 0, 14};
  case 6:
    return n == 1 || n == 3 || n == 15 ? BitPlace{kTrgAddItem, 0, 2, n} : BitPlace{};
  case 7:
    return n == 8 || n == 9 ? BitPlace{kTrgAddItem, 0, 4, n} : BitPlace{};
  case 8:
  case 9:
    return {kTrgAddItem, 0, 2 * (family - 5), ((n % 16) + 16) % 16};
  default:
    return {};
  }
}

int GetBit(const CSysData& image, const BitPlace& b, char* text) {
  uint16_t w = 0;
  if (b.bit < 0 || !image.ReadWord(b.id, b.e, b.off, &w))
    return 99;
  WriteFlag(text, (w >> b.bit) & 1);
  return 0;
}

int SetBit(CSysData& image, const BitPlace& b, bool on) {
  if (b.bit < 0)
    return 99;
  const auto mask = static_cast<uint16_t>(1u << b.bit);
  return PutBits(image, b.id, b.e, b.off, mask, on ? mask : 0) ? 0 : 99;
}

int Mod16(int n) {
  return ((n % 16) + 16) % 16;
}

// The bit is set for the text 1 and cleared for any other value.
bool IsOne(const char* text) {
  return TextValue(text) == 1;
}

// The bit takes bit 0 of the value.
bool LowBit(const char* text) {
  return (TextValue(text) & 1) != 0;
}

} // namespace

int CFieldMapper::GetPadSwitch(const CSysData& image, int n, char* text) {
  if (n >= 24 && n < 32) {
    WriteFlag(text, false);
    return 0;
  }
  const BitPlace b = n >= 0 && n < 16    ? BitPlace{kSysAddItem, 0, 4, n}
                     : n >= 16 && n < 24 ? BitPlace{kSysAddItem, 0, 6, n - 16}
                                         : BitPlace{};
  return GetBit(image, b, text);
}

int CFieldMapper::SetPadSwitch(int n, const char* text) {
  if (n >= 24 && n < 32)
    return 0; // beyond the low byte of word 3: nothing to change
  const BitPlace b = n >= 0 && n < 16    ? BitPlace{kSysAddItem, 0, 4, n}
                     : n >= 16 && n < 24 ? BitPlace{kSysAddItem, 0, 6, n - 16}
                                         : BitPlace{};
  return SetBit(*m_pWorkData, b, IsOne(text));
}

int CFieldMapper::GetSysAddDummy1(const CSysData& image, int, char* text) {
  return GetBit(image, {kSysAddItem, 0, 2, 15}, text);
}

int CFieldMapper::SetSysAddDummy1(int, const char* text) {
  return SetBit(*m_pWorkData, {kSysAddItem, 0, 2, 15}, LowBit(text));
}

int CFieldMapper::GetCosAddBit(const CSysData& image, int n, int cos, char* text) {
  return GetBit(image, {kCosAddItem, cos, 0, Mod16(n)}, text);
}

int CFieldMapper::SetCosAddBit(int n, int cos, const char* text) {
  return SetBit(*m_pWorkData, {kCosAddItem, cos, 0, Mod16(n)}, IsOne(text));
}

int CFieldMapper::GetTrgAddBit(const CSysData& image, int n, int family, char* text) {
  return GetBit(image, TrgAddPlace(n, family), text);
}

int CFieldMapper::SetTrgAddBit(int n, int family, const char* text) {
  const bool on = family >= 8 ? IsOne(text) : LowBit(text);
  return SetBit(*m_pWorkData, TrgAddPlace(n, family), on);
}

int CFieldMapper::GetTrgRsvBit(const CSysData& image, int n, char* text) {
  return GetBit(image, {kTrgAddItem, 0, 10, Mod16(n)}, text);
}

int CFieldMapper::SetTrgRsvBit(int n, const char* text) {
  return SetBit(*m_pWorkData, {kTrgAddItem, 0, 10, Mod16(n)}, IsOne(text));
}

int CFieldMapper::GetAirLogBit(const CSysData& image, int n, char* text) {
  return GetBit(image, {kTrgAddItem, 0, 12, Mod16(n)}, text);
}

int CFieldMapper::SetAirLogBit(int n, const char* text) {
  return SetBit(*m_pWorkData, {kTrgAddItem, 0, 12, Mod16(n)}, IsOne(text));
}

int CFieldMapper::GetTrgRsv1Bit(const CSysData& image, int n, char* text) {
  return GetBit(image, {kTrgAddItem, 0, 14, Mod16(n)}, text);
}

int CFieldMapper::SetTrgRsv1Bit(int n, const char* text) {
  return SetBit(*m_pWorkData, {kTrgAddItem, 0, 14, Mod16(n)}, IsOne(text));
}

int CFieldMapper::CheckResources() {
  if (!m_pWorkData)
    return 0;
  const uint16_t w = Word(*m_pWorkData, kCommParamItem, 0, 0);
  const int parity = w & 7;
  const int dataLen = (w >> 4) & 3;
  const int stopBits = (w >> 6) & 1;
  if ((parity == 1 && dataLen == 2 && stopBits == 1) || (parity == 2 && dataLen == 2))
    return 16;
  return 0;
}

void BindBitFieldsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind1<&M::GetPadSwitch, &M::SetPadSwitch>(r, Conv::PadSwitch);
  Bind1<&M::GetSysAddDummy1, &M::SetSysAddDummy1>(r, Conv::SysAddDummy1);
  Bind2<&M::GetCosAddBit, &M::SetCosAddBit>(r, Conv::CosAddBit);
  Bind2<&M::GetTrgAddBit, &M::SetTrgAddBit>(r, Conv::TrgAddBit);
  Bind1<&M::GetTrgRsvBit, &M::SetTrgRsvBit>(r, Conv::TrgRsvBit);
  Bind1<&M::GetAirLogBit, &M::SetAirLogBit>(r, Conv::AirLogBit);
  Bind1<&M::GetTrgRsv1Bit, &M::SetTrgRsv1Bit>(r, Conv::TrgRsv1Bit);
}
