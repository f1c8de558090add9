/*
 * Converts the speed-dial table to and from separated text lines. Export reads four fields an
 * entry through the mapper and puts the page digit before them; import goes the other way into
 * columns, without touching an image. Since the row is not in the file, both depend on line order:
 * export writes entries ascending, and import counts the lines accepted for each page.
 */
#include "screens/model/SpeedDialTxt.h"

#include "fieldmap/FieldMapper.h"
#include "screens/model/TxtFile.h"

#include <algorithm>
#include <iterator>

namespace {

const char* const kBlanks = " \t\r\n\v\f";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos)
    return std::string();
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string TrimmedRight(const std::string& text) {
  const size_t last = text.find_last_not_of(kBlanks);
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

} // namespace

SpeedDialColumns::SpeedDialColumns(int entries)
    : names(entries), numbers(entries), types(entries), days(entries), nights(entries) {}

int SpeedDialExportLines(CFieldMapper& mapper, const CSysData& image, int entries,
                         std::vector<std::string>& lines, int& unreadEntries) {
  lines.clear();
  unreadEntries = 0;
  using Getter = int (CFieldMapper::*)(const CSysData&, int, char*);
  static const Getter kFields[] = {&CFieldMapper::GetSpdName, &CFieldMapper::GetSpdDial,
                                   &CFieldMapper::GetNumHandDay, &CFieldMapper::GetNumHandNight};
  for (int entry = 0; entry < std::min(entries, kSpeedDialEntries); ++entry) {
    // Entry 123 gives page 1.
    std::string line = std::to_string(entry / kSpeedDialPageRows);
    bool unread = false;
    for (Getter get : kFields) {
      char text[128] = {};
      if ((mapper.*get)(image, entry, text) != 0) {
        unread = true;
        text[0] = '\0'; // written as an empty field
      }
      if (AppendCsvField(line, text, false) != 0)
        return 2;
    }
    unreadEntries += unread ? 1 : 0;
    lines.push_back(std::move(line));
  }
  return 0;
}

int SpeedDialImportLines(const std::vector<std::string>& lines, int entries,
                         SpeedDialColumns& columns, int& faultyLines) {
  // Clamps to the table, then rounds down to whole pages: 550 gives 500 and lastPage '4'. With 0
  // entries lastPage is the character before '0', so no first field passes the test and columns is
  // never indexed.
  entries = std::clamp(entries, 0, kSpeedDialEntries) / kSpeedDialPageRows * kSpeedDialPageRows;
  columns = SpeedDialColumns(entries);
  faultyLines = 0;
  int taken[kSpeedDialEntries / kSpeedDialPageRows] = {};
  const char lastPage = static_cast<char>('0' + entries / kSpeedDialPageRows - 1);
  std::vector<CsvFieldSpan> spans;
  for (const std::string& raw : lines) {
    if (raw.empty())
      continue;
    const std::string line = Trimmed(raw);
    int count = 0;
    SplitCsvFields(line, spans, count);
    if (count < 1 || spans[0].length != 1 || spans[0].start[0] < '0' ||
        spans[0].start[0] > lastPage) {
      ++faultyLines;
      continue;
    }
    std::string fields[4];
    // Missing trailing fields stay empty, and fields beyond the fifth are ignored.
    for (int f = 0; f < 4 && f + 1 < count; ++f)
      if (CsvFieldText(spans[f + 1], fields[f]) != 0)
        return 2;
    // A NUL byte inside a field would end its text where the exchange's item is written: the
    // line is faulty, never cut short silently.
    if (std::any_of(std::begin(fields), std::end(fields),
                    [](const std::string& f) { return f.find('\0') != std::string::npos; })) {
      ++faultyLines;
      continue;
    }
    const int page = spans[0].start[0] - '0';
    if (taken[page] == kSpeedDialPageRows) {
      ++faultyLines;
      continue;
    }
    // Only accepted lines take a row, so a rejected line leaves no gap: the fourth accepted line
    // of page 1 becomes entry 103.
    const int entry = page * kSpeedDialPageRows + taken[page]++;
    // The name keeps its leading blanks, unlike the other fields. columns.types is left empty.
    columns.names[entry] = TrimmedRight(fields[0]);
    columns.numbers[entry] = Trimmed(FilterDialString(fields[1]));
    columns.days[entry] = Trimmed(fields[2]);
    columns.nights[entry] = Trimmed(fields[3]);
  }
  return 0;
}
