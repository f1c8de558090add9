// Row copy and paste of the system-data grid. Copy marks the current row as the source; Paste
// copies its values into the current row, Paste All into every other row. Values travel item
// by item through the working image (read from the source row and written to the destination
// row through the column's screen item), never as cell texts; the grid is rebuilt from the
// image afterwards.

#include "screens/ChildFrame.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "screens/ColumnFuncGrid.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocument.h"
#include "screens/SysDataGrid.h"

#include <algorithm>

int thePasteSkipColumn = 0;

namespace {

bool Has(const CRowList& list, int row) {
  return std::find(list.begin(), list.end(), row) != list.end();
}

// The item of column col of the section, or null.
CScreenItem* ColumnItem(CScreenSection& s, int col) {
  return col >= 0 && col < static_cast<int>(s.m_items.size()) ? s.m_items[col].get() : nullptr;
}

// The displayed data row whose column-0 text is key; -1 for none (and for an empty key).
int RowOfKey(CSysDataGrid& grid, const std::string& key) {
  if (key.empty() || !grid.m_colFunc)
    return -1;
  for (int r = 0; r < grid.m_colFunc->m_rows; ++r)
    if (grid.GetCellText(r, 0) == key)
      return r;
  return -1;
}

// Paints the copy mark on a displayed data row: navy from the first editable column on, white
// text except where the text is grey.
void PaintCopyMark(CSysDataGrid& grid, int dataRow) {
  const int cols = grid.GetCols();
  for (int c = grid.m_colFunc->m_firstcol; c < cols; ++c) {
    grid.SetRow(dataRow + 1);
    grid.SetCol(c);
    if (grid.GetCellForeColor() != COLOR_GREY)
      grid.SetCellForeColor(COLOR_WHITE_TEXT);
    grid.SetCellBackColor(COLOR_COPYMARK);
  }
}

// The highlighted cell's saved colours after a rebuild that dropped the mark: its row's stripe
// (at or right of the first editable column) and grey or black text.
void RecomputeSavedColors(CSysDataGrid& grid) {
  if (grid.m_markRow < 0 || grid.m_markCol < 0 || !grid.m_colFunc)
    return;
  if (grid.m_colFunc->m_curcol >= grid.m_colFunc->m_firstcol)
    grid.m_markBack = CSysDataGrid::StripeColor(grid.m_markRow);
  CScreenSection* s = grid.Section();
  const int imageRow = grid.RowKeyIndex(grid.GetCellText(grid.m_markRow - 1, 0));
  CScreenItem* item = s ? ColumnItem(*s, grid.m_markCol) : nullptr;
  const bool grey = (item && Has(item->m_grayRows, imageRow)) ||
                    grid.GetCellText(grid.m_markRow - 1, grid.m_markCol) == kNoValueCellText;
  grid.m_markFore = grey ? COLOR_GREY : 0;
}

// Rebuilds the grid after a failed copy or a paste into all rows: the mark is gone and the
// form holds changes.
void RebuildWithoutMark(CSysDataGrid& grid) {
  grid.Reload(grid.m_title, 0, 0, 0, 0);
  RecomputeSavedColors(grid);
  grid.MarkFrameModified();
  grid.m_copyKey.clear();
  if (grid.m_sortCols > 0)
    grid.SortByColumn();
}

// Copies every column of source image row S (displayed row src) into image row D under the
// paste rules. refusal keeps the first message number of a value that was not stored.
void PasteColumns(CSysDataGrid& grid, CScreenSection& s, int S, int src, int D, int& refusal) {
  CColumnFunc* cf = grid.m_colFunc;
  const int cols = std::min<int>(grid.GetCols(), s.m_items.size());
  // The translation of the source row's column 1, for the port test of keyed columns.
  std::string sourceKind;
  bool haveSourceKind = false;
  for (int c = 1; c < cols; ++c) {
    CScreenItem* item = s.m_items[c].get();
    const std::string key = item->GetKey(nullptr, 0);
    if (!key.empty()) {
      if (!haveSourceKind) {
        int err = 0;
        if (CScreenItem* first = ColumnItem(s, 1))
          sourceKind = first->GetText(cf, S, 1, err);
        haveSourceKind = true;
      }
      if (sourceKind == grid.m_doc->GetLabel(key, grid.m_title) &&
          grid.m_doc->IsPortSelectable(D) == 0)
        continue;
    }
    if (item->IsButtonItem())
      continue;
    if (grid.GetCellText(src, c) == kNoValueCellText && item->IsRowDisabled(S))
      continue;
    if (item->IsRowDisabled(D))
      continue;
    if (thePasteSkipColumn != 0 && thePasteSkipColumn == c)
      continue;
    if (item->IsRowNoPaste(D))
      continue;
    int err = 0;
    const std::string value = item->GetText(cf, S, c, err);
    if (err > 0) {
      // The source text is not a value: writing it would store something the row never held.
      if (refusal == 0)
        refusal = err;
      continue;
    }
    const int r = item->SetText(cf, D, c, value);
    if (r != 0 && refusal == 0)
      refusal = r;
    grid.ApplyCheckLinks(&s, c, cf, value, D);
  }
}

} // namespace

int CSysDataGrid::IsNoCopyRow(int imageRow) {
  if (!IsFuncFormat(m_colFunc) || !m_doc)
    return 0;
  CScreenSection* s = Section();
  return s && Has(s->m_noCopyRows, imageRow) ? 1 : 0;
}

