// Whole-table checks and stores of imported speed-dial and CLIP/COLP tables, and the port check
// of the system-data grid.

#include "fieldmap/FieldMapper.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Column = std::vector<std::string>;

constexpr int kSpdDial = 1;
constexpr int kSpdName = 2;
constexpr int kNumHand = 153;
constexpr int kClipColp = 146;

// The mapper gets raw pointers to both images once, and later calls name neither, so the images
// must outlive it. Members are destroyed in reverse order, so m, declared last, goes first.
class TableStores : public ::testing::Test {
protected:
  TableStores() { m.Init(committed.get(), working.get()); }

  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> working = std::make_unique<CSysData>();
  CFieldMapper m;
};

struct SpdTable {
  explicit SpdTable(int rows)
      : rows(rows), names(rows), numbers(rows), unused(rows), days(rows), nights(rows) {}
  int rows;
  Column names, numbers, unused, days, nights;
};

// Six cells are faulty: names 3 and 650, numbers 41 and 43, day 44 and night 45. The check returns
// that count and empties those cells in the caller's own columns.
TEST_F(TableStores, SpeedDialCheckEmptiesFaultyCells) {
  SpdTable t(700);
  t.names[3] = std::string(17, 'A'); // too long
  t.names[40] = "Office";            // stays
  t.names[650] = "Office";           // no names beyond row 500
  t.numbers[41] = "12H";             // 'H' is no speed-dial digit
  t.numbers[42] = "*#-P123";         // stays
  t.numbers[43] = std::string(33, '1');
  // Rows 44 to 46 test both ends of the range: 61 and 0 are refused, 60 and 1 stay.
  t.days[44] = "61";
  t.nights[45] = "0";
  t.days[46] = "60"; // stays
  t.nights[46] = "1";
  EXPECT_EQ(m.CheckSpeedDials(t.names, t.numbers, t.unused, t.days, t.nights, 700), 6);
  EXPECT_EQ(t.names[3], "");
  EXPECT_EQ(t.names[40], "Office");
  EXPECT_EQ(t.names[650], "");
  EXPECT_EQ(t.numbers[41], "");
  EXPECT_EQ(t.numbers[42], "*#-P123");
  EXPECT_EQ(t.numbers[43], "");
  EXPECT_EQ(t.days[44], "");
  EXPECT_EQ(t.nights[45], "");
  EXPECT_EQ(t.days[46], "60");
  EXPECT_EQ(t.nights[46], "1");
}

// A table of 600 rows is refused although its columns agree, and so is one with 499 nights against
// 500 rows. The check answers -1; the store returns 0 with bad at -1, as no single row is at
// fault.
TEST_F(TableStores, SpeedDialSizesMustMatch) {
  SpdTable t(600);
  EXPECT_EQ(m.CheckSpeedDials(t.names, t.numbers, t.unused, t.days, t.nights, 600), -1);
  SpdTable u(500);
  u.nights.pop_back();
  EXPECT_EQ(m.CheckSpeedDials(u.names, u.numbers, u.unused, u.days, u.nights, 500), -1);
  int bad = 0;
  EXPECT_EQ(m.StoreSpeedDials(u.names, u.numbers, u.unused, u.days, u.nights, 500, &bad), 0);
  EXPECT_EQ(bad, -1);
}

