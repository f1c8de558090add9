#pragma once
// The layout of the digit table: item 195, a pool of 800 entries of up to 24 packed dial digits
// shared by the key lists (items 76 to 80). A key word of type 2, 19 or 22 holds the index of its
// entry in bits 0-9 (0x3FF: no entry yet). Entry layout, 14 bytes: word 0 bits 0-4 the digit
// count (m_onedlen), bit 7 in use (m_oneduse), the other bits kept by every operation; then 12
// bytes of packed digits (m_dial), 0xFF after the last digit.
//
// The image's copies of the key lists and the key converters' digit-table operations
// (fieldmap/DigitTable.h) read the pool through these constants.

#include <cstdint>

constexpr int kDigitTableItem = 195;
constexpr int kDigitEntries = 800;
constexpr int kDigitEntryBytes = 14;
constexpr int kDigitEntryDigits = 24;
constexpr int kDigitEntryDialBytes = 12;
constexpr uint16_t kNoDigitEntry = 0x3FF; // key information: no entry

constexpr uint16_t kDigitInUse = 0x0080; // word 0 bit 7
constexpr uint16_t kDigitCount = 0x001F; // word 0 bits 0-4

// Key word of the key lists: bits 10-15 the type, bits 0-9 the information.
inline int KeyWordType(uint16_t w) {
  return w >> 10;
}
inline uint16_t KeyWordInfo(uint16_t w) {
  return w & 0x3FF;
}
// Types whose information is the index of a digit entry.
inline bool KeyTypeHasDigits(int type) {
  return type == 2 || type == 19 || type == 22;
}
