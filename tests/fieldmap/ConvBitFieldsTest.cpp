// Golden table of the system, COS and trunk-group bit fields, and the serial-port check.

#include "tests/fieldmap/FamilyGolden.h"

namespace {

using namespace fgold;

// Sets single bits through the field mapper by key and text, compares the stored words, and reads
// the value back; a separate test covers the check of serial-port settings. A table row names the
// state before, the key, the text to set, the expected result and words, and the text read back.
// RunRow carries out one such row.
class BitFieldsGolden : public ::testing::TestWithParam<Row> {};

TEST_P(BitFieldsGolden, Row) {
  RunRow(GetParam());
}

// W16 takes item, element, byte offset and value, so word 3 is at offset 6. Pad switches up to 15
// lie in word 2 and those from 16 in the low byte of word 3: switch 18 is bit 2, 0x0004. The texts
// 1 and 3 set a bit, 0 and 2 clear it. A null text skips the set and a null read-back skips the
// read; a key in the last column is read instead of the one set.
const Row kBitFieldsRows[] = {
    {"pad switch 5 in word 2", {}, "adb_sysadd.m_padsw05", 0, "1", 0, {W16(61, 0, 4, 0x0020)}, "1"},
    {"pad switch 18 in the low byte of word 3",
     {},
     "adb_sysadd.m_padsw18",
     0,
     "1",
     0,
     {W16(61, 0, 6, 0x0004)},
     "1"},
    {"pad switch: 2 clears",
     {W16(61, 0, 4, 0x0020)},
     "adb_sysadd.m_padsw05",
     0,
     "2",
     0,
     {W16(61, 0, 4, 0x0000)},
     "0"},
    {"pad switch 24: beyond the low byte of word 3, reads 0 and a set changes nothing",
     {W16(61, 0, 6, 0x00FF)},
     "adb_sysadd.m_padsw24",
     0,
     "1",
     0,
     {W16(61, 0, 6, 0x00FF)},
     "0"},
    {"pad switch 31: a clear changes nothing either",
     {W16(61, 0, 6, 0xFFFF)},
     "adb_sysadd.m_padsw31",
     0,
     "0",
     0,
     {W16(61, 0, 6, 0xFFFF)},
     "0"},
    {"top bit of the extension flash, 3 sets it",
     {},
     "adb_sysadd.dummy1",
     4,
     "3",
     0,
     {W16(61, 0, 2, 0x8000)},
     "1"},
    {"COS 3 bit 6", {}, "adb_cosadd.dummyCOS3B06", 0, "1", 0, {W16(62, 2, 0, 0x0040)}, "1"},
    {"a key that holds the literal anywhere",
     {},
     "x.adb_cosadd.dummyCOS3B12",
     0,
     "1",
     0,
     {W16(62, 2, 0, 0x1000)},
     "1"},
    {"family 5: bit 14 of word 0 whatever the ending, 3 sets it",
     {},
     "adb_trgadd.dummyA05B00",
     0,
     "3",
     0,
     {W16(63, 0, 0, 0x4000)},
     "1",
     0,
     "adb_trgadd.dummyA05B77"},
    {"family 6 bit 2 (set)", {}, "adb_trgadd.dummyA06B02", 0, "1", 20099, {}, nullptr},
    {"family 6 bit 2 (get)", {}, "adb_trgadd.dummyA06B02", 0, nullptr, 0, {}, "", 20099},
    {"family 6 bit 15 of word 1",
     {},
     "adb_trgadd.dummyA06B15",
     0,
     "1",
     0,
     {W16(63, 0, 2, 0x8000)},
     "1"},
    {"family 7 bit 9 of word 2",
     {},
     "adb_trgadd.dummyA07B09",
     0,
     "1",
     0,
     {W16(63, 0, 4, 0x0200)},
     "1"},
    {"family 7 bit 7", {}, "adb_trgadd.dummyA07B07", 0, "1", 20099, {}, nullptr},
    {"family 8: 2 clears bit 3 of word 3",
     {W16(63, 0, 6, 0x0008)},
     "adb_trgadd.dummyA08B03",
     0,
     "2",
     0,
     {W16(63, 0, 6, 0x0000)},
     "0"},
    {"family 9: word 4", {}, "adb_trgadd.dummyA09B11", 0, "1", 0, {W16(63, 0, 8, 0x0800)}, "1"},
    {"reserve bits: word 5", {}, "adb_trgadd.trgrsv10", 0, "1", 0, {W16(63, 0, 10, 0x0400)}, "1"},
    {"air log bits: word 6", {}, "adb_trgadd.airlog05", 0, "1", 0, {W16(63, 0, 12, 0x0020)}, "1"},
    {"second reserve bits: word 7",
     {},
     "adb_trgadd.1trgrsv15",
     0,
     "1",
     0,
     {W16(63, 0, 14, 0x8000)},
     "1"},
};

INSTANTIATE_TEST_SUITE_P(Rows, BitFieldsGolden, ::testing::ValuesIn(kBitFieldsRows));

TEST(CheckResources, RefusesTheTwoParameterCombinations) {
  // Code 16 is expected for data length 2 with parity 2, whatever the stop bits, and with parity 1
  // when stopBits is 1.
  const struct {
    int parity, dataLen, stopBits, code;
  } cases[] = {
      {1, 2, 1, 16}, {1, 2, 0, 0}, {2, 2, 0, 16}, {2, 2, 1, 16},
      {2, 1, 1, 0},  {0, 2, 1, 0}, {1, 3, 1, 0},
  };
  for (const auto& c : cases) {
    Images img;
    // Parity lies in the lowest bits, the data length from bit 4 and the stop bits from bit 6. The
    // first case gives 0x0369; the extra bits 0x0300 and 0x0008 must not affect the check.
    img.work->WriteWord(
        65, 0, 0,
        static_cast<uint16_t>(0x0300 | c.parity | (c.dataLen << 4) | (c.stopBits << 6) | 0x0008));
    // The committed image holds a refused combination: only the working image counts.
    img.committed->WriteWord(65, 0, 0, 0x0022);
    // The committed 0x0022 is parity 2 with data length 2, so the cases that expect 0 would fail
    // if that image were read.
    EXPECT_EQ(img.mapper.CheckResources(), c.code)
        << c.parity << " " << c.dataLen << " " << c.stopBits;
  }
}

} // namespace
