// The column function as the screen items see it: the grid's cells and in-place editors, and
// the carrying of the list and check-box editors' values into the current cell.

#include "screens/ColumnFuncGrid.h"

#include "shell/MessageText.h"
#include "platform/qt/TextEdge.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocument.h"
#include "screens/SysDataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>

namespace {

// Right and bottom are exclusive in CCellRect, so the plain differences are the width and height:
// 10 to 59 is 49 wide.
QRect ToQRect(const CCellRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Takes out every copy of row, because rows are appended to these lists without a check for
// duplicates.
void RemoveAll(CRowList& list, int row) {
  list.erase(std::remove(list.begin(), list.end(), row), list.end());
}

} // namespace

CColumnFunc::CColumnFunc() : m_disabledmsg(GetMessageText(20301)) {}

// True also means that the grid and its document are set; LocateCursor relies on this when it
// looks up the section.
bool IsFuncFormat(const CColumnFunc* f) {
  return f && f->m_grid && f->m_grid->m_doc && std::string(f->ClassName()) == "CFuncFormat";
}

std::string CColumnFunc::GetCellText(int dataRow, int col) {
  return m_grid ? m_grid->GetCellText(dataRow, col) : std::string();
}

void CColumnFunc::SetCellText(int dataRow, int col, const std::string& text) {
  if (m_grid)
    m_grid->SetCellText(dataRow, col, text);
}

int CColumnFunc::GetRowHeightPixels(int controlRow) {
  return m_grid ? m_grid->GetRowHeightPixels(controlRow) : 0;
}

// Leaves the grid's current row and column on the cell asked about. controlRow counts the header,
// so data row 0 is control row 1.
bool CColumnFunc::IsCellUnchecked(int controlRow, int col) {
  if (!m_grid)
    return false;
  m_grid->SetRow(controlRow);
  m_grid->SetCol(col);
  return m_grid->GetCellPicture() == CSysDataGrid::Picture(PICT_UNCHECKED);
}

void CColumnFunc::SetTextBefore(const std::string& text) {
  if (m_grid)
    m_grid->m_textBeforeEdit = text;
}

void CColumnFunc::CreateEdit(const CCellRect& rect, const std::string& text) {
  if (m_grid)
    m_grid->CreateEdit(ToQRect(rect), text);
}

bool CColumnFunc::HasEdit() const {
  return m_grid && m_grid->m_edit;
}

void CColumnFunc::HideEdit() {
  if (HasEdit())
    m_grid->m_edit->hide();
}

void CColumnFunc::CreateCombo(const CCellRect& rect, bool editable, int selectionHeight) {
  if (m_grid)
    m_grid->CreateCombo(ToQRect(rect), editable, selectionHeight);
}

bool CColumnFunc::HasCombo() const {
  return m_grid && m_grid->m_combo;
}

void CColumnFunc::HideCombo() {
  if (HasCombo())
    m_grid->m_combo->hide();
}

// The widget is deleted at once, not through the event loop, so a pointer to the combo taken
// earlier is dead after this call.
void CColumnFunc::DestroyCombo() {
  if (HasCombo())
    delete m_grid->m_combo.data();
}

int CColumnFunc::ComboAddEntry(const std::string& text, int itemData) {
  if (!HasCombo())
    return -1;
  m_grid->m_combo->addItem(zb::toQString(text), itemData);
  // New entries go to the end, so the count less one is the index of this one: the third entry
  // returns 2.
  return m_grid->m_combo->count() - 1;
}

int CColumnFunc::ComboEntryCount() const {
  return HasCombo() ? m_grid->m_combo->count() : 0;
}

int CColumnFunc::ComboFindExact(const std::string& text) const {
  // MatchFixedString without MatchCaseSensitive ignores case, so "abc" also finds "ABC"; the
  // prefix search below does the same.
  return HasCombo() ? m_grid->m_combo->findText(zb::toQString(text), Qt::MatchFixedString) : -1;
}

int CColumnFunc::ComboFindPrefix(const std::string& text) const {
  return HasCombo() ? m_grid->m_combo->findText(zb::toQString(text), Qt::MatchStartsWith) : -1;
}

void CColumnFunc::ComboSetSelection(int index) {
  if (HasCombo())
    m_grid->m_combo->setCurrentIndex(index);
}

void CColumnFunc::CreateButton(const CCellRect& rect, const std::string& caption) {
  if (m_grid)
    m_grid->CreateButton(ToQRect(rect), caption);
}

void CColumnFunc::CreateCheck(const CCellRect& rect, const std::string& caption, bool checked) {
  if (m_grid)
    m_grid->CreateCheck(ToQRect(rect), caption, checked);
}

// A selected entry wins over the combo's edit text, which counts only while no entry is selected.
// The result is 1 when the text differs from the one noted before the edit, so picking the same
// value again is no change.
int CColumnFunc::ApplyComboText() {
  std::string text;
  if (m_curcol > 0 && m_grid) {
    if (QComboBox* combo = m_grid->m_combo) {
      if (combo->currentIndex() >= 0)
        text = zb::fromQString(combo->itemText(combo->currentIndex()));
      else
        text = zb::fromQString(combo->currentText());
    }
    m_grid->SetCellText(m_currow, m_curcol, text);
  }
  return m_grid && text != m_grid->m_textBeforeEdit ? 1 : 0;
}

// Returns 0 only for the caption column or without a grid. The later exits return 1 because the
// cell's picture has been set by then.
int CColumnFunc::ApplyCheckState() {
  if (m_curcol < 1 || !m_grid)
    return 0;
  const bool checked = m_grid->m_check && m_grid->m_check->checkState() != Qt::Unchecked;
  m_grid->SetRow(m_currow + 1);
  m_grid->SetCol(m_curcol);
  m_grid->SetRefCellPicture(CSysDataGrid::Picture(checked ? PICT_CHECKED : PICT_UNCHECKED));
  if (!m_grid->m_doc)
    return 1;
  CScreenSection* section = m_grid->m_doc->Screens().Lookup(Title());
  if (!section || m_curcol >= static_cast<int>(section->m_items.size()))
    return 1;
  // The sign gives the side of the linked columns and the size their number: at column 3, 2 means
  // columns 4 and 5, and -2 means columns 2 and 1. Columns outside the section are passed over.
  const int k = section->m_items[m_curcol]->GetCheckedRow();
  if (k == 0)
    return 1;
  const int n = k > 0 ? k : -k;
  const int items = static_cast<int>(section->m_items.size());
  for (int i = 1; i <= n; ++i) {
    const int col = k > 0 ? m_curcol + i : m_curcol - i;
    if (col < 0 || col >= items)
      continue;
    CScreenItem& linked = *section->m_items[col];
    m_grid->SetRow(m_currow + 1);
    m_grid->SetCol(col);
    // An unchecked box disables and greys this row in the linked columns. The lists belong to the
    // items, so later cursor moves find the row disabled there.
    if (!checked) {
      linked.m_disableRows.push_back(m_currow);
      linked.m_grayRows.push_back(m_currow);
      m_grid->SetCellForeColor(COLOR_GREY);
    } else {
      RemoveAll(linked.m_disableRows, m_currow);
      RemoveAll(linked.m_grayRows, m_currow);
      m_grid->SetCellForeColor(m_grid->GetCellBackColor() == COLOR_COPYMARK ? COLOR_WHITE_TEXT : 0);
    }
  }
  return 1;
}
