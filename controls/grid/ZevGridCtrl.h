/*
 * Keeps a table in three arrays, rows of cells, row heights and column settings, whose lengths the
 * count setters bring in line with m_rows and m_cols. A host's call enters through Invoke with a
 * dispatch id, and the private setters change the state, most often ending in RefreshGrid, which
 * asks for a repaint and marks the grid dirty. Counts and arrays can differ, as they do right
 * after construction, so access goes through guarded helpers such as Cell and NumRows. The mouse
 * cell and the sort order are static and therefore common to all grids of the process.
 */
#pragma once
// The grid control of the ZEVGRID library: a table of text cells with fixed header rows and
// columns, one current cell, per-cell colours, alignment, font name and picture, scroll bars,
// mouse resizing and a sort of the scrollable rows. Its host drives it only through the dispatch
// interface _DZevGrid by number and hears its events by number.

#include "platform/component/Component.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class QPainter;
class QScrollBar;

// Dispatch ids of _DZevGrid.
enum ZevGridDispId : int32_t {
  // These numbers are the contract with the host, which calls by number: an id may be added but
  // not renumbered or reused.
  DISPID_ZG_ROWS = 1,
  DISPID_ZG_COLS = 2,
  DISPID_ZG_FIXEDROWS = 3,
  DISPID_ZG_FIXEDCOLS = 4,
  DISPID_ZG_TOPROW = 5,
  DISPID_ZG_LEFTCOL = 6,
  DISPID_ZG_ROW = 7,
  DISPID_ZG_COL = 8,
  DISPID_ZG_ROWSEL = 9,
  DISPID_ZG_COLSEL = 10,
  DISPID_ZG_BACKCOLORFIXED = 11,
  DISPID_ZG_FORECOLORFIXED = 12,
  DISPID_ZG_BACKCOLORSEL = 13,
  DISPID_ZG_FORECOLORSEL = 14,
  DISPID_ZG_BACKCOLORBKG = 15,
  DISPID_ZG_WORDWRAP = 16,
  DISPID_ZG_FORMATSTRING = 17,
  DISPID_ZG_CELLFONTNAME = 18,
  DISPID_ZG_REDRAW = 19,
  DISPID_ZG_MOUSEROW = 20,
  DISPID_ZG_MOUSECOL = 21,
  DISPID_ZG_CELLBACKCOLOR = 22,
  DISPID_ZG_CELLFORECOLOR = 23,
  DISPID_ZG_CELLALIGNMENT = 24,
  DISPID_ZG_CELLPICTUREALIGNMENT = 25,
  DISPID_ZG_MERGECELLS = 26,
  DISPID_ZG_ALLOWUSERRESIZING = 27,
  DISPID_ZG_REFCELLPICTURE = 28,
  DISPID_ZG_CELLPICTURE = 29,
  DISPID_ZG_SORT = 30,
  DISPID_ZG_ALLOWBIGSELECTION = 31,
  DISPID_ZG_FOCUSRECT = 32,
  DISPID_ZG_SCROLLBARS = 33,
  DISPID_ZG_SELECTIONMODE = 34,
  DISPID_ZG_ADDITEM = 35,
  DISPID_ZG_REMOVEITEM = 36,
  DISPID_ZG_CLEAR = 37,
  DISPID_ZG_TEXTARRAY = 38,
  DISPID_ZG_COLALIGNMENT = 39,
  DISPID_ZG_FIXEDALIGNMENT = 40,
  DISPID_ZG_COLWIDTH = 41,
  DISPID_ZG_ROWHEIGHT = 42,
  DISPID_ZG_TEXTMATRIX = 43,
  DISPID_ZG_ROWISVISIBLE = 44,
  DISPID_ZG_COLISVISIBLE = 45,
  // The negative ids are the stock ones that ActiveX controls have in common, so they lie outside
  // the control's own numbering from 1 to 45.
  DISPID_ZG_READYSTATE = -525,
  DISPID_ZG_HWND = -515,
  DISPID_ZG_FORECOLOR = -513,
  DISPID_ZG_BACKCOLOR = -501,
  DISPID_ZG_TEXT = -517,
};

