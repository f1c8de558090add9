#include "sysdata/SysItemInfo.h"

#include <algorithm>

namespace {

constexpr int kLeading[] = {1, 2, 77, 195, 146, 84};

int UnitBytes(char unit) {
  return unit == 'D' ? 4 : unit == 'W' ? 2 : 1;
}

// The units of one element as runs; false when the kind has none or they do not fill the
// element exactly.
bool ElementRuns(int id, const CSysItemInfo& item, std::vector<SysUnitRun>& runs) {
  runs.clear();
  const int size = item.m_size;
  switch (item.m_kind) {
  case KIND_BYTE:
    runs.push_back({'B', static_cast<uint16_t>(size)});
    return size >= 0;
  case KIND_WORD:
    runs.push_back({'W', static_cast<uint16_t>(size / 2)});
    return size >= 0 && size % 2 == 0;
  case KIND_DWORD:
    runs.push_back({'D', static_cast<uint16_t>(size / 4)});
    return size >= 0 && size % 4 == 0;
  case KIND_MIXED: {
    int total = 0;
    for (const SysUnitRun& r : GetMixedUnits(id)) {
      runs.push_back(r);
      total += UnitBytes(r.unit) * r.count;
    }
    return !runs.empty() && total == size;
  }
  default:
    return false;
  }
}

// Turns every 16-bit and 32-bit unit around; the same operation serves both directions.
void SwapElement(const std::vector<SysUnitRun>& runs, const uint8_t* src, uint8_t* dst) {
  for (const SysUnitRun& r : runs) {
    const int w = UnitBytes(r.unit);
    for (int u = 0; u < r.count; ++u) {
      for (int b = 0; b < w; ++b) {
        dst[b] = src[w - 1 - b];
      }
      src += w;
      dst += w;
    }
  }
}

bool RunInItem(const CSysItemInfo& item, int first, int count) {
  return first >= 0 && count >= 0 && first <= item.m_count && count <= item.m_count - first;
}

} // namespace

std::span<const int> CurrentLeadingItems() {
  return kLeading;
}

bool HoldsDwords(int id, int kind) {
  if (kind == KIND_DWORD) {
    return true;
  }
  if (kind != KIND_MIXED) {
    return false;
  }
  const auto runs = GetMixedUnits(id);
  return std::any_of(runs.begin(), runs.end(), [](const SysUnitRun& r) { return r.unit == 'D'; });
}

size_t LayOutItems(std::span<const SysItemDef> order, std::vector<size_t>& offsets) {
  offsets.clear();
  size_t at = 0;
  for (const SysItemDef& d : order) {
    if (HoldsDwords(d.id, d.kind)) {
      at = (at + 3) & ~static_cast<size_t>(3);
    }
    offsets.push_back(at);
    at += static_cast<size_t>(d.size) * static_cast<size_t>(d.count);
  }
  return at;
}

bool ElementsToWire(int id, const CSysItemInfo& item, int first, int count, uint8_t* wire) {
  std::vector<SysUnitRun> runs;
  if (!RunInItem(item, first, count) || !ElementRuns(id, item, runs)) {
    return false;
  }
  for (int e = 0; e < count; ++e) {
    SwapElement(runs, item.Element(first + e), wire + static_cast<size_t>(e) * item.m_size);
  }
  return true;
}

bool ElementsFromWire(int id, CSysItemInfo& item, int first, int count, const uint8_t* wire) {
  std::vector<SysUnitRun> runs;
  if (!RunInItem(item, first, count) || !ElementRuns(id, item, runs)) {
    return false;
  }
  for (int e = 0; e < count; ++e) {
    SwapElement(runs, wire + static_cast<size_t>(e) * item.m_size, item.Element(first + e));
  }
  return true;
}
