/*
 * Shows one titled section of the system data as an editable grid with sorting, cell colours and a
 * description line. Setup binds the grid to its document and column function and builds it; Reload
 * builds it again. Cell calls of the control act on the current cell, so painting moves that cell
 * and callers must set it again. The column function counts data rows from 0 while the control has
 * its header in row 0, hence the many steps of one between them. Colours follow a row through a
 * sort by its key in column 0.
 */
#include "screens/SysDataGrid.h"

#include "shell/AppPaths.h"
#include "platform/qt/TextEdge.h"
#include "screens/ColumnFuncGrid.h"
#include "screens/GridPictures.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocument.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

// The pictures are shared by all grids of the process: the first grid makes them and the last one
// to go releases them.
int g_pictureUsers = 0;
zb::PictureRef g_pictures[PICT_COUNT];
// Listed in the order of the picture indexes, since Picture looks them up by position.
const int kBitmaps[PICT_COUNT] = {BMP_CHECKED, BMP_UNCHECKED, BMP_CHECKED_GREY, BMP_UNCHECKED_GREY,
                                  BMP_SORT_UP, BMP_SORT_DOWN, BMP_SORT_NONE};

// One snapshot of column widths for the whole process.
bool g_haveSnapshot = false;
std::vector<int> g_snapshot;

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
    --e;
  return s.substr(b, e - b);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool Has(const CRowList& list, int row) {
  return std::find(list.begin(), list.end(), row) != list.end();
}

} // namespace

// rfind from position 0 matches only at the start, so a model name may carry any suffix. The
// result picks the character set in IsModelVariantChar.
int ModelVariant(const std::string& model) {
  if (model.rfind("QM-ZB470NE", 0) == 0)
    return 2;
  if (model.rfind("QM-ZB470E", 0) == 0)
    return 1;
  return 0;
}

CSysDataGrid::CSysDataGrid() {
  ClearFontCache();
  if (g_pictureUsers == 0)
    for (int i = 0; i < PICT_COUNT; ++i)
      g_pictures[i] = MakeGridPicture(kBitmaps[i]);
  ++g_pictureUsers;
}

CSysDataGrid::~CSysDataGrid() {
  // The editors go first, while the column function they refer to still exists.
  DestroyEditors();
  if (--g_pictureUsers == 0)
    for (zb::PictureRef& p : g_pictures)
      p.reset();
  delete m_colFunc;
}

// An index out of range yields a static empty picture, so the returned reference is always valid.
const zb::PictureRef& CSysDataGrid::Picture(int index) {
  static const zb::PictureRef none;
  return index >= 0 && index < PICT_COUNT ? g_pictures[index] : none;
}

int CSysDataGrid::PictureUsers() {
  return g_pictureUsers;
}

CScreenSection* CSysDataGrid::Section() const {
  return m_doc ? m_doc->Screens().Lookup(m_title) : nullptr;
}

// The grid takes ownership of colFunc and deletes the one before it, unless it is the same object;
// the document, header grids and label are only borrowed. Title and document must be set before
// the build, because Section looks the section up through them. m_busy stays set until the layout
// is complete.
void CSysDataGrid::Setup(const std::string& title, IScreenDocument* doc, CColumnFunc* colFunc,
                         CMyGrid* header1, CMyGrid* header2, QLabel* descStatic) {
  m_busy = 1;
  if (m_colFunc != colFunc)
    delete m_colFunc;
  m_colFunc = colFunc;
  if (m_colFunc)
    m_colFunc->SetGrid(this);
  m_doc = doc;
  m_title = title;
  m_model = ModelVariant(AppPaths().m_strModel);
  StoreRowHeight();
  WatchScrollBars();
  if (m_colFunc) {
    m_colFunc->BuildGrid(title);
    m_colFunc->MoveByKey(37);
  }
  ShowOpenEditor();
  if (QWidget* w = GetSafeWidget())
    w->setFocus(Qt::OtherFocusReason);
  SetMergeCells(4);
  // Runs after BuildGrid, because it takes the row count and the first column from the column
  // function.
  InitLayout();
  if (m_sortCols > 0)
    SetSortPicture(0, PICT_SORT_UP);
  m_headerGrids[0] = header1;
  m_headerGrids[1] = header2;
  for (CMyGrid* h : m_headerGrids)
    if (h)
      h->SetFocusPartner(GetSafeWidget());
  if (header1 || header2)
    SetupHeaderLayout(title);
  if (descStatic)
    m_descStatic = descStatic;
  LoadDescriptions(title);
  ShowDescription();
  m_busy = 0;
  BindChildFrame();
}

