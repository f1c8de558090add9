// The grid's drawing and layout: painting, text format, layout counts, scroll-bar ranges, page
// steps and the handling of size changes.

#include "controls/grid/ZevGridCtrl.h"

#include "controls/grid/GridText.h"
#include "platform/component/ComponentHost.h"
#include "platform/qt/FontFace.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

namespace {

// A pen position with the platform's line rule: a line ends one pixel before its end point.
class LinePen {
public:
  // Keeps a reference to the painter, which must outlive the pen.
  explicit LinePen(QPainter& p) : m_p(p) {}
  void SetColor(uint32_t rgb) { m_p.setPen(QPen(zb::ResolveOleColor(rgb), 1)); }
  void MoveTo(int x, int y) { m_cur = QPoint(x, y); }
  void LineTo(int x, int y) {
    const QPoint to(x, y);
    if (to != m_cur) {
      // Each difference of comparisons is -1, 0 or 1, the direction of travel. Taking it off the
      // end drops the last pixel: from (0,0) to (5,0) the pixels 0 to 4 are drawn. A line to the
      // present position draws nothing.
      const int dx = (to.x() > m_cur.x()) - (to.x() < m_cur.x());
      const int dy = (to.y() > m_cur.y()) - (to.y() < m_cur.y());
      const QPoint end(to.x() - dx, to.y() - dy);
      if (end == m_cur)
        m_p.drawPoint(m_cur);
      else
        m_p.drawLine(m_cur, end);
    }
    // The pen moves to the full end point, not to the last pixel drawn, so the next line starts
    // with the pixel left out here.
    m_cur = to;
  }

private:
  QPainter& m_p;
  QPoint m_cur;
};

// The next row or column after `i` that is painted: fixed ones, then those from the first
// scrollable one shown.
int32_t nextShown(int32_t i, int32_t fixed, int32_t first) {
  // Starting from -1 with 2 fixed entries and first 10, the sequence is 0, 1, 10, 11. The caller
  // ends the loop.
  ++i;
  return i >= fixed && i < first ? first : i;
}

// A pixel position for drawing, kept well inside the painter's coordinate range.
int clampPx(int64_t v) {
  constexpr int64_t kLimit = int64_t(1) << 28;
  return static_cast<int>(std::clamp<int64_t>(v, -kLimit, kLimit));
}

void fill(QPainter& p, int l, int t, int r, int b, uint32_t color) {
  // Right and bottom are exclusive, and an empty or reversed rectangle paints nothing.
  if (r > l && b > t)
    p.fillRect(QRect(l, t, r - l, b - t), zb::ResolveOleColor(color));
}

} // namespace

// ---- geometry of the window -------------------------------------------------------------------

int CZevGridCtrl::ResolutionX() const {
  // The fallback keeps the result above zero, since Invoke2 divides by it when it converts to
  // twips.
  return logicalDpiX() > 0 ? logicalDpiX() : 96;
}
int CZevGridCtrl::ResolutionY() const {
  return logicalDpiY() > 0 ? logicalDpiY() : 96;
}

// The area left for cells once the shown bars are taken off, not below zero. It goes by the shown
// flags, so these must be up to date before it is called.
QSize CZevGridCtrl::ClientSize() const {
  const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return QSize(std::max(0, width() - (m_vShown ? ext : 0)),
               std::max(0, height() - (m_hShown ? ext : 0)));
}

// The vertical bar ends where the horizontal one begins, so with both shown the corner between
// them belongs to neither.
void CZevGridCtrl::LayoutBars() {
  const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QSize c = ClientSize();
  if (m_vShown)
    m_vBar->setGeometry(c.width(), 0, ext, c.height());
  if (m_hShown)
    m_hBar->setGeometry(0, c.height(), c.width(), ext);
}

// Setting a range shows the bar when it spans more than one value and hides it otherwise; a bar
// that comes or goes changes the client size, which the control hears as a size message.
void CZevGridCtrl::SetBarRange(bool horizontal, int min, int max) {
  QScrollBar* bar = horizontal ? m_hBar : m_vBar;
  bool& shown = horizontal ? m_hShown : m_vShown;
  {
    // The new range may move the bar's value. Blocking the signals keeps that from being reported
    // as if the user had scrolled.
    const QSignalBlocker block(bar);
    bar->setRange(min, std::max(min, max));
  }
  const bool show = max > min;
  if (show == shown)
    return;
  // The flag changes first because LayoutBars and ClientSize read it. OnSize may be running
  // already when this is reached through SizeStep; it then queues the new size instead of nesting.
  shown = show;
  bar->setVisible(show);
  LayoutBars();
  const QSize c = ClientSize();
  OnSize(c.width(), c.height());
}

