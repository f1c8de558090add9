// Copies between the working and the committed image: every screen's copy list, the parts of
// items, and the key lists with their digit entries.

#include "sysdata/ScreenCopy.h"
#include "fieldmap/DigitTable.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"
#include "tests/sysdata/ItemOffset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The ids are kept as comma-separated text and split by ParseIds. Their order counts, because
// ListsAndTotals compares them as sequences with ScreenCopyList.
struct ScreenText {
  int screen;
  const char* commit;
  const char* refresh;
};

// One row gives the expected effect of one copy id. MarkCopyId turns it into a bit mask, so the
// tests do not take their expectation from the copy tables they check.
struct PartText {
  int copyId;
  int item;
  // Both ends are included, and blanks separate the ranges: "0-4 37-37" is elements 0 to 4 and
  // element 37.
  const char* elements; // "first-last" ranges
  // MarkCopyId reads the offset as a decimal byte offset inside the element and the mask as
  // hexadecimal, so w10:FFFF covers bytes 10 and 11. Blanks separate several words.
  const char* words;    // "wOFFSET:MASK" in hexadecimal; empty for whole elements
  bool flagPairs;
};

// The copy lists as the screens are documented: screen, ids when committing, ids when refreshing.
const ScreenText kScreenTexts[] = {
    {1, "1032, 1084", "1032, 1084"},
    {2, "1049, 1027, 1026, 1045, 1206, 3084, 137", "1049, 1027, 1026, 1045, 1206, 3084, 137"},
    {4, "88, 140, 142, 144, 25", "3, 8, 88, 140, 142, 144, 25"},
    {5, "1003, 1005, 1069, 1046, 1081, 1082, 1043, 2084",
     "1003, 1005, 1069, 1046, 1081, 1082, 1043, 2084"},
    {6, "1146", "1146"},
    {8, "1130, 1160, 1169, 1170, 2069, 1154, 1156", "1130, 1160, 1169, 1170, 2069, 1154, 1156"},
    {9,
     "2003, 2005, 41, 22, 3069, 28, 2046, 2081, 2082, 2043, 37, 2155, 33, 34, 3160, 54, 1080, 174, "
     "42, 2147, 2148, 2149, 2036",
     "2003, 2005, 41, 22, 3069, 28, 2046, 2081, 2082, 2043, 37, 2155, 33, 34, 3160, 54, 1080, 174, "
     "42, 2147, 2148, 2149, 2036"},
    {10, "2146", "2146"},
    {11, "1076", "1076"},
    {12, "1077, 167", "1077, 167"},
    {13, "4160, 166, 168", "4160, 166, 168"},
    {14, "2160, 1021, 128, 4069, 172, 173", "2160, 1021, 128, 4069, 172, 173"},
    {15, "163, 5160, 2130, 165, 171, 2169, 2170, 2154, 2156",
     "163, 5160, 2130, 165, 171, 2169, 2170, 2154, 2156"},
    {16, "93", "93"},
    {17, "29, 92, 1004, 91, 123", "29, 92, 1004, 91, 123"},
    {18, "129, 72", "129, 72"},
    {19, "2004", "2004"},
    {20, "90, 151", "90, 151"},
    {21, "73, 1078, 1079", "73, 1078, 1079"},
    {22, "53, 52, 39, 40", "53, 52, 39, 40"},
    {23, "6, 2021, 10, 1020, 50, 47, 192, 95, 96", "6, 2021, 10, 1020, 50, 47, 192, 95, 96"},
    {24, "2, 1, 153", "2, 1, 153"},
    {25, "59", "59"},
    {26, "44, 94", "44, 94"},
    {27, "7", "7"},
    {28, "30, 1062", "30, 1062"},
    {29, "201, 2020", "201, 2020"},
    {30, "12", "12"},
    {31, "1009", "1009"},
    {32, "19", "19"},
    {33, "8", "8"},
    {34, "124", "124"},
    {35, "3020, 3021, 65, 31, 60, 150", "3020, 3021, 65, 31, 60, 150"},
    {36, "61, 63, 2062", "61, 63, 2062"},
    {37, "4021, 2009, 18", "4021, 2009, 18"},
    {38, "16", "16"},
    {39, "17", "17"},
    {40, "13", "13"},
    {41, "14", "14"},
    {42, "21, 212, 213", "21, 212, 213"},
    {43, "231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241",
     "231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241"},
    {44, "214, 215, 216, 217, 218, 219, 220, 221", "214, 215, 216, 217, 218, 219, 220, 221"},
    {45, "222, 223, 224, 225, 226, 227, 228, 229", "222, 223, 224, 225, 226, 227, 228, 229"},
    {46, "230", "230"},
    {47, "2032, 2049, 2027, 2026, 2045, 2206, 35, 113",
     "2032, 2049, 2027, 2026, 2045, 2206, 35, 113"},
    {48, "114", "114"},
    {49, "1, 2, 153", "1, 2, 153"},
    {50, "44", "44"},
    {51, "7", "7"},
    {52, "6, 201, 206, 95, 96", "6, 201, 206, 95, 96"},
    {53, "31", "31"},
    {54, "73, 6078, 6079", "73, 6078, 6079"},
    {55, "6160, 21, 128, 6069, 172, 173", "6160, 21, 128, 6069, 172, 173"},
    {56, "6003, 6005, 6046, 163, 7160, 6130, 165, 171, 6169, 6170, 6154, 6156",
     "6003, 6005, 6046, 163, 7160, 6130, 165, 171, 6169, 6170, 6154, 6156"},
    {57, "7003, 7005, 7046, 7130, 8160, 7169, 7170, 7069, 7154, 7156",
     "7003, 7005, 7046, 7130, 8160, 7169, 7170, 7069, 7154, 7156"},
    {58, "6076", "6076"},
    {59, "6077, 167", "6077, 167"},
    {60, "9160, 166, 168", "9160, 166, 168"},
    {61, "129, 72", "129, 72"},
};

