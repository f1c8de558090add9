// Extension numbers: number texts, station and clash searches, resolving typed numbers, and the
// converters of numbering entries, jack-port, ISDN-port and floating numbers.

#include "fieldmap/ExtNumbers.h"
#include "fieldmap/PortTables.h"
#include "sysdata/SysData.h"
#include "tests/support/NumberImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace numtest;

class ExtNumbersTest : public ::testing::Test {
protected:
  void SetUp() override {
    StartPlan(*work);
    StartPlan(*committed);
  }
  // Takes the getter as a function pointer, so one helper serves all converters of this shape.
  // Without an image it reads the working one.
  std::string Text(int (*get)(const CSysData&, int, char*), int index, int* code,
                   const CSysData* image = nullptr) {
    // Zeroed so that a getter that fails without writing yields "", and so that no text of an
    // earlier call remains.
    char buf[100] = {};
    *code = get(image ? *image : *work, index, buf);
    return buf;
  }
  std::unique_ptr<CSysData> work = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
};

TEST_F(ExtNumbersTest, JackNumberAndItsResolution) {
  // Entry 3 is "21" and the station stores only "05", which together make 2105.
  SetStation(*work, kPhysStationItem, 4, 3, "05");
  int code = -1;
  EXPECT_EQ(Text(GetJackStationText, 4, &code), "2105");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Text(GetPhysStationText, 4, &code), "2105");
  const auto d = Codes("2105");
  int jack = -1;
  EXPECT_EQ(ParseJackStation(*work, d.data(), 4, &jack), 0);
  EXPECT_EQ(jack, 4);
  int phys = -1;
  EXPECT_EQ(ParsePortStation(*work, d.data(), 4, &phys), 0);
  EXPECT_EQ(phys, 4);
  uint16_t station = 0;
  uint8_t msn = 0;
  EXPECT_EQ(ParseStationCode(*work, d.data(), 4, &station, &msn), 0);
  // Physical index 4 is jack 2, sub-port 0. The code is 0x0100 with the jack from bit 3 up and the
  // sub-port below: 0x0100 + (2 << 3) = 0x0110.
  EXPECT_EQ(station, 0x0110);
  // 0xFF means that no MSN digits followed the number.
  EXPECT_EQ(msn, 0xFF);
  char buf[100] = {};
  EXPECT_EQ(GetStationCodeText(*work, 0x0110, 0xFF, buf), 0);
  EXPECT_STREQ(buf, "2105");
}

TEST_F(ExtNumbersTest, ResolutionCodes) {
  SetStation(*work, kPhysStationItem, 4, 3, "05");
  struct Case {
    const char* number;
    int code;
  };
  // 100 means that no numbering entry matches, 150 that the count of own digits is wrong, and 153
  // that the form is right but no station has the number. "210" gives 153 although 2105 exists:
  // resolving needs the whole number, never just its beginning.
  const Case cases[] = {
      {"9105", 100}, // no numbering entry begins it
      {"21", 150},   // no own digits
      {"3", 150},    // a single digit
      {"21056", 150}, {"2107", 153}, {"210", 153},
  };
  for (const Case& c : cases) {
    const auto d = Codes(c.number);
    uint16_t station = 0;
    uint8_t msn = 0;
    int index = 0;
    EXPECT_EQ(ParseStationCode(*work, d.data(), static_cast<int>(d.size()), &station, &msn), c.code)
        << c.number;
    // Both resolvers must agree on the code, because callers turn it into the same message.
    EXPECT_EQ(ParseJackStation(*work, d.data(), static_cast<int>(d.size()), &index), c.code)
        << c.number;
  }
}

