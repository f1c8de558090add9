// Reading the language file and convert.txt into the section table.

#include "shell/LngTable.h"
#include "shell/AppPaths.h"
#include "tests/shell/LngTestUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using zbtest::TempFolder;

namespace {

// Writes small language and convert.txt files into a temporary folder, loads them into a CLngTable
// and compares what the table holds with expected text. The grammar cases share one parameterized
// test that flattens the table with DumpTable, so order, duplicates and titles are checked in a
// single string comparison. The fixture tests after them cover lookups, failed loads, reloading,
// growth and an absent convert.txt. Tests that load must set AppPaths to their own folder first,
// since the language file path comes from it; convert.txt is picked up by the same load call
// without being named.
struct GrammarCase {
  const char* name;
  std::string lng;     // language file bytes
  std::string convert; // convert.txt bytes; not written when empty
  std::string expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const GrammarCase& c, std::ostream* os) {
  *os << c.name;
}

class LngGrammarTest : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(LngGrammarTest, ReadsTheTable) {
  const GrammarCase& c = GetParam();
  TempFolder tmp;
  tmp.write("M/L/L.LNG", c.lng);
  if (!c.convert.empty())
    tmp.write("M/L/convert.txt", c.convert);
  // The names M and L have to match the folder M/L and the file L.LNG written above, or
  // LanguageFilePath() would lead elsewhere.
  AppPaths().Set(tmp.path(), "M", "L");
  CLngTable table;
  // A failed load ends the test here, so the dump below is compared only for a table that was
  // really filled.
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  EXPECT_EQ(c.expected, DumpTable(table));
}

// Longer than a 256-byte line buffer, so a reader that cut or split long lines would fail the
// LongLineIsWhole case.
const std::string kLong(300, 'x');

// In QuoteRule each expected value is the last non-empty piece left when the text behind the key's
// separator is cut at its quotes: "text" word gives " word", "in"ner" gives "ner", and a blank
// followed by "" gives that blank. Convert pairs split at the first '=', so a=b=c gives key a and
// value b=c. There the key is trimmed on both sides, the value only at its end, and an empty value
// takes the key's text, as self= shows. Pairs before the first '@' line have no section and are
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Grammar, LngGrammarTest,
    ::testing::Values(
        GrammarCase{"BeginInAnyCase", "BEGIN A\nEND\nBegin B\nEND\nbegin C\nEND\n", "",
                    "A:\nB:\nC:\n"},
        GrammarCase{"LongerTokenIsNoBegin", "BEGINX A\nk \"v\"\nEND\nBEGIN B\nEND\n", "", "B:\n"},
        GrammarCase{"EndInAnyCase", "BEGIN A\nk1 \"1\"\nEnD\nk2 \"2\"\nBEGIN B\nk3 3\nend\n", "",
                    "A: k1=<1>\nB: k3=<3>\n"},
        GrammarCase{"BeginWithoutNameIgnoresToEnd", "BEGIN\nk \"v\"\nEND\nBEGIN B\nk2 \"w\"\nEND\n",
                    "", "B: k2=<w>\n"},
        GrammarCase{"Titles",
                    "BEGIN\tA\t\"Two words\"\nEND\nBEGIN B\nEND\nBEGIN C plain title\nEND\n", "",
                    "A \"Two words\":\nB:\nC \"plain title\":\n"},
        GrammarCase{"QuoteRule",
                    "BEGIN Q\n"
                    "tab\t\"text\"\n"
                    "blanks    \"text\"\n"
                    "bare some text\n"
                    "empty \"\"\n"
                    "after \"text\" word\n"
                    "blank  \"\"\n"
                    "inner \"in\"ner\"\n"
                    "unclosed \"open text\n"
                    "none\n"
                    "twotabs\t\t\"v\"\n"
                    "END\n",
                    "",
                    "Q: tab=<text>, blanks=<text>, bare=<some text>, empty=<>, after=< word>, "
                    "blank=< >, inner=<ner>, unclosed=<open text>, none=<>, twotabs=<v>\n"},
        GrammarCase{"DuplicatesAreStoredAgain",
                    "BEGIN A\nk \"1\"\nk \"2\"\nEND\nBEGIN A\nk \"3\"\nEND\n", "",
                    "A: k=<1>, k=<2>\nA: k=<3>\n"},
        GrammarCase{
            "CommentsAndLinesOutsideSections",
            "# comment\nstray \"x\"\n\n   BEGIN A\n#k \"c\"\n  #j \"d\"\n  k \"v\"\n\nEND\nafter\n",
            "", "A: #j=<d>, k=<v>\n"},
        GrammarCase{"BeginInsideSectionIsAPair", "BEGIN A\nBEGIN B\nEND\n", "", "A: BEGIN=<B>\n"},
        GrammarCase{"CrLfAndLoneCr", "BEGIN A\r\nk \"v\"\r\nj \"before\rafter\"\r\nEND\r\n", "",
                    "A: k=<v>, j=<before>\n"},
        GrammarCase{"LongLineIsWhole", "BEGIN A\nk \"" + kLong + "\"\nEND\n", "",
                    "A: k=<" + kLong + ">\n"},
        GrammarCase{"SectionOpenAtEndOfFileIsKept", "BEGIN A\nk \"v\"\nBEGIN B\nj w", "",
                    "A: k=<v>, BEGIN=<B>, j=<w>\n"},
        GrammarCase{"ConvertSectionsFollow", "BEGIN A\nEND\n",
                    "@Conv\nkey=value\n@#name\n@ blank\n",
                    "A:\n@Conv: key=<value>\n@#name:\n@ blank:\n"},
        GrammarCase{"ConvertPairs", "BEGIN A\nEND\n",
                    "orphan=before any section\n"
                    "@S\n"
                    "key =  value\n"
                    "a=b=c\n"
                    "self=\n"
                    "  trimmed = line  \r\n"
                    "#hash=comment\n"
                    "//slash=comment\n"
                    "/*block=comment\n"
                    "no equals here\n"
                    "quoted=\"kept\"\n",
                    "A:\n@S: key=<  value>, a=<b=c>, self=<self>, trimmed=< line>, "
                    "quoted=<\"kept\">\n"},
        GrammarCase{"ConvertTitleIsEmpty", "BEGIN A \"T\"\nEND\n", "@A\nk=v\n",
                    "A \"T\":\n@A: k=<v>\n"}),
    [](const ::testing::TestParamInfo<GrammarCase>& info) { return std::string(info.param.name); });

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder
// and a table nothing was loaded into.
class LngTableTest : public ::testing::Test {
protected:
  void SetUp() override { AppPaths().Set(tmp.path(), "M", "L"); }
  // Calling it again replaces the earlier bytes, which the reload test relies on.
  std::string WriteLng(const std::string& bytes) { return tmp.write("M/L/L.LNG", bytes); }
  TempFolder tmp;
  CLngTable table;
};

