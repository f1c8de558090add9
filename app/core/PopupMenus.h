#pragma once
// The popup menus 202 to 210 of the form commands: their items with the built-in texts, and the
// language section that gives each popup its texts, one pair an item. Nothing shows them.
//
// A popup that shares its section with a full-level form group (the group's leaf section, which
// the System Program Menu and the form captions read by command) takes for an item the pair of
// its command there: popup 206 lists no UCD time table (1312), so its Resource item (1313) takes
// pair 12 of "System", not pair 11. A popup with a section of its own takes pair i for item i.

#include <cstddef>
#include <string>
#include <vector>

struct PopupMenuItem {
  int id;
  const char* text;
};

struct PopupMenuDef {
  int resource;
  const char* section;
  std::vector<PopupMenuItem> items;
};

// The nine popups, in resource order.
const std::vector<PopupMenuDef>& PopupMenuDefs();

// The pair of the popup's section that gives the text of item i.
int PopupItemPair(const PopupMenuDef& popup, size_t i);

// How many pairs the popup's section holds in a complete language file: one an item of a
// section of its own; a group's leaf section one a command of the group and "WindowCaption".
int PopupSectionPairs(const PopupMenuDef& popup);
