// The grid's input: hit testing, clicks, keys, mouse resizing, scroll-bar actions, the TopRow
// and LeftCol properties and the events 70 to 73.

#include "controls/grid/ZevGridCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

// Turns mouse, key and scroll-bar input into changes of the current cell, of m_leftCol and
// m_topRow, and of column widths and row heights. The Qt handlers reduce an event to a point, a
// key code or a scroll code and pass it to an On method, which changes the members and fires the
// grid's events. m_resizeState ties the mouse methods together: a move sets 1 or 2 near a border,
// a press adds 16 to start a drag, and the release stores the size and returns to 0. HitTest
// reports a miss by leaving the count itself in col or row.
bool CZevGridCtrl::HitTest(int x, int y, int32_t& col, int32_t& row) {
  col = m_cols;
  int64_t sum = 0;
  for (int32_t t = 0; t < NumCols(); ++t) {
    // Columns scrolled off between the fixed ones and m_leftCol take up no width, so the sum stays
    // a position in the window.
    if (t >= m_fixedCols && t < m_leftCol)
      continue;
    sum += m_columns[t].width;
    // A right edge belongs to the next column: with two columns of width 50, x = 49 gives column 0
    // and x = 50 gives column 1.
    if (sum > x) {
      col = t;
      s_mouseCol = t;
      break;
    }
  }
  row = m_rows;
  sum = 0;
  for (int32_t i = 0; i < NumRows(); ++i) {
    if (i >= m_fixedRows && i < m_topRow)
      continue;
    sum += m_heights[i];
    if (sum > y) {
      row = i;
      s_mouseRow = i;
      break;
    }
  }
  return col < m_cols && row < m_rows;
}

void CZevGridCtrl::OnMouseMove(int x, int y) {
  // States 0 to 2 are hover states, worked out afresh on each move; 17 and 18 are drags and must
  // survive until the release.
  if (m_resizeState <= 2) {
    m_resizeState = 0;
    // Column borders are sensed only within the height of row 0, row borders only within the width
    // of column 0. Where both would apply, the column branch is taken and row borders are not
    // tried.
    if ((m_allowUserResizing & 1) && y < RowHeightPx(0)) {
      int64_t sum = 0;
      for (int32_t t = 0; t < NumCols(); ++t) {
        if (t >= m_fixedCols && (t < m_leftCol || t >= int64_t(m_leftCol) + m_shownCols))
          continue;
        const int64_t leftEdge = sum;
        sum += m_columns[t].width;
        // A border is sensed less than 10 pixels to either side, so one at 100 answers to x from
        // 91 to 109. Where narrow columns make two zones overlap, the left border wins because the
        // loop stops at the first match.
        if (sum - 10 < x && x < sum + 10) {
          m_resizeState = 1;
          m_dragCol = t;
          // The left edge is kept because the new width is measured from it when the button is
          // released.
          m_dragColLeft = static_cast<int32_t>(leftEdge);
          break;
        }
      }
    } else if ((m_allowUserResizing & 2) && x < ColWidthPx(0)) {
      int64_t sum = 0;
      for (int32_t i = 0; i < NumRows(); ++i) {
        if (i >= m_fixedRows && (i < m_topRow || i >= int64_t(m_topRow) + m_shownRows))
          continue;
        const int64_t topEdge = sum;
        sum += m_heights[i];
        if (sum - 10 < y && y < sum + 10) {
          m_resizeState = 2;
          m_dragRow = i;
          m_dragRowTop = static_cast<int32_t>(topEdge);
          break;
        }
      }
    }
    setCursor(m_resizeState == 1   ? Qt::SizeHorCursor
              : m_resizeState == 2 ? Qt::SizeVerCursor
                                   : Qt::ArrowCursor);
  } else if (m_resizeState == 17) {
    setCursor(Qt::SizeHorCursor);
    // Keeps the dragged column at least 10 pixels wide. OnLButtonUp applies the same floor, so the
    // stored width agrees with the position tracked here.
    m_dragX = std::max(x, m_dragColLeft + 10);
    m_dragY = y;
    update();
  } else if (m_resizeState == 18) {
    setCursor(Qt::SizeVerCursor);
    m_dragY = std::max(y, m_dragRowTop + 10);
    m_dragX = x;
    update();
  }
  int32_t c, r;
  // Called for s_mouseCol and s_mouseRow, which HitTest sets on a hit; c and r are dropped.
  HitTest(x, y, c, r);
}