TEST_F(ExtNumbersTest, IsdnStationWithMsnDigits) {
  // "21" alone is found once an ISDN station has entry 3 and no own digits.
  SetStation(*work, kPhysStationItem, 20, 3, "");
  auto d = Codes("21");
  uint16_t station = 0;
  uint8_t msn = 0;
  EXPECT_EQ(ParseStationCode(*work, d.data(), 2, &station, &msn), 0);
  EXPECT_EQ(station, 0x0440);
  EXPECT_EQ(msn, 0xFF);

  // Removes the station that answers to "21" alone. The call empties the numbering entries too, so
  // entry 3 has to be set again.
  ClearNumbers(*work);
  SetEntry(*work, 3, "21");
  SetStation(*work, kPhysStationItem, 18, 3, "5");
  // The top two bits of this word are the mode, which here equals the number of extra digits
  // allowed: 0x4000 one, 0x8000 two, 0 none.
  work->WriteWord(kIsdnStartItem, 1, 6, 0x4000); // port 1: MSN mode 1
  d = Codes("2157");
  // 2157 splits into "21" from the entry, the station's own "5" and one MSN digit 7. The digit
  // goes into the high nibble and F fills the low one, giving 0x7F.
  EXPECT_EQ(ParseStationCode(*work, d.data(), 4, &station, &msn), 0);
  EXPECT_EQ(station, 0x0408);
  EXPECT_EQ(msn, 0x7F);
  d = Codes("21578");
  // In mode 1 the second extra digit is one too many, hence 152. The same text passes in mode 2
  // and yields 0x78.
  EXPECT_EQ(ParseStationCode(*work, d.data(), 5, &station, &msn), 152);
  work->WriteWord(kIsdnStartItem, 1, 6, 0x8000); // mode 2
  EXPECT_EQ(ParseStationCode(*work, d.data(), 5, &station, &msn), 0);
  EXPECT_EQ(msn, 0x78);
  char buf[100] = {};
  EXPECT_EQ(GetStationCodeText(*work, 0x0408, 0x78, buf), 0);
  EXPECT_STREQ(buf, "2157");                     // cut to four characters
  work->WriteWord(kIsdnStartItem, 1, 6, 0x0000); // mode 0: no MSN digits
  // Codes returns a temporary whose data lives until the end of this statement. That is enough for
  // the call, but the pointer must not be kept.
  EXPECT_EQ(ParseStationCode(*work, Codes("2157").data(), 4, &station, &msn), 152);
  // The stored MSN digits are ignored when the mode allows none.
  EXPECT_EQ(GetStationCodeText(*work, 0x0408, 0x78, buf), 0);
  EXPECT_STREQ(buf, "215");
  // The port station resolution takes all remaining digits as own digits.
  int phys = -1;
  EXPECT_EQ(ParsePortStation(*work, Codes("215").data(), 3, &phys), 0);
  EXPECT_EQ(phys, 18);
  // Here "57" is compared as own digits with the stored "5", so the number that resolved above
  // with an MSN digit is not found.
  EXPECT_EQ(ParsePortStation(*work, Codes("2157").data(), 4, &phys), 153);
}

