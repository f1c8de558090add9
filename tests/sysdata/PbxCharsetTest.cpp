// The exchange's character set: the 32 pairs, conversions both ways, what can be stored.

#include "sysdata/PbxCharset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

// Each row is {exchange code, PC code}. The loop converts the one to the other and back, then asks
// IsPbxChar about the PC code, so a row holds only if the mapping agrees both ways.
TEST(PbxCharsetTest, TheThirtyTwoPairs) {
  const std::pair<uint8_t, uint8_t> pairs[32] = {
      {0x80, 0xD6}, {0x81, 0xD3}, {0x82, 0xD2}, {0x83, 0xD4}, {0x84, 0xD5}, {0x85, 0x8C},
      {0x86, 0xDC}, {0x87, 0xDA}, {0x88, 0xD9}, {0x89, 0xDB}, {0x8A, 0xD8}, {0xD0, 0xC5},
      {0xD1, 0xC4}, {0xD2, 0xC1}, {0xD3, 0xC0}, {0xD4, 0xC2}, {0xD5, 0xC3}, {0xD6, 0xC6},
      {0xD7, 0xC7}, {0xD8, 0xCB}, {0xD9, 0xC9}, {0xDA, 0xC8}, {0xDB, 0xCA}, {0xDC, 0xCF},
      {0xDD, 0xCD}, {0xDE, 0xCC}, {0xDF, 0xCE}, {0xE1, 0xE4}, {0xEF, 0xF6}, {0xF0, 0xFE},
      {0xF5, 0xFC}, {0xED, 0xA3}};
  for (auto [pbx, pc] : pairs) {
    char in = static_cast<char>(pbx), out = 0;
    PbxToPcChars(&in, &out, 1);
    // The casts to uint8_t matter where char is signed: 0xD6 would otherwise be -42 and differ
    // from 214.
    EXPECT_EQ(static_cast<uint8_t>(out), pc) << int(pbx);
    in = static_cast<char>(pc);
    PcToPbxChars(&in, &out, 1);
    EXPECT_EQ(static_cast<uint8_t>(out), pbx) << int(pc);
    EXPECT_EQ(IsPbxChar(static_cast<char>(pc)), 1) << int(pc);
  }
}

TEST(PbxCharsetTest, Conversions) {
  struct Case {
    bool toPc;
    std::string in, out;
  };
  // The string with a NUL inside needs an explicit length, since a std::string made from a plain
  // literal ends at the first NUL.
  const Case cases[] = {
      {false, "\xD6", "\x80"},    // PC 'Ö' to the exchange
      {true, "\xD6", "\xC6"},     // exchange 0xD6 is 'Æ'
      {false, "Caf\xE9", "Caf."}, // 'é' has no code
      {true, "\x8B\x8C\x8D\x8E\x8F\x7F", "......"},
      {false, "~", "."},
      {true, "~", "."},
      {false, std::string("A\0B", 3), std::string("A\0B", 3)},
      {true, "\x01\x1F}", "\x01\x1F}"}, // control codes and '}' stay
  };
  for (const Case& c : cases) {
    // One spare '#' behind the output shows a write past the count.
    std::string out(c.in.size() + 1, '#');
    (c.toPc ? PbxToPcChars : PcToPbxChars)(c.in.data(), out.data(), static_cast<int>(c.in.size()));
    EXPECT_EQ(out.substr(0, c.in.size()), c.out);
    EXPECT_EQ(out.back(), '#'); // no terminator
  }
  // In place, and nothing for a count below 1.
  std::string s = "\xC4rger";
  // Source and destination are the same buffer here.
  PcToPbxChars(s.data(), s.data(), static_cast<int>(s.size()));
  EXPECT_EQ(s, "\xD1rger");
  PbxToPcChars(s.data(), s.data(), 0);
  PbxToPcChars(s.data(), s.data(), -3);
  EXPECT_EQ(s, "\xD1rger");
}

TEST(PbxCharsetTest, WhatCanBeStored) {
  EXPECT_EQ(IsPbxChar('A'), 1);
  EXPECT_EQ(IsPbxChar('}'), 1);
  EXPECT_EQ(IsPbxChar('\x01'), 1);
  EXPECT_EQ(IsPbxChar('~'), 0); // it would be stored as '.'
  EXPECT_EQ(IsPbxChar('\x7F'), 0);
  EXPECT_EQ(IsPbxChar('\xE9'), 0); // 'é'
  EXPECT_EQ(IsPbxChar('\xD6'), 1); // 'Ö'
  EXPECT_EQ(IsPbxChar('\xA3'), 1); // '£'
  int storable = 0;
  // Starting at 126 takes in '~' and 0x7F, which must add nothing. The total of 32 equals the rows
  // of the first test, so no further PC code from 126 up may be accepted.
  for (int c = 126; c < 256; ++c)
    storable += IsPbxChar(static_cast<char>(c));
  EXPECT_EQ(storable, 32);
}

} // namespace
