// sections: "System" "ISDN" "ISDNCo" "ISDNExt" "Extension" "HuntingGroup" "ARS" "TRS" "LCR"
// sections: "AnalogCoLine" "LIMTSystem" "LIMTExtension" "LIMTProprietaryTelephone"
#include "app/core/FormOpeners.h"

#include "shell/FrameState.h"
#include "shell/LngSection.h"

namespace {

// The full level's groups: a block of commands, its leaf section, the first half of the
// caption when the language file has no such section, and the default of "WindowCaption".
struct FormGroup {
  // Both ends are inclusive. The ranges must not overlap, as groupOf returns the first one that
  // fits.
  int first, last;
  const char* section;
  const char* withoutSection;
  const char* windowCaption;
};

// The id less first is also the label's position in the section, so the ids of a group must follow
// the order of its labels; an id put in the middle would shift every later label.
const FormGroup kGroups[] = {
    {1301, 1314, "System", "SYSTEM", "SYSTEM"},
    {1401, 1401, "ISDN", "ISDN", "ISDN"},
    // The three ISDN groups share one opener, and its text stands when their section is missing.
    {1402, 1403, "ISDNCo", "ISDN", "ISDN CO"},
    {1404, 1406, "ISDNExt", "ISDN", "ISDN EXT."},
    {1501, 1511, "Extension", "EXT. JACK", "EXT. JACK"},
    {1601, 1603, "HuntingGroup", "HUNTING GROUP", "HUNTING GROUP"},
    {1701, 1703, "ARS", "ARS", "ARS"},
    {1704, 1705, "TRS", "TRS", "TRS"},
    {1801, 1805, "LCR", "LCR", "LCR"},
    {1901, 1902, "AnalogCoLine", "Analog CO Line", "AnalogCoLine"},
};

// Each limited form names its own key, so these captions do not depend on the order of entries in
// a section.
struct LimitedCaption {
  int id;
  const char* section;
  const char* key;
  // Serves twice: as the caption when the whole section is missing, and as the default handed to
  // GetValue.
  const char* defaultText;
};

const LimitedCaption kLimited[] = {
    {1231, "LIMTSystem", "SystemSetting", "System Setting"},
    {1232, "LIMTSystem", "SpeedDial&CallHandling", "SpeedDial & Call Handling"},
    {1233, "LIMTSystem", "QuickDial", "Quick Dial"},
    {1234, "LIMTSystem", "AbsentMessage", "Absent Message"},
    {1235, "LIMTSystem", "DISAUserCode", "DISA User Code"},
    {1236, "LIMTExtension", "ExtensionSetting", "Extension Setting"},
    {1237, "LIMTExtension", "Operator", "Operator"},
    {1238, "LIMTExtension", "ISDNExt", "ISDN Ext."},
    {1239, "LIMTExtension", "HuntingGroup", "Hunting Group"},
    {1240, "LIMTExtension", "DSSConsole", "DSS Console"},
    {1241, "LIMTProprietaryTelephone", "PTSetting", "PT Setting"},
    {1242, "LIMTProprietaryTelephone", "FlexibleCOButton", "Flexible CO Button"},
    {1243, "LIMTProprietaryTelephone", "FlexiblePFButton", "Flexible PF Button"},
};

// Tests the ranges, not the command table: an id in a gap, such as 1315 or 1903, gives null, and
// so do the limited ids 1231 to 1243.
const FormGroup* groupOf(int id) {
  for (const FormGroup& g : kGroups)
    if (id >= g.first && id <= g.last)
      return &g;
  return nullptr;
}

} // namespace

