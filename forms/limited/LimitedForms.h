#pragma once
// The forms of the limited level ("User Version") are rows of their form table (LimitedFormDefs);
// each opens as the common setting form, or the paged one, under its row's view-class name, and
// its command's caption is the language text of the command alone. The forms that behave
// differently have a class of their own:
// - the speed dial shows the first 500 entries on five pages, with their text-file export and
//   import (forms/base/SpeedDialPagedForm.h);
// - the PT settings check that every jack's set-up is complete before a commit;
// - the station, operator and ISDN extension forms (two pages each under a header grid, the
//   ISDN extension form a third with the ports' names and charge limits, with row copy):
//   entering a page forgets the copy source, and keeps the description lines of the first page
//   and the description shown; the station form checks the extension features before a commit
//   and before leaving a page; the operator form's system page has no header and no Copy, and a
//   jump with a title that names none of its pages changes nothing;
// - the flexible CO buttons (eight pages of one grid) guard the CO key tables as the full
//   level's key form does (forms/base/FlexCoKeyForm.h): a key made incomplete refuses OK, Apply
//   and a page change, one that had no function when the form opened does not; every page
//   shows the first page's description lines;
// - the DSS consoles (a page per console of three grids) guard the console pairs and keys as
//   the full level's console form does (forms/base/DssConsoleForm.h);
// - the flexible PF buttons (eight pages of a button grid, the first four with a station grid)
//   guard the PF keys as the full level's form does (forms/base/FlexPfKeyForm.h).

#include "forms/base/DssConsoleForm.h"
#include "forms/base/FlexCoKeyForm.h"
#include "forms/base/FlexPfKeyForm.h"
#include "forms/base/PagedForm.h"
#include "forms/base/SpeedDialPagedForm.h"

#include <string>
#include <vector>

// The limited forms, in command order.
const std::vector<SettingFormDef>& LimitedFormDefs();
// The row of a view class or of a title; null when none.
const SettingFormDef* FindLimitedFormDef(const std::string& viewClassOrTitle);

// The speed dial of the limited level: entries 0 to 499.
class CViewUsSysSpeedDial : public CSpeedDialPagedForm {
  Q_OBJECT
public:
  explicit CViewUsSysSpeedDial(CPC470Doc* doc);
};

// The PT settings: every jack's set-up must be complete before a commit.
class CViewUsSet : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewUsSet(CPC470Doc* doc);

protected:
  int CheckScreen() override;
};

// A paged extension form of the limited level under a header grid, with row copy.
class CLimitedExtForm : public CPagedForm {
  Q_OBJECT
public:
  CLimitedExtForm(const SettingFormDef& def, CPC470Doc* doc);

  void OnSelchangeTab() override;

protected:
  // The station and ISDN extension forms place the grids of a new page by the height of the
  // header grid's row 1, the operator form by the data grid's.
  int PageChangeRowHeight() override;
  void OnPageEntered(int k) override;
};

// The station settings: the extension features are checked before a commit and before leaving
// a page.
class CViewUsStation : public CLimitedExtForm {
  Q_OBJECT
public:
  explicit CViewUsStation(CPC470Doc* doc);

protected:
  int CheckScreen() override;
};

// The operator settings: a jump with a title that names neither page changes nothing.
class CViewUsOperator : public CLimitedExtForm {
  Q_OBJECT
public:
  explicit CViewUsOperator(CPC470Doc* doc);

  void GoToItem(const std::string& entryText, int item) override;

protected:
  int PageChangeRowHeight() override;
};

// The DSS consoles of the limited level: "LIMT Dss Console", "LIMT Dss Console 2 Co", ...
class CViewUsDssConsole : public CDssConsoleForm {
  Q_OBJECT
public:
  explicit CViewUsDssConsole(CPC470Doc* doc);

  std::string DssSection(int k) const override;
  std::string CoSection(int k) const override;
  std::string PfSection(int k) const override;
};

// The flexible CO buttons of the proprietary telephones.
class CViewUsFlexCoBtn : public CFlexCoKeyForm {
  Q_OBJECT
public:
  explicit CViewUsFlexCoBtn(CPC470Doc* doc);
};

// The flexible PF buttons of the proprietary telephones, with the station sections
// "LIMT Flexible Pf Station" to "LIMT Flexible Pf Station 4".
class CViewUsFlexPfBtn : public CFlexPfKeyForm {
  Q_OBJECT
public:
  explicit CViewUsFlexPfBtn(CPC470Doc* doc);

  std::string StationTitle() const override;
  std::string StationSection(int k) const override;
  // The caption grids are placed as the limited forms' header grids, the same on opening and
  // on a size change; a jump shows the captions of its page.
  int ButtonCaptionHeight(int h, bool opening) const override;
  int StationCaptionHeight(int h, int s) const override;
  bool JumpShowsPageCaptions() const override { return true; }
};

// Registers the view classes of the limited forms for the document's OpenView.
void RegisterLimitedForms();