TEST_F(LngTableTest, LookupsFindTheFirstAndCompareExactly) {
  WriteLng("BEGIN A\nKey \"1\"\nKey \"2\"\nEND\nBEGIN A\nKey \"3\"\nEND\n");
  tmp.write("M/L/convert.txt", "@A\nKey=4\n@Conv\nx=y\n");
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  // Sections with the same name count separately: two from the language file, then A and Conv from
  // convert.txt make four. The first count also marks the index where the convert sections begin.
  EXPECT_EQ(2, table.GetLngFileSectionCount());
  EXPECT_EQ(4, table.GetLngSectionCount());

  CLngSection* a = table.FindLngSection("A");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(table.GetLngSection(0), a); // the language file's section hides the later ones
  EXPECT_EQ("1", a->GetValue("Key", "dflt"));
  EXPECT_EQ("dflt", a->GetValue("key", "dflt")); // keys are case-sensitive
  // Access by position reaches the second pair of a repeated key, which a lookup by key hides.
  // With two pairs, index 2 is just past the end and gives the default, as does -1.
  EXPECT_EQ("2", a->GetValueAt(1, "dflt"));
  EXPECT_EQ("dflt", a->GetValueAt(2, "dflt"));
  EXPECT_EQ("dflt", a->GetValueAt(-1, "dflt"));
  EXPECT_EQ(nullptr, table.FindLngSection("a"));
  // The stored name has no '@'; the marker in the dumps is added by DumpTable from the section's
  // index.
  EXPECT_NE(nullptr, table.FindLngSection("Conv"));

  // This shortcut takes no default, so a position or section that does not exist gives an empty
  // string.
  EXPECT_EQ("2", table.GetLngSectionValueAt("A", 1));
  EXPECT_EQ("", table.GetLngSectionValueAt("A", 2));
  EXPECT_EQ("", table.GetLngSectionValueAt("Missing", 0));
  // Valid indexes run from 0 to 3 here, and the first one beyond them gives null.
  EXPECT_EQ(nullptr, table.GetLngSection(4));
}

// Both failing loads must give up before they touch the entries. A load that emptied the table
// first would leave nothing for the final dump.
TEST_F(LngTableTest, MissingFileLeavesTheTableAsItWas) {
  WriteLng("BEGIN A\nk \"v\"\nEND\n");
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  EXPECT_EQ(-1, table.LoadLanguageFile(tmp.file("M/L/Other.LNG")));
  EXPECT_EQ(-1, table.LoadLanguageFile(tmp.file("M/L"))); // a folder is no language file
  EXPECT_EQ("A: k=<v>\n", DumpTable(table));
}

