// The maintenance grid's content: adders and lookups, bit fields, the character tables of entry
// items and the hexadecimal text helpers.
#include "maintenance/GridDefinition.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// Checks the grid's data model without a window: a test fills a CGridDefinition through its adders
// and reads it back by position or by id. Adders and setters return 1 when they did their work and
// 0 when they refused. GetRowAt and GetItemAt count from 1, while the column list counts from 0.
// The bit field and character rules run as tables through parameterised tests, and the hexadecimal
// helpers are free functions with tables of their own.
TEST(GridDefinitionTest, AddRowRefusesAnExistingIdButAlwaysAddsIdMinusOne) {
  CGridDefinition def;
  EXPECT_EQ(1, def.AddRow("first", 101));
  EXPECT_EQ(0, def.AddRow("again", 101));
  EXPECT_EQ(1, def.AddRow("free", -1));
  EXPECT_EQ(1, def.AddRow("free too", -1));
  ASSERT_EQ(3, def.RowCount());
  EXPECT_EQ("first", def.GetRowAt(1)->caption);
  EXPECT_EQ("free too", def.GetRowAt(3)->caption);
  // With three rows the valid positions are 1 to 3, so 0 and 4 are the nearest ones outside.
  EXPECT_EQ(nullptr, def.GetRowAt(0));
  EXPECT_EQ(nullptr, def.GetRowAt(4));
}

TEST(GridDefinitionTest, ItemAddersRefuseUnknownRowsDuplicateIdsAndListNumbers) {
  CGridDefinition def;
  def.AddRow("row", 5);
  def.AddRow("no id", -1);
  // Lists and texts are refused as number items. Both calls use id 1, and the decimal item below
  // still gets that id, so a refused call does not reserve it.
  EXPECT_EQ(0, def.AddNumberItem(5, 1, 3, GRID_LIST, 9, 0));
  EXPECT_EQ(0, def.AddNumberItem(5, 1, 3, GRID_TEXT, 9, 0));
  // A row with id -1 exists, yet -1 never finds a row; the check on row 2 further down shows that
  // it stayed empty.
  EXPECT_EQ(0, def.AddTextItem(-1, "to the row without id"));
  EXPECT_EQ(0, def.AddTextItem(6, "to no row"));
  // The maximum comes before the minimum in the arguments: this is the value 7 within 1 to 31.
  EXPECT_EQ(1, def.AddNumberItem(5, 1, 7, GRID_DECIMAL, 31, 1));
  EXPECT_EQ(0, def.AddCustomItem(5, 1, 0, "same id"));
  // Like rows, items with id -1 are exempt from the check for duplicates.
  EXPECT_EQ(1, def.AddTextItem(5, "id -1"));
  EXPECT_EQ(1, def.AddTextItem(5, "id -1 again"));
  EXPECT_EQ(1, def.AddNumberItem(5, 2, 0x1A, GRID_HEX, 0xFFF, 0));
  EXPECT_EQ(1, def.AddNumberItem(5, 3, 1, GRID_CHECK, 1, 0));
  EXPECT_EQ(1, def.AddCustomItem(5, 4, 1234, "action"));
  EXPECT_EQ(1, def.AddItem(5, 6, "entry", GRID_ENTRY, 16, -1, nullptr, -1, nullptr));
  ASSERT_EQ(7u, def.FindRow(5)->items.size());
  EXPECT_TRUE(def.GetRowAt(2)->items.empty());

  struct Expect {
    int column, id, type, min, max, value;
    const char* text;
  };
  // Refused items take no column, so the first accepted one is in column 1. A custom item is
  // stored as GRID_ACTION, and a hexadecimal text is padded to the digits of its maximum: 0x1A
  // with 0xFFF gives "01A".
  const Expect expected[] = {
      {1, 1, GRID_DECIMAL, 1, 31, 7, "7"},       {2, -1, GRID_TEXT, 0, 0, 0, "id -1"},
      {4, 2, GRID_HEX, 0, 0xFFF, 0x1A, "01A"},   {5, 3, GRID_CHECK, 0, 1, 1, ""},
      {6, 4, GRID_ACTION, 0, 0, 1234, "action"}, {7, 6, GRID_ENTRY, 0, 16, 0, "entry"},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.column);
    const CGridItem* item = def.GetItemAt(1, e.column);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(e.id, item->id);
    EXPECT_EQ(e.type, item->type);
    EXPECT_EQ(e.min, item->min);
    EXPECT_EQ(e.max, item->max);
    EXPECT_EQ(e.value, item->value);
    EXPECT_EQ(e.text, item->text);
    EXPECT_TRUE(item->choices.empty());
  }
  EXPECT_EQ(nullptr, def.GetItemAt(1, 8));
  EXPECT_EQ(nullptr, def.GetItemAt(1, 0));
  // A count of -1 sends the character check to the definition's tables; 0 means an own, empty
  // table.
  EXPECT_EQ(-1, def.GetItemAt(1, 7)->allowedCount);
  EXPECT_EQ(0, def.GetItemAt(1, 2)->allowedCount);
}

