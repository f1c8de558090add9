// Element units and their wire order.

#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int UnitBytes(char u) {
  return u == 'D' ? 4 : u == 'W' ? 2 : 1;
}

// The runs of an element must add up to its stored size, with no gap: item 7 has one word and 16
// bytes, 2 + 16 = 18, and item 132 has two words and two 32-bit values, 4 + 8 = 12.
TEST(ItemLayoutTest, MixedUnitsFillTheirElements) {
  // Units of one element as they are laid down for each mixed item.
  struct Case {
    int id;
    int words, bytes, dwords;
  };
  const Case cases[] = {{7, 1, 16, 0},  {58, 2, 4, 0},  {83, 8, 16, 0},    {112, 7, 10, 0},
                        {132, 2, 0, 2}, {133, 2, 0, 1}, {136, 11, 150, 0}, {175, 4, 40, 0},
                        {201, 1, 4, 0}, {202, 2, 0, 1}, {203, 2, 268, 0},  {232, 1, 16, 0}};
  auto d = std::make_unique<CSysData>();
  for (const Case& c : cases) {
    int w = 0, b = 0, dw = 0, bytes = 0;
    // Counts are summed per unit, so the totals hold whether a unit comes in one run or in
    // several.
    for (const SysUnitRun& r : GetMixedUnits(c.id)) {
      (r.unit == 'W' ? w : r.unit == 'B' ? b : dw) += r.count;
      bytes += UnitBytes(r.unit) * r.count;
    }
    EXPECT_EQ(w, c.words) << c.id;
    EXPECT_EQ(b, c.bytes) << c.id;
    EXPECT_EQ(dw, c.dwords) << c.id;
    EXPECT_EQ(bytes, d->GetItem(c.id)->m_size) << c.id;
  }
  EXPECT_TRUE(GetMixedUnits(21).empty());
}

TEST(ItemLayoutTest, ByteOrderOfEachKind) {
  auto d = std::make_unique<CSysData>();
  uint8_t wire[16] = {};

  // A 32-bit value goes on the wire most significant byte first.
  ASSERT_TRUE(d->WriteDword(197, 3, 0, 0x11223344u));
  ASSERT_TRUE(ElementsToWire(197, *d->GetItem(197), 3, 1, wire));
  EXPECT_EQ(zb::GetBe32(wire), 0x11223344u);

  // Item 201: the word is turned around, the four bytes keep their order.
  const uint8_t chginf[6] = {0x34, 0x12, 'a', 'b', 'c', 'd'};
  // The image keeps words low byte first, so 34 12 is the word 0x1234 and goes out as 12 34.
  std::copy(chginf, chginf + 6, d->ElementData(201, 0));
  ASSERT_TRUE(ElementsToWire(201, *d->GetItem(201), 0, 1, wire));
  EXPECT_EQ((std::vector<uint8_t>(wire, wire + 6)),
            (std::vector<uint8_t>{0x12, 0x34, 'a', 'b', 'c', 'd'}));

  // Bytes stay, words turn around.
  std::copy(chginf, chginf + 6, d->ElementData(2, 5));
  ASSERT_TRUE(ElementsToWire(2, *d->GetItem(2), 5, 1, wire));
  EXPECT_EQ((std::vector<uint8_t>(wire, wire + 6)), (std::vector<uint8_t>(chginf, chginf + 6)));
  ASSERT_TRUE(d->WriteWord(3, 7, 0, 0xABCD));
  ASSERT_TRUE(ElementsToWire(3, *d->GetItem(3), 7, 1, wire));
  EXPECT_EQ(zb::GetBe16(wire), 0xABCD);

  // Item 132: two words, then two 32-bit values.
  const uint8_t in[12] = {0x00, 0x01, 0x00, 0x02, 0x10, 0x20, 0x30, 0x40, 0xA0, 0xB0, 0xC0, 0xD0};
  // The way back, from wire to image: 00 01 becomes the word 1, and 10 20 30 40 at offset 4
  // becomes 0x10203040. The units keep their offsets; only the bytes within each are turned
  // around.
  ASSERT_TRUE(ElementsFromWire(132, *d->GetItem(132), 7, 1, in));
  uint16_t w = 0;
  uint32_t x = 0;
  EXPECT_TRUE(d->ReadWord(132, 7, 0, &w));
  EXPECT_EQ(w, 1);
  EXPECT_TRUE(d->ReadWord(132, 7, 2, &w));
  EXPECT_EQ(w, 2);
  EXPECT_TRUE(d->ReadDword(132, 7, 4, &x));
  EXPECT_EQ(x, 0x10203040u);
  EXPECT_TRUE(d->ReadDword(132, 7, 8, &x));
  EXPECT_EQ(x, 0xA0B0C0D0u);
}

