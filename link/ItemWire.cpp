/*
 * Converts item data between image and wire byte order by reversing each multi-byte value. Plain
 * word and double-word items are turned at one fixed width, while a mixed item is walked element
 * by element along the unit string its id selects. Other kinds are copied unchanged.
 */
#include "link/ItemWire.h"

#include <cstring>
#include <map>

namespace {

std::string Units(std::initializer_list<std::pair<char, int>> runs) {
  std::string s;
  for (auto [unit, n] : runs)
    s.append(static_cast<size_t>(n), unit);
  return s;
}

const std::map<int, std::string>& MixedTable() {
  static const std::map<int, std::string> table = [] {
    std::map<int, std::string> t;
    t[7] = Units({{'W', 1}, {'B', 16}});
    t[58] = Units({{'W', 2}, {'B', 4}});
    t[83] = Units({{'W', 7}, {'B', 16}, {'W', 1}});
    t[112] = Units({{'W', 6}, {'B', 10}, {'W', 1}});
    t[132] = Units({{'W', 2}, {'D', 2}});
    t[133] = Units({{'W', 2}, {'D', 1}});
    std::string log = Units({{'W', 1}, {'B', 6}, {'W', 1}, {'B', 24}});
    // One leading word, then five equal runs of 34 bytes (2 + 6 + 2 + 24), so an element covers 2
    // + 5 * 34 = 172 bytes.
    t[136] = "W" + log + log + log + log + log;
    t[175] = Units({{'W', 2}, {'B', 6}, {'W', 1}, {'B', 24}, {'W', 1}, {'B', 10}});
    t[201] = Units({{'W', 1}, {'B', 4}});
    t[202] = Units({{'W', 2}, {'D', 1}});
    t[203] = Units({{'B', 240}, {'W', 2}, {'B', 28}});
    t[232] = Units({{'W', 1}, {'B', 16}});
    return t;
  }();
  return table;
}

// Reads src while writing dst, so turning in place would overwrite bytes still needed.
void Turn(const uint8_t* src, uint8_t* dst, int width) {
  for (int i = 0; i < width; ++i)
    dst[i] = src[width - 1 - i];
}

} // namespace

const std::string& MixedItemUnits(int id) {
  static const std::string none;
  auto it = MixedTable().find(id);
  return it == MixedTable().end() ? none : it->second;
}

void TurnElements(const uint8_t* src, uint8_t* dst, int size, int count, int kind, int id) {
  size_t total = static_cast<size_t>(size) * static_cast<size_t>(count);
  switch (kind) {
  case KIND_WORD:
  case KIND_DWORD: {
    int width = kind == KIND_WORD ? 2 : 4;
    // Only full values are turned: 10 bytes of double words give whole = 8, and the last 2 bytes
    // are copied as they are.
    size_t whole = total - total % static_cast<size_t>(width);
    for (size_t i = 0; i < whole; i += static_cast<size_t>(width))
      Turn(src + i, dst + i, width);
    std::memcpy(dst + whole, src + whole, total - whole);
    return;
  }
  case KIND_MIXED: {
    const std::string& units = MixedItemUnits(id);
    for (int e = 0; e < count; ++e) {
      size_t base = static_cast<size_t>(e) * static_cast<size_t>(size);
      size_t at = 0;
      for (char u : units) {
        int width = u == 'W' ? 2 : u == 'D' ? 4 : 1;
        // A unit that would cross the element's end stops the walk, which keeps the copy length
        // below from wrapping. An id without units leaves at = 0, so its elements are copied
        // unchanged.
        if (at + static_cast<size_t>(width) > static_cast<size_t>(size))
          break;
        Turn(src + base + at, dst + base + at, width);
        at += static_cast<size_t>(width);
      }
      // Bytes the unit list does not cover (none in the current layout) keep their order.
      std::memcpy(dst + base + at, src + base + at, static_cast<size_t>(size) - at);
    }
    return;
  }
  default:
    std::memcpy(dst, src, total);
    return;
  }
}
