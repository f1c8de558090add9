/*
 * Shows texts as a numbered two-column grid below an Edit and a Cancel button. The constructor
 * builds the form from a template kept for each set of control ids, attaches the grid and connects
 * the buttons. SetSectionTexts brings the captions from a language section, and FillList brings
 * the rows, restores the window size and gives the grid the focus. Later size changes reach the
 * grid through resizeEvent.
 */
#include "screens/NumberedListForm.h"

#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QAbstractButton>
#include <QResizeEvent>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

// Column widths in twips: at 96 pixels per inch 1200 are 80 pixels and 8000 are 533.
constexpr int kTwipsNumber = 1200;
constexpr int kTwipsText = 8000;

// The list template with these control ids: Edit and Cancel side by side at the top, the grid
// below (the help list's template 3044, the screen list's 228).
const zb::DlgTemplate& ListTemplate(int editId, int cancelId, int gridId) {
  using Controls = std::array<zb::DlgControl, 3>;
  // A std::map never moves its entries, so the returned reference and the controls stored beside
  // the template stay valid while templates for other ids are added.
  static std::map<std::tuple<int, int, int>, std::pair<Controls, zb::DlgTemplate>> templates;
  // Comes before the template is handed out, because its Custom control names the grid by class
  // id.
  zb::RegisterHostedGridControl();
  const auto key = std::make_tuple(editId, cancelId, gridId);
  auto it = templates.find(key);
  if (it == templates.end()) {
    it = templates.emplace(key, std::pair<Controls, zb::DlgTemplate>{}).first;
    Controls& c = it->second.first;
    c = {{{zb::DlgClass::Button, editId, 0, 0, 50, 14, "Edit", zb::dlg::TabStop},
          {zb::DlgClass::Button, cancelId, 50, 0, 50, 14, "Cancel", zb::dlg::TabStop},
          {zb::DlgClass::Custom, gridId, 0, 27, 300, 173, nullptr, zb::dlg::TabStop,
           zb::kZevGridClassId}}};
    it->second.second = zb::DlgTemplate{nullptr, 300, 200, "Arial", 8, c};
  }
  return it->second.second;
}

} // namespace

CNumberedListForm::CNumberedListForm(CPC470Doc* doc, int editId, int cancelId, int gridId)
    : CMyFormView(ListTemplate(editId, cancelId, gridId), doc) {
  m_btnEdit = Controls().button(editId);
  m_btnCancel = Controls().button(cancelId);
  if (QWidget* w = Controls().control(gridId)) {
    m_grid.Attach(w);
    // SizeGrid takes the same kBandHeight off the height, so both must change together.
    w->move(0, kBandHeight);
  }
  // The template's grid: one fixed row and column, both scroll bars, whole rows selected,
  // columns resizable.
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

void CNumberedListForm::SetSectionTexts(const char* sectionName) {
  const CLngSection* s = FindLngSection(sectionName);
  // Without the section the title and the template's button texts stay; with it, a missing entry
  // leaves an empty caption.
  if (s == nullptr)
    return;
  setWindowTitle(zb::toQString(s->GetValue("Title", std::string())));
  if (m_btnEdit != nullptr)
    m_btnEdit->setText(zb::toQString(s->GetValue("Edit", std::string())));
  if (m_btnCancel != nullptr)
    m_btnCancel->setText(zb::toQString(s->GetValue("Cancel", std::string())));
}

void CNumberedListForm::FillList(const std::string& numberCaption, const std::string& textCaption,
                                 const std::vector<std::string>& texts) {
  m_grid.SetRows(static_cast<int>(texts.size()) + 1);
  m_grid.SetColWidth(0, kTwipsNumber);
  m_grid.SetColWidth(1, kTwipsText);
  m_grid.SetTextMatrix(0, 0, numberCaption);
  m_grid.SetTextMatrix(0, 1, textCaption);
  m_grid.SetFixedAlignment(0, 4);
  m_grid.SetFixedAlignment(1, 4);
  m_grid.SetColAlignment(0, 1);
  m_grid.SetColAlignment(1, 0);
  for (size_t n = 0; n < texts.size(); ++n) {
    char number[16];
    // Pads to four digits, 1 as 0001; from 10000 on the number simply gets longer, and the buffer
    // holds any int.
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(n + 1));
    m_grid.SetTextMatrix(static_cast<int>(n + 1), 0, number);
    m_grid.SetTextMatrix(static_cast<int>(n + 1), 1, texts[n]);
  }
  // An empty list has just the header, so there is no row 1 to select.
  if (!texts.empty()) {
    m_grid.SetRow(1);
    m_grid.SetCol(1);
    m_grid.SetRowSel(1);
  }
  // Called directly, because restoring a size equal to the present one sends no resize event.
  SizeGrid();
  // Looks the size up under m_section, which must therefore be set before FillList.
  SaveLoadWindowSize(false);
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setFocus(Qt::OtherFocusReason);
}

void CNumberedListForm::OnButtonCancel() {
  if (CChildFrame* frame = GetParentFrame())
    frame->CloseWithoutQuestion();
}

void CNumberedListForm::SaveLoadWindowSize(bool save) {
  if (save)
    SaveViewFrameSize(this, m_section);
  else
    RestoreViewFrameSize(this, m_section);
}

void CNumberedListForm::SizeGrid() {
  // A form lower than the button band gives the grid height 0 rather than a negative one.
  if (QWidget* w = m_grid.GetSafeWidget())
    w->resize(width(), std::max(height() - kBandHeight, 0));
}

void CNumberedListForm::resizeEvent(QResizeEvent* e) {
  CMyFormView::resizeEvent(e);
  SizeGrid();
}