TEST_F(ExtNumbersTest, StationSearchResults) {
  SetStation(*work, kPhysStationItem, 4, 3, "05");
  SetStation(*work, kPhysStationItem, 6, 3, "06");
  struct Case {
    const char* own;
    int result;
    int index;
  };
  // Results: 0 no match, 1 the same number, 2 one clash, 3 more than one. For 3 the index is that
  // of the first clash, 4 here.
  const Case cases[] = {
      {"0", 3, 4},  // '210' begins both
      {"", 3, 4},   // '21' too
      {"05", 1, 4}, // equal
      {"06", 1, 6}, {"07", 0, -1}, {"1", 0, -1},
  };
  for (const Case& c : cases) {
    const auto own = Codes(c.own);
    int index = -1;
    // The 3 is the numbering entry. Only stations under the same entry are compared, and only by
    // their own digits.
    EXPECT_EQ(FindJackStation(*work, own.data(), static_cast<int>(own.size()), 3, &index), c.result)
        << c.own;
    // Without a match the index keeps the -1 it was given.
    EXPECT_EQ(index, c.index) << c.own;
  }
  // One clash: a shorter number begins a longer one, or the other way round.
  SetStation(*work, kPhysStationItem, 6, 3, "1");
  int index = -1;
  EXPECT_EQ(FindJackStation(*work, Codes("0").data(), 1, 3, &index), 2);
  EXPECT_EQ(index, 4);
  // The other direction: the stored "1" begins the "15" looked for.
  EXPECT_EQ(FindJackStation(*work, Codes("15").data(), 2, 3, &index), 2);
  EXPECT_EQ(index, 6);
  // Another numbering entry, or stations without a number, never match.
  EXPECT_EQ(FindJackStation(*work, Codes("05").data(), 2, 2, &index), 0);
  // A floating or phantom number that is not set reads 0xFFFF, whose top nibble looks like entry
  // 15. The search must not take it for a station of that entry. With a count of 0 no digits are
  // needed, hence nullptr.
  EXPECT_EQ(FindFloatStation(*work, nullptr, 0, 15, &index), 0);
  EXPECT_EQ(FindPhantomStation(*work, nullptr, 0, 15, &index), 0);
  // An empty ISDN port holds 0x0FFF, which would look like entry 0 in the same way.
  EXPECT_EQ(FindIsdnStation(*work, nullptr, 0, 0, &index), 0);
}

TEST_F(ExtNumbersTest, NumberingEntryTexts) {
  // The same word, three digits 123, goes into two entries. Entry 5 cannot have three digits and
  // reports 99, while entry 20 shows them.
  work->WriteWord(kNumberingItem, 5, 0, 0x3123);
  work->WriteWord(kNumberingItem, 20, 0, 0x3123);
  int code = -1;
  EXPECT_EQ(Text(GetNumberingEntryText, 5, &code), "");
  EXPECT_EQ(code, 99);
  EXPECT_EQ(Text(GetNumberingEntryText, 20, &code), "123");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Text(GetNumberingEntryText, 3, &code), "21");
  Text(GetNumberingEntryText, 4, &code); // empty
  EXPECT_EQ(code, 99);
  Text(GetNumberingEntryText, 100, &code);
  EXPECT_EQ(code, 99);
  // A station whose entry cannot be shown has no number text.
  SetStation(*work, kPhysStationItem, 0, 5, "1");
  Text(GetJackStationText, 0, &code);
  // The failure of the numbering entry reaches the station getter as code 1, not as the entry's
  // own 99.
  EXPECT_EQ(code, 1);
}

