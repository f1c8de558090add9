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

namespace {

// Registers view class T under its own class name.
template <class T> void AddViewClass() {
  RegisterViewClass(T::staticMetaObject.className(),
                    [](CPC470Doc* doc) -> QWidget* { return new T(doc); });
}

} // namespace

void RegisterSystemForms() {
  AddViewClass<CViewSysMiscell>();
  AddViewClass<CViewSysEmergDial>();
  AddViewClass<CViewSysQuickDial>();
  AddViewClass<CViewSysAbsMsg>();
  AddViewClass<CViewSysClsSvc>();
  AddViewClass<CViewSysChargeSet>();
  AddViewClass<CViewSysActCode>();
  AddViewClass<CViewSysDayNight>();
  AddViewClass<CViewSysTimers>();
  AddViewClass<CViewSysFlexNum>();
  AddViewClass<CViewSysUCDTimTbl>();
  AddViewClass<CViewSysAddFunc>();
}
