// The four DSS console pairs (the jack a console is plugged into and the jack whose extension it
// serves) with their screen check, and the forwarding destination of the 32 hunting groups.
// messages: 20001 20099 20100 20105 20140 20142 20143 20144 20145 20150 20152 20153 21002

#include "fieldmap/ExtNumbers.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"

using namespace cells;

namespace {

// Translates console-pair and hunting-forward cells between text and the words of items 73 and 72.
// Getters read the image they are given; setters write the working image and also consult the
// committed one for clashes and for resolving a typed number. A cell setter looks at one half of a
// console pair at a time, so a pair with only one half filled is left to CheckDssPairs, which
// needs both words.
constexpr int kOperatorItem = 6; // adb_opext: entry 4 the manager's extension
constexpr int kManagerEntry = 4;
constexpr int kHuntFwdItem = 72;
constexpr int kDssConItem = 73;
constexpr int kConsoles = 4;
constexpr uint16_t kNoJack = 0xFFFF;

constexpr uint16_t kFwdOn = 0x0040;      // m_fwd
constexpr uint16_t kSelFwdn = 0x1800;    // m_selfwdn
constexpr uint16_t kSelFwdnTwo = 0x1000; // m_selfwdn = 2

// Console word f (0 to 15): word 2c console c's jack, word 2c + 1 its paired extension's jack.
bool ReadConsoleWord(const CSysData& image, int f, uint16_t& w) {
  // Field 5 is element 2, offset 2: the extension's jack of console 2. A negative field is refused
  // before the division and the remainder are used.
  return f >= 0 && image.ReadWord(kDssConItem, f / 2, 2 * (f % 2), &w);
}

// Clashes of a console (not a pair) with the manager's extension and of both with the
// voice-mail ports, in one image.
int ImageClash(const CSysData& image, uint16_t code, bool console) {
  // The manager test comes first, so a console jack that breaks both rules reports 140 rather than
  // 105.
  if (console && Word(image, kOperatorItem, kManagerEntry, 0) == code)
    return 140;
  if (IsVmJack(image, code) == 1)
    return 105;
  return 0;
}

} // namespace

int CFieldMapper::GetDssConsole(const CSysData& image, int field, char* text) {
  uint16_t w = 0;
  if (!ReadConsoleWord(image, field, w))
    return 99;
  // An unused word is shown as 99, the same number SetDssConsole takes to clear it.
  if (w == kNoJack) {
    WriteDecimal(text, 99);
    return 0;
  }
  uint16_t jack = 0;
  if (FindJackByCode(w, &jack) != 0)
    return 1;
  WriteDecimal(text, jack);
  return 0;
}

int CFieldMapper::SetDssConsole(int field, const char* text) {
  CSysData& work = *m_pWorkData;
  uint16_t old = 0;
  if (!ReadConsoleWord(work, field, old) || !m_pSysData)
    return 99;
  const long long n = TextValue(text);
  // 99 has to be handled before the range test, which would refuse it; clearing also skips the
  // clash checks.
  if (n == 99)
    return work.WriteWord(kDssConItem, field / 2, 2 * (field % 2), kNoJack) ? 0 : 99;
  uint16_t code = 0;
  if (n < 0 || n > 7 || GetJackCode(static_cast<int>(n), &code) != 0)
    return 99;
  const bool console = field % 2 == 0;
  // Only a console is tested against the paired jacks, while the next test, against the console
  // jacks, applies to both halves.
  if (console && IsDssPairJack(work, code) == 1)
    return 143;
  if (IsDssConsoleJack(work, code) == 1)
    return 142;
  // Both images are tried, working first, so a clash present in either one refuses the jack.
  for (const CSysData* image :
       {static_cast<const CSysData*>(&work), static_cast<const CSysData*>(m_pSysData)})
    if (const int rc = ImageClash(*image, code, console); rc != 0)
      return rc;
  return work.WriteWord(kDssConItem, field / 2, 2 * (field % 2), code) ? 0 : 99;
}

int CFieldMapper::CheckDssPairs() {
  for (int c = 0; c < kConsoles; ++c) {
    uint16_t console = kNoJack, pair = kNoJack;
    ReadConsoleWord(*m_pWorkData, 2 * c, console);
    ReadConsoleWord(*m_pWorkData, 2 * c + 1, pair);
    if (console != kNoJack && pair == kNoJack)
      return 145;
    if (console == kNoJack && pair != kNoJack)
      return 144;
  }
  return 0;
}

int CFieldMapper::GetHuntForward(const CSysData& image, int group, char* text) {
  uint16_t w = 0, dest = 0;
  uint8_t msn = 0;
  if (!image.ReadWord(kHuntFwdItem, group, 0, &w) ||
      !image.ReadWord(kHuntFwdItem, group, 2, &dest) ||
      !image.ReadByte(kHuntFwdItem, group, 5, &msn))
    return 99;
  // Forwarding counts as off only when the flag and the selection field are both zero; text is
  // then left as the caller passed it.
  if ((w & kFwdOn) == 0 && (w & kSelFwdn) == 0)
    return 0;
  if (dest == kNoJack)
    return 0;
  char number[kCellTextSize] = {};
  if (GetStationCodeText(image, dest, msn, number) != 0)
    return 1;
  // TextLength stops at its limit plus 1, here kCellTextSize - 1, so the copy stays inside number.
  const std::size_t n = TextLength(number, kCellTextSize - 2);
  for (std::size_t i = 0; i < n; ++i)
    text[i] = number[i];
  return 0;
}

int CFieldMapper::SetHuntForward(int group, const char* text) {
  CSysData& work = *m_pWorkData;
  uint16_t w = 0;
  if (!work.ReadWord(kHuntFwdItem, group, 0, &w) || !m_pSysData)
    return 99;
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  // An empty text removes the destination and clears only the forwarding bits of word 0.
  if (count == 0) {
    work.WriteWord(kHuntFwdItem, group, 2, 0xFFFF);
    work.WriteWord(kHuntFwdItem, group, 4, 0xFFFF);
    work.WriteWord(kHuntFwdItem, group, 0, static_cast<uint16_t>(w & ~(kFwdOn | kSelFwdn)));
    return 0;
  }
  uint16_t code = 0;
  uint8_t msn = 0xFF;
  // Four codes reach the user as they are; any other failure is reduced to 99.
  if (const int rc = ParseStationCode(*m_pSysData, digits, count, &code, &msn); rc != 0)
    return rc == 100 || rc == 150 || rc == 152 || rc == 153 ? rc : 99;
  work.WriteWord(kHuntFwdItem, group, 2, code);
  work.WriteByte(kHuntFwdItem, group, 4, 0xFF);
  work.WriteByte(kHuntFwdItem, group, 5, msn);
  // The old selection is cleared before 2 is set: 0x0800 becomes 0x1040, whereas a plain OR would
  // leave 3 in the field.
  work.WriteWord(kHuntFwdItem, group, 0,
                 static_cast<uint16_t>((w & ~kSelFwdn) | kFwdOn | kSelFwdnTwo));
  return 0;
}

void BindDssPairsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind1<&M::GetDssConsole, &M::SetDssConsole>(r, Conv::DssConsole);
  Bind1<&M::GetHuntForward, &M::SetHuntForward>(r, Conv::HuntForward);
}
