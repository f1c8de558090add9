#pragma once
// The constants of the routing and hunting forms: the three hunting group forms, the automatic
// route selection (ARS) forms, the toll restriction (TRS) forms and the least-cost routing (LCR)
// forms. Each row is a setting form's constants with the pages it shows its screen on (none for
// a form of one section).

#include "forms/system/SettingFormDef.h"

#include <string>
#include <vector>

struct RoutingFormDef {
  SettingFormDef form;
  // The pages in tab order (section, header bands shown); empty for a form without pages.
  std::vector<FormPage> pages;
};

// The routing and hunting forms, in command order.
const std::vector<RoutingFormDef>& RoutingFormDefs();
// The row of a view class or of a title; null when none.
const RoutingFormDef* FindRoutingFormDef(const std::string& viewClassOrTitle);