// With reset 1 the grid starts over at the first cell, with the sort direction ascending.
// Otherwise the position, scroll state and sort direction are carried across the rebuild. In both
// cases the open edit is ended before the column function is emptied.
void CSysDataGrid::Reload(const std::string& title, int reset, int goTo, int row, int col) {
  SetRedraw(false);
  m_busy = 1;
  m_title = title;
  if (m_colFunc) {
    CColumnFunc& f = *m_colFunc;
    auto resetFunc = [&] {
      f.m_currow = 0;
      f.m_curcol = 1;
      f.m_firstcol = 1;
      f.m_rows = 0;
      f.m_celltext.clear();
    };
    auto build = [&] {
      SetRedraw(false);
      f.BuildGrid(title);
      SetRedraw(true);
      m_cursorPoint = QPoint(0, 0);
      if (m_headerGrids[0] || m_headerGrids[1])
        SetupHeaderLayout(title);
    };
    if (reset == 1) {
      OnEndEdit(1, 0);
      // The remembered colours belong to cells that are about to be rebuilt; RestoreCellColors
      // would otherwise paint them onto new content.
      m_markCol = m_markRow = -1;
      m_markFore = m_markBack = -1;
      m_textBeforeEdit.clear();
      resetFunc();
      build();
      SetRedraw(false);
      f.MoveByKey(37);
      SetRedraw(true);
      m_sortDir = 0;
      ShowOpenEditor();
      LoadDescriptions(title);
      ShowDescription();
      SetRedraw(false);
      InitLayout();
      SetRedraw(true);
    } else {
      int r = f.m_currow, c = f.m_curcol;
      if (goTo == 1) {
        f.m_currow = row;
        f.m_curcol = col;
      }
      // Read before the rebuild, which would lose them.
      const int top = GetTopRow(), left = GetLeftCol();
      OnEndEdit(1, 0);
      resetFunc();
      build();
      // A position that no longer exists falls back to the first data cell: row 9 of a grid that
      // now has 5 rows becomes row 0, column 1.
      if (c >= f.m_cols || r >= f.m_rows) {
        r = 0;
        c = 1;
        m_markCol = m_markRow = -1;
        m_markFore = m_markBack = -1;
      }
      f.m_currow = r;
      f.m_curcol = c;
      auto scroll = [&] {
        SetTopRow(goTo == 1 && r >= GetFixedRows() - 1 ? r : top);
        SetLeftCol(goTo == 1 && c >= GetFixedCols() ? c : left);
      };
      scroll();
      SetRedraw(false);
      f.MoveByKey(0);
      SetRedraw(true);
      LoadDescriptions(title);
      ShowDescription();
      SetRedraw(false);
      InitLayout();
      SetRedraw(true);
      // Needed a second time because InitLayout has scrolled the grid back to its start.
      scroll();
      ShowOpenEditor();
    }
    if (m_sortCols > 0) {
      SetSortPicture(m_arrowCol, PICT_SORT_NONE);
      m_arrowCol = 0;
      SetSortPicture(0, m_sortDir == 0 ? PICT_SORT_UP : PICT_SORT_DOWN);
    }
  }
  m_busy = 0;
  SetRedraw(true);
}

// Leaves the current cell in the header row.
void CSysDataGrid::SetSortPicture(int col, int picture) {
  SetRow(0);
  SetCol(col);
  SetRefCellPicture(Picture(picture));
  SetCellPictureAlignment(7);
}

// Gives the row's index in m_rowKeys, which a sort of the grid does not change. The lists of grey
// rows are searched with this index, so they stay valid in any order. Returns -1 for an unknown
// key.
int CSysDataGrid::RowKeyIndex(const std::string& key) const {
  const int n = m_colFunc ? std::min<int>(m_colFunc->m_rows, m_rowKeys.size()) : 0;
  for (int i = 0; i < n; ++i)
    if (m_rowKeys[i] == key)
      return i;
  return -1;
}

void CSysDataGrid::InitLayout() {
  if (!m_colFunc)
    return;
  // Comes first because the left column below is set from the fixed columns.
  SetFixedCols(m_colFunc->m_firstcol);
  const int cols = GetCols();
  const int rows = m_colFunc->m_rows;
  for (int c = 1; c < cols; ++c)
    for (int r = 1; r <= rows; ++r) {
      SetRow(r);
      SetCol(c);
      SetCellBackColor(StripeColor(r));
    }
  for (int c = 0; c < cols; ++c) {
    SetFixedAlignment(c, 4);
    SetColAlignment(c, 0);
  }
  SetTopRow(1);
  SetLeftCol(GetFixedCols());
  // Painted after the stripes, which would cover it. An m_currow of 0 is row 1 of the control.
  SetRow(m_colFunc->m_currow + 1);
  SetCol(m_colFunc->m_curcol);
  SetCellBackColor(COLOR_CURRENT);
}

