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

inline constexpr int kSpeedDialEntries = 700;
inline constexpr int kSpeedDialPageRows = 100;

// The texts of an import, one a table entry.
struct SpeedDialColumns {
  std::vector<std::string> names, numbers, types, days, nights;
  SpeedDialColumns();
};

// The lines of every entry of image. An entry with a value that cannot be read (a digit count
// above 32, a handling number above 60) is written with that field empty and counted in
// unreadEntries, so every later entry keeps its place. 0, or 2 when a field could not be quoted
// (lines then holds the lines before it).
int SpeedDialExportLines(CFieldMapper& mapper, const CSysData& image,
                         std::vector<std::string>& lines, int& unreadEntries);

// Reads the lines of a file into columns (all entries empty when no line gives them) and counts
// the lines it rejects in faultyLines: a first field other than one digit 0 to 6, a line of
// blanks, a line beyond a page's 100. A line without any character is passed over. 0, or 2 when
// a field's quotes could not be made single (columns then not to be used).
int SpeedDialImportLines(const std::vector<std::string>& lines, SpeedDialColumns& columns,
                         int& faultyLines);