// What each part id moves: item, element ranges, and (offset, mask) of the words copied; no
// words means whole elements.
const PartText kPartTexts[] = {
    {1003, 3, "16-21", "", false},
    {7003, 3, "16-21", "", false},
    {2003, 3, "0-15", "", false},
    {6003, 3, "0-15", "", false},
    {1004, 4, "5-36", "", false},
    {2004, 4, "0-4 37-37", "", false},
    {1005, 5, "16-21", "", false},
    {7005, 5, "16-21", "", false},
    {2005, 5, "0-15", "", false},
    {6005, 5, "0-15", "", false},
    {1009, 9, "0-14", "", false},
    {2009, 9, "15-42", "", false},
    {1020, 20, "0-0", "w0:FFFF w2:FFFF w10:FFFF w12:FFFF", false},
    {2020, 20, "0-0", "w8:FFFF", false},
    {3020, 20, "0-0", "w4:000F w6:FFFF", false},
    {1021, 21, "0-0", "w0:0040 w2:00E0", false},
    {2021, 21, "0-0", "w0:0029 w2:FF00 w6:7800 w16:8000", false},
    {3021, 21, "0-0", "w0:4C04 w2:0003 w4:FCF0", false},
    {4021, 21, "0-0", "w0:8000", false},
    {1026, 26, "0-2", "", false},
    {2026, 26, "3-3", "", false},
    {1027, 27, "0-2", "", false},
    {2027, 27, "3-3", "", false},
    {1032, 32, "0-0", "w0:003F", true},
    {2032, 32, "0-0", "w0:00C0", true},
    {1036, 36, "16-21", "", false},
    {2036, 36, "0-15", "", false},
    {1043, 43, "16-21", "", false},
    {2043, 43, "0-15", "", false},
    {1045, 45, "0-0", "w0:003F", true},
    {2045, 45, "0-0", "w0:00C0", true},
    {1046, 46, "16-21", "", false},
    {7046, 46, "16-21", "", false},
    {2046, 46, "0-15", "", false},
    {6046, 46, "0-15", "", false},
    {1049, 49, "0-5", "", false},
    {2049, 49, "6-7", "", false},
    {1062, 62, "0-7", "w0:001F", false},
    {2062, 62, "0-7", "w0:FFE0", false},
    {1069, 69, "16-21", "w0:7707", false},
    {3069, 69, "0-15", "w0:7707", false},
    {2069, 69, "16-21", "w0:0010", false},
    {7069, 69, "16-21", "w0:0010", false},
    {4069, 69, "0-15", "w0:0010", false},
    {6069, 69, "0-15", "w0:0010", false},
    {1081, 81, "16-21", "", false},
    {2081, 81, "0-15", "", false},
    {1082, 82, "16-21", "", false},
    {2082, 82, "0-15", "", false},
    {1084, 84, "0-2", "w0:FFCF", false},
    {2084, 84, "0-2", "w0:0020 w6:C000", false},
    {3084, 84, "0-2", "w6:003E", false},
    {2130, 130, "0-0", "w0:FFFF", false},
    {6130, 130, "0-0", "w0:FFFF", false},
    {1130, 130, "0-0", "w2:FFFF", false},
    {7130, 130, "0-0", "w2:FFFF", false},
    {2146, 146, "0-15", "", false},
    {1146, 146, "16-21", "", false},
    {2147, 147, "0-0", "w0:FFFF", false},
    {1147, 147, "0-0", "w2:FFFF", false},
    {2148, 148, "0-0", "w0:FFFF", false},
    {1148, 148, "0-0", "w2:FFFF", false},
    {2149, 149, "0-0", "w0:FFFF", false},
    {1149, 149, "0-0", "w2:FFFF", false},
    {2154, 154, "0-15", "", false},
    {6154, 154, "0-15", "", false},
    {1154, 154, "16-21", "", false},
    {7154, 154, "16-21", "", false},
    {2155, 155, "0-1", "", false},
    {1155, 155, "2-2", "", false},
    {2156, 156, "0-31", "", false},
    {6156, 156, "0-31", "", false},
    {1156, 156, "16-27", "", false},
    {7156, 156, "16-27", "", false},
    {2160, 160, "0-15", "w0:0030", false},
    {6160, 160, "0-15", "w0:0030", false},
    {1160, 160, "16-21", "w0:0030", false},
    {8160, 160, "16-21", "w0:0030", false},
    {3160, 160, "0-15", "w0:0800", false},
    {4160, 160, "0-15", "w0:4009 w2:E002", false},
    {9160, 160, "0-15", "w0:4009 w2:E002", false},
    {5160, 160, "0-15", "w0:B5C0 w2:0F18", false},
    {7160, 160, "0-15", "w0:B5C0 w2:0F18", false},
    {2169, 169, "0-0", "w0:FFFF", false},
    {6169, 169, "0-0", "w0:FFFF", false},
    {1169, 169, "0-0", "w2:FFFF", false},
    {7169, 169, "0-0", "w2:FFFF", false},
    {2170, 170, "0-0", "w0:FFFF", false},
    {6170, 170, "0-0", "w0:FFFF", false},
    {1170, 170, "0-0", "w2:FFFF", false},
    {7170, 170, "0-0", "w2:FFFF", false},
    {1206, 206, "0-5", "", false},
    {2206, 206, "6-7", "", false},
};

