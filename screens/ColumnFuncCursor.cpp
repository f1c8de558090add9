// The cell cursor of the column function: steps by key, the cell under a point, and the
// rectangles of the in-place editors over the current cell.

#include "screens/ColumnFuncGrid.h"

#include "screens/SysDataGrid.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocument.h"
#include "shell/UiBridge.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <vector>

namespace {

enum { kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40 };
constexpr int kBorder = 2;

} // namespace

// Needs m_grid set, which StepCursor and LocateCursor check before they call this. It takes the
// cell's edges with right and bottom exclusive.
void CColumnFunc::ComputeRects(int l, int t, int r, int b) {
  m_editrect = {l, t, r - 1, b - 1};
  int below = 0, above = 0;
  if (QWidget* w = m_grid->GetSafeWidget()) {
    const int gridTop = w->mapToGlobal(QPoint(0, 0)).y();
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    // Room under the cell against room over it, in screen pixels. With the grid's top at 200, a
    // screen 1000 high and a cell from 100 to 120, below is 680 and above is 299, so the drop
    // rectangle ends at 120 + 680 = 800.
    below = screenHeight - b - gridTop;
    above = gridTop + t - 1;
  }
  m_droprect = {l, t - 1, r - 1, b + std::max(below, above)};
  m_cellrect = {l, t, r, b};
  const int cl = l + (r - l - 12) / 2, ct = t + (b - t - 12) / 2;
  m_checkrect = {cl, ct, cl + 12, ct + 12};
  // The cell's centre, taken from the plain edges, so the border added below does not shift it.
  m_grid->m_cursorPoint = QPoint(r - (r - l) / 2, b - (b - t) / 2);
  for (CCellRect* rect : {&m_editrect, &m_droprect, &m_cellrect, &m_checkrect}) {
    rect->left += kBorder;
    rect->right += kBorder;
    rect->top += kBorder;
    rect->bottom += kBorder;
  }
}

