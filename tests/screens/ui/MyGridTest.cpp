// The base grid over a grid control: units, growth, columns, scrolling, the click filter, the
// focus partner and the cell font; the sort grid's header clicks.

#include "tests/screens/ui/GridUiSupport.h"

#include "platform/core/Profile.h"
#include "screens/GridPictures.h"
#include "screens/SortGrid.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Exercises the base grid and the sort grid over real controls on a shown window, so that clicks
// and focus changes pass through Qt's event handling. Two row numberings meet here: the matrix
// calls count the control's rows, while the cell text calls count data rows, which start below the
// fixed ones. The fixtures only attach a grid object to its control; base grid tests then set the
// size they need. The font test writes to the shared profile and has to clean up after itself.
class MyGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    zbtest::qtApp();
    host = std::make_unique<QWidget>();
    host->resize(700, 400);
    ctrl = NewGridCtrl(host.get(), QRect(0, 0, 500, 300));
    grid.Attach(ctrl, ctrl);
    host->show();
  }
  std::unique_ptr<QWidget> host;
  CZevGridCtrl* ctrl = nullptr;
  CMyGrid grid;
};

} // namespace

TEST_F(MyGridTest, PixelsAndTwipsTruncate) {
  // The numbers below hold only at 96 dots per inch, where a pixel is 1440 / 96 = 15 twips.
  ASSERT_EQ(grid.ResolutionX(), 96);
  grid.SetCols(3);
  grid.SetColWidthPixels(1, 10);
  EXPECT_EQ(grid.GetColWidth(1), 150);
  EXPECT_EQ(grid.GetColWidthPixels(1), 10);
  // 100 / 15 is 6.67; rounding would give 7 pixels, truncation gives 6.
  grid.SetColWidth(2, 100);
  EXPECT_EQ(grid.GetColWidthPixels(2), 6);
  grid.SetRowHeightPixels(0, 20);
  EXPECT_EQ(grid.GetRowHeight(0), 300);
  EXPECT_EQ(grid.GetRowHeightPixels(0), 20);
}

TEST_F(MyGridTest, CellTextGrowsTheGridAndKeepsTheScrollPosition) {
  grid.SetRows(30);
  grid.SetCols(9);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetTopRow(2);
  grid.SetLeftCol(2);
  ASSERT_EQ(grid.GetTopRow(), 2);
  ASSERT_EQ(grid.GetLeftCol(), 2);
  // Data row 35 is control row 36 below the one fixed row, so the grid must grow to 37 rows.
  grid.SetCellText(35, 2, "x");
  EXPECT_EQ(grid.GetRows(), 37);
  EXPECT_EQ(grid.GetTopRow(), 2);
  EXPECT_EQ(grid.GetLeftCol(), 2);
  EXPECT_EQ(grid.GetCellText(35, 2), "x");
  EXPECT_EQ(grid.GetTextMatrix(36, 2), "x");
  grid.SetCellText(0, 9, "y");
  EXPECT_EQ(grid.GetCols(), 10);
  EXPECT_EQ(grid.GetDataRowCount(), 36);
  // Row 0 is the fixed row, yet the first visible data row must come out as 0 and not -1.
  grid.SetTopRow(0);
  EXPECT_EQ(grid.GetFirstVisibleDataRow(), 0);
}

TEST_F(MyGridTest, DeleteColumnMovesTextsAndIgnoresColumnsOutside) {
  grid.SetRows(2);
  grid.SetCols(4);
  for (int c = 0; c < 4; ++c)
    grid.SetTextMatrix(1, c, std::string(1, char('a' + c)));
  // One before the first column, one just past the last and one far outside.
  for (int bad : {-1, 4, 9}) {
    grid.DeleteColumn(bad);
    EXPECT_EQ(grid.GetCols(), 4);
  }
  grid.DeleteColumn(3);
  EXPECT_EQ(grid.GetCols(), 3);
  // "c" moves from column 2 to column 1, while "a" to the left of the gap stays.
  grid.DeleteColumn(1);
  EXPECT_EQ(grid.GetCols(), 2);
  EXPECT_EQ(grid.GetTextMatrix(1, 0), "a");
  EXPECT_EQ(grid.GetTextMatrix(1, 1), "c");
}

