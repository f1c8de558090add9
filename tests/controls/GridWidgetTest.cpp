// The grid as a widget: clicks, keys, scrolling, mouse resizing, the events 70 to 73, the
// scroll bars and the size handling.

#include "GridTestSupport.h"

#include <QScrollBar>
#include <QTest>

namespace {

// Records the events a grid fires, and the current cell when 71 arrives.
class Recorder : public zb::IEventSink {
public:
  // Keeps a reference to the wrapper, so the wrapper has to outlive the recorder.
  explicit Recorder(CZevGrid& g) : m_grid(g) {}
  void OnEvent(int32_t dispid, const std::vector<zb::Variant>& args) override {
    events.push_back(dispid);
    EXPECT_TRUE(args.empty());
    // The cell is read inside the handler, which shows whether the control had already set it when
    // it fired the event.
    if (dispid == ZG_EVENT_ROWCOLCHANGE)
      cellAt71 = {m_grid.GetRow(), m_grid.GetCol(), m_grid.GetRowSel(), m_grid.GetColSel()};
  }
  std::vector<int32_t> events;
  std::vector<int32_t> cellAt71;

private:
  CZevGrid& m_grid;
};

// The events of one move, in the order they are fired: 72 for leaving the old cell, then 71 and 70
// for entering the new one.
const std::vector<int32_t> kMove = {72, 71, 70};

// The centre of a cell in the control's coordinates while nothing is scrolled.
QPoint CellPoint(int row, int col) {
  // Default cells are 100 × 17 pixels, so cell (3, 2) gives (250, 59). The point lies far enough
  // from the cell's borders for the control's narrow frame not to matter.
  return QPoint(100 * col + 50, 17 * row + 8);
}

} // namespace

// A shown 10 × 10 grid with one fixed row and column and a recorder attached. Its columns take
// 1000 pixels in a control 400 wide, its rows 170 in a height of 300, so it scrolls sideways only.
// The recorder is attached last, which keeps whatever Fill causes out of the recorded events.
class GridWidget : public GridTest {
protected:
  void SetUp() override {
    GridTest::SetUp();
    Fill(10, 10, 1, 1);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    ctrl->repaint(); // the layout counts of the last paint serve keys and mouse
    rec = std::make_unique<Recorder>(grid);
    cookie = ctrl->Advise(rec.get());
  }
  // The recorder is a member of this derived class and is destroyed before the host and its
  // control, so it must be detached while both still exist.
  void TearDown() override { ctrl->Unadvise(cookie); }

  void Click(QPoint p) { QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, p); }

  std::unique_ptr<Recorder> rec;
  uint32_t cookie = 0;
};

// The current cell starts at (1, 1). The selection end must follow the click too, hence four
// values in cellAt71.
TEST_F(GridWidget, ClickFiresLeaveThenTheTwoEnterEventsWithTheNewCellSet) {
  Click(CellPoint(3, 2));
  EXPECT_EQ(rec->events, kMove);
  EXPECT_EQ(rec->cellAt71, (std::vector<int32_t>{3, 2, 3, 2}));
  EXPECT_EQ(grid.GetMouseRow(), 3);
  EXPECT_EQ(grid.GetMouseCol(), 2);
}

struct ClickCase {
  const char* name;
  int mode;
  QPoint point;
  bool moves;
};
// GoogleTest finds this by argument lookup when it prints a parameter; otherwise it would dump the
// struct's bytes, pointer included.
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class GridClick : public GridWidget, public ::testing::WithParamInterface<ClickCase> {};

// The events are compared as a whole list, so the test also requires that setting the mode, Row
// and Col from code fires nothing.
TEST_P(GridClick, MovesOnlyWhereTheSelectionModeAllows) {
  const ClickCase& c = GetParam();
  grid.SetSelectionMode(c.mode);
  grid.SetRow(2);
  grid.SetCol(2);
  Click(c.point);
  EXPECT_EQ(rec->events, c.moves ? kMove : std::vector<int32_t>{});
}

