/*
 * Holds the popup menus as a constant table and works out which pair of a language section belongs
 * to each item. Both functions ask the form groups whether the popup's section is a group's leaf
 * section; if not, the popup's own item order and count apply.
 */
#include "app/core/PopupMenus.h"

#include "app/core/FormOpeners.h"

const std::vector<PopupMenuDef>& PopupMenuDefs() {
  static const std::vector<PopupMenuDef> popups = {
      {202, "ISDNCo", {{1402, "Port Setting"}, {1403, "DDI/MSN"}}},
      {203,
       "ISDNExt",
       {{1404, "Port Setting"}, {1405, "CLIP/COLP Number"}, {1406, "ISDN Ext. Feature"}}},
      {204,
       "ExtJack",
       {{1501, "Extension Setting"},
        {1502, "CLIP/COLP Number"},
        {1507, "Flexible CO Button"},
        {1508, "Flexible PF Button"},
        {1509, "PT Setting"},
        {1510, "Operator Feature"},
        {1511, "Extension Feature"}}},
      {205,
       "HuntingGroup",
       {{1601, "Extension Assignment"}, {1602, "Group Setting"}, {1603, "Group Feature"}}},
      {206,
       "System",
       {{1301, "Miscellaneous"},
        {1302, "Speed Dial"},
        {1303, "Emergency Dial"},
        {1304, "Quick Dial"},
        {1305, "Absent Messages"},
        {1306, "Class of Service"},
        {1307, "Charge Settings"},
        {1308, "Account Code"},
        {1309, "Day/Night"},
        {1310, "Timers"},
        {1311, "Flexible Numbering"},
        {1313, "Resource"},
        {1314, "Additional Function"}}},
      {207,
       "ARS",
       {{1701, "Mode/Time/Modify Data"}, {1702, "Leading Digit"}, {1703, "Routing Plans"}}},
      {208, "TRS", {{1704, "Deny Code"}, {1705, "Exception Code"}}},
      {209,
       "LCR",
       {{1801, "Common Table"},
        {1802, "Carrier Table"},
        {1803, "Leading Digits"},
        {1804, "Time & Fee"},
        {1805, "EXCP Digit"}}},
      {210, "AnalogCo", {{1901, "CO Line Data"}, {1902, "Pause Insertion Code"}, {1903, "Caller ID"}}},
  };
  return popups;
}

// For "System" the item at index 12 is command 1314, which gives pair 1314 - 1301 = 13. For
// "ExtJack" the item at index 3 is 1508, whose group reads "Extension", so the index 3 itself is
// the pair. An index past the items gives -1.
int PopupItemPair(const PopupMenuDef& popup, size_t i) {
  if (i >= popup.items.size())
    return -1;
  const int position = FormLeafPosition(popup.section, popup.items[i].id);
  return position >= 0 ? position : static_cast<int>(i);
}

int PopupSectionPairs(const PopupMenuDef& popup) {
  int first = 0, last = 0;
  // Both ends count, hence + 1, and "WindowCaption" adds one more: "System" gives 1314 - 1301 + 2
  // = 15, though its popup has 13 items.
  if (FormGroupCommands(popup.section, first, last))
    return last - first + 2;
  return static_cast<int>(popup.items.size());
}
