// Grid definition files: one small file per rule of the format, read into a definition and
// compared as a dump of everything read.
#include "maintenance/GridDefinition.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Columns as "C width:caption ...", then one line per row "R id 'caption'" with its items
// "[id type min max value 'text' {choice value:'text' ...}]".
std::string Dump(const CGridDefinition& def) {
  // The "C" is written even without columns, so an empty definition dumps as "C" alone.
  std::string out = "C";
  for (const CGridColumn& c : def.Columns())
    out += " " + std::to_string(c.width) + ":" + c.caption;
  for (const CGridRow& row : def.Rows()) {
    out += "\nR " + std::to_string(row.id) + " '" + row.caption + "'";
    for (const CGridItem& item : row.items) {
      out += " [" + std::to_string(item.id) + " " + std::to_string(item.type) + " " +
             std::to_string(item.min) + " " + std::to_string(item.max) + " " +
             std::to_string(item.value) + " '" + item.text + "'";
      // Items without choices get no braces, which keeps the expected texts of plain items short.
      if (!item.choices.empty()) {
        out += " {";
        for (const CGridChoice& ch : item.choices)
          out += " " + std::to_string(ch.value) + ":'" + ch.text + "'";
        out += " }";
      }
      out += "]";
    }
  }
  return out;
}