TEST_F(ExtNumbersTest, VoiceMailPorts) {
  // Records 0 and 1 serve jack 1 (jack indices 2 and 3).
  work->WriteByte(kVmInfoItem, 0, 3, 1);
  work->WriteByte(kVmInfoItem, 1, 3, 1);
  SetStation(*work, kVmInfoItem, 0, 3, "9");
  SetStation(*work, kVmInfoItem, 1, 3, "8");
  // The jack has a number of its own too. The voice-mail number must win, so the text is 219 and
  // not 2155.
  SetStation(*work, kPhysStationItem, 2, 3, "55");
  int code = -1;
  EXPECT_EQ(Text(GetJackStationText, 2, &code), "219");
  EXPECT_EQ(Text(GetJackStationText, 3, &code), "218");
  EXPECT_EQ(Text(GetVmJackText, 3, &code), "218");
  // A jack without voice mail is not an error: empty text with code 0. Only an index outside the
  // range gives 99.
  EXPECT_EQ(Text(GetVmJackText, 4, &code), "");
  EXPECT_EQ(code, 0);
  Text(GetVmJackText, 8, &code);
  EXPECT_EQ(code, 99);
  EXPECT_EQ(Text(GetVmExtNo, 0, &code), "219");
  char buf[100] = {};
  // 0x0100 + (1 << 3) + 1. Station codes lead to the voice-mail number too, as do the resolvers
  // below.
  EXPECT_EQ(GetStationCodeText(*work, 0x0109, 0xFF, buf), 0); // jack 1, sub-port 1
  EXPECT_STREQ(buf, "218");

  int jack = -1;
  EXPECT_EQ(ParseVmStationJack(*work, Codes("218").data(), 3, &jack), 0);
  EXPECT_EQ(jack, 3);
  EXPECT_EQ(ParseJackStation(*work, Codes("219").data(), 3, &jack), 0);
  EXPECT_EQ(jack, 2);
  uint16_t station = 0;
  uint8_t msn = 0;
  EXPECT_EQ(ParseStationCode(*work, Codes("219").data(), 3, &station, &msn), 0);
  EXPECT_EQ(station, 0x0108);
  // A record without a jack is no port.
  work->WriteByte(kVmInfoItem, 1, 3, 0xFF);
  // The record still holds its number, but without a jack there is nothing to resolve it to.
  EXPECT_EQ(ParseVmStationJack(*work, Codes("218").data(), 3, &jack), 153);
  // Own-digit counts: none shows nothing, above 2 cannot be shown.
  work->WriteWord(kVmInfoItem, 4, 0, 0x3000);
  // 0x3000 is entry 3 with a count of 0 and shows an empty text without an error. 0x3300 below has
  // a count of 3, more than the two digits the word can hold, and gives code 1.
  EXPECT_EQ(Text(GetVmExtNo, 4, &code), "");
  EXPECT_EQ(code, 0);
  work->WriteWord(kVmInfoItem, 4, 0, 0x3300);
  Text(GetVmExtNo, 4, &code);
  EXPECT_EQ(code, 1);
  SetStation(*work, kVmInfoItem, 11, 3, "77");
  EXPECT_EQ(Text(GetVmExtNo, 11, &code), "2177");
  // Records run from 0 to 11.
  Text(GetVmExtNo, 12, &code);
  EXPECT_EQ(code, 99);
}

TEST_F(ExtNumbersTest, FloatingAndPhantomStations) {
  SetStation(*work, kFloatStationItem, 7, 3, "40");
  SetStation(*work, kFloatStationItem, 2, 3, "41");
  SetStation(*work, kPhantomStationItem, 3, 3, "5");
  int index = -1;
  EXPECT_EQ(ParseFloatStation(*work, Codes("2140").data(), 4, &index), 0);
  // Hunting groups start at floating entry 5, so entry 7 is group 2. The resolver returns the
  // group, not the entry.
  EXPECT_EQ(index, 2);                                                       // hunting group 2
  EXPECT_EQ(ParseFloatStation(*work, Codes("2141").data(), 4, &index), 153); // not a pilot
  EXPECT_EQ(ParsePhantomStation(*work, Codes("215").data(), 3, &index), 0);
  EXPECT_EQ(index, 3);
  // Entry "3" exists but has no phantom 15, hence 153; on the next line no entry begins with 9,
  // hence 100.
  EXPECT_EQ(ParsePhantomStation(*work, Codes("315").data(), 3, &index), 153);
  EXPECT_EQ(ParsePhantomStation(*work, Codes("915").data(), 3, &index), 100);
  uint16_t station = 0;
  uint8_t msn = 0;
  EXPECT_EQ(ParseStationCode(*work, Codes("2140").data(), 4, &station, &msn), 0);
  EXPECT_EQ(station, 0x22C2);
  char buf[100] = {};
  EXPECT_EQ(GetStationCodeText(*work, 0x22C2, 0xFF, buf), 0);
  EXPECT_STREQ(buf, "2140");
  EXPECT_EQ(GetStationCodeText(*work, 0x4003, 0xFF, buf), 99); // phantom codes have no text here

  struct Case {
    const char* text;
    int code;
  };
  // Code 1 covers an empty text and a character that is no digit. 161 covers a number of the wrong
  // form: no own digits, too many, or no numbering entry. 98 is a well-formed number that no
  // phantom has.
  const Case cases[] = {{"215", 0}, {"", 1},        {"2x5", 1},  {"21", 161},
                        {"2", 161}, {"21555", 161}, {"91", 161}, {"216", 98}};
  for (const Case& c : cases)
    EXPECT_EQ(CheckPhantomNumber(*work, c.text), c.code) << c.text;
}

