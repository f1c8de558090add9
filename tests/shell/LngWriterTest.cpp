// Writing the language file and convert.txt from the section table.

#include "shell/AppPaths.h"
#include "shell/LngTable.h"
#include "shell/TextFile.h"
#include "tests/shell/LngTestUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using zbtest::TempFolder;

namespace {

// Loads a table from known bytes, has it written back and checks the file bytes, the result codes
// and any temporary file left behind. Load must come first, since the writers take their content
// from the table. A writer puts the new text into a .TMP file beside the target, which then
// replaces it. The refusal cases make one edit that would not survive being read again, and expect
// the fault's position and an untouched target.
class LngWriterTest : public ::testing::Test {
protected:
  void SetUp() override { AppPaths().Set(tmp.path(), "M", "L"); }
  void Load(const std::string& lng, const std::string& conv) {
    tmp.write("M/L/L.LNG", lng);
    tmp.write("M/L/convert.txt", conv);
    // ASSERT macros return from the function they stand in, so Load has to return void, and a
    // failure ends Load but not the calling test.
    ASSERT_EQ(0, table.LoadLanguageFile(lngPath()));
  }
  std::string lngPath() const { return tmp.file("M/L/L.LNG"); }
  std::string convPath() const { return tmp.file("M/L/convert.txt"); }
  TempFolder tmp;
  CLngTable table;
};

TEST_F(LngWriterTest, WritesTheEditorsForm) {
  Load("# comment\nBEGIN A \"Title A\"\nk1 \"v 1\"\nk2 \"\"\nEND\nbegin B\nx y\nend\n",
       "// comment\n@C\nkey=value\n@D\n");
  // The written form does not depend on how the input was spelled: begin becomes BEGIN, the bare y
  // gets quotes, LF becomes CRLF, and a title appears only where there is one. Comments are gone
  // because the table does not hold them.
  ASSERT_EQ(TEXT_WRITE_OK, table.WriteLanguageFile(lngPath()));
  EXPECT_EQ("BEGIN\tA\t\"Title A\"\r\n\tk1\t\"v 1\"\r\n\tk2\t\"\"\r\nEND\r\n\r\n"
            "BEGIN\tB\r\n\tx\t\"y\"\r\nEND\r\n\r\n",
            TempFolder::read(lngPath()));
  // Convert sections have no END line; a blank line closes each of them, including @D, which has
  // no pairs.
  ASSERT_EQ(TEXT_WRITE_OK, table.WriteConvertFile(convPath()));
  EXPECT_EQ("@C\r\nkey=value\r\n\r\n@D\r\n\r\n", TempFolder::read(convPath()));
  EXPECT_FALSE(std::filesystem::exists(tmp.file("M/L/L.TMP")));
  EXPECT_FALSE(std::filesystem::exists(tmp.file("M/L/convert.TMP")));
}

TEST_F(LngWriterTest, EditedTextsRoundTrip) {
  Load("BEGIN A \"T\"\nk \"v\"\nEND\nBEGIN B\nEND\n", "@C\nkey=value\n");
  CLngSection* a = table.FindLngSection("A");
  a->SetTitle("  New title with\ttab  ");
  a->m_values[0] = " leading blank, # and = and 'single' quotes ";
  a->AddPair("added", "");
  CLngSection* c = table.FindLngSection("C");
  c->m_values[0] = "  \"quoted\" value with = sign";
  // An empty convert value is read back as its key, so it survives only where the key is empty
  // too.
  c->AddPair("", "");

  const std::string before = DumpTable(table);
  ASSERT_EQ(TEXT_WRITE_OK, table.WriteLanguageFile(lngPath()));
  ASSERT_EQ(TEXT_WRITE_OK, table.WriteConvertFile(convPath()));
  CLngTable reread;
  // This one call reads both written files, and the '@' marks in the dump show whether each
  // section came back from the right one.
  ASSERT_EQ(0, reread.LoadLanguageFile(lngPath()));
  EXPECT_EQ(before, DumpTable(reread));
  EXPECT_EQ(2, reread.GetLngFileSectionCount());
}

struct RefusalCase {
  const char* name;
  bool convert; // which file the edited section belongs to
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*edit)(CLngSection&);
  int expected;
  // Index of the pair at fault, or -1 when the section's name or title is to blame.
  int pair;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

// LngWriterTest takes no parameter itself; WithParamInterface adds one here, so Load and the path
// helpers can be shared.
class LngWriterRefusalTest : public LngWriterTest,
                             public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LngWriterRefusalTest, RefusesAndLeavesTheFileAlone) {
  const RefusalCase& c = GetParam();
  const std::string lng = "BEGIN A \"T\"\nk \"v\"\nEND\n";
  const std::string conv = "@C\nkey=value\n";
  Load(lng, conv);
  // The language file has a single section at index 0, so the convert section follows at index 1.
  // The fault below reports this index in the whole table, not one counted within the file.
  c.edit(*table.GetLngSection(c.convert ? 1 : 0));
  CLngWriteFault fault;
  const std::string path = c.convert ? convPath() : lngPath();
  const int result =
      c.convert ? table.WriteConvertFile(path, &fault) : table.WriteLanguageFile(path, &fault);
  EXPECT_EQ(c.expected, result);
  EXPECT_EQ(c.convert ? 1 : 0, fault.section);
  EXPECT_EQ(c.pair, fault.pair);
  // The loaded bytes use LF and the writer uses CRLF, so even a rewrite with the same content
  // would be noticed.
  EXPECT_EQ(c.convert ? conv : lng, TempFolder::read(path));
  EXPECT_FALSE(std::filesystem::exists(tmp.file(c.convert ? "M/L/convert.TMP" : "M/L/L.TMP")));
}

