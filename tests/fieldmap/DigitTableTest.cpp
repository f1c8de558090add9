// The digit table of the key lists: reading, allocating and freeing entries.

#include "fieldmap/DigitTable.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Empty pools: every entry free, count 0, digits 0xFF.
void ClearPool(CSysData& d) {
  // The tests compare whole pools and count on entry 0 being the first free one, so every entry
  // needs a known state.
  for (int i = 0; i < kDigitEntries; ++i) {
    uint8_t* e = d.ElementData(kDigitTableItem, i);
    std::memset(e, 0, 2);
    // Twelve bytes are 24 nibbles, the most digits an entry holds. An F nibble means no digit.
    std::memset(e + 2, 0xFF, 12);
  }
}

uint16_t Word(const CSysData& d, int entry, int w) {
  // The offset is in words: word 0 holds the flags and count, words 1 to 6 the digits. Reading
  // through GetLe16 keeps the result independent of the host's byte order.
  return zb::GetLe16(d.ElementData(kDigitTableItem, entry) + 2 * w);
}

void SetWord0(CSysData& d, int entry, uint16_t v) {
  zb::SetLe16(d.ElementData(kDigitTableItem, entry), v);
}

std::vector<uint8_t> Pool(const CSysData& d) {
  const uint8_t* p = d.ElementData(kDigitTableItem, 0);
  // Takes the pool as one block from entry 0 on, which relies on the elements lying next to each
  // other in the image.
  return std::vector<uint8_t>(p, p + kDigitEntries * kDigitEntryBytes);
}

std::string Text(const CSysData& d, uint16_t index, int* code) {
  // Zeroed first because the reader writes nothing when the entry holds no number; the helper then
  // returns an empty string.
  char buf[100] = {};
  *code = GetDigitEntryText(d, index, buf);
  return buf;
}

class DigitTableTest : public ::testing::Test {
protected:
  // Both images are cleared, because allocation looks at both before it calls an entry free.
  void SetUp() override {
    ClearPool(*work);
    ClearPool(*committed);
  }
  std::unique_ptr<CSysData> work = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
};

TEST_F(DigitTableTest, AllocateInEmptyPoolsTakesEntryZero) {
  uint16_t ref = kNewDigitEntry;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "123", &ref), 0);
  EXPECT_EQ(ref, 0);
  // 0x80 marks the entry as in use and the low five bits count the digits: 0x80 + 3.
  EXPECT_EQ(Word(*work, 0, 0), 0x0083);
  // Digits fill a word from the highest nibble down, and the rest stays F.
  EXPECT_EQ(Word(*work, 0, 1), 0x123F);
  for (int w = 2; w < 7; ++w)
    EXPECT_EQ(Word(*work, 0, w), 0xFFFF) << w;
  int code = -1;
  EXPECT_EQ(Text(*work, 0, &code), "123");
  EXPECT_EQ(code, 0);
  // Only the working image was written.
  EXPECT_EQ(Word(*committed, 0, 0), 0);
}

TEST_F(DigitTableTest, EntriesInUseInEitherImageAreSkipped) {
  SetWord0(*committed, 0, kDigitInUse);
  // The count beside the flag must not matter to the search; the in-use bit alone decides.
  SetWord0(*committed, 1, kDigitInUse | 3);
  SetWord0(*work, 2, kDigitInUse);
  uint16_t ref = kNewDigitEntry;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "9", &ref), 0);
  // Entries 0 and 1 are taken in the committed image and 2 in the working one, so 3 is the first
  // that is free in both.
  EXPECT_EQ(ref, 3);
}

TEST_F(DigitTableTest, NoEntryFreeInBothImages) {
  // Odd entries are taken in the working image and even ones in the committed image. Each image
  // alone has 400 free, yet no entry is free in both.
  for (int i = 0; i < kDigitEntries; ++i)
    SetWord0(i % 2 ? *work : *committed, i, kDigitInUse);
  const auto before = Pool(*work);
  uint16_t ref = kNewDigitEntry;
  EXPECT_EQ(AllocDigitEntry(*work, *committed, "12", &ref), 99);
  // On failure the caller's reference must keep its value, or a key would point at an entry it
  // does not own.
  EXPECT_EQ(ref, kNewDigitEntry);
  EXPECT_EQ(Pool(*work), before);
}

