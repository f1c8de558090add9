// sections: "ScreenEdit"
#include "editors/ui/EditScreen.h"

#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QResizeEvent>
#include <algorithm>
#include <cstdio>

namespace {

// The grid's place here is provisional: the constructor moves it below the button band and FitGrid
// then sizes it to the form.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::Button, CZbEditScreen::IDC_OK, 0, 0, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, CZbEditScreen::IDC_APPLY, 50, 0, 50, 14, "Apply", zb::dlg::TabStop},
    {zb::DlgClass::Button, CZbEditScreen::IDC_CANCEL, 100, 0, 50, 14, "Cancel", zb::dlg::TabStop},
    {zb::DlgClass::Custom, CZbEditScreen::IDC_GRID, 0, 27, 300, 173, nullptr, zb::dlg::TabStop,
     zb::kZevGridClassId},
};
// Template 3037.
const zb::DlgTemplate kTemplate{nullptr, 300, 200, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CZbEditScreen", kTemplate};

// Called while the constructor's base is being initialised, so the grid control is registered
// before the form is built from the template.
const zb::DlgTemplate& EditTemplate() {
  zb::RegisterHostedGridControl();
  return kTemplate;
}

CLngSection* Section(int index) {
  return FrameState().m_lngTable.GetLngSection(index);
}

// Message 10603 with the row it names in place of its "%d" (the file's text is no format).
std::string RefusedRowText(int row) {
  // messages: 10603
  std::string text = GetMessageText(10603);
  // The first "%d" is replaced as plain text. A message without one gets the number at its end, so
  // "Bad text" and row 5 give "Bad text 5".
  const size_t at = text.find("%d");
  const std::string number = std::to_string(row);
  return at == std::string::npos ? text + " " + number : text.replace(at, 2, number);
}

} // namespace

// The index is kept as a pointer and read in OnInitialUpdate, so the int it points to must live at
// least until then.
CZbEditScreen::CZbEditScreen(CPC470Doc* doc, const int* editIndex)
    : CGridTextForm(EditTemplate(), doc, {IDC_OK, IDC_APPLY, IDC_CANCEL, IDC_GRID}),
      m_editIndex(editIndex) {
  if (QWidget* w = m_grid.GetSafeWidget())
    w->move(0, kBandHeight);
  m_grid.SetRows(2);
  m_grid.SetCols(2);
  m_grid.SetFixedRows(1);
  m_grid.SetFixedCols(1);
  m_grid.SetScrollBars(2);
  m_grid.SetFocusRect(1);
  m_grid.SetSelectionMode(0);
  m_grid.SetAllowUserResizing(1);
  m_grid.SetAllowBigSelection(true);
}

// The table numbers the language file's sections first: with 40 of them, index 39 is still the
// language file's and 40 is the first of convert.txt.
bool CZbEditScreen::IsConvertSection() const {
  return m_sectionIndex >= FrameState().m_lngTable.GetLngFileSectionCount();
}

void CZbEditScreen::OnInitialUpdate() {
  m_bInitialized = true;
  m_sectionIndex = m_editIndex != nullptr ? *m_editIndex : 0;
  char section[64];
  // The index is padded to 23 columns, so the key holds a run of spaces. Another format would no
  // longer find sizes stored under the old keys. The text is 46 characters long for any index and
  // fits the buffer.
  std::snprintf(section, sizeof section, "Systemdata\\%s %23d", "Edit Screen", m_sectionIndex);
  m_section = section;
  // The view's own window text would become its frame's caption, which names the section.
  SetButtonTexts("ScreenEdit");
  const CLngSection* s = Section(m_sectionIndex);
  if (s == nullptr)
    return;
  const bool convert = IsConvertSection();
  // Two rows more than pairs, for the captions and the title: 5 pairs give 7 rows, with the pairs
  // in rows 2 to 6.
  m_grid.SetRows(s->m_nPairs + 2);
  m_grid.SetColWidth(0, 2000);
  m_grid.SetColWidth(1, 8000);
  m_grid.SetTextMatrix(0, 0, EditorText("ScreenEdit", "TagName", "Tag Name"));
  m_grid.SetTextMatrix(0, 1, EditorText("ScreenEdit", "DisplayString", "Display String"));
  m_grid.SetTextMatrix(1, 0, EditorText("ScreenEdit", "ScreenDescription", "Description"));
  m_grid.SetTextMatrix(1, 1, s->m_strTitle);
  if (convert)
    m_grid.SetFixedRows(2);
  for (int c = 0; c < 2; ++c) {
    m_grid.SetFixedAlignment(c, 4);
    m_grid.SetColAlignment(c, 0);
  }
  for (int j = 0; j < s->m_nPairs; ++j) {
    m_grid.SetTextMatrix(2 + j, 0, s->m_keys[static_cast<size_t>(j)]);
    m_grid.SetTextMatrix(2 + j, 1, s->m_values[static_cast<size_t>(j)]);
  }
  // The title row is the first editable row exactly for the language file's sections.
  m_grid.SetRow(convert ? std::min(2, m_grid.GetRows() - 1) : 1);
  m_grid.SetCol(1);
  FitGrid();
  // A convert.txt section without pairs has just its two fixed rows, so there is no cell to open
  // for editing.
  if (!convert || s->m_nPairs > 0)
    m_grid.StartEditing(convert ? CTextEditGrid::kFixedTitlePage : 1);
  SaveLoadWindowSize(false);
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setFocus(Qt::OtherFocusReason);
}

