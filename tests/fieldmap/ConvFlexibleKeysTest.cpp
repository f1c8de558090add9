// Golden table of the flexible keys, and the marks and checks of the key screens on small
// fixture images.

#include "tests/fieldmap/DigitEntries.h"
#include "tests/fieldmap/FamilyGolden.h"

namespace {

using namespace fgold;

class FlexibleKeysGolden : public ::testing::TestWithParam<Row> {};

TEST_P(FlexibleKeysGolden, Row) {
  RunRow(GetParam());
}

// Targets on the starting plan: jack station of physical index 4 is "35", hunting group 3
// (floating station 8) "37", phantom station 2 "214".
const std::vector<Unit> kTargets =
    Join({Station(3, 4, 2, "5"), Station(4, 8, 2, "7"), Station(90, 2, 3, "4")});

// Extends a copy of the base, so kTargets stays the same for every row that starts from it.
std::vector<Unit> Plus(std::vector<Unit> base, std::initializer_list<Unit> more) {
  base.insert(base.end(), more);
  return base;
}

// A key word holds its type from bit 10 up and its information in the low ten bits. 0x0BFF is type
// 2 with 0x3FF, no number; 0x6ABB is type 26 with location 699 (0x2BB). Type 23 is split again:
// the low five bits are a sub-type, shown as 30 plus its value, and the next five its information,
// so 0x5C4B is sub-type 11, shown as 41, with doorphone 2. Keep kTargets above this table: both
// are filled in order of definition, and rows copy it.
const Row kFlexibleKeysRows[] = {
    {"a key without function shows 99",
     {W16(76, 5, 0, 0x0BFF)},
     "ecokey.type1",
     5,
     nullptr,
     0,
     {},
     "99"},
    {"typing 2 into it leaves type 2 without a number",
     {W16(76, 5, 0, 0x0BFF)},
     "ecokey.type1",
     5,
     "2",
     0,
     {W16(76, 5, 0, 0x0BFF)},
     "",
     20130,
     "ecokey.inf1.onetouch1"},
    {"typing 30 stores the sub-typed word",
     {W16(76, 5, 0, 0x0BFF)},
     "ecokey.type1",
     5,
     "30",
     0,
     {W16(76, 5, 0, 0x5FE0)},
     "30"},
    {"type 36 is refused", {W16(76, 5, 0, 0x0BFF)}, "ecokey.type1", 5, "36", 20099, {}, "99"},
    {"type 7 is refused", {W16(76, 5, 0, 0x0BFF)}, "ecokey.type1", 5, "7", 20099, {}, "99"},
    {"type 23 is refused", {W16(76, 5, 0, 0x0BFF)}, "ecokey.type1", 5, "23", 20099, {}, "99"},
    {"type 100 is refused", {W16(76, 5, 0, 0x0BFF)}, "ecokey.type1", 5, "100", 20099, {}, "99"},
    {"a new SCO key has no line",
     {W16(76, 5, 0, 0x0BFF)},
     "ecokey.type1",
     5,
     "0",
     0,
     {W16(76, 5, 0, 0x027F)},
     "",
     20130,
     "ecokey.inf1.sco1"},
    {"a new SCO key's second value is 1",
     {W16(76, 5, 0, 0x027F)},
     "ecokey.inf2.sco1",
     5,
     nullptr,
     0,
     {},
     "1"},
    {"a new LCO key", {}, "ecokey.type2", 1, "8", 0, {W16(76, 25, 0, 0x227F)}, "8"},
    {"a line taken from another key of the same port",
     {W16(76, 29, 0, 0x027F), W16(76, 33, 0, 0x0043)},
     "ecokey.inf1.sco2",
     5,
     "3",
     0,
     {W16(76, 29, 0, 0x0243), W16(76, 33, 0, 0x0BFF)},
     "99",
     0,
     "ecokey.type2",
     9},
    {"a line of another port stays",
     {W16(76, 5, 0, 0x027F), W16(76, 33, 0, 0x0043)},
     "ecokey.inf1.sco1",
     5,
     "3",
     0,
     {W16(76, 5, 0, 0x0243)},
     "3"},
    {"line 7 is refused",
     {W16(76, 5, 0, 0x027F)},
     "ecokey.inf1.sco1",
     5,
     "7",
     20099,
     {},
     "",
     20130},
    {"a group key without its flag shows no group",
     Plus(kTargets, {W16(76, 50, 0, 0x3003)}),
     "ecokey.inf1.loginout3",
     2,
     nullptr,
     0,
     {},
     "",
     20130},
    {"setting the group sets the flag",
     Plus(kTargets, {W16(76, 50, 0, 0x33FF)}),
     "ecokey.inf1.loginout3",
     2,
     "37",
     0,
     {W16(76, 50, 0, 0x33E3)},
     "12",
     0,
     "ecokey.type3"},
    {"an unknown group number",
     Plus(kTargets, {W16(76, 50, 0, 0x33FF)}),
     "ecokey.inf1.loginout3",
     2,
     "38",
     20099,
     {},
     nullptr},
    {"a one-touch number takes a digit-table entry",
     {W16(76, 0, 0, 0x0BFF)},
     "ecokey.inf1.onetouch1",
     0,
     "123",
     0,
     Join({{W16(76, 0, 0, 0x0800)}, Entry123(0)}),
     "123"},
    {"typing the same digit type keeps the number",
     Join({{W16(76, 0, 0, 0x0800)}, Entry123(0)}),
     "ecokey.type1",
     0,
     "2",
     0,
     {},
     "123",
     0,
     "ecokey.inf1.onetouch1"},
    {"another type frees the number",
     Join({{W16(76, 0, 0, 0x0800)}, Entry123(0)}),
     "ecokey.type1",
     0,
     "19",
     0,
     {W16(76, 0, 0, 0x4FFF), W16(195, 0, 0, 0x0000), W16(195, 0, 2, 0xFFFF)},
     "19"},
    {"a station key",
     Plus(kTargets, {W16(76, 1, 0, 0x07FF)}),
     "ecokey.inf1.dss1",
     1,
     "35",
     0,
     {W16(76, 1, 0, 0x0704)},
     "1",
     0,
     "ecokey.type1"},
    {"a station key shows the station's number",
     Plus(kTargets, {W16(76, 1, 0, 0x0704)}),
     "ecokey.inf1.dss1",
     1,
     nullptr,
     0,
     {},
     "35"},
    {"a voice-mail key at a jack that is no voice-mail port gives 130 on a CO key",
     {W16(76, 1, 0, 0x2802)},
     "ecokey.inf1.vtr1",
     1,
     nullptr,
     0,
     {},
     "",
     20130},
    {"a station number that resolves to nothing",
     Plus(kTargets, {W16(76, 1, 0, 0x07FF)}),
     "ecokey.inf1.dss1",
     1,
     "36",
     20099,
     {},
     nullptr},
    {"a location above 699 is refused",
     {W16(76, 2, 0, 0x6BFF)},
     "ecokey.inf1.location1",
     2,
     "700",
     20099,
     {},
     "",
     20130},
    {"a location",
     {W16(76, 2, 0, 0x6BFF)},
     "ecokey.inf1.location1",
     2,
     "699",
     0,
     {W16(76, 2, 0, 0x6ABB)},
     "699"},
    {"a doorphone number",
     {W16(76, 3, 0, 0x5FEB)},
     "ecokey.inf1.doorphone1",
     3,
     "2",
     0,
     {W16(76, 3, 0, 0x5C4B)},
     "41",
     0,
     "ecokey.type1"},
    {"a phantom key",
     Plus(kTargets, {W16(76, 4, 0, 0x53FF)}),
     "ecokey.inf1.ptm1",
     4,
     "214",
     0,
     {W16(76, 4, 0, 0x5302)},
     "1",
     0,
     "ecokey.inf2.ptm1"},
    {"a phantom flag",
     {W16(76, 4, 0, 0x5302)},
     "ecokey.inf2.ptm1",
     4,
     "2",
     0,
     {W16(76, 4, 0, 0x5202)},
     "0"},
    {"an LCO value above 7", {W16(76, 6, 0, 0x227F)}, "ecokey.inf1.lco1", 6, "8", 20099, {}, "1"},
    {"the second value of an SCO key without information",
     {W16(76, 6, 0, 0x03FF)},
     "ecokey.inf2.sco1",
     6,
     nullptr,
     0,
     {},
     "",
     20001},
    {"a DSS key 0x5FFF shows 61",
     {W16(78, 70, 0, 0x5FFF)},
     "ddsskey.type2",
     4,
     nullptr,
     0,
     {},
     "61"},
    {"DSS type 0 is refused", {W16(78, 70, 0, 0x5FFF)}, "ddsskey.type2", 4, "0", 20099, {}, "61"},
    {"the same on a DSS key shows an empty text",
     {W16(78, 3, 0, 0x2802)},
     "ddsskey.inf1.vtr1",
     3,
     nullptr,
     0,
     {},
     ""},
    {"a DSS station key takes the number from its console twin",
     Plus(kTargets, {W16(78, 3, 0, 0x07FF), W16(78, 40, 0, 0x0704), W16(78, 70, 0, 0x0704)}),
     "ddsskey.inf1.dss1",
     3,
     "35",
     0,
     {W16(78, 3, 0, 0x0704), W16(78, 40, 0, 0x0BFF)},
     "35"},
    {"an empty station number is refused",
     {W16(78, 3, 0, 0x07FF)},
     "ddsskey.inf1.dss1",
     3,
     "",
     20099,
     {},
     nullptr},
    {"PF one-touch rows 10 and 11 show key 11",
     Join({{W16(77, 47, 0, 0x0800)}, Entry123(0)}),
     "epfkey.spd2_2",
     10,
     nullptr,
     0,
     {},
     "123"},
    {"an empty one-touch number frees its entry",
     Join({{W16(77, 47, 0, 0x0800)}, Entry123(0)}),
     "epfkey.spd2_2",
     11,
     "",
     0,
     {W16(77, 47, 0, 0x0BFF), W16(195, 0, 0, 0x0000), W16(195, 0, 2, 0xFFFF)},
     ""},
    {"a one-touch number of a voice-mail key takes a new entry",
     Join({{W16(77, 47, 0, 0x2800)}, Entry123(0)}), "epfkey.spd2_2", 10, "123", 0,
     Join({{W16(77, 47, 0, 0x0801)}, Entry123(1)}), "123"},
    {"PF type 3 is refused", {W16(77, 0, 0, 0x0BFF)}, "epfkey.type1", 0, "3", 20099, {}, "99"},
    {"a PF key of type 10 without a port",
     {W16(77, 0, 0, 0x2BFF)},
     "epfkey.type1",
     0,
     nullptr,
     0,
     {},
     "10"},
    {"a PF key without a number",
     {W16(77, 0, 0, 0x4FFF)},
     "epfkey.inf1.keypad1",
     0,
     nullptr,
     0,
     {},
     "",
     20130},
    {"a console PF key type",
     {W16(79, 17, 0, 0x0BFF)},
     "dpfkey.type2",
     1,
     "22",
     0,
     {W16(79, 17, 0, 0x5BFF)},
     "22"},
    {"a console PF key has no station feature",
     {W16(79, 17, 0, 0x07FF)},
     "dpfkey.type2",
     1,
     nullptr,
     0,
     {},
     "",
     20001},
};

INSTANTIATE_TEST_SUITE_P(Rows, FlexibleKeysGolden, ::testing::ValuesIn(kFlexibleKeysRows));

// Key lists of a fixture: every key of the four lists without function.
struct KeyScreens : ::testing::Test {
  // Every word has to read as a key without function, because a check covers its whole list and
  // one incomplete key is enough to give 130.
  void SetUp() override {
    // Eight blocks of 24 keys. The digit at the end of the field key picks the block, so
    // ecokey.type4 row 3 is word 3 * 24 + 3 = 75.
    for (int k = 0; k < 192; ++k)
      img.Apply({W16(76, k, 0, 0x0BFF)});
    for (int k = 0; k < 384; ++k)
      img.Apply({W16(77, k, 0, 0x0BFF)});
    // Eight blocks of 66 keys: ddsskey.type2 row 4 is word 66 + 4 = 70.
    for (int k = 0; k < 528; ++k)
      img.Apply({W16(78, k, 0, 0x0BFF)});
    // Eight blocks of 16 keys: dpfkey.type2 row 1 is word 16 + 1 = 17.
    for (int k = 0; k < 128; ++k)
      img.Apply({W16(79, k, 0, 0x0BFF)});
  }
  // Writes the word straight into the image, past the mapper, so the tests mark the list again
  // before they check it.
  void Key(int item, int k, uint16_t w) { img.Apply({W16(item, k, 0, w)}); }
  Images img;
};

TEST_F(KeyScreens, KeysWithoutFunctionAreExemptUntilTyped) {
  // The mark notes which keys have no function. The word alone cannot tell: 0x0BFF is also type 2
  // without a number, so an unused key and an unfinished one look the same in the image.
  img.mapper.MarkCoKeys();
  EXPECT_EQ(img.mapper.CheckCoKeys(), 0);
  // The stored word stays 0x0BFF, yet typing 2 ends the exemption, and the missing number now
  // gives 130.
  EXPECT_EQ(img.mapper.SetText("ecokey.type4", 3, "2"), 0);
  EXPECT_EQ(img.mapper.CheckCoKeys(), 130);
  // Typing 99 gives the exemption back without a new mark.
  EXPECT_EQ(img.mapper.SetText("ecokey.type4", 3, "99"), 0);
  EXPECT_EQ(img.mapper.CheckCoKeys(), 0);
}

TEST_F(KeyScreens, ChecksReportTheFirstFailingKey) {
  // 0x5FEC is type 23 with sub-type 12, which would show as 42. The check reports the type itself
  // with 99, not missing information with 130.
  Key(76, 3, 0x5FEC); // sub-type 12
  Key(76, 7, 0x07FF); // station key without a station
  img.mapper.MarkCoKeys();
  EXPECT_EQ(img.mapper.CheckCoKeys(), 99);
  // The two words change places and the code becomes 130, so the lower key decides, not the kind
  // of failure.
  Key(76, 3, 0x07FF);
  Key(76, 7, 0x5FEC);
  img.mapper.MarkCoKeys();
  EXPECT_EQ(img.mapper.CheckCoKeys(), 130);
}

TEST_F(KeyScreens, CoChecksByType) {
  struct Case {
    uint16_t word;
    int code;
  };
  const Case cases[] = {
      {0x027F, 130},                             // line 63
      {0x0243, 0},   {0x0FFF, 0},   {0x33FF, 0}, // the mark sets the flag of every group key
      {0x5303, 0},   {0x53FF, 130}, {0x5FEA, 0},   {0x5FEB, 130},
      {0x5C4B, 0},   {0x5FFF, 130}, {0x6BFF, 130}, {0x4FFF, 130},
  };
  for (const Case& c : cases) {
    // The same key is overwritten for each case, and the mark has to follow the write: it works on
    // the word now stored and settles anew whether the key is exempt.
    Key(76, 10, c.word);
    img.mapper.MarkCoKeys();
    EXPECT_EQ(img.mapper.CheckCoKeys(), c.code) << std::hex << c.word;
  }
}

TEST_F(KeyScreens, ATypedGroupKeyNeedsItsGroup) {
  // The mark comes before the typing and is not repeated. A mark would set the group flag and let
  // a key without a group pass, as 0x33FF does in CoChecksByType; a group key typed afterwards has
  // to get its group or the check gives 130.
  img.mapper.MarkCoKeys();
  ASSERT_EQ(img.mapper.SetText("ecokey.type1", 10, "12"), 0);
  EXPECT_EQ(img.mapper.CheckCoKeys(), 130);
  // 40 is sub-type 10, the other group key, and follows the same rule.
  ASSERT_EQ(img.mapper.SetText("ecokey.type1", 10, "40"), 0);
  EXPECT_EQ(img.mapper.CheckCoKeys(), 130);
}

TEST_F(KeyScreens, MarksSetTheGroupFlags) {
  // Gives hunting group 3 the number 37, which the group texts below show.
  img.Apply(Station(4, 8, 2, "7"));
  // Type 12 with group 3 but without the flag. Read before a mark, this word shows no group and
  // gives 130.
  Key(76, 10, 0x3003);
  Key(76, 11, 0x5C6A); // sub-type 10, group 3
  img.mapper.MarkCoKeys();
  EXPECT_EQ(img.mapper.CheckCoKeys(), 0);
  std::string text;
  // Both words kept group 3 through the mark and now show its number. The type of key 11 is still
  // 30 + 10 = 40.
  EXPECT_EQ(img.mapper.GetText("ecokey.inf1.loginout1", 10, text), 0);
  EXPECT_EQ(text, "37");
  EXPECT_EQ(img.mapper.GetText("ecokey.inf1.fwdhtg1", 11, text), 0);
  EXPECT_EQ(text, "37");
  EXPECT_EQ(img.mapper.GetText("ecokey.type1", 11, text), 0);
  EXPECT_EQ(text, "40");
}

TEST_F(KeyScreens, DssChecks) {
  // The two console lists have separate marks and checks: below, key 500 fails one with 99 while
  // key 100 fails the other with 130.
  img.mapper.MarkDssKeys();
  img.mapper.MarkDssPfKeys();
  EXPECT_EQ(img.mapper.CheckDssKeys(), 0);
  EXPECT_EQ(img.mapper.CheckDssPfKeys(), 0);
  Key(78, 500, 0x5FEC);
  // Type 10 with 0x3FF, so its port is missing.
  Key(79, 100, 0x2BFF);
  img.mapper.MarkDssKeys();
  img.mapper.MarkDssPfKeys();
  EXPECT_EQ(img.mapper.CheckDssKeys(), 99);
  EXPECT_EQ(img.mapper.CheckDssPfKeys(), 130);
  Key(78, 500, 0x5FEA);
  img.mapper.MarkDssKeys();
  EXPECT_EQ(img.mapper.CheckDssKeys(), 0) << "the mark sets the group flag of sub-type 10";
}

TEST_F(KeyScreens, PfChecks) {
  img.mapper.MarkPfKeys();
  EXPECT_EQ(img.mapper.CheckPfKeys(), 0);
  // The last key of the list, so the check has to run to the end to find it. 0x5BFF is type 22
  // without information.
  Key(77, 383, 0x5BFF);
  img.mapper.MarkPfKeys();
  EXPECT_EQ(img.mapper.CheckPfKeys(), 130);
  // 0x13FF is type 4, which needs no information, so 0x3FF in the low bits is accepted here.
  Key(77, 383, 0x13FF);
  img.mapper.MarkPfKeys();
  EXPECT_EQ(img.mapper.CheckPfKeys(), 0);
}

TEST_F(KeyScreens, LeavingADigitTypeFreesTheEntry) {
  std::string text;
  // The digits do not fit into the key word. They go into an entry of the digit table, item 195,
  // and the word keeps the entry's index.
  ASSERT_EQ(img.mapper.SetText("ddsskey.inf1.keypad1", 0, "55"), 0);
  uint16_t w = 0;
  img.work->ReadWord(78, 0, 0, &w);
  // The low ten bits are the index. A key without a number would give 0x3FF, 1023, and fail the
  // limit of 800 below.
  const uint16_t entry = w & 0x3FF;
  ASSERT_LT(entry, 800);
  ASSERT_EQ(img.mapper.SetText("ddsskey.type1", 0, "2"), 0);
  EXPECT_EQ(img.mapper.GetText("ddsskey.inf1.onetouch1", 0, text), 0);
  EXPECT_EQ(text, "55") << "typing the same digit type keeps the number";
  uint8_t inUse = 0;
  // Bit 7 of the entry's first byte marks it as in use.
  img.work->ReadByte(195, entry, 0, &inUse);
  EXPECT_EQ(inUse & 0x80, 0x80);
  // Type 4 carries no digits, so the entry has to be given back, or it would stay in use with no
  // key pointing to it. The word becomes type 4 with 0x3FF, 0x13FF.
  ASSERT_EQ(img.mapper.SetText("ddsskey.type1", 0, "4"), 0);
  img.work->ReadByte(195, entry, 0, &inUse);
  EXPECT_EQ(inUse & 0x80, 0) << "the entry went back to the table";
  img.work->ReadWord(78, 0, 0, &w);
  EXPECT_EQ(w, 0x13FF);
}

} // namespace
