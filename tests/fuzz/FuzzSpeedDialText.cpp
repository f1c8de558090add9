// The import of the speed-dial text file on arbitrary bytes: the first byte picks the list
// separator, the rest is the file. Promises: at most one entry or faulty line a line of the
// file; the entries written again as export lines (page digit, name,
// number, day, night) read back to the same entries without a faulty line.

#include "FuzzSupport.h"
#include "screens/model/SpeedDialTxt.h"
#include "screens/model/TxtFile.h"

#include <string>
#include <vector>

namespace {

bool Same(const SpeedDialColumns& a, const SpeedDialColumns& b) {
  return a.names == b.names && a.numbers == b.numbers && a.days == b.days && a.nights == b.nights &&
         a.types == b.types;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zbfuzz::SeparatorAndFile(data, size, 1, "speeddial.txt");
  if (path.empty())
    return 0;
  std::vector<std::string> lines;
  if (ReadTxtFileLines(path, lines) != 0)
    return 0;
  SpeedDialColumns first;
  int faulty = 0;
  if (SpeedDialImportLines(lines, first, faulty) != 0)
    return 0;
  int given = 0;
  for (int e = 0; e < kSpeedDialEntries; ++e)
    given += !first.names[e].empty() || !first.numbers[e].empty() || !first.days[e].empty() ||
                     !first.nights[e].empty()
                 ? 1
                 : 0;
  ZB_FUZZ_CHECK(static_cast<size_t>(given + faulty) <= lines.size());

  // An import cuts a field to 255 bytes before it makes doubled quotes single, so only fields
  // of up to 126 bytes (quoted, at most 254) are sure to come back whole; a longer one (no field
  // of the exchange holds one) is written empty.
  auto fields = [](SpeedDialColumns& c, int e) {
    return std::vector<std::string*>{&c.names[e], &c.numbers[e], &c.days[e], &c.nights[e]};
  };
  std::vector<std::string> again;
  for (int e = 0; e < kSpeedDialEntries; ++e) {
    std::string line = std::to_string(e / kSpeedDialPageRows);
    for (std::string* field : fields(first, e)) {
      if (field->size() > 126)
        field->clear();
      ZB_FUZZ_CHECK(AppendCsvField(line, *field, false) == 0);
    }
    again.push_back(line);
  }
  SpeedDialColumns second;
  int faultyAgain = 0;
  ZB_FUZZ_CHECK(SpeedDialImportLines(again, second, faultyAgain) == 0);
  ZB_FUZZ_CHECK(faultyAgain == 0);
  ZB_FUZZ_CHECK(Same(first, second));
  return 0;
}