// Moves the bar without a signal. The bar limits the value to its present range, so the range has
// to be set before a position outside the old one can take hold.
void CZevGridCtrl::SetBarPos(bool horizontal, int pos) {
  QScrollBar* bar = horizontal ? m_hBar : m_vBar;
  const QSignalBlocker block(bar);
  bar->setValue(pos);
}

void CZevGridCtrl::resizeEvent(QResizeEvent*) {
  LayoutBars();
  const QSize c = ClientSize();
  OnSize(c.width(), c.height());
}

// ---- painting ---------------------------------------------------------------------------------

void CZevGridCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QSize c = ClientSize();
  OnDraw(p, QRect(0, 0, c.width(), c.height()));
  // State 17 draws an upright line at m_dragX and state 18 a level one at m_dragY; a negative
  // position means there is no line to draw.
  if ((m_resizeState == 17 && m_dragX >= 0) || (m_resizeState == 18 && m_dragY >= 0)) {
    // The drag line, inverted over the cells.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1));
    if (m_resizeState == 17)
      p.drawLine(m_dragX, 0, m_dragX, c.height() - 1);
    else
      p.drawLine(0, m_dragY, c.width() - 1, m_dragY);
  }
}

// Looks for an alignment in steps, with 9 meaning not set: first the cell, then the column's fixed
// alignment if the row is a fixed one, then the column's ordinary alignment. With one fixed row,
// an unset cell and a fixed alignment of 4, row 0 gets 4 while row 1 gets the column's alignment.
// Being in a fixed column makes no difference.
int CZevGridCtrl::EffectiveAlignment(int row, int col) const {
  const CZevGridCell* cell = Cell(row, col);
  const int16_t own = cell ? cell->alignment : 9;
  if (own != 9)
    return own;
  const CZevGridColumn column =
      col >= 0 && col < static_cast<int>(m_columns.size()) ? m_columns[col] : CZevGridColumn{};
  if (row < m_fixedRows && column.fixedAlignment != 9)
    return column.fixedAlignment;
  return column.alignment;
}

int CZevGridCtrl::GetTextFormat(int row, int col, const std::string& displayed) const {
  // Maps the alignment codes to DT_ flags: 0 to 2 are left, 3 to 5 centred and 6 to 8 right, each
  // group running top, middle, bottom. Code 7 gives 6, which is DT_RIGHT with DT_VCENTER. Code 9
  // is centred both ways.
  static const int flags[10] = {0, 4, 8, 1, 5, 9, 2, 6, 10, 5};
  const int a = EffectiveAlignment(row, col);
  // Codes outside the table draw like the general alignment.
  int f = a >= 0 && a <= 9 ? flags[a] : flags[9];
  // Text with a line break goes without DT_SINGLELINE, and OnDraw then sets it at the top whatever
  // the vertical flags say.
  if (displayed.find_first_of("\r\n") == std::string::npos)
    f |= DT_SINGLELINE;
  return f;
}

