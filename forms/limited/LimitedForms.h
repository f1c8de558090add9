#pragma once
// The forms of the limited level ("User Version") are rows of their form table (LimitedFormDefs);
// each opens as the common setting form, or the paged one, under its row's view-class name, and
// its command's caption is the language text of the command alone. The forms that behave
// differently have a class of their own:
// - the speed dial shows the first 500 entries on five pages, with their text-file export and
//   import (forms/base/SpeedDialPagedForm.h);
// - the PT settings check that every jack's set-up is complete before a commit;
// - the station, operator and ISDN extension forms (two pages each under a header grid, with
//   row copy): entering a page forgets the copy source, and keeps the description lines of the
//   first page and the description shown; the station form checks the extension features before
//   a commit and before leaving a page; the operator form's system page has no header and no
//   Copy, and a jump with a title that names none of its pages changes nothing.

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

// A two-page extension form of the limited level under a header grid, with row copy.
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

// Registers the view classes of the limited forms for the document's OpenView.
void RegisterLimitedForms();