// A second load overwrites from index 0 and does not append: three sections followed by a file
// with one leave exactly one in use.
TEST_F(LngTableTest, ReloadStartsFromTheFirstEntry) {
  WriteLng("BEGIN A\nEND\nBEGIN B\nEND\nBEGIN C\nEND\n");
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  CLngSection* first = table.GetLngSection(0);
  WriteLng("BEGIN D\nEND\n");
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  EXPECT_EQ("D:\n", DumpTable(table));
  EXPECT_EQ(first, table.GetLngSection(0)); // entries stay where they are
  // B was in the second entry before the reload, so a search that ran past the used count could
  // still find it.
  EXPECT_EQ(nullptr, table.FindLngSection("B"));
}

// L.LNG is asked for while the disk holds l.lng, so on a case-sensitive file system the name has
// to be matched against the folder's contents. The same goes for convert.txt.
TEST_F(LngTableTest, NamesOfTheFolderFilesIgnoreCase) {
  tmp.write("M/L/l.lng", "BEGIN A\nEND\n");
  tmp.write("M/L/CONVERT.TXT", "@B\n");
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  EXPECT_EQ("A:\n@B:\n", DumpTable(table));
}

TEST_F(LngTableTest, GrowsBeyondTheInitialEntries) {
  std::string lng, conv;
  // Each value repeats the section's number, so a lookup that returned a wrong entry would show a
  // wrong number.
  for (int i = 0; i < 500; ++i)
    lng += "BEGIN S" + std::to_string(i) + "\nk \"" + std::to_string(i) + "\"\nEND\n";
  for (int i = 0; i < 10; ++i)
    conv += "@C" + std::to_string(i) + "\nk=" + std::to_string(i) + "\n";
  WriteLng(lng);
  tmp.write("M/L/convert.txt", conv);
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  EXPECT_EQ(500, table.GetLngFileSectionCount());
  EXPECT_EQ(510, table.GetLngSectionCount());
  // Capacity may be larger than the number of used entries, hence the comparison with at least
  // 510.
  EXPECT_GE(table.Capacity(), 510);
  // The last section of each source is checked because it was stored after the table had grown:
  // S499 has index 499 and C9 index 509.
  ASSERT_NE(nullptr, table.FindLngSection("S499"));
  EXPECT_EQ("499", table.FindLngSection("S499")->GetValue("k", ""));
  ASSERT_NE(nullptr, table.FindLngSection("C9"));
  EXPECT_EQ("9", table.FindLngSection("C9")->GetValue("k", ""));
}

TEST_F(LngTableTest, MissingOrUnreadableConvertFileAddsNothing) {
  WriteLng("BEGIN A\nEND\n");
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  EXPECT_EQ(1, table.GetLngSectionCount());

  std::filesystem::create_directories(tmp.file("M/L/convert.txt")); // exists, but no file
  // The load still reports success, because convert.txt is optional and only the language file
  // decides the result.
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  EXPECT_EQ(1, table.GetLngSectionCount());
}

// Mode 0 leaves the name visible in the folder but makes opening fail, which is a different case
// from a file that is not there.
TEST_F(LngTableTest, ConvertFileThatCannotBeOpenedCountsAsMissing) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "file permissions do not apply to root";
  WriteLng("BEGIN A\nEND\n");
  const std::string conv = tmp.write("M/L/convert.txt", "@B\nk=v\n");
  ::chmod(conv.c_str(), 0);
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  EXPECT_EQ("A:\n", DumpTable(table));
}

// A section is reused through Init, so name, title and pair count must all start afresh. AddPair
// returns the new number of pairs, which is why it gives 1 again after the second Init.
TEST(LngSectionTest, InitEmptiesAndAddPairTrimsOnlyTheKey) {
  CLngSection s;
  s.Init("First");
  s.SetTitle("Title");
  EXPECT_EQ(1, s.AddPair(" \tKey\r\n", "  value  "));
  EXPECT_EQ("Key", s.m_keys[0]);
  // Blanks around the value survive, because only the key is trimmed.
  EXPECT_EQ("  value  ", s.GetValue("Key", ""));
  s.Init("Second");
  EXPECT_EQ("Second", s.m_strName);
  EXPECT_EQ("", s.m_strTitle);
  EXPECT_EQ(0, s.m_nPairs);
  EXPECT_EQ("dflt", s.GetValue("Key", "dflt"));
  EXPECT_EQ(1, s.AddPair("K", "v"));
}

} // namespace