// Paints the frame and the cells into a pixmap and copies that to the target in one step, so
// half-drawn states do not reach the screen. The counts are refreshed first because the row limit
// below uses m_shownRows.
void CZevGridCtrl::OnDraw(QPainter& target, const QRect& bounds) {
  CountVisibleCells();
  if (bounds.width() <= 0 || bounds.height() <= 0)
    return;
  QPixmap bitmap(bounds.size());
  QPainter dc(&bitmap);
  dc.setRenderHint(QPainter::Antialiasing, false);
  LinePen pen(dc);

  int left = 0, top = 0, right = bounds.width(), bottom = bounds.height();
  fill(dc, left, top, right, bottom, m_backColorBkg);
  pen.SetColor(0x808080);
  pen.MoveTo(left, bottom);
  pen.LineTo(left, top);
  pen.LineTo(right, top);
  pen.SetColor(0xFFFFFF);
  pen.LineTo(right, bottom);
  pen.LineTo(left, bottom);
  // Moves one pixel inward for the second ring of the frame.
  ++left, ++top, --right, --bottom;
  pen.SetColor(0x000000);
  pen.MoveTo(left, bottom);
  pen.LineTo(left, top);
  pen.LineTo(right, top);
  pen.SetColor(0xC0C0C0);
  pen.LineTo(right, bottom);
  pen.LineTo(left, bottom);

  // Only the rows and columns that meet the bitmap are painted; positions are summed in 64 bits
  // since a column or row may be as wide as the width property allows.
  const int32_t nr = NumRows();
  const int32_t nc = NumCols();
  const int fontPixels = zb::gridCellPixels(ResolutionY());
  // Stops four rows after the last one counted as shown: with top row 10 and 20 rows shown, i
  // stays below 34. The test on y usually ends the loop sooner.
  const int64_t rowEnd = int64_t(m_topRow) + m_shownRows + 4;
  m_paintedCells = 0;
  // Cells start at 2 in both directions, after the frame lines at 0 and 1.
  int64_t y = 2;
  for (int32_t i = nextShown(-1, m_fixedRows, m_topRow);
       i < nr && i < rowEnd && y < bounds.height(); i = nextShown(i, m_fixedRows, m_topRow)) {
    const int h = m_heights[i];
    int64_t x = 2;
    for (int32_t t = nextShown(-1, m_fixedCols, m_leftCol); t < nc && x < bounds.width();
         t = nextShown(t, m_fixedCols, m_leftCol)) {
      const int w = m_columns[t].width;
      const CZevGridCell* cell = Cell(i, t);
      // A missing cell still takes up its width, so the columns after it keep their place.
      if (!cell) {
        x += w;
        continue;
      }
      ++m_paintedCells;
      // Clamped copies serve for drawing, while x and y themselves stay exact for the sums.
      const int l = clampPx(x), tp = clampPx(y), r = clampPx(x + w), b = clampPx(y + h);
      dc.setFont(zb::displayFont(GridTextToQString(cell->fontName), fontPixels));
      uint32_t textColor;
      // A cell in the fixed area looks raised, with white on the left and top and black on the
      // right and bottom. Once its own colour has been set it is drawn like an ordinary cell.
      if ((i < m_fixedRows || t < m_fixedCols) && cell->customColors == 0) {
        textColor = m_foreColorFixed;
        fill(dc, l, tp, r, b, m_backColorFixed);
        pen.SetColor(0xFFFFFF);
        pen.MoveTo(l, b - 1);
        pen.LineTo(l, tp);
        pen.LineTo(r - 1, tp);
        pen.SetColor(0x000000);
        pen.LineTo(r - 1, b - 1);
        pen.LineTo(l + 1, b - 1);
      } else {
        const bool current = i == m_row && t == m_col;
        // The current cell is marked in one of two ways: by the selection colours when m_focusRect
        // is 0 and m_selectionMode is not, or by a rectangle when m_focusRect is set and the
        // control has the focus.
        if (current && m_focusRect == 0 && m_selectionMode != 0) {
          textColor = m_foreColorSel;
          fill(dc, l, tp, r, b, m_backColorSel);
        } else {
          textColor = cell->foreColor;
          fill(dc, l, tp, r, b, cell->backColor);
          if (current && m_focusRect != 0 && hasFocus()) {
            pen.SetColor(kGridLineColor);
            // The rectangle keeps one pixel inside the right and bottom edges, which belong to the
            // grid lines drawn next.
            pen.MoveTo(r - 2, tp);
            pen.LineTo(r - 2, b - 2);
            pen.LineTo(l, b - 2);
            pen.LineTo(l, tp);
            pen.LineTo(r - 2, tp);
          }
        }
        pen.SetColor(kGridLineColor);
        // Grid lines run along the right and bottom edges alone; the left and upper neighbours
        // supply the other two sides.
        pen.MoveTo(r - 1, tp);
        pen.LineTo(r - 1, b - 1);
        pen.LineTo(l, b - 1);
      }

      // Text: a leading space as the left margin.
      const std::string displayed = " " + cell->text;
      const int fmt = GetTextFormat(i, t, displayed);
      const QRect textRect(l, tp + 2, (r - 2) - l, (b - 2) - (tp + 2));
      // Turns the DT_ flags into Qt's. Left and top have the value 0 in the DT_ set, so they are
      // what remains when no other flag is found.
      int qt = (fmt & DT_CENTER)  ? Qt::AlignHCenter
               : (fmt & DT_RIGHT) ? Qt::AlignRight
                                  : Qt::AlignLeft;
      if (!(fmt & DT_SINGLELINE))
        qt |= Qt::AlignTop;
      else if (fmt & DT_VCENTER)
        qt |= Qt::AlignVCenter;
      else if (fmt & DT_BOTTOM)
        qt |= Qt::AlignBottom;
      else
        qt |= Qt::AlignTop;
      if (textRect.width() > 0 && textRect.height() > 0) {
        // The clip must be undone before the next cell, or its background and lines would be cut
        // to this text rectangle.
        dc.save();
        dc.setClipRect(textRect);
        dc.setPen(zb::ResolveOleColor(textColor));
        dc.drawText(textRect, qt, GridTextToQString(displayed, true));
        dc.restore();
      }

      // Picture: bitmaps only, centred vertically, placed by the picture alignment.
      if (cell->picture && cell->picture->PictureType() == zb::PICTYPE_BITMAP) {
        const QPixmap* pm = static_cast<const QPixmap*>(cell->picture->NativeImage());
        const int pl = l + 3, pt = tp + 3, pr = r - 3, pb = b - 3;
        // Picture sizes are in hundredths of a millimetre, 2540 to the inch, so 26 units are about
        // one pixel at 96 dpi: 2540 gives 97. The screen's own resolution is not consulted.
        const int pw = cell->picture->WidthHimetric() / 26;
        const int ph = cell->picture->HeightHimetric() / 26;
        const int top2 = pt + (pb - pt) / 2 - ph / 2;
        int left2;
        // Codes 3 to 5 centre the picture and 6 to 8 set it right; other values set it left. The
        // vertical part of the code has no effect here.
        const int pa = cell->pictureAlignment;
        if (pa >= 3 && pa <= 5)
          left2 = pl + (pr - pl) / 2 - pw / 2;
        else if (pa >= 6 && pa <= 8)
          left2 = pr - pw;
        else
          left2 = pl;
        if (pm && pw > 0 && ph > 0)
          dc.drawPixmap(QRect(left2, top2, pw, ph), *pm);
      }
      x += w;
    }
    y += h;
  }
  // Painting on the pixmap has to end before the pixmap is copied to the target.
  dc.end();
  target.drawPixmap(bounds.topLeft(), bitmap);
}