// Splits at the commas; std::stoi skips the blank after each one, so "1032, 1084" gives 1032 and
// 1084. A piece without a number would make std::stoi throw.
std::vector<int> ParseIds(const char* text) {
  std::vector<int> ids;
  std::stringstream in(text);
  std::string tok;
  while (std::getline(in, tok, ',')) {
    ids.push_back(std::stoi(tok));
  }
  return ids;
}

// Null means that the screen has no row, as for 0, 3 and 7. The callers take that as "empty list,
// copy refused", not as a failure of the test.
const ScreenText* FindScreenText(int screen) {
  for (const ScreenText& s : kScreenTexts) {
    if (s.screen == screen)
      return &s;
  }
  return nullptr;
}

// Null means that no row has this id. The key list ids such as 1076 have none, so MarkCopyId must
// deal with them before it looks here.
const PartText* FindPartText(int copyId) {
  for (const PartText& p : kPartTexts) {
    if (p.copyId == copyId)
      return &p;
  }
  return nullptr;
}

// Overwrites the bytes in place, so the vector keeps its size and its storage. The source must not
// be longer than the data area, because std::copy checks no bounds.
void SetArea(CSysData& d, const std::vector<uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), d.m_dataArea.begin());
}

// ListsAndTotals compares this array with KeyListCopyTable by index, so the order matters as well
// as the values.
constexpr int kKeyLists[] = {76, 77, 78, 79, 80};

// Key lists that refer to no digit entry (so a key list moves word for word)
// and the flag pairs of items 32 and 45 holding 00 or 11.
void Normalise(CSysData& d) {
  for (int item : kKeyLists) {
    const CSysItemInfo* info = d.GetItem(item);
    for (int e = 0; e < info->m_count; ++e) {
      uint16_t w = 0;
      d.ReadWord(item, e, 0, &w);
      // Flipping bit 10 changes the lowest bit of the type, which Key places from bit 10 up: types
      // 2, 19 and 22 become 3, 18 and 23. With a digit type left in, a copy could store another
      // entry index than the source holds, and the masks of MarkCopyId could not predict that
      // word.
      if (KeyTypeHasDigits(KeyWordType(w)))
        d.WriteWord(item, e, 0, static_cast<uint16_t>(w ^ 0x0400));
    }
  }
  // A copy of these items sets both bits of a pair when the source has either one (see FlagPairs).
  // A plain bit mask describes this only if the two bits already agree.
  for (int item : {32, 45}) {
    uint16_t w = 0;
    d.ReadWord(item, 0, 0, &w);
    // Takes the four pairs of the low byte in turn. For w = 0x0021 the pairs at bits 0 and 4 are
    // filled up, giving 0x0033; an empty pair stays 00.
    for (int bit = 0; bit < 8; bit += 2) {
      if (w & (3u << bit))
        w = static_cast<uint16_t>(w | (3u << bit));
    }
    d.WriteWord(item, 0, 0, w);
  }
}

// Marks in mask (over the data area) the bytes and bits that copy id moves, as documented.
void MarkCopyId(const CSysData& d, int copyId, std::vector<uint8_t>& mask) {
  // ASSERT_NE needs a function returning void and leaves only that function. After an unknown item
  // the lambda ends, and the loop over the items goes on.
  auto markItem = [&](int item) {
    const CSysItemInfo* info = d.GetItem(item);
    ASSERT_NE(info, nullptr) << item;
    std::fill_n(mask.begin() + OffsetOf(d, item), info->Bytes(), 0xFF);
  };
  // Id -1 stands for every item of the image; the test of whole screens uses it for screen -1.
  if (copyId == -1) {
    for (int item : d.ItemIds())
      markItem(item);
    return;
  }
  // Below 1000 the id is the item number itself, and the whole item moves.
  if (copyId < 1000) {
    markItem(copyId);
    return;
  }
  // The last three digits name the item, so 6078 and 1078 both concern item 78. ListsAndTotals
  // checks the same rule for the part table.
  const int item = copyId % 1000;
  // This has to come before FindPartText, which knows no key list ids and would fail the assertion
  // below. Marking the whole list is right only after Normalise has removed the digit types.
  if (std::find(std::begin(kKeyLists), std::end(kKeyLists), item) != std::end(kKeyLists)) {
    markItem(item); // no digit references: the list moves word for word
    return;
  }
  const PartText* p = FindPartText(copyId);
  ASSERT_NE(p, nullptr) << copyId;
  const CSysItemInfo* info = d.GetItem(p->item);
  std::stringstream ranges(p->elements);
  std::string range;
  while (ranges >> range) {
    // std::stoi stops at the '-', so "16-21" yields 16 here and 21 from the text behind the dash.
    const int first = std::stoi(range);
    const int last = std::stoi(range.substr(range.find('-') + 1));
    for (int e = first; e <= last; ++e) {
      // The elements lie back to back. With the 2-byte elements of item 3, the range "16-21" marks
      // bytes 32 to 43 of the item.
      const size_t at = OffsetOf(d, p->item) + static_cast<size_t>(e) * info->m_size;
      // No words given: the whole element moves, whatever its size.
      if (*p->words == '\0') {
        std::fill_n(mask.begin() + at, info->m_size, 0xFF);
        continue;
      }
      std::stringstream words(p->words);
      std::string word;
      while (words >> word) {
        const size_t off = std::stoul(word.substr(1));
        const unsigned m = std::stoul(word.substr(word.find(':') + 1), nullptr, 16);
        // Words are stored low byte first, so w2:00E0 marks 0xE0 in byte 2 and nothing in byte 3.
        // The OR keeps bits that an earlier word or id has marked.
        mask[at + off] |= static_cast<uint8_t>(m);
        mask[at + off + 1] |= static_cast<uint8_t>(m >> 8);
      }
    }
  }
}