// Key 0 moves nothing but still scrolls and recomputes, and so does an accepted key at the grid's
// edge; both return 1.
int CColumnFunc::StepCursor(int key) {
  if (!m_grid)
    return 0;
  CSysDataGrid& g = *m_grid;
  const int hpos0 = g.GetLeftCol();
  if (key != 0 && key != kVkLeft && key != kVkUp && key != kVkRight && key != kVkDown &&
      key != KEY_PREVCELL && key != KEY_NEXTCELL)
    return 0;

  const int lastRow = g.GetDataRowCount() - 1;
  // m_currow counts data rows from 0 while the top row counts the header too, hence the + 1. With
  // top row 5, a step up to data row 3 is control row 4, which sets the top row to 4.
  auto topRowRule = [&] {
    const int top = g.GetTopRow();
    if (top >= 2 && m_currow + 1 < top)
      g.SetTopRow(top - 1);
  };
  switch (key) {
  case kVkLeft:
  case KEY_PREVCELL:
    if (m_curcol > 1) {
      --m_curcol;
    } else if (m_currow > 0) {
      // From column 1 the cursor wraps to the last column of the row above, so the grid is
      // scrolled to its right end to show it.
      --m_currow;
      m_curcol = m_cols - 1;
      const int max = g.GetHScrollMax();
      if (g.GetFixedCols() <= max)
        g.SetLeftCol(max);
      topRowRule();
    }
    break;
  case kVkUp:
    if (m_currow > 0) {
      --m_currow;
      topRowRule();
    }
    break;
  case kVkRight:
  case KEY_NEXTCELL:
    if (m_curcol < m_cols - 1) {
      ++m_curcol;
    } else if (m_currow < lastRow) {
      ++m_currow;
      m_curcol = 1;
      g.SetLeftCol(g.GetFixedCols());
    }
    break;
  case kVkDown:
    if (m_currow < lastRow)
      ++m_currow;
    break;
  default:
    break;
  }

  // Column edges as displayed: the columns scrolled out to the left have no width.
  const int cols = g.GetCols();
  const int fixed = g.GetFixedCols();
  int hpos = g.GetLeftCol();
  std::vector<int> width(std::max(cols, m_curcol + 1), 0);
  for (int c = 0; c < cols; ++c)
    width[c] = g.GetColWidthPixels(c);
  // Widths 50, 30, 40 and 60 with one fixed column and left column 2 put column 3 at 50 + 40 = 90;
  // column 1 is scrolled out and adds nothing.
  auto leftEdge = [&](int col) {
    int64_t x = 0;
    for (int c = 0; c < col && c < cols; ++c)
      if (c < fixed || c >= hpos)
        x += width[c];
    return BoundPixels(x);
  };
  int cellLeft = leftEdge(m_curcol);
  int cellRight = BoundPixels(int64_t(cellLeft) +
                              ((m_curcol >= fixed && m_curcol < hpos) ? 0 : width[m_curcol]));

  m_celltext = g.GetCellText(m_currow, m_curcol);
  g.GetDataRowRect(m_currow, m_rowrect);
  const QRect client = g.ClientRect();
  CCellRect firstRect;
  g.GetDataRowRect(g.GetFirstVisibleDataRow(), firstRect);
  const int rowHeight = m_rowrect.bottom - m_rowrect.top;
  int dy = 0;
  // A row that already stands first in view stays there even when the grid is too low to show
  // all of it: scrolling would only hide it and put another row under the cursor's point.
  if (m_rowrect.bottom > client.top() + client.height() && m_rowrect.top > firstRect.top)
    dy = rowHeight;
  else if (m_rowrect.top < firstRect.top)
    dy = -rowHeight;
  for (int c = m_curcol; c < hpos; ++c)
    g.ScrollBy(-1, dy);
  int dx = 0;
  if (key != kVkUp && key != kVkDown) {
    if (cellLeft < 0)
      dx = cellLeft;
    else if (cellRight > client.left() + client.width())
      dx = cellRight - (client.left() + client.width());
  }
  g.ScrollBy(dx, dy);

  // The scrolling may have changed the left column and the row's place, so the edges are worked
  // out again before the editors get their rectangles.
  hpos = g.GetLeftCol();
  int64_t left = width.empty() ? 0 : width[0];
  for (int c = 1; c < m_curcol && c < cols; ++c)
    if (c < fixed || c >= hpos)
      left += width[c];
  cellLeft = BoundPixels(left);
  cellRight = BoundPixels(left + width[m_curcol]);
  g.GetDataRowRect(m_currow, m_rowrect);
  ComputeRects(cellLeft, m_rowrect.top, cellRight, m_rowrect.bottom);
  if (g.GetLeftCol() != hpos0)
    g.SyncHeaderWidths();
  return 1;
}

// Sets the status text on each call, so an enabled cell clears an earlier message. With direction
// 0 the items are columns and the row is looked up by its caption, not by m_currow. Otherwise the
// items are rows after item 0, so data row 2 and column 3 ask item 3 about index 2.
bool CColumnFunc::CheckDisabledRow() {
  CScreenSection* section = m_grid->m_doc ? m_grid->m_doc->Screens().Lookup(Title()) : nullptr;
  bool disabled = false;
  if (section) {
    const int items = static_cast<int>(section->m_items.size());
    if (section->m_direction == 0) {
      if (m_curcol >= 0 && m_curcol < items) {
        const int imageRow = m_grid->RowKeyIndex(m_grid->GetCellText(m_currow, 0));
        disabled = section->m_items[m_curcol]->IsRowDisabled(imageRow) != 0;
      }
    } else if (m_currow + 1 < items) {
      disabled = section->m_items[m_currow + 1]->IsRowDisabled(m_curcol - 1) != 0;
    }
  }
  UiBridge().SetStatusText(disabled ? m_disabledmsg : std::string());
  return disabled;
}

