/*
 * Drives the extension jack forms from their table rows. The row's check value selects the mapper
 * check whose code CheckScreen returns, and the factory chooses the one-page or the paged class by
 * whether the row lists pages. A paged form keeps only a reference to its row, so the row must
 * outlive the form.
 */
#include "forms/extension/ExtJackForms.h"

#include "fieldmap/FieldMapper.h"

#include <QAbstractButton>

namespace {

int RunCheck(ScreenCheck check, CPC470Doc* doc) {
  if (doc == nullptr)
    return 0;
  switch (check) {
  case ScreenCheck::PtSettings:
    return doc->m_mapper->CheckPtSettings();
  case ScreenCheck::ExtFeatures:
    return doc->m_mapper->CheckExtFeatures();
  // The remaining values start nothing here: a row carrying one of them gets 0, the same as None.
  default:
    return 0;
  }
}

} // namespace

CViewExtJackPtSet::CViewExtJackPtSet(CPC470Doc* doc)
    : CSettingForm(FindExtensionFormDef("CViewExtJackPtSet")->form, doc) {}

int CViewExtJackPtSet::CheckScreen() {
  return RunCheck(ScreenCheck::PtSettings, GetDocument());
}

CExtJackPagedForm::CExtJackPagedForm(const ExtensionFormDef& def, CPC470Doc* doc)
    : CPagedForm(def.form, def.form.pages, doc), m_row(def) {}

int CExtJackPagedForm::CheckScreen() {
  return RunCheck(m_row.check, GetDocument());
}

void CExtJackPagedForm::JumpTarget(const std::string& entryText, int& page, ItemJump& how) {
  page = entryText == Pages().front() ? 0 : 1;
  how = PageJump(page);
}

int CExtJackPagedForm::PageChangeRowHeight() {
  if (m_row.pageChangeRowOnHeader && m_hdrgrid.GetSafeWidget() != nullptr)
    return m_hdrgrid.GetRowHeightPixels(1);
  return CPagedForm::PageChangeRowHeight();
}

void CExtJackPagedForm::OnPageEntered(int) {
  m_grid.StripeRows(); // forgets the copy source too
  ForgetCopySource();
}

QWidget* CreateExtJackForm(const ExtensionFormDef& def, CPC470Doc* doc) {
  if (def.form.pages.empty())
    return new CViewExtJackPtSet(doc);
  return new CExtJackPagedForm(def, doc);
}
