// Item tables of the older layouts: the current table with each layout's differences.
#include "sysdata/SysDataOlder.h"

#include <algorithm>

namespace {

// Count 0: the layout lacks the item. Size 0: the current element size. Kind 0: the current kind.
struct OlderCell {
  int count;
  int size;
  int kind;
};
struct OlderDiff {
  int firstId, lastId;
  OlderCell q101, q091, q071;
};

constexpr OlderCell kSame = {-1, 0, 0}; // as in the current layout
constexpr OlderCell kAbsent = {0, 0, 0};
constexpr OlderCell kSixPorts = {6, 0, 0};
constexpr OlderCell kTwoWords = {1, 4, KIND_WORD};

// id range, then the Q101, Q091 and Q071 layouts.
constexpr OlderDiff kDiffs[] = {
    {35, 35, kSame, kSixPorts, kSixPorts},       // adb_trkdat
    {49, 49, kSame, kSixPorts, kSixPorts},       // adb_trkname
    {57, 57, kSame, kSixPorts, kSixPorts},       // adb_didtblno
    {67, 68, kSame, kSixPorts, kSixPorts},       // adb_tdil1dy, adb_tdil1nt
    {85, 85, kSame, kSixPorts, kSixPorts},       // adb_calnumlog
    {113, 114, kSame, kAbsent, kAbsent},         // adb_ahndnum, adb_autpnum
    {132, 133, kSame, kSixPorts, kSixPorts},     // adb_inswr, adb_outswr
    {137, 137, kAbsent, kAbsent, kAbsent},       // adb_iclipcolp
    {156, 156, kAbsent, kAbsent, kAbsent},       // adb_ibuspri
    {182, 182, kSame, kSixPorts, kSixPorts},     // adb_cotmon
    {185, 185, kSame, {48, 0, 0}, {48, 0, 0}},   // adb_logmon
    {199, 199, kSame, kSixPorts, kSixPorts},     // adb_trunkcost
    {201, 201, kTwoWords, kTwoWords, kTwoWords}, // adb_chginf
    {211, 233, kAbsent, kSame, kAbsent},         // least-cost routing
    {234, 241, kAbsent, kSixPorts, kAbsent},     // adb_authcod1 .. adb_authcod8
};

const OlderCell& CellOf(const OlderDiff& d, OlderLayout layout) {
  return layout == OlderLayout::Q101 ? d.q101 : layout == OlderLayout::Q091 ? d.q091 : d.q071;
}

} // namespace

std::vector<SysItemDef> OlderItemTable(OlderLayout layout) {
  std::vector<SysItemDef> table;
  for (SysItemDef def : CurrentItemTable()) {
    const auto diff = std::find_if(std::begin(kDiffs), std::end(kDiffs), [&](const OlderDiff& d) {
      return def.id >= d.firstId && def.id <= d.lastId;
    });
    if (diff != std::end(kDiffs)) {
      const OlderCell& cell = CellOf(*diff, layout);
      if (cell.count == 0) {
        continue;
      }
      if (cell.count > 0) {
        def.count = cell.count;
      }
      if (cell.size > 0) {
        def.size = cell.size;
      }
      if (cell.kind > 0) {
        def.kind = cell.kind;
      }
    }
    table.push_back(def);
  }
  return table;
}