void CSysDataGrid::StripeRows() {
  // Forgets the copied row, so that a later sort does not paint its mark again.
  m_copyKey.clear();
  if (!m_colFunc)
    return;
  SetRedraw(false);
  const int cols = GetCols();
  for (int c = m_colFunc->m_firstcol; c < cols; ++c)
    for (int r = 1; r <= m_colFunc->m_rows; ++r) {
      SetRow(r);
      SetCol(c);
      SetCellBackColor(StripeColor(r));
    }
  SetRedraw(true);
}

// Saves the cell's colours for RestoreCellColors and paints it as current. There is room for one
// saved cell, so an earlier mark must be restored before this is called for another.
void CSysDataGrid::HighlightCurrentCell() {
  if (!m_colFunc)
    return;
  m_markCol = m_colFunc->m_curcol;
  m_markRow = m_colFunc->m_currow + 1;
  SetRow(m_markRow);
  SetCol(m_markCol);
  const uint32_t fore = GetCellForeColor();
  uint32_t back = GetCellBackColor();
  // A back colour with the top bit set is not kept; the row's stripe colour is saved in its place.
  if (back & 0x80000000u)
    back = StripeColor(m_markRow);
  m_markFore = fore;
  m_markBack = back;
  SetCellBackColor(COLOR_CURRENT);
  uint32_t text = 0;
  if (fore == COLOR_GREY) {
    text = COLOR_GREY;
  } else if (fore == COLOR_WHITE_TEXT) {
    // White text is the mark of a copied row and hides whether the cell was grey, so that is
    // worked out again, as in ColorTextByRows.
    CScreenSection* s = Section();
    const int imageRow = RowKeyIndex(GetCellText(m_markRow - 1, 0));
    const bool grey = (s && m_markCol < static_cast<int>(s->m_items.size()) &&
                       Has(s->m_items[m_markCol]->m_grayRows, imageRow)) ||
                      GetText() == kNoValueCellText;
    text = grey ? COLOR_GREY : 0;
  }
  SetCellForeColor(text);
  if (m_check)
    m_check->setFocus(Qt::OtherFocusReason);
}

// Clearing the mark makes a second call harmless: it finds -1 and does nothing.
void CSysDataGrid::RestoreCellColors() {
  if (m_markCol >= 0 && m_markRow >= 0) {
    SetRow(m_markRow);
    SetCol(m_markCol);
    SetCellForeColor(static_cast<uint32_t>(m_markFore));
    SetCellBackColor(static_cast<uint32_t>(m_markBack));
    m_markCol = m_markRow = -1;
    m_markFore = m_markBack = -1;
  }
}

int CSysDataGrid::ResetSort() {
  m_arrowCol = m_sortCol = m_sortDir = 0;
  if (m_sortCols >= 1)
    SetSortPicture(0, PICT_SORT_UP);
  return m_sortCols;
}

// Stripes go by the row's present place, grey text by its key. A cell is grey when its item lists
// the row or when it shows the text for no value.
void CSysDataGrid::ColorTextByRows(int firstCol) {
  CScreenSection* s = Section();
  const int cols = GetCols();
  const int rows = m_colFunc ? m_colFunc->m_rows : 0;
  for (int r = 1; r <= rows; ++r) {
    const int imageRow = RowKeyIndex(GetCellText(r - 1, 0));
    for (int c = firstCol; c < cols; ++c) {
      SetRow(r);
      SetCol(c);
      SetCellBackColor(StripeColor(r));
      const bool grey = (s && c < static_cast<int>(s->m_items.size()) &&
                         Has(s->m_items[c]->m_grayRows, imageRow)) ||
                        GetText() == kNoValueCellText;
      SetCellForeColor(grey ? COLOR_GREY : 0);
    }
  }
}

void CSysDataGrid::SortByColumn() {
  // The mark is kept by position, so it must be taken off before the rows move.
  RestoreCellColors();
  SetRow(0);
  SetCol(m_sortCol);
  SetSort(m_sortDir == 0 ? 5 : 6);
  SetRedraw(false);
  ColorTextByRows(1);
  // The copied row is found again by its key and painted last, over the stripes.
  if (!m_copyKey.empty() && m_colFunc) {
    const int cols = GetCols();
    for (int r = 0; r < m_colFunc->m_rows; ++r)
      if (GetCellText(r, 0) == m_copyKey) {
        for (int c = m_colFunc->m_firstcol; c < cols; ++c) {
          SetRow(r + 1);
          SetCol(c);
          SetCellForeColor(COLOR_WHITE_TEXT);
          SetCellBackColor(COLOR_COPYMARK);
        }
        break;
      }
  }
  SetRow(0);
  SetCol(m_sortCol);
  SetRedraw(true);
}

