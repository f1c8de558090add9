// Images of the older exchange layouts: item tables, storage and the conversions both ways.

#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataQ071.h"
#include "sysdata/SysDataQ091.h"
#include "sysdata/SysDataQ101.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

namespace {

// Checks the three older layouts in memory, without a file or a link. The first tests compare item
// tables and storage places with fixed figures and with the current layout, and check which layout
// a version text or a data size selects. The conversion tests then pass single items through
// ConvertItemTo, which writes the current image, and ConvertItemFrom, which writes the older one
// and leaves the current one as it was. Because some rules mix bits of both sides, these tests set
// the word on each side before converting. Rules that depend on the software version read it from
// m_strVersion, which has to be set first.
const OlderLayout kLayouts[] = {OlderLayout::Q101, OlderLayout::Q091, OlderLayout::Q071};

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
void Fill(std::vector<uint8_t>& v, unsigned seed) {
  std::mt19937 rng(seed);
  for (uint8_t& b : v)
    b = static_cast<uint8_t>(rng());
}

// A missing id gives an empty vector, so a comparison fails instead of reading through null.
std::vector<uint8_t> ItemBytes(const CSysDataImage& img, int id) {
  const CSysItemInfo* it = img.GetItem(id);
  return it ? std::vector<uint8_t>(it->m_data, it->m_data + it->Bytes()) : std::vector<uint8_t>{};
}

// The word index counts 16-bit words within one element: w = 3 reads bytes 6 and 7. The id must
// exist in the image, since the result of GetItem is not checked.
uint16_t Word(const CSysDataImage& img, int id, int e, int w) {
  return zb::GetLe16(img.GetItem(id)->Element(e) + 2 * w);
}
void SetWord(CSysDataImage& img, int id, int e, int w, uint16_t v) {
  zb::SetLe16(img.GetItem(id)->Element(e) + 2 * w, v);
}

TEST(OlderLayoutTest, TableTotalsAndStorage) {
  struct Case {
    OlderLayout layout;
    // bytes is the data size as a file declares it, while padBytes exists in the storage alone.
    size_t items, bytes, padBytes;
    std::vector<int> paddedBefore; // items with 2 pad bytes in front
  };
  // Each listed item has two pad bytes in front, so Q101 with two such items has 4 in total and
  // the other layouts have 2.
  const Case cases[] = {{OlderLayout::Q101, 164, 93432, 4, {132, 197}},
                        {OlderLayout::Q091, 193, 123906, 2, {197}},
                        {OlderLayout::Q071, 162, 92842, 2, {197}}};
  for (const Case& c : cases) {
    auto img = MakeOlderImage(c.layout);
    SCOPED_TRACE(static_cast<int>(c.layout));
    EXPECT_EQ(img->m_itemMap.size(), c.items);
    EXPECT_EQ(OlderDataBytes(c.layout), c.bytes);
    EXPECT_EQ(img->m_storage.size(), c.bytes + c.padBytes);
    EXPECT_EQ(img->m_blockWords, 500);
    // A new image has no version, so its user must set one before a version-dependent rule can
    // apply.
    EXPECT_TRUE(img->m_strVersion.empty());
    // Zero-filled: nothing uninitialised can reach the exchange.
    EXPECT_TRUE(std::all_of(img->m_storage.begin(), img->m_storage.end(),
                            [](uint8_t b) { return b == 0; }));
    // Every item lies in the storage; 32-bit items on a 4-byte boundary; the pad bytes are
    // where the layout needs them and nowhere else.
    std::vector<std::pair<size_t, int>> places;
    for (const auto& [id, it] : img->m_itemMap) {
      const size_t off = static_cast<size_t>(it.m_data - img->m_storage.data());
      EXPECT_LE(off + it.Bytes(), img->m_storage.size()) << id;
      // Offsets are taken from the start of the storage, so this checks the place in the layout
      // and not the address in memory.
      if (HoldsDwords(id, it.m_kind)) {
        EXPECT_EQ(off % 4, 0u) << id;
      }
      places.push_back({off, id});
    }
    // The map is ordered by id, but gaps can be found only in storage order.
    std::sort(places.begin(), places.end());
    std::vector<int> padded;
    size_t end = 0;
    for (const auto& [off, id] : places) {
      // Any difference counts, so an overlap is reported as well as a gap. An item that starts at
      // 10 after an end at 8 is listed as padded.
      if (off != end)
        padded.push_back(id);
      end = off + img->GetItem(id)->Bytes();
    }
    EXPECT_EQ(padded, c.paddedBefore);
    std::vector<int> leading;
    // The first six places show that the storage order is the layout's own and not ascending ids.
    for (size_t n = 0; n < 6; ++n)
      leading.push_back(places[n].second);
    EXPECT_EQ(leading, (std::vector<int>{1, 2, 77, 195, 146, 84}));
  }
}

TEST(OlderLayoutTest, ItemDifferencesFromTheCurrentLayout) {
  auto cur = std::make_unique<CSysData>();
  CSysDataQ101 q101;
  CSysDataQ091 q091;
  CSysDataQ071 q071;
  // Items that have one element for each trunk port, or a count that follows it: six in Q091 and
  // Q071.
  const std::set<int> trunkItems = {35, 49, 57, 67, 68, 85, 132, 133, 182, 199};
  // Counts: -1 absent.
  auto count = [](const CSysDataImage& img, int id) {
    const CSysItemInfo* it = img.GetItem(id);
    return it ? it->m_count : -1;
  };
  for (int id : cur->ItemIds()) {
    const CSysItemInfo* c = cur->GetItem(id);
    const bool lcr = id >= 211 && id <= 233, auth = id >= 234 && id <= 241;
    // Q101 differs from the current layout in absent items alone: 137, 156 and 211 to 241, which
    // makes 33. The items it does hold keep the current count, including the eight trunk ports.
    const int q101Want = (id == 137 || id == 156 || lcr || auth) ? -1 : c->m_count;
    int q091Want = (id == 137 || id == 156 || id == 113 || id == 114) ? -1 : c->m_count;
    // Items 234 to 241 also have a count of 6 in Q091. The line for Q071 below turns them into
    // absent ones again.
    if (trunkItems.count(id) || auth)
      q091Want = 6;
    if (id == 185)
      q091Want = 48;
    // Q071 is Q091 without items 211 to 241. The totals agree: 193 items less 31 gives 162.
    const int q071Want = (lcr || auth) ? -1 : q091Want;
    EXPECT_EQ(count(q101, id), q101Want) << id;
    EXPECT_EQ(count(q091, id), q091Want) << id;
    EXPECT_EQ(count(q071, id), q071Want) << id;
    // The casts give the braced list one element type, as pointers to three different classes
    // would not let the compiler deduce it.
    for (const CSysDataImage* img :
         {static_cast<CSysDataImage*>(&q101), static_cast<CSysDataImage*>(&q091),
          static_cast<CSysDataImage*>(&q071)}) {
      const CSysItemInfo* o = img->GetItem(id);
      // Item 201 has another shape in the older layouts and is checked by itself below.
      if (o == nullptr || id == 201)
        continue;
      EXPECT_EQ(o->m_size, c->m_size) << id;
      EXPECT_EQ(o->m_kind, c->m_kind) << id;
    }
  }
  for (const CSysDataImage* img :
       {static_cast<CSysDataImage*>(&q101), static_cast<CSysDataImage*>(&q091),
        static_cast<CSysDataImage*>(&q071)}) {
    const CSysItemInfo* chginf = img->GetItem(201);
    ASSERT_NE(chginf, nullptr);
    // The four bytes are a word of flag bits and a word with two currency letters, as the
    // conversion test of item 201 uses them.
    EXPECT_EQ(chginf->m_size, 4);
    EXPECT_EQ(chginf->m_count, 1);
    EXPECT_EQ(chginf->m_kind, KIND_WORD);
  }
  EXPECT_EQ(q091.GetItem(232)->m_kind, KIND_MIXED);
}

TEST(OlderLayoutTest, SoftwareCodesAndFileSizesChooseTheLayout) {
  struct Case {
    const char* version;
    bool has;
    OlderLayout layout;
  };
  // The code in front decides, and a higher number does not mean a later layout: Q301 uses the
  // Q071 layout while Q151 uses Q101. In the rows with has = false the layout is a filler that is
  // not compared.
  const Case cases[] = {{"Q071       /0.50", true, OlderLayout::Q071},
                        {"Q081       /0.10", true, OlderLayout::Q071},
                        {"Q301       /0.27", true, OlderLayout::Q071},
                        {"Q091       /0.90", true, OlderLayout::Q091},
                        {"Q101       /0.99", true, OlderLayout::Q101},
                        {"Q151       /0.10", true, OlderLayout::Q101},
                        {"Q161       /0.10", true, OlderLayout::Q101},
                        {"Q201       /0.10", false, OlderLayout::Q101},
                        {"", false, OlderLayout::Q101}};
  for (const Case& c : cases) {
    OlderLayout l = OlderLayout::Q101;
    EXPECT_EQ(OlderLayoutOfSoftware(c.version, &l), c.has) << c.version;
    if (c.has) {
      EXPECT_EQ(l, c.layout) << c.version;
    }
  }
  OlderLayout l{};
  ASSERT_TRUE(OlderLayoutOfDataBytes(92842, &l));
  EXPECT_EQ(l, OlderLayout::Q071);
  ASSERT_TRUE(OlderLayoutOfDataBytes(93432, &l));
  EXPECT_EQ(l, OlderLayout::Q101);
  ASSERT_TRUE(OlderLayoutOfDataBytes(123906, &l));
  EXPECT_EQ(l, OlderLayout::Q091);
  // A size that belongs to no older layout must be refused, so that a file is not read through a
  // wrong item table.
  EXPECT_FALSE(OlderLayoutOfDataBytes(124970, &l));
  EXPECT_FALSE(OlderLayoutOfDataBytes(0, &l));

  // Transfers go through an older layout only below version 1.0.
  struct VersionCase {
    const char* version;
    bool older;
  };
  // Both parts matter. Q091 at 1.00 no longer needs an older layout, and Q201 has none even below
  // 1.0. The short text "Q1" has no version part and must be answered with false.
  const VersionCase versions[] = {{"Q091ZB470  /0.99", true},  {"Q091ZB470  /1.00", false},
                                  {"Q301ZB470  /0.27", true},  {"Q301ZB470  /1.05", false},
                                  {"Q201ZB470  /0.50", false}, {"Q1", false}};
  for (const VersionCase& c : versions) {
    OlderLayout v{};
    EXPECT_EQ(OlderLayoutOfVersion(c.version, &v), c.older) << c.version;
  }

  EXPECT_TRUE(HoldsQ301LanguageRule("Q301       /0.27"));
  EXPECT_TRUE(HoldsQ301LanguageRule("Q301       /0.05"));
  EXPECT_FALSE(HoldsQ301LanguageRule("Q301       /0.28"));
  // The major number has to count too: 1.00 is not below 0.28, although its minor part 00 is less
  // than 28.
  EXPECT_FALSE(HoldsQ301LanguageRule("Q301       /1.00"));
  EXPECT_FALSE(HoldsQ301LanguageRule("Q081       /0.27"));
  EXPECT_FALSE(HoldsQ301LanguageRule(""));
}

class OlderConvertTest : public ::testing::Test {
protected:
  // Random content in the target makes bits visible that a conversion should have left alone.
  void SetUp() override { Fill(target->m_dataArea, 11); }
  std::unique_ptr<CSysData> target = std::make_unique<CSysData>();
};

TEST_F(OlderConvertTest, TrunkPortsBeyondTheOlderCountKeepTheDefaults) {
  CSysDataQ091 old;
  Fill(old.m_storage, 5);
  const auto before = ItemBytes(*target, 35);
  old.ConvertItemTo(target.get(), 35, old.GetItem(35));
  const auto after = ItemBytes(*target, 35);
  const auto older = ItemBytes(old, 35);
  // Eight ports of 16 bytes each. The older item has six, so its data ends at byte 96.
  ASSERT_EQ(after.size(), 128u);
  EXPECT_TRUE(std::equal(older.begin(), older.end(), after.begin()));            // ports 1 to 6
  EXPECT_TRUE(std::equal(after.begin() + 96, after.end(), before.begin() + 96)); // 7 and 8

  // Writing fills ports 1 to 6 of the older item; the source is not changed.
  const auto source = target->m_dataArea;
  CSysDataQ091 out;
  out.ConvertItemFrom(target.get(), 35, out.GetItem(35));
  EXPECT_EQ(ItemBytes(out, 35), std::vector<uint8_t>(after.begin(), after.begin() + 96));
  EXPECT_EQ(target->m_dataArea, source);
}

TEST_F(OlderConvertTest, ChargeInformationCurrencyText) {
  for (OlderLayout layout : kLayouts) {
    auto old = MakeOlderImage(layout);
    // Read gives 0xAA34: 0xA800 from the older word and 0x0234 from the target's 0x1234.
    SetWord(*old, 201, 0, 0, 0xA9C3); // bits 11-15 pass, 0-10 stay the target's
    // The older layout packs two letters into one word with the first in the high byte. The
    // current item holds them as text in reading order, filled up with a space and a zero byte.
    SetWord(*old, 201, 0, 1, 0x4142);
    SetWord(*target, 201, 0, 0, 0x1234);
    old->ConvertItemTo(target.get(), 201, old->GetItem(201));
    EXPECT_EQ(Word(*target, 201, 0, 0), (0xA9C3 & 0xF800) | (0x1234 & 0x07FF));
    const uint8_t* e = target->ElementData(201, 0);
    EXPECT_EQ(std::vector<uint8_t>(e + 2, e + 6), (std::vector<uint8_t>{0x41, 0x42, 0x20, 0x00}));

    const uint8_t eur[4] = {'E', 'U', 'R', 0};
    std::copy(eur, eur + 4, target->ElementData(201, 0) + 2);
    SetWord(*target, 201, 0, 0, 0xFFFF);
    SetWord(*old, 201, 0, 0, 0x0000);
    old->ConvertItemFrom(target.get(), 201, old->GetItem(201));
    // Two letters fit, so 'E' (0x45) and 'U' (0x55) are written and the 'R' is dropped.
    EXPECT_EQ(Word(*old, 201, 0, 1), 0x4555);
    // Bits 0-10 stay as the older word had them, here zero, although the source has them set.
    EXPECT_EQ(Word(*old, 201, 0, 0), 0xF800);
  }
}

TEST_F(OlderConvertTest, TrunkGroupBitsSurviveOnlyWhereBothHoldThem) {
  for (OlderLayout layout : kLayouts) {
    auto old = MakeOlderImage(layout);
    Fill(old->m_storage, 3);
    // Reading combines both sides with a bitwise AND. With the target at all ones the result is
    // the older item; with the older item at all ones, further down, it is the target's 0x0F. A
    // read can clear a bit here but cannot set one.
    std::fill_n(target->ElementData(63, 0), 16, 0xFF);
    old->ConvertItemTo(target.get(), 63, old->GetItem(63));
    EXPECT_EQ(ItemBytes(*target, 63), ItemBytes(*old, 63));

    std::fill_n(target->ElementData(63, 0), 16, 0x0F);
    std::fill_n(old->GetItem(63)->m_data, 16, 0xFF);
    old->ConvertItemTo(target.get(), 63, old->GetItem(63));
    EXPECT_EQ(ItemBytes(*target, 63), std::vector<uint8_t>(16, 0x0F));
    // Writing is a plain copy.
    old->ConvertItemFrom(target.get(), 63, old->GetItem(63));
    EXPECT_EQ(ItemBytes(*old, 63), std::vector<uint8_t>(16, 0x0F));
  }
}

TEST_F(OlderConvertTest, WordMasksOfEachRule) {
  // id, element, word, layout; older word, target word before -> target word after read;
  // then source word, older word before -> older word after write.
  struct Case {
    int id, e, w;
    OlderLayout layout;
    uint16_t older, tgt, read;
    uint16_t src, olderBefore, written;
  };
  // Where the two sides start with opposite bits, the result shows the mask. In the first row
  // 0xFFFF read over 0x0000 gives 0xFFEF, so bit 4 is not carried and stays the target's. Writing
  // 0x0000 over 0xFFFF gives 0x0010, the same bit kept on the older side. The two directions can
  // differ: item 62 loses bits 0-3 on reading but is written whole, and item 194 in Q101 is read
  // whole but written without bit 11.
  const Case cases[] = {
      {84, 2, 0, OlderLayout::Q101, 0xFFFF, 0x0000, 0xFFEF, 0x0000, 0xFFFF, 0x0010},
      {84, 1, 3, OlderLayout::Q071, 0xFFFF, 0x0000, 0xC001, 0x0000, 0xFFFF, 0x3FFE},
      {84, 0, 1, OlderLayout::Q091, 0x1234, 0xFFFF, 0x1234, 0x5678, 0xFFFF, 0x5678},
      {122, 0, 0, OlderLayout::Q091, 0x0000, 0xFFFF, 0x0010, 0xFFFF, 0x0000, 0xFFEF},
      {122, 2, 3, OlderLayout::Q101, 0x0000, 0xFFFF, 0x3FFE, 0xFFFF, 0x0000, 0xC001},
      {91, 31, 0, OlderLayout::Q071, 0xFFFF, 0x0000, 0xC00F, 0x0000, 0xFFFF, 0x3FF0},
      {91, 5, 2, OlderLayout::Q101, 0xABCD, 0x0000, 0xABCD, 0x1111, 0x0000, 0x1111},
      {194, 7, 0, OlderLayout::Q091, 0xFFFF, 0x0000, 0xF7FF, 0x0000, 0xFFFF, 0x0800},
      {194, 7, 0, OlderLayout::Q071, 0x0000, 0xFFFF, 0x0800, 0xFFFF, 0x0000, 0xF7FF},
      {194, 7, 0, OlderLayout::Q101, 0xFFFF, 0x0000, 0xFFFF, 0xFFFF, 0x0000, 0xF7FF},
      {62, 3, 0, OlderLayout::Q101, 0xFFFF, 0x0000, 0xFFF0, 0xFFFF, 0x0000, 0xFFFF},
      {19, 0, 4, OlderLayout::Q091, 0x12FF, 0x0000, 0x120A, 0x3456, 0x0000, 0x3456},
      {19, 0, 4, OlderLayout::Q101, 0x12FF, 0x0000, 0x12FF, 0x3456, 0x0000, 0x3456},
      {19, 0, 3, OlderLayout::Q071, 0x12FF, 0x0000, 0x12FF, 0x3456, 0x0000, 0x3456},
      {30, 4, 0, OlderLayout::Q071, 0xFFFF, 0x0000, 0xFEFF, 0xFFFF, 0x0000, 0xFFFF},
      {30, 4, 1, OlderLayout::Q091, 0xFFFF, 0x0000, 0xFFFF, 0xFFFF, 0x0000, 0xFFFF},
      {30, 4, 0, OlderLayout::Q101, 0xFFFF, 0x0000, 0xFFFF, 0xFFFF, 0x0000, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "item " << c.id << " word " << c.w << " layout " << static_cast<int>(c.layout));
    auto old = MakeOlderImage(c.layout);
    SetWord(*old, c.id, c.e, c.w, c.older);
    SetWord(*target, c.id, c.e, c.w, c.tgt);
    old->ConvertItemTo(target.get(), c.id, old->GetItem(c.id));
    EXPECT_EQ(Word(*target, c.id, c.e, c.w), c.read);

    // The read has just changed the target word, so both sides are set again before the write is
    // tried.
    SetWord(*target, c.id, c.e, c.w, c.src);
    SetWord(*old, c.id, c.e, c.w, c.olderBefore);
    // The copy is taken after the source word is set, so that it holds what the write must leave
    // alone.
    const auto source = target->m_dataArea;
    old->ConvertItemFrom(target.get(), c.id, old->GetItem(c.id));
    EXPECT_EQ(Word(*old, c.id, c.e, c.w), c.written);
    EXPECT_EQ(target->m_dataArea, source);
  }
}

TEST_F(OlderConvertTest, Q301LanguageBelowVersion028) {
  struct Case {
    const char* version;
    OlderLayout layout;
    bool exchanged;
  };
  // The exchange needs the Q301 code, a version below 0.28 and the Q071 layout together. The last
  // row has the right version text but another layout, so its language passes as it is.
  const Case cases[] = {{"Q301       /0.27", OlderLayout::Q071, true},
                        {"Q301       /0.28", OlderLayout::Q071, false},
                        {"Q081       /0.10", OlderLayout::Q071, false},
                        {"Q071       /0.10", OlderLayout::Q071, false},
                        {"", OlderLayout::Q071, false},
                        {"Q301       /0.27", OlderLayout::Q091, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    for (int lang = 0; lang < 16; ++lang) {
      auto old = MakeOlderImage(c.layout);
      // The version must be in place before the first conversion, since the rule is chosen from
      // it.
      old->m_strVersion = c.version;
      // Bit 15 and the low bits are set around the four-bit field to show any spill. Language 1
      // gives 0x8923, and after an exchange 0x9123 is expected.
      const uint16_t w = static_cast<uint16_t>(0x8000 | (lang << 11) | 0x0123);
      SetWord(*old, 21, 0, 3, w);
      old->ConvertItemTo(target.get(), 21, old->GetItem(21));
      int want = lang;
      // 3 - lang turns 1 into 2 and 2 into 1. The other fourteen values pass unchanged.
      if (c.exchanged && (lang == 1 || lang == 2))
        want = 3 - lang;
      EXPECT_EQ(Word(*target, 21, 0, 3), (w & ~(0xF << 11)) | (want << 11)) << lang;
      EXPECT_EQ(Word(*target, 21, 0, 0), Word(*old, 21, 0, 0));

      // A write sends the values exchanged back and leaves the committed image as it is.
      const auto committed = target->m_dataArea;
      old->ConvertItemFrom(target.get(), 21, old->GetItem(21));
      EXPECT_EQ(Word(*old, 21, 0, 3), w) << lang;
      EXPECT_EQ(target->m_dataArea, committed);
    }
  }
}

TEST_F(OlderConvertTest, PlainItemsRoundTripAndIdsMissingInTheTargetAreSkipped) {
  // These items have conversion rules of their own that may keep or combine bits, so a round trip
  // need not return the same bytes.
  const std::set<int> ruled = {19, 21, 30, 62, 63, 84, 91, 122, 194, 201};
  for (OlderLayout layout : kLayouts) {
    auto old = MakeOlderImage(layout);
    auto back = std::make_unique<CSysData>();
    for (int id : old->ItemIds()) {
      if (ruled.count(id))
        continue;
      old->ConvertItemFrom(target.get(), id, old->GetItem(id));
      old->ConvertItemTo(back.get(), id, old->GetItem(id));
      // The older item may be shorter than the current one. For item 35 in Q091 the first 96 bytes
      // must come back, and the 32 after them must still be the zeros of the new image.
      const auto olderBytes = old->GetItem(id)->Bytes();
      const auto want = ItemBytes(*target, id);
      const auto got = ItemBytes(*back, id);
      EXPECT_TRUE(std::equal(want.begin(), want.begin() + olderBytes, got.begin())) << id;
      EXPECT_TRUE(std::all_of(got.begin() + olderBytes, got.end(), [](uint8_t b) {
        return b == 0;
      })) << id;
    }
    // A descriptor the target has no item for changes nothing.
    const auto before = target->m_dataArea;
    // Item 3's descriptor is lent to id 11 so that the call has a valid older item but finds
    // nothing in the target.
    old->ConvertItemTo(target.get(), 11, old->GetItem(3));
    old->ConvertItemFrom(target.get(), 11, old->GetItem(3));
    EXPECT_EQ(target->m_dataArea, before);
  }
}

TEST(OlderTransferTest, IdsTheLayoutLacksAreAnsweredWithoutARequest) {
  auto target = std::make_unique<CSysData>();
  CSysDataQ071 old;
  const auto before = target->m_dataArea;
  // Ids 113, 114, 137, 156 and 211 to 241 are those the Q071 table leaves out against the current
  // layout. The 0 is a plain invalid id.
  std::vector<int> ids = {113, 114, 137, 156, 11, 242, 0};
  for (int id = 211; id <= 241; ++id)
    ids.push_back(id);
  for (int id : ids) {
    EXPECT_EQ(old.GetItem(id), nullptr) << id;
    // The answer 0 means success, so a caller can walk through a range of ids without knowing
    // which of them the layout has. No link is opened in this test.
    EXPECT_EQ(old.ReadItem(target.get(), 0, id, nullptr), 0) << id;
    EXPECT_EQ(old.WriteItem(target.get(), 0, id, nullptr), 0) << id;
    EXPECT_EQ(old.WriteRange(target.get(), 0, id, 0, 1, nullptr), 0) << id;
  }
  EXPECT_EQ(target->m_dataArea, before);
}

} // namespace
