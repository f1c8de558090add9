#pragma once
// The twelve forms of the system settings (screens 23, 25 to 34 and 36) are rows of the form
// table (SystemFormDefs): each opens as the common setting form under its row's view-class name.
// Only a form that behaves differently has a class of its own: Flexible Numbering also tells the
// other forms when it is cancelled, since they show its numbers.

#include "forms/base/SettingForm.h"

#include <string>
#include <vector>

// The forms of the system settings that have a screen, in command order.
const std::vector<SettingFormDef>& SystemFormDefs();
// The form of a view class or of a title; null when none.
const SettingFormDef* FindSystemFormDef(const std::string& viewClassOrTitle);

class CViewSysFlexNum : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysFlexNum(CPC470Doc* doc);

protected:
  // Once its edits are discarded, the forms that show the flexible numbers reload them.
  void OnDiscarded() override;
};

// Registers the view classes of the twelve forms, and of the analog line forms, for the
// document's OpenView.
void RegisterSystemForms();