// With compare 0 it stores the widths; otherwise it compares them once and discards the snapshot.
// Widths 50 and 60 against 50 and 75 give 0, as do a different number of columns and a missing
// snapshot.
int CSysDataGrid::SnapshotColumnWidths(int compare) {
  const int cols = GetCols();
  if (compare == 0) {
    g_snapshot.assign(cols, 0);
    for (int c = 0; c < cols; ++c)
      g_snapshot[c] = GetColWidthPixels(c);
    g_haveSnapshot = true;
    return 1;
  }
  if (!g_haveSnapshot)
    return 0;
  int same = static_cast<int>(g_snapshot.size()) == cols;
  for (int c = 0; same && c < cols; ++c)
    same = g_snapshot[c] == GetColWidthPixels(c);
  g_haveSnapshot = false;
  g_snapshot.clear();
  return same;
}

bool CSysDataGrid::OnLButtonUp(QMouseEvent* e) {
  SetRedraw(false);
  const QPoint p = e->position().toPoint();
  // Sorts only when the widths are the same as in the snapshot, so dragging a column border does
  // not sort. The snapshot is used up only by a release within the header.
  if (p.y() < GetRowHeightPixels(0) + 2 && SnapshotColumnWidths(1) && m_sortCols > 0) {
    int k = -1;
    int64_t sum = 0;
    const int n = std::min(m_sortCols, GetCols());
    for (int c = 0; c < n; ++c) {
      sum += GetColWidthPixels(c);
      // With widths 40 and 60, x = 55 passes the sum 40 and stops at 100, giving column 1. Columns
      // from m_sortCols on are not reached, and k stays -1.
      if (sum > p.x()) {
        k = c;
        break;
      }
    }
    if (k >= 0) {
      // The open edit must end before the sort moves its row away.
      OnEndEdit(1, 0);
      if (k == m_arrowCol) {
        m_sortDir = 1 - m_sortDir;
        SetSortPicture(k, m_sortDir == 0 ? PICT_SORT_UP : PICT_SORT_DOWN);
      } else {
        m_sortDir = 0;
        SetSortPicture(m_arrowCol, PICT_SORT_NONE);
        SetSortPicture(k, PICT_SORT_UP);
        m_arrowCol = k;
      }
      m_sortCol = k;
      SortByColumn();
    }
  }
  SetRedraw(true);
  return false;
}

bool CSysDataGrid::OnRButtonDown(QMouseEvent*) {
  SetRow(0);
  SetCol(0);
  return false;
}

// A line "@" plus the title, in any case, opens the block, and the next "@" line ends it. Within
// it only lines starting with '[' or '(' are kept, in file order. Without the file the list stays
// empty and the label is cleared.
void CSysDataGrid::LoadDescriptions(const std::string& title) {
  m_descLines.clear();
  std::ifstream in(AppPaths().FolderFile("systemdata.txt"), std::ios::binary);
  if (!in) {
    if (m_descStatic)
      m_descStatic->clear();
    return;
  }
  bool inside = false;
  std::string line;
  while (std::getline(in, line)) {
    // The file is read in binary mode, so this also removes the carriage return of a Windows line
    // end.
    line = Trim(line);
    if (!inside) {
      if (!line.empty() && line[0] == '@' && EqualNoCase(line.substr(1), title))
        inside = true;
    } else if (!line.empty() && (line[0] == '[' || line[0] == '(')) {
      m_descLines.push_back(line);
    } else if (!line.empty() && line[0] == '@') {
      break;
    }
  }
}

// Description lines count from 1, like the items: column 3 shows m_descLines[2], and in a vertical
// section so does m_currow 2. A position without a line clears the label.
void CSysDataGrid::ShowDescription() {
  if (!m_descStatic || !m_colFunc)
    return;
  CScreenSection* s = Section();
  int i = m_colFunc->m_curcol;
  if (s && (s->m_direction == 1 || s->m_helpVert))
    i = m_colFunc->m_currow + 1;
  const int n = static_cast<int>(m_descLines.size());
  const QString text = i >= 1 && i <= n ? zb::toQString(m_descLines[i - 1]) : QString();
  m_descStatic->setText(text);
  m_descStatic->setToolTip(text); // the whole text, should the line be too short for it
}
