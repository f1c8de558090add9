// Speed-dial numbers and names: the 700 entries of the system speed-dial table, each a dial
// string of up to 32 characters (item 1) and a name of up to 16 characters (item 2).
// messages: 20001 20099 21002

#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/SysData.h"

namespace {

constexpr int kSpdDialItem = 1;
constexpr int kSpdNameItem = 2;
// Byte 1 the digit count, bytes 2-17 the packed digits; byte 0 is not the number's.
constexpr conv::CountedDigits kSpdDial = {1, 2, 16, 32};

} // namespace

int CFieldMapper::GetSpdDial(const CSysData& image, int entry, char* text) {
  return conv::GetCountedDigits(image, kSpdDialItem, entry, kSpdDial, text);
}

int CFieldMapper::SetSpdDial(int entry, const char* text) {
  return conv::SetCountedDigits(*m_pWorkData, kSpdDialItem, entry, kSpdDial, text);
}

int CFieldMapper::GetSpdName(const CSysData& image, int entry, char* text) {
  return conv::GetNameText(image, kSpdNameItem, entry, text);
}

int CFieldMapper::SetSpdName(int entry, const char* text) {
  return conv::SetNameText(*m_pWorkData, kSpdNameItem, entry, text);
}

void BindSpeedDialConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind1<&M::GetSpdDial, &M::SetSpdDial>(r, Conv::SpdDial);
  conv::Bind1<&M::GetSpdName, &M::SetSpdName>(r, Conv::SpdName);
}
