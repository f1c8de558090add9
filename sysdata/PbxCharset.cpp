/*
 * Converts text byte by byte between the exchange's character set and the PC's by finding a byte's
 * position in one 32-entry table and taking the entry at that position in the other.
 */
#include "sysdata/PbxCharset.h"

#include <cstdint>

namespace {

// Entry k of both tables is the same character.
constexpr uint8_t kPbxCodes[32] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A,
                                   0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA,
                                   0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xEF, 0xF0, 0xF5, 0xED};
constexpr uint8_t kPcCodes[32] = {0xD6, 0xD3, 0xD2, 0xD4, 0xD5, 0x8C, 0xDC, 0xDA, 0xD9, 0xDB, 0xD8,
                                  0xC5, 0xC4, 0xC1, 0xC0, 0xC2, 0xC3, 0xC6, 0xC7, 0xCB, 0xC9, 0xC8,
                                  0xCA, 0xCF, 0xCD, 0xCC, 0xCE, 0xE4, 0xF6, 0xFE, 0xFC, 0xA3};
// Codes 126 and 127 are thus looked up like the high ones, and as neither table holds them they
// become '.'.
constexpr uint8_t kPlainBelow = 126;

int Find(const uint8_t (&table)[32], uint8_t c) {
  for (int k = 0; k < 32; ++k) {
    if (table[k] == c) {
      return k;
    }
  }
  return -1;
}

void Convert(const char* src, char* dst, int n, const uint8_t (&from)[32],
             const uint8_t (&to)[32]) {
  // Each byte is read before its own place is written, which is what allows converting in place.
  // From the exchange, 0xE1 is found at index 27 and becomes 0xE4; converting that result again
  // would find nothing and give '.'.
  for (int i = 0; i < n; ++i) {
    const uint8_t c = static_cast<uint8_t>(src[i]);
    if (c < kPlainBelow) {
      dst[i] = static_cast<char>(c);
      continue;
    }
    const int k = Find(from, c);
    dst[i] = k < 0 ? '.' : static_cast<char>(to[k]);
  }
}

} // namespace

void PbxToPcChars(const char* src, char* dst, int n) {
  Convert(src, dst, n, kPbxCodes, kPcCodes);
}

void PcToPbxChars(const char* src, char* dst, int n) {
  Convert(src, dst, n, kPcCodes, kPbxCodes);
}

// '~' (126) is refused: the exchange's set has no code for it, and storing it would turn it
// into '.'.
int IsPbxChar(char c) {
  const uint8_t u = static_cast<uint8_t>(c);
  return (u < kPlainBelow || Find(kPcCodes, u) >= 0) ? 1 : 0;
}

const unsigned char* PbxPcCharTable() {
  return kPcCodes;
}
