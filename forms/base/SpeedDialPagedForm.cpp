/*
 * Moves speed-dial entries between the working image and a text file, and works out which entries
 * a commit has to write. Both button handlers end the open cell edit, ask for a file through
 * SelectTxtFile, which updates m_txtpath, and then run the export or import on that path. An
 * import changes only the working image and marks the frame modified; OK or Apply commits it.
 * CollectChangedEntries has to run while the two images still differ, before the commit copies one
 * over the other.
 */
#include "forms/base/SpeedDialPagedForm.h"

#include "fieldmap/FieldMapper.h"
#include "forms/base/TxtFileSelect.h"
#include "screens/ChildFrame.h"
#include "screens/model/SpeedDialTxt.h"
#include "screens/model/TxtFile.h"
#include "sysdata/SysData.h"

#include <QAbstractButton>
#include <cstring>

namespace {

// The items of an entry and the size of its element in each.
constexpr struct { int item, size; } kSpeedDialItems[] = {{1, 18}, {2, 16}, {153, 2}};

// An element missing in either image counts as a difference, so such an entry is recorded rather
// than skipped.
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

CSpeedDialPagedForm::CSpeedDialPagedForm(const SettingFormDef& def, std::vector<FormPage> pages,
                                         int entries, CPC470Doc* doc)
    : CPagedForm(def, std::move(pages), doc), m_entries(entries) {
  zb::DialogBuilder& c = Controls();
  m_btnimport = c.button(IDC_FORM_IMPORT);
  m_btnexport = c.button(IDC_FORM_EXPORT);
  if (m_btnimport != nullptr)
    connect(m_btnimport, &QAbstractButton::clicked, this, [this] { OnButtonImport(); });
  if (m_btnexport != nullptr)
    connect(m_btnexport, &QAbstractButton::clicked, this, [this] { OnButtonExport(); });
}

void CSpeedDialPagedForm::OnInitialUpdate() {
  SetButtonCaption(m_btnimport, "ButtonImport");
  SetButtonCaption(m_btnexport, "ButtonExport");
  CPagedForm::OnInitialUpdate();
}

int CSpeedDialPagedForm::SelectTxtFile(std::string& fileName, int open) {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return 0;
  // The leading :: is needed because this member hides the free function of the same name.
  return ::SelectTxtFile(this, fileName, open != 0, TxtFileFilters(*doc)) ? 1 : 0;
}

void CSpeedDialPagedForm::OnButtonExport() {
  // Ended first so that a value still being typed reaches the working image, which is what the
  // export reads.
  m_grid.EndEdit(1, 0);
  if (SelectTxtFile(m_txtpath, 0))
    ExportTxtFile();
}

void CSpeedDialPagedForm::OnButtonImport() {
  m_grid.EndEdit(1, 0);
  if (SelectTxtFile(m_txtpath, 1))
    ImportTxtFile();
}

int CSpeedDialPagedForm::ExportTxtFile() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return 0;
  std::vector<std::string> lines;
  int unread = 0;
  if (SpeedDialExportLines(*doc->m_mapper, doc->m_workData, m_entries, lines, unread) != 0) {
    ReportCsvQuoteFailure();
    return 2; // nothing written: the earlier file stays
  }
  if (const int cause = ExportTxtLines(m_txtpath, lines); cause != 0)
    return cause;
  ReportUnreadEntries(unread);
  return 0;
}

int CSpeedDialPagedForm::ImportTxtFile() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return 0;
  std::vector<std::string> lines;
  if (const int cause = ImportTxtLines(m_txtpath, lines); cause != 0)
    return cause;
  SpeedDialColumns t;
  int errors = 0;
  // A failure here returns before StoreSpeedDials, so the working image keeps its entries.
  if (SpeedDialImportLines(lines, m_entries, t, errors) != 0) {
    ReportCsvQuoteFailure();
    return 2;
  }
  // Adds to the errors counted while parsing. The store below runs whatever the total, so errors
  // are reported but do not stop the import.
  errors +=
      doc->m_mapper->CheckSpeedDials(t.names, t.numbers, t.types, t.days, t.nights, m_entries);
  doc->m_mapper->StoreSpeedDials(t.names, t.numbers, t.types, t.days, t.nights, m_entries);
  m_grid.SetRedraw(false);
  m_grid.Reload(CurrentTitle(), 1, 0, 0, 0);
  m_grid.SetRedraw(true);
  ReportFaultyLines(errors);
  if (CChildFrame* frame = GetParentFrame())
    frame->m_bModified = 1;
  return 0;
}

void CSpeedDialPagedForm::CollectChangedEntries() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return;
  for (int i = 0; i < kSpeedDialEntries; ++i) {
    if (SameEntry(doc->m_sysData, doc->m_workData, i))
      continue;
    // Entries come in ascending order, so a run grows at its end. Starting with no records and 4,
    // 5 and 9 changed: 4 opens a record (first 4, count 1), 5 equals 4 + 1 and raises the count to
    // 2, and 9 is not 4 + 2, so it opens its own.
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

void CSpeedDialPagedForm::RefreshGrid() {
  CPagedForm::RefreshGrid();
  // Loaded after the base refresh so that the first page's lines are the ones shown, whichever
  // page is open.
  m_grid.LoadDescriptions(Pages().front());
  m_grid.ShowDescription();
}

void CSpeedDialPagedForm::JumpTarget(const std::string& entryText, int& page, ItemJump& how) {
  CPagedForm::JumpTarget(entryText, page, how);
  how = ItemJump::Column;
}

void CSpeedDialPagedForm::OnPageEntered(int) {
  m_grid.StripeRows();
  m_grid.LoadDescriptions(Pages().front());
}