// Builds the image a correct copy must leave: bits set in mask come from src, the others stay as
// in dst. For dst 0xA5, src 0x3C and mask 0x0F the result is 0xAC. The three vectors must have the
// same length.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& dst, const std::vector<uint8_t>& src,
                              const std::vector<uint8_t>& mask) {
  std::vector<uint8_t> out(dst.size());
  for (size_t i = 0; i < dst.size(); ++i)
    out[i] = static_cast<uint8_t>((dst[i] & ~mask[i]) | (src[i] & mask[i]));
  return out;
}

// Offset of the first difference, or -1.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // This form of std::mismatch reads b as far as a goes, so b must not be shorter than a. A single
  // offset also keeps a failure message readable, where comparing vectors might print much of the
  // image.
  auto m = std::mismatch(a.begin(), a.end(), b.begin());
  return m.first == a.end() ? -1 : static_cast<long>(m.first - a.begin());
}

// Holds a source and a destination image plus a snapshot of each. Tests that copy repeatedly put
// the images back from the snapshots with SetArea, so each copy starts from the same known bytes.
class ScreenCopyTest : public ::testing::Test {
protected:
  // Random data in the working image; in the committed image every bit differs from it but
  // where the normalisation above sets a bit back.
  void SetUp() override {
    // The fixed seed gives the same bytes in each run, so a failing offset can be found again.
    std::mt19937 rng(1);
    for (size_t i = 0; i < work->m_dataArea.size(); ++i) {
      work->m_dataArea[i] = static_cast<uint8_t>(rng());
      // The complement makes nearly every moved bit visible. Two independent random images would
      // agree in about half their bits, and a bit wrongly left out could go unnoticed.
      committed->m_dataArea[i] = static_cast<uint8_t>(~work->m_dataArea[i]);
    }
    // Both images are normalised, since either can be the source. The snapshots must come
    // afterwards, or the restored images would hold digit references and uneven flag pairs again.
    Normalise(*work);
    Normalise(*committed);
    workBytes = work->m_dataArea;
    committedBytes = committed->m_dataArea;
  }
  std::unique_ptr<CSysData> work = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
  std::vector<uint8_t> workBytes, committedBytes;
};

TEST(ScreenCopyTables, ListsAndTotals) {
  int screens = 0, commitIds = 0, refreshIds = 0;
  for (int s = 0; s <= kLastScreen; ++s) {
    const ScreenText* t = FindScreenText(s);
    const auto commit = ScreenCopyList(s, true);
    const auto refresh = ScreenCopyList(s, false);
    // A screen without a row must have no ids in either direction; it is not counted in the totals
    // below.
    if (t == nullptr) {
      EXPECT_TRUE(commit.empty()) << s;
      EXPECT_TRUE(refresh.empty()) << s;
      continue;
    }
    ++screens;
    // Comparing vectors checks the order too: screens 24 and 49 hold the same three ids, but begin
    // with 2, 1 and with 1, 2.
    EXPECT_EQ(std::vector<int>(commit.begin(), commit.end()), ParseIds(t->commit)) << s;
    EXPECT_EQ(std::vector<int>(refresh.begin(), refresh.end()), ParseIds(t->refresh)) << s;
    commitIds += static_cast<int>(commit.size());
    refreshIds += static_cast<int>(refresh.size());
  }
  EXPECT_EQ(screens, 59); // screens 1 to 61 but 3 and 7
  // The totals differ by two because screen 4 adds items 3 and 8 when refreshing and leaves them
  // out when committing.
  EXPECT_EQ(commitIds, 224);
  EXPECT_EQ(refreshIds, 226);
  // The numbers just outside the range give empty lists. For -1 this holds although CopyScreenTo
  // and CopyScreenFrom accept it as "all items".
  EXPECT_TRUE(ScreenCopyList(-1, true).empty());
  EXPECT_TRUE(ScreenCopyList(62, false).empty());

  int partIds = 0;
  for (const PartCopyDef& p : PartCopyTable()) {
    for (int id : p.ids) {
      // A definition may use fewer ids than it has places for; the unused places hold 0.
      if (id == 0)
        continue;
      ++partIds;
      ASSERT_NE(FindPartText(id), nullptr) << id;
      EXPECT_EQ(FindPartText(id)->item, p.item) << id;
      EXPECT_EQ(id % 1000, p.item) << id;
    }
  }
  EXPECT_EQ(PartCopyTable().size(), 71u);
  EXPECT_EQ(partIds, 93);
  // Each id of the table was found among the rows above. If no id is listed twice, equal counts
  // mean that no row lacks a definition.
  EXPECT_EQ(static_cast<size_t>(partIds), std::size(kPartTexts));

  const int refs[] = {192, 384, 528, 128, 32};
  // ASSERT rather than EXPECT, because the loop below indexes five entries and must not run on a
  // shorter table.
  ASSERT_EQ(KeyListCopyTable().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(KeyListCopyTable()[i].item, kKeyLists[i]);
    EXPECT_EQ(KeyListCopyTable()[i].refs, refs[i]);
  }
}

