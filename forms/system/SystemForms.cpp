#include "forms/system/SystemForms.h"

#include "forms/base/PagedForm.h"
#include "forms/system/AnalogForms.h"
#include "forms/system/ResourcesForms.h"
#include "forms/system/SpeedDialForm.h"
#include "screens/ChildFrame.h"

#include <functional>
#include <map>
#include <string>

CViewSysFlexNum::CViewSysFlexNum(CPC470Doc* doc)
    : CSettingForm(*FindSystemFormDef("CViewSysFlexNum"), doc) {}

void CViewSysFlexNum::OnDiscarded() {
  // Sent once the committed numbers are back in the working image, so that no other form
  // shows numbers that were just thrown away.
  if (CPC470Doc* doc = GetDocument())
    doc->UpdateAllViews(this, Def().screenId);
}

void RegisterSystemForms() {
  // The rows whose form has a class of its own; every other row is the common setting form
  // (paged when the row has pages).
  static const std::map<std::string, ViewFactory> kOwnClasses = {
      {"CViewSysFlexNum", [](CPC470Doc* doc) -> QWidget* { return new CViewSysFlexNum(doc); }},
      {"CViewSysSpeedDial", [](CPC470Doc* doc) -> QWidget* { return new CViewSysSpeedDial(doc); }},
      {"CViewSysResources", [](CPC470Doc* doc) -> QWidget* { return new CViewSysResources(doc); }},
  };
  RegisterFormTable(SystemFormDefs(), kOwnClasses);
  RegisterAnalogForms();
  // Opened by no command: created by its class name only.
  RegisterViewClass(QuickSetupFormDef().viewClass,
                    [](CPC470Doc* doc) -> QWidget* { return new CViewQuickSetup(doc); });
}