TEST(GridDefinitionTest, ItemTextsByIds) {
  CGridDefinition def;
  def.AddRow("row", 1);
  def.AddCustomItem(1, 9, 0, "old");
  // The preset text shows that a failed lookup leaves the caller's string alone.
  std::string text = "untouched";
  EXPECT_EQ(0, def.GetItemText(1, 8, text));
  EXPECT_EQ(0, def.GetItemText(2, 9, text));
  EXPECT_EQ("untouched", text);
  EXPECT_EQ(0, def.SetItemText(1, 8, "new"));
  EXPECT_EQ(1, def.SetItemText(1, 9, "new"));
  EXPECT_EQ(1, def.GetItemText(1, 9, text));
  EXPECT_EQ("new", text);
}

TEST(GridDefinitionTest, ColumnCaptionsByIndex) {
  CGridDefinition def;
  def.AddColumn("A", 40);
  def.AddColumn("B", 50);
  // The index counts from 0 here, so -1 and 2 lie just outside the two columns.
  EXPECT_EQ(0, def.SetColumnCaption(-1, "x"));
  EXPECT_EQ(0, def.SetColumnCaption(2, "x"));
  EXPECT_EQ(1, def.SetColumnCaption(1, "b"));
  EXPECT_EQ("A", def.Columns()[0].caption);
  EXPECT_EQ("b", def.Columns()[1].caption);
  EXPECT_EQ(50, def.Columns()[1].width);
}

TEST(GridDefinitionTest, RemoveAllKeepsTheCharacterTables) {
  static const unsigned char kAllowed[] = {0xA5};
  CGridDefinition def;
  ASSERT_EQ(1, def.SetCharTable(1, kAllowed));
  def.AddColumn("A", 40);
  def.AddRow("row", 1);
  def.RemoveAll();
  EXPECT_EQ(0, def.RowCount());
  EXPECT_EQ(0, def.ColumnCount());
  CGridItem item;
  // With the default of an own empty table, 0xA5 would be refused whether or not the definition's
  // table had survived.
  item.allowedCount = -1;
  EXPECT_TRUE(def.IsEntryCharAllowed(item, 0xA5));
}

TEST(GridDefinitionTest, SetCharTableRefusesExactlyOneZero) {
  static const unsigned char kTable[] = {'x'};
  CGridDefinition def;
  // Count and pointer must both be given or both be zero. Both zero is valid and removes the
  // table, as the last two checks show with 'x'.
  EXPECT_EQ(0, def.SetCharTable(1, nullptr));
  EXPECT_EQ(0, def.SetCharTable(0, kTable));
  EXPECT_EQ(0, def.SetRefusedCharTable(1, nullptr));
  EXPECT_EQ(0, def.SetRefusedCharTable(0, kTable));
  EXPECT_EQ(1, def.SetRefusedCharTable(1, kTable));
  CGridItem item;
  item.refusedCount = -1;
  EXPECT_FALSE(def.IsEntryCharAllowed(item, 'x'));
  EXPECT_EQ(1, def.SetRefusedCharTable(0, nullptr));
  EXPECT_TRUE(def.IsEntryCharAllowed(item, 'x'));
}

// --- bit fields ---------------------------------------------------------------------------------