TEST_F(DigitTableTest, RestoringRewritesTheEntryInPlace) {
  uint16_t ref = kNewDigitEntry;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "12345678", &ref), 0);
  ASSERT_EQ(ref, 0);
  // The entry is in use in the working image; storing again keeps the same index.
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "45", &ref), 0);
  EXPECT_EQ(ref, 0);
  EXPECT_EQ(Word(*work, 0, 0), 0x0082);
  EXPECT_EQ(Word(*work, 0, 1), 0x45FF);
  // The first number reached into this word with 5678. A shorter number has to wipe the digits
  // left over from the longer one.
  EXPECT_EQ(Word(*work, 0, 2), 0xFFFF);
  // A rewrite needs no free entry and keeps the other bits of word 0.
  SetWord0(*work, 7, 0xA560);
  ref = 7;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "1", &ref), 0);
  EXPECT_EQ(ref, 7);
  // Only the in-use bit and the five count bits are replaced: 0xA560 with 0x80 and a count of 1
  // gives 0xA5E1, so the bits of 0x60 and the high byte remain.
  EXPECT_EQ(Word(*work, 7, 0), 0xA5E1);
}

TEST_F(DigitTableTest, TextLengthsAndCharacters) {
  const std::string digits24 = "123456789012345678901234";
  uint16_t ref = kNewDigitEntry;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, digits24, &ref), 0);
  EXPECT_EQ(Word(*work, ref, 0), 0x0080 | 24);
  // Word 6 holds digits 21 to 24, the last four that fit.
  EXPECT_EQ(Word(*work, ref, 6), 0x1234);
  int code = -1;
  EXPECT_EQ(Text(*work, ref, &code), digits24);

  const auto before = Pool(*work);
  uint16_t ref2 = kNewDigitEntry;
  // A 25th digit is refused with 99, and a character without a digit code a few lines below with
  // 5. Both must be found before anything is written, as the pool comparison shows.
  EXPECT_EQ(AllocDigitEntry(*work, *committed, digits24 + "5", &ref2), 99);
  EXPECT_EQ(ref2, kNewDigitEntry);
  uint16_t ref3 = ref;
  EXPECT_EQ(AllocDigitEntry(*work, *committed, "12x4", &ref3), 5);
  EXPECT_EQ(ref3, ref);
  EXPECT_EQ(Pool(*work), before);
  // The text ends at its first NUL, so a longer buffer with a short number is accepted.
  uint16_t ref4 = kNewDigitEntry;
  // The explicit length carries the view past the NUL; built from the bare literal it would end
  // there and the test would prove nothing. Thirty characters exceed the limit of 24, so the
  // length has to be taken after the cut.
  EXPECT_EQ(AllocDigitEntry(*work, *committed,
                            std::string_view("77\0xxxxxxxxxxxxxxxxxxxxxxxxx", 30), &ref4),
            0);
  EXPECT_EQ(Text(*work, ref4, &code), "77");
}

TEST_F(DigitTableTest, EmptyTextTakesAnEntryWithoutDigits) {
  uint16_t ref = kNewDigitEntry;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "", &ref), 0);
  EXPECT_EQ(ref, 0);
  // In use with a count of 0. Reading reports code 1 exactly as for a free entry, so callers
  // cannot tell the two apart by that code.
  EXPECT_EQ(Word(*work, 0, 0), 0x0080);
  EXPECT_EQ(Word(*work, 0, 1), 0xFFFF);
  int code = -1;
  EXPECT_EQ(Text(*work, 0, &code), "");
  EXPECT_EQ(code, 1);
  // The next allocation does not take it.
  uint16_t next = kNewDigitEntry;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "5", &next), 0);
  EXPECT_EQ(next, 1);
}