// ---- layout counts ----------------------------------------------------------------------------

namespace {
// One direction of the layout count: sizes, fixed count, first scrollable index, client extent.
void countShown(const std::vector<int32_t>& sizes, int32_t fixed, int32_t first, int extent,
                int32_t& shown, int32_t& full) {
  // Counts the entries from the first scrollable one on, up to and including the one that reaches
  // the extent. With sizes 50, 40, 40, 40, 40, one fixed, first 1 and extent 150, the totals run
  // 90, 130, 170, so 3 are shown and 2 of them are full.
  shown = 0;
  int64_t total = 0;
  bool edge = false;
  for (int32_t t = 0; t < static_cast<int32_t>(sizes.size()); ++t) {
    if (t < fixed) {
      total += sizes[t];
    } else if (t >= first) {
      total += sizes[t];
      if (!edge) {
        ++shown;
        if (total >= extent) {
          edge = true;
          // A last entry that ends exactly at the extent counts as full. A single entry larger
          // than the space still counts as one.
          full = shown - ((total > extent && shown > 1) ? 1 : 0);
        }
      }
    }
  }
}

// The largest first index: the index after the last one whose addition, walking backwards over
// the scrollable entries, reaches the extent less the fixed entries.
int32_t maxFirst(const std::vector<int32_t>& sizes, int32_t fixed, int extent) {
  // With sizes 50, 40, 40, 40, 40, one fixed and extent 150, 100 remain. Backwards the sums are
  // 40, 80, 120; the third, at index 2, reaches 100, so the answer is 3. If the sum does not get
  // that far, everything fits and the first scrollable index is returned.
  int64_t avail = extent;
  for (int32_t t = 0; t < fixed && t < static_cast<int32_t>(sizes.size()); ++t)
    avail -= sizes[t];
  int64_t sum = 0;
  for (int32_t t = static_cast<int32_t>(sizes.size()) - 1; t >= std::max(fixed, 0); --t) {
    sum += sizes[t];
    if (sum >= avail)
      return t + 1;
  }
  return fixed;
}

// The result is negative when the fixed entries alone exceed the extent.
int64_t availAfterFixed(const std::vector<int32_t>& sizes, int32_t fixed, int extent) {
  int64_t avail = extent;
  for (int32_t t = 0; t < fixed && t < static_cast<int32_t>(sizes.size()); ++t)
    avail -= sizes[t];
  return avail;
}

// Counts how many entries from the first one on stay below the free space. With entries of 40 and
// 100 free, the sums 40 and 80 pass and 120 stops, giving 2. The result is 0 when the first entry
// alone fills the space.
int32_t pageForward(const std::vector<int32_t>& sizes, int32_t fixed, int32_t first, int extent) {
  const int64_t avail = availAfterFixed(sizes, fixed, extent);
  int32_t n = 0;
  int64_t sum = 0;
  for (int32_t t = std::max(first, 0); t < static_cast<int32_t>(sizes.size()); ++t) {
    sum += sizes[t];
    if (sum >= avail)
      break;
    ++n;
  }
  return n;
}

// The same count going backwards from the entry before the first one shown, without entering the
// fixed area.
int32_t pageBack(const std::vector<int32_t>& sizes, int32_t fixed, int32_t first, int extent) {
  const int64_t avail = availAfterFixed(sizes, fixed, extent);
  int32_t n = 0;
  int64_t sum = 0;
  for (int32_t t = std::min<int32_t>(first - 1, static_cast<int32_t>(sizes.size()) - 1);
       t >= fixed && t >= 0; --t) {
    sum += sizes[t];
    if (sum >= avail)
      break;
    ++n;
  }
  return n;
}

std::vector<int32_t> widthsOf(const std::vector<CZevGridColumn>& cols, int32_t n) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < n; ++i)
    out.push_back(cols[i].width);
  return out;
}