// Every screen, both directions: the destination changes in exactly the items and bits of the
// screen's list, byte for byte; the source not at all.
TEST_F(ScreenCopyTest, EveryScreenMovesExactlyItsList) {
  const std::vector<uint8_t> none(work->m_dataArea.size(), 0);
  // The range goes beyond both ends on purpose. Screens -2, 0, 3, 7 and the one after the last
  // must return 0, and their mask stays zero, so the whole destination has to remain as it was.
  for (int s = -2; s <= kLastScreen + 1; ++s) {
    for (bool committing : {true, false}) {
      SCOPED_TRACE(testing::Message() << "screen " << s << (committing ? " commit" : " refresh"));
      // The previous pass changed one of the two images, so both are restored before each copy.
      SetArea(*work, workBytes);
      SetArea(*committed, committedBytes);
      std::vector<uint8_t> mask = none;
      const ScreenText* t = FindScreenText(s);
      if (s == -1) {
        MarkCopyId(*work, -1, mask);
      } else if (t != nullptr) {
        // The masks of all ids in the list are joined into one, which also catches a copy that
        // changes something outside the list.
        for (int id : ParseIds(committing ? t->commit : t->refresh))
          MarkCopyId(*work, id, mask);
      }
      const int expectedResult = (s == -1 || t != nullptr) ? 1 : 0;
      if (committing) {
        EXPECT_EQ(work->CopyScreenTo(*committed, s), expectedResult);
        EXPECT_EQ(FirstDifference(work->m_dataArea, workBytes), -1);
        EXPECT_EQ(FirstDifference(committed->m_dataArea, Expected(committedBytes, workBytes, mask)),
                  -1);
      } else {
        // When refreshing, the working image is the destination. The arguments of Expected
        // therefore change places, and the committed image is the one that must stay untouched.
        EXPECT_EQ(work->CopyScreenFrom(*committed, s), expectedResult);
        EXPECT_EQ(FirstDifference(committed->m_dataArea, committedBytes), -1);
        EXPECT_EQ(FirstDifference(work->m_dataArea, Expected(workBytes, committedBytes, mask)), -1);
      }
    }
  }
}

// The bytes go from the working to the committed image in both halves. The first calls CopyItemTo
// on the source, the second CopyItemFrom on the destination, and both must give the same result.
TEST_F(ScreenCopyTest, EveryPartIdMovesItsBitsInBothDirections) {
  const std::vector<uint8_t> none(work->m_dataArea.size(), 0);
  for (const PartText& p : kPartTexts) {
    SCOPED_TRACE(p.copyId);
    std::vector<uint8_t> mask = none;
    MarkCopyId(*work, p.copyId, mask);
    SetArea(*committed, committedBytes);
    EXPECT_EQ(work->CopyItemTo(*committed, p.copyId), 1);
    EXPECT_EQ(FirstDifference(committed->m_dataArea, Expected(committedBytes, workBytes, mask)),
              -1);
    // Without this restore the second call would find the result of the first already in place,
    // and would pass even if it copied nothing.
    SetArea(*committed, committedBytes);
    EXPECT_EQ(committed->CopyItemFrom(*work, p.copyId), 1);
    EXPECT_EQ(FirstDifference(committed->m_dataArea, Expected(committedBytes, workBytes, mask)),
              -1);
    EXPECT_EQ(FirstDifference(work->m_dataArea, workBytes), -1);
  }
}

// Refused ids return 0. Among them are numbers whose item exists but has no such part, such as
// 1001 and 5003, and key list numbers such as 2076 and 6080 that no screen uses.
TEST_F(ScreenCopyTest, IdsWithoutACopy) {
  for (int id : {11, 1011, 1001, 5003, 1195, 2076, 6080, 9999, 256, -2}) {
    EXPECT_EQ(work->CopyItemTo(*committed, id), 0) << id;
    EXPECT_EQ(committed->CopyItemFrom(*work, id), 0) << id;
  }
  // Id 0 counts as success although it moves nothing. The comparison after it covers the refused
  // ids as well, since the committed image is not restored in between.
  EXPECT_EQ(work->CopyItemTo(*committed, 0), 1);
  EXPECT_EQ(committed->m_dataArea, committedBytes);
}

TEST_F(ScreenCopyTest, FlagPairs) {
  struct Case {
    int copyId;
    uint16_t src, dst, expected;
  };
  // Id 1032 covers the three pairs in bits 0 to 5, and one set bit is enough to set its pair:
  // 0x0001 arrives as 0x0003. A source of 0 clears those pairs in 0x00FF and leaves 0x00C0, which
  // belongs to id 2032. For 2045, bit 7 gives 0x00C0 and the foreign bits 0x0F00 stay.
  const Case cases[] = {
      {1032, 0x0001, 0x0000, 0x0003}, {1032, 0x0000, 0x00FF, 0x00C0},
      {2032, 0x0040, 0x00C0, 0x00C0}, {2032, 0x0000, 0x00C0, 0x0000},
      {1045, 0x0022, 0x0000, 0x0033}, {2045, 0x0080, 0x0F00, 0x0FC0},
  };
  for (const Case& c : cases) {
    const int item = c.copyId % 1000;
    work->WriteWord(item, 0, 0, c.src);
    committed->WriteWord(item, 0, 0, c.dst);
    EXPECT_EQ(work->CopyItemTo(*committed, c.copyId), 1);
    uint16_t w = 0;
    committed->ReadWord(item, 0, 0, &w);
    EXPECT_EQ(w, c.expected) << c.copyId << " " << std::hex << c.src << " " << c.dst;
  }
}

