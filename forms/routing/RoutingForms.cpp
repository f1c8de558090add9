/*
 * Implements the routing and hunting forms that need more than the common setting form, and
 * registers a factory for every row of their table. The ARS plans are unpacked in the field mapper
 * when the form opens and checked there later. The paged LCR class serves two kinds of form, told
 * apart by IsCommonTable: one keeps the keyboard focus across a page change, the other reloads its
 * description lines after page jumps and grid refreshes.
 */
#include "forms/routing/RoutingForms.h"

#include "fieldmap/FieldMapper.h"
#include "screens/ChildFrame.h"

#include <QApplication>
#include <map>
#include <string>

namespace {

// For names known to be in the table only, since the result is dereferenced without a test.
const SettingFormDef& Row(const char* viewClass) {
  return *FindRoutingFormDef(viewClass);
}

} // namespace

CViewArsRoutPlans::CViewArsRoutPlans(CPC470Doc* doc)
    : CSettingForm(Row("CViewArsRoutPlans"), doc) {}

void CViewArsRoutPlans::OnScreenCopied() {
  // A stored trunk group above 4 leaves its priority empty; the form opens all the same.
  if (CPC470Doc* doc = GetDocument())
    doc->m_mapper->UnpackArsPlans();
}

// Checks the plans held by the mapper, which OnScreenCopied has filled before; 0 when there is no
// document.
int CViewArsRoutPlans::CheckScreen() {
  CPC470Doc* doc = GetDocument();
  return doc != nullptr ? doc->m_mapper->CheckArsPlans() : 0;
}

CViewArsMTMDat::CViewArsMTMDat(CPC470Doc* doc)
    : CPagedForm(Row("CViewArsMTMDat"), Row("CViewArsMTMDat").pages, doc) {}

void CViewArsMTMDat::OnPageEntered(int) {
  m_grid.StripeRows();
}

CLcrForm::CLcrForm(const SettingFormDef& def, CPC470Doc* doc) : CLcrCancel(def, doc) {}

CLcrPagedForm::CLcrPagedForm(const SettingFormDef& def, CPC470Doc* doc)
    : CLcrCancel(def, def.pages, doc) {
  // A click on the common table's strip takes the focus there, where a page change leaves it.
  if (IsCommonTable() && m_tab != nullptr)
    m_tab->setFocusPolicy(Qt::StrongFocus);
}

// The lines must be loaded before the description is shown, or the text would come from the
// earlier section.
void CLcrPagedForm::ShowPageDescriptions() {
  m_grid.LoadDescriptions(CurrentTitle());
  m_grid.ShowDescription();
}

void CLcrPagedForm::OnSelchangeTab() {
  // Read before the base call, which may move the focus; null when no widget of the application
  // has it.
  QWidget* focus = QApplication::focusWidget();
  CPagedForm::OnSelchangeTab();
  // The common table leaves the focus where the page change found it.
  if (IsCommonTable() && focus != nullptr)
    focus->setFocus(Qt::OtherFocusReason);
}

// For the common table the base result is overwritten, so page is always 0 or 1: "Lcr Common Tbl
// Sys" gives 0, while "Lcr Common Tbl Item" and even a title unknown to the form give 1. The jump
// kind is then taken anew, to fit the page chosen here.
void CLcrPagedForm::JumpTarget(const std::string& entryText, int& page, ItemJump& how) {
  CPagedForm::JumpTarget(entryText, page, how);
  if (IsCommonTable()) {
    page = entryText == Pages().front() ? 0 : 1;
    how = PageJump(page);
  }
}

// The descriptions come after the base call because they are looked up by the current title, which
// the jump may change.
void CLcrPagedForm::GoToItem(const std::string& entryText, int item) {
  CPagedForm::GoToItem(entryText, item);
  if (!IsCommonTable())
    ShowPageDescriptions();
}

void CLcrPagedForm::RefreshGrid() {
  CPagedForm::RefreshGrid();
  if (!IsCommonTable())
    ShowPageDescriptions();
}

void RegisterRoutingForms() {
  using Factory = QWidget* (*)(const SettingFormDef&, CPC470Doc*);
  // The rows whose form has a class of its own; every other row is the common setting form.
  static const std::map<std::string, Factory> kOwnClasses = {
      {"CViewArsRoutPlans",
       [](const SettingFormDef&, CPC470Doc* doc) -> QWidget* {
         return new CViewArsRoutPlans(doc);
       }},
      {"CViewArsMTMDat",
       [](const SettingFormDef&, CPC470Doc* doc) -> QWidget* { return new CViewArsMTMDat(doc); }},
      {"CViewLcrCarrierTbl",
       [](const SettingFormDef& d, CPC470Doc* doc) -> QWidget* { return new CLcrForm(d, doc); }},
      {"CViewLcrExcpDigit",
       [](const SettingFormDef& d, CPC470Doc* doc) -> QWidget* { return new CLcrForm(d, doc); }},
      {"CViewLcrCommonTbl",
       [](const SettingFormDef& d, CPC470Doc* doc) -> QWidget* {
         return new CLcrPagedForm(d, doc);
       }},
      {"CViewLcrLeadDigits",
       [](const SettingFormDef& d, CPC470Doc* doc) -> QWidget* {
         return new CLcrPagedForm(d, doc);
       }},
      {"CViewLcrTimeFee",
       [](const SettingFormDef& d, CPC470Doc* doc) -> QWidget* {
         return new CLcrPagedForm(d, doc);
       }},
  };
  // Every row is registered exactly once, under its view class, whether or not it has a class of
  // its own.
  for (const SettingFormDef& def : RoutingFormDefs()) {
    // The factories run long after this loop, so they capture the address of the row in the static
    // table and not the loop variable.
    const SettingFormDef* row = &def;
    auto own = kOwnClasses.find(def.viewClass);
    if (own != kOwnClasses.end()) {
      const Factory make = own->second;
      RegisterViewClass(def.viewClass, [row, make](CPC470Doc* doc) { return make(*row, doc); });
    } else {
      // Reached by the rows missing from kOwnClasses, such as the hunting group and toll
      // restriction forms; none of them has a page list.
      RegisterViewClass(def.viewClass,
                        [row](CPC470Doc* doc) { return CreateSettingForm(*row, doc); });
    }
  }
}
