#pragma once
// The text file of a CLIP/COLP number table: one line per entry of every port of the table,
// ports in page order and entries 0 to 6 within a port. A line holds the port field (ISDN port
// "2" or "3"; jack and port "1-1" to "8-1"), the entry index and the four numbers CLIP Business,
// CLIP Private, COLP Business and COLP Private, separated by the first character of the user's
// list separator; a number that holds a double quote or that character is written in double
// quotes with its quotes doubled.

#include <string>
#include <string_view>
#include <vector>

class CFieldMapper;
class CSysData;

// Which of the two tables: the twelve jack ports or the two ISDN extension ports.
enum class ClipColpTable { Jack, Isdn };

inline constexpr int kClipColpEntries = 7; // entries of a port
inline constexpr int kClipColpNumbers = 4; // numbers of an entry

// The ports of a table, in page order.
int ClipColpPorts(ClipColpTable table);
// The port field of the text file for the port on page (from 0).
std::string ClipColpPortField(ClipColpTable table, int page);
// The physical index of item 146 that holds the port on page.
int ClipColpPhysIndex(ClipColpTable table, int page);

// The lines of an export of the whole table from image, without line ends. Every entry has its
// line: a number that cannot be read is written as an empty field, and unreadable counts the
// entries that had one. 0, or 2 when a field could not be prepared (no memory; lines then holds
// the lines made so far).
int ClipColpExportLines(CFieldMapper& mapper, const CSysData& image, ClipColpTable table,
                        std::vector<std::string>& lines, int& unreadable);

// An import in progress: the entries the file gave (index text and four numbers, entry
// k = 7 x page + e) and the count of faulty lines.
class CClipColpImport {
public:
  explicit CClipColpImport(ClipColpTable table);

  // Takes one line of the file (without its line end). 0, or 2 when a field could not be
  // restored (no memory): the import is to end without storing anything.
  int AddLine(std::string_view line);
  // Lets the mapper check every entry (refused numbers are emptied and their lines counted) and
  // store the whole table of the form's ports into its working image; an entry the file did not
  // give becomes empty. The count of faulty lines and refused entries, or -1 when the store
  // refused the table and stored nothing.
  int Store(CFieldMapper& mapper);

  int Faulty() const { return m_faulty; }
  bool Given(int entry) const { return m_given[entry] != 0; }
  const std::string& Number(int entry, int n) const { return m_numbers[n][entry]; }

private:
  // The page of a port field, or -1 when it names no port of the table.
  int PageOf(std::string_view field) const;

  ClipColpTable m_table;
  std::vector<std::string> m_index;
  std::vector<std::string> m_numbers[kClipColpNumbers];
  std::vector<int> m_given;
  int m_faulty = 0;
};