TEST_F(TableStores, SpeedDialStoreReplacesTheTable) {
  working->WriteByte(kSpdDial, 7, 0, 0x5A);
  // The day number starts at bit 7 and the night number fills the low seven bits. The two top bits
  // belong to neither and must survive the store: 0xC489 here becomes 0xC000 + 640 + 60 = 0xC2BC.
  working->WriteWord(kNumHand, 7, 0, 0xC000 | (9 << 7) | 9);
  working->WriteByte(kSpdDial, 8, 1, 3);
  SpdTable t(500);
  t.names[7] = "Anna";
  t.numbers[7] = "0123";
  t.days[7] = "5";
  t.nights[7] = "60";
  int bad = 0;
  ASSERT_EQ(m.StoreSpeedDials(t.names, t.numbers, t.unused, t.days, t.nights, 500, &bad), 1);
  EXPECT_EQ(bad, -1);
  const uint8_t* dial = working->ElementData(kSpdDial, 7);
  EXPECT_EQ(dial[0], 0x5A);
  EXPECT_EQ(dial[1], 4);
  // Digits are packed four to a 16-bit word, the first in the top nibble, with 0 written as A and
  // unused nibbles as F. "0123" gives 0xA123, stored low byte first as 23 A1.
  EXPECT_EQ(dial[2], 0x23);
  EXPECT_EQ(dial[3], 0xA1);
  EXPECT_EQ(dial[4], 0xFF);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(working->ElementData(kSpdName, 7)), 5),
            std::string("Anna\0", 5));
  uint16_t hand = 0;
  working->ReadWord(kNumHand, 7, 0, &hand);
  EXPECT_EQ(hand, 0xC000 | (5 << 7) | 60);
  // A row left empty in the import is emptied in the image.
  EXPECT_EQ(working->ElementData(kSpdDial, 8)[1], 0);
  EXPECT_EQ(working->ElementData(kSpdDial, 8)[2], 0xFF);
}

