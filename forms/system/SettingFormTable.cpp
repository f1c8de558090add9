// The forms of the System menu: the table of their constants.

#include "forms/system/SystemForms.h"

#include <vector>

namespace {

using J = ItemJump;
using C = CopyButtons;

// The ids rise in step with the screen number s: s + 9999, s + 144 and, for the command, s + 1278.
// Screen 23 thus has 10022, 167 and 1301, and screen 36 has 10035, 180 and 1314. The class name is
// also the key by which RegisterSystemForms finds a form's own class, so both spellings must
// agree. Only the speed-dial row fills the trailing fields, with the ids of its extra buttons.
const std::vector<SettingFormDef> kSystemForms = {
    {"CViewSysMiscell", "System Miscellaneous", 23, 10022, 167, 160, 30, 1126, 0, 1301, J::Row,
     C::None},
    {"CViewSysSpeedDial", "System Speed Dial Page0", 24, 10023, 168, 280, 37, 1129, 1127, 1302,
     J::Column, C::Hidden, 0, 0, {IDC_FORM_HANDLING, IDC_FORM_IMPORT, IDC_FORM_EXPORT}},
    {"CViewSysEmergDial", "System Emergency Dial", 25, 10024, 169, 160, 30, 1124, 0, 1303,
     J::Column, C::Hidden},
    {"CViewSysQuickDial", "System Quick Dial", 26, 10025, 170, 160, 30, 1127, 0, 1304, J::Column,
     C::None},
    {"CViewSysAbsMsg", "System Absent Messages", 27, 10026, 171, 160, 30, 1118, 0, 1305, J::Column,
     C::Hidden},
    {"CViewSysClsSvc", "System Class Of Service", 28, 10027, 172, 280, 37, 1122, 1164, 1306,
     J::Column, C::Shown},
    {"CViewSysChargeSet", "System Charge Settings", 29, 10028, 173, 160, 30, 1121, 0, 1307, J::Row,
     C::None},
    {"CViewSysActCode", "System Account Code", 30, 10029, 174, 160, 30, 1119, 0, 1308, J::Column,
     C::Hidden},
    {"CViewSysDayNight", "System Day/Night", 31, 10030, 175, 160, 37, 1123, 1165, 1309, J::Column,
     C::Hidden},
    {"CViewSysTimers", "System Timers", 32, 10031, 176, 160, 32, 1130, 0, 1310, J::Row, C::None},
    {"CViewSysFlexNum", "System Flexible Number", 33, 10032, 177, 160, 30, 1125, 0, 1311, J::Row,
     C::None},
    {"CViewSysUCDTimTbl", "System UCD Time Table", 34, 10033, 178, 160, 30, 1131, 0, 1312,
     J::Column, C::Hidden},
    {"CViewSysResources", "System Resources", 35, 10034, 179, 160, 30, 1128, 0, 1313, J::Row,
     C::None},
    {"CViewSysAddFunc", "System Additional Function", 36, 10035, 180, 160, 30, 1120, 0, 1314,
     J::Row, C::None},
};

} // namespace

const std::vector<SettingFormDef>& SystemFormDefs() {
  return kSystemForms;
}

// Matches the whole string, case included: "System Speed Dial Page0" finds its row, but "System
// Speed Dial Page1" gives null. Form constructors dereference the result directly, so a class name
// changed here must change there too.
const SettingFormDef* FindSystemFormDef(const std::string& name) {
  for (const SettingFormDef& d : kSystemForms)
    if (name == d.viewClass || name == d.title)
      return &d;
  return nullptr;
}
