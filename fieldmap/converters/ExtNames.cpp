// Extension names (item 5), the operator and manager ports (item 6) and the nine absent messages
// (item 7).
// messages: 20001 20007 20099 20141 20142

#include "fieldmap/FieldMapper.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/PbxCharset.h"
#include "sysdata/SysData.h"

#include <algorithm>
#include <cstring>

namespace {

// Handles name, operator-port and absent-message cells. Names go straight to the shared 16-byte
// name helpers, ports are turned from jack numbers into jack codes and back, and messages are
// converted to the exchange's character set with a count of their "%" marks beside them. Setters
// finish their checks before they write to the working image.
constexpr int kStnNameItem = 5;
constexpr int kOpExtItem = 6;  // words 0-4: operator 1 day/night, operator 2 day/night, manager
constexpr int kSysMsgItem = 7; // word 0 bits 12-15 the "%" count, bytes 2-17 the text
constexpr int kManagerWord = 4;
constexpr uint16_t kNoPort = 0xFFFF;
constexpr int kNoPortText = 99;
constexpr int kMsgTextOff = 2;
constexpr int kMsgTextBytes = 16;
constexpr int kMaxMarks = 7;

// Codes of the manager port's checks.
constexpr int kOnVoiceMail = 141;
constexpr int kOnDssConsole = 142;

// The console test runs first, so a jack that fails both tests reports 142.
int ManagerPortCheck(const CSysData& image, uint16_t code) {
  if (IsDssConsoleJack(image, code) != 0)
    return kOnDssConsole;
  if (IsVmJack(image, code) != 0)
    return kOnVoiceMail;
  return 0;
}

} // namespace

// The extension lists also call this, with the committed image, to put names on their rows.
int CFieldMapper::GetStationName(const CSysData& image, int physIndex, char* text) {
  return conv::GetNameText(image, kStnNameItem, physIndex, text);
}

int CFieldMapper::SetStationName(int physIndex, const char* text) {
  return conv::SetNameText(*m_pWorkData, kStnNameItem, physIndex, text);
}

int CFieldMapper::GetOperatorPort(const CSysData& image, int word, char* text) {
  uint16_t code = 0;
  if (!image.ReadWord(kOpExtItem, word, 0, &code))
    return 99;
  // The unused word is shown as 99, which SetOperatorPort turns back into 0xFFFF.
  if (code == kNoPort) {
    conv::WriteDecimal(text, kNoPortText);
    return 0;
  }
  uint16_t jack = 0;
  if (FindJackByCode(code, &jack) != 0)
    return 1;
  conv::WriteDecimal(text, jack);
  return 0;
}

int CFieldMapper::SetOperatorPort(int word, const char* text) {
  const uint16_t n = conv::TextValue16(text);
  uint16_t code = kNoPort;
  // With 99 the code stays kNoPort, and neither the jack lookup nor the manager checks run.
  if (n != kNoPortText) {
    if (GetJackCode(n, &code) != 0)
      return 99;
    // The manager may not sit on a DSS console or a voice-mail port, whether the working or the
    // committed image says so.
    if (word == kManagerWord) {
      for (const CSysData* image : {m_pWorkData, m_pSysData}) {
        // An image that is null is skipped rather than treated as a clash.
        const int rc = image ? ManagerPortCheck(*image, code) : 0;
        if (rc != 0)
          return rc;
      }
    }
  }
  return m_pWorkData->WriteWord(kOpExtItem, word, 0, code) ? 0 : 99;
}

int CFieldMapper::GetSysMessage(const CSysData& image, int message, char* text) {
  const uint8_t* el = image.ElementData(kSysMsgItem, message);
  if (!el)
    return 99;
  const uint8_t* msg = el + kMsgTextOff;
  // Without a zero byte the search ends at 16, so text needs room for 17 characters.
  const int n = static_cast<int>(std::find(msg, msg + kMsgTextBytes, 0) - msg);
  PbxToPcChars(reinterpret_cast<const char*>(msg), text, n);
  text[n] = '\0';
  return 0;
}

int CFieldMapper::SetSysMessage(int message, const char* text) {
  const std::size_t n = conv::TextLength(text, kMsgTextBytes);
  if (n > kMsgTextBytes)
    return 99;
  const int marks = static_cast<int>(std::count(text, text + n, '%'));
  if (marks > kMaxMarks)
    return 7;
  char bytes[kMsgTextBytes];
  // The padding is blanks, not zeros, so it does not end the text when GetSysMessage looks for the
  // first zero.
  std::memset(bytes, ' ', sizeof bytes);
  PcToPbxChars(text, bytes, static_cast<int>(n));
  uint8_t* el = m_pWorkData->ElementData(kSysMsgItem, message);
  // The count goes into bits 12-15 and the other bits of word 0 stay: three marks are stored as
  // 0x3000. The text is copied only after this write has succeeded.
  if (!el || !conv::WriteWordBits(*m_pWorkData, kSysMsgItem, message, 0, 0xF, 12, marks))
    return 99;
  std::memcpy(el + kMsgTextOff, bytes, kMsgTextBytes);
  return 0;
}

void BindExtNamesConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind1<&M::GetStationName, &M::SetStationName>(r, Conv::StationName);
  conv::Bind1<&M::GetOperatorPort, &M::SetOperatorPort>(r, Conv::OperatorPort);
  conv::Bind1<&M::GetSysMessage, &M::SetSysMessage>(r, Conv::SysMessage);
}
