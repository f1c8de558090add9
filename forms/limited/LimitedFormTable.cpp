// The forms of the limited level ("User Version"): the table of their constants.

#include "forms/limited/LimitedForms.h"

namespace {

using J = ItemJump;
using C = CopyButtons;

// Every header band of this level is one row high: the data grid begins right under it.
std::vector<SettingFormDef> WithRowHighHeaders(std::vector<SettingFormDef> rows) {
  for (SettingFormDef& row : rows)
    row.headerHeight = HeaderBandHeight::Row;
  return rows;
}

const std::vector<SettingFormDef>& Table() {
  // clang-format off
  static const std::vector<SettingFormDef> rows = WithRowHighHeaders({
      // The items run down the rows.
      {"CViewUsSysSet", "LIMT System", 52, 10051, 196, 160, 30, 1143, 0, 1231, J::Row, C::None},
      {"CViewUsSysSpeedDial", "LIMT System Speed Dial", 49, 10048, 193, 241, 41, 1144, 1135, 1232,
       J::Column, C::Shown, 0, 0, {IDC_FORM_IMPORT, IDC_FORM_EXPORT},
       {"LIMT System Speed Dial", "LIMT System Speed Dial2", "LIMT System Speed Dial3",
        "LIMT System Speed Dial4", "LIMT System Speed Dial5"}},
      {"CViewUsSysQuickDial", "LIMT Quick Dial", 50, 10049, 194, 160, 30, 1127, 0, 1233, J::Column,
       C::None},
      {"CViewUsSysAbsMsg", "LIMT Absent Message", 51, 10050, 195, 160, 30, 1142, 0, 1234,
       J::Column, C::None},
      {"CViewUsDisaUserCode", "LIMT DISA User Code", 53, 10052, 3045, 160, 30, 1305, 0, 1235,
       J::Column, C::None},
      {"CViewUsStation", "LIMT Station", 56, 10055, 197, 280, 41, 1141, 1184, 1236, J::Column,
       C::Shown, 0, 0, {}, {"LIMT Station", "LIMT Extention Feature Selection"}},
      // The system page holds one item per row, without header, and nothing to copy.
      {"CViewUsOperator", "LIMT Operator", 55, 10054, 199, 280, 46, 1139, 1186, 1237, J::Column,
       C::Shown, 0, 0, {}, {"LIMT Operator", {"LIMT Operator System", 0, false, J::Row}}},
      {"CViewUsIsdnExt", "LIMT Isdn Ext.", 57, 10056, 198, 280, 37, 1138, 1185, 1238, J::Column,
       C::Shown, 0, 0, {},
       {"LIMT Isdn Ext.", "LIMT Isdn Ext Feature Selection", "LIMT Isdn Ext Feature P3"}},
      {"CViewUsHuntGrpFea", "LIMT Hunting Group Feature", 61, 10060, 203, 160, 37, 1137, 1193,
       1239, J::Column, C::None},
      // A page per console of three grids: DSS keys (1134), CO keys (1183), PF keys (1100).
      {"CViewUsDssConsole", "LIMT Dss Console", 54, 10053, 204, 280, 37, 1134, 0, 1240,
       J::Column, C::None, 0, 0, {},
       {"LIMT Dss Console", "LIMT Dss Console 2", "LIMT Dss Console 3", "LIMT Dss Console 4"},
       {1183, 1100}},
      {"CViewUsSet", "LIMT Settings", 60, 10059, 200, 280, 37, 1140, 1178, 1241, J::Column,
       C::Shown},
      // The flexible keys: one key a row, one item a column.
      {"CViewUsFlexCoBtn", "LIMT Flexible Co Button", 58, 10057, 202, 280, 37, 1135, 0, 1242,
       J::Column, C::None, 0, 0, {},
       {"LIMT Flexible Co Button", "LIMT Flexible Co Button 2", "LIMT Flexible Co Button 3",
        "LIMT Flexible Co Button 4", "LIMT Flexible Co Button 5", "LIMT Flexible Co Button 6",
        "LIMT Flexible Co Button 7", "LIMT Flexible Co Button 8"}},
      // The button grid 1136 under its caption grid 1138; the station grid 1137 under 1139. The
      // template holds both grids with rows to show: the opening lays them out at its size.
      {"CViewUsFlexPfBtn", "LIMT Flexible Pf Button", 59, 10058, 201, 280, 160, 1136, 1138, 1243,
       J::Column, C::None, 0, 0, {},
       {"LIMT Flexible Pf Button", "LIMT Flexible Pf Button 2", "LIMT Flexible Pf Button 3",
        "LIMT Flexible Pf Button 4", "LIMT Flexible Pf Button 5", "LIMT Flexible Pf Button 6",
        "LIMT Flexible Pf Button 7", "LIMT Flexible Pf Button 8"},
       {1139, 1137}},
  });
  // clang-format on
  return rows;
}

} // namespace

const std::vector<SettingFormDef>& LimitedFormDefs() {
  return Table();
}

const SettingFormDef* FindLimitedFormDef(const std::string& name) {
  for (const SettingFormDef& d : Table())
    if (name == d.viewClass || name == d.title)
      return &d;
  return nullptr;
}
