/*
 * Lets callers work in pixels and data rows on a control that counts twips and control rows.
 * SetCellText, SetHeaderCell and SetRowCaption grow the grid where needed, make the target the
 * current cell, then set its font and text, so the current cell moves with them. Attach makes the
 * object the event filter of one window, from which mouse and focus events reach the virtual
 * handlers. m_fontName and m_rowHeight are kept values, filled by ApplyCellFont and
 * StoreRowHeight, and ResetRows depends on the second.
 */
#include "screens/MyGrid.h"

#include "platform/core/Profile.h"
#include "platform/qt/FontFace.h"
#include "platform/qt/TextEdge.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace {

const char* const kSystemdata = "Systemdata";

std::string DefaultFontName() {
  return zb::fromQString(QString::fromUtf8("ＭＳ Ｐゴシック"));
}

QScrollBar* Bar(const QWidget* w, Qt::Orientation o) {
  if (!w)
    return nullptr;
  // Direct children only, so that a scroll bar inside some nested widget is not taken for the
  // grid's own.
  for (QScrollBar* b : w->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (b->orientation() == o)
      return b;
  return nullptr;
}

} // namespace

std::string CellFontName() {
  return zb::profile().getString(kSystemdata, "FontName", DefaultFontName());
}

int CellFontCharSet() {
  const int cs = zb::profile().getInt(kSystemdata, "FontCharSet", 1);
  return cs == 0 || cs == 1 || cs == 2 || cs == 128 || cs == 255 ? cs : 1;
}

QFont CreateCellFont() {
  // The face as the grid draws it: the default face and any face that is not installed become
  // Liberation Sans, so that a cell keeps its face while it is edited.
  const int height = zb::profile().getInt(kSystemdata, "FontHeight", 12);
  QFont font = zb::displayFont(zb::toQString(CellFontName()), height > 0 ? height : 12);
  const int width = zb::profile().getInt(kSystemdata, "FontWidth", 0);
  // The stretch is a percentage that treats half the height as the normal width: width 6 at height
  // 12 gives 100, width 9 gives 150. The bounds 1 and 4000 are the range QFont accepts, and max
  // keeps a zero height from dividing.
  if (width > 0)
    font.setStretch(std::clamp(width * 200 / std::max(1, height), 1, 4000));
  return font;
}

CMyGrid::CMyGrid() = default;

CMyGrid::~CMyGrid() {
  if (m_watched)
    m_watched->removeEventFilter(this);
}

bool CMyGrid::Attach(QWidget* window) {
  // The old window is released first; otherwise it would go on sending its events here after the
  // grid has moved to another one.
  if (m_watched)
    m_watched->removeEventFilter(this);
  const bool ok = CZevGrid::Attach(window);
  m_watched = window;
  // Installed after the base has attached, because Qt runs the filter installed last first: this
  // one comes before any that the base puts on the window.
  if (window)
    window->installEventFilter(this);
  return ok;
}

void CMyGrid::Attach(QWidget* window, zb::IComponent* control) {
  if (m_watched)
    m_watched->removeEventFilter(this);
  CZevGrid::Attach(window, control);
  m_watched = window;
  if (window)
    window->installEventFilter(this);
}

int CMyGrid::ResolutionX() const {
  const QWidget* w = GetSafeWidget();
  return w && w->logicalDpiX() > 0 ? w->logicalDpiX() : 96;
}

QFont CMyGrid::DrawnCellFont() const {
  return zb::displayFont(zb::toQString(CellFontName()), zb::gridCellPixels(ResolutionY()));
}

int CMyGrid::ResolutionY() const {
  const QWidget* w = GetSafeWidget();
  return w && w->logicalDpiY() > 0 ? w->logicalDpiY() : 96;
}

int CMyGrid::GetColWidthPixels(int col) {
  // A twip is 1/1440 inch: 1200 twips at 96 pixels per inch are 80 pixels. The product is taken in
  // 64 bits because a wide column would overflow an int.
  return static_cast<int>(int64_t(GetColWidth(col)) * ResolutionX() / 1440);
}

int CMyGrid::SetColWidthPixels(int col, int pixels) {
  SetColWidth(col, static_cast<int32_t>(int64_t(pixels) * 1440 / ResolutionX()));
  return 1;
}

int CMyGrid::GetRowHeightPixels(int row) {
  return static_cast<int>(int64_t(GetRowHeight(row)) * ResolutionY() / 1440);
}

int CMyGrid::SetRowHeightPixels(int row, int pixels) {
  SetRowHeight(row, static_cast<int32_t>(int64_t(pixels) * 1440 / ResolutionY()));
  return 1;
}

std::string CMyGrid::GetCellText(int dataRow, int col) {
  // The text array runs row by row over all columns, the header included: with 3 columns, data row
  // 1, column 2 is index (1 + 1) * 3 + 2 = 8.
  return GetTextArray((dataRow + 1) * GetCols() + col);
}

