// The program list's data: the screen titles and their commands, the entries read from
// systemdata.txt, and the search's matching and row order.
#include "proglist/ProgramList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(ProgramListTitles, OneHundredSeventyTitlesWithTheirCommands) {
  const std::vector<ProgramListTitle>& titles = ProgramListTitles();
  EXPECT_EQ(titles.size(), 170u);
  std::set<std::string> unique;
  std::map<int, int> perCommand;
  // Counting by command shows a title filed under the wrong one, which the total of 170 would not.
  for (const ProgramListTitle& t : titles) {
    unique.insert(t.title);
    ++perCommand[t.command];
  }
  EXPECT_EQ(unique.size(), 170u) << "no title twice";
  // Titles per command.
  const std::map<int, int> expected = {
      {1231, 1},  {1232, 5},  {1233, 1},  {1234, 1}, {1235, 1},  {1236, 2}, {1237, 2},  {1238, 3},
      {1239, 1},  {1240, 12}, {1241, 1},  {1242, 8}, {1243, 12}, {1301, 1}, {1302, 7},  {1303, 1},
      {1304, 1},  {1305, 1},  {1306, 1},  {1307, 1}, {1308, 1},  {1309, 1}, {1310, 1},  {1311, 1},
      {1312, 1},  {1313, 2},  {1314, 1},  {1401, 1}, {1402, 2},  {1403, 1}, {1404, 2},  {1405, 2},
      {1406, 2},  {1501, 2},  {1502, 12}, {1503, 1}, {1504, 2},  {1505, 3}, {1506, 12}, {1507, 8},
      {1508, 12}, {1509, 1},  {1510, 2},  {1511, 2}, {1601, 1},  {1602, 1}, {1603, 1},  {1701, 3},
      {1702, 1},  {1703, 1},  {1704, 1},  {1705, 1}, {1801, 2},  {1802, 1}, {1803, 8},  {1804, 8},
      {1805, 1},  {1901, 1},  {1902, 1},
  };
  // The expected counts add up to 170. Two titles swapped between commands would leave them
  // unchanged, which is why single titles are looked up as well.
  EXPECT_EQ(perCommand, expected);
  const std::vector<std::pair<const char*, int>> samples = {
      {"LIMT Flexible Pf Station 4", 1243},
      {"System Timers", 1310},
      {"System Speed Dial Page6", 1302},
      {"Ext. Jack Flexible Pf Button Jack8-1", 1508},
      {"Ext. Jack Flexible Pf Station Jack4-2", 1508},
      {"Ext. ISDN ISDN Ext Feature CLIP/COLP Selection", 1406},
      {"QuickSetup HandlingTable", 1505},
      {"Lcr Lead Digits table8", 1803},
      {"Lcr Time Fee1", 1804},
      {"Analog Ext", 1902},
      {"Dss Console Dss4 Pf", 1506},
  };
  for (const auto& [title, command] : samples)
    EXPECT_EQ(ProgramListCommand(title), command) << title;
  // 0 is the answer for a title that is not found, so it cannot serve as a command number.
  EXPECT_EQ(ProgramListCommand("system timers"), 0) << "titles match exactly";
  EXPECT_EQ(ProgramListCommand("Unknown Screen"), 0);
}

// The entries as "label|text|title|itemNo", in key order.
std::vector<std::string> Listed(const std::vector<std::string>& lines, int level) {
  std::vector<std::string> out;
  // Key order is byte order, so "(2)" comes before "[1]". The check holds the reader to its rule
  // that a key is the finished label, with any "-1" suffix, followed by the text.
  for (const auto& [key, e] : ReadProgramList(lines, level)) {
    EXPECT_EQ(key, e.label + e.itemText);
    out.push_back(e.label + "|" + e.itemText + "|" + e.screenTitle + "|" +
                  std::to_string(e.itemNo));
  }
  return out;
}

struct ReadCase {
  const char* name;
  std::vector<std::string> lines;
  int level;
  std::vector<std::string> listed;
};