// Needs n to be no larger than the vector, which is why the callers take the smaller of m_rows and
// its size.
std::vector<int32_t> heightsOf(const std::vector<int32_t>& h, int32_t n) {
  return std::vector<int32_t>(h.begin(), h.begin() + n);
}
} // namespace

// Refreshes the shown and full counts for both directions from the present client size and scroll
// position. Code that reads them, such as OnDraw and the visibility properties, calls this first.
void CZevGridCtrl::CountVisibleCells() {
  const QSize c = ClientSize();
  countShown(widthsOf(m_columns, NumCols()), m_fixedCols, m_leftCol, c.width(), m_shownCols,
             m_fullCols);
  countShown(heightsOf(m_heights, std::min<int32_t>(m_rows, m_heights.size())), m_fixedRows,
             m_topRow, c.height(), m_shownRows, m_fullRows);
}

// The width is a parameter because SizeStep works through queued sizes, which may differ from the
// present client size.
int32_t CZevGridCtrl::GetMaxLeftCol(int w) const {
  return maxFirst(widthsOf(m_columns, NumCols()), m_fixedCols, w);
}

int32_t CZevGridCtrl::GetMaxTopRow(int h) const {
  return maxFirst(heightsOf(m_heights, std::min<int32_t>(m_rows, m_heights.size())), m_fixedRows,
                  h);
}

int32_t CZevGridCtrl::PageRightCols(int w) const {
  return pageForward(widthsOf(m_columns, NumCols()), m_fixedCols, m_leftCol, w);
}

int32_t CZevGridCtrl::PageLeftCols(int w) const {
  return pageBack(widthsOf(m_columns, NumCols()), m_fixedCols, m_leftCol, w);
}

int32_t CZevGridCtrl::PageDownRows(int h) const {
  return pageForward(heightsOf(m_heights, std::min<int32_t>(m_rows, m_heights.size())), m_fixedRows,
                     m_topRow, h);
}

int32_t CZevGridCtrl::PageUpRows(int h) const {
  return pageBack(heightsOf(m_heights, std::min<int32_t>(m_rows, m_heights.size())), m_fixedRows,
                  m_topRow, h);
}

// ---- scroll-bar ranges ------------------------------------------------------------------------