// The dump is compared for both results, because a load that returns 0 may still leave the columns
// and rows it had read.
struct FileCase {
  const char* name;
  std::string file;
  int result;
  std::string dump;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// Two columns, then a line with the row count 1 and the two file values. Cases that need another
// row count cut this text after its first line break. It must stay above the table, whose strings
// are built from it in order of definition.
const std::string kHead = "2, 50, \"Cmd\", 40, \"Code\"\n1, 0, 0\n";

// A number or list item line holds id, type, value, minimum and maximum, but the dump prints the
// value last. Integers stop at the first character that does not fit, so "7-1" is 7 and "-12abc"
// is -12. Hexadecimal "1F;" gives 31, whereas "0x1F" and the nine digits give 0, and FFFFFFFF as a
// maximum is -1. A file that ends among the rows gives 0 and rows with id -1; one that ends inside
// an item block still gives 1. Counts over the limits stop the load but keep what came before.
const FileCase kCases[] = {
    {"comments and blank lines anywhere",
     "# header\n\n   \n2, 50, \"Cmd\", 40, \"Code\"\r\n  # indented\n1, 8, 9\n\t\n"
     "101, \"Check\", 2\n#\n0, 0, \"M1\"\n1, 20, 0, 2\n  \n# between the item and its choices\n"
     "0, \"Off\"\n\n1, \"On\"\n# trailing\n",
     1,
     "C 50:Cmd 40:Code\nR 101 'Check' [0 0 -1 -1 -1 'M1'] [1 20 -1 -1 0 'Off' { 0:'Off' 1:'On' }]"},
    {"item counts 0 and negative read no item lines",
     kHead.substr(0, kHead.find('\n') + 1) + "3, 0, 0\n1, \"none\", 0\n2, \"minus\", -4\n"
                                             "3, \"one\", 1\n7, 0, \"x\"\n",
     1, "C 50:Cmd 40:Code\nR 1 'none'\nR 2 'minus'\nR 3 'one' [7 0 -1 -1 -1 'x']"},
    {"captions quoted, unquoted and with a lone quote",
     "4, 10, Plain, 20, \"Quoted\", 30, \"open, 40, \"\n1, 0, 0\n5,  a b  , 0\n", 1,
     "C 10:Plain 20:Quoted 30:\"open 40:\"\nR 5 'a b'"},
    {"hexadecimal fields",
     kHead + "1, \"hex\", 4\n1, 12, 1F, 0, FFF\n2, 12, 1F;, 0, FF\n3, 12, 123456789, 0, FFFFFFFF\n"
             "4, 12, 0x1F, , ff\n",
     1,
     "C 50:Cmd 40:Code\nR 1 'hex' [1 12 0 4095 31 '01F'] [2 12 0 255 31 '1F'] "
     "[3 12 0 -1 0 '00000000'] [4 12 0 255 0 '00']"},
    {"integer fields",
     kHead + "-12abc, \"ints\", 3\n1, 11, +7, -12abc, 7-1\n2, 10, \"entry\", 16\n3, 11, , x, 99\n",
     1,
     "C 50:Cmd 40:Code\nR -12 'ints' [1 11 -12 7 7 '7'] [2 10 -1 16 -1 'entry'] "
     "[3 11 0 99 0 '0']"},
    {"the last matching choice gives the text",
     kHead + "1, \"list\", 2\n1, 20, 3, 3\n1, \"one\"\n3, \"first three\"\n3, \"second three\"\n"
             "2, 20, 9, 1\n1, \"one\"\n",
     1,
     "C 50:Cmd 40:Code\nR 1 'list' [1 20 -1 -1 3 'second three' { 1:'one' 3:'first three' "
     "3:'second three' }] [2 20 -1 -1 9 '' { 1:'one' }]"},
    {"check, action and unknown types",
     kHead + "1, \"misc\", 3\n9, 30, 1\n0, 99, \"2000/01/01\", 42\n5, 50, \"ignored\", 3\n", 1,
     "C 50:Cmd 40:Code\nR 1 'misc' [9 30 -1 -1 1 ''] [0 99 -1 -1 42 '2000/01/01'] [5 50 -1 -1 -1 "
     "'']"},
    {"a file ending inside the rows keeps what was read",
     kHead.substr(0, kHead.find('\n') + 1) + "3, 0, 0\n1, \"first\", 1\n0, 0, \"A\"\n", 0,
     "C 50:Cmd 40:Code\nR 1 'first' [0 0 -1 -1 -1 'A']\nR -1 ''\nR -1 ''"},
    {"a file ending inside an item block gives empty items",
     kHead + "1, \"short\", 3\n1, 20, 1, 3\n1, \"one\"\n", 1,
     "C 50:Cmd 40:Code\nR 1 'short' [1 20 -1 -1 1 'one' { 1:'one' -1:'' -1:'' }] [0 0 -1 -1 -1 ''] "
     "[0 0 -1 -1 -1 '']"},
    {"no column count", "# only comments\n\n", 0, "C"},
    {"a column count of 0", "0, 10, \"A\"\n1, 0, 0\n", 0, "C"},
    {"a row count of 0 keeps the columns", "1, 10, \"A\"\n0, 0, 0\n", 0, "C 10:A"},
    {"no row count line keeps the columns", "1, 10, \"A\"\n", 0, "C 10:A"},
    {"256 columns are taken", "256" + Repeat(", 1, c", 256) + "\n1, 0, 0\n1, \"r\", 0\n", 1,
     "C" + Repeat(" 1:c", 256) + "\nR 1 'r'"},
    {"more than 256 columns", "257" + Repeat(", 1, c", 257) + "\n1, 0, 0\n1, \"r\", 0\n", 0, "C"},
    {"more than 10000 rows", "1, 10, \"A\"\n10001, 0, 0\n1, \"r\", 0\n", 0, "C 10:A"},
    {"more than 256 items in a row",
     kHead.substr(0, kHead.find('\n') + 1) + "2, 0, 0\n1, \"r\", 0\n2, \"big\", 257\n0, 0, \"x\"\n",
     0, "C 50:Cmd 40:Code\nR 1 'r'\nR 2 'big'"},
    {"more than 1000 choices", kHead + "1, \"list\", 2\n1, 30, 1\n2, 20, 0, 1001\n0, \"zero\"\n", 0,
     "C 50:Cmd 40:Code\nR 1 'list' [1 30 -1 -1 1 ''] [2 20 -1 -1 0 '']"},
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class GridFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(GridFileTest, Loads) {
  const FileCase& c = GetParam();
  zbtest::TempFolder folder;
  const std::string path = folder.write("grid.lst", c.file);
  CGridDefinition def;
  // The old column and row must be absent from every dump, so loading has to clear the definition
  // in the failing cases too.
  def.AddColumn("left from before", 1);
  def.AddRow("left from before", 1);
  EXPECT_EQ(c.result, def.LoadFile(path));
  EXPECT_EQ(c.dump, Dump(def));
}

INSTANTIATE_TEST_SUITE_P(Table, GridFileTest, ::testing::ValuesIn(kCases), zbtest::CaseName());

TEST(GridFileLoadTest, AMissingFileLeavesTheDefinitionEmpty) {
  zbtest::TempFolder folder;
  CGridDefinition def;
  def.AddRow("before", 1);
  // The file cannot be opened, yet the row added before is gone: the definition is emptied even
  // when nothing can be read.
  EXPECT_EQ(0, def.LoadFile(folder.file("none.lst")));
  EXPECT_EQ(0, def.RowCount());
  EXPECT_EQ(0, def.ColumnCount());
}

TEST(GridFileLoadTest, TheConstructorLoadsAndTheFileValuesAndLineNumberAreKept) {
  zbtest::TempFolder folder;
  const std::string path =
      folder.write("grid.lst", "# one\n2, 1, a, 2, b\n\n1, 8, -9\n1, r, 1\n0, 0, x\n");
  CGridDefinition def(path.c_str());
  EXPECT_EQ(1, def.RowCount());
  // The two numbers after the row count are kept as they are, negative ones included.
  EXPECT_EQ(8, def.FileValue1());
  EXPECT_EQ(-9, def.FileValue2());
  // Comments and blank lines count as well: six lines are read here, and nothing after the last
  // declared item.
  EXPECT_EQ(6, def.LineNumber());
  // Every read counts, also the one that meets the end of the file.
  zbtest::writeFile(path, "2, 1, a, 2, b\n1, 0, 0\n1, r, 1\n");
  // The declared item is missing, so a fourth read meets the end after three lines; the load still
  // succeeds with an empty item. The line number starts again and does not go on from 6.
  EXPECT_EQ(1, def.LoadFile(path));
  EXPECT_EQ(4, def.LineNumber());
  // The second file's 0 replaces the 8 of the first.
  EXPECT_EQ(0, def.FileValue1());
}

TEST(GridFileLoadTest, LoadingKeepsTheCharacterTables) {
  static const unsigned char kAllowed[] = {0xE9};
  zbtest::TempFolder folder;
  const std::string path =
      folder.write("grid.lst", "2, 1, a, 2, b\n1, 0, 0\n1, r, 1\n1, 10, t, 5\n");
  CGridDefinition def;
  // Set before the load, so the last check can tell whether loading has dropped it.
  def.SetCharTable(1, kAllowed);
  ASSERT_EQ(1, def.LoadFile(path));
  CGridItem* item = def.GetItemAt(1, 1);
  ASSERT_NE(nullptr, item);
  // Items of a file have own empty tables: high characters refused, the rest taken.
  EXPECT_EQ(0, item->allowedCount);
  // The definition's table lists 0xE9, but the item's own empty table takes its place.
  EXPECT_FALSE(def.IsEntryCharAllowed(*item, 0xE9));
  EXPECT_TRUE(def.IsEntryCharAllowed(*item, 0x7E));
  // Only the count is changed, so the acceptance that follows can come from nowhere but the
  // definition's surviving table.
  item->allowedCount = -1;
  EXPECT_TRUE(def.IsEntryCharAllowed(*item, 0xE9));
}

} // namespace
