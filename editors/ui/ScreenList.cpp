// sections: "ScreenList" "ScreenEdit"
#include "editors/ui/ScreenList.h"

#include "editors/ui/TextEditView.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QAbstractButton>
#include <QResizeEvent>
#include <algorithm>
#include <cstdio>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Button, CZbScreenList::IDC_EDIT, 0, 0, 50, 14, "Edit", zb::dlg::TabStop},
    {zb::DlgClass::Button, CZbScreenList::IDC_CANCEL, 50, 0, 50, 14, "Cancel", zb::dlg::TabStop},
    {zb::DlgClass::Custom, CZbScreenList::IDC_GRID, 0, 27, 300, 173, nullptr, zb::dlg::TabStop,
     zb::kZevGridClassId},
};
// Template 228.
const zb::DlgTemplate kTemplate{nullptr, 300, 200, "Arial", 8, kControls};

const zb::DlgTemplate& ListTemplate() {
  zb::RegisterHostedGridControl();
  return kTemplate;
}

} // namespace

std::string ScreenListCaption() {
  const CLngSection* s = FindLngSection("ScreenList");
  return s != nullptr ? s->GetValue("Title", std::string("Screen List"))
                      : std::string("Screen List");
}

std::string EditScreenCaption(const std::string& description) {
  const CLngSection* s = FindLngSection("ScreenEdit");
  const std::string title =
      s != nullptr ? s->GetValue("Title", std::string()) : std::string("Screen Edit");
  return title + " - " + description;
}

CZbScreenList::CZbScreenList(CPC470Doc* doc) : CMyFormView(ListTemplate(), doc) {
  m_btnEdit = Controls().button(IDC_EDIT);
  m_btnCancel = Controls().button(IDC_CANCEL);
  if (QWidget* w = Controls().control(IDC_GRID)) {
    m_grid.Attach(w);
    w->move(0, kBandHeight);
  }
  // The template's grid: one fixed row and column, whole rows selected, resizable columns.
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

void CZbScreenList::OnInitialUpdate() {
  m_section = "Systemdata\\Screen List";
  if (const CLngSection* s = FindLngSection("ScreenList")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", std::string())));
    Controls().setControlText(IDC_EDIT, zb::toQString(s->GetValue("Edit", std::string())));
    Controls().setControlText(IDC_CANCEL, zb::toQString(s->GetValue("Cancel", std::string())));
  }
  const CLngTable& table = FrameState().m_lngTable;
  const int count = table.GetLngSectionCount();
  m_grid.SetRows(count + 1);
  m_grid.SetColWidth(0, 1200);
  m_grid.SetColWidth(1, 8000);
  m_grid.SetTextMatrix(0, 0, EditorText("ScreenList", "ScreenID", "Screen ID"));
  m_grid.SetTextMatrix(0, 1, EditorText("ScreenList", "Description", "Description"));
  m_grid.SetFixedAlignment(0, 4);
  m_grid.SetFixedAlignment(1, 4);
  m_grid.SetColAlignment(0, 1);
  m_grid.SetColAlignment(1, 0);
  for (int n = 1; n <= count; ++n) {
    const CLngSection* s = table.GetLngSection(n - 1);
    char number[16];
    std::snprintf(number, sizeof number, "%04d", n);
    m_grid.SetTextMatrix(n, 0, number);
    m_grid.SetTextMatrix(n, 1, s->m_strTitle.empty() ? s->m_strName : s->m_strTitle);
  }
  if (count > 0) {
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

void CZbScreenList::OnButtonEdit() {
  const int row = m_grid.GetRowSel();
  if (row < 1 || row >= m_grid.GetRows())
    return;
  FrameState().m_editScreenIndex = row - 1;
  m_grid.SetCol(1);
  const std::string description = m_grid.GetTextMatrix(row, 1);
  if (CPC470Doc* doc = GetDocument())
    doc->OpenView("CChildFrame", "CZbEditScreen", EditScreenCaption(description));
}

void CZbScreenList::OnButtonCancel() {
  if (CChildFrame* frame = GetParentFrame())
    frame->CloseWithoutQuestion();
}

void CZbScreenList::SaveLoadWindowSize(bool save) {
  if (save)
    SaveViewFrameSize(this, m_section);
  else
    RestoreViewFrameSize(this, m_section);
}

void CZbScreenList::resizeEvent(QResizeEvent* e) {
  CMyFormView::resizeEvent(e);
  if (QWidget* w = m_grid.GetSafeWidget())
    w->resize(e->size().width(), std::max(e->size().height() - kBandHeight, 0));
}