// The current cell is (2, 2) in each case. Mode 1 moves only when the row changes, mode 2 only
// when the column does, and mode 7 not at all. The cells end at y = 170 and x = 1000, so y = 190
// and x = 1050 hit none; the latter is also outside the control's 400 pixels, but the click is
// sent to it directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridClick,
    ::testing::Values(ClickCase{"CurrentCell", 0, CellPoint(2, 2), false},
                      ClickCase{"FixedRow", 0, CellPoint(0, 3), false},
                      ClickCase{"FixedColumn", 0, CellPoint(4, 0), false},
                      ClickCase{"BelowTheLastRow", 0, QPoint(150, 17 * 10 + 20), false},
                      ClickCase{"RightOfTheLastColumn", 2, QPoint(1050, 40), false},
                      ClickCase{"ByRowOtherColumn", 1, CellPoint(2, 4), false},
                      ClickCase{"ByRowOtherRow", 1, CellPoint(5, 2), true},
                      ClickCase{"ByColumnOtherRow", 2, CellPoint(5, 2), false},
                      ClickCase{"ByColumnOtherColumn", 2, CellPoint(5, 3), true},
                      ClickCase{"UnknownMode", 7, CellPoint(5, 3), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting from (1, 1), a click on (4, 3) takes only the row and ends at (4, 1).
TEST_F(GridWidget, ByRowClickKeepsTheColumn) {
  grid.SetSelectionMode(1);
  Click(CellPoint(4, 3));
  EXPECT_EQ(grid.GetRow(), 4);
  EXPECT_EQ(grid.GetCol(), 1);
}

// ---- keys -------------------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  Qt::Key key;
  int row, col;             // start
  int expectRow, expectCol; // afterwards
};
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class GridKey : public GridWidget, public ::testing::WithParamInterface<KeyCase> {};

// The three move events are expected even when the key leaves the cell where it is, as in the
// cases that start at the first or last cell. The selection end always ends up on the current
// cell.
TEST_P(GridKey, MovesTheCurrentCellAndFiresTheMoveEvents) {
  const KeyCase& c = GetParam();
  grid.SetRow(c.row);
  grid.SetCol(c.col);
  QTest::keyClick(ctrl, c.key);
  EXPECT_EQ(rec->events, kMove);
  EXPECT_EQ(grid.GetRow(), c.expectRow);
  EXPECT_EQ(grid.GetCol(), c.expectCol);
  EXPECT_EQ(grid.GetRowSel(), c.expectRow);
  EXPECT_EQ(grid.GetColSel(), c.expectCol);
  EXPECT_TRUE(grid.GetColIsVisible(c.expectCol) || c.expectCol < grid.GetFixedCols());
}

// Keys stay within rows and columns 1 to 9. Home goes to column 1, the first scrollable one, and
// not to the fixed column 0; Home and End keep the row.
INSTANTIATE_TEST_SUITE_P(Cases, GridKey,
                         ::testing::Values(KeyCase{"Right", Qt::Key_Right, 1, 1, 1, 2},
                                           KeyCase{"Down", Qt::Key_Down, 1, 1, 2, 1},
                                           KeyCase{"Up", Qt::Key_Up, 3, 2, 2, 2},
                                           KeyCase{"LeftAtFirst", Qt::Key_Left, 1, 1, 1, 1},
                                           KeyCase{"UpAtFirst", Qt::Key_Up, 1, 1, 1, 1},
                                           KeyCase{"DownAtLast", Qt::Key_Down, 9, 1, 9, 1},
                                           KeyCase{"Home", Qt::Key_Home, 2, 6, 2, 1},
                                           KeyCase{"End", Qt::Key_End, 2, 1, 2, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// Beside the 100-pixel fixed column, less than 300 pixels remain, so column 9 can be seen only
// after LeftCol has moved on from 1.
TEST_F(GridWidget, EndScrollsTheLastColumnIntoView) {
  QTest::keyClick(ctrl, Qt::Key_End);
  EXPECT_EQ(grid.GetCol(), 9);
  EXPECT_GT(grid.GetLeftCol(), 1);
  EXPECT_TRUE(grid.GetColIsVisible(9));
  QTest::keyClick(ctrl, Qt::Key_Home);
  EXPECT_EQ(grid.GetLeftCol(), 1);
}

TEST_F(GridWidget, PageDownMovesByAPageOfRows) {
  grid.SetRows(40);
  // Paging uses the layout counts, which a paint normally refreshes. SetRows has just changed the
  // grid, so they are counted again here before the page size is asked for.
  ctrl->CountVisibleCells();
  const int page = ctrl->PageDownRows(ctrl->ClientSize().height());
  ASSERT_GT(page, 1);
  QTest::keyClick(ctrl, Qt::Key_PageDown);
  EXPECT_EQ(grid.GetRow(), 1 + page);
  EXPECT_TRUE(grid.GetRowIsVisible(grid.GetRow()));
  // Page up steps back by the rows that fit above the first shown row.
  const int up = ctrl->PageUpRows(ctrl->ClientSize().height());
  // The step was asked for after the page down because it depends on the row now shown first. The
  // result stops at row 1, below the fixed row.
  QTest::keyClick(ctrl, Qt::Key_PageUp);
  EXPECT_EQ(grid.GetRow(), std::max(1, 1 + page - up));
}

TEST_F(GridWidget, OtherKeysAreIgnored) {
  QTest::keyClick(ctrl, Qt::Key_A);
  QTest::keyClick(ctrl, Qt::Key_Tab);
  QTest::keyClick(ctrl, Qt::Key_Return);
  EXPECT_TRUE(rec->events.empty());
  EXPECT_EQ(grid.GetRow(), 1);
  EXPECT_EQ(grid.GetCol(), 1);
}

// ---- scrolling --------------------------------------------------------------------------------

TEST_F(GridWidget, ScrollBarArrowScrollsOneRowAndFiresScrollOnce) {
  grid.SetRows(60);
  ASSERT_TRUE(ctrl->verticalBarShown());
  QScrollBar* bar = ctrl->verticalBar();
  ASSERT_TRUE(bar->isVisible());
  // Four pixels above the lower end lies the down arrow. Press and release together must give one
  // step and one event 73.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                    QPoint(bar->width() / 2, bar->height() - 4));
  // The bar's value is the number of the first shown row itself, so both go from 1 to 2.
  EXPECT_EQ(grid.GetTopRow(), 2);
  EXPECT_EQ(rec->events, (std::vector<int32_t>{73}));
  EXPECT_EQ(bar->value(), 2);
}

TEST_F(GridWidget, ThumbTrackingMovesTheFirstRowAndFiresAtTheEndOnly) {
  grid.SetRows(60);
  // Taken after SetRows, so that only invalidations caused by the scrolling are counted.
  const int before = ctrl->invalidateCount();
  ctrl->OnVScroll(SB_THUMBTRACK, 20);
  ctrl->OnVScroll(SB_THUMBTRACK, 25);
  EXPECT_EQ(grid.GetTopRow(), 25);
  EXPECT_TRUE(rec->events.empty());
  EXPECT_EQ(ctrl->invalidateCount(), before);
  // Letting go of the thumb sends the position and then the end of the scroll; the two together
  // may fire 73 only once.
  ctrl->OnVScroll(SB_THUMBPOSITION, 25);
  ctrl->OnVScroll(SB_ENDSCROLL, 0);
  EXPECT_EQ(rec->events, (std::vector<int32_t>{73}));
  EXPECT_GT(ctrl->invalidateCount(), before);
  // The bounds: never before the fixed rows nor past the largest first row.
  ctrl->OnVScroll(SB_BOTTOM, 0);
  EXPECT_EQ(grid.GetTopRow(), ctrl->GetMaxTopRow(ctrl->ClientSize().height()));
  // Line up from the bottom, then the jump to the top, then one more line up that must stay at row
  // 1 and not reach the fixed row 0.
  ctrl->OnVScroll(SB_LINEUP, 0);
  ctrl->OnVScroll(SB_TOP, 0);
  ctrl->OnVScroll(SB_LINEUP, 0);
  EXPECT_EQ(grid.GetTopRow(), 1);
}

TEST_F(GridWidget, WritingTopRowFiresScrollEvenWhenLowered) {
  grid.SetRows(60);
  const int maxTop = ctrl->GetMaxTopRow(ctrl->ClientSize().height());
  // Row 1000 does not exist. The value is lowered to the largest first row, and as TopRow still
  // changes, 73 is fired.
  grid.SetTopRow(1000);
  EXPECT_EQ(grid.GetTopRow(), maxTop);
  EXPECT_EQ(rec->events, (std::vector<int32_t>{73}));
  grid.SetTopRow(maxTop); // unchanged: nothing
  EXPECT_EQ(rec->events.size(), 1u);
  // Horizontal scrolling by code adds one event as well.
  grid.SetLeftCol(3);
  EXPECT_EQ(grid.GetLeftCol(), 3);
  EXPECT_EQ(rec->events.size(), 2u);
}

TEST_F(GridWidget, BarsComeOnlyWhenTheCellsDoNotFit) {
  // 10 rows of 17 pixels fit the height, ten columns of 100 do not fit the width.
  EXPECT_FALSE(ctrl->verticalBarShown());
  EXPECT_TRUE(ctrl->horizontalBarShown());
  for (int c = 0; c < 10; ++c)
    grid.SetColWidth(c, 300); // 20 pixels
  // Ten columns of 20 pixels take 200 of the 400 pixels, so nothing is left to scroll and LeftCol
  // rests on the first column after the fixed one.
  EXPECT_FALSE(ctrl->horizontalBarShown());
  EXPECT_EQ(grid.GetLeftCol(), grid.GetFixedCols());
  // One scrollable column wider than the client: no bar either.
  grid.SetCols(2);
  grid.SetColWidth(1, 15000);
  EXPECT_FALSE(ctrl->horizontalBarShown());
  // 15000 twips are 1000 pixels at 96 dpi. As not even this one column fits, the largest first
  // column comes out as 2, one past the last column index.
  EXPECT_EQ(ctrl->GetMaxLeftCol(ctrl->ClientSize().width()), 2);
}

TEST_F(GridWidget, LayoutCountsAndVisibility) {
  grid.SetRows(60);
  ctrl->CountVisibleCells();
  const int h = ctrl->ClientSize().height();
  // Adding 16 before dividing by 17 rounds up, so a partly shown last row counts; the next check
  // rounds down and leaves it out. A height of 280, for example, leaves 263 pixels below the fixed
  // row: 16 rows shown, 15 of them fully.
  EXPECT_EQ(ctrl->shownRows(), (h - 17 + 16) / 17);
  EXPECT_EQ(ctrl->fullyShownRows(), (h - 17) / 17);
  // Row 1 is the first shown, so the shown rows are 1 to shownRows().
  EXPECT_FALSE(grid.GetRowIsVisible(1 + ctrl->shownRows()));
  EXPECT_TRUE(grid.GetRowIsVisible(ctrl->shownRows()));
  EXPECT_FALSE(grid.GetRowIsVisible(0)) << "fixed rows count as not visible";
  grid.SetTopRow(5);
  EXPECT_FALSE(grid.GetRowIsVisible(4));
  const int avail = h - 17;
  // With a height of 280 this gives 60 - 16 + 1 = 45, from where the 15 rows 45 to 59 fit
  // completely.
  EXPECT_EQ(ctrl->GetMaxTopRow(h), 60 - (avail + 16) / 17 + 1);
}

// ---- resizing with the mouse ------------------------------------------------------------------

TEST_F(GridWidget, ColumnDragStopsTenPixelsRightOfTheLeftEdge) {
  // Value 1 allows columns, 2 rows and 3 both.
  grid.SetAllowUserResizing(1);
  ctrl->OnMouseMove(199, 5); // the border between columns 1 and 2, within row 0
  ASSERT_EQ(ctrl->resizeState(), 1);
  ctrl->OnLButtonDown(199, 5);
  // Hovering over a column border gives state 1; pressing the button adds 16 to it for as long as
  // the drag lasts.
  EXPECT_EQ(ctrl->resizeState(), 17);
  ctrl->OnMouseMove(40, 5);
  ctrl->OnLButtonUp(40, 5);
  EXPECT_EQ(ctrl->resizeState(), 0);
  // Column 1 starts at x = 100, so releasing at 40 would make it 60 pixels less than nothing; the
  // width is held at 10.
  EXPECT_EQ(ctrl->colWidthPixels(1), 10);
  EXPECT_TRUE(rec->events.empty());
  // A wider drag sets the new width.
  ctrl->OnMouseMove(110, 5);
  ASSERT_EQ(ctrl->resizeState(), 1);
  ctrl->OnLButtonDown(110, 5);
  // No move comes between press and release, so the release position alone sets the width: 180 -
  // 100 = 80.
  ctrl->OnLButtonUp(180, 5);
  EXPECT_EQ(ctrl->colWidthPixels(1), 80);
}

TEST_F(GridWidget, BordersAreFoundOnlyWhereResizingIsAllowed) {
  grid.SetAllowUserResizing(1);
  ctrl->OnMouseMove(199, 40); // below row 0
  EXPECT_EQ(ctrl->resizeState(), 0);
  // y = 34 is the border between rows 1 and 2, at 2 × 17. The same point is found below once rows
  // are allowed.
  ctrl->OnMouseMove(50, 34); // a row border in column 0, rows not allowed
  EXPECT_EQ(ctrl->resizeState(), 0);
  grid.SetAllowUserResizing(2);
  ctrl->OnMouseMove(50, 34);
  EXPECT_EQ(ctrl->resizeState(), 2);
  ctrl->OnLButtonDown(50, 34);
  ctrl->OnLButtonUp(50, 20);
  // Row 1 starts at y = 17, so releasing at 20 would leave 3 pixels; rows have the same minimum of
  // 10 as columns.
  EXPECT_EQ(ctrl->rowHeightPixels(1), 10);
  grid.SetAllowUserResizing(3);
  ctrl->OnMouseMove(99, 10); // both a column border and within column 0: columns first
  EXPECT_EQ(ctrl->resizeState(), 1);
}

// ---- size handling ----------------------------------------------------------------------------

TEST_F(GridWidget, RepeatedSizesDoNotUpdateTheBarsAgainAndTheHistoryClears) {
  ctrl->OnSize(300, 200);
  // Read after the first call, which may update the bars; only the repeats must not.
  const int updates = ctrl->hScrollUpdates();
  ctrl->OnSize(300, 200);
  ctrl->OnSize(300, 200);
  EXPECT_EQ(ctrl->hScrollUpdates(), updates);
  EXPECT_EQ(ctrl->widthHistory().front(), 300);
  // The size timer clears the history.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return ctrl->widthHistory() == std::vector<int32_t>{0}; }, 10000))
      << "the history still starts with " << ctrl->widthHistory().front();
}

// The ten columns still do not fit, yet LeftCol returns from 4 to 1.
TEST_F(GridWidget, GrowingWidthBringsTheFirstColumnBack) {
  grid.SetLeftCol(4);
  ASSERT_EQ(grid.GetLeftCol(), 4);
  // With the history emptied, the client size passed next counts as growth although it has not
  // changed.
  ctrl->ResetSizeHistory();
  const QSize c = ctrl->ClientSize();
  ctrl->OnSize(c.width(), c.height());
  EXPECT_EQ(grid.GetLeftCol(), 1);
}