int CMyGrid::SetCellText(int dataRow, int col, const std::string& text) {
  // The scroll position is noted here and put back at the end, so the view stays put whatever the
  // cell moves below do to it. The current cell is not put back.
  const int top = GetTopRow();
  const int left = GetLeftCol();
  if (col >= GetCols())
    SetCols(col + 1);
  SetCol(col);
  // Data row 4 is control row 5 and so needs 6 rows.
  if (dataRow + 1 >= GetRows())
    SetRows(dataRow + 2);
  SetRow(dataRow + 1);
  ApplyCellFont();
  SetText(text);
  SetTopRow(top);
  if (left < GetCols())
    SetLeftCol(left);
  return 1;
}

int CMyGrid::GetFirstVisibleDataRow() {
  const int r = GetTopRow() - 1;
  return r < 0 ? 0 : r;
}

QRect CMyGrid::ClientRect() const {
  const QWidget* w = GetSafeWidget();
  if (!w)
    return QRect();
  int width = w->width(), height = w->height();
  // isVisibleTo asks whether the bar would show if the window did, so the result is also right
  // while the window itself is still hidden.
  if (QScrollBar* v = Bar(w, Qt::Vertical); v && v->isVisibleTo(w))
    width -= v->width();
  if (QScrollBar* h = Bar(w, Qt::Horizontal); h && h->isVisibleTo(w))
    height -= h->height();
  return QRect(0, 0, std::max(0, width), std::max(0, height));
}

int CMyGrid::GetScrollPos(bool horizontal) const {
  const QScrollBar* b = Bar(GetSafeWidget(), horizontal ? Qt::Horizontal : Qt::Vertical);
  return b ? b->value() : 0;
}

QScrollBar* CMyGrid::ScrollBar(bool horizontal) const {
  return Bar(GetSafeWidget(), horizontal ? Qt::Horizontal : Qt::Vertical);
}

int CMyGrid::GetHScrollMax() const {
  const QScrollBar* b = Bar(GetSafeWidget(), Qt::Horizontal);
  return b ? b->maximum() : 0;
}

int BoundPixels(int64_t pixels) {
  constexpr int64_t kLimit = int64_t(1) << 28;
  return static_cast<int>(std::clamp<int64_t>(pixels, -kLimit, kLimit));
}

int CMyGrid::GetDataRowRect(int dataRow, CCellRect& rect) {
  const QRect client = ClientRect();
  rect = {client.left(), client.top(), client.left() + client.width(),
          client.top() + client.height()};
  int p = GetScrollPos(false);
  if (p < 1)
    p = 1;
  // n is the row's place counted from the header, which is 0: at scroll position 1 data row 0
  // gives 1, at position 3 data row 4 gives 3. A row above the view is held at 1, directly below
  // the header.
  int n = dataRow - p + 2;
  if (n < 1)
    n = 1;
  int64_t top = 0;
  for (int i = 0; i < n; ++i)
    top += GetRowHeightPixels(i);
  rect.top = BoundPixels(top);
  rect.bottom = BoundPixels(top + GetRowHeightPixels(n));
  return 1;
}

int CMyGrid::SetHeaderCell(int col, const std::string& text, int widthPixels) {
  if (GetCols() < col + 1)
    SetCols(col + 1);
  SetCol(col);
  SetRow(0);
  ApplyCellFont();
  SetText(text);
  // A negative width leaves the column as wide as it is; 0 is applied like any other width.
  if (widthPixels > -1)
    SetColWidth(col, static_cast<int32_t>(int64_t(widthPixels) * 1440 / ResolutionX()));
  return col;
}

int CMyGrid::SetRowCaption(int dataRow, const std::string& text) {
  const int top = GetTopRow();
  const int left = GetLeftCol();
  if (dataRow + 2 > GetRows())
    SetRows(dataRow + 2);
  SetRow(dataRow + 1);
  SetCol(0);
  ApplyCellFont();
  SetText(text);
  SetTopRow(top);
  // When the noted column no longer exists, the view goes back to the first column that scrolls.
  if (left < GetCols())
    SetLeftCol(left);
  else
    SetLeftCol(GetFixedCols());
  return dataRow;
}

// Shrinks the grid to one row and one column beyond the fixed ones and scrolls to the top.
// m_rowHeight must have been filled before, since it starts at 0 and each row would get a height
// of 0 pixels.
int CMyGrid::ResetRows() {
  SetRows(GetFixedRows() + 1);
  SetCols(GetFixedCols() + 1);
  const int rows = GetRows();
  for (int r = 0; r < rows; ++r)
    SetRowHeightPixels(r, m_rowHeight);
  SetTopRow(GetFixedRows());
  return 1;
}

