/*
 * Builds the program list form, fills its grid from Systemdata.txt and lets the user search it or
 * jump to an entry's form. The constructor only binds controls; OnInitialUpdate must run next,
 * since it sets the profile section and the flag that resizeEvent waits for. FillProgramList feeds
 * the file to a reader and keeps the resulting map, which GoToEntry later queries with the two
 * texts of the selected grid row. A search only moves the grid's selection, which is what View
 * then reads.
 */
#include "proglist/ui/ViewProgramList.h"

#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/core/Profile.h"
#include "platform/qt/FontFace.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

namespace dlg = zb::dlg;

// The grid's 6 by 6 size is only a placeholder: OnInitialUpdate and resizeEvent stretch it over
// the area below kGridTop.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::GroupBox, CViewProgramList::IDC_KEYFRAME, 5, 5, 185, 30, "KeyWord"},
    {zb::DlgClass::Edit, CViewProgramList::IDC_KEYWORD, 11, 15, 130, 14, nullptr,
     dlg::Border | dlg::TabStop | dlg::AutoHScroll},
    {zb::DlgClass::Button, CViewProgramList::IDC_SEARCH, 145, 15, 40, 14, "Search", dlg::TabStop},
    {zb::DlgClass::Button, CViewProgramList::IDC_VIEW, 195, 15, 40, 14, "View", dlg::TabStop},
    {zb::DlgClass::Button, CViewProgramList::IDC_EXIT, 240, 15, 40, 14, "exit", dlg::TabStop},
    {zb::DlgClass::Custom, CViewProgramList::IDC_GRID, 5, 40, 6, 6, nullptr, dlg::TabStop,
     zb::kZevGridClassId},
};
// Template 226.
const zb::DlgTemplate kTemplate{nullptr, 280, 52, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CViewProgramList", kTemplate};

// Called in the base class initializer, so the grid's control class is registered before the
// template that uses it reaches CMyFormView. The constructor body would be too late for that.
const zb::DlgTemplate& ListTemplate() {
  zb::RegisterHostedGridControl();
  return kTemplate;
}

const char kSystemdata[] = "Systemdata";
const char kLabelTitle[] = "program list";

} // namespace

CViewProgramList::CViewProgramList(CPC470Doc* doc, std::function<void(int)> sendCommand)
    : CMyFormView(ListTemplate(), doc), m_sendCommand(std::move(sendCommand)) {
  zb::DialogBuilder& c = Controls();
  m_keyframe = c.groupBox(IDC_KEYFRAME);
  m_keyword = c.lineEdit(IDC_KEYWORD);
  m_btnview = c.button(IDC_VIEW);
  m_btnsearch = c.button(IDC_SEARCH);
  m_btnexit = c.button(IDC_EXIT);
  if (QWidget* w = c.control(IDC_GRID))
    m_grid.Attach(w);
  // Tolerates a button that the template did not yield. The view is the connection's context
  // object, so Qt drops the connection when the view is destroyed.
  auto on = [this](QAbstractButton* b, void (CViewProgramList::*handler)()) {
    if (b != nullptr)
      connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  on(m_btnexit, &CViewProgramList::OnButtonExit);
  on(m_btnsearch, &CViewProgramList::OnButtonSearch);
  on(m_btnview, &CViewProgramList::OnButtonView);
}

void CViewProgramList::OnInitialUpdate() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // From here on resizeEvent does its work, including for the resize that restoring the window
  // size causes below.
  m_init = 1;
  m_section = "Systemdata\\Program List";
  CPC470Doc* doc = GetDocument();
  auto label = [doc](const std::string& key) {
    return doc != nullptr ? doc->GetLabel(key, kLabelTitle) : key;
  };
  const std::pair<QWidget*, const char*> captions[] = {
      {m_btnsearch, "ButtonSearch"},
      {m_btnexit, "ButtonExit"},
      {m_btnview, "ButtonView"},
      {m_keyframe, "FrameKeyWord"},
  };
  for (const auto& [control, key] : captions) {
    // Two lookups: the profile entry gives a label key, and the document turns that key into the
    // shown text. Without a document the key itself is shown.
    const QString text = zb::toQString(label(zb::profile().getString(m_section, key)));
    if (auto* b = qobject_cast<QAbstractButton*>(control))
      b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(control))
      g->setTitle(text);
  }
  FillProgramList();
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setGeometry(0, kGridTop, width(), std::max(height() - kGridTop, 0));
  // Loading the size also moves the focus to the grid, so the key word field has to take the focus
  // after this call.
  SaveLoadWindowSize(false);
  if (m_keyword != nullptr)
    m_keyword->setFocus(Qt::OtherFocusReason);
  QApplication::restoreOverrideCursor();
}