TEST(ItemLayoutTest, WholeImageSurvivesTheWireBothWays) {
  auto d = std::make_unique<CSysData>();
  // Since 7 is odd, the pattern repeats only after 256 bytes, so neighbouring bytes differ and a
  // swap left undone shows up.
  for (size_t n = 0; n < d->m_dataArea.size(); ++n)
    d->m_dataArea[n] = static_cast<uint8_t>(n * 7 + 3);
  const auto before = d->m_dataArea;
  for (int id : d->ItemIds()) {
    CSysItemInfo* it = d->GetItem(id);
    std::vector<uint8_t> wire(it->Bytes());
    ASSERT_TRUE(ElementsToWire(id, *it, 0, it->m_count, wire.data())) << id;
    // Clearing the item first makes ElementsFromWire restore every byte itself; otherwise a call
    // that wrote nothing would still pass.
    std::fill(it->m_data, it->m_data + it->Bytes(), 0);
    ASSERT_TRUE(ElementsFromWire(id, *it, 0, it->m_count, wire.data())) << id;
  }
  EXPECT_EQ(d->m_dataArea, before);
}

// A run is taken when first and count are not negative and first + count is at most 32: 30 + 3 is
// refused, and so is 33 + 0, although it is empty, while 32 + 0 is accepted.
TEST(ItemLayoutTest, RunsOutsideTheItemAreRefused) {
  auto d = std::make_unique<CSysData>();
  const auto before = d->m_dataArea;
  CSysItemInfo* it = d->GetItem(3); // 32 elements
  std::vector<uint8_t> wire(200, 0xEE);
  EXPECT_FALSE(ElementsFromWire(3, *it, 30, 3, wire.data()));
  EXPECT_FALSE(ElementsFromWire(3, *it, -1, 1, wire.data()));
  EXPECT_FALSE(ElementsFromWire(3, *it, 0, -1, wire.data()));
  EXPECT_FALSE(ElementsToWire(3, *it, 33, 0, wire.data()));
  EXPECT_TRUE(ElementsFromWire(3, *it, 32, 0, wire.data()));
  // Neither the refused runs nor the empty one may have written to the image.
  EXPECT_EQ(d->m_dataArea, before);
  // 29 + 3 = 32 just fits, so elements 29 to 31 take the 0xEE bytes.
  EXPECT_TRUE(ElementsFromWire(3, *it, 29, 3, wire.data()));
  EXPECT_NE(d->m_dataArea, before);
}

TEST(ItemLayoutTest, ByteOrderHelpers) {
  std::vector<uint8_t> v(6, 0);
  EXPECT_TRUE(zb::SetBe16(v, 0, 0x0102));
  EXPECT_TRUE(zb::SetLe32(v, 2, 0x03040506));
  EXPECT_EQ(v, (std::vector<uint8_t>{1, 2, 6, 5, 4, 3}));
  uint32_t x = 0;
  EXPECT_TRUE(zb::GetBe32(v, 2, &x));
  EXPECT_EQ(x, 0x06050403u);
  // Four bytes from offset 3, or two from offset 5, would end at 7 in a vector of 6, so the
  // helpers return false.
  EXPECT_FALSE(zb::GetLe32(v, 3, &x));
  EXPECT_FALSE(zb::SetLe16(v, 5, 1));
  // SIZE_MAX + 4 wraps around to 3, so a range check that simply added the width would let this
  // offset through.
  EXPECT_FALSE(zb::SetBe32(v, SIZE_MAX, 1));
  EXPECT_EQ(v, (std::vector<uint8_t>{1, 2, 6, 5, 4, 3}));
}

} // namespace