TEST_F(ExtNumbersTest, NumberingAndQuickDialClashes) {
  SetEntry(*work, 7, "1");
  SetEntry(*work, 30, "456");
  // A quick-dial code is filled with F from the right, so this is 98 with two empty nibbles.
  work->WriteWord(kQuickDialItem, 10, 0, 0x98FF); // code '98'
  struct Case {
    const char* digits;
    int own;
    int numbering;
    int quick;
  };
  // A clash exists when either number begins the other. "12" starts with entry 7's "1" and "4"
  // starts "456", but "457" and "456" differ in the last digit and can coexist.
  const Case cases[] = {
      {"12", 3, 1, 0},                  // entry 7 begins it
      {"12", 7, 0, 0},                  // the clash is the own entry
      {"4", 3, 1, 0},                   // it begins entry 30
      {"457", 3, 0, 0}, {"9", 3, 0, 1}, // it begins the quick-dial code
      {"987", 3, 0, 1}, {"97", 3, 0, 0},
  };
  for (const Case& c : cases) {
    const auto d = Codes(c.digits);
    EXPECT_EQ(CheckNumberingClash(*work, d.data(), static_cast<int>(d.size()), c.own), c.numbering)
        << c.digits;
    // -1 excludes no quick-dial entry. The call after the loop passes 10, the entry that holds 98,
    // and the clash disappears.
    EXPECT_EQ(CheckQuickDialClash(*work, d.data(), static_cast<int>(d.size()), -1), c.quick)
        << c.digits;
  }
  EXPECT_EQ(CheckQuickDialClash(*work, Codes("9").data(), 1, 10), 0);
}

TEST_F(ExtNumbersTest, NumberingEntryInUseReportsTheFirstUse) {
  // The uses are added from the last one checked to the first, so each new one hides the code
  // before it. The order is jack, ISDN, voice mail, floating, phantom: 102, 103, 105, 104, 106,
  // which is not numeric.
  EXPECT_EQ(IsNumberingEntryInUse(*work, 3), 0);
  SetStation(*work, kPhantomStationItem, 1, 3, "5");
  EXPECT_EQ(IsNumberingEntryInUse(*work, 3), 106);
  SetStation(*work, kFloatStationItem, 0, 3, "4");
  EXPECT_EQ(IsNumberingEntryInUse(*work, 3), 104);
  SetStation(*work, kVmInfoItem, 5, 3, "3");
  EXPECT_EQ(IsNumberingEntryInUse(*work, 3), 105);
  // An ISDN station without own digits still uses the entry, since its number is the entry itself.
  SetStation(*work, kPhysStationItem, 19, 3, "");
  EXPECT_EQ(IsNumberingEntryInUse(*work, 3), 103);
  SetStation(*work, kPhysStationItem, 14, 3, "2");
  EXPECT_EQ(IsNumberingEntryInUse(*work, 3), 102);
  // ISDN ports without a number (0x0FFF) do not hold entry 0.
  EXPECT_EQ(IsNumberingEntryInUse(*work, 0), 0);
}

// --- Converters ---

