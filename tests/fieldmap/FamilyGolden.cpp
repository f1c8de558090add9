// The converter families' rows on the starting numbering plan, run by the golden-table runner.

#include "tests/fieldmap/FamilyGolden.h"

#include "tests/support/NumberImages.h"

namespace fgold {

std::vector<Unit> Station(int item, int index, int p, const char* own) {
  const uint16_t w = numtest::StationWord(p, own);
  return {C16(item, index, 0, w), W16(item, index, 0, w)};
}

void PrintTo(const Row& r, std::ostream* os) {
  *os << r.name;
}

void RunRow(const Row& r) {
  golden::Row g;
  g.name = r.name;
  g.before = r.before;
  g.key = r.key;
  g.row = r.row;
  g.text = r.text;
  g.setResult = r.setResult;
  g.changed = r.after;
  g.readBack = r.readBack;
  g.getResult = r.getResult;
  g.readKey = r.readKey;
  g.readRow = r.readRow;
  golden::RunRow(g, golden::Start::NumberingPlan);
}

} // namespace fgold
