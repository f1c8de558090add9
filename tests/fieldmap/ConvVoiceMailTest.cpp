// Golden table of the voice-mail and answering-machine settings, and the reordering of the
// voice-mail channel table.

#include "tests/fieldmap/FamilyGolden.h"

#include <cstring>

namespace {

using namespace fgold;

// The fixture keeps no state of its own; each case gets its table row as the parameter and hands
// it to RunRow.
class VoiceMailGolden : public ::testing::TestWithParam<Row> {};

TEST_P(VoiceMailGolden, Row) {
  RunRow(GetParam());
}

// The jack of channel c in the working image.
Unit Jack(int c, uint8_t j) {
  // Byte 3 of a channel record is the jack counted from 0, while the screen's port counts from 1:
  // jack 2 is port 3, and 0xFF means no jack. The helper only describes a unit, so rows use it
  // both for the starting state and for the expected change.
  return W8(52, c, 3, j);
}

// Columns: name, starting units, key, row, text to store (nullptr for a row that only reads),
// store result, expected units, text read back and, where given, the read result. W units belong
// to the working image and C units to the committed one. Port 3 is jack 2, so its mask bit is
// 0x0004. Number 315 is stored as 0x2215: numbering entry 2, two own digits, 1 and 5. Signalling
// code 12 is 0x212F, count first. Physical index 18 is element 1, bit 2 of a 16-bit mask, because
// 18 = 16 + 2.
const Row kVoiceMailRows[] = {
    {"channel 1 shows no port whatever it holds",
     {Jack(1, 2)},
     "vminf.portno",
     1,
     nullptr,
     0,
     {},
     ""},
    {"port 3 on channel 2: both channels, both masks; the old jack is cleared",
     {Jack(2, 0), Jack(3, 0), W16(53, 0, 0, 0x0001)},
     "vminf.portno",
     2,
     "3",
     0,
     {Jack(2, 2), Jack(3, 2), W16(53, 0, 0, 0x0004), W16(22, 0, 0, 0x0004)},
     "3"},
    {"the jack of another pair's channel is refused",
     {Jack(2, 2), Jack(3, 2)},
     "vminf.portno",
     4,
     "3",
     20141,
     {},
     nullptr},
    {"the channel's own jack again",
     {Jack(2, 2), Jack(3, 2), W16(53, 0, 0, 0x0004)},
     "vminf.portno",
     2,
     "3",
     0,
     {W16(22, 0, 0, 0x0004)},
     "3"},
    {"channel 7 shows its port", {Jack(7, 2)}, "vminf.portno", 7, nullptr, 0, {}, "3"},
    {"the jack of a later pair is refused too", {Jack(8, 2), Jack(9, 2)}, "vminf.portno", 6, "3",
     20141, {}, nullptr},
    {"port 9", {}, "vminf.portno", 0, "9", 20099, {}, nullptr},
    {"port 0", {}, "vminf.portno", 0, "0", 20099, {}, nullptr},
    {"an odd channel is refused (it would straddle two pairs)",
     {},
     "vminf.portno",
     3,
     "1",
     20099,
     {},
     nullptr},
    {"the last channel is refused", {}, "vminf.portno", 11, "1", 20099, {}, nullptr},
    {"the manager's extension", {W16(6, 4, 0, 0x0108)}, "vminf.portno", 0, "2", 20140, {}, nullptr},
    {"the manager's extension in the committed image",
     {C16(6, 4, 0, 0x0108)},
     "vminf.portno",
     0,
     "2",
     20140,
     {},
     nullptr},
    {"a DSS console jack", {W16(73, 0, 0, 0x0110)}, "vminf.portno", 0, "3", 20142, {}, nullptr},
    {"a console's paired jack in the committed image",
     {C16(73, 3, 2, 0x0110)},
     "vminf.portno",
     0,
     "3",
     20142,
     {},
     nullptr},
    {"empty port: channels free, the old jack's mask bit cleared",
     {Jack(0, 5), Jack(1, 5), W16(53, 0, 0, 0x0022), W16(22, 0, 0, 0x0020)},
     "vminf.portno",
     0,
     "",
     0,
     {Jack(0, 0xFF), Jack(1, 0xFF), W16(53, 0, 0, 0x0002), W16(22, 0, 0, 0x0020)},
     ""},
    {"voice-mail number 315", {}, "vminf.extno", 0, "315", 0, {W16(52, 0, 0, 0x2215)}, "315"},
    {"voice-mail number of one digit", {}, "vminf.extno", 0, "3", 20123, {}, nullptr},
    {"empty voice-mail number", {}, "vminf.extno", 0, "", 21001, {}, nullptr},
    {"voice-mail number with a letter", {}, "vminf.extno", 0, "3x", 21002, {}, nullptr},
    {"voice-mail number of five digits", {}, "vminf.extno", 0, "31567", 20099, {}, nullptr},
    {"no numbering entry begins it", {}, "vminf.extno", 0, "915", 20100, {}, nullptr},
    {"three own digits", {}, "vminf.extno", 0, "3123", 20123, {}, nullptr},
    {"another channel's number",
     Station(52, 1, 2, "15"),
     "vminf.extno",
     0,
     "315",
     20105,
     {},
     nullptr},
    {"the channel's own number",
     Station(52, 1, 2, "15"),
     "vminf.extno",
     1,
     "315",
     0,
     {W16(52, 1, 0, 0x2215)},
     "315"},
    {"overlaps another channel's number",
     Station(52, 3, 2, "1"),
     "vminf.extno",
     0,
     "315",
     20113,
     {},
     nullptr},
    {"a jack-port number", Station(3, 4, 2, "15"), "vminf.extno", 0, "315", 20102, {}, nullptr},
    {"a jack-port number committed on another screen",
     {C16(3, 4, 0, 0x2215)},
     "vminf.extno",
     0,
     "315",
     20102,
     {},
     nullptr},
    {"overlaps a jack-port number",
     Station(3, 4, 2, "1"),
     "vminf.extno",
     0,
     "315",
     20110,
     {},
     nullptr},
    {"overlaps an ISDN-port number",
     {C16(3, 18, 0, 0x20FF), W16(3, 18, 0, 0x20FF)},
     "vminf.extno",
     0,
     "315",
     20111,
     {},
     nullptr},
    {"a floating number", Station(4, 0, 2, "15"), "vminf.extno", 0, "315", 20104, {}, nullptr},
    {"overlaps a phantom number",
     Station(90, 2, 2, "1"),
     "vminf.extno",
     0,
     "315",
     20114,
     {},
     nullptr},
    {"empty signalling code", {W16(39, 0, 0, 0x000F)}, "vmstdt.rbt", 5, nullptr, 0, {}, ""},
    {"signalling code 12", {}, "vmstdt.rbt", 5, "12", 0, {W16(39, 0, 0, 0x212F)}, "12"},
    {"signalling code cleared",
     {W16(39, 9, 0, 0x212F)},
     "vmstdt.fwdextrbt",
     0,
     "",
     0,
     {W16(39, 9, 0, 0x000F)},
     ""},
    {"signalling code of four digits", {}, "vmstdt.ans", 0, "1234", 20099, {}, nullptr},
    {"stored signalling count above 3",
     {W16(39, 2, 0, 0x4123)},
     "vmstdt.rot",
     0,
     nullptr,
     0,
     {},
     "",
     20001},
    {"command code with a flash: stored as code 13, shown as H",
     {},
     "vmstdt.getmsg",
     0,
     "1F",
     0,
     Join({{W8(40, 1, 1, 2)}, Bytes(40, 1, 2, {0xFF, 0x1D, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}),
     "1H"},
    {"command code typed with H",
     {},
     "vmstdt.aasvc",
     0,
     "H2",
     0,
     Join({{W8(40, 2, 1, 2)}, Bytes(40, 2, 2, {0xFF, 0xD2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}),
     "H2"},
    {"command code of 17 digits", {}, "vmstdt.vmsvc", 0, "12345678901234567", 20099, {}, nullptr},
    {"answering machine of port row 12: physical index 18",
     {},
     "tammap",
     12,
     "1",
     0,
     {W16(37, 1, 0, 0x0004)},
     "1"},
    {"recording of port row 12: jack 9",
     {},
     "tamrec_JACK",
     12,
     "1",
     0,
     {W16(54, 0, 0, 0x0200)},
     "1"},
    {"recording of port row 13: jack 10",
     {W16(54, 0, 0, 0x0400)},
     "tamrec_JACK",
     13,
     "2",
     0,
     {W16(54, 0, 0, 0x0000)},
     "0"},
};

// Each array element becomes a test of its own, so one failing row does not stop the others. The
// generated names carry the row's position, which shifts when a row is inserted.
INSTANTIATE_TEST_SUITE_P(Rows, VoiceMailGolden, ::testing::ValuesIn(kVoiceMailRows));

// The channel table with pair k on jack jacks[k] (0xFF none) and a number word naming the pair.
void SetPairs(CSysData& work, const uint8_t (&jacks)[6], uint16_t mask) {
  // Pair k owns channels 2k and 2k + 1, and both halves must carry the same jack.
  for (int k = 0; k < 6; ++k)
    for (int half = 0; half < 2; ++half) {
      // The number word works as a label: pair 2, second half, gives 0x2121. After a reordering it
      // tells which record landed in a slot.
      work.WriteWord(52, 2 * k + half, 0, static_cast<uint16_t>(0x2100 | (k << 4) | half));
      // A second label in another byte shows that the record moves as a whole and not just its
      // number.
      work.WriteByte(52, 2 * k + half, 2, static_cast<uint8_t>(k));
      work.WriteByte(52, 2 * k + half, 3, jacks[k]);
    }
  // The mask comes from the caller and is not derived from the jacks, so a test can make the two
  // disagree.
  work.WriteWord(53, 0, 0, mask);
}

uint16_t ChannelWord(const CSysData& work, int c) {
  // Zero cannot equal a label of the form 0x21xx, so a read that fills nothing in fails the
  // comparison.
  uint16_t w = 0;
  work.ReadWord(52, c, 0, &w);
  return w;
}

TEST(PackVmPorts, OrdersThePairsByTheirJacksThenTheFreeOnes) {
  Images img;
  // Mask 0x000A has bits 1 and 3 set, matching the two used jacks. Packing needs this agreement;
  // the next test covers tables without it.
  SetPairs(*img.work, {3, 0xFF, 1, 0xFF, 0xFF, 0xFF}, 0x000A);
  EXPECT_EQ(img.mapper.PackVmPorts(), 0);
  // Old pair numbers by new position. Pair 2 is on jack 1 and comes first, then pair 0 on jack 3.
  // The free pairs 1, 3, 4 and 5 follow in their old order, so the sort must not shuffle equals.
  const int order[6] = {2, 0, 1, 3, 4, 5};
  for (int i = 0; i < 6; ++i)
    for (int half = 0; half < 2; ++half) {
      // Slot 0 must now hold 0x2120 and 0x2121, the labels of old pair 2, with the halves in
      // unchanged order.
      EXPECT_EQ(ChannelWord(*img.work, 2 * i + half), 0x2100 | (order[i] << 4) | half);
      uint8_t exg = 0;
      img.work->ReadByte(52, 2 * i + half, 2, &exg);
      EXPECT_EQ(exg, order[i]);
    }
}

TEST(PackVmPorts, RefusesATableThatDoesNotMatchTheMask) {
  // Each case breaks one rule. Jack 4 needs bit 4, which 0x0008 lacks; two pairs share jack 3
  // although the mask fits; and 0x0028 has bits 3 and 5 while no pair is on jack 5.
  const struct {
    const char* name;
    uint8_t jacks[6];
    uint16_t mask;
  } cases[] = {
      {"a pair on a jack outside the mask", {3, 0xFF, 4, 0xFF, 0xFF, 0xFF}, 0x0008},
      {"two pairs on one jack", {3, 3, 0xFF, 0xFF, 0xFF, 0xFF}, 0x0008},
      {"a mask bit without a pair", {3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0x0028},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New images for every case, so that one table cannot influence the next.
    Images img;
    SetPairs(*img.work, c.jacks, c.mask);
    // A copy of the whole data area, not just of the channel table, so a stray write anywhere in
    // the image is noticed.
    const std::vector<uint8_t> before = img.work->m_dataArea;
    EXPECT_EQ(img.mapper.PackVmPorts(), 1);
    // A refusal has to come before the first write: a half-ordered table would no longer match its
    // jacks. EXPECT_TRUE on the comparison reports only the mismatch, where EXPECT_EQ would print
    // the vectors.
    EXPECT_TRUE(img.work->m_dataArea == before);
  }
}

} // namespace