TEST_F(MyGridTest, ScrollByStepsColumnsAndOneRow) {
  grid.SetRows(40);
  grid.SetCols(20);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetLeftCol(5);
  // To the left the distance does not count: -500 pixels still go back one column only.
  grid.ScrollBy(-500, 0);
  EXPECT_EQ(grid.GetLeftCol(), 4);
  // To the right a single pixel is enough for a whole column, as columns are not shown in part at
  // the left edge.
  grid.ScrollBy(1, 0);
  EXPECT_EQ(grid.GetLeftCol(), 5);
  grid.ScrollBy(150, 0); // two columns of 100 pixels reach 150
  EXPECT_EQ(grid.GetLeftCol(), 7);
  // Column 1 is the first one after the fixed column, so a step to the left has nowhere to go.
  grid.SetLeftCol(1);
  grid.ScrollBy(-1, 0);
  EXPECT_EQ(grid.GetLeftCol(), 1);
  grid.SetTopRow(1);
  grid.ScrollBy(0, 1);
  EXPECT_EQ(grid.GetTopRow(), 2);
  // The first step goes from row 2 to row 1, the second must stop there at the fixed row.
  grid.ScrollBy(0, -1);
  grid.ScrollBy(0, -1);
  EXPECT_EQ(grid.GetTopRow(), 1);
}

TEST_F(MyGridTest, ResetRowsAndHeaderAndCaptionCells) {
  grid.SetRows(9);
  grid.SetCols(6);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetRowHeightPixels(0, 24);
  // The height is taken from the header row, and ResetRows gives it to the row it leaves below the
  // header.
  grid.StoreRowHeight();
  EXPECT_EQ(grid.m_rowHeight, 24);
  grid.ResetRows();
  EXPECT_EQ(grid.GetRows(), 2);
  EXPECT_EQ(grid.GetCols(), 2);
  EXPECT_EQ(grid.GetRowHeightPixels(1), 24);
  // Returns the column it was given and widens the grid from 2 to 5 columns to reach it.
  EXPECT_EQ(grid.SetHeaderCell(4, "Head", 50), 4);
  EXPECT_EQ(grid.GetCols(), 5);
  EXPECT_EQ(grid.GetTextMatrix(0, 4), "Head");
  EXPECT_EQ(grid.GetColWidthPixels(4), 50);
  // Data row 3 is control row 4, hence 5 rows. The caption goes into column 0.
  grid.SetRowCaption(3, "Row 3");
  EXPECT_EQ(grid.GetRows(), 5);
  EXPECT_EQ(grid.GetCellText(3, 0), "Row 3");
}

TEST_F(MyGridTest, LeftClicksReachTheControlOnlyWhenColumnsAloneMayBeResized) {
  grid.SetRows(5);
  grid.SetCols(5);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  for (int mode : {0, 1, 2, 3}) {
    ctrl->Invoke(DISPID_ZG_ALLOWUSERRESIZING, zb::DISPATCH_PROPERTYPUT,
                 {zb::Variant::FromLong(mode)}, nullptr);
    // The current cell starts from (1, 1) in each round. The click at x 250 falls in column 2, so
    // a click that gets through moves it.
    grid.SetRow(1);
    grid.SetCol(1);
    QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, QPoint(250, 60));
    EXPECT_EQ(grid.GetRow() != 1 || grid.GetCol() != 1, mode == 1) << mode;
  }
}

TEST_F(MyGridTest, FocusGoesOnToThePartner) {
  auto* partner = new QLineEdit(host.get());
  partner->setGeometry(520, 10, 100, 20);
  partner->show();
  grid.SetFocusPartner(partner);
  // A widget has the keyboard focus only in the active window, so hasFocus would be false without
  // this.
  host->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
  ctrl->setFocus(Qt::TabFocusReason);
  // Runs pending events first, so that a hand-over that was queued has happened before the check.
  QApplication::processEvents();
  EXPECT_TRUE(partner->hasFocus());
}