void CZevGridCtrl::OnLButtonDown(int x, int y) {
  if (m_resizeState == 1 || m_resizeState == 2) {
    setCursor(m_resizeState == 1 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    m_dragX = x;
    m_dragY = y;
    // Hover state 1 becomes drag state 17 and 2 becomes 18. The press is used up by this and
    // selects no cell.
    m_resizeState += 16;
    update();
    return;
  }
  int32_t i, j;
  HitTest(x, y, i, j);
  const bool hitRow = j < m_rows;
  const bool hitCol = i < m_cols;
  switch (m_selectionMode) {
  case 0:
    // HitTest also finds fixed rows and columns; the comparison with m_topRow and m_leftCol turns
    // those away. A click on the current cell returns here too, before any event.
    if (!hitRow || !hitCol || j < m_topRow || i < m_leftCol || (j == m_row && i == m_col))
      return;
    // Fired while m_row and m_col still hold the old cell; ROWCOLCHANGE and ENTERCELL follow once
    // they hold the new one.
    m_events.Fire(ZG_EVENT_LEAVECELL);
    m_row = m_rowSel = j;
    m_col = m_colSel = i;
    break;
  case 1:
    // Only the row counts in this mode, so a click to the right of the last column still selects,
    // and m_col stays as it was.
    if (!hitRow || j < m_topRow || j == m_row)
      return;
    m_events.Fire(ZG_EVENT_LEAVECELL);
    m_row = m_rowSel = j;
    break;
  case 2:
    if (!hitCol || i < m_leftCol || i == m_col)
      return;
    m_events.Fire(ZG_EVENT_LEAVECELL);
    m_col = m_colSel = i;
    break;
  default:
    return;
  }
  m_events.Fire(ZG_EVENT_ROWCOLCHANGE);
  m_events.Fire(ZG_EVENT_ENTERCELL);
  ++m_invalidateCount;
  update();
}

void CZevGridCtrl::OnLButtonUp(int x, int y) {
  if (m_resizeState == 17 || m_resizeState == 18) {
    if (m_resizeState == 17) {
      x = std::max(x, m_dragColLeft + 10);
      // The index was recorded by an earlier mouse move, so it is checked against the array's
      // present size. With the left edge at 100, a release at 130 stores 30 and one at 95 stores
      // 10.
      if (m_dragCol >= 0 && m_dragCol < static_cast<int32_t>(m_columns.size()))
        m_columns[m_dragCol].width = x - m_dragColLeft;
    } else {
      y = std::max(y, m_dragRowTop + 10);
      if (m_dragRow >= 0 && m_dragRow < static_cast<int32_t>(m_heights.size()))
        m_heights[m_dragRow] = y - m_dragRowTop;
    }
    m_dragX = m_dragY = -1;
    m_resizeState = 0;
    ResetSizeHistory();
    ++m_invalidateCount;
    update();
    const QSize c = ClientSize();
    // The window has kept its size; what changed is a column width or row height inside it.
    OnSize(c.width(), c.height());
  }
  // Ends a hover state as well; the next mouse move senses the borders again.
  m_resizeState = 0;
}

void CZevGridCtrl::OnKeyDown(int key) {
  const QSize cs = ClientSize();
  // Worked out in 64 bits: the counts and indexes are stored as the host wrote them.
  int64_t r = m_row, c = m_col;
  switch (key) {
  case VK_PRIOR:
    r -= PageUpRows(cs.height());
    break;
  case VK_NEXT:
    r += PageDownRows(cs.height());
    break;
  case VK_END:
    c = int64_t(m_cols) - 1;
    break;
  case VK_HOME:
    c = m_fixedCols;
    break;
  case VK_LEFT:
    c -= 1;
    break;
  case VK_UP:
    r -= 1;
    break;
  case VK_RIGHT:
    c += 1;
    break;
  case VK_DOWN:
    r += 1;
    break;
  default:
    return;
  }
  // Unlike a click, a key that cannot move the cell, such as Up in the first row below the fixed
  // ones, still fires all three events.
  m_events.Fire(ZG_EVENT_LEAVECELL);
  // Clamped into the grid: the upper bound wins so that the cell stays inside.
  c = std::min<int64_t>(std::max<int64_t>(c, m_fixedCols), int64_t(m_cols) - 1);
  int64_t left = m_leftCol;
  if (c < left)
    left = c;
  // Scrolls just far enough when the cell passes the last full column. With one fixed column,
  // m_fullCols 4 and left 1, moving to column 5 meets 5 >= 1 + 4 and gives left = 1 + 5 - 4 = 2.
  if (c >= left + m_fullCols)
    left = int64_t(m_fixedCols) + c - m_fullCols;
  r = std::min<int64_t>(std::max<int64_t>(r, m_fixedRows), int64_t(m_rows) - 1);
  int64_t top = m_topRow;
  if (r < top)
    top = r;
  if (r >= top + m_fullRows)
    top = int64_t(m_fixedRows) + r - m_fullRows;
  // The lower bound is applied last, so it wins in a small grid: 3 columns, 4 full and 1 fixed
  // give an upper bound of -1, and left becomes 1.
  left = std::max<int64_t>(std::min<int64_t>(left, int64_t(m_cols) - m_fullCols - m_fixedCols + 1),
                           m_fixedCols);
  top = std::max<int64_t>(std::min<int64_t>(top, int64_t(m_rows) - m_fullRows - m_fixedRows + 1),
                          m_fixedRows);
  m_col = m_colSel = static_cast<int32_t>(c);
  m_row = m_rowSel = static_cast<int32_t>(r);
  m_leftCol = static_cast<int32_t>(left);
  m_topRow = static_cast<int32_t>(top);
  UpdateHScrollBar(cs.width());
  UpdateVScrollBar(cs.height());
  ++m_invalidateCount;
  update();
  m_events.Fire(ZG_EVENT_ROWCOLCHANGE);
  m_events.Fire(ZG_EVENT_ENTERCELL);
}

void CZevGridCtrl::OnScroll(bool horizontal, int code, int pos) {
  const QSize cs = ClientSize();
  const int extent = horizontal ? cs.width() : cs.height();
  // A reference to the member itself: the switch may push it out of range, and the two limits
  // after the switch bring it back.
  int32_t& first = horizontal ? m_leftCol : m_topRow;
  const int32_t fixed = horizontal ? m_fixedCols : m_fixedRows;
  const int32_t count = horizontal ? m_cols : m_rows;
  switch (code) {
  case SB_LINEUP:
    first -= 1;
    break;
  case SB_LINEDOWN:
    first += 1;
    break;
  case SB_PAGEUP:
    first -= horizontal ? PageLeftCols(extent) : PageUpRows(extent);
    break;
  case SB_PAGEDOWN:
    first += horizontal ? PageRightCols(extent) : PageDownRows(extent);
    break;
  case SB_THUMBPOSITION:
  case SB_THUMBTRACK:
    first = pos;
    break;
  case SB_TOP:
    first = fixed;
    break;
  case SB_BOTTOM:
    // Deliberately past the end; the limit below turns it into the last valid first column or row.
    first = count;
    break;
  case SB_ENDSCROLL:
    // Of the scroll codes only this one fires the event and asks for a repaint here; the others
    // move the position and update the bar.
    ++m_invalidateCount;
    update();
    m_events.Fire(ZG_EVENT_SCROLL);
    break;
  default:
    break;
  }
  first = std::max(first, fixed);
  // Applied after the lower bound, so the maximum wins if the two conflict.
  first = std::min(first, horizontal ? GetMaxLeftCol(extent) : GetMaxTopRow(extent));
  if (horizontal)
    UpdateHScrollBar(extent);
  else
    UpdateVScrollBar(extent);
}

void CZevGridCtrl::OnHScroll(int code, int pos) {
  OnScroll(true, code, pos);
}
void CZevGridCtrl::OnVScroll(int code, int pos) {
  OnScroll(false, code, pos);
}

void CZevGridCtrl::PutTopRow(int32_t v) {
  if (v == m_topRow)
    return;
  const int h = ClientSize().height();
  // The test above compares the value as requested, so a request beyond the maximum still fires
  // the event when the grid already stands at the maximum.
  m_topRow = std::min(v, GetMaxTopRow(h));
  if (m_scrollBars & 2)
    SetBarPos(false, m_topRow);
  UpdateVScrollBar(h);
  m_events.Fire(ZG_EVENT_SCROLL);
  RefreshGrid();
}

void CZevGridCtrl::PutLeftCol(int32_t v) {
  if (v == m_leftCol)
    return;
  const int w = ClientSize().width();
  m_leftCol = std::min(v, GetMaxLeftCol(w));
  if (m_scrollBars & 1)
    SetBarPos(true, m_leftCol);
  UpdateHScrollBar(w);
  m_events.Fire(ZG_EVENT_SCROLL);
  RefreshGrid();
}

// ---- Qt events --------------------------------------------------------------------------------

void CZevGridCtrl::OnBarAction(bool horizontal, int action) {
  QScrollBar* bar = horizontal ? m_hBar : m_vBar;
  int code = -1;
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd:
    code = SB_LINEDOWN;
    break;
  case QAbstractSlider::SliderSingleStepSub:
    code = SB_LINEUP;
    break;
  case QAbstractSlider::SliderPageStepAdd:
    code = SB_PAGEDOWN;
    break;
  case QAbstractSlider::SliderPageStepSub:
    code = SB_PAGEUP;
    break;
  case QAbstractSlider::SliderToMinimum:
    code = SB_TOP;
    break;
  case QAbstractSlider::SliderToMaximum:
    code = SB_BOTTOM;
    break;
  case QAbstractSlider::SliderMove:
    code = SB_THUMBTRACK;
    break;
  default:
    return;
  }
  // Qt has already moved the slider position when it reports an action, so this is the dragged
  // position; OnScroll uses it only for the thumb codes.
  OnScroll(horizontal, code, bar->sliderPosition());
  // The bar shows where the grid went, not where the slider would have gone by itself.
  bar->setSliderPosition(horizontal ? m_leftCol : m_topRow);
}

