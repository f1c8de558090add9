// Golden table of the DSS console pairs and the hunting-group forwarding, and the check of the
// console pairs.

#include "tests/fieldmap/FamilyGolden.h"

namespace {

using namespace fgold;

class DssPairsGolden : public ::testing::TestWithParam<Row> {};

TEST_P(DssPairsGolden, Row) {
  RunRow(GetParam());
}

// Jack j's station code.
constexpr uint16_t Jack(int j) {
  // Codes lie 8 apart from 0x0100: jack 2 is 0x0110 and jack 6 is 0x0130.
  return static_cast<uint16_t>(0x0100 + 8 * j);
}

// Every console word empty.
std::vector<Unit> NoConsoles() {
  // Each element is one console, counted from 0, with the console's own station code at offset 0
  // and its pair's at offset 2. So dsscon2 is element 1, offset 0, and dsspair4 is element 3,
  // offset 2. 0xFFFF means none and is shown as 99.
  std::vector<Unit> v;
  for (int e = 0; e < 4; ++e) {
    v.push_back(W16(73, e, 0, 0xFFFF));
    v.push_back(W16(73, e, 2, 0xFFFF));
  }
  return v;
}

// The added units come after the base. A row that fills one console word lists that word twice,
// first as 0xFFFF and then with its code, so the order of the list decides what the image holds.
std::vector<Unit> With(std::vector<Unit> base, std::initializer_list<Unit> more) {
  base.insert(base.end(), more);
  return base;
}

// Columns in order: name, starting units, key, row, text to set (null only reads), expected set
// code, units the set changes, text read back, expected get code, then the key and row of the read
// where they differ. A code such as 20142 is 20000 plus the 142 named in the row. In the
// hunting-group rows 0x8701 becomes 0x9741: forwarding adds the bits 0x1040, and clearing removes
// just these. Voice-mail word 0x0080 has bit 7 set, for jack 7.
const Row kDssPairsRows[] = {
    {"an empty console word shows 99", NoConsoles(), "dsscon2", 0, nullptr, 0, {}, "99"},
    {"typing 99 clears a console",
     With(NoConsoles(), {W16(73, 1, 0, Jack(2))}),
     "dsscon2",
     0,
     "99",
     0,
     {W16(73, 1, 0, 0xFFFF)},
     "99"},
    {"console 2 at jack 6", NoConsoles(), "dsscon2", 0, "6", 0, {W16(73, 1, 0, Jack(6))}, "6"},
    {"the set side of dsscon1 is field 0 whatever the row",
     NoConsoles(),
     "dsscon1",
     5,
     "1",
     0,
     {W16(73, 0, 0, Jack(1))},
     "1",
     0,
     nullptr,
     0},
    {"a console word that is no jack code gives 1",
     {W16(73, 0, 2, 0x0400)},
     "dsspair1",
     0,
     nullptr,
     0,
     {},
     "",
     20001},
    {"jack 8 is refused", NoConsoles(), "dsspair2", 0, "8", 20099, {}, "99"},
    {"a console at its own jack again gives 142",
     With(NoConsoles(), {W16(73, 2, 0, Jack(5))}),
     "dsscon3",
     0,
     "5",
     20142,
     {},
     "5"},
    {"a pair at a console's jack gives 142",
     With(NoConsoles(), {W16(73, 0, 0, Jack(3))}),
     "dsspair2",
     0,
     "3",
     20142,
     {},
     "99"},
    {"a console at a pair's jack gives 143",
     With(NoConsoles(), {W16(73, 0, 2, Jack(2))}),
     "dsscon2",
     0,
     "2",
     20143,
     {},
     "99"},
    {"a console at the manager's extension gives 140",
     With(NoConsoles(), {W16(6, 4, 0, Jack(4))}),
     "dsscon4",
     0,
     "4",
     20140,
     {},
     "99"},
    {"the committed manager's extension counts too",
     With(NoConsoles(), {C16(6, 4, 0, Jack(4))}),
     "dsscon4",
     0,
     "4",
     20140,
     {},
     "99"},
    {"a pair may be the manager's extension",
     With(NoConsoles(), {W16(6, 4, 0, Jack(4))}),
     "dsspair4",
     0,
     "4",
     0,
     {W16(73, 3, 2, Jack(4))},
     "4"},
    {"a pair at a voice-mail jack gives 105",
     With(NoConsoles(), {W16(53, 0, 0, 0x0080)}),
     "dsspair3",
     0,
     "7",
     20105,
     {},
     "99"},
    {"a committed voice-mail jack counts too",
     With(NoConsoles(), {C16(53, 0, 0, 0x0080)}),
     "dsscon3",
     0,
     "7",
     20105,
     {},
     "99"},
    {"forwarding to a jack keeps the other bits",
     Join({Station(3, 4, 2, "5"), {W16(72, 2, 0, 0x8701)}}),
     "huntfwd",
     2,
     "35",
     0,
     {W16(72, 2, 0, 0x9741), W16(72, 2, 2, Jack(2)), W8(72, 2, 4, 0xFF), W8(72, 2, 5, 0xFF)},
     "35"},
    {"clearing the forwarding clears m_fwd and m_selfwdn only",
     Join({Station(3, 4, 2, "5"),
           {W16(72, 2, 0, 0x9741), W16(72, 2, 2, Jack(2)), W16(72, 2, 4, 0xFFFF)}}),
     "huntfwd",
     2,
     "",
     0,
     {W16(72, 2, 0, 0x8701), W16(72, 2, 2, 0xFFFF), W16(72, 2, 4, 0xFFFF)},
     ""},
    {"forwarding off shows nothing even with a destination",
     Join({Station(3, 4, 2, "5"), {W16(72, 2, 0, 0x0000), W16(72, 2, 2, Jack(2))}}),
     "huntfwd",
     2,
     nullptr,
     0,
     {},
     ""},
    {"a number without a numbering entry gives 100",
     {W16(72, 2, 0, 0x0000)},
     "huntfwd",
     2,
     "9",
     20100,
     {},
     ""},
    {"five digits are refused", {}, "huntfwd", 2, "12345", 20099, {}, nullptr},
    {"a character without a digit code", {}, "huntfwd", 2, "3x", 21002, {}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rows, DssPairsGolden, ::testing::ValuesIn(kDssPairsRows));

TEST(DssPairs, CheckReportsTheFirstIncompletePair) {
  Images img;
  img.Apply(NoConsoles());
  // The check returns the bare code, without the 20000 that SetText adds. A console with both
  // halves empty passes.
  EXPECT_EQ(img.mapper.CheckDssPairs(), 0);
  img.Apply({W16(73, 2, 0, Jack(5))}); // console 2 without its pair
  EXPECT_EQ(img.mapper.CheckDssPairs(), 145);
  // Element 2 is still incomplete, yet the result changes to 144: the lowest failing element
  // decides the code.
  img.Apply({W16(73, 1, 2, Jack(1))}); // console 1: a pair without its console
  EXPECT_EQ(img.mapper.CheckDssPairs(), 144);
  // Each incomplete element gets the half it lacked, element 1 its console and element 2 its pair.
  img.Apply({W16(73, 1, 0, Jack(0)), W16(73, 2, 2, Jack(6))});
  EXPECT_EQ(img.mapper.CheckDssPairs(), 0);
}

} // namespace