TEST(ProgramListReader, EntriesByLevelTitleAndOccurrence) {
  const std::vector<std::string> levels = {
      "@LIMT System", "[1] Limited one", "@System Timers", "[1] Full one", "(2) Full two",
  };
  // An item number is the item's place in its title's block, and every item line counts, even one
  // that is not listed: after "[1] a" twice, "[2] b" is item 3. The suffix instead counts equal
  // keys across the blocks. In the last case "[1]" with "a" and "[1]a" with no text join to the
  // same key, so they get -1 and -2 although their labels differ.
  const std::vector<ReadCase> cases = {
      {"level 1 lists only the @LIMT blocks", levels, 1, {"[1]|Limited one|LIMT System|1"}},
      {"level 2 lists only the others",
       levels,
       2,
       {"(2)|Full two|System Timers|2", "[1]|Full one|System Timers|1"}},
      {"one text in three screens: -1, -2, -3 with their item numbers",
       {"@System Timers", "[3] Ring", "@System Quick Dial", "[1] x", "[3] Ring", "@Floating",
        "[0] y", "[0] z", "[3] Ring"},
       2,
       {"[0]|y|Floating|1", "[0]|z|Floating|2", "[1]|x|System Quick Dial|1",
        "[3]  -1|Ring|System Timers|1", "[3]  -2|Ring|System Quick Dial|2",
        "[3]  -3|Ring|Floating|3"}},
      {"one line twice in a block is listed once but counts twice",
       {"@Floating", "[1] a", "[1] a", "[2] b"},
       2,
       {"[1]|a|Floating|1", "[2]|b|Floating|3"}},
      {"the first && becomes &",
       {"@Floating", "[1] A && B && C"},
       2,
       {"[1]|A & B && C|Floating|1"}},
      {"a title not in the table lists nothing", {"@No Such Screen", "[1] a"}, 2, {}},
      {"lines that are no items are ignored, trailing blanks dropped",
       {"@Floating", "text", "", " [1] lead", "[1] a  \t", "[9]tight"},
       2,
       {"[1]|a|Floating|1", "[9]tight||Floating|2"}},
      {"items before any title are not listed", {"[1] a", "@Floating"}, 2, {}},
      {"one key split two ways: the first entry keeps its own label and text",
       {"@System Timers", "[1] a", "@Floating", "[1]a"},
       2,
       {"[1]  -1|a|System Timers|1", "[1]a  -2||Floating|1"}},
  };
  for (const ReadCase& c : cases)
    EXPECT_EQ(Listed(c.lines, c.level), c.listed) << c.name;
}

struct MatchCase {
  const char* cell;
  const char* keyword;
  bool matches;
};

TEST(ProgramListSearch, CellsMatchIgnoringCaseAndThroughRanges) {
  // A range in a cell is written out and the keyword looked for in the result: "[ -2]-[ +2]" gives
  // "[-2][-1][0][1][2]", which contains "[-1][0][1]". A falling range holds nothing. An end that
  // is no number reads as 0, so "[x]-[3]" starts at "[0]", while an end too large for an int gives
  // no range. Numbers past the ten thousandth are left out, hence "[10001]" fails.
  const std::vector<MatchCase> cases = {
      {"Transfer Recall", "recall", true},
      {"transfer recall", "RECALL", true},
      {"[1]-[8]", "[5]", true},
      {"[1]-[8]", "[9]", false},
      {"[3]-[1]", "[2]", false},
      {"[ -2]-[ +2]", "[-1][0][1]", true},
      {"[1]-[2000000000]", "[10000]", true},
      {"[1]-[2000000000]", "[10001]", false},
      {"[1]-[99999999999]", "[5]", false},
      {"[x]-[3]", "[0][1]", true},
      {"Ring", "ding", false},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(ProgramListCellMatches(c.cell, c.keyword), c.matches) << c.cell << " / " << c.keyword;
}

TEST(ProgramListSearch, AHugeRangeIsAnsweredAtOnceAndHoldsAtMostTenThousandNumbers) {
  const std::string expansion = ProgramListRangeExpansion("[1]-[2000000000]");
  // Each number brings one opening bracket, so counting brackets counts numbers.
  EXPECT_EQ(std::count(expansion.begin(), expansion.end(), '['), kMaxRangeNumbers);
  // At the largest int a loop that steps past the last number would overflow; here it has to stop
  // after one.
  EXPECT_EQ(ProgramListRangeExpansion("[2147483647]-[2147483647]"), "[2147483647]");
  EXPECT_EQ(ProgramListRangeExpansion("[-2147483648]-[-2147483647]"), "[-2147483648][-2147483647]");
  EXPECT_EQ(ProgramListRangeExpansion("[2147483648]-[2147483648]"), "") << "does not fit an int";
  int a = 0, b = 0;
  // Text before the range is skipped, but both ends need their brackets, as the last check shows.
  EXPECT_TRUE(ReadProgramListRange("x [4]-[7]", a, b));
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 7);
  EXPECT_FALSE(ReadProgramListRange("[4]-7", a, b));
}

TEST(ProgramListSearch, FromTheStartRowToTheEndThenFromTheFirstRow) {
  // Rows 1 to 10; "hit" in rows 3 and 10.
  auto cell = [](int row, int col) {
    // Only column 1 holds a hit, so a search that looked at the first column alone would find
    // none. The capital letter makes case count too.
    return col == 1 && (row == 3 || row == 10) ? std::string("Hit") : "row " + std::to_string(row);
  };
  EXPECT_EQ(FindProgramListRow(cell, 10, 4, "hit"), 10) << "row 10 before the wrap";
  // A start past the last row, as after a hit in row 10, goes straight on from row 1.
  EXPECT_EQ(FindProgramListRow(cell, 10, 11, "hit"), 3);
  EXPECT_EQ(FindProgramListRow(cell, 10, 1, "hit"), 3);
  EXPECT_EQ(FindProgramListRow(cell, 10, 4, "none"), -1);
  EXPECT_EQ(FindProgramListRow(cell, 10, 0, "row 0"), 0) << "a start at the caption row tests it";
  // With no data rows nothing may be found, although this cell function would answer "row 1" if it
  // were asked.
  EXPECT_EQ(FindProgramListRow(cell, 0, 1, "row"), -1);
}

} // namespace
