// The grid's stored property stream: loading the templates' streams, saving them back byte for
// byte, the reset to defaults, and streams that cannot be loaded.

#include "GridTestSupport.h"

// Loads property streams into the grid control, saves them back and reads the outcome through the
// wrapper, so both directions of the byte format are checked. GridStream builds the input and the
// tests patch single bytes at fixed offsets: version at 4, stock mask at 16, text length at 20
// and, while the stock text is empty, the persisted properties from 29 to 62. A stock text
// inserted at 21 shifts everything behind it. The refusal tests fill the grid first, so that a
// failed Load can be shown to leave counts and texts alone.
TEST_F(GridTest, CommonStreamLoadsAsOneCellAndSavesBackByteForByte) {
  const std::vector<uint8_t> stream = CommonGridStream();
  ASSERT_EQ(stream.size(), 63u);
  ASSERT_EQ(ctrl->Load(stream), zb::S_OK);
  EXPECT_EQ(grid.GetRows(), 1);
  EXPECT_EQ(grid.GetCols(), 1);
  EXPECT_EQ(grid.GetFixedRows(), 0);
  EXPECT_EQ(grid.GetFixedCols(), 0);
  EXPECT_EQ(grid.GetScrollBars(), 3);
  EXPECT_EQ(grid.GetFocusRect(), 0);
  EXPECT_EQ(grid.GetSelectionMode(), 0);
  EXPECT_EQ(grid.GetAllowUserResizing(), 1);
  EXPECT_FALSE(grid.GetAllowBigSelection());
  EXPECT_FALSE(grid.GetWordWrap());
  EXPECT_EQ(grid.GetRow(), 0);
  EXPECT_EQ(grid.GetCol(), 0);
  grid.SetText("cell");
  EXPECT_EQ(grid.GetTextMatrix(0, 0), "cell");

  std::vector<uint8_t> saved;
  ASSERT_EQ(ctrl->Save(saved), zb::S_OK);
  EXPECT_EQ(saved, stream);

  // A reset exchanges no values: the properties stay.
  ASSERT_EQ(ctrl->InitNew(), zb::S_OK);
  EXPECT_EQ(grid.GetRows(), 1);
  EXPECT_EQ(grid.GetCols(), 1);
  EXPECT_EQ(grid.GetFixedRows(), 0);
  EXPECT_EQ(grid.GetAllowUserResizing(), 1);
}

// Every property combination of the templates round-trips.
class GridTemplateStream : public GridTest,
                           public ::testing::WithParamInterface<std::vector<int32_t>> {};

// A load puts the current cell and the first shown cell on the first cell that is not fixed, so
// the fixed counts v[2] and v[3] are also the expected Row, RowSel, TopRow, Col and LeftCol. With
// 10 × 2 cells, one fixed row and no fixed column, that is row 1, column 0.
TEST_P(GridTemplateStream, LoadsAndSavesBack) {
  const std::vector<int32_t>& v = GetParam();
  // The first eight values are stored as 32-bit integers, the last two as single bytes, so they
  // are passed separately.
  const auto stream = GridStream({v.begin(), v.begin() + 8}, static_cast<uint8_t>(v[8]),
                                 static_cast<uint8_t>(v[9]));
  ASSERT_EQ(ctrl->Load(stream), zb::S_OK);
  EXPECT_EQ(grid.GetRows(), v[0]);
  EXPECT_EQ(grid.GetCols(), v[1]);
  EXPECT_EQ(grid.GetRow(), v[2]);
  EXPECT_EQ(grid.GetRowSel(), v[2]);
  EXPECT_EQ(grid.GetTopRow(), v[2]);
  EXPECT_EQ(grid.GetCol(), v[3]);
  EXPECT_EQ(grid.GetLeftCol(), v[3]);
  EXPECT_EQ(grid.GetAllowBigSelection(), v[8] != 0);
  EXPECT_EQ(grid.GetWordWrap(), v[9] != 0);
  std::vector<uint8_t> saved;
  ctrl->Save(saved);
  EXPECT_EQ(saved, stream);
}