// Works by trial: the edited copy is put into the table, the whole file is formatted from the
// table as a test, and then the file is written. The steps that fail decide whether the table gets
// its former section back.
int CZbEditScreen::SaveSectionTexts() {
  CLngSection* s = Section(m_sectionIndex);
  if (s == nullptr)
    return 1;
  // Brings the text still open in the cell edit into the grid; without it the comparison below
  // would miss the last change.
  m_grid.Commit();
  const CLngSection before = *s;
  CLngSection edited = *s;
  if (!IsConvertSection())
    edited.m_strTitle = m_grid.GetCellText(0, 1);
  // GetCellText counts from the row below the captions, so the title is row 0 and pair j is row 1
  // + j, which is row 2 + j for SetTextMatrix.
  for (int j = 0; j < s->m_nPairs; ++j)
    edited.m_values[static_cast<size_t>(j)] = m_grid.GetCellText(1 + j, 1);
  if (edited.m_strTitle == before.m_strTitle && edited.m_values == before.m_values) {
    SetModified(false);
    return 1;
  }
  CLngTable& table = FrameState().m_lngTable;
  const bool convert = IsConvertSection();
  // A text the file cannot keep is refused before the table or a file changes.
  *s = edited;
  std::string content;
  CLngWriteFault fault;
  const int check = convert ? table.FormatConvertFile(content, &fault)
                            : table.FormatLanguageFile(content, &fault);
  // These two results end the save here; any other goes on to the write, which returns a result of
  // its own.
  if (check == TEXT_WRITE_QUOTE || check == TEXT_WRITE_NOT_KEPT) {
    *s = before;
    // The row as the grid numbers it: pair 3 is row 5. A fault in another section has no row in
    // this grid and is given as 0.
    const int row = fault.section == m_sectionIndex ? fault.pair + 2 : 0;
    UiBridge().MessageBox(RefusedRowText(row), MsgIcon::Exclamation, MB_OK_ONLY);
    return 0;
  }
  const std::string path =
      convert ? AppPaths().FolderFile("convert.txt") : AppPaths().LanguageFilePath();
  const int result = convert ? table.WriteConvertFile(path) : table.WriteLanguageFile(path);
  if (result == TEXT_WRITE_OK) {
    SetModified(false);
    FrameState().RefreshFrameTexts();
    return 1;
  }
  // Without write access the table keeps the new texts (forms built later show them); any
  // other failure left the file as it was, and the table goes back to it.
  if (result != TEXT_WRITE_READ_ONLY)
    *s = before;
  ReportTextWrite(result, path);
  return 0;
}

// A failed save has already shown its message and leaves the editor open with its texts. A save
// with nothing changed counts as done and closes it too.
void CZbEditScreen::OnButtonOk() {
  if (SaveSectionTexts() != 0)
    if (CChildFrame* frame = GetParentFrame())
      frame->CloseWithoutQuestion();
}

void CZbEditScreen::OnButtonApply() {
  SaveSectionTexts();
}

void CZbEditScreen::OnButtonCancel() {
  if (CChildFrame* frame = GetParentFrame())
    frame->close();
}

// Both directions use the key that OnInitialUpdate builds from the section index, so it must have
// run first.
void CZbEditScreen::SaveLoadWindowSize(bool save) {
  if (save)
    SaveViewFrameSize(this, m_section);
  else
    RestoreViewFrameSize(this, m_section);
}