// A miss leaves the cursor alone, but a 0 for the caption column or a disabled cell comes after
// m_currow and m_curcol have already changed.
int CColumnFunc::LocateCursor(const QPoint& point) {
  if (!m_grid)
    return 0;
  CSysDataGrid& g = *m_grid;
  const bool funcFormat = IsFuncFormat(this);
  CScreenSection* section = funcFormat ? g.m_doc->Screens().Lookup(Title()) : nullptr;

  const int vpos = g.GetScrollPos(false);
  const int hpos = g.GetScrollPos(true);
  // The grid is first brought to the scroll bars' positions, since the hit test below starts from
  // its top row and left column.
  if (g.GetTopRow() != vpos && vpos > 0)
    g.SetTopRow(vpos);
  if (g.GetLeftCol() != hpos && hpos > 0)
    g.SetLeftCol(hpos);
  const int firstRow = std::max(0, g.GetTopRow() - 1);

  const int cols = g.GetCols();
  const int fixed = g.GetFixedCols();
  const int left = g.GetLeftCol();
  std::vector<int> width(cols);
  std::vector<int64_t> right(cols);
  int64_t sum = 0;
  for (int c = 0; c < cols; ++c) {
    width[c] = g.GetColWidthPixels(c);
    sum += width[c];
    right[c] = sum;
  }
  // Widths 50, 30, 40 and 60 with one fixed column and left column 3 hide 70 pixels, so the right
  // edges 50, 80, 120, 180 become 50, 10, 50, 110. Hidden columns then end no further right than
  // the fixed ones, and the column search passes over them.
  if (fixed > 0 && left > fixed) {
    int64_t hidden = 0;
    for (int c = fixed; c < left && c < cols; ++c)
      hidden += width[c];
    for (int c = fixed; c < cols; ++c)
      right[c] -= hidden;
  }

  const int rows = g.GetDataRowCount();
  int found = -1;
  CCellRect rect;
  for (int r = firstRow; r < rows; ++r) {
    g.GetDataRowRect(r, rect);
    if (point.y() >= rect.top && point.y() < rect.bottom && point.x() >= rect.left &&
        point.x() < rect.right) {
      found = r;
      break;
    }
  }
  if (found < 0 || cols == 0 || point.x() >= right[cols - 1])
    return 0;

  m_currow = found;
  m_curcol = 0;
  while (m_curcol < cols - 1 && right[m_curcol] < point.x())
    ++m_curcol;
  int result = 1;
  if (m_curcol == 0) {
    result = 0;
  } else {
    m_celltext = g.GetCellText(m_currow, m_curcol);
    g.GetDataRowRect(m_currow, m_rowrect);
    int64_t cellRight = right[m_curcol];
    int64_t cellLeft = cellRight - width[m_curcol];
    if (funcFormat && section && section->m_direction == 0) {
      const int64_t lastFixedRight = fixed > 0 ? right[std::min(fixed, cols) - 1] : right[0];
      // Scrolls whole columns away on the left until the cell's right edge fits into the row,
      // stopping before the cell would slide under the fixed columns. With the row ending at 300
      // and a left column 70 wide, a cell from 280 to 360 moves to 210 to 290 in one pass.
      while (cellRight > m_rowrect.right) {
        const int l = g.GetLeftCol();
        if (l + 1 >= m_cols || g.GetFixedCols() + 1 >= m_curcol)
          break;
        const int w = g.GetColWidthPixels(l);
        if (cellLeft - w <= right[0] || cellLeft - w <= lastFixedRight)
          break;
        g.SetLeftCol(l + 1);
        cellLeft -= w;
        cellRight -= w;
        g.SyncHeaderWidths();
      }
    }
    ComputeRects(BoundPixels(cellLeft), m_rowrect.top, BoundPixels(cellRight), m_rowrect.bottom);
  }
  if (funcFormat && CheckDisabledRow())
    result = 0;
  return result;
}
