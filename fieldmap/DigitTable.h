#pragma once
// The digit table: item 195, a pool of 800 entries of up to 24 packed dial digits shared by the
// key lists (items 76 to 80). A key word of type 2, 19 or 22 holds the index of its entry in bits
// 0-9 (0x3FF: no entry yet). Entry layout, 14 bytes: word 0 bits 0-4 the digit count
// (m_onedlen), bit 7 in use (m_oneduse), the other bits kept by every operation; then 12 bytes of
// packed digits (m_dial), 0xFF after the last digit.
//
// The key converters reach the pool only through these three operations. They write the working
// image only; allocation also reads the committed image, so that an entry the committed data
// still uses is never handed out again before the screen is committed.

#include <cstdint>
#include <string_view>

class CSysData;

constexpr int kDigitTableItem = 195;
constexpr int kDigitEntries = 800;
constexpr int kDigitEntryBytes = 14;
constexpr int kDigitEntryDigits = 24;
constexpr int kDigitEntryDialBytes = 12;
constexpr uint16_t kNoDigitEntry = 0x3FF;   // key information: no entry
constexpr uint16_t kNewDigitEntry = 0xFFFF; // AllocDigitEntry: take a free entry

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

// Writes the digits of entry index of image as dial characters, followed by a terminator
// (dest holds at least 25 bytes). 0 done; 1 when the entry is free, holds no digits, holds a
// count above 24, or index names no entry (800 and above); 99 when the digits cannot be
// unpacked. Nothing is written unless the result is 0.
int GetDigitEntryText(const CSysData& image, uint16_t index, char* dest);

// Stores text (up to its first NUL) as the number of entry *ref of the working image, or of the
// first entry free in both images when *ref is 0xFFFF or names no entry (800 and above), and sets
// *ref to the entry used. 0 done; 99 for more than 24 characters or no entry free in both images
// (*ref unchanged); 5 for a character without a digit code. Nothing changes unless the result
// is 0. An empty text still takes an entry: in use, no digits.
int AllocDigitEntry(CSysData& work, const CSysData& committed, std::string_view text,
                    uint16_t* ref);

// Returns entry index of the working image to the pool (in-use bit and count cleared, the other
// bits of word 0 kept, digits 0xFF). Always 0; an index of 800 and above names no entry and
// changes nothing.
int FreeDigitEntry(CSysData& work, uint16_t index);