// Checks by item what the lists of screen 4 say by id. The commit must leave items 3 and 8 of the
// committed image alone; the refresh afterwards must bring exactly those bytes into the working
// image.
TEST_F(ScreenCopyTest, ScreenFourCommitsWithoutItemsThreeAndEight) {
  EXPECT_EQ(work->CopyScreenTo(*committed, 4), 1);
  for (int item : {3, 8}) {
    const size_t off = OffsetOf(*work, item);
    const size_t n = work->GetItem(item)->Bytes();
    EXPECT_TRUE(std::equal(committed->m_dataArea.begin() + off,
                           committed->m_dataArea.begin() + off + n, committedBytes.begin() + off))
        << item;
  }
  EXPECT_EQ(work->CopyScreenFrom(*committed, 4), 1);
  for (int item : {3, 8}) {
    const size_t off = OffsetOf(*work, item);
    const size_t n = work->GetItem(item)->Bytes();
    EXPECT_TRUE(std::equal(work->m_dataArea.begin() + off, work->m_dataArea.begin() + off + n,
                           committedBytes.begin() + off))
        << item;
  }
}

// --- Key lists with their digit entries ---

void ClearPool(CSysData& d) {
  // Each entry gets a zero first word, which clears kDigitInUse, and twelve bytes of 0xFF behind
  // it. Starting from a wholly free pool lets the tests predict which index a copy takes.
  for (int i = 0; i < kDigitEntries; ++i) {
    uint8_t* e = d.ElementData(kDigitTableItem, i);
    std::memset(e, 0, 2);
    std::memset(e + 2, 0xFF, 12);
  }
}

void ClearList(CSysData& d, int item) {
  for (int e = 0; e < d.GetItem(item)->m_count; ++e)
    d.WriteWord(item, e, 0, 0x0000); // type 0: no digits
}

// The type goes into the bits from 10 up and info into the low ten, so Key(2, 5) is 0x0805. An
// info of 1024 or more would spill into the type.
uint16_t Key(int type, int info) {
  return static_cast<uint16_t>((type << 10) | info);
}

// The word starts at 0, so the result is defined even if the read stores nothing.
uint16_t ReadKey(const CSysData& d, int item, int e) {
  uint16_t w = 0;
  d.ReadWord(item, e, 0, &w);
  return w;
}

// Asks AllocDigitEntry for one particular index through ref, with the same image passed twice. The
// assertion ends only this helper, so the calling test carries on after a failure.
void UseEntry(CSysData& d, int index, const char* digits) {
  uint16_t ref = static_cast<uint16_t>(index);
  ASSERT_EQ(AllocDigitEntry(d, d, digits, &ref), 0);
}

// Counts by the in-use flag in the first word of each entry and not by the lists, so an entry that
// no key refers to any longer still counts as taken.
int FreeEntries(const CSysData& d) {
  int n = 0;
  for (int i = 0; i < kDigitEntries; ++i)
    n += (zb::GetLe16(d.ElementData(kDigitTableItem, i)) & kDigitInUse) == 0;
  return n;
}

// Returns a copy of the whole entry, first word included, so comparing two entries checks the
// flags along with the digits.
std::vector<uint8_t> EntryBytes(const CSysData& d, int index) {
  const uint8_t* e = d.ElementData(kDigitTableItem, index);
  return std::vector<uint8_t>(e, e + kDigitEntryBytes);
}

// Both images start with a free pool and with key lists that refer to nothing. A test then sets up
// only the entries and keys it needs, and can count free entries exactly.
class KeyListCopyTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (CSysData* d : {work.get(), committed.get()}) {
      ClearPool(*d);
      for (int item : kKeyLists)
        ClearList(*d, item);
    }
  }
  std::unique_ptr<CSysData> work = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
};

TEST_F(KeyListCopyTest, ReferenceTakesTheFirstFreeEntry) {
  UseEntry(*work, 5, "0123");
  work->WriteWord(76, 3, 0, Key(2, 5));
  // Number 700 is the one free entry, so the reference cannot keep its source index 5. The key
  // must be rewritten to 700 and the entry's bytes must follow it.
  for (int i = 0; i < kDigitEntries; ++i)
    if (i != 700)
      UseEntry(*committed, i, "9");
  EXPECT_EQ(work->CopyItemTo(*committed, 1076), 1);
  EXPECT_EQ(ReadKey(*committed, 76, 3), Key(2, 700));
  EXPECT_EQ(EntryBytes(*committed, 700), EntryBytes(*work, 5));
}

TEST_F(KeyListCopyTest, DestinationEntriesAreFreedBeforeTheyAreTakenAgain) {
  // With the pool full, the copy can succeed only if it gives back entry 40, which the old list
  // holds, before it looks for room for "55". Element 0 ends as 0 because the source list holds 0
  // there.
  for (int i = 0; i < kDigitEntries; ++i)
    UseEntry(*committed, i, "9");
  committed->WriteWord(76, 0, 0, Key(19, 40));
  UseEntry(*work, 3, "55");
  work->WriteWord(76, 10, 0, Key(22, 3));
  EXPECT_EQ(committed->CopyItemFrom(*work, 1076), 1);
  EXPECT_EQ(ReadKey(*committed, 76, 0), 0);
  EXPECT_EQ(ReadKey(*committed, 76, 10), Key(22, 40));
  char text[32] = {};
  EXPECT_EQ(GetDigitEntryText(*committed, 40, text), 0);
  EXPECT_STREQ(text, "55");
}