TEST_F(ExtNumbersTest, JackNumberIsStoredWithItsChecks) {
  EXPECT_EQ(SetJackStationNo(*work, *committed, 1, "345"), 0);
  EXPECT_EQ(ReadWord(*work, kPhysStationItem, 1), 0x2245);
  // A store goes to the working image only; the committed image serves the checks.
  EXPECT_EQ(ReadWord(*committed, kPhysStationItem, 1), 0xFFFF);
  int code = -1;
  EXPECT_EQ(Text(GetJackStationNo, 1, &code), "345");
  struct Case {
    const char* text;
    int code;
  };
  // The order of the checks shows here. "9" gives 120 for its length before anyone looks for an
  // entry, while "95" is long enough and gives 100. "34567" exceeds four characters (99), "3456"
  // has four but leaves three own digits (120), and "2134" passes with two own digits behind "21".
  const Case cases[] = {{"3", 120},  {"34567", 99}, {"", 2},     {"3x", 5},   {"9", 120},
                        {"95", 100}, {"2", 120},    {"21", 120}, {"2134", 0}, {"3456", 120}};
  for (const Case& c : cases) {
    EXPECT_EQ(SetJackStationNo(*work, *committed, 5, c.text), c.code) << c.text;
  }
  // 16 is the first index behind the jack ports.
  EXPECT_EQ(SetJackStationNo(*work, *committed, 16, "345"), 99);
}

TEST_F(ExtNumbersTest, JackNumberClashes) {
  SetStation(*work, kPhysStationItem, 0, 2, "4");
  // 102 is for an equal number and 110 for one that begins the other. With "45" stored, "34" is
  // the beginning of 345.
  EXPECT_EQ(SetJackStationNo(*work, *committed, 1, "34"), 102);
  SetStation(*work, kPhysStationItem, 0, 2, "45");
  EXPECT_EQ(SetJackStationNo(*work, *committed, 1, "34"), 110);
  // The port that holds the number may store it again, or a longer one.
  EXPECT_EQ(SetJackStationNo(*work, *committed, 0, "345"), 0);
  // A port's own number is left out of the search, otherwise 345 could not be shortened to 34.
  EXPECT_EQ(SetJackStationNo(*work, *committed, 0, "34"), 0);
  // The own table is searched in the working image only.
  SetStation(*committed, kPhysStationItem, 2, 2, "7");
  EXPECT_EQ(SetJackStationNo(*work, *committed, 3, "37"), 0);
  // The other tables in both images.
  struct Case {
    int item, index;
    const char* own;
    bool committedOnly;
    int code;
  };
  // Each table has one code for an equal number and one, 8 higher, for an overlap: 103 and 111,
  // 105 and 113, 106 and 114. The ISDN station with no own digits answers to "3", which begins 38.
  const Case cases[] = {
      {kPhysStationItem, 18, "8", false, 103},   {kPhysStationItem, 20, "", true, 111},
      {kVmInfoItem, 2, "8", true, 105},          {kVmInfoItem, 2, "81", false, 113},
      {kFloatStationItem, 9, "8", true, 104},    {kPhantomStationItem, 4, "8", false, 106},
      {kPhantomStationItem, 4, "88", true, 114},
  };
  for (const Case& c : cases) {
    // Called again by hand to start each case from the plain plan, since the fixture does this
    // only once per test.
    SetUp();
    // The committed image always gets the clashing station, and the working image only when
    // committedOnly is false. A case with true fails if the converter looks at the working image
    // alone.
    SetStation(*committed, c.item, c.index, 2, c.own);
    if (!c.committedOnly)
      SetStation(*work, c.item, c.index, 2, c.own);
    EXPECT_EQ(SetJackStationNo(*work, *committed, 5, "38"), c.code) << c.item << " " << c.own;
    // A refused number leaves the port empty.
    EXPECT_EQ(ReadWord(*work, kPhysStationItem, 5), 0xFFFF);
  }
}

TEST_F(ExtNumbersTest, NumberingEntryMustBeTheSameInBothImages) {
  // The working image still has "3" at entry 2. Without its counterpart in the committed image,
  // the stored entry number would mean nothing there.
  SetEntry(*committed, 2, "");
  EXPECT_EQ(SetJackStationNo(*work, *committed, 1, "345"), 100);
  // Now both images know "3", but at entry 1 in one and at entry 2 in the other. The station
  // stores the entry's index, so equal digits at different indices are refused as well.
  SetEntry(*committed, 1, "3");
  EXPECT_EQ(SetJackStationNo(*work, *committed, 1, "345"), 100);
  SetEntry(*committed, 1, "");
  SetEntry(*committed, 2, "3");
  EXPECT_EQ(SetJackStationNo(*work, *committed, 1, "345"), 0);
}

