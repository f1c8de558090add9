// The import of the speed-dial text file on arbitrary bytes, for the whole table (700 entries,
// page digits 0 to 6) and for the limited level's part (500 entries, page digits 0 to 4): the
// first byte picks the list separator, the rest is the file. Promises: at most one entry and one
// fault a line of the file; no entry at or beyond the count is filled; a page's lines fill only
// that page's entries, from its first on; the entries written again as export lines (page digit,
// name, number, day, night) read back to the same entries without a faulty line.

#include "FuzzSupport.h"
#include "screens/model/SpeedDialTxt.h"
#include "screens/model/TxtFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool Same(const SpeedDialColumns& a, const SpeedDialColumns& b) {
  return a.names == b.names && a.numbers == b.numbers && a.days == b.days && a.nights == b.nights &&
         a.types == b.types;
}

bool Given(const SpeedDialColumns& c, int e) {
  return !c.names[e].empty() || !c.numbers[e].empty() || !c.days[e].empty() || !c.nights[e].empty();
}

void CheckImport(const std::vector<std::string>& lines, int entries) {
  SpeedDialColumns first(0);
  int faulty = 0;
  if (SpeedDialImportLines(lines, entries, first, faulty) != 0)
    return;
  ZB_FUZZ_CHECK(first.names.size() == static_cast<size_t>(entries));
  int given = 0;
  for (int e = 0; e < entries; ++e) {
    if (!Given(first, e))
      continue;
    ++given;
    // Entry e is the (e % 100 + 1)th line of its page: so many lines name the page's digit.
    const char digit = static_cast<char>('0' + e / kSpeedDialPageRows);
    const auto naming = std::count_if(lines.begin(), lines.end(), [digit](const std::string& l) {
      return l.find(digit) != std::string::npos;
    });
    ZB_FUZZ_CHECK(e % kSpeedDialPageRows < naming);
  }
  // A line gives at most one entry and counts at most once as faulty.
  ZB_FUZZ_CHECK(static_cast<size_t>(given) <= lines.size());
  ZB_FUZZ_CHECK(static_cast<size_t>(faulty) <= lines.size());

  // An import cuts a field to 255 bytes before it makes doubled quotes single, so only fields
  // of up to 126 bytes (quoted, at most 254) are sure to come back whole; a longer one (no field
  // of the exchange holds one) is written empty.
  auto fields = [](SpeedDialColumns& c, int e) {
    return std::vector<std::string*>{&c.names[e], &c.numbers[e], &c.days[e], &c.nights[e]};
  };
  std::vector<std::string> again;
  for (int e = 0; e < entries; ++e) {
    std::string line = std::to_string(e / kSpeedDialPageRows);
    for (std::string* field : fields(first, e)) {
      if (field->size() > 126)
        field->clear();
      ZB_FUZZ_CHECK(AppendCsvField(line, *field, false) == 0);
    }
    again.push_back(line);
  }
  SpeedDialColumns second(0);
  int faultyAgain = 0;
  ZB_FUZZ_CHECK(SpeedDialImportLines(again, entries, second, faultyAgain) == 0);
  ZB_FUZZ_CHECK(faultyAgain == 0);
  ZB_FUZZ_CHECK(Same(first, second));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zbfuzz::SeparatorAndFile(data, size, 1, "speeddial.txt");
  if (path.empty())
    return 0;
  std::vector<std::string> lines;
  if (ReadTxtFileLines(path, lines) != 0)
    return 0;
  CheckImport(lines, kSpeedDialEntries);
  CheckImport(lines, kLimitedSpeedDialEntries);
  return 0;
}