TEST_F(KeyListCopyTest, OtherReferencesAreStoredUnchanged) {
  work->WriteWord(77, 0, 0, Key(2, kNoDigitEntry));
  work->WriteWord(77, 1, 0, Key(10, 5));
  work->WriteWord(77, 2, 0, Key(19, 900)); // names no entry
  work->WriteWord(77, 3, 0, Key(1, 0x3FF));
  EXPECT_EQ(work->CopyItemTo(*committed, 6077), 1);
  EXPECT_EQ(ReadKey(*committed, 77, 0), Key(2, kNoDigitEntry));
  EXPECT_EQ(ReadKey(*committed, 77, 1), Key(10, 5));
  // Index 900 lies outside the pool, so the key keeps its type 19 but gets kNoDigitEntry. Types 10
  // and 1 carry no digit reference, and their info, even 0x3FF, passes through as it is.
  EXPECT_EQ(ReadKey(*committed, 77, 2), Key(19, kNoDigitEntry));
  EXPECT_EQ(ReadKey(*committed, 77, 3), Key(1, 0x3FF));
  // None of the four keys may have taken an entry.
  EXPECT_EQ(FreeEntries(*committed), kDigitEntries);
}

TEST_F(KeyListCopyTest, DestinationIndexesFromEightHundredAreNotFreed) {
  // The snapshot is taken before the two keys are written. The source list is all zero, so a
  // correct copy returns the area to this state, and a flag cleared at index 800 or 1022 would
  // show up as a difference.
  const std::vector<uint8_t> area = committed->m_dataArea;
  committed->WriteWord(80, 0, 0, Key(2, 1022));
  committed->WriteWord(80, 1, 0, Key(22, 800));
  EXPECT_EQ(work->CopyItemTo(*committed, 1080), 1);
  EXPECT_EQ(committed->m_dataArea, area);
}

// A full digit table: the copy reports failure and neither the list nor the table changes, and
// a screen that holds the list is committed not at all.
TEST_F(KeyListCopyTest, FullTableRefusesTheCopy) {
  for (int i = 0; i < kDigitEntries; ++i)
    UseEntry(*committed, i, "9");
  UseEntry(*work, 0, "12");
  UseEntry(*work, 1, "34");
  // The source needs two entries. The pool is full and the old list gives back only entry 9, so
  // the second number finds no place.
  work->WriteWord(78, 0, 0, Key(2, 0));
  work->WriteWord(78, 1, 0, Key(2, 1));
  // Item 73 comes before the key lists in screen 21. This word would show that the screen had been
  // committed in part before the refusal.
  work->WriteWord(73, 0, 0, 0x0100);
  committed->WriteWord(78, 5, 0, Key(2, 9)); // frees one entry: room for one number only
  const std::vector<uint8_t> before = committed->m_dataArea;
  EXPECT_EQ(work->CopyItemTo(*committed, 1078), 0);
  EXPECT_EQ(committed->m_dataArea, before);
  // Screen 21 copies item 73 first, then the two console key lists.
  EXPECT_EQ(work->CopyScreenTo(*committed, 21), 0);
  EXPECT_EQ(committed->m_dataArea, before);
  // With one more entry free the screen is committed.
  committed->WriteWord(78, 6, 0, Key(22, 10));
  EXPECT_EQ(work->CopyScreenTo(*committed, 21), 1);
  EXPECT_EQ(ReadKey(*committed, 78, 0), Key(2, 9));
  EXPECT_EQ(ReadKey(*committed, 78, 1), Key(2, 10));
  EXPECT_EQ(ReadKey(*committed, 78, 6), 0);
  uint16_t w = 0;
  committed->ReadWord(73, 0, 0, &w);
  EXPECT_EQ(w, 0x0100);
}

