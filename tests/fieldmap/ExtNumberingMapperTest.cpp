// The numbering entries and station numbers through the field mapper's keys: the rows each key
// addresses, the images the converters read and write, and the messages of their codes.

#include "fieldmap/FieldMapper.h"
#include "tests/support/NumberImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace numtest;

class ExtNumberingMapperTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tests rely on this plan having "3" at numbering entry 2 and "21" at entry 3, in both
    // images.
    StartPlan(*work);
    StartPlan(*committed);
    mapper.Init(committed.get(), work.get());
  }
  std::string Get(const char* key, int row, int* result) {
    std::string text;
    *result = mapper.GetText(key, row, text);
    return text;
  }
  std::unique_ptr<CSysData> work = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
  CFieldMapper mapper;
};

TEST_F(ExtNumberingMapperTest, RowsOfTheKeys) {
  SetStation(*work, kPhysStationItem, 10, 3, "05"); // screen port 9
  SetStation(*work, kPhysStationItem, 20, 3, "7");  // ISDN row 1
  SetStation(*work, kFloatStationItem, 2, 2, "1");  // "fltstn" row 1
  SetStation(*work, kFloatStationItem, 37, 2, "2"); // "fltstn" row 2
  SetStation(*work, kFloatStationItem, 5, 2, "3");  // hunting group 0
  // The same port has another number in the committed image, so the reads below would show 2109 if
  // they used the wrong one.
  SetStation(*committed, kPhysStationItem, 10, 3, "09");
  int result = -1;
  // Row and index differ: jack row 9 is physical index 10, ISDN row 1 is index 20, "fltstn" row 2
  // is floating entry 37, and hunting group 0 is entry 5.
  EXPECT_EQ(Get("phystn_JACK", 9, &result), "2105");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Get("phystn_ISDN", 1, &result), "217");
  EXPECT_EQ(Get("phystn_ISDN", 0, &result), "");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Get("fltstn", 1, &result), "31");
  EXPECT_EQ(Get("fltstn", 2, &result), "32");
  EXPECT_EQ(Get("fltstn.htg", 0, &result), "33");
  EXPECT_EQ(Get("flxno", 3, &result), "21");
  Get("phystn_JACK", 14, &result);
  EXPECT_EQ(result, 20001);
  Get("fltstn", 3, &result); // floating entry 3 holds no number: 0xFFFF
  EXPECT_EQ(result, 0);
}

TEST_F(ExtNumberingMapperTest, SetWritesTheWorkingImageAndMapsItsCodes) {
  EXPECT_EQ(mapper.SetText("phystn_JACK", 1, "345"), 0);
  // Entry 2 ("3"), two own digits, 4 and 5.
  EXPECT_EQ(ReadWord(*work, kPhysStationItem, 1), 0x2245);
  EXPECT_EQ(ReadWord(*committed, kPhysStationItem, 1), 0xFFFF);
  // The same number on another port is a duplicate. The next line's "34" would begin 345, which
  // has its own code.
  EXPECT_EQ(mapper.SetText("phystn_JACK", 0, "345"), 20102);
  EXPECT_EQ(mapper.SetText("phystn_JACK", 0, "34"), 20110);
  EXPECT_EQ(mapper.SetText("phystn_JACK", 0, ""), 21001);
  EXPECT_EQ(mapper.SetText("phystn_JACK", 0, "3x"), 21002);
  // "3" is only the numbering entry, without the own digits a jack number needs. An ISDN port may
  // go without them, so there the same text gets as far as the clash with 345.
  EXPECT_EQ(mapper.SetText("phystn_JACK", 0, "3"), 20120);
  EXPECT_EQ(mapper.SetText("phystn_JACK", 14, "346"), 20099);
  EXPECT_EQ(mapper.SetText("phystn_ISDN", 1, "3"), 20110);
  EXPECT_EQ(mapper.SetText("phystn_ISDN", 1, "36"), 0);
  EXPECT_EQ(ReadWord(*work, kPhysStationItem, 20), 0x216F);
  // An ISDN number is written to both indices of its pair.
  EXPECT_EQ(ReadWord(*work, kPhysStationItem, 21), 0x216F);
  // A hunting group may lose its number, row 31 being entry 36. Entry 37, behind "fltstn" row 2,
  // may not.
  EXPECT_EQ(mapper.SetText("fltstn.htg", 31, ""), 0);
  EXPECT_EQ(ReadWord(*work, kFloatStationItem, 36), 0xFFFF);
  EXPECT_EQ(mapper.SetText("fltstn", 2, ""), 21001);
  EXPECT_EQ(mapper.SetText("fltstn", 2, "37"), 0);
  EXPECT_EQ(ReadWord(*work, kFloatStationItem, 37), 0x217F);
  EXPECT_EQ(mapper.SetText("flxno", 20, "123"), 0);
  EXPECT_EQ(ReadWord(*work, kNumberingItem, 20), 0x3123);
  // Entry 4 takes fewer digits than entry 20, which has just accepted the same text.
  EXPECT_EQ(mapper.SetText("flxno", 4, "123"), 20099);
  // Emptying entry 2 while the committed image's jack number still uses it.
  SetStation(*committed, kPhysStationItem, 6, 2, "9");
  EXPECT_EQ(mapper.SetText("flxno", 2, ""), 20102);
}

TEST(ExtNumberingMapper, SetWithoutCommittedImageIsRefused) {
  auto work = std::make_unique<CSysData>();
  CFieldMapper mapper;
  mapper.Init(nullptr, work.get());
  // The clash checks of a store need both images, so without the committed one the store is
  // refused.
  EXPECT_EQ(mapper.SetText("flxno", 20, "1"), 20099);
}

} // namespace
