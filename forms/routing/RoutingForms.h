#pragma once
// The routing and hunting forms are rows of their form table (RoutingFormDefs); each opens as
// the common setting form, or the paged one, under its row's view-class name. The forms that
// behave differently have a class of their own:
// - the ARS routing plans unpack the plans when they open and check them before a commit;
// - the ARS mode, time and modify form stripes its rows afresh on every page;
// - the LCR forms leave an open cell edit alone on Cancel (the typed value goes with the other
//   edits, unchecked); the common table keeps the focus on its tab strip after a page change,
//   the leading-digit and time-and-fee forms show the description lines of the page shown.

#include "forms/base/PagedForm.h"
#include "forms/routing/RoutingFormDef.h"

// The ARS routing plans: the field mapper's table of route plans is filled from the working image
// when the form opens, and checked before OK and Apply; a finding refuses the commit.
class CViewArsRoutPlans : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewArsRoutPlans(CPC470Doc* doc);

protected:
  void OnScreenCopied() override;
  int CheckScreen() override;
};

// The ARS mode, time and modify form: three pages, the header grid on the time page only.
class CViewArsMTMDat : public CPagedForm {
  Q_OBJECT
public:
  explicit CViewArsMTMDat(CPC470Doc* doc);

protected:
  void OnPageEntered(int k) override;
};

// What the LCR forms do on Cancel: the open cell edit is not ended (neither checked nor stored);
// the frame asks only when something is stored, and the screen is restored as it goes.
template <class Form> class CLcrCancel : public Form {
public:
  using Form::Form;
  void OnButtonCancel() override {
    this->m_closemode = CLOSE_CANCEL;
    this->OnCancelling();
    if (this->DestroyFrame(true))
      this->OnDiscarded();
  }
};

// An LCR form of one page (carrier table, exception digits).
class CLcrForm : public CLcrCancel<CSettingForm> {
  Q_OBJECT
public:
  CLcrForm(const SettingFormDef& def, CPC470Doc* doc);
};

// A paged LCR form (common table, leading digits, time and fee).
class CLcrPagedForm : public CLcrCancel<CPagedForm> {
  Q_OBJECT
public:
  CLcrPagedForm(const SettingFormDef& def, CPC470Doc* doc);

  void OnSelchangeTab() override;
  void GoToItem(const std::string& entryText, int item) override;

protected:
  // The common table: the first page's title selects the first page, any other the second.
  void JumpTarget(const std::string& entryText, int& page, ItemJump& how) override;
  void RefreshGrid() override;

private:
  // The common table (two pages without header grid) keeps the focus where it is on a page
  // change; the others show the description lines of the page shown.
  bool IsCommonTable() const { return HeaderGridCount() == 0; }
  void ShowPageDescriptions();
};

// Registers the view classes of the routing and hunting forms for the document's OpenView.
void RegisterRoutingForms();
