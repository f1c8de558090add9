#pragma once
// The twelve forms of the system settings (screens 23, 25 to 34 and 36). Each is the setting
// form of its SettingFormDef; Flexible Numbering also tells the other forms when it is
// cancelled, since they show its numbers.

#include "forms/system/SettingForm.h"

class CViewSysMiscell : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysMiscell(CPC470Doc* doc);
};

class CViewSysEmergDial : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysEmergDial(CPC470Doc* doc);
};

class CViewSysQuickDial : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysQuickDial(CPC470Doc* doc);
};

class CViewSysAbsMsg : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysAbsMsg(CPC470Doc* doc);
};

class CViewSysClsSvc : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysClsSvc(CPC470Doc* doc);
};

class CViewSysChargeSet : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysChargeSet(CPC470Doc* doc);
};

class CViewSysActCode : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysActCode(CPC470Doc* doc);
};

class CViewSysDayNight : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysDayNight(CPC470Doc* doc);
};

class CViewSysTimers : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysTimers(CPC470Doc* doc);
};

class CViewSysFlexNum : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysFlexNum(CPC470Doc* doc);

protected:
  // Once its edits are discarded, the forms that show the flexible numbers reload them.
  void OnDiscarded() override;
};

class CViewSysUCDTimTbl : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysUCDTimTbl(CPC470Doc* doc);
};

class CViewSysAddFunc : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewSysAddFunc(CPC470Doc* doc);
};

// Registers the view classes of the twelve forms for the document's OpenView.
void RegisterSystemForms();
