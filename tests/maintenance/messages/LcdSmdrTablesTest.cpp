// The LCD/SMDR message area: the tables' totals checked against the figures of the area's map,
// the conversions of a table into a grid definition and back, the packed texts and the .LLN
// file.
#include "maintenance/GridDefinition.h"
#include "maintenance/messages/LcdSmdrImage.h"
#include "sysdata/PbxCharset.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WithoutSuperuser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

namespace {

using Image = std::vector<uint8_t>;

// Checks the message area as one image of kLcdSmdrImageSize bytes, first its offset tables, then
// the functions that edit it. The usual path goes from an image through LcdSmdrFillDefinition into
// a CGridDefinition, perhaps through SetItemText, and back through LcdSmdrStoreDefinition, after
// which the image is compared with the expected bytes. Text tables have fields of fixed size;
// packed entries keep run-coded rows in a slot and their byte count in a separate length word,
// which Word reads high byte first. RandomImage makes the contents for the round trip and for the
// .LLN file tests.
uint16_t Word(const Image& image, uint32_t at) {
  return static_cast<uint16_t>(image[at] << 8 | image[at + 1]);
}

TEST(LcdSmdrTablesTest, MapRangesFollowOneAnotherToTheImageEnd) {
  uint32_t at = 0;
  for (int i = 0; i < theLcdSmdrMapRanges; ++i) {
    // Each range must start where the one before ended, so a gap fails here as surely as an
    // overlap does.
    EXPECT_EQ(theLcdSmdrMap[i].offset, at) << "range " << i;
    at = theLcdSmdrMap[i].offset + theLcdSmdrMap[i].bytes;
  }
  EXPECT_EQ(at, kLcdSmdrImageSize);
  EXPECT_EQ(at, 278136u);
}

TEST(LcdSmdrTablesTest, TablesZeroToFiveFillTheirRangeLanguageAfterLanguage) {
  for (int t = 0; t < kLcdSmdrDescTables; ++t) {
    uint32_t at = theLcdSmdrDescStarts[t];
    for (int l = 0; l < kLcdSmdrLanguages; ++l) {
      // The descriptors are indexed language by language, six to a language, but the records lie
      // table by table with the ten languages one after another. Table 1 of language 2 is
      // descriptor 13, for example.
      const LcdSmdrTableDesc& d = theLcdSmdrTableDescs[static_cast<size_t>(6 * l + t)];
      EXPECT_EQ(d.offset, at) << "table " << t << " language " << l;
      at += 16 * d.records;
    }
    // The start of the next table doubles as the end of this one, so the array of starts needs a
    // seventh entry, index 6, for the end of table 5.
    EXPECT_EQ(at, theLcdSmdrDescStarts[t + 1]) << "table " << t;
  }
  EXPECT_EQ(theLcdSmdrDescStarts[6], theLcdSmdrMap[0].offset + theLcdSmdrMap[0].bytes);
}

TEST(LcdSmdrTablesTest, RowCountsOfTheLongerAndShorterBlocks) {
  Image image(kLcdSmdrImageSize, 0);
  // The row count depends on the language as well as on the table: table 0 has 689 rows in
  // language 1 but 508 in language 0. Code that walks a table must ask for the count with both
  // numbers.
  struct {
    int table, language, rows;
  } const kRows[] = {{0, 1, 689}, {1, 1, 418}, {3, 1, 64}, {5, 1, 8}, {0, 0, 508},  {1, 9, 414},
                     {3, 2, 61},  {5, 0, 7},   {5, 8, 5},  {5, 9, 5}, {20, 0, 512}, {22, 2, 9},
                     {31, 1, 40}, {32, 0, 5},  {21, 3, 0}, {9, 9, 7}};
  for (const auto& c : kRows)
    EXPECT_EQ(LcdSmdrRowCount(image.data(), c.table, c.language), c.rows)
        << "table " << c.table << " language " << c.language;
}

TEST(LcdSmdrTablesTest, NamedMessagesAndTheirRunsEndWhereTheMapSays) {
  ASSERT_EQ(theLcdSmdrMessages.size(), 566u);
  std::set<std::string> names;
  for (const auto& m : theLcdSmdrMessages)
    names.insert(m.name);
  // The set drops duplicates, so a repeated name would make it smaller than the 566 entries.
  EXPECT_EQ(names.size(), 566u) << "every name once";
  EXPECT_STREQ(theLcdSmdrMessages[0].name, "agtc_lcd_all");
  EXPECT_STREQ(theLcdSmdrMessages[511].name, "agtc_lcd_csrif6");
  EXPECT_STREQ(theLcdSmdrMessages[512].name, "agtc_tat_teltyp1");
  EXPECT_STREQ(theLcdSmdrMessages[565].name, "agtc_tat_zb395tit");
  // Where a run ends (the message after it starts a new run): what lies there by the map.
  auto endOf = [](int last) {
    return theLcdSmdrMessages[static_cast<size_t>(last)].offset + LcdSmdrMessageBlockBytes(last);
  };
  const auto& defs = theLcdSmdrTableDefs;
  struct {
    int last;
    uint32_t end;
  } const kEnds[] = {
      {245, defs[21].offset}, // table 21 in the run break
      {511, 0x3B2B8},         // then no table
      {527, defs[23].offset}, // tables 23 and 24 in the run break
      {528, defs[25].offset}, // tables 25 to 27
      {537, defs[28].offset}, {542, defs[29].offset},
      {544, defs[30].offset}, {565, theLcdSmdrMessages[512].offset}, // then messages 512 to 520
      {520, 0x40840},                                                // tables 16 and 18
  };
  for (const auto& e : kEnds)
    EXPECT_EQ(endOf(e.last), e.end) << "run ending with message " << e.last;
  // Closes the run breaks from the other side: the last table in a break must end exactly where
  // the next message starts. Message 245 is followed by table 21 with three strides, and then by
  // message 246.
  EXPECT_EQ(defs[24].offset + 5 * defs[24].stride, theLcdSmdrMessages[528].offset);
  EXPECT_EQ(defs[27].offset + 5 * defs[27].stride, theLcdSmdrMessages[529].offset);
  EXPECT_EQ(defs[21].offset + 3 * defs[21].stride, theLcdSmdrMessages[246].offset);
  EXPECT_EQ(theLcdSmdrMessages[4].width, 2u); // agtc_lcd_amprsnd
}

TEST(LcdSmdrTablesTest, SlotsAndLengthWordsFillTheirRanges) {
  // Entry 0 takes 6 bytes and the other slots 144. The last slot of an entry touches the first of
  // the next, but languages can share slots: in entry 3 the slot of language 3 is already the last
  // one before entry 4.
  EXPECT_EQ(LcdSmdrSlotOffset(9, 10) + 144, kLcdSmdrSlotsEnd);
  EXPECT_EQ(LcdSmdrSlotOffset(0, 1), kLcdSmdrSlotsStart + 6);
  EXPECT_EQ(LcdSmdrSlotOffset(9, 1) + 144, LcdSmdrSlotOffset(0, 2));
  EXPECT_EQ(LcdSmdrSlotOffset(3, 3) + 144, LcdSmdrSlotOffset(0, 4));
  EXPECT_EQ(LcdSmdrLengthWordOffset(9, 10) + 2, 0x2EE52u);
}

TEST(LcdSmdrTablesTest, FourLettersAndTwelveBlanksShowAsTheLettersAndStoreTheSameBytes) {
  Image image(kLcdSmdrImageSize, 0);
  // Row 3 starts 48 bytes into the block, at 16 bytes a record.
  const uint32_t at = theLcdSmdrTableDescs[6 * 1 + 0].offset + 16 * 3; // table 0, English, row 3
  std::memcpy(image.data() + at, "ABCD            ", 16);
  const Image before = image;
  CGridDefinition def;
  LcdSmdrFillDefinition(image.data(), 0, 1, def);
  ASSERT_EQ(def.RowCount(), 689);
  std::string text;
  ASSERT_TRUE(def.GetItemText(3, 0, text));
  EXPECT_EQ(text, "ABCD");
  EXPECT_EQ(def.FindRow(3)->caption, "   3");
  // The limit is the full field of 16, not the four letters shown, so the trimmed blanks remain
  // available for typing.
  EXPECT_EQ(def.FindItem(3, 0)->max, 16);
  EXPECT_EQ(def.FindItem(3, 0)->type, GRID_ENTRY);
  LcdSmdrStoreDefinition(image.data(), 0, 1, def);
  EXPECT_EQ(image, before);
}

// A byte that has no character on the PC side (shown as '.').
uint8_t ByteWithoutCharacter() {
  // The search starts at 126 so that the real full stop, code 46, is not mistaken for a byte
  // without a character.
  for (int c = 126; c < 256; ++c) {
    char pbx = static_cast<char>(c), pc = 0;
    PbxToPcChars(&pbx, &pc, 1);
    if (pc == '.')
      return static_cast<uint8_t>(c);
  }
  // Zero reports that no such byte was found; the caller asserts against it, because a zero would
  // end the text instead of testing the conversion.
  return 0;
}

// One record before and after a store. The record fields are std::string because they may hold
// zero bytes in the middle, which a plain C string could not carry.
struct ZeroCase {
  const char* name;
  std::string record; // the 16 bytes of the record before (short: zeros follow)
  const char* shown;
  const char* typed;  // the row's text when it was edited, else null
  std::string stored; // the 16 bytes after the store (short: zeros follow)
};

TEST(LcdSmdrTablesTest, ATextEndsAtItsFirstZeroByteAndAnUneditedStoreKeepsTheRecord) {
  using namespace std::string_literals;
  const std::string odd(1, static_cast<char>(ByteWithoutCharacter()));
  ASSERT_NE(odd[0], 0);
  // The s suffix keeps all five bytes of "AB\0XY"; without it the string would stop at "AB". An
  // edit replaces the whole record and pads it with blanks to 16 bytes, while an unedited row
  // keeps its zeros, hidden bytes and bytes without a character.
  const ZeroCase cases[] = {
      {"all zeros show as empty", "", "", nullptr, ""},
      {"zero padding is neither shown nor changed", "AB", "AB", nullptr, "AB"},
      {"the text ends at the first zero", "AB\0XY"s, "AB", nullptr, "AB\0XY"s},
      {"blanks before the zeros", "AB  ", "AB", nullptr, "AB  "},
      {"a byte without a character stays", "A" + odd + "C", "A.C", nullptr, "A" + odd + "C"},
      {"an edited text is padded with blanks", "AB", "AB", "ABC", "ABC             "},
      {"typed into an empty record", "", "", "X", "X               "},
      {"emptied", "AB", "AB", "", "                "},
      {"blank padding as before", "ABCD            ", "ABCD", "AB", "AB              "},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.name);
    Image image(kLcdSmdrImageSize, 0);
    const uint32_t at = theLcdSmdrTableDescs[6 * 2 + 1].offset + 16 * 7; // table 1, lang 2, row 7
    std::copy(c.record.begin(), c.record.end(), image.begin() + at);
    // Only the 16 bytes of row 7 may differ from the start image. They are zeroed before the copy
    // so that a short stored text is followed by zeros, and the later comparison covers every
    // other byte too.
    Image expected = image;
    std::fill(expected.begin() + at, expected.begin() + at + 16, 0);
    std::copy(c.stored.begin(), c.stored.end(), expected.begin() + at);
    CGridDefinition def;
    LcdSmdrFillDefinition(image.data(), 1, 2, def);
    EXPECT_EQ(def.FindItem(7, 0)->text, c.shown);
    EXPECT_EQ(def.FindItem(6, 0)->text, "") << "a record of zeros";
    // A null typed text means no edit, whereas an empty one is an edit that must leave 16 blanks.
    if (c.typed != nullptr)
      def.SetItemText(7, 0, c.typed);
    LcdSmdrStoreDefinition(image.data(), 1, 2, def);
    EXPECT_EQ(image, expected);
  }
}