TEST_F(MyGridTest, CellFontFromTheProfileOncePerGrid) {
  zb::profile().writeString("Systemdata", "FontName", "Courier");
  zb::profile().writeInt("Systemdata", "FontCharSet", 128);
  EXPECT_EQ(CellFontCharSet(), 128);
  // 128 is taken as it is, while 3 is not accepted and comes back as 1.
  zb::profile().writeInt("Systemdata", "FontCharSet", 3);
  EXPECT_EQ(CellFontCharSet(), 1);
  // A face that is not installed is drawn as Liberation Sans; an installed one as itself.
  EXPECT_EQ(CreateCellFont().family(), "Liberation Sans");
  zb::profile().writeString("Systemdata", "FontName", "Liberation Mono");
  EXPECT_EQ(CreateCellFont().family(), "Liberation Mono");
  zb::profile().writeString("Systemdata", "FontName", "Courier");
  grid.SetRows(2);
  grid.SetCols(2);
  grid.SetCellText(0, 1, "x");
  // The cell keeps the face name from the profile, even where another face is drawn for it.
  EXPECT_EQ(grid.GetCellFontName(), "Courier");
  zb::profile().writeString("Systemdata", "FontName", "Other");
  grid.SetCellText(0, 0, "y");
  EXPECT_EQ(grid.GetCellFontName(), "Courier"); // cached
  grid.ClearFontCache();
  grid.SetCellText(0, 0, "z");
  EXPECT_EQ(grid.GetCellFontName(), "Other");
  // The test uses no ASSERT, so this cleanup is reached after a failed check too.
  zb::profile().deleteSection("Systemdata");
}

TEST(GridPictures, SizesOfTheBitmaps) {
  zbtest::qtApp();
  struct Case {
    int bitmap, w, h;
  } cases[] = {{BMP_CHECKED, 12, 12},        {BMP_UNCHECKED, 12, 12}, {BMP_CHECKED_GREY, 13, 13},
               {BMP_UNCHECKED_GREY, 13, 13}, {BMP_SORT_UP, 15, 11},   {BMP_SORT_DOWN, 15, 11},
               {BMP_SORT_NONE, 15, 11}};
  for (const Case& c : cases) {
    zb::PictureRef p = MakeGridPicture(c.bitmap);
    ASSERT_TRUE(p) << c.bitmap;
    // NativeImage hands out an untyped pointer; the cast relies on the picture being held as a
    // QPixmap.
    const QPixmap* pm = static_cast<const QPixmap*>(p->NativeImage());
    EXPECT_EQ(pm->size(), QSize(c.w, c.h)) << c.bitmap;
  }
  // A number that is none of the grid's bitmaps gives an empty picture.
  EXPECT_FALSE(MakeGridPicture(1));
}

// The application object exists before the grid's pictures are made.
struct AppFirst {
  AppFirst() { zbtest::qtApp(); }
};

// Columns and rows as wide and high as the control takes (some 143 million pixels each): the
// sizes and positions the grid hands out are summed in 64 bits and stay within the bound, never
// wrapping round to small or negative values.
TEST_F(MyGridTest, TheWidestColumnsAndRowsDoNotWrapRound) {
  grid.SetRows(32);
  grid.SetCols(32);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  // INT32_MAX twips are 143165576 pixels. 32 such columns make 4581298432, which is beyond even an
  // unsigned 32-bit number.
  for (int c = 0; c < 32; ++c)
    grid.SetColWidth(c, INT32_MAX);
  for (int r = 0; r < 32; ++r)
    grid.SetRowHeight(r, INT32_MAX);
  ASSERT_GT(grid.GetColWidthPixels(0), 100000000);
  ASSERT_GT(grid.GetRowHeightPixels(0), 100000000);
  QSize total, scrolled;
  grid.GetTotalSizePixels(total);
  grid.GetScrolledSizePixels(scrolled);
  EXPECT_EQ(total, QSize(BoundPixels(INT64_MAX), BoundPixels(INT64_MAX)));
  EXPECT_EQ(scrolled, total);
  int width = 0, height = 0;
  grid.GetUsedExtentPixels(width, height);
  EXPECT_GE(width, grid.GetColWidthPixels(0));
  EXPECT_GE(height, grid.GetRowHeightPixels(0));
  CCellRect rect{};
  // Data row 30 is control row 31, the last one, so nearly the whole height lies above it.
  grid.GetDataRowRect(30, rect);
  EXPECT_GE(rect.top, grid.GetRowHeightPixels(0));
  EXPECT_GE(rect.bottom, rect.top);
  // 16 columns of 143165576 pixels reach INT32_MAX pixels: the left column moves by 16.
  grid.ScrollBy(INT32_MAX, 0);
  // 15 columns give 2147483640 pixels, 7 short of INT32_MAX, so a sixteenth is needed: 1 + 16 =
  // 17.
  EXPECT_EQ(grid.GetLeftCol(), 17);
  // The value is clamped, not cut off: the low 32 bits of this number are all 0.
  EXPECT_EQ(BoundPixels(-(int64_t(1) << 40)), -(1 << 28));
  EXPECT_EQ(BoundPixels(12345), 12345);
}

