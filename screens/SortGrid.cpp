/*
 * Sorts the grid when its header row is pressed. A press is turned into a column from the column
 * widths, the header pictures are swapped, and SortNow has the control sort by that column.
 * Picture and sort calls act on the current cell, so the code moves the cell before each of them.
 * Nothing sorts until ResetSort has switched sorting on.
 */
#include "screens/SortGrid.h"

#include "screens/GridPictures.h"

#include <QMouseEvent>

CSortGrid::CSortGrid() {
  m_pictures[0] = MakeGridPicture(BMP_SORT_UP);
  m_pictures[1] = MakeGridPicture(BMP_SORT_DOWN);
  m_pictures[2] = MakeGridPicture(BMP_SORT_NONE);
}

void CSortGrid::ResetSort() {
  m_bSortOn = 1;
  m_sortCol = 0;
  m_clickCol = 0;
  m_descending = 0;
  SetRefCellPicture(m_pictures[0]);
  SetCellPictureAlignment(7);
}

void CSortGrid::SortNow() {
  if (!m_bSortOn)
    return;
  SetRedraw(false);
  SetRow(0);
  SetCol(m_clickCol);
  SetSort(m_descending == 0 ? 5 : 6);
  SetRedraw(true);
}

bool CSortGrid::OnLButtonDown(QMouseEvent* e) {
  if (!m_bSortOn)
    return CMyGrid::OnLButtonDown(e);
  const int x = e->position().toPoint().x();
  const int y = e->position().toPoint().y();
  int width = 0, height = 0;
  GetUsedExtentPixels(width, height);
  if (x > width || y > height)
    return true;
  if (y >= GetRowHeightPixels(0))
    return CMyGrid::OnLButtonDown(e);
  // The control sets MouseCol when it sees a mouse event; a press that it does not see yet
  // finds the column from the widths, as the control would.
  m_clickCol = -1;
  {
    int64_t sum = 0;
    const int cols = GetCols();
    const int fixed = GetFixedCols(), left = GetLeftCol();
    for (int c = 0; c < cols; ++c) {
      // Columns scrolled out of view take no space on screen, so they add nothing to the sum.
      if (c >= fixed && c < left)
        continue;
      sum += GetColWidthPixels(c);
      if (x < sum + 2) {
        m_clickCol = c;
        break;
      }
    }
    if (m_clickCol < 0)
      return true;
  }
  int64_t sum = 0;
  for (int c = 0; c <= m_clickCol; ++c) {
    sum += GetColWidthPixels(c);
    if (x == sum || x == sum - 1 || x == sum + 2)
      return CMyGrid::OnLButtonDown(e);
  }
  if (m_clickCol == m_sortCol) {
    m_descending = m_descending ? 0 : 1;
    SetRow(0);
    SetCol(m_clickCol);
  } else {
    m_descending = 0;
    SetRow(0);
    // The old header loses its arrow while m_sortCol still names it.
    SetCol(m_sortCol);
    SetRefCellPicture(m_pictures[2]);
    SetCol(m_clickCol);
  }
  SetRefCellPicture(m_pictures[m_descending ? 1 : 0]);
  SetCellPictureAlignment(7);
  m_sortCol = m_clickCol;
  SortNow();
  // Sorting left the current cell in the header row, so it is moved back to the data.
  SetCol(1);
  SetRow(1);
  SetRowSel(1);
  return true;
}
