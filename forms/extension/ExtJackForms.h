#pragma once
// The extension jack forms: the setting form with a header grid and the row copy buttons, on one
// page (the PT set-up) or two (the extension settings under a header of two bands, the operator
// features with a system page without header or Copy, the extension features). A form guarded by a
// check runs it before every commit, and a paged one also before leaving a page. Entering a page
// by its tab forgets the marked copy source as a jump does (CPagedForm): the mark is kept by its
// key text, which would name a row of the other page's section.

#include "forms/base/PagedForm.h"
#include "forms/extension/ExtensionFormDef.h"

// The PT set-up: one page; every jack's set-up must be complete before a commit.
class CViewExtJackPtSet : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewExtJackPtSet(CPC470Doc* doc);

protected:
  int CheckScreen() override;
};

// A paged extension jack form: its pages, check and jumps come from its row.
class CExtJackPagedForm : public CPagedForm {
  Q_OBJECT
public:
  CExtJackPagedForm(const ExtensionFormDef& def, CPC470Doc* doc);

protected:
  int CheckScreen() override;
  // The first page's section selects the first page, any other the second; the item is a
  // column or a row as the page holds its items.
  void JumpTarget(const std::string& entryText, int& page, ItemJump& how) override;
  void OnPageEntered(int k) override;
  int PageChangeRowHeight() override;

  const ExtensionFormDef& m_row;
};

// The view-class factories of the rows whose form has a class of its own.
QWidget* CreateExtJackForm(const ExtensionFormDef& def, CPC470Doc* doc);