INSTANTIATE_TEST_SUITE_P(Templates, GridTemplateStream,
                         ::testing::Values(std::vector<int32_t>{1, 1, 0, 0, 3, 0, 0, 0, 0, 0},
                                           std::vector<int32_t>{10, 10, 1, 1, 3, 2, 0, 0, 0, 0},
                                           std::vector<int32_t>{1, 1, 0, 0, 3, 0, 0, 1, 1, 1},
                                           std::vector<int32_t>{10, 2, 1, 1, 2, 0, 1, 1, 0, 0},
                                           std::vector<int32_t>{10, 2, 1, 0, 3, 0, 1, 1, 1, 0},
                                           std::vector<int32_t>{6, 17, 1, 1, 3, 1, 0, 0, 1, 0},
                                           std::vector<int32_t>{8, 2, 0, 1, 2, 1, 0, 0, 1, 0}));

TEST_F(GridTest, SavePlacesTheCurrentCellAndKeepsTheStockPart) {
  auto stream = GridStream({10, 10, 1, 1, 3, 2, 0, 0}, 0, 0);
  // A stock text and other stock colours are carried through unchanged.
  stream[20] = 2;
  stream.insert(stream.begin() + 21, {'h', 'i'});
  // The two text bytes moved the first stock colour from offset 21 to 23; this changes its low
  // byte.
  stream[23] = 0x11;
  ASSERT_EQ(ctrl->Load(stream), zb::S_OK);
  grid.SetRow(5);
  grid.SetCol(6);
  grid.SetRows(12);
  std::vector<uint8_t> saved;
  ctrl->Save(saved);
  // Save itself moves the current cell from (5, 6) back to the first scrollable cell, (1, 1),
  // because the stream has no place for a current cell.
  EXPECT_EQ(grid.GetRow(), 1);
  EXPECT_EQ(grid.GetCol(), 1);
  ASSERT_EQ(saved.size(), 65u);
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 29),
            std::vector<uint8_t>(stream.begin(), stream.begin() + 29));
  // With two bytes of text the properties start at 31 instead of 29; Rows comes first, low byte
  // first.
  EXPECT_EQ(saved[31], 12); // Rows
  EXPECT_FALSE(ctrl->IsDirty());
}

TEST_F(GridTest, VersionOfTheStreamIsReadAndVersionOneIsWritten) {
  auto stream = CommonGridStream();
  // The version is stored low byte first in bytes 4 to 7, so 0x00010000 has its 1 in byte 6, and a
  // 1 in byte 4 makes 0x00010001.
  stream[4] = 0x01; // 0x00010001
  ASSERT_EQ(ctrl->Load(stream), zb::S_OK);
  std::vector<uint8_t> saved;
  ctrl->Save(saved);
  EXPECT_EQ(saved[4], 0x00);
  EXPECT_EQ(saved[6], 0x01);
}

TEST_F(GridTest, LongStockTextRoundTrips) {
  auto stream = CommonGridStream();
  const std::string text(300, 'x');
  stream[20] = 0xFF;
  // Two length bytes followed by the 300 characters; the fill value already supplies the text, so
  // only the length is written over it.
  std::vector<uint8_t> ins(2 + text.size(), 'x');
  ins[0] = 0x2C; // 300, after the 0xFF that announces a 16-bit length
  ins[1] = 0x01;
  stream.insert(stream.begin() + 21, ins.begin(), ins.end());
  ASSERT_EQ(ctrl->Load(stream), zb::S_OK);
  std::vector<uint8_t> saved;
  ctrl->Save(saved);
  EXPECT_EQ(saved, stream);
}

TEST_F(GridTest, ResetOfANewGridSizesItTwoByTwo) {
  // A second control is needed because the fixture's has already been reset. The host widget is
  // its parent and deletes it.
  CZevGridCtrl* fresh = new CZevGridCtrl(host.get());
  CZevGrid g;
  g.Attach(fresh, fresh);
  EXPECT_EQ(g.GetReadyState(), 0);
  ASSERT_EQ(fresh->InitNew(), zb::S_OK);
  EXPECT_EQ(g.GetRows(), 2);
  EXPECT_EQ(g.GetCols(), 2);
  EXPECT_EQ(g.GetFixedRows(), 1);
  EXPECT_EQ(g.GetFixedCols(), 1);
  g.SetTextMatrix(1, 1, "x");
  EXPECT_EQ(g.GetTextMatrix(1, 1), "x");
  EXPECT_EQ(g.GetReadyState(), 4);
}

