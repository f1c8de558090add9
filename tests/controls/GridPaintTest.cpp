// What the grid paints, read back from the rendered image at a few pixels.

#include "GridTestSupport.h"

#include <QImage>
#include <QTest>

namespace {
constexpr int kColW = 40; // pixels (600 twips at 96 dpi)
constexpr int kRowH = 17;

// Cell rectangles as painted: 2 pixels in from the control's corner.
QRect CellRect(int row, int col) {
  return QRect(2 + kColW * col, 2 + kRowH * row, kColW, kRowH);
}

bool HasDarkPixel(const QImage& img, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() < 110 && c.green() < 110 && c.blue() < 110)
        return true;
    }
  return false;
}
} // namespace

class GridPaint : public GridTest {
protected:
  void SetUp() override {
    GridTest::SetUp();
    grid.SetRows(10);
    grid.SetCols(10);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int c = 0; c < 10; ++c)
      grid.SetColWidth(c, 600);
  }
  QImage Render() { return ctrl->grab().toImage(); }
  QColor At(const QImage& img, QRect cell, int dx, int dy) {
    return img.pixelColor(cell.left() + dx, cell.top() + dy);
  }
};

TEST_F(GridPaint, FixedCellsSelectionAndText) {
  grid.SetBackColorFixed(0x00FF00); // green
  grid.SetBackColorSel(0x0000FF);   // red (0x00BBGGRR)
  grid.SetSelectionMode(1);
  grid.SetFocusRect(0);
  grid.SetRow(2);
  grid.SetCol(2);
  grid.SetTextMatrix(4, 4, "WWW");
  grid.SetTextMatrix(0, 3, "");
  const QImage img = Render();

  const QRect fixedCell = CellRect(0, 3);
  EXPECT_EQ(At(img, fixedCell, 20, 8), QColor(0, 255, 0));
  EXPECT_EQ(At(img, CellRect(5, 0), 20, 8), QColor(0, 255, 0)) << "fixed column";
  // Raised edge: white left and top, black right and bottom.
  EXPECT_EQ(At(img, fixedCell, 0, 8), QColor(255, 255, 255));
  EXPECT_EQ(At(img, fixedCell, 20, kRowH - 1), QColor(0, 0, 0));
  EXPECT_EQ(At(img, fixedCell, kColW - 1, 8), QColor(0, 0, 0));

  // Only the current cell takes the selection colour, not its row.
  EXPECT_EQ(At(img, CellRect(2, 2), 20, 8), QColor(255, 0, 0));
  EXPECT_EQ(At(img, CellRect(2, 3), 30, 8), QColor(255, 255, 255));

  // A scrollable cell: window colour, grid lines right and bottom.
  const QRect plain = CellRect(6, 6);
  EXPECT_EQ(At(img, plain, 20, 8), QColor(255, 255, 255));
  EXPECT_EQ(At(img, plain, kColW - 1, 8), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(At(img, plain, 20, kRowH - 1), QColor(0xC0, 0xC0, 0xC0));

  // Text in black on white inside the cell, and none in an empty cell.
  EXPECT_TRUE(HasDarkPixel(img, CellRect(4, 4).adjusted(1, 2, -3, -3)));
  EXPECT_FALSE(HasDarkPixel(img, plain.adjusted(1, 2, -3, -3)));

  // Outside the cells: the background colour; the frame's outer line.
  EXPECT_EQ(img.pixelColor(100, 2 + 10 * kRowH + 5), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(img.pixelColor(0, 100), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(img.pixelColor(1, 100), QColor(0, 0, 0));
}

TEST_F(GridPaint, CustomColouredFixedCellLooksLikeAScrollableCell) {
  grid.SetRow(0);
  grid.SetCol(5);
  grid.SetCellBackColor(0xFF0000); // blue
  grid.SetRow(1);
  grid.SetCol(1);
  const QImage img = Render();
  const QRect cell = CellRect(0, 5);
  EXPECT_EQ(At(img, cell, 20, 8), QColor(0, 0, 255));
  EXPECT_EQ(At(img, cell, kColW - 1, 8), QColor(0xC0, 0xC0, 0xC0)) << "grid line, no raised edge";
}

TEST_F(GridPaint, ScrolledRowsAreSkipped) {
  grid.SetRows(40);
  grid.SetTextMatrix(5, 1, "WWW");
  grid.SetTopRow(5);
  ASSERT_EQ(grid.GetTopRow(), 5);
  const QImage img = Render();
  // Row 5 is drawn right under the fixed row.
  EXPECT_TRUE(HasDarkPixel(img, CellRect(1, 1).adjusted(1, 2, -3, -3)));
}

TEST_F(GridPaint, BitmapPictureDrawnIconNot) {
  QPixmap red(10, 10);
  red.fill(Qt::red);
  grid.SetRow(3);
  grid.SetCol(3);
  grid.SetCellPictureAlignment(0);
  grid.SetRefCellPicture(std::make_shared<zb::PixmapPicture>(red, zb::PICTYPE_BITMAP, 260, 260));
  grid.SetRow(3);
  grid.SetCol(5);
  grid.SetCellPictureAlignment(0);
  grid.SetRefCellPicture(std::make_shared<zb::PixmapPicture>(red, zb::PICTYPE_ICON, 260, 260));
  grid.SetRow(1);
  grid.SetCol(1);
  const QImage img = Render();
  // 260 HIMETRIC / 26 = 10 pixels, left edge 3 in, centred in the 11 pixels of height.
  EXPECT_EQ(At(img, CellRect(3, 3), 5, 6), QColor(255, 0, 0));
  EXPECT_EQ(At(img, CellRect(3, 3), 3 + 9, 3 + 9), QColor(255, 0, 0));
  EXPECT_NE(At(img, CellRect(3, 3), 3 + 10, 6), QColor(255, 0, 0));
  EXPECT_NE(At(img, CellRect(3, 5), 5, 6), QColor(255, 0, 0));
}

TEST_F(GridPaint, FocusFrameOnlyWhileTheGridHasTheFocus) {
  grid.SetFocusRect(1);
  grid.SetRow(2);
  grid.SetCol(2);
  grid.SetTextMatrix(2, 2, "");
  const QRect cell = CellRect(2, 2);
  // The frame runs along the cell's left edge, inside the grid lines.
  EXPECT_EQ(At(Render(), cell, 0, 8), QColor(255, 255, 255));
  host->show();
  QApplication::setActiveWindow(host.get());
  ctrl->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([this] { return ctrl->hasFocus(); }));
  EXPECT_EQ(At(Render(), cell, 0, 8), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(At(Render(), cell, kColW - 2, 8), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(At(Render(), cell, 20, kRowH - 2), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(At(Render(), CellRect(2, 3), 0, 8), QColor(255, 255, 255));
}

// A paint draws only the cells that meet the window, however many rows and columns the grid has
// and however many of them are fixed.
struct PaintedShape {
  const char* name;
  int32_t rows, cols, fixedRows, fixedCols;
};

class GridPaintsWhatMeetsTheWindow : public GridPaint,
                                     public ::testing::WithParamInterface<PaintedShape> {};

TEST_P(GridPaintsWhatMeetsTheWindow, CountsOnlyVisibleCells) {
  const PaintedShape& s = GetParam();
  ASSERT_EQ(ctrl->Load(GridStream({s.rows, s.cols, s.fixedRows, s.fixedCols, 3, 0, 0, 0}, 0, 0)),
            zb::S_OK);
  ASSERT_EQ(grid.GetRows(), s.rows);
  ASSERT_EQ(grid.GetCols(), s.cols);
  Render();
  // 400 × 300 pixels hold at most 11 columns of 40 pixels and 18 rows of 17 pixels.
  EXPECT_GT(ctrl->paintedCells(), 0);
  EXPECT_LE(ctrl->paintedCells(), std::min(s.cols, 11) * std::min(s.rows, 18));
}

INSTANTIATE_TEST_SUITE_P(Shapes, GridPaintsWhatMeetsTheWindow,
                         ::testing::Values(PaintedShape{"OneRowOfAMillionColumns", 1, 1000000, 0,
                                                        0},
                                           PaintedShape{"AllRowsFixed", 65536, 1, 65536, 0},
                                           PaintedShape{"AllFixed", 300, 300, 300, 300},
                                           PaintedShape{"ScrolledPlain", 100, 2000, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns and rows of the widest size the control takes: their positions must not wrap round, or
// a far cell comes back over the first one.
struct WideShape {
  const char* name;
  int32_t rows, cols, fixedRows, farRow, farCol;
};

class GridWidestCells : public GridPaint, public ::testing::WithParamInterface<WideShape> {};

TEST_P(GridWidestCells, FarCellsStayOutOfTheWindow) {
  const WideShape& s = GetParam();
  ASSERT_EQ(ctrl->Load(GridStream({s.rows, s.cols, s.fixedRows, 0, 3, 0, 0, 0}, 0, 0)), zb::S_OK);
  for (int c = 0; c < s.cols; ++c)
    grid.SetColWidth(c, INT32_MAX);
  for (int r = 0; r < s.rows; ++r)
    grid.SetRowHeight(r, INT32_MAX);
  ASSERT_GT(ctrl->colWidthPixels(0), 100000000);
  ASSERT_GT(ctrl->rowHeightPixels(0), 100000000);
  grid.SetRow(0);
  grid.SetCol(0);
  grid.SetCellBackColor(0x00FF00); // green
  grid.SetRow(s.farRow);
  grid.SetCol(s.farCol);
  grid.SetCellBackColor(0x0000FF); // red
  grid.SetRow(0);
  grid.SetCol(0);
  EXPECT_EQ(Render().pixelColor(20, 8), QColor(0, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(Directions, GridWidestCells,
                         ::testing::Values(WideShape{"Columns", 1, 32, 0, 0, 30},
                                           WideShape{"FixedRows", 32, 1, 32, 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A face that is no installed font (the language settings' default face after the code page
// conversion, a name of another system, none) is drawn as Liberation Sans, not left to Qt's
// fall-back.
class GridFontFace : public GridPaint, public ::testing::WithParamInterface<const char*> {
protected:
  QImage CellWithFace(const std::string& face) {
    grid.SetRow(4);
    grid.SetCol(4);
    grid.SetCellFontName(face);
    grid.SetTextMatrix(4, 4, "Off");
    return Render().copy(CellRect(4, 4));
  }
};

TEST_P(GridFontFace, IsDrawnAsLiberationSans) {
  const QImage expected = CellWithFace("Liberation Sans");
  EXPECT_EQ(CellWithFace(GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(Faces, GridFontFace,
                         ::testing::Values("?? ??????", "No Such Face", "", "Arial"));
