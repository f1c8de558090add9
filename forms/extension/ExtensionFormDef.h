#pragma once
// The constants of the extension forms: each row is a setting form's constants (SettingFormDef)
// with what these forms add: the page sections, a second header grid, the check that guards
// the screen and the grid column a row paste leaves unchanged.

#include "forms/system/SettingFormDef.h"

#include <string>
#include <vector>

// What a form runs over its whole screen before a commit.
enum class ScreenCheck {
  None,
  PtSettings,  // the PT set-up is complete (OK and Apply)
  ExtFeatures, // every extension feature has its parameter (OK, Apply, leaving a page)
  PackVmPorts, // not a check: the voice-mail port table is packed (OK and Apply)
  DdiMsnTable, // every call handling entry rings a jack, has its numbers (OK and Apply)
};

struct ExtensionFormDef {
  SettingFormDef form;
  // The section of each page, in tab order; empty for a form without pages. A form whose title
  // is not its first page's section shows its first page under another title.
  std::vector<const char*> pages;
  int header2Id; // the lower band of a two-band header, 0 for none
  ScreenCheck check;
  int pasteSkipColumn; // the grid column a row paste must not overwrite, 0 for none
};

// The extension forms, in command order.
const std::vector<ExtensionFormDef>& ExtensionFormDefs();
// The row of a view class or of a title; null when none.
const ExtensionFormDef* FindExtensionFormDef(const std::string& viewClassOrTitle);
