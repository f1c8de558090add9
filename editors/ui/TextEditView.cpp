/*
 * Edits a whole text file as a grid of heads and texts and leaves the file's format to the derived
 * class. OnInitialUpdate calls LoadFile, which has to set m_filePath and can fill the grid through
 * FillGrid; SaveFile later asks FileContent for the new bytes and replaces the file. The frame's
 * modified flag decides whether OK and Apply write at all. m_loaded keeps a failed load from being
 * saved over the file.
 */
#include "editors/ui/TextEditView.h"

#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Button, CTextFileEditView::IDC_OK, 0, 0, 40, 15, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, CTextFileEditView::IDC_APPLY, 40, 0, 40, 15, "APPLY", zb::dlg::TabStop},
    {zb::DlgClass::Button, CTextFileEditView::IDC_CANCEL, 80, 0, 40, 15, "CANCEL",
     zb::dlg::TabStop},
    {zb::DlgClass::Custom, CTextFileEditView::IDC_GRID, 0, 16, 120, 14, nullptr, zb::dlg::TabStop,
     zb::kZevGridClassId},
};
// Template 3038.
const zb::DlgTemplate kTemplate{nullptr, 120, 30, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CTextFileEditView", kTemplate};

// Registers the grid control first, since the base constructor builds the form from the returned
// template.
const zb::DlgTemplate& EditTemplate() {
  zb::RegisterHostedGridControl();
  return kTemplate;
}

// Column widths in twips, 1440 to the inch: 1200 is 80 pixels at 96 dpi. FillGrid uses them as
// least widths.
constexpr int kTwipsHead = 1200;
constexpr int kTwipsText = 8000;

} // namespace

CTextFileEditView::CTextFileEditView(CPC470Doc* doc, const char* section, const char* profileKey)
    : CGridTextForm(EditTemplate(), doc, {IDC_OK, IDC_APPLY, IDC_CANCEL, IDC_GRID}),
      m_textSection(section) {
  m_section = std::string("Systemdata\\") + profileKey;
  // The template's grid: scroll bars 2, no focus rectangle, single cells, resizable columns.
  m_grid.SetRows(1);
  m_grid.SetCols(1);
  m_grid.SetFixedRows(0);
  m_grid.SetFixedCols(0);
  m_grid.SetScrollBars(2);
  m_grid.SetFocusRect(0);
  m_grid.SetSelectionMode(0);
  m_grid.SetAllowUserResizing(1);
  m_grid.SetAllowBigSelection(true);
}

// An empty text counts as missing, so the caller gets the key itself and has something to show.
std::string CTextFileEditView::GetSectionText(const std::string& key, const std::string& section) {
  const CLngSection* s = FindLngSection(section);
  const std::string text = s != nullptr ? s->GetValue(key, std::string()) : std::string();
  return text.empty() ? key : text;
}

void CTextFileEditView::OnInitialUpdate() {
  m_bInitialized = true;
  if (const CLngSection* s = FindLngSection(m_textSection))
    setWindowTitle(zb::toQString(s->GetValue("Title", std::string())));
  SetButtonTexts(m_textSection);
  // Called here and not in the constructor, where a virtual call would not reach the derived
  // class's LoadFile.
  m_loaded = LoadFile();
  FitGrid();
  SaveLoadWindowSize(false);
}

