/*
 * Implements the forms of the limited level that depart from the common setting form, and
 * registers the whole level. Constructors fetch their row by view-class name and hand it to a base
 * form; the overrides then change single points of the base behaviour, such as the check before a
 * commit, the page change, the jump or the section names. CLimitedExtForm carries the page-change
 * rules that the station, operator and ISDN extension forms share.
 */
#include "forms/limited/LimitedForms.h"

#include "fieldmap/FieldMapper.h"
#include "screens/ChildFrame.h"
#include "screens/model/SpeedDialTxt.h"

#include <QLabel>
#include <map>

namespace {

// Precondition: viewClass is spelled as in the form table, because a null result would be
// dereferenced. The reference points into a static table, so it stays valid for as long as forms
// are open.
const SettingFormDef& Row(const char* viewClass) {
  return *FindLimitedFormDef(viewClass);
}

} // namespace

CViewUsSysSpeedDial::CViewUsSysSpeedDial(CPC470Doc* doc)
    : CSpeedDialPagedForm(Row("CViewUsSysSpeedDial"), Row("CViewUsSysSpeedDial").pages,
                          kLimitedSpeedDialEntries, doc) {}

CViewUsSet::CViewUsSet(CPC470Doc* doc) : CSettingForm(Row("CViewUsSet"), doc) {}

// The mapper's result is passed on unchanged; without a document there is nothing to check and the
// answer is 0.
int CViewUsSet::CheckScreen() {
  CPC470Doc* doc = GetDocument();
  return doc != nullptr ? doc->m_mapper->CheckPtSettings() : 0;
}

CLimitedExtForm::CLimitedExtForm(const SettingFormDef& def, CPC470Doc* doc)
    : CPagedForm(def, def.pages, doc) {}

void CLimitedExtForm::OnSelchangeTab() {
  // The new page's section brings its own description lines; these forms keep those of the
  // first page, and the description line keeps what it showed.
  const QString shown = m_desc ? m_desc->text() : QString();
  CPagedForm::OnSelchangeTab();
  // Has to follow the base call, or the lines loaded there for the new page would replace these.
  m_grid.LoadDescriptions(Pages().front());
  if (m_desc)
    m_desc->setText(shown);
}

// Row 1 of the header grid sets the height only while that grid has a widget; without one the base
// rule applies.
int CLimitedExtForm::PageChangeRowHeight() {
  if (m_hdrgrid.GetSafeWidget() != nullptr)
    return m_hdrgrid.GetRowHeightPixels(1);
  return CPagedForm::PageChangeRowHeight();
}

void CLimitedExtForm::OnPageEntered(int) {
  m_grid.StripeRows(); // forgets the copy source too
  ForgetCopySource();
}

CViewUsStation::CViewUsStation(CPC470Doc* doc) : CLimitedExtForm(Row("CViewUsStation"), doc) {}

int CViewUsStation::CheckScreen() {
  CPC470Doc* doc = GetDocument();
  return doc != nullptr ? doc->m_mapper->CheckExtFeatures() : 0;
}

CViewUsOperator::CViewUsOperator(CPC470Doc* doc) : CLimitedExtForm(Row("CViewUsOperator"), doc) {}

// JumpTarget is first run as a probe: page starts at -1 and is still negative when no section
// matches. The values found here are then dropped, since the base call takes the title again and
// resolves it itself.
void CViewUsOperator::GoToItem(const std::string& entryText, int item) {
  int page = -1;
  ItemJump how = Def().jump;
  JumpTarget(entryText, page, how);
  if (page < 0)
    return; // neither page: nothing is reloaded
  CLimitedExtForm::GoToItem(entryText, item);
}

// Names CPagedForm directly to step over the header-grid rule of CLimitedExtForm.
int CViewUsOperator::PageChangeRowHeight() {
  return CPagedForm::PageChangeRowHeight();
}

CViewUsDssConsole::CViewUsDssConsole(CPC470Doc* doc)
    : CDssConsoleForm(Row("CViewUsDssConsole"), doc) {}

std::string CViewUsDssConsole::DssSection(int k) const {
  return k == 0 ? "LIMT Dss Console" : "LIMT Dss Console " + std::to_string(k + 1);
}
// The suffix follows the full console name for the first console too: k = 0 gives "LIMT Dss
// Console Co", k = 1 gives "LIMT Dss Console 2 Co".
std::string CViewUsDssConsole::CoSection(int k) const {
  return DssSection(k) + " Co";
}
std::string CViewUsDssConsole::PfSection(int k) const {
  return DssSection(k) + " Pf";
}

CViewUsFlexCoBtn::CViewUsFlexCoBtn(CPC470Doc* doc) : CFlexCoKeyForm(Row("CViewUsFlexCoBtn"), doc) {}

CViewUsFlexPfBtn::CViewUsFlexPfBtn(CPC470Doc* doc) : CFlexPfKeyForm(Row("CViewUsFlexPfBtn"), doc) {}

std::string CViewUsFlexPfBtn::StationTitle() const {
  return "LIMT Flexible Pf Station";
}

// k = 0 is the bare title and k = 3 gives "LIMT Flexible Pf Station 4".
std::string CViewUsFlexPfBtn::StationSection(int k) const {
  return k == 0 ? StationTitle() : StationTitle() + " " + std::to_string(k + 1);
}

// As every header grid of the limited forms (HeaderBandHeight::Row): one row high, the band
// above its data grid.
int CViewUsFlexPfBtn::ButtonCaptionHeight(int h, bool) const {
  return h;
}

int CViewUsFlexPfBtn::StationCaptionHeight(int h, int) const {
  return h;
}

// Each key must equal the viewClass of its row exactly, as it is the only link between the two.
// The ISDN extension form needs nothing beyond the shared page rules, so its entry creates
// CLimitedExtForm itself with that row.
void RegisterLimitedForms() {
  // The rows whose form has a class of its own; every other row is the common setting form.
  static const std::map<std::string, ViewFactory> kOwnClasses = {
      {"CViewUsSysSpeedDial",
       [](CPC470Doc* doc) -> QWidget* { return new CViewUsSysSpeedDial(doc); }},
      {"CViewUsSet", [](CPC470Doc* doc) -> QWidget* { return new CViewUsSet(doc); }},
      {"CViewUsStation", [](CPC470Doc* doc) -> QWidget* { return new CViewUsStation(doc); }},
      {"CViewUsOperator", [](CPC470Doc* doc) -> QWidget* { return new CViewUsOperator(doc); }},
      {"CViewUsDssConsole", [](CPC470Doc* doc) -> QWidget* { return new CViewUsDssConsole(doc); }},
      {"CViewUsFlexPfBtn", [](CPC470Doc* doc) -> QWidget* { return new CViewUsFlexPfBtn(doc); }},
      {"CViewUsFlexCoBtn", [](CPC470Doc* doc) -> QWidget* { return new CViewUsFlexCoBtn(doc); }},
      {"CViewUsIsdnExt",
       [](CPC470Doc* doc) -> QWidget* { return new CLimitedExtForm(Row("CViewUsIsdnExt"), doc); }},
  };
  RegisterFormTable(LimitedFormDefs(), kOwnClasses);
}