// Rebuilds the grid and both maps from the file. If the file cannot be opened, the maps end up
// empty and only the header row remains.
void CViewProgramList::FillProgramList() {
  m_grid.ResetSort();
  // A missing height and a stored zero or negative one both lead to 12.
  const int height = zb::profile().getInt(kSystemdata, "FontHeight", 12);
  const QFontMetrics fm(zb::displayFont(zb::toQString(CellFontName()), height > 0 ? height : 12));
  const int widthOfA = fm.horizontalAdvance(QLatin1Char('a'));
  CPC470Doc* doc = GetDocument();
  auto label = [doc](const std::string& key) {
    return doc != nullptr ? doc->GetLabel(key, kLabelTitle) : key;
  };
  m_grid.SetCols(2);
  m_grid.SetRows(1);
  m_grid.SetTextMatrix(0, 0, label("No."));
  m_grid.SetTextMatrix(0, 1, label("Name"));

  CProgramListReader reader(FrameState().m_accessLevel);
  CTextLineReader file;
  if (file.Open(AppPaths().FolderFile("Systemdata.txt"))) {
    std::string line;
    while (file.ReadLine(line))
      reader.AddLine(line);
  }
  m_itemCounts = std::move(reader.m_itemCounts);
  m_entries = std::move(reader.m_entries);

  // One row more than there are entries, for the header in row 0; data rows therefore run from 1
  // to m_entries.size().
  m_grid.SetRows(static_cast<int>(m_entries.size()) + 1);
  // The columns as wide as the longest text measured as a run of "a" of its length.
  size_t longest[2] = {0, 0};
  int row = 1;
  for (const auto& [key, entry] : m_entries) {
    m_grid.SetTextMatrix(row, 0, entry.label);
    m_grid.SetTextMatrix(row, 1, entry.itemText);
    m_grid.SetRow(row);
    m_grid.SetCol(1);
    m_grid.SetCellAlignment(1);
    longest[0] = std::max(longest[0], entry.label.size());
    longest[1] = std::max(longest[1], entry.itemText.size());
    ++row;
  }
  // A column is only widened, never narrowed. With a longest text of 20 bytes and an "a" 7 pixels
  // wide, the column gets at least 140 pixels; the cap of 1 << 20 keeps the product within an int.
  for (int col = 0; col < 2; ++col) {
    const long wide = static_cast<long>(longest[col]) * widthOfA;
    const int pixels = static_cast<int>(std::min<long>(wide, 1 << 20));
    if (m_grid.GetColWidthPixels(col) < pixels)
      m_grid.SetColWidthPixels(col, pixels);
  }
  m_grid.SetFixedCols(1);
  m_grid.SetFixedRows(1);
  m_grid.SetCol(0);
  m_grid.SetSort(5);
  m_grid.SetColAlignment(0, 0);
  m_grid.SetCol(1);
  m_grid.SetRow(1);
}

