#include "forms/system/SpeedDialForm.h"

#include "fieldmap/FieldMapper.h"
#include "forms/base/TxtFileSelect.h"
#include "forms/system/SystemForms.h"
#include "screens/ChildFrame.h"
#include "screens/model/SpeedDialTxt.h"
#include "screens/model/TxtFile.h"
#include "shell/UiBridge.h"
#include "sysdata/SysData.h"

#include <QAbstractButton>
#include <cstring>

namespace {

// The call handling table's command.
constexpr int kCallHandlingCommand = 1403;
// The items of an entry and the size of its element in each.
constexpr struct { int item, size; } kSpeedDialItems[] = {{1, 18}, {2, 16}, {153, 2}};

std::vector<FormPage> SpeedDialPages() {
  // The pages' sections live as long as the program: a page keeps a pointer to its name.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int p = 0; p < kSpeedDialEntries / kSpeedDialPageRows; ++p)
      out.push_back("System Speed Dial Page" + std::to_string(p));
    return out;
  }();
  std::vector<FormPage> pages;
  for (const std::string& name : names)
    pages.emplace_back(name.c_str());
  return pages;
}

bool SameEntry(const CSysData& a, const CSysData& b, int entry) {
  for (const auto& it : kSpeedDialItems) {
    const uint8_t* x = a.ElementData(it.item, entry);
    const uint8_t* y = b.ElementData(it.item, entry);
    if (x == nullptr || y == nullptr || std::memcmp(x, y, static_cast<size_t>(it.size)) != 0)
      return false;
  }
  return true;
}

} // namespace

const SettingFormDef& SpeedDialFormDef() {
  return *FindSystemFormDef("CViewSysSpeedDial");
}

CViewSysSpeedDial::CViewSysSpeedDial(CPC470Doc* doc)
    : CPagedForm(SpeedDialFormDef(), SpeedDialPages(), doc) {
  zb::DialogBuilder& c = Controls();
  m_btnimport = c.button(IDC_FORM_IMPORT);
  m_btnhandling = c.button(IDC_FORM_HANDLING);
  m_btnexport = c.button(IDC_FORM_EXPORT);
  auto on = [this](QAbstractButton* b, void (CViewSysSpeedDial::*handler)()) {
    if (b != nullptr)
      connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  on(m_btnhandling, &CViewSysSpeedDial::OnButtonHandling);
  on(m_btnimport, &CViewSysSpeedDial::OnButtonImport);
  on(m_btnexport, &CViewSysSpeedDial::OnButtonExport);
}

void CViewSysSpeedDial::OnInitialUpdate() {
  SetButtonCaption(m_btnhandling, "ButtonHandling");
  SetButtonCaption(m_btnimport, "ButtonImport");
  SetButtonCaption(m_btnexport, "ButtonExport");
  CPagedForm::OnInitialUpdate();
}

void CViewSysSpeedDial::OnButtonHandling() {
  UiBridge().PostCommand(kCallHandlingCommand);
  if (QWidget* grid = m_grid.GetSafeWidget())
    grid->setFocus(Qt::OtherFocusReason);
}

int CViewSysSpeedDial::SelectTxtFile(std::string& fileName, int open) {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return 0;
  return ::SelectTxtFile(this, fileName, open != 0, TxtFileFilters(*doc)) ? 1 : 0;
}

void CViewSysSpeedDial::OnButtonExport() {
  m_grid.EndEdit(1, 0);
  if (SelectTxtFile(m_txtpath, 0))
    ExportTxtFile();
}

void CViewSysSpeedDial::OnButtonImport() {
  m_grid.EndEdit(1, 0);
  if (SelectTxtFile(m_txtpath, 1))
    ImportTxtFile();
}

int CViewSysSpeedDial::ExportTxtFile() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return 0;
  std::vector<std::string> lines;
  int unread = 0;
  if (SpeedDialExportLines(*doc->m_mapper, doc->m_workData, lines, unread) != 0) {
    ReportCsvQuoteFailure();
    return 2; // nothing written: the earlier file stays
  }
  if (const int cause = ExportTxtLines(m_txtpath, lines); cause != 0)
    return cause;
  ReportUnreadEntries(unread);
  return 0;
}

int CViewSysSpeedDial::ImportTxtFile() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return 0;
  std::vector<std::string> lines;
  if (const int cause = ImportTxtLines(m_txtpath, lines); cause != 0)
    return cause;
  SpeedDialColumns t;
  int errors = 0;
  if (SpeedDialImportLines(lines, t, errors) != 0) {
    ReportCsvQuoteFailure();
    return 2;
  }
  errors += doc->m_mapper->CheckSpeedDials(t.names, t.numbers, t.types, t.days, t.nights,
                                           kSpeedDialEntries);
  doc->m_mapper->StoreSpeedDials(t.names, t.numbers, t.types, t.days, t.nights, kSpeedDialEntries);
  m_grid.SetRedraw(false);
  m_grid.Reload(CurrentTitle(), 1, 0, 0, 0);
  m_grid.SetRedraw(true);
  ReportFaultyLines(errors);
  if (CChildFrame* frame = GetParentFrame())
    frame->m_bModified = 1;
  return 0;
}

void CViewSysSpeedDial::CollectChangedEntries() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return;
  for (int i = 0; i < kSpeedDialEntries; ++i) {
    if (SameEntry(doc->m_sysData, doc->m_workData, i))
      continue;
    bool extended = false;
    for (auto& record : m_changes)
      if (record->m_first + record->m_count == i) {
        ++record->m_count;
        extended = true;
        break;
      }
    if (!extended)
      AddChange(i, 1);
  }
}

void CViewSysSpeedDial::RefreshGrid() {
  CPagedForm::RefreshGrid();
  m_grid.LoadDescriptions(Pages().front());
  m_grid.ShowDescription();
}

void CViewSysSpeedDial::JumpTarget(const std::string& entryText, int& page, ItemJump& how) {
  CPagedForm::JumpTarget(entryText, page, how);
  how = ItemJump::Column;
}

void CViewSysSpeedDial::OnPageEntered(int) {
  m_grid.StripeRows();
  m_grid.LoadDescriptions(Pages().front());
}