bool CZevGridCtrl::eventFilter(QObject* watched, QEvent* e) {
  const bool horizontal = watched == m_hBar;
  if (watched != m_hBar && watched != m_vBar)
    return QWidget::eventFilter(watched, e);
  QScrollBar* bar = horizontal ? m_hBar : m_vBar;
  if (e->type() == QEvent::Wheel)
    return true; // the grid has no wheel scrolling
  if (e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    // The filter runs before the bar's own release handling, so the slider still counts as down
    // after a drag. The final position goes in first, then the end of the scroll, which fires the
    // event.
    if (bar->isSliderDown())
      OnScroll(horizontal, SB_THUMBPOSITION, bar->sliderPosition());
    OnScroll(horizontal, SB_ENDSCROLL, 0);
  }
  // Returning false lets the bar process the event as well, which it needs to end its own pressed
  // state.
  return false;
}

void CZevGridCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton)
    return QWidget::mousePressEvent(e);
  setFocus(Qt::MouseFocusReason);
  const QPoint p = e->position().toPoint();
  OnLButtonDown(p.x(), p.y());
}

void CZevGridCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton)
    return QWidget::mouseReleaseEvent(e);
  const QPoint p = e->position().toPoint();
  OnLButtonUp(p.x(), p.y());
}