void CTextFileEditView::FillGrid(const std::vector<std::pair<std::string, std::string>>& rows) {
  m_grid.SetCols(2);
  m_grid.SetRows(static_cast<int>(rows.size()) + 1);
  m_grid.SetColWidth(0, kTwipsHead);
  m_grid.SetColWidth(1, kTwipsText);
  m_grid.SetTextMatrix(0, 0, EditorText(m_textSection, "Code", "Code"));
  m_grid.SetTextMatrix(0, 1, EditorText(m_textSection, "Message", "Message"));
  m_grid.SetFixedAlignment(0, 4);
  m_grid.SetFixedAlignment(1, 4);
  // The texts are measured in the cells' own font; another font would give columns that cut texts
  // off or stand too wide.
  const QFontMetrics metrics(CreateCellFont());
  // Reading the widths back in pixels makes the twips values the lower limit. With a start of 80,
  // a head 100 pixels wide gives 108 and one of 50 leaves 80.
  int headWidth = m_grid.GetColWidthPixels(0);
  int textWidth = m_grid.GetColWidthPixels(1);
  for (size_t n = 0; n < rows.size(); ++n) {
    const int row = static_cast<int>(n) + 1;
    m_grid.SetTextMatrix(row, 0, rows[n].first);
    m_grid.SetTextMatrix(row, 1, rows[n].second);
    headWidth = std::max(headWidth, metrics.horizontalAdvance(zb::toQString(rows[n].first)) + 8);
    textWidth = std::max(textWidth, metrics.horizontalAdvance(zb::toQString(rows[n].second)) + 8);
  }
  m_grid.SetColAlignment(1, 0);
  m_grid.SetColWidthPixels(0, headWidth);
  m_grid.SetColWidthPixels(1, textWidth);
  if (rows.empty())
    return; // only the caption row: no cell to edit
  // The caption row and the head column are fixed once there is a data row, which leaves cell (1,
  // 1) as the first one to edit.
  m_grid.SetFixedRows(1);
  m_grid.SetFixedCols(1);
  m_grid.SetRow(1);
  m_grid.SetCol(1);
  m_grid.SetMergeCells(4);
  m_grid.StartEditing(0);
}

int CTextFileEditView::SaveFile() {
  if (!m_loaded)
    return 1; // a file that could not be read is not written over
  // The pending text of the cell edit first, also an emptied one.
  m_grid.Commit();
  // The temporary file lies beside the target under its name with ".tmp" added, as in
  // "Message.txt.tmp".
  const int result = WriteTextFileReplacing(m_filePath, m_filePath + ".tmp", FileContent());
  // Called for success too, where it shows nothing.
  ReportTextWrite(result, m_filePath);
  return result == TEXT_WRITE_OK ? 1 : 0;
}

// A form without a frame counts as unmodified, so OK and Apply then write nothing.
bool CTextFileEditView::Modified() const {
  const CChildFrame* frame = GetParentFrame();
  return frame != nullptr && frame->m_bModified != 0;
}

void CTextFileEditView::OnButtonOk() {
  if (Modified() && SaveFile() == 0)
    return;
  // Reached with unchanged texts or after a successful save; a failed one has returned above and
  // keeps the form open. The window size is stored even when no text was changed.
  SaveLoadWindowSize(true);
  SetModified(false);
  if (CChildFrame* frame = GetParentFrame())
    frame->CloseWithoutQuestion();
}

// After a failed write the flag stays set, so the next Apply or OK tries again.
void CTextFileEditView::OnButtonApply() {
  if (Modified() && SaveFile() == 1)
    SetModified(false);
}

void CTextFileEditView::OnButtonCancel() {
  // The frame asks first while the edits are not saved.
  if (CChildFrame* frame = GetParentFrame())
    frame->close();
}

void CTextFileEditView::SaveLoadWindowSize(bool save) {
  if (save) {
    SaveViewFrameSize(this, m_section);
    return;
  }
  // The template holds only the buttons: until a size is stored the frame opens large enough
  // for rows of the grid, within the main window's form area.
  if (CChildFrame* frame = GetParentFrame()) {
    // The limits apply in order: at least the first size, then at most the area, then at least the
    // frame's minimum, which wins over the area. A 300 by 200 frame in a 600 by 500 area becomes
    // 600 by 420, if its minimum is no larger.
    QSize size = frame->size().expandedTo(QSize(kFirstWidth, kFirstHeight));
    if (const QWidget* area = frame->parentWidget())
      size = size.boundedTo(area->size()).expandedTo(frame->minimumSize());
    frame->resize(size);
  }
  // Comes after the default resize, so that a stored size replaces it and not the other way round.
  RestoreViewFrameSize(this, m_section);
}
