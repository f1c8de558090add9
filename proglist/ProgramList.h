#pragma once
// The program list's data: every item line of systemdata.txt's screens that a form of the
// access level shows, keyed by its label and text, and the search over the list's rows.
//
// systemdata.txt: a line "@" and a screen title opens the screen's block; its item lines start
// with "[" (label up to "] ") or "(" (label up to ") "); other lines are ignored. The full level
// lists the blocks without "@LIMT", the limited level only those that start with "@LIMT"; a
// title that no form command opens lists nothing. An item text that stands in several screens
// is listed once per screen, its label suffixed "  -1", "  -2", ... in screen order.
//
// The search tests a row's label, then its text, for the key word (case of A to Z ignored); a
// cell with a range "[a]-[b]" also matches the key words "[a]" to "[b]" (at most 10,000 numbers
// from a on; a number that does not fit an int gives no range).

#include <functional>
#include <map>
#include <string>
#include <vector>

// A screen title and the command that opens its form.
struct ProgramListTitle {
  const char* title;
  int command;
};
// The 170 titles of the list, by command.
const std::vector<ProgramListTitle>& ProgramListTitles();
// The command of a screen title (exact), or 0.
int ProgramListCommand(const std::string& title);

struct ProgramListItemCount {
  std::string screenTitle; // of the latest occurrence
  int occurrences = 0;
};

struct ProgramListEntry {
  std::string screenTitle;
  std::string label;
  std::string itemText;
  int itemNo = 0; // 1-based position of the item line within its screen's block
};

// Reads systemdata.txt line by line into the entries of an access level (1 limited, 2 full).
class CProgramListReader {
public:
  explicit CProgramListReader(int accessLevel) : m_level(accessLevel) {}
  void AddLine(std::string line);

  std::map<std::string, ProgramListItemCount> m_itemCounts;
  // By label followed by item text.
  std::map<std::string, ProgramListEntry> m_entries;

private:
  int m_level;
  bool m_include = false;
  std::string m_title;
  int m_itemNo = 0;
};

// The entries of the lines of a file (see CProgramListReader).
std::map<std::string, ProgramListEntry> ReadProgramList(const std::vector<std::string>& lines,
                                                        int accessLevel);

// The most numbers a range of a cell expands to.
inline constexpr long kMaxRangeNumbers = 10000;
// The range of a cell that holds "]-[": a after its first "[", b after its first "-[" (blanks
// and a sign allowed, digits up to the first other character). False without "]-[" or when a
// number does not fit an int.
bool ReadProgramListRange(const std::string& cell, int& a, int& b);
// "[a][a+1]...[b]" of the cell's range, stopped after kMaxRangeNumbers numbers; empty without a
// range or when a > b.
std::string ProgramListRangeExpansion(const std::string& cell);
// Whether a cell matches the key word: it holds it, or its range expansion does (case of A to Z
// ignored).
bool ProgramListCellMatches(const std::string& cell, const std::string& keyword);

// The row the search stops at: rows start to last, then 1 to last; in each row column 0, then
// 1. -1 when none matches. cell(row, col) gives a cell's text.
int FindProgramListRow(const std::function<std::string(int row, int col)>& cell, int last,
                       int start, const std::string& keyword);
