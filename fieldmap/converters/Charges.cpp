// Charge settings: the rate of each trunk port pair (item 206), shown as a decimal number with the
// number of decimal places of item 201, and the currency unit of item 201.
// messages: 20050 20099 21001

#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/PbxCharset.h"
#include "sysdata/SysData.h"

#include <cstring>
#include <string>

namespace {

constexpr int kChargeInfoItem = 201;
constexpr int kChargeRateItem = 206;
constexpr int kCurrencyOff = 2;
constexpr int kCurrencyBytes = 4;
// Only the first three of the four stored bytes are ever shown.
constexpr int kCurrencyShown = 3;
constexpr std::size_t kMaxRateText = 10;

// The number of decimal places (word 0 bits 11-14 of item 201), or -1 when it cannot be read.
int DecimalPlaces(const CSysData& image) {
  unsigned d = 0;
  // The mask applies after the shift, so the result is 0 to 15. A word of 0x1000 gives 2 places.
  if (!conv::ReadWordBits(image, kChargeInfoItem, 0, 0, 0xF, 11, d))
    return -1;
  return static_cast<int>(d);
}

} // namespace

// The rate comes from work, but the number of decimal places from the separate image places, so
// the two may be different images.
int CFieldMapper::GetChargeRate(const CSysData& work, const CSysData& places, int element,
                                char* text) {
  const int d = DecimalPlaces(places);
  uint32_t raw = 0;
  if (d < 0 || !work.ReadDword(kChargeRateItem, element, 0, &raw))
    return 99;
  // The rate is signed: the decimal point is placed in its magnitude and the sign put in front.
  const long long rate = static_cast<int32_t>(raw);
  // The magnitude is taken in 64 bits, because the lowest 32-bit value has no positive counterpart
  // in 32 bits.
  std::string digits = std::to_string(rate < 0 ? -rate : rate);
  if (d > 0) {
    // Zeros are added until one digit stands before the point. Rate 5 with 2 places becomes 005
    // and then 0.05.
    if (digits.size() <= static_cast<std::size_t>(d))
      digits.insert(0, static_cast<std::size_t>(d) - digits.size() + 1, '0');
    digits.insert(digits.size() - static_cast<std::size_t>(d), 1, '.');
  }
  if (rate < 0)
    digits.insert(0, 1, '-');
  std::memcpy(text, digits.c_str(), digits.size() + 1);
  return 0;
}

// Only the even, first port of a pair is accepted; the rate is stored into it and the port after
// it.
int CFieldMapper::SetChargeRate(const CSysData& places, int element, const char* text) {
  const int d = DecimalPlaces(places);
  if (d < 0 || element < 0 || element % 2 != 0)
    return 99;
  const std::size_t len = conv::TextLength(text, kMaxRateText);
  if (len > kMaxRateText)
    return 99;
  if (len == 0)
    return 2;
  const int L = static_cast<int>(len);
  const char* dot = std::strchr(text, '.');
  const int F = dot ? static_cast<int>(std::strlen(dot + 1)) : 0;
  // More decimals than the setting allows are refused, not rounded.
  if (F > d)
    return 50;
  // At most 9 digits once padded with the missing decimal places.
  if (d > 0 && dot && (L - F) + d > 10)
    return 50;
  // The 1 stands for the point that was not typed. With 2 places, 1234567 passes as nine stored
  // digits and 12345678 gives 50.
  if (d > 0 && !dot && L + d + 1 > 10)
    return 50;
  // Without decimal places the text is stored as typed, so ten characters would be ten digits.
  if (d == 0 && !dot && L == 10)
    return 50;
  std::string digits;
  for (const char* p = text; *p; ++p)
    if (*p != '.')
      digits += *p;
  // The rate is stored without its point, in units of the last decimal place. With 2 places, 12.5
  // becomes 125, gets one zero and is stored as 1250.
  digits.append(static_cast<std::size_t>(d - F), '0');
  const auto rate = static_cast<uint32_t>(static_cast<int32_t>(conv::TextValue(digits.c_str())));
  uint32_t old = 0;
  // The old value is not used. The read shows that the second port exists before either port is
  // written, so a missing one does not leave half a pair changed.
  if (!m_pWorkData->ReadDword(kChargeRateItem, element + 1, 0, &old))
    return 99;
  m_pWorkData->WriteDword(kChargeRateItem, element, 0, rate);
  m_pWorkData->WriteDword(kChargeRateItem, element + 1, 0, rate);
  return 0;
}

int CFieldMapper::GetCurrencyUnit(const CSysData& work, int /*row*/, char* text) {
  char unit[kCurrencyBytes];
  for (int i = 0; i < kCurrencyBytes; ++i) {
    uint8_t b = 0;
    if (!work.ReadByte(kChargeInfoItem, 0, kCurrencyOff + i, &b))
      return 99;
    unit[i] = static_cast<char>(b);
  }
  int n = 0;
  // The unit ends at the first space or zero byte, since shorter units are stored padded with
  // spaces.
  while (n < kCurrencyShown && unit[n] != ' ' && unit[n] != '\0')
    ++n;
  PbxToPcChars(unit, text, n);
  text[n] = '\0';
  return 0;
}

int CFieldMapper::SetCurrencyUnit(int /*row*/, const char* text) {
  int n = 0;
  // The count may run to 5, one past the field, so that a longer unit is noticed and refused. Text
  // after the first space is ignored.
  while (text[n] != '\0' && text[n] != ' ' && n <= kCurrencyBytes)
    ++n;
  if (n > kCurrencyBytes)
    return 99;
  char unit[kCurrencyBytes] = {' ', ' ', ' ', ' '};
  PcToPbxChars(text, unit, n);
  uint8_t probe = 0;
  // Reading the last byte of the field first means a field that is too short is refused before any
  // byte is written.
  if (!m_pWorkData->ReadByte(kChargeInfoItem, 0, kCurrencyOff + kCurrencyBytes - 1, &probe))
    return 99;
  for (int i = 0; i < kCurrencyBytes; ++i)
    m_pWorkData->WriteByte(kChargeInfoItem, 0, kCurrencyOff + i, static_cast<uint8_t>(unit[i]));
  return 0;
}

void BindChargesConverters(CConverterRegistry& r) {
  // These adapters are written out because the rate needs a second image for its decimal places,
  // which the one-index form does not pass. Without that image both directions answer 99.
  r.Bind(
      Conv::ChargeRate,
      [](CFieldMapper& m, const CSysData& img, const ConvArgs& a, char* t) {
        return a.image ? m.GetChargeRate(img, *a.image, a.a, t) : 99;
      },
      [](CFieldMapper& m, const ConvArgs& a, const char* t) {
        return a.image ? m.SetChargeRate(*a.image, a.a, t) : 99;
      });
  conv::Bind1<&CFieldMapper::GetCurrencyUnit, &CFieldMapper::SetCurrencyUnit>(r,
                                                                              Conv::CurrencyUnit);
}