TEST(LcdSmdrTablesTest, NamedMessageShowsWidthLessOneAndKeepsTheLastByte) {
  Image image(kLcdSmdrImageSize, 0);
  const LcdSmdrMessageDef& amp = theLcdSmdrMessages[4];
  // Each language has its own two bytes, the second one distinct, so a store that touches the
  // wrong language or the hidden byte shows up. Language 3 lies at offsets 6 and 7, the latter
  // holding 0xA3.
  for (int l = 0; l < 10; ++l) {
    image[amp.offset + 2 * l] = '&';
    image[amp.offset + 2 * l + 1] = static_cast<uint8_t>(0xA0 + l);
  }
  CGridDefinition def;
  LcdSmdrFillDefinition(image.data(), 20, 3, def);
  EXPECT_EQ(def.FindRow(4)->caption, "agtc_lcd_amprsnd");
  EXPECT_EQ(def.FindItem(4, 0)->text, "&");
  // The width is 2 and one byte is held back from the user, which leaves a single character to
  // edit.
  EXPECT_EQ(def.FindItem(4, 0)->max, 1);
  def.SetItemText(4, 0, "%");
  LcdSmdrStoreDefinition(image.data(), 20, 3, def);
  EXPECT_EQ(image[amp.offset + 6], '%');
  EXPECT_EQ(image[amp.offset + 7], 0xA3) << "the second byte is untouched";
  EXPECT_EQ(image[amp.offset + 8], '&') << "another language is untouched";
}

