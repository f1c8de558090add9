#pragma once
// The constants of the extension forms: each row is a setting form's constants (SettingFormDef,
// which also holds a second header band, the grid column a row paste leaves unchanged and the
// pages) with what these forms add: the check that guards the screen.

#include "forms/base/SettingFormDef.h"

#include <string>
#include <vector>

// What a form runs over its whole screen before a commit.
enum class ScreenCheck {
  None,
  PtSettings,  // the PT set-up is complete (OK and Apply)
  ExtFeatures, // every extension feature has its parameter (OK, Apply, leaving a page)
  PackVmPorts, // not a check: the voice-mail port table is packed (OK and Apply)
  DdiMsnTable, // every call handling entry rings a jack, has its numbers (OK and Apply)
  // The key tables, guarded by the marks taken on opening (OK, Apply, leaving a page).
  CoKeys,      // the flexible CO keys
  PfKeys,      // the flexible PF keys
  DssConsoles, // the console pairs, the DSS keys and the console PF keys
};

struct ExtensionFormDef {
  SettingFormDef form;
  ScreenCheck check;
  // A page change places the grids with the height of row 1 of the header grid (measured before
  // the new page is built) instead of the data grid's.
  bool pageChangeRowOnHeader = false;
};

// The extension forms, in command order.
const std::vector<ExtensionFormDef>& ExtensionFormDefs();
// The row of a view class or of a title; null when none.
const ExtensionFormDef* FindExtensionFormDef(const std::string& viewClassOrTitle);
