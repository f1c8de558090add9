#pragma once
// The constants of the routing and hunting forms: the three hunting group forms, the automatic
// route selection (ARS) forms, the toll restriction (TRS) forms and the least-cost routing (LCR)
// forms, one setting form's constants a row (with its pages where it has several).

#include "forms/base/SettingFormDef.h"

#include <string>
#include <vector>

// The routing and hunting forms, in command order.
const std::vector<SettingFormDef>& RoutingFormDefs();
// The row of a view class or of a title; null when none.
const SettingFormDef* FindRoutingFormDef(const std::string& viewClassOrTitle);
