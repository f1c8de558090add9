// sections: "HelpList" "HelpEdit"
#include "help/ui/HelpList.h"

#include "help/HelpTexts.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QResizeEvent>
#include <cstdio>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Button, CZbHelpList::IDC_EDIT, 0, 0, 50, 14, "Edit", zb::dlg::TabStop},
    {zb::DlgClass::Button, CZbHelpList::IDC_CANCEL, 50, 0, 50, 14, "Cancel", zb::dlg::TabStop},
    {zb::DlgClass::Custom, CZbHelpList::IDC_GRID, 0, 27, 300, 173, nullptr, zb::dlg::TabStop,
     zb::kZevGridClassId},
};
// Template 3044.
const zb::DlgTemplate kTemplate{nullptr, 300, 200, "Arial", 8, kControls};

constexpr int kTwipsNumber = 1200;
constexpr int kTwipsDescription = 8000;

// The key's text of a section; empty without the section or the key.
std::string SectionText(const char* section, const char* key) {
  const CLngSection* s = FindLngSection(section);
  return s != nullptr ? s->GetValue(key, std::string()) : std::string();
}

std::string TextOr(const std::string& text, const char* fallback) {
  return text.empty() ? std::string(fallback) : text;
}

// The template, once the grid control can be made.
const zb::DlgTemplate& ListTemplate() {
  zb::RegisterHostedGridControl();
  return kTemplate;
}

} // namespace

std::string HelpEditCaption(const std::string& description) {
  const std::string title =
      FindLngSection("HelpEdit") != nullptr ? SectionText("HelpEdit", "Title") : "Help Edit";
  return title + " - " + description;
}

CZbHelpList::CZbHelpList(CPC470Doc* doc, int* editIndex)
    : CMyFormView(ListTemplate(), doc), m_editIndex(editIndex) {
  m_btnEdit = Controls().button(IDC_EDIT);
  m_btnCancel = Controls().button(IDC_CANCEL);
  if (QWidget* w = Controls().control(IDC_GRID)) {
    m_grid.Attach(w);
    w->move(0, kBandHeight);
  }
  // The template's grid: 10 rows of 2 columns, one fixed each, both scroll bars, whole rows
  // selected, columns resizable.
  m_grid.SetRows(10);
  m_grid.SetCols(2);
  m_grid.SetFixedRows(1);
  m_grid.SetFixedCols(1);
  m_grid.SetScrollBars(2);
  m_grid.SetFocusRect(0);
  m_grid.SetSelectionMode(1);
  m_grid.SetAllowUserResizing(1);
  if (m_btnEdit != nullptr)
    connect(m_btnEdit, &QAbstractButton::clicked, this, [this] { OnButtonEdit(); });
  if (m_btnCancel != nullptr)
    connect(m_btnCancel, &QAbstractButton::clicked, this, [this] { OnButtonCancel(); });
}

void CZbHelpList::OnInitialUpdate() {
  m_section = "Systemdata\\Help List";
  if (FindLngSection("HelpList") != nullptr) {
    setWindowTitle(zb::toQString(SectionText("HelpList", "Title")));
    if (m_btnEdit != nullptr)
      m_btnEdit->setText(zb::toQString(SectionText("HelpList", "Edit")));
    if (m_btnCancel != nullptr)
      m_btnCancel->setText(zb::toQString(SectionText("HelpList", "Cancel")));
  }
  std::vector<std::string> lines;
  if (!ReadTextFileLines(AppPaths().FolderFile("easyhelp.txt"), lines)) {
    UiBridge().MessageBox("Open Error", MsgIcon::Information, MB_OK_ONLY);
    return;
  }
  const std::vector<HelpHeader> headers = ListHelpHeaders(lines);
  m_grid.SetRows(static_cast<int>(headers.size()) + 1);
  m_grid.SetColWidth(0, kTwipsNumber);
  m_grid.SetColWidth(1, kTwipsDescription);
  m_grid.SetTextMatrix(0, 0, TextOr(SectionText("HelpList", "HelpID"), "Screen ID"));
  m_grid.SetTextMatrix(0, 1, TextOr(SectionText("HelpList", "Description"), "Description"));
  m_grid.SetFixedAlignment(0, 4);
  m_grid.SetFixedAlignment(1, 4);
  m_grid.SetColAlignment(0, 1);
  m_grid.SetColAlignment(1, 0);
  for (size_t n = 0; n < headers.size(); ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(n + 1));
    m_grid.SetTextMatrix(static_cast<int>(n + 1), 0, number);
    m_grid.SetTextMatrix(static_cast<int>(n + 1), 1, headers[n].description);
  }
  // Row 1 is selected; a file without headers has no row 1 and nothing is selected.
  if (!headers.empty()) {
    m_grid.SetRow(1);
    m_grid.SetCol(1);
    m_grid.SetRowSel(1);
  }
  if (QWidget* w = m_grid.GetSafeWidget())
    w->resize(width(), std::max(height() - kBandHeight, 0));
  SaveLoadWindowSize(false);
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setFocus(Qt::OtherFocusReason);
}

void CZbHelpList::OnButtonEdit() {
  const int row = m_grid.GetRowSel();
  // The caption row, or a list without entries: nothing to edit.
  if (row < 1 || row >= m_grid.GetRows())
    return;
  if (m_editIndex != nullptr)
    *m_editIndex = row - 1;
  m_grid.SetCol(1);
  const std::string description = m_grid.GetTextMatrix(row, 1);
  if (CPC470Doc* doc = GetDocument())
    doc->OpenView("CChildFrame", "CZbEditHelp", HelpEditCaption(description));
}

void CZbHelpList::OnButtonCancel() {
  if (CChildFrame* frame = GetParentFrame())
    frame->CloseWithoutQuestion();
}

void CZbHelpList::SaveLoadWindowSize(bool save) {
  if (save)
    SaveViewFrameSize(this, m_section);
  else
    RestoreViewFrameSize(this, m_section);
}

void CZbHelpList::resizeEvent(QResizeEvent* e) {
  CMyFormView::resizeEvent(e);
  if (QWidget* w = m_grid.GetSafeWidget())
    w->resize(e->size().width(), std::max(e->size().height() - kBandHeight, 0));
}