// Quotes inside a value or title have their own result code; the other edits report that the text
// would not be kept. A key End would close the section, a key a=b would be split at its first '=',
// and #k would be read as a comment. Where AddPair makes the edit the fault is at pair 1, because
// the loaded pair has index 0.
INSTANTIATE_TEST_SUITE_P(
    Refusals, LngWriterRefusalTest,
    ::testing::Values(
        RefusalCase{"QuoteInValue", false, [](CLngSection& s) { s.m_values[0] = "say \"hi\""; },
                    TEXT_WRITE_QUOTE, 0},
        RefusalCase{"QuoteInTitle", false, [](CLngSection& s) { s.SetTitle("a \"b\""); },
                    TEXT_WRITE_QUOTE, -1},
        RefusalCase{"LineBreakInValue", false, [](CLngSection& s) { s.m_values[0] = "a\r\nb"; },
                    TEXT_WRITE_NOT_KEPT, 0},
        RefusalCase{"BlankInKey", false, [](CLngSection& s) { s.m_keys[0] = "two words"; },
                    TEXT_WRITE_NOT_KEPT, 0},
        RefusalCase{"KeyEnd", false, [](CLngSection& s) { s.AddPair("End", "v"); },
                    TEXT_WRITE_NOT_KEPT, 1},
        RefusalCase{"EmptyKey", false, [](CLngSection& s) { s.AddPair("", "v"); },
                    TEXT_WRITE_NOT_KEPT, 1},
        RefusalCase{"BlankInName", false, [](CLngSection& s) { s.m_strName = "A B"; },
                    TEXT_WRITE_NOT_KEPT, -1},
        RefusalCase{"ConvertEmptyValue", true, [](CLngSection& s) { s.m_values[0] = ""; },
                    TEXT_WRITE_NOT_KEPT, 0},
        RefusalCase{"ConvertTrailingBlank", true, [](CLngSection& s) { s.m_values[0] = "v "; },
                    TEXT_WRITE_NOT_KEPT, 0},
        RefusalCase{"ConvertKeyWithEquals", true, [](CLngSection& s) { s.m_keys[0] = "a=b"; },
                    TEXT_WRITE_NOT_KEPT, 0},
        RefusalCase{"ConvertCommentKey", true, [](CLngSection& s) { s.AddPair("#k", "v"); },
                    TEXT_WRITE_NOT_KEPT, 1},
        RefusalCase{"ConvertTitle", true, [](CLngSection& s) { s.SetTitle("T"); },
                    TEXT_WRITE_NOT_KEPT, -1}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(LngWriterTest, ReadOnlyTargetKeepsTheTemporaryFile) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "write-access checks do not apply to root";
  Load("BEGIN A\nEND\n", "");
  ::chmod(lngPath().c_str(), 0444);
  EXPECT_EQ(TEXT_WRITE_READ_ONLY, table.WriteLanguageFile(lngPath()));
  EXPECT_EQ("BEGIN A\nEND\n", TempFolder::read(lngPath()));
  // The complete new text stays in L.TMP, so the edit is not lost when the target refuses it.
  EXPECT_EQ("BEGIN\tA\r\nEND\r\n\r\n", TempFolder::read(tmp.file("M/L/L.TMP")));
}

TEST_F(LngWriterTest, MissingTargetIsCreatedAndMissingFolderFails) {
  Load("BEGIN A\nEND\n", "@C\n");
  std::filesystem::remove(convPath());
  EXPECT_EQ(TEXT_WRITE_OK, table.WriteConvertFile(convPath()));
  EXPECT_EQ("@C\r\n\r\n", TempFolder::read(convPath()));
  // The missing folder is not created, so the write already fails at opening.
  EXPECT_EQ(TEXT_WRITE_OPEN_ERROR, table.WriteLanguageFile(tmp.file("none/L.LNG")));
}

} // namespace
