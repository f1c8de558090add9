// The gain settings' lists and their packing into the four words of item 120, checked against
// the figures of the lists (entry counts, first and last texts, the code table) and the named
// word patterns; the exchange traffic is tested with the form against the simulated exchange.
#include "maintenance/settings/GainControl.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct ListCase {
  int combo;
  int count;
  const char* first;
  const char* second;
  const char* last;
};

TEST(GainControlTest, TheListsHoldTheirEntriesInOrder) {
  const ListCase cases[] = {
      {1202, 13, "  0", "- 2", "-24"},
      {1205, 13, "-31.3/-34.3", "-33.3/-32.3", "-55.3/-10.3"},
      {1206, 9, "  0,  0", "  0,+12", "+24,+24"},
      {1207, 15, "+ 4", "+ 2", "-24"},
      {1208, 16, "+ 6", "+ 4", "-24"},
      {1210, 16, "-15", "-17", "-45"},
      {1211, 16, "  0", "- 2", "-30"},
      {1212, 16, "+ 6", "+ 4", "-24"},
      {1216, 16, "  0", "- 2", "-30"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.combo);
    const CGainList& list = kGainLists[c.combo - 1202];
    ASSERT_EQ(list.combo, c.combo);
    const std::vector<std::string> entries = GainListEntries(list);
    ASSERT_EQ(static_cast<int>(entries.size()), c.count);
    EXPECT_EQ(entries.front(), c.first);
    EXPECT_EQ(entries[1], c.second);
    EXPECT_EQ(entries.back(), c.last);
  }
  EXPECT_EQ(GainListEntries(kGainLists[1202 - 1202])[5], "-10");
  EXPECT_EQ(GainListEntries(kGainLists[1206 - 1202])[7], "+24,+12");
}

TEST(GainControlTest, TheSixteenFieldsFillTheFourWords) {
  std::set<int> combos;
  std::set<std::pair<int, int>> fields;
  for (const CGainList& list : kGainLists) {
    combos.insert(list.combo);
    fields.insert({list.word, list.shift});
    EXPECT_LE(list.count, 16) << list.combo;
  }
  EXPECT_EQ(combos.size(), 16u);
  EXPECT_EQ(fields.size(), 16u);
  // Every index of every list goes into its own field and comes back.
  for (int n = 0; n < kGainListCount; ++n)
    for (int i = 0; i < kGainLists[n].count; ++i) {
      GainIndices indices{};
      indices[static_cast<size_t>(n)] = i;
      EXPECT_EQ(UnpackGainWords(PackGainWords(indices, {}))[static_cast<size_t>(n)], i)
          << kGainLists[n].combo << " entry " << i;
    }
}

TEST(GainControlTest, TheNamedWordsSelectTheirEntries) {
  const GainIndices shown = UnpackGainWords({0x3333, 0x0000, 0x0000, 0x3300});
  auto text = [&](int combo) {
    const size_t n = static_cast<size_t>(combo - 1202);
    return GainListEntries(kGainLists[n])[static_cast<size_t>(shown[n])];
  };
  for (int combo : {1202, 1203, 1204, 1209, 1214, 1215})
    EXPECT_EQ(text(combo), "  0") << combo;
  EXPECT_EQ(shown[1205 - 1202], 3);
  EXPECT_EQ(text(1205), "-37.3/-28.3");
  EXPECT_EQ(text(1206), "  0,  0");
  EXPECT_EQ(text(1207), "+ 4");
}

TEST(GainControlTest, TheHandsetSpeakerCodes) {
  // Code 7 is not in the table: the first entry, stored as 0.
  const GainWords read{0, 0x7000, 0, 0};
  GainIndices indices = UnpackGainWords(read);
  EXPECT_EQ(indices[1206 - 1202], 0);
  EXPECT_EQ(PackGainWords(indices, read)[1] >> 12, 0);
  // "+24,+12" stores 9.
  indices[1206 - 1202] = 7;
  EXPECT_EQ(PackGainWords(indices, read)[1] >> 12, 9);
}

TEST(GainControlTest, AListWithoutSelectionWritesBackWhatWasRead) {
  for (int complev : {13, 14, 15}) {
    // The other fields hold entries of their lists.
    const GainWords read{static_cast<uint16_t>(0x3330 | complev), 0x0103, 0x0003, 0x3300};
    const GainIndices indices = UnpackGainWords(read);
    EXPECT_EQ(indices[1205 - 1202], kGainNoSelection) << complev;
    EXPECT_EQ(PackGainWords(indices, read), read) << complev;
  }
  // A ringing level of 15 is the last entry; one below the offset shows the first entry.
  EXPECT_EQ(UnpackGainWords({0xF333, 0, 0, 0x3300})[0], 12);
  EXPECT_EQ(UnpackGainWords({0x0333, 0, 0, 0x3300})[0], 0);
}

TEST(GainControlTest, DecibelTexts) {
  EXPECT_EQ(GainDecibelText(0), "  0");
  EXPECT_EQ(GainDecibelText(4), "+ 4");
  EXPECT_EQ(GainDecibelText(-8), "- 8");
  EXPECT_EQ(GainDecibelText(-10), "-10");
  EXPECT_EQ(GainDecibelText(24), "+24");
}

} // namespace
