// Golden table of the ISDN call handling table fields, and the two checks of its screen on
// fixture images.

#include "tests/fieldmap/FamilyGolden.h"

namespace {

using namespace fgold;

// The suite has no state of its own; each row brings the image contents it needs.
class IsdnCallHandlingGolden : public ::testing::TestWithParam<Row> {};

TEST_P(IsdnCallHandlingGolden, Row) {
  RunRow(GetParam());
}

// Entry e without a CO ring destination.
Unit NoCoRing(int e) {
  // Empty means four free nibbles. Rows that store a port value begin with this, because a port
  // value other than 0 is refused with 21002 while the entry has a destination here.
  return W16(140, e, 0, 0xFFFF);
}

// ISDN port 1 (physical index 18) numbered "3" alone, with MSN mode `mode` in the committed image.
std::vector<Unit> IsdnThreeCommitted(uint16_t mode) {
  // 0x20FF is numbering entry 2 with no own digits, so the number is just that entry's digit 3.
  // The shift puts the mode in the top two bits, mode 2 giving 0x8000, so `mode` must stay within
  // 0 to 3. In the rows below only mode 2 lets two more digits follow the port's number.
  return {C16(3, 18, 0, 0x20FF), C16(84, 1, 6, mode << 14)};
}

// Floating number 9 (the pilot of hunting group 4) is "315" in the committed image.
const Unit kFloat315 = C16(4, 9, 0, 0x2215);

// The activation byte of entry e.
Unit Act(int e, uint8_t b) {
  // Two entries share a word, so entry 5 is byte 1 of word 2. Bit 7 says that a pattern is on, bit
  // 4 tells pattern 2 from pattern 1, bits 5-6 hold the busy handling and bits 0-3 the message.
  // 0x91 is pattern 2 with message 1; 0xB3 is pattern 2, busy 1 and message 3.
  return W8(144, e / 2, e % 2, b);
}

// Fields are given by position, and a null text marks a row that only reads. A port takes one
// nibble, counted from the top of its word, four to a word: physical index 14 is the third nibble
// of the word at byte 6, hence 0x00F0. Only the low four bits of a port value are kept, so 25 is
// stored and shown as 9. The table copies kFloat315 when it is initialised and so has to stand
// below it.
const Row kIsdnCallHandlingRows[] = {
    {"port value of column 0: physical index 0",
     {NoCoRing(0)},
     "comsnday_1-1",
     0,
     "8",
     0,
     {W16(88, 0, 0, 0x8000)},
     "8"},
    {"port value of column 11: physical index 14",
     {NoCoRing(5)},
     "comsnday_8-1",
     5,
     "15",
     0,
     {W16(88, 5, 6, 0x00F0)},
     "15"},
    {"port value of column 8: physical index 8",
     {NoCoRing(5), W16(88, 5, 4, 0x0FFF)},
     "comsnday_5-1",
     5,
     "25",
     0,
     {W16(88, 5, 4, 0x9FFF)},
     "9"},
    {"a port value while a CO ring destination is set",
     {W16(140, 2, 0, 0x315F)},
     "comsnday_1-1",
     2,
     "8",
     21002,
     {},
     nullptr},
    {"port value 0 while a CO ring destination is set",
     {W16(140, 2, 0, 0x315F), W16(88, 2, 0, 0x8000)},
     "comsnday_1-1",
     2,
     "0",
     0,
     {W16(88, 2, 0, 0x0000)},
     "0"},
    {"CO ring destination: a floating number; the ports and the ISDN destination are cleared",
     {kFloat315, W16(88, 3, 0, 0x8888), W16(88, 3, 2, 0x8000), W16(142, 3, 0, 0x345F),
      W16(142, 3, 2, 0x1234)},
     "corscday",
     3,
     "315",
     0,
     {W16(140, 3, 0, 0x315F), W16(88, 3, 0, 0x0000), W16(88, 3, 2, 0x0000), W16(142, 3, 0, 0xFFFF),
      W16(142, 3, 2, 0xFFFF)},
     "315"},
    {"CO ring destination: floating number 37",
     {C16(4, 37, 0, 0x2215)},
     "corscday",
     3,
     "315",
     20155,
     {},
     nullptr},
    {"CO ring destination: a phantom station",
     {C16(90, 1, 0, 0x2215), NoCoRing(3)},
     "corscday",
     3,
     "315",
     0,
     {W16(140, 3, 0, 0x315F), W16(142, 3, 0, 0xFFFF), W16(142, 3, 2, 0xFFFF)},
     "315"},
    {"CO ring destination: a voice-mail port on a jack",
     {C16(52, 0, 0, 0x2215), C8(52, 0, 3, 1), NoCoRing(3)},
     "corscday",
     3,
     "315",
     0,
     {W16(140, 3, 0, 0x315F), W16(142, 3, 0, 0xFFFF), W16(142, 3, 2, 0xFFFF)},
     "315"},
    {"CO ring destination: a voice-mail port without a jack",
     {C16(52, 0, 0, 0x2215)},
     "corscday",
     3,
     "315",
     20153,
     {},
     nullptr},
    {"CO ring destination: a jack port is not one",
     Station(3, 4, 2, "15"),
     "corscday",
     3,
     "315",
     20153,
     {},
     nullptr},
    {"CO ring destination of one digit", {}, "corscday", 3, "3", 20120, {}, nullptr},
    {"CO ring destination with three own digits", {}, "corscday", 3, "3123", 20120, {}, nullptr},
    {"CO ring destination without numbering entry", {}, "corscday", 3, "915", 20100, {}, nullptr},
    {"empty CO ring destination changes nothing else",
     {W16(140, 3, 0, 0x315F), W16(142, 3, 0, 0x345F)},
     "corscday",
     3,
     "",
     0,
     {W16(140, 3, 0, 0xFFFF)},
     ""},
    {"ISDN destination with two MSN digits (mode 2)",
     IsdnThreeCommitted(2),
     "coisdnday_ISDN2",
     7,
     "345",
     0,
     {W16(142, 7, 0, 0x345F), W16(142, 7, 2, 0xFFFF)},
     "345"},
    {"ISDN destination with two MSN digits (mode 1)",
     IsdnThreeCommitted(1),
     "coisdnday_ISDN2",
     7,
     "345",
     20152,
     {},
     nullptr},
    {"ISDN destination with an MSN digit (mode 0)",
     IsdnThreeCommitted(0),
     "coisdnday_ISDN2",
     7,
     "34",
     20152,
     {},
     nullptr},
    {"ISDN destination: the port's number alone",
     IsdnThreeCommitted(0),
     "coisdnday_ISDN2",
     7,
     "3",
     0,
     {W16(142, 7, 0, 0x3FFF), W16(142, 7, 2, 0xFFFF)},
     "3"},
    {"ISDN destination: a port with an own digit",
     {C16(3, 18, 0, 0x215F)},
     "coisdnday_ISDN2",
     7,
     "35",
     0,
     {W16(142, 7, 0, 0x35FF), W16(142, 7, 2, 0xFFFF)},
     "35"},
    {"ISDN destination nobody has", {}, "coisdnday_ISDN2", 7, "31", 20153, {}, nullptr},
    {"ISDN destination without numbering entry", {}, "coisdnday_ISDN2", 7, "9", 20100, {}, nullptr},
    {"ISDN destination cleared",
     {W16(142, 7, 0, 0x345F), W16(142, 7, 2, 0x1111)},
     "coisdnday_ISDN2",
     7,
     "",
     0,
     {W16(142, 7, 0, 0xFFFF), W16(142, 7, 2, 0xFFFF)},
     ""},
    {"pattern 2 on entry 61 (high byte of word 30); message 0 becomes 1",
     {},
     "dayactpat.patn",
     61,
     "2",
     0,
     {W16(144, 30, 0, 0x9100)},
     "2"},
    {"pattern 1 clears busy 2", {Act(4, 0x40)}, "dayactpat.patn", 4, "1", 0, {Act(4, 0x81)}, "1"},
    {"pattern 0 keeps the message of busy 1",
     {Act(5, 0xB3)},
     "dayactpat.patn",
     5,
     "0",
     0,
     {Act(5, 0x23)},
     "0"},
    {"pattern 0 clears the message of busy 2",
     {Act(5, 0xC3)},
     "dayactpat.patn",
     5,
     "0",
     0,
     {Act(5, 0x40)},
     "0"},
    {"pattern 3", {}, "dayactpat.patn", 5, "3", 20099, {}, nullptr},
    {"pattern while busy is 3", {Act(5, 0x60)}, "dayactpat.patn", 5, "1", 20099, {}, nullptr},
    {"message 14 whatever the pattern",
     {Act(8, 0x80)},
     "dayactpat.msgno",
     8,
     "14",
     0,
     {Act(8, 0x8E)},
     "14"},
    {"message 15", {}, "dayactpat.msgno", 8, "15", 20099, {}, nullptr},
    {"message while the pattern is off", {Act(8, 0x03)}, "dayactpat.msgno", 8, nullptr, 0, {}, ""},
    {"busy 13 with the pattern off", {}, "dayactpat.busy", 9, "13", 0, {Act(9, 0x33)}, "13"},
    {"busy 25", {}, "dayactpat.busy", 9, "25", 20099, {}, nullptr},
    {"busy 2 with the pattern on", {Act(9, 0x80)}, "dayactpat.busy", 9, "2", 20099, {}, nullptr},
    {"busy 1 with the pattern on",
     {Act(9, 0x85)},
     "dayactpat.busy",
     9,
     "1",
     0,
     {Act(9, 0xA5)},
     "1"},
    {"busy 2 without a CO ring destination",
     {NoCoRing(9)},
     "dayactpat.busy",
     9,
     "2",
     20161,
     {},
     nullptr},
    {"busy 2 whose destination is a phantom station",
     {W16(140, 9, 0, 0x315F), C16(90, 1, 0, 0x2215)},
     "dayactpat.busy",
     9,
     "2",
     20163,
     {},
     nullptr},
    {"busy 2 whose destination is a floating number",
     {W16(140, 9, 0, 0x315F), kFloat315},
     "dayactpat.busy",
     9,
     "2",
     0,
     {Act(9, 0x40)},
     "2"},
    {"busy 2 stored with the pattern on",
     {Act(9, 0xC0)},
     "dayactpat.busy",
     9,
     nullptr,
     0,
     {},
     "",
     20001},
    {"UCD table of the hunting group an entry rings",
     {W16(140, 0, 0, 0x315F), kFloat315, C16(29, 0, 2, 0x0005), C8(123, 4, 1, 2)},
     "disp.ucdtimtblno.day",
     0,
     nullptr,
     0,
     {},
     "3"},
    {"no UCD table for hunting type 2",
     {W16(140, 0, 0, 0x315F), kFloat315, C16(29, 0, 2, 0x0002), C8(123, 4, 1, 2)},
     "disp.ucdtimtblno.day",
     0,
     nullptr,
     0,
     {},
     ""},
    {"night UCD table",
     {W16(140, 0, 0, 0x315F), kFloat315, C16(29, 0, 2, 0x0006), C8(123, 4, 0, 0)},
     "disp.ucdtimtblno.night",
     0,
     nullptr,
     0,
     {},
     "1"},
    {"the display keys cannot be set", {}, "disp.ucdtimtblno.day", 0, "1", 20099, {}, nullptr},
};

// Without this the suite has no instances and none of the rows runs. Tests are numbered by
// position in the table, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Rows, IsdnCallHandlingGolden, ::testing::ValuesIn(kIsdnCallHandlingRows));

// GoogleTest builds a new fixture for each test, so the two tests cannot disturb each other.
// Within one test the writes add up, and each step relies on those before it.
class DdiMsnChecks : public ::testing::Test {
protected:
  // Sets up working data that both checks accept, so a later error code comes from the one change
  // made just before it.
  void SetUp() override {
    // Entries 60 and 61 ring port 0; no entry has a pattern or busy handling.
    img.work->WriteWord(88, 60, 0, 0x8000);
    // Entry 61 has to ring a port even with no pattern on; without this word the first port check
    // would return 162.
    img.work->WriteWord(88, 61, 0, 0x8000);
    // Empty destinations everywhere let busy handling 2 alone produce 161 in the numbers check.
    for (int e = 0; e < 62; ++e)
      img.work->WriteWord(140, e, 0, 0xFFFF);
  }
  Images img;
};

TEST_F(DdiMsnChecks, EveryActiveEntryMustRingAPort) {
  EXPECT_EQ(img.mapper.CheckDdiMsnPorts(), 0);
  img.work->WriteWord(88, 61, 0, 0x7000); // a value without bit 3
  // The write replaced the 8 of port 0 by 7, so entry 61 has no ringing port left.
  EXPECT_EQ(img.mapper.CheckDdiMsnPorts(), 162);
  // The word at byte 6 holds physical indexes 12 to 15, and index 14 is its third nibble. The
  // value 9 has bit 3 set, so one ringing port in a late column is enough.
  img.work->WriteWord(88, 61, 6, 0x0090); // column 11 (physical index 14)
  EXPECT_EQ(img.mapper.CheckDdiMsnPorts(), 0);
  // Byte 1 of word 2 is entry 2 * 2 + 1 = 5. Switching its pattern on makes it need a port, and it
  // has none yet.
  img.work->WriteByte(144, 2, 1, 0x80); // entry 5 active
  EXPECT_EQ(img.mapper.CheckDdiMsnPorts(), 162);
  // The word at byte 4 starts at physical index 8, so its second nibble is index 9. A ringing
  // value there must not count, since no cell of the screen shows it.
  img.work->WriteWord(88, 5, 4, 0x0800); // physical index 9 is no column
  EXPECT_EQ(img.mapper.CheckDdiMsnPorts(), 162);
  img.work->WriteWord(88, 5, 4, 0x8000); // column 8
  EXPECT_EQ(img.mapper.CheckDdiMsnPorts(), 0);
}

TEST_F(DdiMsnChecks, BusyHandlingTwoNeedsADestinationThatIsNoPhantom) {
  EXPECT_EQ(img.mapper.CheckDdiMsnNumbers(), 0);
  // Busy handling 2 needs somewhere to send the call, and the destination of entry 7 is still
  // 0xFFFF.
  img.work->WriteByte(144, 3, 1, 0x40); // entry 7: busy 2
  EXPECT_EQ(img.mapper.CheckDdiMsnNumbers(), 161);
  // A stored number that cannot be resolved gets the same code as an empty one.
  img.work->WriteWord(140, 7, 0, 0x915F); // no numbering entry begins 915
  EXPECT_EQ(img.mapper.CheckDdiMsnNumbers(), 161);
  img.work->WriteWord(140, 7, 0, 0x315F);
  // The destination is in the working image, but the station that owns it is looked up in the
  // committed one. 0x2215 is numbering entry 2 (digit 3) plus the own digits 15.
  img.committed->WriteWord(90, 3, 0, 0x2215); // phantom 315
  EXPECT_EQ(img.mapper.CheckDdiMsnNumbers(), 163);
  // Takes 315 away from the phantom station before the floating number gets it; otherwise two
  // stations would share the number and the next result would not show which one was found.
  img.committed->WriteWord(90, 3, 0, 0x0FFF);
  img.committed->WriteWord(4, 9, 0, 0x2215); // floating 315
  EXPECT_EQ(img.mapper.CheckDdiMsnNumbers(), 0);
  // Entries 60 and 61 are not looked at.
  img.work->WriteByte(144, 30, 0, 0x40);
  // Entry 60 now has busy handling 2 and an empty destination, the state that gave 161 for entry
  // 7.
  EXPECT_EQ(img.mapper.CheckDdiMsnNumbers(), 0);
}

} // namespace
