/*
 * Translates dial text to packed 4-bit codes and back. CharToDigit and DigitToChar handle one
 * character, PackDigits and UnpackDigits run them over whole words, and the split functions build
 * on those two by moving the first three digits aside to make room for a count. Packing is done in
 * local buffers that are copied out at the end, which is why a failure leaves the destination as
 * it was.
 */
#include "fieldmap/DigitCodec.h"

#include "sysdata/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kDigitChars[16] = {'P', '1', '2', '3', '4', '5', '6', '7',
                                  '8', '9', '0', '*', '#', 'F', '-', 'S'};
constexpr int kWorkBytes = 100; // the pack work area
constexpr int kMaxPackDigits = 199;
constexpr int kMaxUnpackDigits = 50;
constexpr int kMaxSplitDigits = 15;

// The count takes one nibble beside the digits, so limit + 1 nibbles are rounded up to whole
// words: 3 gives 2 bytes, 4 gives 4, 15 gives 8.
int SplitFieldBytes(int limit) {
  return (limit / 4) * 2 + 2;
}

} // namespace

void DigitToChar(uint16_t code, char* dest) {
  *dest = kDigitChars[code & 0x0F];
}

int CharToDigit(char c, uint16_t* code) {
  switch (c) {
  case 'P':
  case 'p':
    *code = 0;
    return 0;
  case '0':
    *code = 10;
    return 0;
  case '*':
    *code = 11;
    return 0;
  case '#':
    *code = 12;
    return 0;
  case 'F':
  case 'f':
  // 'H' shares the code of 'F', so it reads back as 'F'; lower-case letters likewise come back as
  // capitals.
  case 'H':
  case 'h':
    *code = 13;
    return 0;
  case '-':
    *code = 14;
    return 0;
  case 'S':
  case 's':
    *code = 15;
    return 0;
  default:
    if (c >= '1' && c <= '9') {
      *code = static_cast<uint16_t>(c - '0');
      return 0;
    }
    return 5;
  }
}

int UnpackDigits(uint16_t count, const uint8_t* packed, char* dest) {
  if (count > kMaxUnpackDigits) {
    return 99;
  }
  for (int i = 0; i < count; ++i) {
    const uint16_t word = zb::GetLe16(packed + 2 * (i / 4));
    // The shift runs 12, 8, 4, 0 within a word; the higher digits still left in the value are
    // masked off by DigitToChar.
    DigitToChar(static_cast<uint16_t>(word >> (12 - 4 * (i % 4))), dest + i);
  }
  return 0;
}

int PackDigits(uint16_t count, std::string_view text, uint16_t byteCount, uint8_t* dest) {
  if (count > kMaxPackDigits || byteCount > kWorkBytes) {
    return 99;
  }
  uint16_t words[kWorkBytes / 2];
  std::fill(std::begin(words), std::end(words), 0xFFFF);
  for (int i = 0; i < count; ++i) {
    uint16_t code = 0;
    if (static_cast<size_t>(i) >= text.size() || CharToDigit(text[i], &code) != 0) {
      return 5;
    }
    uint16_t& w = words[i / 4];
    // The first digit of a word replaces the 0xFFFF fill, and later ones push the earlier digits
    // up a nibble.
    w = static_cast<uint16_t>((i % 4 == 0 ? 0 : w << 4) | code);
  }
  const int r = count % 4;
  if (r != 0) {
    uint16_t& w = words[count / 4];
    // A partly filled word is moved to the top and padded with ones: "12" gives 0x0012, shifted by
    // 8 to 0x1200, then filled to 0x12FF.
    w = static_cast<uint16_t>((w << (4 * (4 - r))) | (0xFFFF >> (4 * r)));
  }
  uint8_t work[kWorkBytes];
  for (int n = 0; n < kWorkBytes / 2; ++n) {
    zb::SetLe16(work + 2 * n, words[n]);
  }
  // Only byteCount limits the copy, so digits that do not fit in it are dropped without an error;
  // the caller must pass two bytes for every four digits begun.
  std::memcpy(dest, work, byteCount);
  return 0;
}

int CheckDigits(uint16_t type, uint16_t count, std::string_view text) {
  static constexpr std::string_view kDialExtras = "*#-PpFfSs";
  for (int i = 0; i < count; ++i) {
    const char c = static_cast<size_t>(i) < text.size() ? text[i] : '\0';
    if (c >= '0' && c <= '9') {
      continue;
    }
    if (type == 5 && c != '\0' && kDialExtras.find(c) != std::string_view::npos) {
      continue;
    }
    return 5;
  }
  return 0;
}

int UnpackSplitDigits(const uint8_t* field, char* dest, uint16_t limit) {
  const uint16_t w0 = zb::GetLe16(field);
  const int n = w0 >> 12;
  if (n == 0) {
    dest[0] = '\0';
    return 0;
  }
  if (n > limit) {
    return 99;
  }
  uint8_t head[2];
  // Shifting out the count puts the first three digits where UnpackDigits expects them: 0x5123
  // becomes 0x1230.
  zb::SetLe16(head, static_cast<uint16_t>(w0 << 4));
  UnpackDigits(static_cast<uint16_t>(std::min(n, 3)), head, dest);
  if (n > 3) {
    return UnpackDigits(static_cast<uint16_t>(n - 3), field + 2, dest + 3);
  }
  return 0;
}

int PackSplitDigits(uint16_t limit, std::string_view text, uint8_t* dest) {
  if (limit > kMaxSplitDigits) {
    return 99;
  }
  const size_t end = text.find('\0');
  // Text beyond limit is cut off, not refused.
  const int n =
      static_cast<int>(std::min<size_t>(end == std::string_view::npos ? text.size() : end, limit));
  uint8_t work[8];
  std::memset(work, 0xFF, sizeof work);
  int rc = PackDigits(static_cast<uint16_t>(std::min(n, 3)), text, 2, work);
  if (rc == 0 && n > 3) {
    rc = PackDigits(static_cast<uint16_t>(n - 3), text.substr(3),
                    static_cast<uint16_t>(((n - 4) / 4) * 2 + 2), work + 2);
  }
  if (rc != 0) {
    return rc;
  }
  // Makes room for the count in the top nibble: "12345" packs its head as 0x123F, which becomes
  // 0x0123 and, with count 5, 0x5123.
  const uint16_t w0 = static_cast<uint16_t>(zb::GetLe16(work) >> 4);
  zb::SetLe16(work, static_cast<uint16_t>((w0 & 0x0FFF) | (n << 12)));
  std::memcpy(dest, work, SplitFieldBytes(limit));
  return 0;
}
