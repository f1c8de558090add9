// Port tables, station codes and the searches over an image.

#include "fieldmap/PortTables.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Lookup = std::function<int(int, uint16_t*)>;
using Reverse = std::function<int(uint16_t, uint16_t*)>;

// Index lookups, their refusal above the table and below 0, and the reverse lookup of every
// code giving the index back.
struct Table {
  // Name used in failure messages to tell the tables apart, since one loop checks them all.
  const char* name;
  Lookup get;
  Reverse find;
  std::vector<uint16_t> codes;
  // Stated separately from codes, so a mistake in building the expected list is caught before it
  // is used as a measure.
  size_t size; // entries the table has
  int failure;
};

// Gives n consecutive codes beginning with from; n = 0 gives an empty list.
std::vector<uint16_t> Range(uint16_t from, int n) {
  std::vector<uint16_t> v;
  for (int k = 0; k < n; ++k)
    v.push_back(static_cast<uint16_t>(from + k));
  return v;
}

TEST(PortTablesTest, CodeTables) {
  // Each jack has two codes and the next jack starts 8 higher, so jack 3 has 0x0118 and 0x0119.
  std::vector<uint16_t> phys;
  for (int jack = 0; jack < 8; ++jack) {
    phys.push_back(static_cast<uint16_t>(0x0100 + 8 * jack));
    phys.push_back(static_cast<uint16_t>(0x0100 + 8 * jack + 1));
  }
  // Copied before the six ISDN codes are added below, because the jack table is just the first 16
  // entries of the physical one.
  const std::vector<uint16_t> jacks = phys;
  for (uint16_t c : {0x0400, 0x0401, 0x0408, 0x0409, 0x0440, 0x0441})
    phys.push_back(c);
  // 5 single codes, then 32 consecutive ones at indexes 5 to 36, then one last at 37, which makes
  // 38.
  std::vector<uint16_t> floats = {0x2080, 0x2081, 0x2300, 0x2301, 0x2240};
  for (uint16_t c : Range(0x22C0, 32))
    floats.push_back(c);
  floats.push_back(0x2340);

  const Table tables[] = {
      {"phys", GetPhysIndexCode, FindPhysIndexByCode, phys, 22, 98},
      {"jack index", GetJackIndexCode, FindJackIndexByCode, jacks, 16, 98},
      {"float", GetFloatIndexCode, FindFloatIndexByCode, floats, 38, 98},
      {"phantom", GetPhantomIndexCode, FindPhantomIndexByCode, Range(0x4000, 16), 16, 98},
  };
  for (const Table& t : tables) {
    ASSERT_EQ(t.codes.size(), t.size) << t.name;
    for (size_t n = 0; n < t.codes.size(); ++n) {
      // 0xEEEE is not a valid index in these tables, so a lookup that reports success without
      // writing the index is noticed.
      uint16_t code = 0, index = 0xEEEE;
      EXPECT_EQ(t.get(static_cast<int>(n), &code), 0) << t.name << n;
      EXPECT_EQ(code, t.codes[n]) << t.name << n;
      EXPECT_EQ(t.find(t.codes[n], &index), 0) << t.name << n;
      EXPECT_EQ(index, n) << t.name;
    }
    // One variable goes through all four refusals, and the check at the end shows that none of
    // them wrote to it.
    uint16_t out = 0xEEEE;
    EXPECT_EQ(t.get(static_cast<int>(t.codes.size()), &out), t.failure) << t.name;
    EXPECT_EQ(t.get(-1, &out), t.failure) << t.name;
    EXPECT_EQ(t.find(0x0000, &out), 98) << t.name;
    EXPECT_EQ(t.find(0xFFFF, &out), 98) << t.name;
    EXPECT_EQ(out, 0xEEEE) << t.name;
  }
  // Spells out both ends of the consecutive block's surroundings with fixed numbers, independent
  // of how the list above was put together.
  uint16_t out = 0;
  EXPECT_EQ(FindFloatIndexByCode(0x22C0, &out), 0);
  EXPECT_EQ(out, 5);
  EXPECT_EQ(FindFloatIndexByCode(0x2340, &out), 0);
  EXPECT_EQ(out, 37);
}

TEST(PortTablesTest, ScreenPorts) {
  const uint16_t phys[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 18, 20};
  for (int port = 0; port < 14; ++port) {
    uint16_t index = 0xEEEE;
    EXPECT_EQ(GetPortPhysIndex(port, &index), 0);
    EXPECT_EQ(index, phys[port]) << port;
  }
  uint16_t index = 0xEEEE;
  // 14 is the first row past the table, and 65535 is what -1 looks like after being cut to 16
  // bits. All are refused with 99, not with the 98 of the code tables.
  EXPECT_EQ(GetPortPhysIndex(14, &index), 99);
  EXPECT_EQ(GetPortPhysIndex(-1, &index), 99);
  EXPECT_EQ(GetPortPhysIndex(65535, &index), 99);
  EXPECT_EQ(index, 0xEEEE);
}

