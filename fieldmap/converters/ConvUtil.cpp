/*
 * Converts between cell text and fields of a system image: numbers, groups of bits, fixed-length
 * names and counted dial strings. Bit access runs through one pair of templates, where the unit
 * type selects word or byte access. The name and digit setters check and convert the text before
 * they write, so a refused value leaves the image as it was. Two tests at the end combine such
 * reads to answer questions about operator stations.
 */
#include "fieldmap/converters/ConvUtil.h"

#include "fieldmap/DigitCodec.h"
#include "fieldmap/KeyDispatch.h"
#include "fieldmap/PortTables.h"
#include "sysdata/PbxCharset.h"

#include <cstdio>
#include <cstring>

namespace conv {

namespace {

// Sizes the local buffer in SetCountedDigits, which refuses a field with more digit bytes than
// this.
constexpr int kMaxDialBytes = 16; // the widest counted dial string

bool ReadUnit(const CSysData& image, int id, int e, int off, uint16_t& v) {
  return image.ReadWord(id, e, off, &v);
}
bool ReadUnit(const CSysData& image, int id, int e, int off, uint8_t& v) {
  return image.ReadByte(id, e, off, &v);
}
bool WriteUnit(CSysData& image, int id, int e, int off, uint16_t v) {
  return image.WriteWord(id, e, off, v);
}
bool WriteUnit(CSysData& image, int id, int e, int off, uint8_t v) {
  return image.WriteByte(id, e, off, v);
}

template <class U>
bool ReadBits(const CSysData& image, int id, int e, int off, U mask, int shift, unsigned& v) {
  U u = 0;
  if (!ReadUnit(image, id, e, off, u))
    return false;
  // The mask is given unshifted, unlike in the cells helpers, where it is already in place. A word
  // of 0x1000 with shift 11 and mask 0xF gives 2.
  v = (u >> shift) & mask;
  return true;
}

template <class U>
bool WriteBits(CSysData& image, int id, int e, int off, U mask, int shift, unsigned v) {
  U u = 0;
  if (!ReadUnit(image, id, e, off, u))
    return false;
  const U place = static_cast<U>(mask << shift);
  // Bits of v beyond the mask are cut off, not reported: 0x13 under mask 0xF stores 3.
  return WriteUnit(image, id, e, off, static_cast<U>((u & ~place) | ((v << shift) & place)));
}

} // namespace

long long TextValue(const char* text) {
  return ReadKeyNumber(text);
}

uint16_t TextValue16(const char* text) {
  // Values outside 16 bits wrap, so 65537 becomes 1 and -1 becomes 0xFFFF.
  return static_cast<uint16_t>(static_cast<unsigned long long>(TextValue(text)));
}

std::size_t TextLength(const char* text, std::size_t limit) {
  // The scan stops one past limit, so a result of limit + 1 means too long, whatever the real
  // length.
  return strnlen(text, limit + 1);
}

void WriteDecimal(char* text, long long v) {
  // The longest value takes 20 characters and a terminator, so text needs at least 21 bytes.
  std::snprintf(text, 24, "%lld", v);
}

bool ReadWordBits(const CSysData& image, int id, int e, int off, uint16_t mask, int shift,
                  unsigned& v) {
  return ReadBits<uint16_t>(image, id, e, off, mask, shift, v);
}

bool WriteWordBits(CSysData& image, int id, int e, int off, uint16_t mask, int shift, unsigned v) {
  return WriteBits<uint16_t>(image, id, e, off, mask, shift, v);
}

bool ReadByteBits(const CSysData& image, int id, int e, int off, uint8_t mask, int shift,
                  unsigned& v) {
  return ReadBits<uint8_t>(image, id, e, off, mask, shift, v);
}

bool WriteByteBits(CSysData& image, int id, int e, int off, uint8_t mask, int shift, unsigned v) {
  return WriteBits<uint8_t>(image, id, e, off, mask, shift, v);
}

int GetNameText(const CSysData& image, int id, int e, char* text) {
  const uint8_t* field = image.ElementData(id, e);
  if (!field)
    return 99;
  int n = 0;
  // A name that fills the field has no zero byte, so the length bound ends the scan.
  while (n < kNameBytes && field[n] != 0)
    ++n;
  PbxToPcChars(reinterpret_cast<const char*>(field), text, n);
  text[n] = '\0';
  return 0;
}

int SetNameText(CSysData& image, int id, int e, const char* text) {
  const std::size_t n = TextLength(text, kNameBytes);
  uint8_t* field = image.ElementData(id, e);
  if (n > kNameBytes || !field)
    return 99;
  char bytes[kNameBytes] = {};
  PcToPbxChars(text, bytes, static_cast<int>(n));
  // All of the field is overwritten, with zeros after the name, so no tail of a longer old name
  // remains.
  std::memcpy(field, bytes, kNameBytes);
  return 0;
}

int GetCountedDigits(const CSysData& image, int id, int e, const CountedDigits& f, char* text) {
  const uint8_t* el = image.ElementData(id, e);
  if (!el)
    return 99;
  const uint8_t n = el[f.countOff];
  // The stored count is checked before unpacking, since it decides how many digits are written to
  // text.
  if (n > f.maxDigits)
    return 1;
  // For a count of 0 nothing is written, so text keeps what the caller put there.
  if (n == 0)
    return 0;
  return UnpackDigits(n, el + f.dialOff, text) == 0 ? 0 : 99;
}

int SetCountedDigits(CSysData& image, int id, int e, const CountedDigits& f, const char* text) {
  const std::size_t n = TextLength(text, f.maxDigits);
  if (n > static_cast<std::size_t>(f.maxDigits) || f.bytes > kMaxDialBytes)
    return 99;
  uint8_t dial[kMaxDialBytes];
  std::memset(dial, 0xFF, sizeof dial);
  // Digits are packed into a local buffer first, so a character without a code gives 5 with the
  // element unchanged. An empty text skips packing and leaves every byte 0xFF.
  if (n > 0 &&
      PackDigits(static_cast<uint16_t>(n), text, static_cast<uint16_t>(f.bytes), dial) != 0)
    return 5;
  uint8_t* el = image.ElementData(id, e);
  if (!el)
    return 99;
  el[f.countOff] = static_cast<uint8_t>(n);
  std::memcpy(el + f.dialOff, dial, f.bytes);
  return 0;
}

} // namespace conv

namespace conv {

bool IsOperatorStation(const CSysData& image, int entry, int phys) {
  constexpr int kOpExtItem = 6;
  uint16_t code = 0, jack = 0;
  if (!image.ReadWord(kOpExtItem, entry, 0, &code) || FindJackByCode(code, &jack) != 0)
    return false;
  // Only the even physical number of a jack's pair matches: jack 5 is met by 10 but not by 11.
  return phys % 2 == 0 && phys / 2 == jack;
}

bool OperatorDndBarred(const CSysData& image) {
  constexpr int kTrgAddItem = 63;
  unsigned v = 0;
  // A setting that cannot be read counts as not barred.
  return ReadWordBits(image, kTrgAddItem, 0, 2, 0x1, 14, v) && v != 0;
}

} // namespace conv