// Events of _DZevGridEvents, fired without parameters.
enum ZevGridEventId : int32_t {
  ZG_EVENT_ENTERCELL = 70,
  ZG_EVENT_ROWCOLCHANGE = 71,
  ZG_EVENT_LEAVECELL = 72,
  ZG_EVENT_SCROLL = 73,
};

// Scroll-bar actions as the scroll handlers take them.
enum ZevScrollCode {
  // The values are those of the Win32 scroll codes. OnHScroll takes them too, where "up" means
  // left and "down" means right.
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

// Key codes the key handler knows.
enum ZevKeyCode {
  // These are the Win32 virtual-key values, which differ from Qt's key numbers, so a Qt key has to
  // be translated before it is compared with them.
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
};

// Text-drawing flags of GetTextFormat.
enum ZevTextFormat {
  // The flags are combined with OR: centred both ways on one line is 1 | 4 | 0x20 = 0x25. DT_LEFT
  // is 0 and cannot be tested with &; left is the absence of DT_CENTER and DT_RIGHT.
  DT_LEFT = 0,
  DT_CENTER = 1,
  DT_RIGHT = 2,
  DT_VCENTER = 4,
  DT_BOTTOM = 8,
  DT_SINGLELINE = 0x20,
};

// The defaults here are what ResizeRows and ResizeCols give new cells. Clear sets alignment 1 and
// pictureAlignment 0 instead, so a cleared cell is not the same as a new one.
struct CZevGridCell {
  std::string text;
  std::string fontName = "Arial";
  zb::PictureRef picture;
  uint32_t backColor = 0x80000005;
  uint32_t foreColor = 0x80000008;
  int16_t alignment = 9;
  int16_t pictureAlignment = 7;
  int32_t customColors = 0;
};

struct CZevGridRow {
  std::vector<CZevGridCell> cells;
};

struct CZevGridColumn {
  // ColWidthPx also returns this default for a column outside the array, so changing it changes
  // both.
  int32_t width = 100;
  int16_t alignment = 9;
  int16_t fixedAlignment = 9;
};

// QWidget has to stay the first base class, because Qt's meta-object compiler requires the QObject
// side to come first.
class CZevGridCtrl : public QWidget, public zb::IComponent {
  Q_OBJECT
public:
  explicit CZevGridCtrl(QWidget* parent = nullptr);
  ~CZevGridCtrl() override;

  static const zb::ClassInfo& ClassInformation();

  // Whether a grid of that many rows and columns can be held; other counts are not taken over.
  static bool CountsFit(int64_t rows, int64_t cols) {
    // The product is taken in 64 bits, since a million by a million would overflow 32. Each count
    // may reach 1,000,000, but together they are held to 4,000,000 cells: 1,000,000 rows fit with
    // 4 columns and not with 5.
    return rows >= 0 && cols >= 0 && rows <= 1000000 && cols <= 1000000 && rows * cols <= 4000000;
  }

  // IComponent
  int32_t Invoke(int32_t dispid, zb::InvokeKind kind, const std::vector<zb::Variant>& args,
                 zb::Variant* result) override;
  const zb::ClassInfo& GetClassInfo() const override { return ClassInformation(); }
  // The cookie returned identifies the sink and is what Unadvise expects back.
  uint32_t Advise(zb::IEventSink* sink) override { return m_events.Advise(sink); }
  void Unadvise(uint32_t cookie) override { m_events.Unadvise(cookie); }
  int32_t Load(const std::vector<uint8_t>& stream) override;
  int32_t Save(std::vector<uint8_t>& stream) override;
  int32_t InitNew() override;
  bool IsDirty() const override { return m_modified; }
  // The cast matters because the class has two bases: a void* must hold the QWidget address for a
  // receiver to cast it back to QWidget*.
  void* Window() override { return static_cast<QWidget*>(this); }

