#pragma once
// Helpers of the converter families of trunk, voice-mail, extension-port, bit-field, phantom,
// hunting-group, ISDN call-handling and CLIP/COLP settings, beside the shared ones of ConvUtil.h:
// bits and masks of image words, dial-digit fields, typed extension numbers and their clash
// checks. Field helpers answer false, and change nothing, where the item or element does not hold
// the unit.

#include "fieldmap/ConverterRegistry.h"
#include "fieldmap/ExtNumberWord.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/SysData.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace cells {

// Cell numbers as the other families read and write them.
using conv::TextLength;
using conv::TextValue;
using conv::WriteDecimal;
// Writes "1" or "0".
void WriteFlag(char* text, bool on);

// A 16-bit word of element e of item id at byte offset off; 0 when the image lacks it.
uint16_t Word(const CSysData& image, int id, int e, int off);
uint8_t Byte(const CSysData& image, int id, int e, int off);
// Writes the bits of mask of a word (mask in place), keeping the others.
bool PutBits(CSysData& image, int id, int e, int off, uint16_t mask, uint16_t bits);
bool PutByteBits(CSysData& image, int id, int e, int off, uint8_t mask, uint8_t bits);

// A bit mask of 16-bit words: bit b lies in word b / 16. The words are the elements of the item
// (perElement) or the words of its one element.
bool ReadMaskBit(const CSysData& image, int id, int bit, bool perElement, bool& on);
bool WriteMaskBit(CSysData& image, int id, int bit, bool perElement, bool on);

// A dial-number field: a count byte at base + 1 and packed digit codes from base + 2 (bytes
// bytes long). Get: an empty text for count 0, 1 for a count above limit. Set: a text longer
// than limit gives 99 unless truncate (then its first limit characters are taken), 5 for a
// character without a digit code; an empty text stores count 0 and every digit byte 0xFF. The
// byte at base is never touched.
int GetDialField(const CSysData& image, int id, int e, int base, int limit, char* text);
int SetDialField(CSysData& image, int id, int e, int base, int limit, int bytes, const char* text,
                 bool truncate = false);

// Up to four digit codes in one word, first in bits 12-15, the first 0xF nibble ends them.
int WordDigitCount(uint16_t w);
void WordDigitsText(uint16_t w, char* text);
// The word of count digit codes, free nibbles 0xF.
uint16_t DigitsWord(const uint16_t* digits, int count);

// A typed extension number as digit codes (at most 4 of them in digits[0..4]): 5 for a character
// without a code, 99 for more than 4 characters.
int TypedNumber(const char* text, uint16_t digits[5], int& count);
// How many of count typed digits follow the leading digits of numbering entry `entry`.
int OwnDigits(const CSysData& image, int entry, int count);
// The station number word of numbering entry `entry` and 1 or 2 own digits.
uint16_t StationNumberWord(int entry, const uint16_t* own, int count);

// A table of station numbers, with the codes of a number equal to one of it or overlapping one.
struct NumberTable {
  int (*search)(const CSysData&, const uint16_t*, int, int, int*);
  int equal;
  int overlap;
};
extern const NumberTable kJackNumbers;
extern const NumberTable kIsdnNumbers;
extern const NumberTable kFloatNumbers;
extern const NumberTable kVmNumbers;
extern const NumberTable kPhantomNumbers;
// The number (own digits of numbering entry `entry`) against the table of the station being set,
// whose own index is self: 0, or the table's code for another station's number.
int CheckOwnTable(const CSysData& image, const NumberTable& t, const uint16_t* own, int count,
                  int entry, int self);
// Against other tables, in each image in turn: 0 or the first code found.
int CheckNumberTables(std::initializer_list<const CSysData*> images,
                      std::initializer_list<NumberTable> tables, const uint16_t* own, int count,
                      int entry);

using conv::Bind1;
using conv::Bind2;

// A get-only pair.
template <conv::Get1 G> void BindGet1(CConverterRegistry& r, Conv c) {
  r.Bind(
      c,
      [](CFieldMapper& m, const CSysData& img, const ConvArgs& a, char* t) {
        return (m.*G)(img, a.a, t);
      },
      nullptr);
}

// A 16-byte name field at any place inside an element (key names of an extension).
void GetName16(const uint8_t* field, char* text);
int SetName16(uint8_t* field, const char* text);

} // namespace cells
