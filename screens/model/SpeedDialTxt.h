#pragma once
// The text file of the system speed-dial table: one line an entry, in entry order, with the
// page digit, the name, the number and the day and night handling numbers:
//
//   1,ABC,0123,5,
//
// is entry 1xx named ABC with number 0123, day 5 and no night number. The entry's row on its
// page is not written: an import places the lines of each page in the order it reads them. The
// handling type travels in neither direction, so an import keeps it.

#include <string>
#include <vector>

class CFieldMapper;
class CSysData;

// The entries of the exchange's table, and the entries of a page of a form and of a file.
inline constexpr int kSpeedDialEntries = 700;
inline constexpr int kSpeedDialPageRows = 100;
// The entries the limited level edits: its pages 0 to 4.
inline constexpr int kLimitedSpeedDialEntries = 500;

// The texts of an import, one an entry of the file's part of the table.
struct SpeedDialColumns {
  std::vector<std::string> names, numbers, types, days, nights;
  explicit SpeedDialColumns(int entries = kSpeedDialEntries);
};

// The lines of the entries 0 to entries - 1 of image (entries: a whole number of pages, at most
// kSpeedDialEntries). An entry with a value that cannot be read (a digit count
// above 32, a handling number above 60) is written with that field empty and counted in
// unreadEntries, so every later entry keeps its place. 0, or 2 when a field could not be quoted
// (lines then holds the lines before it).
int SpeedDialExportLines(CFieldMapper& mapper, const CSysData& image, int entries,
                         std::vector<std::string>& lines, int& unreadEntries);

// Reads the lines of a file into columns of the entries 0 to entries - 1 (all entries empty when
// no line gives them) and counts the lines it rejects in
// faultyLines: a first field other than one page digit of those entries (0 to 6 for the whole
// table, 0 to 4 for the limited level's 500), a line of blanks, a line beyond a page's 100. A line
// without any character is passed over. 0, or 2 when a field's quotes could not be made single
// (columns then not to be used).
int SpeedDialImportLines(const std::vector<std::string>& lines, int entries,
                         SpeedDialColumns& columns, int& faultyLines);