  // Drawing and layout.
  void OnDraw(QPainter& dc, const QRect& bounds);
  int GetTextFormat(int row, int col, const std::string& displayed) const;
  int EffectiveAlignment(int row, int col) const;
  void CountVisibleCells();
  int32_t UpdateHScrollBar(int w);
  int32_t UpdateVScrollBar(int h);
  int32_t GetMaxLeftCol(int w) const;
  int32_t GetMaxTopRow(int h) const;
  int32_t PageLeftCols(int w) const;
  int32_t PageRightCols(int w) const;
  int32_t PageUpRows(int h) const;
  int32_t PageDownRows(int h) const;
  void RefreshGrid();
  void InvalidateIfRedraw();
  void OnSize(int w, int h);
  void OnTimer(int id);
  void ResetSizeHistory();

  // Input.
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnMouseMove(int x, int y);
  void OnKeyDown(int key);
  void OnHScroll(int code, int pos);
  void OnVScroll(int code, int pos);

  // The client area: the window less its shown scroll bars.
  QSize ClientSize() const;
  // Pixels per logical inch, horizontally and vertically.
  int ResolutionX() const;
  int ResolutionY() const;

  // State the tests look at.
  int shownCols() const { return m_shownCols; }
  int fullyShownCols() const { return m_fullCols; }
  int shownRows() const { return m_shownRows; }
  int fullyShownRows() const { return m_fullRows; }
  int resizeState() const { return m_resizeState; }
  // Counts repaint requests, not paints: Qt may merge several update() calls into one paint event.
  int invalidateCount() const { return m_invalidateCount; }
  int paintedCells() const { return m_paintedCells; } // cells the last paint drew
  int hScrollUpdates() const { return m_hScrollUpdates; }
  int vScrollUpdates() const { return m_vScrollUpdates; }
  const std::vector<int32_t>& widthHistory() const { return m_wHist; }
  QScrollBar* horizontalBar() const { return m_hBar; }
  QScrollBar* verticalBar() const { return m_vBar; }
  bool horizontalBarShown() const { return m_hShown; }
  bool verticalBarShown() const { return m_vShown; }
  int32_t colWidthPixels(int col) const { return ColWidthPx(col); }
  int32_t rowHeightPixels(int row) const { return RowHeightPx(row); }

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  // Property setters (the dispatch interface's writes).
  void PutRows(int32_t v);
  void PutCols(int32_t v);
  void PutFixedRows(int32_t v);
  void PutFixedCols(int32_t v);
  void PutTopRow(int32_t v);
  void PutLeftCol(int32_t v);
  void PutRow(int32_t v);
  void PutCol(int32_t v);
  void PutSort(int16_t v);
  void PutFormatString(const std::string& v);
  // A 16-bit index reaches no further than row 32767; appending with 0 has no such limit, because
  // the target then comes from m_rows.
  void AddItem(const std::string& item, int16_t index);
  void RemoveItem(int32_t index);
  void Clear();
  // Defined in ZevGridCtrl.cpp and instantiated there for int32_t, int16_t, uint32_t and bool;
  // another type fails at link time when used from a different source.
  template <typename T> void PutScalar(T& field, T v);

  void ResizeRows(int32_t rows);
  void ResizeCols(int32_t cols);
  void SizeArrays();
  void SendSizeMessage();
  void SortRows();
  // Expects both rows to have a cell in column s_mouseCol, which SortRows verifies beforehand.
  int CompareGridRows(const CZevGridRow& a, const CZevGridRow& b) const;
  bool HitTest(int x, int y, int32_t& col, int32_t& row);
  void LayoutBars();
  void SetBarRange(bool horizontal, int min, int max);
  void SetBarPos(bool horizontal, int pos);
  void OnScroll(bool horizontal, int code, int pos);
  void OnBarAction(bool horizontal, int action);
  void SizeStep(bool width, int v);

  int32_t Invoke2(const zb::MemberInfo& m, int32_t dispid, bool put,
                  const std::vector<zb::Variant>& args, zb::Variant* result);

