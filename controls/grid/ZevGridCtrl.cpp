// The grid's data: construction, cell access, the count and current-cell properties, Sort,
// FormatString, AddItem, RemoveItem and Clear.

#include "controls/grid/ZevGridCtrl.h"

#include "platform/component/ComponentHost.h"

#include <QScrollBar>
#include <algorithm>

int32_t CZevGridCtrl::s_mouseRow = 0;
int32_t CZevGridCtrl::s_mouseCol = 0;
int16_t CZevGridCtrl::s_sort = 0;

CZevGridCtrl::CZevGridCtrl(QWidget* parent) : QWidget(parent) {
  // The mouse cell is shared by the whole process, so creating a grid resets it for the existing
  // ones too; s_sort keeps its value.
  s_mouseRow = 0;
  s_mouseCol = 0;
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Qt no longer clears the background before a paint event, so painting has to cover every pixel
  // of the exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_hBar = new QScrollBar(Qt::Horizontal, this);
  m_vBar = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {m_hBar, m_vBar}) {
    bar->setRange(0, 0);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    bar->installEventFilter(this);
  }
  connect(m_hBar, &QScrollBar::actionTriggered, this, [this](int a) { OnBarAction(true, a); });
  connect(m_vBar, &QScrollBar::actionTriggered, this, [this](int a) { OnBarAction(false, a); });
  m_sizeTimer.setSingleShot(true);
  connect(&m_sizeTimer, &QTimer::timeout, this, [this] { OnTimer(1); });
  zb::MarkComponentWindow(this, this);
}

CZevGridCtrl::~CZevGridCtrl() = default;

// ---- guarded access ---------------------------------------------------------------------------

int32_t CZevGridCtrl::NumRows() const {
  // The smallest of the three lengths is the only count with which all arrays can be indexed. A
  // new grid has m_rows 2 but empty arrays, and the result is 0.
  return std::min<int32_t>(
      {m_rows, static_cast<int32_t>(m_rowData.size()), static_cast<int32_t>(m_heights.size())});
}

int32_t CZevGridCtrl::NumCols() const {
  return std::min<int32_t>(m_cols, static_cast<int32_t>(m_columns.size()));
}

CZevGridCell* CZevGridCtrl::Cell(int32_t row, int32_t col) {
  // Checks the logical counts and the real vector sizes, because the two can differ. The pointer
  // returned is valid only until rows or columns are next resized, sorted or removed.
  if (row < 0 || col < 0 || row >= m_rows || col >= m_cols ||
      row >= static_cast<int32_t>(m_rowData.size()))
    return nullptr;
  auto& cells = m_rowData[row].cells;
  return col < static_cast<int32_t>(cells.size()) ? &cells[col] : nullptr;
}

const CZevGridCell* CZevGridCtrl::Cell(int32_t row, int32_t col) const {
  return const_cast<CZevGridCtrl*>(this)->Cell(row, col);
}

int32_t CZevGridCtrl::ColWidthPx(int32_t col) const {
  if (col < 0 || col >= static_cast<int32_t>(m_columns.size()))
    return CZevGridColumn{}.width;
  return m_columns[col].width;
}

int32_t CZevGridCtrl::RowHeightPx(int32_t row) const {
  if (row < 0 || row >= static_cast<int32_t>(m_heights.size()))
    return 17;
  return m_heights[row];
}

// ---- repaint and modified ---------------------------------------------------------------------

void CZevGridCtrl::InvalidateIfRedraw() {
  // While m_redraw is off, the request is dropped, not remembered; RefreshGrid still marks the
  // grid as modified.
  if (m_redraw) {
    ++m_invalidateCount;
    update();
  }
}

void CZevGridCtrl::RefreshGrid() {
  InvalidateIfRedraw();
  m_modified = true;
}

template <typename T> void CZevGridCtrl::PutScalar(T& field, T v) {
  // Writing the value already held neither repaints nor makes the grid dirty.
  if (field == v)
    return;
  field = v;
  RefreshGrid();
}

// The template's body is visible only in this source, so a property of another type used from
// elsewhere needs its own instantiation here.
template void CZevGridCtrl::PutScalar<int32_t>(int32_t&, int32_t);
template void CZevGridCtrl::PutScalar<int16_t>(int16_t&, int16_t);
template void CZevGridCtrl::PutScalar<uint32_t>(uint32_t&, uint32_t);
template void CZevGridCtrl::PutScalar<bool>(bool&, bool);

// ---- counts -----------------------------------------------------------------------------------

