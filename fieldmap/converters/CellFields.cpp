// Helpers of the converter families: cell numbers, word bits and masks, dial-digit and name
// fields.

#include "fieldmap/converters/CellFields.h"

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumbers.h"
#include "sysdata/PbxCharset.h"

#include <cstdio>
#include <cstring>

namespace cells {

namespace {

// Where word w of a mask lies.
void MaskPlace(int w, bool perElement, int& e, int& off) {
  // With perElement, word w is all of element w, so its offset is 0. Otherwise the words lie two
  // bytes apart in element 0. Bit 37 is in word 2: element 2 at offset 0, or element 0 at offset
  // 4.
  e = perElement ? w : 0;
  off = perElement ? 0 : 2 * w;
}

} // namespace

void WriteFlag(char* text, bool on) {
  text[0] = on ? '1' : '0';
  text[1] = '\0';
}

uint16_t Word(const CSysData& image, int id, int e, int off) {
  uint16_t w = 0;
  image.ReadWord(id, e, off, &w);
  return w;
}

uint8_t Byte(const CSysData& image, int id, int e, int off) {
  uint8_t b = 0;
  image.ReadByte(id, e, off, &b);
  return b;
}

bool PutBits(CSysData& image, int id, int e, int off, uint16_t mask, uint16_t bits) {
  uint16_t w = 0;
  if (!image.ReadWord(id, e, off, &w))
    return false;
  // Bits of the new value outside mask are dropped, so a caller cannot disturb neighbouring
  // fields. The word is read first because the image is written in whole words.
  return image.WriteWord(id, e, off, static_cast<uint16_t>((w & ~mask) | (bits & mask)));
}

bool PutByteBits(CSysData& image, int id, int e, int off, uint8_t mask, uint8_t bits) {
  uint8_t b = 0;
  if (!image.ReadByte(id, e, off, &b))
    return false;
  return image.WriteByte(id, e, off, static_cast<uint8_t>((b & ~mask) | (bits & mask)));
}

bool ReadMaskBit(const CSysData& image, int id, int bit, bool perElement, bool& on) {
  int e = 0, off = 0;
  MaskPlace(bit / 16, perElement, e, off);
  uint16_t w = 0;
  // Division truncates toward zero, so a bit of -1 would give word 0. The sign test refuses it
  // before the shift below is reached.
  if (bit < 0 || !image.ReadWord(id, e, off, &w))
    return false;
  on = (w >> (bit % 16)) & 1;
  return true;
}

bool WriteMaskBit(CSysData& image, int id, int bit, bool perElement, bool on) {
  int e = 0, off = 0;
  MaskPlace(bit / 16, perElement, e, off);
  const auto mask = static_cast<uint16_t>(1u << (bit % 16));
  return bit >= 0 && PutBits(image, id, e, off, mask, on ? mask : 0);
}

int GetDialField(const CSysData& image, int id, int e, int base, int limit, char* text) {
  // The digit area is worked out from limit as whole words of four digits: 32 digits give 16
  // bytes, 10 digits give 6.
  return conv::GetCountedDigits(image, id, e, {base + 1, base + 2, (limit + 3) / 4 * 2, limit},
                                text);
}

int SetDialField(CSysData& image, int id, int e, int base, int limit, int bytes, const char* text,
                 bool truncate) {
  // The buffer starts zeroed, so the cut text stays terminated as long as limit is below 64.
  char first[64] = {};
  if (truncate &&
      TextLength(text, static_cast<std::size_t>(limit)) > static_cast<std::size_t>(limit)) {
    std::memcpy(first, text, static_cast<std::size_t>(limit));
    text = first;
  }
  return conv::SetCountedDigits(image, id, e, {base + 1, base + 2, bytes, limit}, text);
}

int WordDigitCount(uint16_t w) {
  int n = 0;
  // Digits are taken from the top nibble down, so 0x12FF counts 2. A digit after the first 0xF
  // nibble is not counted: 0x1F3F gives 1.
  while (n < 4 && ((w >> (12 - 4 * n)) & 0xF) != 0xF)
    ++n;
  return n;
}

void WordDigitsText(uint16_t w, char* text) {
  const int n = WordDigitCount(w);
  for (int i = 0; i < n; ++i)
    DigitToChar(static_cast<uint16_t>(w >> (12 - 4 * i)), text + i);
  text[n] = '\0';
}

uint16_t DigitsWord(const uint16_t* digits, int count) {
  uint16_t w = 0xFFFF;
  for (int i = 0; i < count && i < 4; ++i) {
    const int shift = 12 - 4 * i;
    // The nibble is cleared before the digit goes in, because the word starts as all ones. Digits
    // 1 and 2 give 0x12FF.
    w = static_cast<uint16_t>((w & ~(0xF << shift)) | ((digits[i] & 0xF) << shift));
  }
  return w;
}

int TypedNumber(const char* text, uint16_t digits[5], int& count) {
  // Room for a fifth digit lets a number that is one too long be converted and then refused by its
  // count with 99.
  if (TextToDigitCodes(text, 5, digits, 5, &count) != 0)
    return 5;
  return count > 4 ? 99 : 0;
}

int OwnDigits(const CSysData& image, int entry, int count) {
  // The top four bits of the entry's first word hold the number of its leading digits. Four typed
  // digits against two leading ones leave 2. The result can be zero or negative when too few were
  // typed, and a missing entry counts as no leading digits.
  return count - (Word(image, kNumberingItem, entry, 0) >> 12);
}

uint16_t StationNumberWord(int entry, const uint16_t* own, int count) {
  const uint16_t low = count == 2 ? static_cast<uint16_t>((own[0] << 4) | own[1])
                                  : static_cast<uint16_t>((own[0] << 4) | 0xF);
  // The nibbles are entry, count, first own digit and second own digit or 0xF. Entry 3 with digits
  // 4 and 5 gives 0x3245, with digit 4 alone 0x314F. The entry must fit in four bits.
  return static_cast<uint16_t>((entry << 12) | (count << 8) | low);
}

// Each row gives the search function, the code for an equal number and the code for an overlapping
// one, which is 8 higher.
const NumberTable kJackNumbers = {FindJackStation, 102, 110};
const NumberTable kIsdnNumbers = {FindIsdnStation, 103, 111};
const NumberTable kFloatNumbers = {FindFloatStation, 104, 112};
const NumberTable kVmNumbers = {FindVmStation, 105, 113};
const NumberTable kPhantomNumbers = {FindPhantomStation, 106, 114};

int CheckOwnTable(const CSysData& image, const NumberTable& t, const uint16_t* own, int count,
                  int entry, int self) {
  int index = 0;
  // A station may keep its own number, so STN_EXACT or STN_CLASH at index self passes. STN_CLASHES
  // is refused whatever index was reported.
  const int r = t.search(image, own, count, entry, &index);
  if (r == STN_EXACT && index != self)
    return t.equal;
  if (r == STN_CLASHES || (r == STN_CLASH && index != self))
    return t.overlap;
  return 0;
}

int CheckNumberTables(std::initializer_list<const CSysData*> images,
                      std::initializer_list<NumberTable> tables, const uint16_t* own, int count,
                      int entry) {
  // No station is exempt here, so these must be tables that do not hold the station being set. The
  // tables are tried in the order given, all of them for one image before the next, and that order
  // decides which code is returned.
  for (const CSysData* image : images)
    for (const NumberTable& t : tables) {
      int index = 0;
      const int r = t.search(*image, own, count, entry, &index);
      if (r == STN_EXACT)
        return t.equal;
      if (r != STN_NONE)
        return t.overlap;
    }
  return 0;
}

// A 16-byte name field at any place inside an element: zero-padded, no terminator when full.
void GetName16(const uint8_t* field, char* text) {
  // A full field has no terminator, so the scan stops at 16 and text needs room for 17 bytes.
  int n = 0;
  while (n < 16 && field[n] != 0)
    ++n;
  PbxToPcChars(reinterpret_cast<const char*>(field), text, n);
  text[n] = '\0';
}

int SetName16(uint8_t* field, const char* text) {
  const std::size_t n = TextLength(text, 16);
  if (n > 16)
    return 99;
  // The whole zeroed buffer is copied, so a shorter name leaves nothing of the old one behind.
  char name[16] = {};
  PcToPbxChars(text, name, static_cast<int>(n));
  std::memcpy(field, name, sizeof name);
  return 0;
}

} // namespace cells