// Selects the next row that matches the key word and scrolls it into view. An empty key word or a
// search without a match shows a message and leaves the selection alone.
void CViewProgramList::OnButtonSearch() {
  const std::string keyword = m_keyword != nullptr ? zb::fromQString(m_keyword->text()) : "";
  if (keyword.empty()) {
    // messages: 21101
    ShowMessage(21101);
    return;
  }
  const int last = m_grid.GetDataRowCount();
  // The first search includes the selected row, later ones begin one below it, so repeated clicks
  // walk through the matches. With 5 data rows and row 5 selected, the second search computes 6
  // and wraps to 1. A changed key word does not reset this.
  int start = m_grid.GetRowSel() + m_searchFromNext;
  m_searchFromNext = 1;
  if (start > last)
    start = 1;
  // GetTextArray takes a flat index over two columns: row 3, column 1 is cell 7. A change in the
  // number of columns must be carried into this factor and into OnButtonView.
  const int found =
      last == 0
          ? -1
          : FindProgramListRow([this](int r, int c) { return m_grid.GetTextArray(r * 2 + c); },
                               last, start, keyword);
  if (found < 0) {
    // messages: 21102
    ShowMessage(21102);
    return;
  }
  m_grid.SetCol(1);
  m_grid.SetRow(found);
  m_grid.SetRowSel(found);
  // At least 1, because the next line divides by it.
  const int rowHeight = std::max(m_grid.GetRowHeightPixels(0), 1);
  // Whole rows that fit below the header. With a form height of 380 and rows of 20 pixels, (380 -
  // 80) / 20 - 1 gives 14, so with top row 1 the rows 1 to 14 count as visible and row 15 scrolls.
  const int visible = (height() - kGridTop) / rowHeight - 1;
  const int top = m_grid.GetTopRow();
  if (found >= top + visible) {
    const QScrollBar* bar = m_grid.ScrollBar(false);
    const int max = bar != nullptr ? bar->maximum() : found;
    // The found row becomes the top row unless the scroll bar ends earlier: for row 95 and a
    // maximum of 90, the top row is 90.
    m_grid.SetTopRow(max <= found ? max : found);
  } else if (found < top) {
    m_grid.SetTopRow(found);
  }
}

void CViewProgramList::OnButtonView() {
  const int r = m_grid.GetRowSel();
  GoToEntry(m_grid.GetTextArray(r * 2), m_grid.GetTextArray(r * 2 + 1));
}

// Finds the entry by its texts because the sorted grid's row order need not follow the map's
// order. Texts that form no key are ignored silently.
void CViewProgramList::GoToEntry(const std::string& label, const std::string& itemText) {
  // Must be joined just as the reader builds its keys: label, then item text, with no separator.
  auto it = m_entries.find(label + itemText);
  if (it == m_entries.end())
    return;
  const ProgramListEntry entry = it->second; // the command may close this list
  const int command = ProgramListCommand(entry.screenTitle);
  // No form belongs to this title, so the title itself is shown and nothing is opened.
  if (command == 0) {
    UiBridge().MessageBox(entry.screenTitle, MsgIcon::None, MB_OK_ONLY);
    return;
  }
  if (m_sendCommand)
    m_sendCommand(command);
  // The command has been handled by the time m_sendCommand returns, so the active frame is looked
  // up only now. From here on only the local copy is used, since this view may be gone.
  if (CChildFrame* frame = ActiveChildFrame())
    if (auto* form = qobject_cast<CMyFormView*>(frame->widget()))
      form->GoToItem(entry.screenTitle, entry.itemNo);
}

void CViewProgramList::OnButtonExit() {
  // Saved while the frame still exists. The close that follows skips the cell editor check and the
  // question about unsaved edits.
  SaveLoadWindowSize(true);
  if (CChildFrame* frame = GetParentFrame())
    frame->CloseWithoutQuestion();
}

void CViewProgramList::ShowMessage(int number) {
  const std::string text = GetMessageText(number);
  UiBridge().Beep();
  UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
}

// Needs m_section, so OnInitialUpdate has to run first. Loading additionally gives the grid the
// focus; saving leaves the focus alone.
void CViewProgramList::SaveLoadWindowSize(bool save) {
  if (save) {
    SaveViewFrameSize(this, m_section);
    return;
  }
  RestoreViewFrameSize(this, m_section);
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setFocus(Qt::OtherFocusReason);
}

void CViewProgramList::resizeEvent(QResizeEvent* e) {
  CMyFormView::resizeEvent(e);
  if (!m_init)
    return;
  // The flag sits in the common "Systemdata" section, not in this form's own, and
  // RestoreViewFrameSize reads it for other views as well.
  if (CChildFrame* frame = GetParentFrame(); frame != nullptr && !frame->isMaximized())
    zb::profile().writeInt(kSystemdata, "Maximized", 0);
  // The height is held at 0 when the form is shorter than kGridTop, so the grid never gets a
  // negative one.
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setGeometry(0, kGridTop, e->size().width(), std::max(e->size().height() - kGridTop, 0));
}
