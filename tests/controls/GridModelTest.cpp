// The grid's data model through its dispatch interface: Sort, FormatString, AddItem,
// RemoveItem, Clear, the alignment rules, twips and pixels, and indexes outside the grid.

#include "GridTestSupport.h"

using zb::Variant;

// ---- Sort -------------------------------------------------------------------------------------

struct SortCase {
  const char* name;
  std::vector<std::string> keys; // column 1 of rows 1.. (row 0 fixed)
  // Left empty when a case has no need of tie values; column 0 is then blank in each row.
  std::vector<std::string> ties; // column 0
  int sortCol;
  // In these cases odd values ascend, negative ones too, even values descend and 0 leaves the
  // order alone.
  int16_t sort;
  std::vector<std::string> expectedKeys;
};
void PrintTo(const SortCase& c, std::ostream* os) {
  *os << c.name;
}

class GridSort : public GridTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(GridSort, OrdersTheScrollableRows) {
  const SortCase& c = GetParam();
  const int n = static_cast<int>(c.keys.size());
  // One row more than there are keys, because row 0 is fixed and holds the header that must not
  // move.
  grid.SetRows(n + 1);
  grid.SetCols(3);
  grid.SetTextMatrix(0, 1, "header");
  for (int i = 0; i < n; ++i) {
    grid.SetTextMatrix(i + 1, 1, c.keys[i]);
    grid.SetTextMatrix(i + 1, 0, c.ties.empty() ? "" : c.ties[i]);
  }
  grid.SetCol(c.sortCol);
  // Writing Sort is the action itself: the rows are reordered at once by the current column. The
  // texts and Col must therefore be set before it.
  grid.SetSort(c.sort);
  EXPECT_EQ(Column(1, 1), c.expectedKeys);
  EXPECT_EQ(grid.GetTextMatrix(0, 1), "header") << "fixed rows stay";
  EXPECT_EQ(grid.GetSort(), c.sort);
}

