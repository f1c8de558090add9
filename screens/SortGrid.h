#pragma once
// The base grid with a click-to-sort header: a click on a column header sorts the rows by that
// column, a second click reverses the order; the sorted column's header shows an ascending or
// descending picture, the previously sorted one a neutral picture. Sorting is off until the
// first ResetSort.

#include "screens/MyGrid.h"

class CSortGrid : public CMyGrid {
public:
  CSortGrid();

  // Sorting on, ascending by column 0; puts the ascending picture into the current cell.
  void ResetSort();
  // Sorts by the clicked column in the current direction (only while sorting is on).
  void SortNow();

  int m_bSortOn = 0;
  int m_sortCol = 0;
  int m_clickCol = 0;
  int m_descending = 0;
  // Ascending, descending, neutral.
  zb::PictureRef m_pictures[3];

protected:
  bool OnLButtonDown(QMouseEvent* e) override;
};