void CZevGridCtrl::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  OnMouseMove(p.x(), p.y());
}

void CZevGridCtrl::keyPressEvent(QKeyEvent* e) {
  int vk = 0;
  switch (e->key()) {
  case Qt::Key_PageUp:
    vk = VK_PRIOR;
    break;
  case Qt::Key_PageDown:
    vk = VK_NEXT;
    break;
  case Qt::Key_End:
    vk = VK_END;
    break;
  case Qt::Key_Home:
    vk = VK_HOME;
    break;
  case Qt::Key_Left:
    vk = VK_LEFT;
    break;
  case Qt::Key_Up:
    vk = VK_UP;
    break;
  case Qt::Key_Right:
    vk = VK_RIGHT;
    break;
  case Qt::Key_Down:
    vk = VK_DOWN;
    break;
  default:
    // Other keys are the container's.
    e->ignore();
    return;
  }
  // The eight codes mapped above are exactly those OnKeyDown handles, so an accepted key has
  // always been acted on.
  OnKeyDown(vk);
  e->accept();
}

void CZevGridCtrl::focusInEvent(QFocusEvent*) {
  if (m_focusRect != 0)
    update();
}

void CZevGridCtrl::focusOutEvent(QFocusEvent*) {
  if (m_focusRect != 0)
    update();
}