// Random lists over random pools: after a copy every digit reference of the destination list
// has an entry of its own holding the source's digits, the entries the old list held are free
// unless taken again, and no other entry changed.
TEST_F(KeyListCopyTest, NoEntryIsSharedOrLeaked) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    // SetUp runs again in each round to empty the pools and lists. The generator is not reseeded,
    // so the rounds differ.
    SetUp();
    // Twenty rounds over five lists give each list four rounds.
    const int item = kKeyLists[round % 5];
    const int n = work->GetItem(item)->m_count;
    int dstRefs = 0;
    // Some entries in use in each image that belong to no list.
    for (CSysData* d : {work.get(), committed.get()}) {
      for (int k = 0; k < 150; ++k) {
        const int i = static_cast<int>(rng() % kDigitEntries);
        // The same index can be drawn twice, so taken entries are passed over and fewer than 150
        // may end up in use.
        if ((zb::GetLe16(d->ElementData(kDigitTableItem, i)) & kDigitInUse) == 0)
          UseEntry(*d, i, std::to_string(rng() % 100000).c_str());
      }
    }
    // Taken before the old list gets its entries, so it shows only the entries that belong to no
    // list. Those are the ones the last loop compares.
    const std::vector<uint8_t> committedPool = [&] {
      const uint8_t* p = committed->ElementData(kDigitTableItem, 0);
      return std::vector<uint8_t>(p, p + kDigitEntries * kDigitEntryBytes);
    }();
    std::set<int> dstOwned;
    for (int e = 0; e < n; ++e) {
      const int type =
          static_cast<int>(rng() % 4) == 0 ? 1 : std::vector<int>{2, 19, 22}[rng() % 3];
      // Type 1 only means that nothing is written: the key stays 0 from ClearList. The other keys,
      // about three in four, get a new entry and one of the three digit types.
      if (type != 1) {
        // With kNewDigitEntry the call chooses the index itself and hands it back in ref, unlike
        // UseEntry, which asks for a given one.
        uint16_t ref = kNewDigitEntry;
        ASSERT_EQ(AllocDigitEntry(*work, *work, std::to_string(rng() % 1000).c_str(), &ref), 0);
        work->WriteWord(item, e, 0, Key(type, ref));
      }
      if (rng() % 3 == 0) {
        uint16_t ref = kNewDigitEntry;
        // The destination pool may run full here, and the key then stays without a reference.
        // dstRefs counts just the entries really taken.
        if (AllocDigitEntry(*committed, *committed, "8", &ref) == 0) {
          committed->WriteWord(item, e, 0, Key(2, ref));
          dstOwned.insert(ref);
          ++dstRefs;
        }
      }
    }
    const int freeBefore = FreeEntries(*committed);
    int srcRefs = 0;
    for (int e = 0; e < n; ++e)
      srcRefs += KeyTypeHasDigits(KeyWordType(ReadKey(*work, item, e)));
    ASSERT_EQ(work->CopyItemTo(*committed, item + 1000), 1) << item;
    // The old list's entries come back and the new list's go out: with 500 free, 100 old and 300
    // new references, 300 must remain free. A leaked entry would lower the count.
    EXPECT_EQ(FreeEntries(*committed), freeBefore + dstRefs - srcRefs) << item;
    std::set<int> taken;
    for (int e = 0; e < n; ++e) {
      const uint16_t s = ReadKey(*work, item, e);
      const uint16_t d = ReadKey(*committed, item, e);
      EXPECT_EQ(KeyWordType(s), KeyWordType(d));
      if (!KeyTypeHasDigits(KeyWordType(s))) {
        EXPECT_EQ(s, d);
        continue;
      }
      // The insertion reports false when an index is already in the set, which means that two keys
      // of the list share an entry.
      EXPECT_TRUE(taken.insert(KeyWordInfo(d)).second) << "entry shared: " << KeyWordInfo(d);
      EXPECT_EQ(EntryBytes(*committed, KeyWordInfo(d)), EntryBytes(*work, KeyWordInfo(s)));
    }
    // Entries that were neither the old list's nor taken now hold what they held.
    for (int i = 0; i < kDigitEntries; ++i) {
      // Entries of the old list may have been freed or taken again, so their bytes are not
      // compared here; the count of free entries covers them.
      if (dstOwned.count(i) || taken.count(i))
        continue;
      const uint8_t* e = committed->ElementData(kDigitTableItem, i);
      EXPECT_TRUE(std::equal(e, e + kDigitEntryBytes, committedPool.begin() + i * kDigitEntryBytes))
          << "entry " << i;
    }
  }
}

// A digit key may point to an entry that is not in use. The copy must still give it an index of
// its own, so that it does not end up on the entry of another key. GetDigitEntryText is expected
// to return 1 for that entry, and 0 for the next one, which holds "66".
TEST_F(KeyListCopyTest, ReferenceToAFreeSourceEntryGetsAnEntryOfItsOwn) {
  work->WriteWord(76, 0, 0, Key(2, 4)); // entry 4 of the source is free
  UseEntry(*work, 6, "66");
  work->WriteWord(76, 1, 0, Key(2, 6));
  EXPECT_EQ(work->CopyItemTo(*committed, 1076), 1);
  EXPECT_EQ(ReadKey(*committed, 76, 0), Key(2, 0));
  EXPECT_EQ(ReadKey(*committed, 76, 1), Key(2, 1));
  char text[32] = {};
  EXPECT_EQ(GetDigitEntryText(*committed, 0, text), 1);
  EXPECT_EQ(GetDigitEntryText(*committed, 1, text), 0);
  EXPECT_STREQ(text, "66");
}

// Source and destination are one image, so the entries given back for the old list are the very
// ones the new list takes its numbers from. The checks follow whatever index each key now holds,
// and two entries in use at the end show that nothing leaked.
TEST_F(KeyListCopyTest, CopyOntoItselfKeepsTheNumbers) {
  UseEntry(*work, 3, "31");
  UseEntry(*work, 8, "88");
  work->WriteWord(79, 0, 0, Key(2, 8));
  work->WriteWord(79, 1, 0, Key(2, 3));
  EXPECT_EQ(work->CopyItemTo(*work, 1079), 1);
  char a[32] = {}, b[32] = {};
  EXPECT_EQ(GetDigitEntryText(*work, KeyWordInfo(ReadKey(*work, 79, 0)), a), 0);
  EXPECT_EQ(GetDigitEntryText(*work, KeyWordInfo(ReadKey(*work, 79, 1)), b), 0);
  EXPECT_STREQ(a, "88");
  EXPECT_STREQ(b, "31");
  EXPECT_EQ(FreeEntries(*work), kDigitEntries - 2);
}

TEST_F(KeyListCopyTest, ReallocRefusesListsShorterThanTheCount) {
  // Ten bytes hold five 2-byte keys, so a count of 6 is refused and 5 is accepted. The table of
  // 100 bytes is refused even though the count fits the lists.
  std::vector<uint8_t> table(kDigitEntries * kDigitEntryBytes), list(10);
  EXPECT_EQ(CSysData::ReallocDigitRefs(table, table, list, list, 6), 0);
  EXPECT_EQ(CSysData::ReallocDigitRefs(table, table, list, list, 5), 1);
  std::vector<uint8_t> shortTable(100);
  EXPECT_EQ(CSysData::ReallocDigitRefs(shortTable, table, list, list, 5), 0);
}

} // namespace