TEST_F(ExtNumbersTest, FloatingNumbers) {
  SetStation(*committed, kPhantomStationItem, 0, 2, "4");
  // The phantom 34 exists in the committed image only and still blocks the number.
  EXPECT_EQ(SetFloatStationNo(*work, *committed, 6, "34"), 106);
  EXPECT_EQ(SetFloatStationNo(*work, *committed, 6, "35"), 0);
  EXPECT_EQ(ReadWord(*work, kFloatStationItem, 6), 0x215F);
  int code = -1;
  EXPECT_EQ(Text(GetFloatStationNo, 6, &code), "35");
  // 5 and 36 are the first and last hunting group entries, the ones that may be emptied. Other
  // entries answer an empty text with code 2.
  for (int e : {5, 36}) {
    EXPECT_EQ(SetFloatStationNo(*work, *committed, e, ""), 0) << e;
    EXPECT_EQ(ReadWord(*work, kFloatStationItem, e), 0xFFFF);
    EXPECT_EQ(Text(GetFloatStationNo, e, &code), "");
    EXPECT_EQ(code, 0);
  }
  for (int e : {0, 2, 37})
    EXPECT_EQ(SetFloatStationNo(*work, *committed, e, ""), 2) << e;
  EXPECT_EQ(SetFloatStationNo(*work, *committed, 0, "3"), 122);
  // 37 is the last floating entry.
  EXPECT_EQ(SetFloatStationNo(*work, *committed, 38, "35"), 99);
  // A number of another floating entry clashes; the entry's own does not.
  EXPECT_EQ(SetFloatStationNo(*work, *committed, 7, "35"), 104);
  // "3" also begins entry 6's 35, but the missing own digits are reported first.
  EXPECT_EQ(SetFloatStationNo(*work, *committed, 7, "3"), 122);
  EXPECT_EQ(SetFloatStationNo(*work, *committed, 6, "356"), 0);
  // A set entry with a count of 0 is damaged data and gives code 1, whereas the empty value 0xFFFF
  // gives an empty text with code 0.
  work->WriteWord(kFloatStationItem, 8, 0, 0x2000);
  Text(GetFloatStationNo, 8, &code);
  EXPECT_EQ(code, 1);
}

TEST_F(ExtNumbersTest, IsdnNumbers) {
  EXPECT_EQ(SetIsdnStationNo(*work, *committed, 18, "3"), 0);
  // Entry 2 with no own digits. For ISDN ports this is a full number, unlike for jack ports, which
  // refuse "3".
  EXPECT_EQ(ReadWord(*work, kPhysStationItem, 18), 0x20FF);
  // Both words of the pair have to stay equal, so the store writes the twin as well.
  EXPECT_EQ(ReadWord(*work, kPhysStationItem, 19), 0x20FF);
  int code = -1;
  EXPECT_EQ(Text(GetIsdnStationNo, 18, &code), "3");
  EXPECT_EQ(Text(GetPhysStationText, 19, &code), "3"); // the twin of 18
  // The other port's number "3" begins every number of entry 2.
  EXPECT_EQ(SetIsdnStationNo(*work, *committed, 19 + 1, "35"), 111);
  // The port's own "3" begins 35 too, but it is left out of the search; the same text on the other
  // port is refused above.
  EXPECT_EQ(SetIsdnStationNo(*work, *committed, 18, "35"), 0); // its own number
  EXPECT_EQ(SetIsdnStationNo(*work, *committed, 18, ""), 0);
  // An empty ISDN port is 0x0FFF, not the 0xFFFF of the other tables. Code that tests for an empty
  // number has to know both values.
  EXPECT_EQ(ReadWord(*work, kPhysStationItem, 18), 0x0FFF);
  EXPECT_EQ(ReadWord(*work, kPhysStationItem, 19), 0x0FFF);
  EXPECT_EQ(Text(GetIsdnStationNo, 18, &code), "");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(SetIsdnStationNo(*work, *committed, 19, "2155"), 99);
  EXPECT_EQ(SetIsdnStationNo(*work, *committed, 22, "3"), 99);
  // A stored four-character number shows its first three.
  SetStation(*work, kPhysStationItem, 20, 3, "55");
  // The converter's index 19 is grid row 1: the pair 20-21.
  EXPECT_EQ(Text(GetIsdnStationNo, 19, &code), "215");
  EXPECT_EQ(Text(GetPhysStationText, 20, &code), "215");
  EXPECT_EQ(Text(GetPhysStationText, 21, &code), "215");
  char buf[100] = {};
  // Looking up by station code does not cut the number, so all four characters appear here.
  EXPECT_EQ(GetStationCodeText(*work, 0x0441, 0xFF, buf), 0);
  EXPECT_STREQ(buf, "2155");
}