int CSysDataGrid::CopyRow() {
  if (!m_colFunc)
    return 0;
  const int cur = m_colFunc->m_currow;
  const int R = RowKeyIndex(GetCellText(cur, 0));
  if (IsNoCopyRow(R))
    return 0;
  CScreenSection* s = IsFuncFormat(m_colFunc) ? Section() : nullptr;
  if (s) {
    const int cols = std::min<int>(GetCols(), s->m_items.size());
    for (int c = 1; c < cols; ++c) {
      CScreenItem* item = s->m_items[c].get();
      if (item->IsButtonItem())
        continue;
      int err = 0;
      item->GetText(m_colFunc, R, c, err);
      if (err > 0) {
        ShowGridMessage(err);
        RebuildWithoutMark(*this);
        return 0;
      }
    }
  }
  SetRedraw(false);
  m_copyKey = GetCellText(cur, 0);
  DestroyEditors();
  m_reportErrors = 1;
  Reload(m_title, 0, 0, 0, 0);
  if (m_sortCols > 0)
    SortByColumn();
  else
    PaintCopyMark(*this, m_colFunc->m_currow);
  SetRedraw(true);
  SetRow(m_colFunc->m_currow + 1);
  SetCol(m_colFunc->m_curcol);
  const uint32_t back = GetCellBackColor();
  if (back != COLOR_CURRENT)
    m_markBack = back;
  m_markFore = GetCellForeColor();
  SyncHeaderWidths();
  return 1;
}

int CSysDataGrid::ShowCopyMark() {
  SetRedraw(false);
  const int row = RowOfKey(*this, m_copyKey);
  if (row < 0) {
    SetRedraw(true);
    return 0;
  }
  if (IsNoCopyRow(RowKeyIndex(m_copyKey)))
    return 0;
  PaintCopyMark(*this, row);
  SetRedraw(true);
  return 1;
}

void CSysDataGrid::PasteRow() {
  if (!m_colFunc)
    return;
  const int src = RowOfKey(*this, m_copyKey);
  const int cur = m_colFunc->m_currow;
  if (src < 0 || src == cur)
    return;
  SetRedraw(false);
  const int S = RowKeyIndex(m_copyKey);
  int D = RowKeyIndex(GetCellText(cur, 0));
  if (D < 0)
    D = cur;
  int refusal = 0;
  CScreenSection* s = IsFuncFormat(m_colFunc) ? Section() : nullptr;
  if (s)
    PasteColumns(*this, *s, S, src, D, refusal);
  DestroyEditors();
  Reload(m_title, 0, 0, 0, 0);
  if (m_sortCols > 0)
    SortByColumn();
  const int mark = RowOfKey(*this, m_copyKey);
  if (mark >= 0)
    PaintCopyMark(*this, mark);
  MarkFrameModified();
  SetRedraw(true);
  if (m_markCol != -1 && m_markRow != -1) {
    SetRow(m_markRow);
    SetCol(m_markCol);
    SetCellBackColor(COLOR_CURRENT);
  }
  SyncHeaderWidths();
  if (refusal)
    ShowGridMessage(refusal);
}

void CSysDataGrid::PasteAllRows() {
  if (!m_colFunc)
    return;
  const int src = RowOfKey(*this, m_copyKey);
  if (src < 0)
    return;
  const int S = RowKeyIndex(m_copyKey);
  SetRedraw(false);
  int refusal = 0;
  CScreenSection* s = IsFuncFormat(m_colFunc) ? Section() : nullptr;
  if (s)
    for (int D = 0; D < m_colFunc->m_rows; ++D)
      if (D != S)
        PasteColumns(*this, *s, S, src, D, refusal);
  DestroyEditors();
  RebuildWithoutMark(*this);
  SetRedraw(true);
  SyncHeaderWidths();
  if (refusal)
    ShowGridMessage(refusal);
}

void CSysDataGrid::ApplyCheckLinks(CScreenSection* section, int col, CColumnFunc* colFunc,
                                   const std::string& value, int imageRow) {
  CScreenItem* item = section ? ColumnItem(*section, col) : nullptr;
  if (!item || !colFunc)
    return;
  const int k = item->GetCheckedRow();
  if (k <= 0)
    return;
  const int curImageRow = RowKeyIndex(GetCellText(colFunc->m_currow, 0));
  const bool onCurrent = imageRow == curImageRow;
  if (value == "0") {
    for (int j = 1; j <= k; ++j) {
      CScreenItem* linked = ColumnItem(*section, col + j);
      if (!linked)
        continue;
      linked->m_disableRows.push_back(imageRow);
      linked->m_grayRows.push_back(imageRow);
      if (onCurrent && col + j == colFunc->m_curcol)
        m_markFore = COLOR_GREY;
    }
    return;
  }
  for (int j = 1; j <= k; ++j)
    if (CScreenItem* linked = ColumnItem(*section, col + j))
      std::erase(linked->m_disableRows, imageRow);
  for (int j = 1; j <= k; ++j) {
    CScreenItem* linked = ColumnItem(*section, col + j);
    if (!linked)
      continue;
    std::erase(linked->m_grayRows, imageRow);
    if (onCurrent && col + j == colFunc->m_curcol)
      m_markFore = m_markBack == COLOR_COPYMARK ? COLOR_WHITE_TEXT : 0;
  }
}
