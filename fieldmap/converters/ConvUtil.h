#pragma once
// Small helpers shared by the converter families: reading a cell text as a number, writing a
// number as a cell text, and fields of an image's words and bytes by item, element and byte
// offset. The field helpers answer false, and change nothing, where the item or the element
// does not hold the unit; converters turn that into code 99.

#include "sysdata/SysData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace conv {

// The decimal value of a cell text: leading blanks, an optional sign, digits; the first other
// character ends it and no digits give 0 (saturating far beyond any field).
long long TextValue(const char* text);
// The value taken as an unsigned 16-bit number, so that a negative value counts as a large one.
uint16_t TextValue16(const char* text);
// The number of characters of text, counting no further than limit + 1 (enough to tell "more
// than limit").
std::size_t TextLength(const char* text, std::size_t limit);

// Writes the decimal text of v and a terminator.
void WriteDecimal(char* text, long long v);

// The bits of mask (shifted to their place) of a word or a byte: read, or write keeping the
// other bits of the unit.
bool ReadWordBits(const CSysData& image, int id, int e, int off, uint16_t mask, int shift,
                  unsigned& v);
bool WriteWordBits(CSysData& image, int id, int e, int off, uint16_t mask, int shift, unsigned v);
bool ReadByteBits(const CSysData& image, int id, int e, int off, uint8_t mask, int shift,
                  unsigned& v);
bool WriteByteBits(CSysData& image, int id, int e, int off, uint8_t mask, int shift, unsigned v);

// A name field of 16 bytes in the exchange's character set at the start of element e of item
// id, zero-padded, without a terminator when all 16 bytes are used (speed-dial names, extension
// names).
constexpr int kNameBytes = 16;
// Get: an empty text when the first byte is zero, else the bytes up to the first zero (at most
// 16) as PC text and a terminator. 0, or 99 for an element that does not exist.
int GetNameText(const CSysData& image, int id, int e, char* text);
// Set: more than 16 characters give 99; otherwise the text in the exchange's set, zero-padded to
// 16 bytes. 0.
int SetNameText(CSysData& image, int id, int e, const char* text);

// A dial string with a count byte: the count at countOff, the packed digits (the digit codec's
// layout) in `bytes` bytes from dialOff, free nibbles 0xF; at most maxDigits digits.
struct CountedDigits {
  int countOff;
  int dialOff;
  int bytes;
  int maxDigits;
};
// Get: a count above maxDigits gives 1; 0 writes an empty text; else the digits without a
// terminator (99 when they cannot be unpacked).
int GetCountedDigits(const CSysData& image, int id, int e, const CountedDigits& f, char* text);
// Set: more than maxDigits characters give 99, a character without a digit code 5 (nothing
// stored); else the count and the packed digits (an empty text: count 0 and 0xFF bytes). The
// other bytes of the element stay.
int SetCountedDigits(CSysData& image, int id, int e, const CountedDigits& f, const char* text);

} // namespace conv
