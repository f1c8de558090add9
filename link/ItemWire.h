#pragma once
// Byte order of system-data items on the wire. The image holds every 16-bit and 32-bit value
// little-endian; the exchange protocol carries them big-endian. The element kind of an item
// tells how: bytes stay, words and double words are turned, and a structured (mixed) element is
// a fixed run of words, bytes and double words that the item id selects.

#include <cstdint>
#include <string>

// Element kinds of an item.
enum { KIND_BYTE = 1, KIND_WORD = 2, KIND_DWORD = 4, KIND_MIXED = 5 };

// The units of one element of a mixed item, one character per unit: 'W' a 16-bit word, 'B' a
// byte, 'D' a 32-bit word. Empty for an id that is not a mixed item.
const std::string& MixedItemUnits(int id);

// Turns count elements of size bytes between image order and wire order (the turn is its own
// inverse, so one function serves both directions). src and dst must not overlap.
void TurnElements(const uint8_t* src, uint8_t* dst, int size, int count, int kind, int id);
