#include "forms/system/SystemForms.h"

#include "app/ChildFrame.h"

namespace {

const SettingFormDef& DefOf(const char* viewClass) {
  return *FindSystemFormDef(viewClass);
}

} // namespace

CViewSysMiscell::CViewSysMiscell(CPC470Doc* doc) : CSettingForm(DefOf("CViewSysMiscell"), doc) {}
CViewSysEmergDial::CViewSysEmergDial(CPC470Doc* doc)
    : CSettingForm(DefOf("CViewSysEmergDial"), doc) {}
CViewSysQuickDial::CViewSysQuickDial(CPC470Doc* doc)
    : CSettingForm(DefOf("CViewSysQuickDial"), doc) {}
CViewSysAbsMsg::CViewSysAbsMsg(CPC470Doc* doc) : CSettingForm(DefOf("CViewSysAbsMsg"), doc) {}
CViewSysClsSvc::CViewSysClsSvc(CPC470Doc* doc) : CSettingForm(DefOf("CViewSysClsSvc"), doc) {}
CViewSysChargeSet::CViewSysChargeSet(CPC470Doc* doc)
    : CSettingForm(DefOf("CViewSysChargeSet"), doc) {}
CViewSysActCode::CViewSysActCode(CPC470Doc* doc) : CSettingForm(DefOf("CViewSysActCode"), doc) {}
CViewSysDayNight::CViewSysDayNight(CPC470Doc* doc) : CSettingForm(DefOf("CViewSysDayNight"), doc) {}
CViewSysTimers::CViewSysTimers(CPC470Doc* doc) : CSettingForm(DefOf("CViewSysTimers"), doc) {}
CViewSysFlexNum::CViewSysFlexNum(CPC470Doc* doc) : CSettingForm(DefOf("CViewSysFlexNum"), doc) {}
CViewSysUCDTimTbl::CViewSysUCDTimTbl(CPC470Doc* doc)
    : CSettingForm(DefOf("CViewSysUCDTimTbl"), doc) {}
CViewSysAddFunc::CViewSysAddFunc(CPC470Doc* doc) : CSettingForm(DefOf("CViewSysAddFunc"), doc) {}

void CViewSysFlexNum::OnDiscarded() {
  // Sent once the committed numbers are back in the working image, so that no other form
  // shows numbers that were just thrown away.
  if (CPC470Doc* doc = GetDocument())
    doc->UpdateAllViews(this, Def().screenId);
}

void RegisterSystemForms() {
  auto add = []<class T>(const char* name, T*) {
    RegisterViewClass(name, [](CPC470Doc* doc) -> QWidget* { return new T(doc); });
  };
  add("CViewSysMiscell", static_cast<CViewSysMiscell*>(nullptr));
  add("CViewSysEmergDial", static_cast<CViewSysEmergDial*>(nullptr));
  add("CViewSysQuickDial", static_cast<CViewSysQuickDial*>(nullptr));
  add("CViewSysAbsMsg", static_cast<CViewSysAbsMsg*>(nullptr));
  add("CViewSysClsSvc", static_cast<CViewSysClsSvc*>(nullptr));
  add("CViewSysChargeSet", static_cast<CViewSysChargeSet*>(nullptr));
  add("CViewSysActCode", static_cast<CViewSysActCode*>(nullptr));
  add("CViewSysDayNight", static_cast<CViewSysDayNight*>(nullptr));
  add("CViewSysTimers", static_cast<CViewSysTimers*>(nullptr));
  add("CViewSysFlexNum", static_cast<CViewSysFlexNum*>(nullptr));
  add("CViewSysUCDTimTbl", static_cast<CViewSysUCDTimTbl*>(nullptr));
  add("CViewSysAddFunc", static_cast<CViewSysAddFunc*>(nullptr));
}