void CZevGridCtrl::ResizeRows(int32_t rows) {
  // New rows are copied from a prototype with one cell per column, so they match the width of the
  // existing ones. Callers must not pass a negative count, which resize would take as a huge size.
  CZevGridRow proto;
  proto.cells.resize(std::max<int32_t>(m_cols, 0));
  m_rowData.resize(rows, proto);
  m_heights.resize(rows, 17);
}

void CZevGridCtrl::ResizeCols(int32_t cols) {
  for (CZevGridRow& r : m_rowData)
    r.cells.resize(cols);
  m_columns.resize(cols);
}

void CZevGridCtrl::PutRows(int32_t v) {
  // Counts that CountsFit rejects are ignored without an error, so a caller that needs the new
  // size has to check it, as AddItem does.
  if (v == m_rows || !CountsFit(v, m_cols))
    return;
  ResizeRows(v);
  m_rows = v;
  UpdateVScrollBar(ClientSize().height());
  RefreshGrid();
}

void CZevGridCtrl::PutCols(int32_t v) {
  if (v == m_cols || !CountsFit(m_rows, v))
    return;
  ResizeCols(v);
  m_cols = v;
  UpdateHScrollBar(ClientSize().width());
  RefreshGrid();
}

void CZevGridCtrl::PutFixedRows(int32_t v) {
  if (v == m_fixedRows)
    return;
  m_fixedRows = v;
  // A larger header pushes the current and the top row out of it: going from 1 to 3 fixed rows
  // moves both from 1 to 3. A smaller header leaves them where they are.
  if (m_row < v)
    m_row = v;
  if (m_topRow < v)
    m_topRow = v;
  RefreshGrid();
}

void CZevGridCtrl::PutFixedCols(int32_t v) {
  if (v == m_fixedCols)
    return;
  m_fixedCols = v;
  if (m_col < v)
    m_col = m_colSel = v;
  if (m_leftCol < v)
    m_leftCol = v;
  RefreshGrid();
}

void CZevGridCtrl::PutRow(int32_t v) {
  // Both values are compared, so setting the same row again still collapses a selection whose
  // other end lies elsewhere.
  if (m_row == v && m_rowSel == v)
    return;
  m_row = m_rowSel = v;
  RefreshGrid();
}

void CZevGridCtrl::PutCol(int32_t v) {
  if (m_col == v && m_colSel == v)
    return;
  m_col = m_colSel = v;
  RefreshGrid();
}

// Sizes the arrays to Rows × Cols and places the current cell at the first scrollable cell, as
// every property exchange ends.
void CZevGridCtrl::SizeArrays() {
  ResizeRows(m_rows);
  ResizeCols(m_cols);
  m_heights.resize(m_rows, 17);
  m_leftCol = m_colSel = m_col = m_fixedCols;
  m_topRow = m_rowSel = m_row = m_fixedRows;
}

// ---- Sort -------------------------------------------------------------------------------------