// Empty keys go last in both directions. Keys compare as bytes, so "10" comes before "9" because
// '1' is less than '9'. The bytes are unsigned: 0xE9 is 233 and follows 'z' at 122, where a signed
// char would make it negative and put it first.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridSort,
    ::testing::Values(SortCase{"AscendingEmptyLast", {"b", "", "a"}, {}, 1, 1, {"a", "b", ""}},
                      SortCase{"DescendingEmptyLast", {"b", "", "a"}, {}, 1, 2, {"b", "a", ""}},
                      SortCase{"FiveAscends", {"b", "", "a"}, {}, 1, 5, {"a", "b", ""}},
                      SortCase{"SixDescends", {"b", "", "a"}, {}, 1, 6, {"b", "a", ""}},
                      SortCase{"NegativeOddAscends", {"b", "a"}, {}, 1, -1, {"a", "b"}},
                      SortCase{"BytesNotNumbers", {"9", "10"}, {}, 1, 1, {"10", "9"}},
                      SortCase{"UnsignedBytes", {"\xE9", "z"}, {}, 1, 1, {"z", "\xE9"}},
                      SortCase{
                          "TiesOnColumn0", {"k", "k", "k"}, {"3", "1", "2"}, 1, 1, {"k", "k", "k"}},
                      SortCase{"ZeroSortsNothing", {"b", "", "a"}, {}, 1, 0, {"b", "", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, SortBreaksTiesAscendingEvenWhenDescending) {
  grid.SetRows(4);
  grid.SetCols(2);
  const char* keys[] = {"k", "k", "a"};
  const char* ties[] = {"2", "1", "9"};
  for (int i = 0; i < 3; ++i) {
    grid.SetTextMatrix(i + 1, 1, keys[i]);
    grid.SetTextMatrix(i + 1, 0, ties[i]);
  }
  grid.SetCol(1);
  grid.SetSort(2);
  // Descending puts both "k" rows before "a". Between the two, column 0 still ascends, 1 before 2,
  // and the "a" row brings its 9 last.
  EXPECT_EQ(Column(0, 1), (std::vector<std::string>{"1", "2", "9"}));
  // Sorting column 0 breaks ties on column 1.
  for (int i = 0; i < 3; ++i) {
    grid.SetTextMatrix(i + 1, 0, "same");
    // Gives c, b, a down the rows, the reverse of the expected result, so only a working tie-break
    // can put them in order.
    grid.SetTextMatrix(i + 1, 1, std::string(1, static_cast<char>('c' - i)));
  }
  grid.SetCol(0);
  grid.SetSort(1);
  EXPECT_EQ(Column(1, 1), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(GridTest, SortSetsTheSharedKeyColumnAndLeavesRowHeights) {
  Fill(4, 3, 1, 1);
  grid.SetRowHeight(2, 600);
  const int32_t h2 = grid.GetRowHeight(2);
  grid.SetCol(2);
  grid.SetSort(2);
  // Sort leaves its key column in MouseCol, a value that all grids share (see
  // GridsShareMouseValuesAndSort).
  EXPECT_EQ(grid.GetMouseCol(), 2);
  // The height belongs to the position. Row 1 now shows the cells of the old row 3, but row 2 is
  // as high as before.
  EXPECT_EQ(grid.GetRowHeight(2), h2);
  EXPECT_EQ(grid.GetTextMatrix(1, 2), "3,2");
}

TEST_F(GridTest, SortZeroStillResetsTheSizeHistoryAndRepaints) {
  Fill(4, 3, 1, 1);
  ctrl->OnSize(333, 222);
  ctrl->OnSize(333, 222);
  // Counted after the two size calls, so that only a repaint caused by the Sort below can raise
  // it.
  const int repaints = ctrl->invalidateCount();
  grid.SetSort(0);
  EXPECT_EQ(grid.GetSort(), 0);
  // The history starts again from 0 with the client width as its only real entry.
  EXPECT_EQ(ctrl->widthHistory(), (std::vector<int32_t>{ctrl->ClientSize().width(), 0}));
  EXPECT_GT(ctrl->invalidateCount(), repaints);
  EXPECT_EQ(Column(1, 1), (std::vector<std::string>{"1,1", "2,1", "3,1"}));
}

TEST_F(GridTest, SortWithKeyColumnOutsideTheGridReordersNothing) {
  Fill(4, 1, 1, 0);
  grid.SetCol(0); // a grid of one column has no tie column
  grid.SetSort(2);
  EXPECT_EQ(Column(0, 1), (std::vector<std::string>{"3,0", "2,0", "1,0"}));
  grid.SetMouseCol(7);
  grid.SetCol(7);
  // Column 7 does not exist in this grid of one column. The sort has to come back without touching
  // cells outside the grid, and the row count stays 4.
  grid.SetSort(1);
  EXPECT_EQ(grid.GetRows(), 4);
}

// ---- FormatString -----------------------------------------------------------------------------

struct FormatCase {
  const char* name;
  std::string format;
  // One code for each of the four columns. 9 is what a column has before any alignment is set, so
  // it marks a column the format did not reach.
  std::vector<int16_t> alignments;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class GridFormat : public GridTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(GridFormat, SetsColumnAlignments) {
  const FormatCase& c = GetParam();
  // The columns must exist before the format is written, since fields beyond the last column are
  // dropped and do not add columns.
  grid.SetCols(4);
  grid.SetFormatString(c.format);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(grid.GetColAlignment(i), c.alignments[i]) << "column " << i;
  // The format works as a command: it is applied when written and reads back empty.
  EXPECT_EQ(grid.GetFormatString(), "");
}

// A field that is exactly <, ^ or > sets 1, 4 or 7, and any other field repeats the code before
// it. In ">|<x|a|b" the field "<x" is not a lone sign, so 7 carries to the end. A trailing bar
// opens one more field, which is why "^|" also sets column 1. Fields before the first sign leave
// their column at 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridFormat,
    ::testing::Values(FormatCase{"ThreeSigns", "<|^|>", {1, 4, 7, 9}},
                      FormatCase{"CaptionCarries", "<|Name|>", {1, 1, 7, 9}},
                      FormatCase{"TrailingBarCarries", "^|", {4, 4, 9, 9}},
                      FormatCase{"SignWithTextCarries", ">|<x|a|b", {7, 7, 7, 7}},
                      FormatCase{"BeforeFirstSignUnchanged", "a|<", {9, 1, 9, 9}},
                      FormatCase{"BeyondLastColumnIgnored", "<|<|<|<|<|>", {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- AddItem, RemoveItem, Clear ---------------------------------------------------------------

struct AddCase {
  const char* name;
  int rows;
  std::string item;
  // 0 appends. A positive index names the row to fill, and that row becomes the last one of the
  // grid.
  int index;
  int expectRows;
  int row;
  std::vector<std::string> texts; // columns 0..2 of that row afterwards
};
void PrintTo(const AddCase& c, std::ostream* os) {
  *os << c.name;
}

class GridAddItem : public GridTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(GridAddItem, SetsRowsAndFillsTheTargetRow) {
  const AddCase& c = GetParam();
  // Each cell starts with its own "row,column" text, so a cell that AddItem left alone can be told
  // from one it wrote.
  Fill(c.rows, 3, 1, 1);
  grid.AddItem(c.item, Variant::FromLong(c.index));
  EXPECT_EQ(grid.GetRows(), c.expectRows);
  for (int col = 0; col < 3; ++col)
    EXPECT_EQ(grid.GetTextMatrix(c.row, col), c.texts[col]) << "column " << col;
}

// AddItem does not insert. With 6 rows and index 2 the grid is cut to 3 rows and "x" goes into row
// 2, whose other cells keep "2,1" and "2,2". An empty field between tabs does overwrite its cell,
// and fields past the last column are dropped. Only the low 16 bits of the index count, so 0x10002
// means row 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridAddItem,
    ::testing::Values(AddCase{"AppendWithZero", 3, "a\tb", 0, 4, 3, {"a", "b", ""}},
                      AddCase{"TargetCutsRows", 6, "x", 2, 3, 2, {"x", "2,1", "2,2"}},
                      AddCase{"TrailingTabAddsNothing", 3, "a\t", 0, 4, 3, {"a", "", ""}},
                      AddCase{"EmptyFirstField", 2, "\tq", 1, 2, 1, {"", "q", "1,2"}},
                      AddCase{"FieldsBeyondColumns", 2, "a\tb\tc\td", 0, 3, 2, {"a", "b", "c"}},
                      AddCase{"Short16BitIndex", 2, "z", 0x10002, 3, 2, {"z", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, AddItemOnTheLastRowOnlyChangesTexts) {
  Fill(3, 2, 1, 1);
  std::vector<uint8_t> s;
  // Saving clears the modified flag that filling the grid has set; without it the IsDirty check at
  // the end would say nothing about AddItem.
  ctrl->Save(s);
  const int repaints = ctrl->invalidateCount();
  grid.AddItem("t", Variant::FromShort(2));
  // Index 2 is already the last of three rows, so the count does not change, and the new text
  // alone neither repaints nor marks the control modified.
  EXPECT_EQ(grid.GetRows(), 3);
  EXPECT_EQ(grid.GetTextMatrix(2, 0), "t");
  EXPECT_EQ(ctrl->invalidateCount(), repaints);
  EXPECT_FALSE(ctrl->IsDirty());
}

TEST_F(GridTest, AddItemWithANegativeIndexIsIgnored) {
  Fill(3, 2, 1, 1);
  grid.AddItem("t", Variant::FromShort(-4));
  EXPECT_EQ(grid.GetRows(), 3);
  EXPECT_EQ(grid.GetTextMatrix(2, 0), "2,0");
}

TEST_F(GridTest, RemoveItemMovesRowsUpAndKeepsTheCurrentRowInside) {
  Fill(5, 2, 1, 1);
  grid.SetRow(4);
  grid.SetRowHeight(2, 600); // heights belong to the position, not to the row's cells
  grid.RemoveItem(2);
  EXPECT_EQ(grid.GetRowHeight(2), 600);
  EXPECT_EQ(grid.GetRowHeight(3), 255);
  EXPECT_EQ(grid.GetRows(), 4);
  // The old row 2 is gone and rows 3 and 4 moved up by one, while the height 600 set above stayed
  // at position 2.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"0,0", "1,0", "3,0", "4,0"}));
  // Four rows are left, so the current row 4 would lie outside; it is pulled back to 3, and the
  // selection end with it.
  EXPECT_EQ(grid.GetRow(), 3);
  EXPECT_EQ(grid.GetRowSel(), 3);
  grid.RemoveItem(3);
  EXPECT_EQ(grid.GetRow(), 2);
  // Rows outside the grid are left alone.
  grid.RemoveItem(9);
  grid.RemoveItem(-1);
  EXPECT_EQ(grid.GetRows(), 3);
  // Removing repaints but does not mark the control modified.
  std::vector<uint8_t> saved;
  ctrl->Save(saved);
  const int repaints = ctrl->invalidateCount();
  grid.RemoveItem(1);
  EXPECT_FALSE(ctrl->IsDirty());
  EXPECT_GT(ctrl->invalidateCount(), repaints);
}

TEST_F(GridTest, ClearEmptiesCellsAndResetsAlignments) {
  Fill(3, 3, 1, 1);
  grid.SetRow(1);
  grid.SetCol(1);
  grid.SetCellFontName("Courier");
  grid.SetCellBackColor(0x123456);
  grid.SetColAlignment(1, 7);
  grid.SetRefCellPicture(std::make_shared<zb::PixmapPicture>(QPixmap(4, 4)));
  std::vector<uint8_t> s;
  ctrl->Save(s);
  grid.SetRow(1);
  grid.SetCol(1);
  grid.Clear();
  // The loop moves the current cell because cell alignment and picture are read through Row and
  // Col. A cleared cell has alignment 1, not the 9 that reads as the initial value elsewhere, so
  // Clear does not bring back a new grid's state.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(grid.GetTextMatrix(r, c), "");
      grid.SetRow(r);
      grid.SetCol(c);
      EXPECT_EQ(grid.GetCellAlignment(), 1);
      EXPECT_EQ(grid.GetCellPictureAlignment(), 0);
      EXPECT_EQ(grid.GetCellPicture(), nullptr);
    }
  // The alignments go to 0 for column 0, while column 1 keeps the 7 set above.
  EXPECT_EQ(grid.GetColAlignment(0), 0);
  EXPECT_EQ(grid.GetFixedAlignment(0), 0);
  EXPECT_EQ(grid.GetColAlignment(1), 7);
  // Font and back colour outlive Clear. Back to cell 1,1 first, since the loop above left the
  // current cell at 2,2.
  grid.SetRow(1);
  grid.SetCol(1);
  EXPECT_EQ(grid.GetCellFontName(), "Courier");
  EXPECT_EQ(grid.GetCellBackColor(), 0x123456u);
}

// ---- alignment and text format ----------------------------------------------------------------

struct AlignCase {
  // 9 means not set, so the next level decides.
  int16_t cell, column, fixed;
  int row; // 0 is a fixed row
  int expected;
};
void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << c.cell << "/" << c.column << "/" << c.fixed << " row " << c.row;
}

class GridAlignment : public GridTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(GridAlignment, EffectiveAlignmentFollowsCellThenFixedThenColumn) {
  const AlignCase& c = GetParam();
  // No fixed columns, so column 1 is fixed only in row 0, and the row alone selects which rule
  // applies.
  Fill(3, 2, 1, 0);
  grid.SetColAlignment(1, c.column);
  grid.SetFixedAlignment(1, c.fixed);
  grid.SetRow(c.row);
  grid.SetCol(1);
  // Applies to the current cell, so Row and Col have to be set before it.
  grid.SetCellAlignment(c.cell);
  EXPECT_EQ(ctrl->EffectiveAlignment(c.row, 1), c.expected);
}

// With 9/4/6 the fixed row 0 takes the fixed alignment 6 and row 1 takes the column's 4. With
// 9/4/9 even the fixed row falls through to the column. A cell's own 2 wins in both kinds of row,
// and 9 comes out only when no level sets anything.
INSTANTIATE_TEST_SUITE_P(Cases, GridAlignment,
                         ::testing::Values(AlignCase{2, 4, 6, 1, 2}, AlignCase{2, 4, 6, 0, 2},
                                           AlignCase{9, 4, 6, 0, 6}, AlignCase{9, 4, 6, 1, 4},
                                           AlignCase{9, 4, 9, 0, 4}, AlignCase{9, 9, 9, 1, 9}));

TEST_F(GridTest, TextFormatFlagsByAlignmentCode) {
  Fill(2, 1, 0, 0);
  // Codes 0 to 8 run left, centre, right in groups of three, each top, middle, bottom. In DT_
  // flags centre is 1, right 2, middle 4 and bottom 8, so code 7 gives 2 + 4 = 6. Code 9 comes out
  // here as centred both ways, 5.
  const int expected[10] = {0, 4, 8, 1, 5, 9, 2, 6, 10, 5};
  grid.SetRow(1);
  grid.SetCol(0);
  for (int16_t code = 0; code <= 9; ++code) {
    grid.SetCellAlignment(code);
    // The single-line flag is given only to text without a line break. A lone carriage return
    // counts as a break just as a line feed does.
    EXPECT_EQ(ctrl->GetTextFormat(1, 0, " 12"), expected[code] | DT_SINGLELINE) << code;
    EXPECT_EQ(ctrl->GetTextFormat(1, 0, " a\nb"), expected[code]) << code;
    EXPECT_EQ(ctrl->GetTextFormat(1, 0, " a\rb"), expected[code]) << code;
  }
}

// ---- units, colours, current cell -------------------------------------------------------------

TEST_F(GridTest, TwipsAndPixelsAt96Dpi) {
  // All numbers below depend on this: 1440 twips to the inch at 96 dpi make 15 twips a pixel. The
  // initial row height of 255 is thus 17 pixels and the column width of 1500 is 100.
  ASSERT_EQ(ctrl->ResolutionX(), 96);
  ASSERT_EQ(ctrl->ResolutionY(), 96);
  Fill(3, 3, 1, 1);
  EXPECT_EQ(grid.GetRowHeight(2), 255);
  EXPECT_EQ(grid.GetColWidth(0), 1500);
  grid.SetColWidth(1, 1500);
  EXPECT_EQ(ctrl->colWidthPixels(1), 100);
  grid.SetColWidth(1, 1000); // 66.6 pixels truncate to 66, which read as 990 twips
  EXPECT_EQ(ctrl->colWidthPixels(1), 66);
  EXPECT_EQ(grid.GetColWidth(1), 990);
  grid.SetRowHeight(1, 300);
  EXPECT_EQ(ctrl->rowHeightPixels(1), 20);
}

TEST_F(GridTest, CellBackColorZeroIsWhiteAndMarksTheCell) {
  Fill(3, 3, 1, 1);
  EXPECT_EQ(grid.GetCellBackColor(), 0x80000005u);
  grid.SetCellBackColor(0x80000005); // the value it has: not marked
  // 0 does not give black here: it reads back as white, 0xFFFFFF.
  grid.SetCellBackColor(0);
  EXPECT_EQ(grid.GetCellBackColor(), 0xFFFFFFu);
  grid.SetCellForeColor(0x0000FF);
  EXPECT_EQ(grid.GetCellForeColor(), 0x0000FFu);
}

TEST_F(GridTest, FixedCountsRaiseTheCurrentCell) {
  Fill(6, 6, 1, 1);
  grid.SetRowSel(1);
  // Row 1 would now be fixed, so Row and TopRow are raised to the first scrollable row, 3. RowSel
  // stays at 1, unlike ColSel, which follows FixedCols further down.
  grid.SetFixedRows(3);
  EXPECT_EQ(grid.GetRow(), 3);
  EXPECT_EQ(grid.GetTopRow(), 3);
  EXPECT_EQ(grid.GetRowSel(), 1);
  grid.SetFixedCols(2);
  EXPECT_EQ(grid.GetCol(), 2);
  EXPECT_EQ(grid.GetColSel(), 2);
  EXPECT_EQ(grid.GetLeftCol(), 2);
  // Writing Row with the current row while RowSel differs sets RowSel.
  grid.SetRow(3);
  EXPECT_EQ(grid.GetRowSel(), 3);
}

TEST_F(GridTest, TextArrayAddressesRowMajor) {
  Fill(3, 3, 1, 1);
  // The index is row times column count plus column: 7 is 2 * 3 + 1, and 5 below is 1 * 3 + 2.
  EXPECT_EQ(grid.GetTextArray(7), "2,1");
  grid.SetTextArray(5, "five");
  EXPECT_EQ(grid.GetTextMatrix(1, 2), "five");
}

TEST_F(GridTest, RedrawFalseMarksModifiedWithoutRepaint) {
  Fill(3, 3, 1, 1);
  std::vector<uint8_t> s;
  ctrl->Save(s);
  grid.SetRedraw(false);
  const int repaints = ctrl->invalidateCount();
  // Saved again after Redraw was switched off, so the modified flag checked below can come only
  // from the new text.
  ctrl->Save(s);
  grid.SetTextMatrix(1, 1, "new");
  EXPECT_EQ(ctrl->invalidateCount(), repaints);
  EXPECT_TRUE(ctrl->IsDirty());
  grid.SetRedraw(true);
  // Switching Redraw back on repaints at once, which shows the changes held back until then.
  EXPECT_GT(ctrl->invalidateCount(), repaints);
}

TEST_F(GridTest, IndexesOutsideTheGridAreIgnoredAndReadAsInitialValues) {
  Fill(3, 3, 1, 1);
  // Row and Col take values outside the grid. Reads through such a current cell give the initial
  // values, and writes through it are dropped.
  grid.SetRow(7);
  grid.SetCol(-2);
  EXPECT_EQ(grid.GetText(), "");
  EXPECT_EQ(grid.GetCellAlignment(), 9);
  EXPECT_EQ(grid.GetCellFontName(), "Arial");
  EXPECT_EQ(grid.GetCellBackColor(), 0x80000005u);
  grid.SetText("x");
  grid.SetCellAlignment(3);
  grid.SetCellBackColor(0x00FF00);
  grid.SetRefCellPicture(std::make_shared<zb::PixmapPicture>(QPixmap(2, 2)));
  EXPECT_EQ(grid.GetText(), "");
  EXPECT_EQ(grid.GetCellPicture(), nullptr);

  grid.SetTextMatrix(3, 0, "x");
  grid.SetTextMatrix(0, -1, "x");
  EXPECT_EQ(grid.GetTextMatrix(3, 0), "");
  EXPECT_EQ(grid.GetTextArray(-1), "");
  // Nine cells have the indexes 0 to 8, so 9 is the first one outside.
  EXPECT_EQ(grid.GetTextArray(9), "");
  grid.SetColWidth(5, 3000);
  EXPECT_EQ(grid.GetColWidth(5), 1500);
  EXPECT_EQ(grid.GetRowHeight(-1), 255);
  grid.SetColAlignment(3, 1);
  EXPECT_EQ(grid.GetColAlignment(3), 9);
  // Every cell is compared, because a dropped write must not have landed in a neighbour: row 0,
  // column -1 taken as a plain offset would hit another cell or memory before the first one.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(grid.GetTextMatrix(r, c), std::to_string(r) + "," + std::to_string(c));

  // Counts no grid can hold are not taken.
  grid.SetRows(-1);
  grid.SetCols(100000000);
  EXPECT_EQ(grid.GetRows(), 3);
  EXPECT_EQ(grid.GetCols(), 3);
  // No columns is a count the grid does take. Finding the row of a text index divides by the
  // column count, so this read must give an empty text and not divide by zero.
  grid.SetCols(0);
  EXPECT_EQ(grid.GetTextArray(0), "");
  grid.AddItem("a\tb", Variant::FromShort(0));
  // With no columns both fields have nowhere to go, yet the row is still appended.
  EXPECT_EQ(grid.GetRows(), 4);
}

TEST_F(GridTest, ShrinkingLeavesTheCurrentCellOutsideButHarmless) {
  Fill(6, 6, 1, 1);
  grid.SetRow(5);
  grid.SetCol(5);
  grid.SetRows(2);
  grid.SetCols(2);
  EXPECT_EQ(grid.GetRow(), 5);
  EXPECT_EQ(grid.GetText(), "");
  grid.SetText("lost");
  // Painting has to cope with a current cell that lies outside the grid.
  ctrl->repaint();
  grid.SetRows(6);
  grid.SetCols(6);
  // Growing again makes new, empty cells: neither the old "5,5" nor the text written while the
  // cell was outside comes back.
  EXPECT_EQ(grid.GetTextMatrix(5, 5), "");
}

TEST_F(GridTest, GridsShareMouseValuesAndSort) {
  CZevGridCtrl* other = new CZevGridCtrl(host.get());
  other->InitNew();
  // A second grid on the same host, driven through its own wrapper, to see which values belong to
  // one grid and which to all.
  CZevGrid second;
  second.Attach(other, other);
  grid.SetMouseRow(4);
  grid.SetSort(6);
  EXPECT_EQ(second.GetMouseRow(), 4);
  EXPECT_EQ(second.GetSort(), 6);
  second.SetMouseCol(3);
  EXPECT_EQ(grid.GetMouseCol(), 3);
  // The pointer over one grid sets what the other reads.
  ctrl->OnMouseMove(150, 20);
  // Columns are 100 pixels wide and rows 17 high at 96 dpi, so x 150 lies in column 1 and y 20 in
  // row 1.
  EXPECT_EQ(second.GetMouseRow(), 1);
  EXPECT_EQ(second.GetMouseCol(), 1);
  // Constructing a grid puts the mouse values back to 0; Sort keeps its value.
  delete new CZevGridCtrl(host.get());
  EXPECT_EQ(grid.GetMouseRow(), 0);
  EXPECT_EQ(grid.GetMouseCol(), 0);
  EXPECT_EQ(grid.GetSort(), 6);
}

TEST_F(GridTest, DispatchChecksArguments) {
  zb::Variant r;
  EXPECT_EQ(ctrl->Invoke(99, zb::DISPATCH_PROPERTYGET, {}, &r), zb::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(ctrl->Invoke(1, zb::DISPATCH_PROPERTYPUT, {}, &r), zb::DISP_E_BADPARAMCOUNT);
  // Member 43 is indexed, and a single argument is not enough to read it.
  EXPECT_EQ(ctrl->Invoke(43, zb::DISPATCH_PROPERTYGET, {Variant::FromLong(0)}, &r),
            zb::DISP_E_BADPARAMCOUNT);
  // A string is not converted, even when it spells a number, in line with Variant::getLong
  // refusing strings.
  EXPECT_EQ(ctrl->Invoke(1, zb::DISPATCH_PROPERTYPUT, {Variant::FromString("3")}, &r),
            zb::DISP_E_TYPEMISMATCH);
  // -525 is the ready state, which can only be read. A write is answered as if the member did not
  // exist, not with an error of its own.
  EXPECT_EQ(ctrl->Invoke(-525, zb::DISPATCH_PROPERTYPUT, {Variant::FromLong(1)}, &r),
            zb::DISP_E_MEMBERNOTFOUND);
  // Member 37 is the opposite case: it stands in the member table, but reading it is refused.
  EXPECT_EQ(ctrl->Invoke(37, zb::DISPATCH_PROPERTYGET, {}, &r), zb::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(ctrl->Invoke(-525, zb::DISPATCH_PROPERTYGET, {}, &r), zb::S_OK);
  // 4 is the standard ready state for complete.
  EXPECT_EQ(r.toLong(), 4);
  // A truth value and a 16-bit integer are taken for a long.
  EXPECT_EQ(ctrl->Invoke(1, zb::DISPATCH_PROPERTYPUT, {Variant::FromShort(5)}, &r), zb::S_OK);
  EXPECT_EQ(grid.GetRows(), 5);
}

TEST(GridMembers, TableListsEveryMemberAndEvent) {
  const zb::ClassInfo& info = CZevGridCtrl::ClassInformation();
  // The two loops below look up 45 and 5 ids, which together make up this count. A new member has
  // to be added both here and to one of them.
  EXPECT_EQ(info.memberCount, 50);
  for (int id = 1; id <= 45; ++id)
    EXPECT_NE(zb::FindMemberById(info, id, zb::MemberKind::Property), nullptr) << id;
  for (int id : {-525, -515, -513, -501, -517})
    EXPECT_NE(zb::FindMemberById(info, id, zb::MemberKind::Property), nullptr) << id;
  ASSERT_EQ(info.eventCount, 4);
  // Events are also checked by their place in the table, so reordering it fails here even if names
  // and ids still match.
  EXPECT_STREQ(info.events[0].name, "RowColChange");
  EXPECT_STREQ(info.events[2].name, "Scroll");
  EXPECT_EQ(zb::FindMember(info, "Scroll")->dispid, 73);
  EXPECT_EQ(zb::FindMember(info, "LeaveCell")->dispid, 72);
  const zb::MemberInfo* tm = zb::FindMember(info, "TextMatrix");
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->kind, zb::MemberKind::IndexedProperty);
  EXPECT_EQ(tm->paramCount, 2);
  EXPECT_TRUE(zb::FindMember(info, "ReadyState")->readOnly);
  // Spelled as NormalizeClassId returns it, upper case within braces, so it can be compared
  // directly with a normalised id.
  EXPECT_STREQ(info.classId, "{74212949-6366-11D4-AA46-00005A423437}");
}