TEST(PortTablesTest, JacksAndIsdnPorts) {
  struct Case {
    uint16_t code;
    int jack, isdn; // -1: refused with 98
  };
  // Both codes of a jack lead to the same jack: 0x0139 is 0x0100 + 8 * 7 + 1, the second code of
  // jack 7. 0x0102 lies between two jacks and belongs to none. A code is accepted by one lookup at
  // most.
  const Case cases[] = {{0x0100, 0, -1}, {0x0101, 0, -1},  {0x0139, 7, -1},
                        {0x0128, 5, -1}, {0x0400, -1, 0},  {0x0409, -1, 1},
                        {0x0441, -1, 2}, {0x0102, -1, -1}, {0x2080, -1, -1}};
  for (const Case& c : cases) {
    uint16_t jack = 0xEEEE, port = 0xEEEE;
    EXPECT_EQ(FindJackByCode(c.code, &jack), c.jack < 0 ? 98 : 0) << c.code;
    EXPECT_EQ(jack, c.jack < 0 ? 0xEEEE : c.jack) << c.code;
    EXPECT_EQ(FindIsdnPortByCode(c.code, &port), c.isdn < 0 ? 98 : 0) << c.code;
    EXPECT_EQ(port, c.isdn < 0 ? 0xEEEE : c.isdn) << c.code;
  }
  for (int jack = 0; jack < 8; ++jack) {
    uint16_t code = 0;
    EXPECT_EQ(GetJackCode(jack, &code), 0);
    EXPECT_EQ(code, 0x0100 + 8 * jack);
  }
  uint16_t code = 0xEEEE;
  // Going from jack to code refuses with 99, whereas the lookups by code above refuse with 98.
  EXPECT_EQ(GetJackCode(8, &code), 99);
  EXPECT_EQ(GetJackCode(-1, &code), 99);
  EXPECT_EQ(code, 0xEEEE);
}

// GoogleTest builds the fixture anew for each test, so words written by one test are not seen by
// the next.
class PortSearchTest : public ::testing::Test {
protected:
  std::unique_ptr<CSysData> d = std::make_unique<CSysData>();
};

TEST_F(PortSearchTest, VoiceMailJacks) {
  // Bit n stands for jack n, and 0x0081 has bits 0 and 7 set. The second code of a jack, 0x0101,
  // counts like the first, while 0x0400 and 0x4000 are not jacks and answer 99 instead of 0.
  d->WriteWord(53, 0, 0, 0x0081); // jacks 0 and 7
  d->WriteWord(53, 1, 0, 0xFFFF); // the second record is not the mask
  EXPECT_EQ(IsVmJack(*d, 0x0101), 1);
  EXPECT_EQ(IsVmJack(*d, 0x0138), 1);
  EXPECT_EQ(IsVmJack(*d, 0x0108), 0);
  EXPECT_EQ(IsVmJack(*d, 0x0400), 99);
  EXPECT_EQ(IsVmJack(*d, 0x4000), 99);
}

TEST_F(PortSearchTest, ConsolePairs) {
  // The word at offset 0 is the console's jack and the one at offset 2 its pair. Each search must
  // look at its own word only, so 0x0108 is a pair but not a console.
  d->WriteWord(73, 0, 0, 0x0100);
  d->WriteWord(73, 0, 2, 0x0108);
  d->WriteWord(73, 3, 0, 0x0130);
  d->WriteWord(73, 3, 2, 0xFFFF);
  d->WriteWord(73, 4, 0, 0x0138); // records from 4 on are not looked at
  d->WriteWord(73, 4, 2, 0x0120);
  EXPECT_EQ(IsDssConsoleJack(*d, 0x0100), 1);
  EXPECT_EQ(IsDssConsoleJack(*d, 0x0130), 1);
  EXPECT_EQ(IsDssConsoleJack(*d, 0x0108), 0);
  EXPECT_EQ(IsDssConsoleJack(*d, 0x0138), 0);
  EXPECT_EQ(IsDssPairJack(*d, 0x0108), 1);
  EXPECT_EQ(IsDssPairJack(*d, 0x0100), 0);
  EXPECT_EQ(IsDssPairJack(*d, 0x0120), 0);
}