  // Cells and sizes with a guard for indexes outside the arrays.
  CZevGridCell* Cell(int32_t row, int32_t col);
  const CZevGridCell* Cell(int32_t row, int32_t col) const;
  // Gives nullptr when the current cell lies outside the table, for instance after the last row
  // was removed, so callers have to test it.
  CZevGridCell* CurrentCell() { return Cell(m_row, m_col); }
  int32_t ColWidthPx(int32_t col) const;
  int32_t RowHeightPx(int32_t row) const;
  int32_t NumRows() const; // rows that exist in every array
  int32_t NumCols() const;

  // Values shared by every grid of the process.
  static int32_t s_mouseRow;
  // Doubles as the sort key: PutSort copies the current column into it before sorting, which
  // overwrites the value for every other grid as well.
  static int32_t s_mouseCol;
  static int16_t s_sort;

  std::vector<CZevGridRow> m_rowData;
  // Runs parallel to m_rowData, one height in pixels per row, with 17 for rows that ResizeRows
  // adds.
  std::vector<int32_t> m_heights;
  std::vector<CZevGridColumn> m_columns;

  int32_t m_resizeState = 0;
  int32_t m_dragRow = 0, m_dragRowTop = 0, m_dragCol = 0, m_dragColLeft = 0;
  int32_t m_dragX = -1, m_dragY = -1;

  // The counts start at 2 while the arrays are still empty; SizeArrays or the count setters fill
  // them, and until then NumRows and NumCols return 0.
  int32_t m_rows = 2, m_cols = 2, m_fixedRows = 1, m_fixedCols = 1;
  int32_t m_scrollBars = 3, m_focusRect = 1, m_selectionMode = 0, m_allowUserResizing = 0;
  bool m_allowBigSelection = false, m_wordWrap = false;
  // Row and column 1 are the first cell after the single fixed row and column, the same place
  // SizeArrays chooses from the fixed counts.
  int32_t m_topRow = 1, m_leftCol = 1, m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
  uint32_t m_backColor = 0x80000005, m_foreColor = 0x80000008;
  uint32_t m_backColorFixed = 0x8000000F, m_foreColorFixed = 0x80000012;
  uint32_t m_backColorSel = 0x8000000D, m_foreColorSel = 0x8000000E;
  uint32_t m_backColorBkg = 0x808080;
  bool m_redraw = true;
  int32_t m_mergeCells = 0;
  static constexpr uint32_t kGridLineColor = 0xC0C0C0;

  int32_t m_shownCols = 0, m_fullCols = 0, m_shownRows = 0, m_fullRows = 0;

  bool m_inSize = false;
  std::deque<std::pair<int, int>> m_sizeQueue;
  int32_t m_wRepeat = 0, m_hRepeat = 0;
  std::vector<int32_t> m_wHist{0}, m_hHist{0};
  QTimer m_sizeTimer;

  // Framework part of the stored properties.
  uint32_t m_loadedVersion = 0x00010000;
  int32_t m_extentX = 238, m_extentY = 291;
  std::string m_stockText;
  uint32_t m_stockFore = 0, m_stockBack = 0xC0C0C0;
  // Set by RefreshGrid and reported by IsDirty, so a setter that skips RefreshGrid leaves its
  // change out of the dirty state.
  bool m_modified = false;
  int32_t m_readyState = 0;

  // Both bars are created as children of the grid, so Qt deletes them with it and the destructor
  // has nothing to free.
  QScrollBar* m_hBar = nullptr;
  QScrollBar* m_vBar = nullptr;
  bool m_hShown = false, m_vShown = false;
  zb::EventSource m_events;
  // InvalidateIfRedraw raises it only while m_redraw is on, whereas RemoveItem and Clear raise it
  // and repaint regardless.
  int m_invalidateCount = 0;
  int m_paintedCells = 0;
  int m_hScrollUpdates = 0, m_vScrollUpdates = 0;
};
