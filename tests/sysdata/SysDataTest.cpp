// The current-layout image: item table, data area, fixed-position access and copies.

#include "sysdata/SysData.h"
#include "tests/sysdata/ItemOffset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

namespace {

// Ids 1 to 241 that are not items of the current layout.
std::set<int> MissingIds() {
  // The lists hold 44 ids with no overlap: 12 here, then 12, 5, 3, 3, 5 and 4 from the loops. That
  // leaves 241 - 44 = 197 items, the count TableTotals expects.
  std::set<int> s = {11, 23, 55, 56, 66, 74, 75, 121, 135, 138, 139, 205};
  for (int id = 100; id <= 111; ++id)
    s.insert(id);
  for (int id = 115; id <= 119; ++id)
    s.insert(id);
  for (int id = 157; id <= 159; ++id)
    s.insert(id);
  for (int id = 178; id <= 180; ++id)
    s.insert(id);
  for (int id = 186; id <= 190; ++id)
    s.insert(id);
  for (int id = 207; id <= 210; ++id)
    s.insert(id);
  return s;
}

// A fixed seed gives the same bytes on every run, so a failure can be repeated. The whole area is
// filled, pad bytes between items included.
void FillRandom(CSysData& d, unsigned seed) {
  std::mt19937 rng(seed);
  for (uint8_t& b : d.m_dataArea)
    b = static_cast<uint8_t>(rng());
}

// Two separate images, built anew for each test, so no test sees bytes another one wrote. The copy
// tests rely on b still being all zero.
class SysDataTest : public ::testing::Test {
protected:
  std::unique_ptr<CSysData> a = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> b = std::make_unique<CSysData>();
};

TEST_F(SysDataTest, TableTotals) {
  EXPECT_EQ(a->m_itemMap.size(), 197u);
  size_t bytes = 0;
  for (const auto& [id, info] : a->m_itemMap)
    bytes += info.Bytes();
  // The sum covers item bytes only. The area is 6 bytes larger, which is the three gaps of two pad
  // bytes that DataAreaOrderAndAlignment locates.
  EXPECT_EQ(bytes, 124970u);
  EXPECT_EQ(a->m_dataArea.size(), 124976u);
  EXPECT_EQ(a->m_blockWords, 500);
  EXPECT_TRUE(a->m_strVersion.empty());
  // Ids 1 to 241 with the listed gaps.
  const auto missing = MissingIds();
  std::vector<int> expected;
  for (int id = 1; id <= 241; ++id) {
    if (!missing.count(id))
      expected.push_back(id);
  }
  // The expected ids are pushed in ascending order, so this also fixes the order in which ItemIds
  // returns them.
  EXPECT_EQ(a->ItemIds(), expected);
  EXPECT_EQ(expected.size(), 197u);
}

TEST_F(SysDataTest, LookupOfIdsThatAreNoItems) {
  for (int id : MissingIds())
    EXPECT_EQ(a->GetItem(id), nullptr) << id;
  // Ids below and above the table's range must give null just as the gaps inside it do.
  for (int id : {0, -1, 242, 249, 255, 256, 1000})
    EXPECT_EQ(a->GetItem(id), nullptr) << id;
}

TEST_F(SysDataTest, KindsOfTheItems) {
  const std::set<int> mixed = {7, 58, 83, 112, 132, 133, 136, 175, 201, 202, 203, 232};
  const std::set<int> dwords = {46, 197, 198, 199, 206};
  const std::set<int> bytes = {2, 5, 49, 92, 151, 152, 161, 167};
  for (int id : a->ItemIds()) {
    const int kind = a->GetItem(id)->m_kind;
    // An id in none of the three sets must be a word item: 197 - 12 - 5 - 8 = 172 of them.
    const int want = mixed.count(id)    ? KIND_MIXED
                     : dwords.count(id) ? KIND_DWORD
                     : bytes.count(id)  ? KIND_BYTE
                                        : KIND_WORD;
    EXPECT_EQ(kind, want) << id;
  }
}

TEST_F(SysDataTest, FirstLastAndSampleItems) {
  struct Case {
    int id, size, count;
  };
  const Case cases[] = {{1, 18, 700},   {2, 16, 700},  {77, 2, 384},  {195, 14, 800},
                        {146, 720, 22}, {84, 8, 3},    {136, 172, 8}, {203, 272, 1},
                        {46, 4, 32},    {97, 10, 400}, {241, 12, 8}};
  for (const Case& c : cases) {
    const CSysItemInfo* it = a->GetItem(c.id);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(it, nullptr) << c.id;
    EXPECT_EQ(it->m_size, c.size) << c.id;
    EXPECT_EQ(it->m_count, c.count) << c.id;
  }
  EXPECT_EQ(a->GetItem(77)->Bytes(), 768u);
}

TEST_F(SysDataTest, SingleElementItems) {
  const int ids[] = {10,  19,  20,  21,  29,  41,  42,  47,  48,  50,  51,  61,  63,  64,
                     65,  86,  113, 120, 125, 128, 131, 147, 148, 149, 150, 169, 170, 171,
                     184, 192, 193, 201, 203, 204, 211, 212, 22,  32,  45,  130, 174};
  for (int id : ids)
    EXPECT_EQ(a->GetItem(id)->m_count, 1) << id;
}

// The data area: 1, 2, 77, 195, 146, 84, then the rest in ascending id, back to back; the
// items holding 32-bit values on 4-byte boundaries, which puts two pad bytes before 132, 197
// and 202.
TEST_F(SysDataTest, DataAreaOrderAndAlignment) {
  // Only the items placed out of id order are listed; the loop appends the others in the ascending
  // order of ItemIds.
  std::vector<int> order = {1, 2, 77, 195, 146, 84};
  for (int id : a->ItemIds()) {
    if (std::find(order.begin(), order.end(), id) == order.end())
      order.push_back(id);
  }
  size_t at = 0;
  std::vector<int> padded;
  for (int id : order) {
    const size_t off = OffsetOf(*a, id);
    // An item may start where the previous one ended or exactly two bytes later; any other
    // distance fails. The position is then taken from the real offset, so one misplaced item does
    // not make all later ones fail too.
    if (off != at) {
      EXPECT_EQ(off, at + 2) << id;
      padded.push_back(id);
    }
    at = off + a->GetItem(id)->Bytes();
  }
  EXPECT_EQ(at, 124976u);
  EXPECT_EQ(padded, (std::vector<int>{132, 197, 202}));
  for (int id : {46, 132, 133, 197, 198, 199, 202, 206})
    EXPECT_EQ(OffsetOf(*a, id) % 4, 0u) << id;
  EXPECT_EQ(OffsetOf(*a, 1), 0u);
  // Item 3 is the first after the six leading ones: 12600 + 11200 + 768 + 11200 + 15840 + 24 =
  // 51632.
  EXPECT_EQ(OffsetOf(*a, 3), 51632u);
  // Item 241 has 8 elements of 12 bytes, so it fills the last 96 bytes of the area.
  EXPECT_EQ(OffsetOf(*a, 241), 124976u - 96u);
}

TEST_F(SysDataTest, StartsZeroed) {
  EXPECT_TRUE(
      std::all_of(a->m_dataArea.begin(), a->m_dataArea.end(), [](uint8_t x) { return x == 0; }));
}

TEST_F(SysDataTest, CopyOfOneItemMovesExactlyItsBytes) {
  // The source is filled outside item 77 as well, so a copy running too far on either side would
  // leave 0xAA in the zeroed target.
  std::fill(a->m_dataArea.begin(), a->m_dataArea.end(), 0xAA);
  EXPECT_EQ(a->CopyItemTo(*b, 77), 1);
  const size_t off = OffsetOf(*b, 77);
  for (size_t n = 0; n < b->m_dataArea.size(); ++n) {
    // Item 77 holds 384 elements of 2 bytes, 768 in all.
    const bool inItem = n >= off && n < off + 768;
    ASSERT_EQ(b->m_dataArea[n], inItem ? 0xAA : 0x00) << n;
  }
}

TEST_F(SysDataTest, CopyFromIsCopyToWithTheImagesSwapped) {
  FillRandom(*a, 1);
  EXPECT_EQ(b->CopyItemFrom(*a, 195), 1);
  const CSysItemInfo* s = a->GetItem(195);
  EXPECT_TRUE(std::equal(s->m_data, s->m_data + s->Bytes(), b->GetItem(195)->m_data));
  const size_t off = OffsetOf(*b, 195);
  for (size_t n = 0; n < b->m_dataArea.size(); ++n) {
    if (n < off || n >= off + s->Bytes()) {
      // ASSERT ends the test at the first wrong byte instead of reporting thousands of them.
      ASSERT_EQ(b->m_dataArea[n], 0) << n;
    }
  }
}

TEST_F(SysDataTest, CopyOfEverything) {
  FillRandom(*a, 2);
  const auto before = a->m_dataArea;
  // The id -1 stands for all items at once.
  EXPECT_EQ(a->CopyItemTo(*b, -1), 1);
  EXPECT_EQ(a->m_dataArea, before); // the source never changes
  // The images are compared item by item, so the test makes no demand on the pad bytes between
  // them.
  for (int id : a->ItemIds()) {
    const CSysItemInfo* s = a->GetItem(id);
    ASSERT_TRUE(std::equal(s->m_data, s->m_data + s->Bytes(), b->GetItem(id)->m_data)) << id;
  }
}

TEST_F(SysDataTest, CopyIdsWithoutACopy) {
  FillRandom(*a, 3);
  const auto before = b->m_dataArea;
  // Id 0 reports success yet copies nothing, unlike the unknown ids below, which return 0. The
  // comparison at the end covers both.
  EXPECT_EQ(a->CopyItemTo(*b, 0), 1);
  for (int id : {11, 242, 256, -2, 1011}) {
    EXPECT_EQ(a->CopyItemTo(*b, id), 0) << id;
    EXPECT_EQ(b->CopyItemFrom(*a, id), 0) << id;
  }
  EXPECT_EQ(b->m_dataArea, before);
}

TEST_F(SysDataTest, ConversionSlotsChangeNothing) {
  FillRandom(*a, 4);
  FillRandom(*b, 5);
  const auto aBefore = a->m_dataArea;
  const auto bBefore = b->m_dataArea;
  CSysDataImage* img = a.get();
  for (int id = 0; id <= 255; ++id) {
    // The calls go through the base type. For ids such as 0, 11 or 242 the item pointer passed is
    // null, which the slots have to accept.
    img->ConvertItemTo(b.get(), id, a->GetItem(id));
    img->ConvertItemFrom(b.get(), id, a->GetItem(id));
  }
  EXPECT_EQ(a->m_dataArea, aBefore);
  EXPECT_EQ(b->m_dataArea, bBefore);
}

TEST_F(SysDataTest, FixedPositionAccessIsLittleEndian) {
  ASSERT_TRUE(a->WriteWord(21, 0, 6, 0x1234));
  const uint8_t* p = a->GetItem(21)->m_data;
  EXPECT_EQ(p[6], 0x34);
  EXPECT_EQ(p[7], 0x12);
  uint16_t w = 0;
  EXPECT_TRUE(a->ReadWord(21, 0, 6, &w));
  EXPECT_EQ(w, 0x1234);

  ASSERT_TRUE(a->WriteDword(46, 31, 0, 0x80FF0102u));
  // Element 31 is the last of 32, so its four bytes start at 31 * 4 = 124.
  const uint8_t* q = a->GetItem(46)->m_data + 31 * 4;
  EXPECT_EQ((std::vector<uint8_t>(q, q + 4)), (std::vector<uint8_t>{0x02, 0x01, 0xFF, 0x80}));
  uint32_t d = 0;
  EXPECT_TRUE(a->ReadDword(46, 31, 0, &d));
  EXPECT_EQ(d, 0x80FF0102u);

  // The last byte of item 2: 699 * 16 + 15 = 11199, with 11200 bytes in the item.
  ASSERT_TRUE(a->WriteByte(2, 699, 15, 'Z'));
  uint8_t c = 0;
  EXPECT_TRUE(a->ReadByte(2, 699, 15, &c));
  EXPECT_EQ(c, 'Z');
  EXPECT_EQ(a->ElementData(2, 699), a->GetItem(2)->m_data + 699 * 16);
}

// Units outside their element or item: refused, nothing read or written.
TEST_F(SysDataTest, FixedPositionAccessOutsideTheItem) {
  struct Case {
    int id, e, off;
  };
  // The limits are tried from both sides. Element 700 of item 1 would begin at byte 12600, where
  // item 2 starts, and element 8 of item 241 would begin at the end of the data area. In {241, 7,
  // 11} the word's first byte still fits the 12-byte element but its second does not.
  const Case words[] = {{21, 1, 0}, {21, -1, 0}, {21, 0, 17},  {21, 0, -1},
                        {11, 0, 0}, {241, 8, 0}, {241, 7, 11}, {1, 700, 0}};
  const auto before = a->m_dataArea;
  for (const Case& c : words) {
    // A recognisable start value shows that a refused read leaves the caller's variable alone.
    uint16_t w = 0x5555;
    EXPECT_FALSE(a->WriteWord(c.id, c.e, c.off, 0xFFFF)) << c.id << "/" << c.e << "/" << c.off;
    EXPECT_FALSE(a->ReadWord(c.id, c.e, c.off, &w));
    EXPECT_EQ(w, 0x5555);
    EXPECT_FALSE(a->WriteDword(c.id, c.e, c.off, 0xFFFFFFFF));
  }
  // The bytes 1 to 4 lie inside item 46 but cross from element 0 into element 1, so the element is
  // the limit, not the item.
  EXPECT_FALSE(a->WriteDword(46, 0, 1, 1));
  EXPECT_FALSE(a->WriteByte(2, 0, 16, 1));
  EXPECT_FALSE(a->WriteByte(2, 700, 0, 1));
  EXPECT_EQ(a->ElementData(2, 700), nullptr);
  EXPECT_EQ(a->ElementData(11, 0), nullptr);
  EXPECT_EQ(a->m_dataArea, before);
}

TEST_F(SysDataTest, TransferWithoutALinkSendsNothing) {
  CSysDataImage* img = a.get();
  EXPECT_EQ(img->ReadItem(nullptr, 0, 11, nullptr), 0);
  EXPECT_EQ(img->WriteItem(nullptr, 0, 11, nullptr), 0);
  EXPECT_EQ(img->WriteRange(nullptr, 0, 11, 0, 1, nullptr), 0);
  // With a null link an existing item gives a nonzero result, while id 11, which is no item, gives
  // 0 above.
  EXPECT_NE(img->ReadItem(nullptr, 0, 10, nullptr), 0);
  EXPECT_NE(img->WriteItem(nullptr, 0, 10, nullptr), 0);
}

} // namespace