TEST(LcdSmdrTablesTest, HeadedRecordsKeepTheirHead) {
  Image image(kLcdSmdrImageSize, 0x33);
  // Rows are 5 bytes apart and languages 36, so the seven rows use 35 bytes of each language
  // block. This record is 72 + 5 = 77 bytes into the table.
  const uint32_t at = theLcdSmdrTableDefs[9].offset + 36 * 2 + 5 * 1; // table 9, lang 2, row 1
  CGridDefinition def;
  LcdSmdrFillDefinition(image.data(), 9, 2, def);
  ASSERT_EQ(def.RowCount(), 7);
  // The fill byte 0x33 is the digit 3. Only three of the five bytes are shown, as the first two
  // are the head, which the store must leave alone while padding the text behind it.
  EXPECT_EQ(def.FindItem(1, 0)->text, "333");
  def.SetItemText(1, 0, "x");
  LcdSmdrStoreDefinition(image.data(), 9, 2, def);
  EXPECT_EQ(Image(image.begin() + at, image.begin() + at + 5), (Image{0x33, 0x33, 'x', ' ', ' '}));
}

struct PackCase {
  const char* name;
  std::vector<std::string> rows;
  Image bytes;
};

// A row is 24 columns wide, and each run of blanks becomes one byte holding its length, including
// the blanks that fill the row. "AB  C" uses 5 columns, so it ends with 19, or 0x13. Runs never
// join across rows: "A" closes with 0x17 before the next row opens with 0x01. The limit of 144
// counts bytes, so six full rows fill it while ten blank rows need just 10.
TEST(LcdSmdrTablesTest, PackedRowsEncodeBlankRunsAsTheirLength) {
  const std::string full(24, 'X');
  Image six;
  for (int i = 0; i < 6; ++i)
    six.insert(six.end(), 24, 'X');
  const PackCase kCases[] = {
      {"AB, two blanks, C", {"AB  C"}, {'A', 'B', 0x02, 'C', 0x13}},
      {"ten blank rows", std::vector<std::string>(10, ""), Image(10, 0x18)},
      {"six full rows fit, a seventh is dropped", std::vector<std::string>(7, full), six},
      {"a blank run ends with its row", {"A", " B"}, {'A', 0x17, 0x01, 'B', 0x16}},
      {"a longer text is cut to its row", {std::string(30, 'Y')}, Image(24, 'Y')},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(LcdSmdrEncodePacked(c.rows, 144), c.bytes) << c.name;
}

TEST(LcdSmdrTablesTest, StoringAPackedTableWritesTheWordsOfTheLanguagesSharingItsSlot) {
  // The set lists the languages whose length word must change with the store. In entry 2 languages
  // 1, 2 and 5 to 9 go together, so a word left behind would describe the old contents of the
  // common slot.
  struct {
    int language, entry;
    std::set<int> languages;
  } const kCases[] = {{4, 1, {4}}, {0, 7, {0}}, {1, 2, {1, 2, 5, 6, 7, 8, 9}}, {3, 3, {3, 4}}};
  for (const auto& c : kCases) {
    Image image(kLcdSmdrImageSize, 0xEE);
    const Image before = image;
    LcdSmdrStorePacked(image.data(), c.language, c.entry, {"HELLO"});
    for (int l = 0; l < 10; ++l)
      for (int e = 0; e < 11; ++e) {
        const uint16_t w = Word(image, LcdSmdrLengthWordOffset(l, e));
        const bool written = e == c.entry && c.languages.count(l) != 0;
        // "HELLO" takes 5 bytes and one more for the 19 blanks after it, which makes 6. A word
        // that was not written still reads 0xEEEE from the fill.
        EXPECT_EQ(w, written ? 6 : 0xEEEE) << "language " << l << " entry " << e;
      }
    const uint32_t slot = LcdSmdrSlotOffset(c.language, c.entry);
    for (uint32_t i = 0; i < kLcdSmdrImageSize; ++i) {
      // The length words, 10 languages by 11 entries by 2 bytes = 220, were checked above and are
      // passed over. Outside them only the 6 bytes at the start of the slot may change; the rest
      // of the slot stays as it was.
      const bool word = i >= kLcdSmdrLengthWords && i < kLcdSmdrLengthWords + 220;
      if (!word && (i < slot || i >= slot + 6) && image[i] != before[i]) {
        ADD_FAILURE() << "byte " << i << " changed";
        break;
      }
    }
  }
}

TEST(LcdSmdrTablesTest, ALengthWordAboveTheSlotDecodesTheSlotOnly) {
  Image image(kLcdSmdrImageSize, 'Z');
  const uint32_t word = LcdSmdrLengthWordOffset(2, 7);
  // The word now says 65535 bytes. Decoding must stop at the 144 of the slot, which without blanks
  // gives six rows of 24.
  image[word] = image[word + 1] = 0xFF;
  const auto rows = LcdSmdrDecodePacked(image.data(), 2, 7);
  size_t chars = 0;
  for (const auto& r : rows)
    chars += r.size();
  EXPECT_EQ(chars, 144u);
  EXPECT_EQ(rows.size(), 6u);
  // Only the low byte is set and the high one keeps its 'Z', so the word is far above 6 and entry
  // 0 must be cut to its own smaller size.
  image[LcdSmdrLengthWordOffset(0, 0) + 1] = 200; // entry 0: 6 bytes
  EXPECT_EQ(LcdSmdrDecodePacked(image.data(), 0, 0), (std::vector<std::string>{"ZZZZZZ"}));
}

TEST(LcdSmdrTablesTest, DefaultFillGivesTenBlankRowsAndLeavesEntryZero) {
  Image image(kLcdSmdrImageSize, 0x41);
  LcdSmdrDefaultFill(image.data());
  EXPECT_EQ(Word(image, LcdSmdrLengthWordOffset(5, 8)), 10);
  EXPECT_EQ(Word(image, LcdSmdrLengthWordOffset(5, 0)), 0x4141);
  // The byte after the ten used ones held 0x41, so a zero here shows that the fill wrote beyond
  // the packed rows.
  EXPECT_EQ(image[LcdSmdrSlotOffset(5, 8) + 10], 0);
  EXPECT_EQ(LcdSmdrDecodePacked(image.data(), 5, 8), std::vector<std::string>(10, ""));
}

// Bytes the two conversions carry unchanged: below 126 and the 32 codes of the table.
Image RandomImage(uint32_t seed) {
  std::vector<uint8_t> codes;
  for (int c = 0; c < 126; ++c)
    codes.push_back(static_cast<uint8_t>(c));
  // From 126 upwards, only codes that do not turn into '.' are taken, because the others could not
  // be recovered from the shown text.
  for (int c = 126; c < 256; ++c) {
    char pc = static_cast<char>(c), back = 0;
    PbxToPcChars(&pc, &back, 1);
    if (back != '.')
      codes.push_back(static_cast<uint8_t>(c));
  }
  EXPECT_EQ(codes.size(), 126u + 32u);
  // The generator gives the same sequence for the same seed, so a failure can be repeated.
  std::mt19937 gen(seed);
  Image image(kLcdSmdrImageSize);
  for (auto& b : image)
    b = codes[gen() % codes.size()];
  // The packed entries as the editor writes them.
  for (int l = 0; l < 10; ++l)
    for (int e : {1, 7, 8}) {
      // At most 6 rows of at most 24 characters always fit into 144 bytes, so nothing is dropped.
      // Plain random bytes would not do here: blank runs of 2 and 3 side by side would come back
      // as a single 5.
      std::vector<std::string> rows(gen() % 7);
      for (auto& r : rows)
        for (int k = gen() % 25; k > 0; --k)
          r += gen() % 3 == 0 ? ' ' : static_cast<char>('A' + gen() % 26);
      LcdSmdrStorePacked(image.data(), l, e, rows);
    }
  return image;
}

TEST(LcdSmdrTablesTest, EveryTableAndLanguageGoesBackByteForByte) {
  const Image image = RandomImage(470);
  Image work = image;
  // One definition serves all the tables in turn, so each fill must replace the rows of the
  // previous one; the row count checks that.
  CGridDefinition def;
  for (int t = 0; t < kLcdSmdrTables; ++t)
    for (int l = 0; l < kLcdSmdrLanguages; ++l) {
      LcdSmdrFillDefinition(work.data(), t, l, def);
      EXPECT_EQ(def.RowCount(), LcdSmdrRowCount(work.data(), t, l));
      LcdSmdrStoreDefinition(work.data(), t, l, def);
      if (work != image) {
        ADD_FAILURE() << "table " << t << " language " << l << " changed the image";
        // The image is restored after a failure, so that one faulty table is not reported again
        // for those after it.
        work = image;
      }
    }
}

TEST(LcdSmdrTablesTest, EveryRecordIsWrittenWhereTheCatalogueSays) {
  // Each table and language writes blanks-free marks; no two fields overlap, and none leaves
  // the ranges that the map gives to tables.
  std::vector<int> owner(kLcdSmdrImageSize, -1);
  Image image(kLcdSmdrImageSize, 0);
  CGridDefinition def;
  for (int t = 0; t < kLcdSmdrTables; ++t) {
    // A packed slot can belong to several languages, which the single owner of a byte cannot
    // express.
    if (theLcdSmdrTableDefs[t].layout == LCD_PACKED)
      continue;
    for (int l = 0; l < kLcdSmdrLanguages; ++l) {
      LcdSmdrFillDefinition(image.data(), t, l, def);
      for (const auto& row : def.Rows())
        def.SetItemText(row.id, 0, std::string(static_cast<size_t>(row.items[0].max), 'M'));
      // The store goes into a fresh image of zeros, so each 'M' found there was written by this
      // table and language alone. Padding and bytes kept from the record do not count as a claim.
      Image marked(kLcdSmdrImageSize, 0);
      LcdSmdrStoreDefinition(marked.data(), t, l, def);
      for (uint32_t i = 0; i < kLcdSmdrImageSize; ++i)
        if (marked[i] == 'M') {
          if (owner[i] != -1) {
            ADD_FAILURE() << "table " << t << " language " << l << " overlaps table "
                          << owner[i] / 10 << " at " << i;
            return;
          }
          owner[i] = t * 10 + l;
        }
    }
  }
  for (int i = 0; i < theLcdSmdrMapRanges; ++i) {
    if (theLcdSmdrMap[i].tables)
      continue;
    for (uint32_t b = 0; b < theLcdSmdrMap[i].bytes; ++b)
      ASSERT_EQ(owner[theLcdSmdrMap[i].offset + b], -1) << "a table writes into a free range";
  }
}

// Gives each test a temporary folder of its own, as a new fixture object is made for every test.
class LlnFileTest : public ::testing::Test {
protected:
  std::string Path(const std::string& name) const { return folder.path() + "/" + name; }
  zbtest::TempFolder folder;
};

TEST_F(LlnFileTest, ReadsOnlyWholeImagesOfTheRightExtension) {
  const Image data = RandomImage(1);
  zbtest::writeFile(Path("a.lln"), std::string(data.begin(), data.end()));
  zbtest::writeFile(Path("a.txt"), std::string(data.begin(), data.end()));
  zbtest::writeFile(Path("short.LLN"), std::string(data.begin(), data.end() - 1));
  zbtest::writeFile(Path("long.LLN"), std::string(data.begin(), data.end()) + "x");
  const Image blank(kLcdSmdrImageSize, 7);
  // Covers a wrong extension, one byte too few, one too many, a missing file and a name that is
  // only the extension. The image must stay as it was in every case, so a partial read may not
  // reach the caller's buffer. Lower case .lln is accepted below.
  for (const char* refused : {"a.txt", "short.LLN", "long.LLN", "missing.LLN", "LLN"}) {
    Image image = blank;
    EXPECT_EQ(ReadLlnFile(Path(refused), image.data()), 30101) << refused;
    EXPECT_EQ(image, blank) << refused;
  }
  Image image = blank;
  EXPECT_EQ(ReadLlnFile(Path("a.lln"), image.data()), 0);
  EXPECT_EQ(image, data);
}

TEST_F(LlnFileTest, WritesTheImageAndKeepsAnOlderFileWhenItCannot) {
  const Image data = RandomImage(2);
  ASSERT_EQ(WriteLlnFile(Path("b.LLN"), data.data()), 0);
  EXPECT_EQ(zbtest::readFile(Path("b.LLN")), std::string(data.begin(), data.end()));
  std::filesystem::create_directory(Path("ro"));
  zbtest::writeFile(Path("ro/c.LLN"), "older");
  using std::filesystem::perms;
  // Other users need the execute right on the outer folder to reach "ro" at all; without it the
  // write would fail for the wrong reason.
  std::filesystem::permissions(folder.path(),
                               perms::owner_all | perms::group_exec | perms::others_exec);
  // The folder refuses new or renamed files and the file itself refuses to be opened for writing,
  // so neither replacing it nor overwriting it in place can succeed.
  std::filesystem::permissions(Path("ro"), perms::owner_read | perms::owner_exec |
                                               perms::others_read | perms::others_exec);
  std::filesystem::permissions(Path("ro/c.LLN"), perms::owner_read | perms::others_read);
  // The superuser is not bound by these permission bits, so the write has to run without those
  // rights to be refused. The lambda turns the expected 30101 into 1.
  EXPECT_EQ(zbtest::WithoutSuperuser(
                [&] { return WriteLlnFile(Path("ro/c.LLN"), data.data()) == 30101 ? 1 : 0; }),
            1);
  EXPECT_EQ(zbtest::readFile(Path("ro/c.LLN")), "older");
}

} // namespace