struct BitsCase {
  const char* name;
  int value;
  int word;
  int mask;
  int shift;
  int stored;
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const BitsCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreItemBitsTest : public ::testing::TestWithParam<BitsCase> {};

TEST_P(StoreItemBitsTest, Stores) {
  const BitsCase& c = GetParam();
  CGridDefinition def;
  def.AddRow("row", 1);
  // The number is taken as it is, not held to its limits: the case with -5 relies on that.
  def.AddNumberItem(1, 1, c.value, GRID_HEX, 0x7FFFFFFF, 0);
  int word = c.word;
  // The word is changed in place: the bits under the shifted mask are cleared and the masked value
  // is put there. For 0xF00F with mask 0xF and shift 4, the value 5 gives 0xF05F.
  ASSERT_EQ(1, def.StoreItemBits(1, 1, word, c.mask, c.shift));
  EXPECT_EQ(c.stored, word);
}

// In the second case 0x1F is cut to 0xF by the mask, so the result is 0xF0FF and bit 8 stays
// clear.
const BitsCase kStoreCases[] = {
    {"a field in the middle", 0x5, 0xF00F, 0xF, 4, 0xF05F},
    {"a value wider than its field leaves the neighbouring bits", 0x1F, 0xF00F, 0xF, 4, 0xF0FF},
    {"a value wider than a low field leaves the bits above", 0x3, 0x0000, 0x1, 0, 0x0001},
    {"mask -1 and shift 0 copy the value", -5, 0x1234, -1, 0, -5},
    {"the top bit", 1, 0, 1, 31, static_cast<int>(0x80000000u)},
};

INSTANTIATE_TEST_SUITE_P(Table, StoreItemBitsTest, ::testing::ValuesIn(kStoreCases),
                         zbtest::CaseName());

TEST(GridDefinitionTest, LoadItemBitsShiftsArithmeticallyAndMasks) {
  CGridDefinition def;
  def.AddRow("row", 1);
  def.AddNumberItem(1, 1, 0, GRID_HEX, 0xFF, 0);
  // The shift comes before the mask: 0xA50000F0 shifted right by 4 ends in 0xF, and the mask keeps
  // only that digit.
  ASSERT_EQ(1, def.LoadItemBits(1, 1, static_cast<int>(0xA50000F0u), 0xF, 4));
  EXPECT_EQ(0xF, def.FindItem(1, 1)->value);
  // With all bits kept the sign must survive, so -16 shifted by 2 is -4; a logical shift would
  // give 0x3FFFFFFC.
  ASSERT_EQ(1, def.LoadItemBits(1, 1, -16, -1, 2));
  EXPECT_EQ(-4, def.FindItem(1, 1)->value);
  EXPECT_EQ(0, def.LoadItemBits(1, 2, 0, -1, 0));
  int word = 7;
  EXPECT_EQ(0, def.StoreItemBits(2, 1, word, -1, 0));
  EXPECT_EQ(7, word);
}

// --- character tables of entry items ------------------------------------------------------------

const unsigned char kDefAllowed[] = {0xA5, 0xDF};
const unsigned char kDefRefused[] = {'"', ','};
const unsigned char kOwnAllowed[] = {0x80};

struct CharCase {
  const char* name;
  bool definitionTables;
  int allowedCount;
  const unsigned char* allowed;
  int refusedCount;
  unsigned ch;
  bool accepted;
};

void PrintTo(const CharCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryCharTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(EntryCharTest, Decides) {
  const CharCase& c = GetParam();
  CGridDefinition def;
  if (c.definitionTables) {
    def.SetCharTable(2, kDefAllowed);
    def.SetRefusedCharTable(2, kDefRefused);
  }
  CGridItem item;
  item.type = GRID_ENTRY;
  item.allowedCount = c.allowedCount;
  item.allowed = c.allowed;
  // The item's own refused table needs no pointer, because the cases use only the counts 0 and -1.
  item.refusedCount = c.refusedCount;
  EXPECT_EQ(c.accepted, def.IsEntryCharAllowed(item, c.ch));
}

// Characters from 0x7F up are refused unless the allowed table lists them; lower ones are taken
// unless the refused table does. The two tables are chosen separately: in the last case the item
// has its own allowed table, but its refused count of -1 still brings in the definition's '"'.
const CharCase kCharCases[] = {
    {"no tables refuse 0x7F", false, -1, nullptr, -1, 0x7F, false},
    {"no tables refuse 0xFF", false, -1, nullptr, -1, 0xFF, false},
    {"no tables take 0x7E", false, -1, nullptr, -1, 0x7E, true},
    {"no tables take a control character", false, -1, nullptr, -1, 0x01, true},
    {"the definition allows a listed high character", true, -1, nullptr, -1, 0xA5, true},
    {"the definition refuses an unlisted high character", true, -1, nullptr, -1, 0xA6, false},
    {"the definition refuses a listed low character", true, -1, nullptr, -1, ',', false},
    {"the definition takes an unlisted low character", true, -1, nullptr, -1, 'A', true},
    {"own empty tables pass the definition by", true, 0, nullptr, 0, 0xA5, false},
    {"own empty refused table takes a comma", true, 0, nullptr, 0, ',', true},
    {"own allowed table", true, 1, kOwnAllowed, -1, 0x80, true},
    {"own allowed table but the definition's refused one", true, 1, kOwnAllowed, -1, '"', false},
};

INSTANTIATE_TEST_SUITE_P(Table, EntryCharTest, ::testing::ValuesIn(kCharCases), zbtest::CaseName());

// --- hexadecimal texts --------------------------------------------------------------------------

TEST(GridHexTest, ParseHex) {
  struct Case {
    const char* text;
    int result;
    int value;
  };
  // An empty text is a valid 0. Six digits are taken and seven refused, as are blanks and signs.
  const Case cases[] = {
      {"", 1, 0},        {"ff", 1, 255}, {"FfA", 1, 0xFFA}, {"ABCDEF", 1, 0xABCDEF},
      {"1234567", 0, 0}, {"12G", 0, 0},  {" 1", 0, 0},      {"-1", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from 99 shows that a refused text sets the value to 0 rather than leaving it.
    int value = 99;
    EXPECT_EQ(c.result, ParseHex(c.text, value));
    EXPECT_EQ(c.value, value);
  }
}

TEST(GridHexTest, FilterHexDigitsKeepsTheCaretWhereItWas) {
  struct Case {
    const char* text;
    int start, end;
    const char* out;
    int outStart, outEnd;
  };
  // Each end of the selection moves back by the number of characters dropped before it. In "1g2H3"
  // two go, so 5 becomes 3; in "a-b" the start 1 stays and the end 3 becomes 2.
  const Case cases[] = {
      {"1g2H3", 5, 5, "123", 3, 3},
      {"a-b", 1, 3, "AB", 1, 2},
      {"x1x", 0, 0, "1", 0, 0},
      {"ff", 0, 2, "FF", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out = "old";
    int start = c.start;
    int end = c.end;
    FilterHexDigits(c.text, out, start, end);
    EXPECT_EQ(c.out, out);
    EXPECT_EQ(c.outStart, start);
    EXPECT_EQ(c.outEnd, end);
  }
}

TEST(GridHexTest, CellTextsHaveTheDigitsOfTheMaximum) {
  EXPECT_EQ("01A", FormatGridHex(0x1A, 0xFFF));
  EXPECT_EQ("05", FormatGridHex(5, 0xFF));
  EXPECT_EQ("5", FormatGridHex(5, 0));
  // The maximum -1 counts as 0xFFFFFFFF, hence eight digits, while a maximum of 0 still leaves
  // one.
  EXPECT_EQ("000000FF", FormatGridHex(0xFF, -1));
  CGridItem list;
  list.type = GRID_LIST;
  // The text of a list cell comes from the choice whose value matches; 4 matches none and gives an
  // empty cell.
  list.value = 4;
  list.choices = {{1, "one"}, {2, "two"}};
  EXPECT_EQ("", GridCellText(list));
  list.value = 2;
  EXPECT_EQ("two", GridCellText(list));
  CGridItem other;
  // A type the grid does not know shows nothing, even when the item has a text.
  other.type = 50;
  other.text = "hidden";
  EXPECT_EQ("", GridCellText(other));
}

} // namespace
