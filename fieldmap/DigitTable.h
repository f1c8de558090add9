#pragma once
// The digit table's operations (its layout and the key words: sysdata/DigitPool.h).
//
// The key converters reach the pool only through these three operations. They write the working
// image only; allocation also reads the committed image, so that an entry the committed data
// still uses is never handed out again before the screen is committed.

#include "sysdata/DigitPool.h"

#include <cstdint>
#include <string_view>

class CSysData;

constexpr uint16_t kNewDigitEntry = 0xFFFF; // AllocDigitEntry: take a free entry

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