// Base classes are constructed in the order listed and before the members, so AppFirst runs before
// the grid member is made. SetUp would be too late for that.
class SortGridTest : public AppFirst, public ::testing::Test {
protected:
  void SetUp() override {
    zbtest::qtApp();
    host = std::make_unique<QWidget>();
    host->resize(700, 400);
    ctrl = NewGridCtrl(host.get(), QRect(0, 0, 600, 300));
    grid.Attach(ctrl, ctrl);
    grid.SetRows(4);
    grid.SetCols(4);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    // Columns 1 to 3 each sort the rows differently: ascending they give b c a, c a b and b a c.
    const char* rows[3][4] = {{"a", "3", "y", "2"}, {"b", "1", "z", "1"}, {"c", "2", "x", "3"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        grid.SetTextMatrix(r + 1, c, rows[r][c]);
    host->show();
  }
  std::vector<std::string> Column(int c) {
    return {grid.GetTextMatrix(1, c), grid.GetTextMatrix(2, c), grid.GetTextMatrix(3, c)};
  }
  // Reading a header picture moves the current cell, so a test that checks the current cell has to
  // set it afterwards.
  zb::PictureRef Header(int c) {
    grid.SetRow(0);
    grid.SetCol(c);
    return grid.GetCellPicture();
  }
  // Aims at the middle of a 100 pixel column, well away from the borders, where clicks do not
  // sort.
  void ClickHeader(int col) {
    QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, QPoint(100 * col + 50, 8));
  }
  std::unique_ptr<QWidget> host;
  CZevGridCtrl* ctrl = nullptr;
  CSortGrid grid;
};

TEST_F(SortGridTest, HeaderClicksSortAndMoveThePictures) {
  ClickHeader(2); // before a reset clicks are the base grid's: nothing sorts
  EXPECT_EQ(Column(2), (std::vector<std::string>{"y", "z", "x"}));
  grid.SetRow(0);
  grid.SetCol(0);
  // From here on header clicks sort, and column 0 carries the ascending picture.
  grid.ResetSort();
  EXPECT_EQ(Header(0), grid.m_pictures[0]);
  // Puts the current cell away from (1, 1), so that finding it there later is the work of the
  // sort.
  grid.SetRow(2);
  grid.SetCol(3);
  ClickHeader(2);
  EXPECT_EQ(grid.GetRow(), 1); // the current cell after a sort
  EXPECT_EQ(grid.GetCol(), 1);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"x", "y", "z"}));
  // Picture 0 stands for ascending, 1 for descending and 2 for a column that is not the sort
  // column.
  EXPECT_EQ(Header(2), grid.m_pictures[0]);
  EXPECT_EQ(Header(0), grid.m_pictures[2]);
  // A second click on the same column turns the direction round; a click on another column starts
  // ascending again.
  ClickHeader(2);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"z", "y", "x"}));
  EXPECT_EQ(Header(2), grid.m_pictures[1]);
  // The rows already stand in the order b a c, so here the pictures show that the sort column
  // changed.
  ClickHeader(3);
  EXPECT_EQ(Column(3), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Header(3), grid.m_pictures[0]);
  EXPECT_EQ(Header(2), grid.m_pictures[2]);
}

TEST_F(SortGridTest, ClicksOnBordersOrOutsideDoNotSort) {
  grid.ResetSort();
  // Column 1 holds 3, 1, 2, an order that a sort by either column beside the clicked edge would
  // change.
  const std::vector<std::string> before = Column(1);
  for (int x : {200, 199, 202}) // the right edge of column 1, one left of it, two right of it
    QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, QPoint(x, 8));
  QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, QPoint(200, 250)); // below the rows
  EXPECT_EQ(Column(1), before);
  // Column 0 is what ResetSort left, so no click has chosen a sort column.
  EXPECT_EQ(grid.m_sortCol, 0);
}