TEST_F(DigitTableTest, FreeKeepsTheOtherBitsOfWordZero) {
  uint16_t ref = kNewDigitEntry;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "987", &ref), 0);
  SetWord0(*work, ref, static_cast<uint16_t>(Word(*work, ref, 0) | 0xFF60));
  EXPECT_EQ(FreeDigitEntry(*work, ref), 0);
  // Word 0 was 0x0083 | 0xFF60 = 0xFFE3. Freeing removes the in-use bit and the count, 0x9F
  // together, and leaves 0xFF60.
  EXPECT_EQ(Word(*work, ref, 0), 0xFF60);
  for (int w = 1; w < 7; ++w)
    EXPECT_EQ(Word(*work, ref, w), 0xFFFF) << w;
  int code = -1;
  EXPECT_EQ(Text(*work, ref, &code), "");
  EXPECT_EQ(code, 1);
}

TEST_F(DigitTableTest, ReadingEntriesThatHoldNoNumber) {
  struct Case {
    uint16_t word0;
    int code;
  };
  // Free; in use with no digits; a count of 25 to 31 that the entry cannot hold; free with a
  // count.
  const Case cases[] = {{0x0000, 1}, {0x0080, 1}, {0x0099, 1}, {0x009F, 1}, {0x0005, 1}};
  for (const Case& c : cases) {
    SetWord0(*work, 10, c.word0);
    char buf[100];
    // A filler other than zero reveals even a single terminating NUL written by the reader.
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(GetDigitEntryText(*work, 10, buf), c.code) << std::hex << c.word0;
    // The buffer is not even terminated on code 1, so a caller must initialise it before the call.
    EXPECT_EQ(buf[0], 'z') << "nothing written for " << std::hex << c.word0;
  }
}

TEST_F(DigitTableTest, IndicesFromEightHundredNameNoEntry) {
  // The information field of a key word reaches 1023; 800 to 1022 must not touch memory behind
  // the pool.
  const std::vector<uint8_t> area = work->m_dataArea;
  for (uint16_t index : {uint16_t{800}, uint16_t{900}, uint16_t{1022}, kNoDigitEntry}) {
    char buf[100] = {};
    EXPECT_EQ(GetDigitEntryText(*work, index, buf), 1) << index;
    EXPECT_EQ(buf[0], '\0');
    // Freeing an index outside the pool counts as success and changes nothing, so a key without an
    // entry needs no special case.
    EXPECT_EQ(FreeDigitEntry(*work, index), 0) << index;
  }
  EXPECT_EQ(work->m_dataArea, area);
  // Allocating with such a reference takes a free entry instead.
  uint16_t ref = 850;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "42", &ref), 0);
  // 850 is outside the pool and is treated like a request for a new entry; the caller gets the
  // real index back through the reference.
  EXPECT_EQ(ref, 0);
  ref = kNoDigitEntry;
  ASSERT_EQ(AllocDigitEntry(*work, *committed, "43", &ref), 0);
  EXPECT_EQ(ref, 1);
}

TEST_F(DigitTableTest, AllocateAndFreeRoundTripLeavesPoolAsBefore) {
  const auto before = Pool(*work);
  std::vector<uint16_t> refs;
  for (int i = 0; i < kDigitEntries; ++i) {
    uint16_t ref = kNewDigitEntry;
    ASSERT_EQ(AllocDigitEntry(*work, *committed, std::to_string(i), &ref), 0);
    // With both pools empty the search hands out the entries in ascending order, and entry i then
    // holds the text of its own index.
    ASSERT_EQ(ref, i);
    refs.push_back(ref);
  }
  uint16_t full = kNewDigitEntry;
  EXPECT_EQ(AllocDigitEntry(*work, *committed, "1", &full), 99);
  int code = -1;
  EXPECT_EQ(Text(*work, 799, &code), "799");
  for (uint16_t r : refs)
    FreeDigitEntry(*work, r);
  // Freeing restores zero words and F digits, the very state ClearPool sets up, so the comparison
  // can be exact. Bits kept in word 0 do not disturb it, as they were zero here.
  EXPECT_EQ(Pool(*work), before);
}

} // namespace