TEST_F(ExtNumbersTest, LeadingDigits) {
  int code = -1;
  EXPECT_EQ(Text(GetLeadingDigits, 3, &code), "21");
  // An empty entry is a normal result for this converter, code 0, while GetNumberingEntryText
  // reports 99 for it.
  EXPECT_EQ(Text(GetLeadingDigits, 4, &code), "");
  EXPECT_EQ(code, 0);
  work->WriteWord(kNumberingItem, 4, 0, 0x3123);
  Text(GetLeadingDigits, 4, &code);
  EXPECT_EQ(code, 1);

  EXPECT_EQ(SetLeadingDigits(*work, *committed, 20, "456"), 0);
  // The top nibble is the count and the digits follow: 3, then 4, 5, 6.
  EXPECT_EQ(ReadWord(*work, kNumberingItem, 20), 0x3456);
  // Entry 3 refuses the three digits that entry 20 has just taken. Even entry 21 refuses four, as
  // the word has only three digit nibbles.
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 3, "456"), 99);
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 21, "4567"), 99);
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 4, "4x"), 5);
  // Other numbering entries are searched in the working image only.
  SetEntry(*committed, 7, "1");
  // Entry 7's "1" would begin 12, but so far it stands in the committed image only. Once the
  // working image has it too, the same store gives 101.
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 4, "12"), 0);
  SetEntry(*work, 7, "1");
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 4, "12"), 101);
  committed->WriteWord(kQuickDialItem, 0, 0, 0x9FFF);
  // The quick-dial code is set in the committed image alone and still clashes, so this search is
  // not limited to the working image.
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 4, "9"), 107);
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 4, "8"), 0);
  // One digit, 8, and F in the unused places.
  EXPECT_EQ(ReadWord(*work, kNumberingItem, 4), 0x18FF);

  // Emptying an entry that a station of either image still uses.
  SetStation(*committed, kPhysStationItem, 0, 4, "1");
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 4, ""), 102);
  // The committed station moves to entry 2, so the next refusal can come only from the floating
  // number in the working image.
  SetStation(*committed, kPhysStationItem, 0, 2, "1");
  SetStation(*work, kFloatStationItem, 3, 4, "1");
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 4, ""), 104);
  SetStation(*work, kFloatStationItem, 3, 2, "1");
  // No station of either image refers to entry 4 any more, so it may go. The empty value has a
  // count of 0 and F in all digit places.
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 4, ""), 0);
  EXPECT_EQ(ReadWord(*work, kNumberingItem, 4), 0x0FFF);
  // Feature entries are emptied without the check.
  SetStation(*work, kPhysStationItem, 1, 4, "1");
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 20, ""), 0);
  // An index behind the table is refused before any entry is touched.
  EXPECT_EQ(SetLeadingDigits(*work, *committed, 100, "1"), 99);
}

} // namespace
