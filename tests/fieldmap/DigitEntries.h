#pragma once
// Digit-table entries for the golden tables of converters that keep numbers in the digit table.

#include "tests/fieldmap/FamilyGolden.h"

namespace fgold {

// Entry e of the digit table holding "123".
inline std::vector<Unit> Entry123(int e) {
  return Join(
      {{W16(195, e, 0, 0x0083)},
       Bytes(195, e, 2, {0x3F, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})});
}

} // namespace fgold