namespace {
// Plain byte comparison, unsigned, the shorter string first on a common prefix.
int compareBytes(const std::string& a, const std::string& b) {
  const int c = a.compare(b); // char_traits<char>::compare compares as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
} // namespace

int CZevGridCtrl::CompareGridRows(const CZevGridRow& a, const CZevGridRow& b) const {
  const int32_t k = s_mouseCol;
  const int32_t tie = k == 0 ? 1 : 0;
  const bool ascending = (s_sort % 2) != 0;
  // The prefixes put empty cells last in both directions. Ascending, " " sorts before "z", so "b",
  // "", "a" become "a", "b", "". Descending, texts get the "z" and the result is negated, which
  // gives "b", "a", "".
  auto key = [&](const CZevGridRow& r) -> std::string {
    const std::string& t = r.cells[k].text;
    if (ascending)
      return t.empty() ? std::string("z") : " " + t;
    return t.empty() ? std::string(" ") : "z" + t;
  };
  int c = compareBytes(key(a), key(b));
  if (c != 0)
    return ascending ? c : -c;
  // Equal keys are ordered by column 0, or by column 1 when column 0 is the key, and ascending
  // whatever the direction. With a single column there is no second key and the rows count as
  // equal.
  if (tie < static_cast<int32_t>(a.cells.size()) && tie < static_cast<int32_t>(b.cells.size()))
    return compareBytes(a.cells[tie].text, b.cells[tie].text);
  return 0;
}

void CZevGridCtrl::SortRows() {
  const int32_t first = std::max<int32_t>(m_fixedRows, 0);
  const int32_t end = std::min<int32_t>(m_rows, static_cast<int32_t>(m_rowData.size()));
  const int32_t k = s_mouseCol;
  // A key column outside the grid gives nothing to sort by.
  if (first >= end || k < 0 || k >= m_cols)
    return;
  // CompareGridRows indexes the key cell without a check, so one row that is too short cancels the
  // whole sort.
  for (int32_t r = first; r < end; ++r)
    if (k >= static_cast<int32_t>(m_rowData[r].cells.size()))
      return;
  // std::sort is not stable: rows equal in both key and tie column may change places.
  std::sort(
      m_rowData.begin() + first, m_rowData.begin() + end,
      [this](const CZevGridRow& a, const CZevGridRow& b) { return CompareGridRows(a, b) < 0; });
}

void CZevGridCtrl::PutSort(int16_t v) {
  // Must be stored before SortRows, as the comparison reads the direction from it: odd values
  // ascend, even ones descend. Zero is stored but sorts nothing.
  s_sort = v;
  if (v != 0) {
    s_mouseCol = m_col;
    SortRows();
  }
  SendSizeMessage();
  RefreshGrid();
}

void CZevGridCtrl::SendSizeMessage() {
  ResetSizeHistory();
  const QSize c = ClientSize();
  OnSize(c.width(), c.height());
}

// ---- FormatString, AddItem, RemoveItem, Clear -------------------------------------------------

void CZevGridCtrl::PutFormatString(const std::string& v) {
  // Columns before the first alignment sign keep their alignment.
  int16_t carried = -1;
  size_t start = 0;
  // Only a segment that is exactly one sign changes the alignment, and it carries on to the
  // following columns: "<||>" gives columns 0 and 1 the value 1 and column 2 the value 7. Segments
  // beyond the last column have no effect.
  for (int32_t i = 0;; ++i) {
    const size_t bar = v.find('|', start);
    const std::string seg =
        v.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (seg == "<")
      carried = 1;
    else if (seg == "^")
      carried = 4;
    else if (seg == ">")
      carried = 7;
    if (carried >= 0 && i < static_cast<int32_t>(m_columns.size()))
      m_columns[i].alignment = carried;
    if (bar == std::string::npos)
      break;
    start = bar + 1;
  }
  RefreshGrid();
}

void CZevGridCtrl::AddItem(const std::string& item, int16_t index) {
  // An index of 0 means append: with 5 rows the target is 5, and PutRows(6) makes room for it.
  const int32_t target = index == 0 ? m_rows : index;
  if (target < 0)
    return;
  PutRows(target + 1);
  // PutRows may have refused the count, so the row is looked up again before it is written.
  CZevGridRow* row = target < static_cast<int32_t>(m_rowData.size()) && target < m_rows
                         ? &m_rowData[target]
                         : nullptr;
  if (!row)
    return;
  size_t pos = 0;
  size_t col = 0;
  // Each tab moves on one column: "a\t\tb" fills column 0, empties column 1 and fills column 2.
  // Fields beyond the last column are dropped, and columns after the last field keep their text.
  while (pos < item.size()) {
    size_t tab = item.find('\t', pos);
    if (tab == std::string::npos)
      tab = item.size();
    if (col < row->cells.size() && static_cast<int32_t>(col) < m_cols)
      row->cells[col].text = item.substr(pos, tab - pos);
    ++col;
    pos = tab + 1;
  }
}

void CZevGridCtrl::RemoveItem(int32_t index) {
  if (index < 0 || index >= m_rows || index >= static_cast<int32_t>(m_rowData.size()))
    return;
  m_rowData.erase(m_rowData.begin() + index);
  --m_rows;
  // Removing the last row moves the current cell up to the new last one. When no row is left,
  // m_row becomes -1, for which Cell returns nullptr.
  if (m_rows <= m_row)
    m_row = m_rowSel = m_rows - 1;
  if (m_rows <= m_topRow)
    m_topRow = m_rows - 1;
  const QSize c = ClientSize();
  UpdateHScrollBar(c.width());
  UpdateVScrollBar(c.height());
  ++m_invalidateCount;
  update();
}

void CZevGridCtrl::Clear() {
  bool any = false;
  for (CZevGridRow& r : m_rowData)
    for (CZevGridCell& c : r.cells) {
      // Text, picture and alignments are reset, while the cell's colours and font and the table's
      // size stay.
      c.text.clear();
      c.picture.reset();
      c.alignment = 1;
      c.pictureAlignment = 0;
      any = true;
    }
  if (any && !m_columns.empty()) {
    m_columns[0].alignment = 0;
    m_columns[0].fixedAlignment = 0;
  }
  ++m_invalidateCount;
  update();
}