// Built on the first call and constant afterwards, so the pointers FindFormCommand hands out stay
// valid. Command 1902 has no view class but lies in the AnalogCoLine range, so it still gets a
// caption.
const std::vector<CFormCommand>& FormCommands() {
  static const std::vector<CFormCommand> commands{
      {1301, "CViewSysMiscell", 23},
      {1302, "CViewSysSpeedDial", 24},
      {1303, "CViewSysEmergDial", 25},
      {1304, "CViewSysQuickDial", 26},
      {1305, "CViewSysAbsMsg", 27},
      {1306, "CViewSysClsSvc", 28},
      {1307, "CViewSysChargeSet", 29},
      {1308, "CViewSysActCode", 30},
      {1309, "CViewSysDayNight", 31},
      {1310, "CViewSysTimers", 32},
      {1311, "CViewSysFlexNum", 33},
      {1312, "CViewSysUCDTimTbl", 34},
      {1313, "CViewSysResources", 35},
      {1314, "CViewSysAddFunc", 36},
      {1401, "CViewIsdnPort", 1},
      {1402, "CViewIsdnCoPort", 2},
      {1403, "CViewIsdnCoDDIMSN", 4},
      {1404, "CViewIsdnExtPort", 5},
      {1405, "CViewIsdnExtCLIPCOLP", 6},
      {1406, "CViewIsdnExtFea", 8},
      {1501, "CViewExtJackSet", 9},
      {1502, "CViewExtJackCLIPCOLP", 10},
      {1503, "CViewFloat", 19},
      {1504, "CViewVoiceMail", 22},
      {1505, "CViewPhant", 20},
      {1506, "CViewDssConsole", 21},
      {1507, "CViewExtJackFlexCoBtn", 11},
      {1508, "CViewExtJackFlexPfBtn", 12},
      {1509, "CViewExtJackPtSet", 13},
      {1510, "CViewExtJackOperatorFea", 14},
      {1511, "CViewExtJackExtFea", 15},
      {1601, "CViewHuntGrpExtAssign", 16},
      {1602, "CViewHuntGrpSet", 17},
      {1603, "CViewHuntGrpFea", 18},
      {1701, "CViewArsMTMDat", 37},
      {1702, "CViewArsLeadDigit", 38},
      {1703, "CViewArsRoutPlans", 39},
      {1704, "CViewTrsDeny", 40},
      {1705, "CViewTrsExcept", 41},
      {1801, "CViewLcrCommonTbl", 42},
      {1802, "CViewLcrCarrierTbl", 43},
      {1803, "CViewLcrLeadDigits", 44},
      {1804, "CViewLcrTimeFee", 45},
      {1805, "CViewLcrExcpDigit", 46},
      {1901, "CViewAnalogCo", 47},
      {1902, nullptr, 0},
      {1231, "CViewUsSysSet", 52},
      {1232, "CViewUsSysSpeedDial", 49},
      {1233, "CViewUsSysQuickDial", 50},
      {1234, "CViewUsSysAbsMsg", 51},
      {1235, "CViewUsDisaUserCode", 53},
      {1236, "CViewUsStation", 56},
      {1237, "CViewUsOperator", 55},
      {1238, "CViewUsIsdnExt", 57},
      {1239, "CViewUsHuntGrpFea", 61},
      {1240, "CViewUsDssConsole", 54},
      {1241, "CViewUsSet", 60},
      {1242, "CViewUsFlexCoBtn", 58},
      {1243, "CViewUsFlexPfBtn", 59},
  };
  return commands;
}

// A found entry may still open no form: 1902 gives a valid pointer whose viewClass is null, so
// callers need both tests.
const CFormCommand* FindFormCommand(int id) {
  for (const CFormCommand& c : FormCommands())
    if (c.id == id)
      return &c;
  return nullptr;
}

// The bounds are written out here and must be kept in step with the ids in kLimited and in the
// command table.
bool IsLimitedFormCommand(int id) {
  return id >= 1231 && id <= 1243;
}

// Tries the limited captions first, then the group ranges; an id in neither gives an empty string.
std::string FormCaption(int id) {
  for (const LimitedCaption& l : kLimited)
    if (l.id == id) {
      const CLngSection* s = FindLngSection(l.section);
      return s != nullptr ? s->GetValue(l.key, l.defaultText) : std::string(l.defaultText);
    }
  const FormGroup* g = groupOf(id);
  if (g == nullptr)
    return std::string();
  // These stand when the section is missing: the label stays empty and 1402 gives "ISDN - ".
  std::string first = g->withoutSection;
  std::string label;
  if (const CLngSection* s = FindLngSection(g->section)) {
    first = s->GetValue("WindowCaption", g->windowCaption);
    // The label is found by position, not by key: 1507 asks "Extension" for position 1507 - 1501 =
    // 6, with empty text as the default.
    label = s->GetValueAt(id - g->first, std::string());
  }
  return first + " - " + label;
}

// The section must be that of the id's own group: 1503 with "Extension" gives 1503 - 1501 = 2, but
// 1402 with "ISDN" gives -1, because its group reads "ISDNCo".
int FormLeafPosition(const std::string& section, int id) {
  const FormGroup* g = groupOf(id);
  return g != nullptr && section == g->section ? id - g->first : -1;
}

// When no group has the section, first and last keep the caller's values.
bool FormGroupCommands(const std::string& section, int& first, int& last) {
  for (const FormGroup& g : kGroups)
    if (section == g.section) {
      first = g.first;
      last = g.last;
      return true;
    }
  return false;
}
