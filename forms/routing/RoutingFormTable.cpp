// The routing and hunting forms.

#include "forms/routing/RoutingFormDef.h"

namespace {

using J = ItemJump;
using C = CopyButtons;

// The rows are built on the first call and not changed afterwards, so references and pointers to
// them stay valid; the factories made in RegisterRoutingForms rely on this. Values are positional:
// a row may stop early and leave the rest at their defaults, as the carrier table does after
// C::None, but a row with pages must first fill the places before them with 0, 0 and {}. In the
// page list of "Ars Mode", the 0 after a title marks a page without the header grid.
const std::vector<SettingFormDef>& Table() {
  // clang-format off
  static const std::vector<SettingFormDef> rows = {
      {"CViewHuntGrpExtAssign", "Hunting Group Extension Assignment", 16, 10015, 162, 280, 30, 1105,
       0, 1601, J::Column, C::Shown},
      // A row paste leaves grid column 2, the group's pilot number, as it is: it must stay unique.
      {"CViewHuntGrpSet", "Hunting Group Group Settings", 17, 10016, 163, 280, 37, 1106, 1163, 1602,
       J::Column, C::Shown, 0, 2},
      {"CViewHuntGrpFea", "Hunting Group Hunting Feature", 18, 10017, 209, 160, 37, 1151, 1158,
       1603, J::Column, C::None},
      // Only the time page shows the header grid.
      {"CViewArsMTMDat", "Ars Mode", 37, 10036, 181, 160, 37, 1094, 1167, 1701, J::Column,
       C::Hidden, 0, 0, {}, {{"Ars Mode", 0}, {"Ars Time"}, {"Ars Modify", 0}}},
      {"CViewArsLeadDigit", "Ars Leading Digit", 38, 10037, 182, 160, 37, 1093, 1169, 1702,
       J::Column, C::Hidden},
      {"CViewArsRoutPlans", "Ars Routing Plans", 39, 10038, 183, 160, 37, 1097, 1170, 1703, J::Row,
       C::Hidden},
      {"CViewTrsDeny", "Trs Deny", 40, 10039, 184, 160, 37, 1132, 1171, 1704, J::Column, C::Hidden},
      {"CViewTrsExcept", "Trs Exception", 41, 10040, 185, 160, 37, 1133, 1172, 1705, J::Column,
       C::Hidden},
      {"CViewLcrCommonTbl", "Lcr Common Tbl Sys", 42, 10041, 186, 160, 30, 1113, 0, 1801, J::Row,
       C::None, 0, 0, {}, {"Lcr Common Tbl Sys", "Lcr Common Tbl Item"}},
      {"CViewLcrCarrierTbl", "Lcr Carrier Tbl", 43, 10042, 187, 160, 30, 1112, 0, 1802, J::Column,
       C::None},
      {"CViewLcrLeadDigits", "Lcr Lead Digits table1", 44, 10043, 188, 160, 37, 1115, 1173, 1803,
       J::Column, C::None, 0, 0, {},
       {"Lcr Lead Digits table1", "Lcr Lead Digits table2", "Lcr Lead Digits table3",
        "Lcr Lead Digits table4", "Lcr Lead Digits table5", "Lcr Lead Digits table6",
        "Lcr Lead Digits table7", "Lcr Lead Digits table8"}},
      // The eight pages share the header layout of the first.
      {"CViewLcrTimeFee", "Lcr Time Fee1", 45, 10044, 189, 160, 37, 1116, 1166, 1804, J::Column,
       C::None, 0, 0, {},
       {"Lcr Time Fee1", "Lcr Time Fee2", "Lcr Time Fee3", "Lcr Time Fee4", "Lcr Time Fee5",
        "Lcr Time Fee6", "Lcr Time Fee7", "Lcr Time Fee8"}},
      {"CViewLcrExcpDigit", "Lcr Excp Digit", 46, 10045, 190, 160, 37, 1114, 1174, 1805, J::Column,
       C::None},
  };
  // clang-format on
  return rows;
}

} // namespace

// Hands out the table itself, not a copy, so a caller may keep the address of a row.
const std::vector<SettingFormDef>& RoutingFormDefs() {
  return Table();
}

// Compares whole strings, case included, with the view class and the form's main title. Titles in
// the page list are not searched: "Lcr Time Fee1" finds its row because it is also the main title,
// while "Lcr Time Fee2" finds nothing.
const SettingFormDef* FindRoutingFormDef(const std::string& name) {
  // The scan runs in table order and the first match wins, so view classes and main titles should
  // stay unique.
  for (const SettingFormDef& d : Table())
    if (name == d.viewClass || name == d.title)
      return &d;
  // A caller must be ready for null unless the name it passes is known to be in the table.
  return nullptr;
}
