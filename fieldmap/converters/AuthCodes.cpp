// Trunk authorisation codes: eight tables (items 234-241) of one code of up to 20 dial digits per
// trunk port. A code is shown from the first port of a pair and stored into both.
// messages: 20001 20099 21002

#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/SysData.h"

namespace {

constexpr int kFirstAuthItem = 233; // table T is item 233 + T
constexpr int kTables = 8;
constexpr conv::CountedDigits kAuthCode = {
    .countOff = 1, .dialOff = 2, .bytes = 10, .maxDigits = 20};

bool ValidTable(int table) {
  return table >= 1 && table <= kTables;
}

} // namespace

int CFieldMapper::GetAuthCode(const CSysData& image, int table, int port, char* text) {
  if (!ValidTable(table))
    return 99;
  return conv::GetCountedDigits(image, kFirstAuthItem + table, port, kAuthCode, text);
}

int CFieldMapper::SetAuthCode(int table, int port, const char* text) {
  if (!ValidTable(table) || port < 0 || port % 2 != 0 ||
      !m_pWorkData->ElementData(kFirstAuthItem + table, port + 1))
    return 99;
  const int code =
      conv::SetCountedDigits(*m_pWorkData, kFirstAuthItem + table, port, kAuthCode, text);
  if (code != 0)
    return code;
  return conv::SetCountedDigits(*m_pWorkData, kFirstAuthItem + table, port + 1, kAuthCode, text);
}

void BindAuthCodesConverters(CConverterRegistry& r) {
  conv::Bind2<&CFieldMapper::GetAuthCode, &CFieldMapper::SetAuthCode>(r, Conv::AuthCode);
}