int32_t CZevGridCtrl::UpdateHScrollBar(int w) {
  ++m_hScrollUpdates;
  int64_t total = 0;
  for (int32_t t = 0; t < NumCols(); ++t)
    total += m_columns[t].width;
  // Bit 1 of m_scrollBars allows the horizontal bar and bit 2 the vertical one, so 3 allows both.
  // The bar also needs columns wider than the window and more than one scrollable column.
  if ((m_scrollBars & 1) && w < total && int64_t(m_cols) - m_fixedCols > 1) {
    SetBarPos(true, m_leftCol);
    SetBarRange(true, m_fixedCols, GetMaxLeftCol(w));
    // The position is set again because the first call was held to the old range: with an old
    // maximum of 3, a left column of 8 takes hold once the range reaches that far.
    SetBarPos(true, m_leftCol);
  } else {
    // Equal ends hide the bar. The view then returns to the first scrollable column, since there
    // is no bar left to scroll back with.
    SetBarRange(true, m_fixedCols, m_fixedCols);
    m_leftCol = m_fixedCols;
  }
  return static_cast<int32_t>(total);
}

int32_t CZevGridCtrl::UpdateVScrollBar(int h) {
  ++m_vScrollUpdates;
  int64_t total = 0;
  for (int32_t i = 0; i < std::min<int32_t>(m_rows, m_heights.size()); ++i)
    total += m_heights[i];
  // Works as for the columns, with bit 2 and the heights.
  if ((m_scrollBars & 2) && h < total && int64_t(m_rows) - m_fixedRows > 1) {
    SetBarPos(false, m_topRow);
    SetBarRange(false, m_fixedRows, GetMaxTopRow(h));
    SetBarPos(false, m_topRow);
  } else {
    SetBarRange(false, m_fixedRows, m_fixedRows);
    m_topRow = m_fixedRows;
  }
  return static_cast<int32_t>(total);
}

// ---- size changes -----------------------------------------------------------------------------

void CZevGridCtrl::SizeStep(bool width, int v) {
  // Handles one new width or height against a history that holds the newest size first. An
  // unchanged size is merely counted.
  std::vector<int32_t>& hist = width ? m_wHist : m_hHist;
  int32_t& repeat = width ? m_wRepeat : m_hRepeat;
  const int32_t newest = hist.front();
  bool recent = false;
  // A bar that appears or goes changes the client size, which could set the two sizes alternating.
  // After a repeat, a size already in the older history is therefore passed over: in 200, 183,
  // 183, 200 the last step updates nothing.
  if (repeat != 0)
    recent = std::find(hist.begin() + 1, hist.end(), v) != hist.end();
  if (v == newest) {
    ++repeat;
  } else {
    repeat = 0;
    if (!recent) {
      if (width) {
        // When the window widens, the view goes back to the first scrollable column, unless the
        // current column lies beyond the largest left column; then it moves there. This precedes
        // the update, which copies m_leftCol to the bar.
        if (v > newest) {
          m_leftCol = m_fixedCols;
          const int32_t maxLeft = GetMaxLeftCol(v);
          if (m_col > maxLeft)
            m_leftCol = maxLeft;
        }
        UpdateHScrollBar(v);
      } else {
        // Unlike the width, a growing height leaves the top row alone unless the current row lies
        // beyond the largest top row.
        if (v > newest) {
          const int32_t maxTop = GetMaxTopRow(v);
          if (m_row > maxTop)
            m_topRow = maxTop;
        }
        UpdateVScrollBar(v);
      }
    }
  }
  // Keeps at most ten sizes. The insertion follows directly, so the history is not left empty for
  // the next call to front().
  if (hist.size() >= 10)
    hist.pop_back();
  hist.insert(hist.begin(), v);
}

void CZevGridCtrl::OnSize(int w, int h) {
  // Updating a bar can call this method again through SetBarRange. The inner call adds its size
  // and returns, and the outer loop takes it up in turn, so the steps do not nest.
  m_sizeQueue.emplace_back(w, h);
  if (m_inSize)
    return;
  m_inSize = true;
  while (!m_sizeQueue.empty()) {
    // The pair is copied, so it stays valid after the entry is removed.
    const auto [qw, qh] = m_sizeQueue.front();
    m_sizeQueue.pop_front();
    SizeStep(true, qw);
    SizeStep(false, qh);
  }
  m_inSize = false;
  // Starting the timer again puts off the clearing of the history until 200 ms have passed without
  // a new size.
  m_sizeTimer.start(200);
}

void CZevGridCtrl::OnTimer(int id) {
  if (id == 1) {
    m_sizeTimer.stop();
    ResetSizeHistory();
  }
}

// One zero remains because SizeStep reads the front entry. The next positive size then counts as
// growth.
void CZevGridCtrl::ResetSizeHistory() {
  m_wRepeat = m_hRepeat = 0;
  m_wHist.assign(1, 0);
  m_hHist.assign(1, 0);
}
