// systemdata.txt on arbitrary bytes as the program list reads it at both access levels, and its
// lines as cells of the list's search. Every entry is filed under its label and text, comes from
// a screen the level lists, and no range expands to more than 10,000 numbers.

#include "FuzzSupport.h"
#include "proglist/ProgramList.h"
#include "shell/TextFile.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines =
      SplitTextLines(std::string(reinterpret_cast<const char*>(data), size));
  for (int level : {1, 2}) {
    for (const auto& [key, e] : ReadProgramList(lines, level)) {
      ZB_FUZZ_CHECK(key == e.label + e.itemText);
      ZB_FUZZ_CHECK(ProgramListCommand(e.screenTitle) != 0);
      ZB_FUZZ_CHECK((e.screenTitle.rfind("LIMT", 0) == 0) == (level == 1));
      ZB_FUZZ_CHECK(e.itemNo >= 1 && static_cast<size_t>(e.itemNo) <= lines.size());
      ZB_FUZZ_CHECK(!e.label.empty() && (e.label[0] == '[' || e.label[0] == '('));
    }
  }
  const size_t cells = std::min<size_t>(lines.size(), 4);
  for (size_t i = 0; i < cells; ++i) {
    const std::string& cell = lines[i];
    const std::string expansion = ProgramListRangeExpansion(cell);
    const long numbers = static_cast<long>(std::count(expansion.begin(), expansion.end(), '['));
    ZB_FUZZ_CHECK(numbers <= kMaxRangeNumbers);
    int a = 0, b = 0;
    if (ReadProgramListRange(cell, a, b))
      ZB_FUZZ_CHECK(numbers ==
                    (a > b ? 0 : std::min<long>(static_cast<long>(b) - a + 1, kMaxRangeNumbers)));
    else
      ZB_FUZZ_CHECK(expansion.empty());
    ZB_FUZZ_CHECK(ProgramListCellMatches(cell, cell));
    if (numbers > 0)
      ZB_FUZZ_CHECK(ProgramListCellMatches(cell, "[" + std::to_string(a) + "]"));
  }
  return 0;
}
