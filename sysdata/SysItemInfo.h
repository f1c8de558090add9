#pragma once
// One item of a system data image: an array of equal elements at a fixed place in the image's
// storage. The item tables of the current and the older layouts are made of these.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Element kinds: what an element consists of, and so how it turns into wire order.
enum SysItemKind : int32_t {
  KIND_BYTE = 1,  // bytes
  KIND_WORD = 2,  // 16-bit words
  KIND_DWORD = 4, // 32-bit words
  KIND_MIXED = 5, // a fixed run of 16-bit words, bytes and 32-bit words chosen by the item id
};

class CSysItemInfo {
public:
  CSysItemInfo(int32_t size, int32_t count, uint8_t* data, int32_t kind)
      : m_size(size), m_count(count), m_data(data), m_kind(kind) {}

  // Bytes of the whole item.
  size_t Bytes() const { return static_cast<size_t>(m_size) * static_cast<size_t>(m_count); }
  // Element e, or nullptr for an element outside the item.
  uint8_t* Element(int e) const {
    return (e >= 0 && e < m_count) ? m_data + static_cast<size_t>(e) * m_size : nullptr;
  }

  int32_t m_size;  // element size in bytes
  int32_t m_count; // number of elements
  uint8_t* m_data; // element 0 inside the owning image's storage
  int32_t m_kind;  // SysItemKind
};

// One row of an item table.
struct SysItemDef {
  int id;
  const char* record; // record name with its dimension text
  int count;          // elements
  int size;           // bytes per element
  int kind;           // SysItemKind
};

// A run of equal units inside an element of a mixed item: 'W' 16-bit words, 'B' bytes,
// 'D' 32-bit words.
struct SysUnitRun {
  char unit;
  uint16_t count;
};

// The 197 items of the current layout in ascending id.
std::span<const SysItemDef> CurrentItemTable();
// Ids of the items that lead the current layout's data area, in this order; all others follow
// in ascending id.
std::span<const int> CurrentLeadingItems();
// The units of one element of mixed item id; empty for an id without a mixed layout.
std::span<const SysUnitRun> GetMixedUnits(int id);
// True when an item of this id and kind holds 32-bit values (and so starts on a 4-byte
// boundary): kind KIND_DWORD, or a mixed layout with a 32-bit unit.
bool HoldsDwords(int id, int kind);

// Places items one after the other in the given order, an item that holds 32-bit values at a
// multiple of 4 bytes from the start (pad bytes that belong to no item before it). Fills the
// byte offset of each item and returns the storage size.
size_t LayOutItems(std::span<const SysItemDef> order, std::vector<size_t>& offsets);

// Element run of an item between image order (little-endian) and wire order (big-endian), by
// the item's kind; the units of a mixed item come from GetMixedUnits(id). The run must lie in
// the item (first >= 0, count >= 0, first + count <= m_count), else nothing is done and false
// is returned. The wire buffer holds count * m_size bytes.
bool ElementsToWire(int id, const CSysItemInfo& item, int first, int count, uint8_t* wire);
bool ElementsFromWire(int id, CSysItemInfo& item, int first, int count, const uint8_t* wire);