TEST_F(GridTest, TruncatedStreamsAreRefusedAndChangeNothing) {
  Fill(3, 4, 1, 1);
  const auto stream = CommonGridStream();
  // Cuts the stream at every length from 0 to 62 bytes, so the data ends once inside or before
  // each field, including just before the final WordWrap byte.
  for (size_t n = 0; n < stream.size(); ++n) {
    const std::vector<uint8_t> cut(stream.begin(), stream.begin() + n);
    EXPECT_EQ(ctrl->Load(cut), zb::STG_E_READFAULT) << n << " bytes";
  }
  EXPECT_EQ(grid.GetRows(), 3);
  EXPECT_EQ(grid.GetCols(), 4);
  EXPECT_EQ(grid.GetTextMatrix(2, 3), "2,3");
  // A stock text longer than the stream, and a stock property the grid does not have.
  auto bad = stream;
  // Only 42 bytes follow the length byte at offset 20, fewer than the 200 announced.
  bad[20] = 200;
  EXPECT_EQ(ctrl->Load(bad), zb::STG_E_READFAULT);
  bad = stream;
  // 0x1B is the usual mask 0x19 with bit 0x02 added.
  bad[16] = 0x1B;
  EXPECT_EQ(ctrl->Load(bad), zb::STG_E_READFAULT);
}

TEST_F(GridTest, StreamWithImpossibleCountsKeepsTheGridUsable) {
  // Rows -5 and Cols 0x7FFFFFFF cannot be held: the counts stay as they were.
  ASSERT_EQ(ctrl->Load(GridStream({-5, 0x7FFFFFFF, 1, 1, 3, 0, 0, 0}, 0, 0)), zb::S_OK);
  // The 2 × 2 comes from the InitNew in SetUp. Load still succeeds, since one fixed row and one
  // fixed column fit those counts.
  EXPECT_EQ(grid.GetRows(), 2);
  EXPECT_EQ(grid.GetCols(), 2);
  // Fixed counts as large as the counts are taken.
  ASSERT_EQ(ctrl->Load(GridStream({65536, 1, 65536, 1, 3, 0, 0, 0}, 0, 0)), zb::S_OK);
  EXPECT_EQ(grid.GetFixedRows(), 65536);
  EXPECT_EQ(grid.GetFixedCols(), 1);
}

// Fixed rows or columns beyond the counts the stream leaves make it malformed: it is refused and
// changes nothing.
TEST_F(GridTest, StreamWithFixedCountsBeyondTheGridIsRefused) {
  Fill(3, 4, 1, 1);
  // The fixed counts are measured against the counts that would result. In the last entry -5 and
  // 0x7FFFFFFF are not taken, so the grid would stay 3 × 4 and its 4 fixed rows are one too many.
  // The second and third entries break the rule in one direction only.
  const std::vector<std::vector<int32_t>> bad = {
      {2, 2, 9, 9}, {2, 2, 3, 0}, {2, 2, 0, 3}, {1, 1000000, 2, 0}, {-5, 0x7FFFFFFF, 4, 1}};
  for (const auto& v : bad) {
    EXPECT_EQ(ctrl->Load(GridStream({v[0], v[1], v[2], v[3], 3, 0, 0, 0}, 0, 0)),
              zb::STG_E_READFAULT)
        << v[0] << " x " << v[1] << ", fixed " << v[2] << " x " << v[3];
    // Checked after each refusal, so that a partly applied stream shows up at the entry that
    // caused it.
    EXPECT_EQ(grid.GetRows(), 3);
    EXPECT_EQ(grid.GetCols(), 4);
    EXPECT_EQ(grid.GetFixedRows(), 1);
    EXPECT_EQ(grid.GetFixedCols(), 1);
    EXPECT_EQ(grid.GetTextMatrix(2, 3), "2,3");
  }
}
