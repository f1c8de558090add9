#pragma once
// The system resources form and the quick setup form, two paged forms of the setting shape.
//
// The resources form edits screen 35 on the resources page (one item a row) and the DISA user
// codes page (one item a column); the serial parameters of the exchange's port are checked on
// OK, Apply and whenever a page is left.
//
// The quick setup form shows two sections without a screen of its own: it reads, commits and
// discards nothing; its OK asks two questions and closes. Nothing of the program opens it; it
// is registered under its class name and can be created from there.

#include "forms/base/PagedForm.h"

class CViewSysResources : public CPagedForm {
  Q_OBJECT
public:
  explicit CViewSysResources(CPC470Doc* doc);

protected:
  int CheckScreen() override;
  // "System Resources" is the first page with an item a row; any other title the second page
  // with an item a column.
  void JumpTarget(const std::string& entryText, int& page, ItemJump& how) override;
  void OnPageEntered(int k) override;
};

class CViewQuickSetup : public CPagedForm {
  Q_OBJECT
public:
  explicit CViewQuickSetup(CPC470Doc* doc);

  // Reloads the page shown on the framework's first hint (0) only.
  void OnUpdate(IDocView* sender, int hint) override;
  // Never refused.
  int OnSelchangingTab() override { return 0; }
  // Rebuilds the grid from the page chosen; the header grid shows on the second page only. The
  // keyboard focus stays where it is.
  void OnSelchangeTab() override;
  // The form has no screen to read.
  int ReadScreenFromPbx(int) override { return 0; }
  // A jump also shows or hides the header grid of the page it selects.
  void GoToItem(const std::string& entryText, int item) override;

  // Asks message 21501 (Yes, No) and then 21502 (OK, Cancel); OK closes the form without a
  // commit and without the question about unsaved changes. No or Cancel keeps it open.
  void OnButtonQuickOk();

protected:
  void LayoutControls(int cx, int cy) override;
  void JumpTarget(const std::string& entryText, int& page, ItemJump& how) override;
};

// The quick setup form's constants (it is no row of the System forms: no screen, no command).
const SettingFormDef& QuickSetupFormDef();