int CMyGrid::DeleteColumn(int col) {
  const int cols = GetCols();
  if (cols < 1 || col < 0 || col > cols - 1)
    return 1;
  if (col < cols - 1) {
    const int rows = GetRows();
    // Texts move one column to the left, in rising order so that each is read before it is
    // overwritten. Deleting column 1 of 4 copies 2 to 1 and 3 to 2, then drops the last column.
    // Column widths are not moved.
    for (int c = col; c <= cols - 2; ++c)
      for (int r = 0; r < rows; ++r) {
        const std::string right = GetTextMatrix(r, c + 1);
        SetRow(r);
        SetCol(c);
        ApplyCellFont();
        SetText(right);
      }
  }
  SetCols(cols - 1);
  return 1;
}

// The amounts are pixels only for a move to the right, which skips as many columns as it takes to
// cover dx: with columns of 40 pixels, 100 skips three. If that would pass the last column,
// nothing moves. In the other directions just the sign counts, for one column or row, and the
// fixed ones are never scrolled into.
int CMyGrid::ScrollBy(int dx, int dy) {
  const int cols = GetCols();
  if (dx > 0) {
    const int left = GetLeftCol();
    int count = 0;
    int64_t sum = 0;
    for (int c = left; c < cols; ++c) {
      sum += GetColWidthPixels(c);
      ++count;
      if (sum >= dx)
        break;
    }
    if (left + count < cols)
      SetLeftCol(left + count);
  } else if (dx < 0) {
    const int left = GetLeftCol();
    if (left > GetFixedCols() && left > 0)
      SetLeftCol(left - 1);
  }
  if (dy > 0) {
    const int top = GetTopRow();
    if (top + 1 < GetRows())
      SetTopRow(top + 1);
  } else if (dy < 0) {
    const int top = GetTopRow();
    if (top > GetFixedRows() && top > 0)
      SetTopRow(top - 1);
  }
  return 1;
}

void CMyGrid::GetTotalSizePixels(QSize& size) {
  int64_t w = 0, h = 0;
  const int cols = GetCols(), rows = GetRows();
  for (int c = 0; c < cols; ++c)
    w += GetColWidthPixels(c);
  for (int r = 0; r < rows; ++r)
    h += GetRowHeightPixels(r);
  size = QSize(BoundPixels(w), BoundPixels(h));
}

void CMyGrid::GetScrolledSizePixels(QSize& size) {
  int64_t w = 0, h = 0;
  const int cols = GetCols(), rows = GetRows();
  const int fixedCols = GetFixedCols(), fixedRows = GetFixedRows();
  const int left = GetLeftCol(), top = GetTopRow();
  // Counts the fixed columns and those from the left visible one on; columns scrolled out between
  // them are left out. Rows below work the same way.
  for (int c = 0; c < cols; ++c)
    if (c < fixedCols || c >= left)
      w += GetColWidthPixels(c);
  for (int r = 0; r < rows; ++r)
    if (r < fixedRows || r >= top)
      h += GetRowHeightPixels(r);
  size = QSize(BoundPixels(w), BoundPixels(h));
}

void CMyGrid::GetUsedExtentPixels(int& width, int& height) {
  QSize s;
  GetScrolledSizePixels(s);
  width = s.width();
  height = s.height();
}

// Works on the control's current cell, so row and column must be set first. The profile is read
// just once, until ClearFontCache empties the name.
void CMyGrid::ApplyCellFont() {
  const std::string current = GetCellFontName();
  if (m_fontName.empty())
    m_fontName = CellFontName();
  if (current != m_fontName)
    SetCellFontName(m_fontName);
}

void CMyGrid::StoreRowHeight() {
  m_rowHeight = GetRowHeightPixels(0);
}

bool CMyGrid::eventFilter(QObject* watched, QEvent* e) {
  if (watched != m_watched)
    return false;
  switch (e->type()) {
  case QEvent::MouseButtonPress:
  // A double click arrives in place of the second press, so it takes the same path; otherwise it
  // would slip past the handlers.
  case QEvent::MouseButtonDblClick: {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::LeftButton)
      return OnLButtonDown(me);
    if (me->button() == Qt::RightButton)
      return OnRButtonDown(me);
    return false;
  }
  case QEvent::MouseButtonRelease: {
    auto* me = static_cast<QMouseEvent*>(e);
    return me->button() == Qt::LeftButton && OnLButtonUp(me);
  }
  case QEvent::FocusIn:
    // The event still goes on to the control, as OnSetFocus merely queues the change of focus.
    OnSetFocus();
    return false;
  default:
    return false;
  }
}

bool CMyGrid::OnLButtonDown(QMouseEvent*) {
  return GetAllowUserResizing() != 1;
}

bool CMyGrid::OnLButtonUp(QMouseEvent*) {
  return false;
}

bool CMyGrid::OnRButtonDown(QMouseEvent*) {
  return false;
}

void CMyGrid::OnSetFocus() {
  // After the control has taken the focus, the partner takes it over.
  if (m_focusPartner && m_focusPartner != GetSafeWidget())
    QMetaObject::invokeMethod(
        m_focusPartner,
        [p = m_focusPartner] {
          if (p)
            p->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}