// Packs a key word: the type starts at bit 10 and info fills the bits below it, so Key(1, 0x045)
// is 0x0445. Info must stay below 0x400 or it would change the type.
uint16_t Key(int type, int info) {
  return static_cast<uint16_t>((type << 10) | info);
}

TEST_F(PortSearchTest, CoKeyTwins) {
  // Extension 1 holds keys 24 to 47.
  d->WriteWord(76, 30, 0, Key(5, 0x1C3)); // the given key; its own type is not looked at
  d->WriteWord(76, 26, 0, Key(0, 0x2C3)); // type 0, bits 0-5 equal: a line twin
  d->WriteWord(76, 23, 0, Key(0, 0x003)); // other extension
  d->WriteWord(76, 40, 0, Key(1, 0x1C3)); // same word but type 1 there
  int twin = -1;
  // Key 30 holds 0x1C3 and key 26 holds 0x2C3; both have 0x03 in bits 0 to 5, and the higher bits
  // do not count.
  EXPECT_EQ(FindCoLineKeyTwin(*d, 30, &twin), 1);
  EXPECT_EQ(twin, 26);

  d->WriteWord(76, 50, 0, Key(1, 0x045));
  d->WriteWord(76, 70, 0, Key(1, 0x045));
  d->WriteWord(76, 71, 0, Key(1, 0x045));
  d->WriteWord(76, 72, 0, Key(1, 0x045)); // next extension
  twin = -1;
  // Here the whole word must be equal. Extension 2 holds keys 48 to 71, so 50 and 70 both match
  // and the lower one is returned, not the given key itself.
  EXPECT_EQ(FindCoKeyTwin(*d, 71, &twin), 1);
  EXPECT_EQ(twin, 50);
  EXPECT_EQ(FindCoKeyTwin(*d, 72, &twin), 0);

  twin = -1;
  // 192 is 8 * 24, the first index past the last extension. The bad indexes find nothing and leave
  // twin alone.
  for (int bad : {-1, 192, 1000}) {
    EXPECT_EQ(FindCoLineKeyTwin(*d, bad, &twin), 0);
    EXPECT_EQ(FindCoKeyTwin(*d, bad, &twin), 0);
  }
  EXPECT_EQ(twin, -1);
  // Keys of type 0 with bits 0-5 zero all over the empty extension 7.
  EXPECT_EQ(FindCoLineKeyTwin(*d, 191, &twin), 1);
  EXPECT_EQ(twin, 168);
}

TEST_F(PortSearchTest, DssKeyTwins) {
  // Console 7 holds keys 462 to 527.
  d->WriteWord(78, 527, 0, Key(1, 0x123));
  d->WriteWord(78, 462, 0, Key(1, 0x123));
  d->WriteWord(78, 461, 0, Key(1, 0x123)); // console 6
  int twin = -1;
  // Key 461 holds the same word but is the last key of console 6, so the search has to begin at 7
  // * 66 = 462.
  EXPECT_EQ(FindDssKeyTwin(*d, 527, &twin), 1);
  EXPECT_EQ(twin, 462);
  twin = -1;
  EXPECT_EQ(FindDssKeyTwin(*d, 461, &twin), 0);
  EXPECT_EQ(FindDssKeyTwin(*d, 528, &twin), 0);
  // -66 is a whole console below zero, so it would divide evenly into console -1 if only the upper
  // end were checked.
  EXPECT_EQ(FindDssKeyTwin(*d, -66, &twin), 0);
  EXPECT_EQ(twin, -1);
}

// The list ends with a null pointer. A match returns the entry's position and cuts the prefix off
// the text; a refusal leaves both text and index alone. The blank belongs to the prefix, so "CLIP"
// without it does not match.
TEST(PortTablesTest, PrefixList) {
  const char* const list[] = {"CLIP ", "COLP ", nullptr};
  struct Case {
    std::string text;
    int result, index;
    std::string rest;
  };
  const Case cases[] = {{"COLP Private", 0, 1, "Private"},
                        {"CLIP ", 0, 0, ""},
                        {"CLIP", 99, -1, "CLIP"},
                        {"clip x", 99, -1, "clip x"},
                        {"", 99, -1, ""}};
  for (const Case& c : cases) {
    // Works on a copy, because the function changes the text in place and the original is still
    // needed for the messages.
    std::string text = c.text;
    int index = -1;
    EXPECT_EQ(MatchPrefixList(list, text, &index), c.result) << c.text;
    EXPECT_EQ(index, c.index) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
  const char* const empty[] = {nullptr};
  std::string text = "x";
  int index = -1;
  EXPECT_EQ(MatchPrefixList(empty, text, &index), 99);
}

} // namespace