// Row 0 is valid and differs from what the image holds, so a store that wrote rows while checking
// them would change it before reaching the faulty row. The unchanged image shows that all rows are
// checked first.
TEST_F(TableStores, SpeedDialStoreWithAFaultyRowStoresNothing) {
  working->WriteByte(kSpdDial, 0, 1, 2);
  working->WriteByte(kSpdName, 0, 0, 'X');
  struct Case {
    const char* what;
    int row;
    std::string name, number, day;
  };
  const Case cases[] = {
      {"a name of 17 characters", 250, std::string(17, 'N'), "", ""},
      {"a number that is no dial string", 10, "", "12A", ""},
      {"a number of 33 digits", 499, "", std::string(33, '1'), ""},
      {"a day handling number of 0", 3, "", "", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpdTable t(500);
    t.names[0] = "Valid";
    t.numbers[0] = "123";
    t.names[c.row] = c.name;
    t.numbers[c.row] = c.number;
    t.days[c.row] = c.day;
    const std::vector<uint8_t> before = working->m_dataArea;
    int bad = 0;
    EXPECT_EQ(m.StoreSpeedDials(t.names, t.numbers, t.unused, t.days, t.nights, 500, &bad), 0);
    EXPECT_EQ(bad, c.row);
    EXPECT_TRUE(working->m_dataArea == before) << "the old table must stay";
  }
}

struct ClipTable {
  explicit ClipTable(int rows) : kinds(rows, "0"), cols(4, Column(rows)), markers(rows, 1) {}
  Column kinds;
  std::vector<Column> cols;
  std::vector<int> markers;
};

// The result counts rows, not cells: rows 0, 1, 3, 4 and 5 make 5. Row 5 has two refused numbers
// but counts once, and row 2 is left out because its marker is 0, although its cell is emptied
// too.
TEST_F(TableStores, ClipColpCheckEmptiesFaultyCells) {
  ClipTable t(14);
  t.kinds[0] = "7";
  t.kinds[1] = "5";
  t.cols[0][1] = "0123"; // no number in the first two columns of kinds 5 and 6
  t.cols[2][1] = "0123"; // stays
  t.kinds[2] = "6";
  t.cols[1][2] = "99";
  t.markers[2] = 0; // faulty, but not counted
  t.cols[3][3] = "12*";
  t.kinds[4] = "12";
  t.cols[0][5] = "111"; // stays
  t.cols[2][5] = "A3";  // every number of a row is tested, whatever was refused before it
  t.cols[3][5] = "B4";
  EXPECT_EQ(m.CheckClipColp(t.kinds, t.cols[0], t.cols[1], t.cols[2], t.cols[3], false, t.markers),
            5);
  EXPECT_EQ(t.cols[0][5], "111");
  EXPECT_EQ(t.cols[2][5], "");
  EXPECT_EQ(t.cols[3][5], "");
  EXPECT_EQ(t.kinds[0], "");
  EXPECT_EQ(t.cols[0][1], "");
  EXPECT_EQ(t.cols[2][1], "0123");
  EXPECT_EQ(t.cols[1][2], "");
  EXPECT_EQ(t.cols[3][3], "");
  EXPECT_EQ(t.kinds[4], "");
  // Fourteen rows are two ports of seven entries. The flag asks for the jack table, which has 12 *
  // 7 = 84 rows, so the size is refused.
  ClipTable jack(14);
  EXPECT_EQ(m.CheckClipColp(jack.kinds, jack.cols[0], jack.cols[1], jack.cols[2], jack.cols[3],
                            true, jack.markers),
            -1);
}

TEST_F(TableStores, ClipColpStoreWritesEachRowsRecords) {
  ClipTable t(84);
  // A row is port * 7 + entry and a record is entry * 4 + column. Row 9 is port 1, entry 2, so
  // column 1 lands in record 2 * 4 + 1 = 9.
  t.cols[1][9] = "5551"; // port 1 (physical index 1), row 2: record 9
  t.cols[3][80] = "0";   // port 11 (physical index 14), row 3: record 15
  working->WriteByte(kClipColp, 1, 9 * 18, 0x77);
  working->WriteByte(kClipColp, 1, 8 * 18 + 1, 5);
  int bad = 0;
  ASSERT_EQ(m.StoreClipColp(t.cols[0], t.cols[1], t.cols[2], t.cols[3], true, &bad), 1);
  const uint8_t* port1 = working->ElementData(kClipColp, 1);
  EXPECT_EQ(port1[9 * 18], 0x77); // byte 0 of a record stays
  EXPECT_EQ(port1[9 * 18 + 1], 4);
  EXPECT_EQ(port1[9 * 18 + 2], 0x51);
  EXPECT_EQ(port1[9 * 18 + 3], 0x55);
  EXPECT_EQ(port1[8 * 18 + 1], 0); // an empty cell empties the record
  EXPECT_EQ(port1[8 * 18 + 2], 0xFF);
  const uint8_t* port11 = working->ElementData(kClipColp, 14);
  EXPECT_EQ(port11[15 * 18 + 1], 1);
  // A single digit leaves three nibbles to fill: "0" becomes 0xAFFF, so the digit sits in byte 3
  // and byte 2 is all filler.
  EXPECT_EQ(port11[15 * 18 + 2], 0xFF);
  EXPECT_EQ(port11[15 * 18 + 3], 0xAF);
}

TEST_F(TableStores, ClipColpStoreWithAFaultyRowStoresNothing) {
  ClipTable t(14);
  t.cols[0][0] = "123";
  t.cols[2][10] = "12#";
  const std::vector<uint8_t> before = working->m_dataArea;
  int bad = 0;
  EXPECT_EQ(m.StoreClipColp(t.cols[0], t.cols[1], t.cols[2], t.cols[3], false, &bad), 0);
  EXPECT_EQ(bad, 10);
  EXPECT_TRUE(working->m_dataArea == before);
  // "12#" is still in row 10, yet bad becomes -1: the column sizes are compared before the cells.
  t.cols[3].pop_back();
  EXPECT_EQ(m.StoreClipColp(t.cols[0], t.cols[1], t.cols[2], t.cols[3], false, &bad), 0);
  EXPECT_EQ(bad, -1);
}

TEST_F(TableStores, OperatorPortsAreNotSelectableWhileOperatorDndIsBarred) {
  constexpr int kOpExt = 6;
  constexpr int kTrgAdd = 63;
  for (int e = 0; e < 4; ++e)
    committed->WriteWord(kOpExt, e, 0, 0xFFFF);
  committed->WriteWord(kOpExt, 1, 0, 0x0108); // the night operator is on physical index 2
  EXPECT_EQ(m.IsPortSelectable(14), 0);
  EXPECT_EQ(m.IsPortSelectable(2), 1);
  // Port 14 was refused before this word was set, so that answer does not depend on it. For port 2
  // this word alone turns the answer from 1 to 0.
  committed->WriteWord(kTrgAdd, 0, 2, 0x4000);
  EXPECT_EQ(m.IsPortSelectable(2), 0);
  EXPECT_EQ(m.IsPortSelectable(3), 1);
  EXPECT_EQ(m.IsPortSelectable(0), 1);
  working->WriteWord(kTrgAdd, 0, 2, 0); // only the committed image counts
  EXPECT_EQ(m.IsPortSelectable(2), 0);
}

} // namespace
