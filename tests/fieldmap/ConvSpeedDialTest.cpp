// Speed-dial numbers and names through the field mapper, and the families of this group being
// built.

#include "tests/support/ConvGolden.h"

#include "fieldmap/ConverterRegistry.h"

namespace {

using namespace golden;

// Byte 1 of a record is the digit count and bytes 2 to 17 hold up to 32 digits, two to a byte.
// Byte 0 is not part of the number, and storing one must leave it alone, as the row with 0x5A
// there checks.
constexpr int kDial = 1;
constexpr int kName = 2;

// The rows keep pointers from c_str(), so these strings must be constants defined above the table
// and must live as long as it does.
const std::string k32 = "12345678901234567890123456789012";
// One digit over the limit, to test the refusal right at the boundary.
const std::string k33 = k32 + "3";
// The 32 digits packed: words 0x1234 0x5678 0x9A12 0x3456 0x789A 0x1234 0x5678 0x9A12.
const std::vector<uint8_t> k32Packed = {0x34, 0x12, 0x78, 0x56, 0x12, 0x9A, 0x56, 0x34,
                                        0x9A, 0x78, 0x34, 0x12, 0x78, 0x56, 0x12, 0x9A};
// Sixteen bytes of 0xFF are 32 free nibbles, the digits of an empty number.
const std::vector<uint8_t> kNoDigits(16, 0xFF);
// Filling the field with X first makes missing padding visible: after "Jo" the other 14 bytes must
// be zero, not X.
const std::vector<uint8_t> kXs(16, 'X');

// Page p, row r is entry (p - 1) * 100 + r, so page 7 row 50 is 650 and row 99 is 699, the last.
// Digits are packed four to a word from the top nibble, with A for 0, B for *, C for # and D for
// the flash, and each word is stored low byte first: 0123*# gives 0xA123 and 0xBCFF, hence the
// bytes 23 A1 FF BC.
const Row kSpeedDialRows[] = {
    {.name = "page 3 row 5 is entry 205; *, # and 0 have their codes",
     .key = "spddial3",
     .row = 5,
     .text = "0123*#",
     .changed = Join({{W(kDial, 205, 1, 6)},
                      Bytes(kDial, 205, 2,
                            {0x23, 0xA1, 0xFF, 0xBC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF})}),
     .readBack = "0123*#"},
    {.name = "32 digits fill the field",
     .key = "spddial1",
     .row = 0,
     .text = k32.c_str(),
     .changed = Join({{W(kDial, 0, 1, 32)}, Bytes(kDial, 0, 2, k32Packed)}),
     .readBack = k32.c_str()},
    {.name = "33 digits are refused",
     .key = "spddial1",
     .row = 0,
     .text = k33.c_str(),
     .setResult = 20099,
     .readBack = ""},
    {.name = "h is stored as the flash code",
     .before = {W(kDial, 650, 0, 0x5A)},
     .key = "spddial7",
     .row = 50,
     .text = "12h",
     .changed = Join({{W(kDial, 650, 0, 0x5A), W(kDial, 650, 1, 3)},
                      Bytes(kDial, 650, 2,
                            {0xDF, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF})}),
     .readBack = "12F"},
    {.name = "a character without a digit code stores nothing",
     .key = "spddial1",
     .row = 3,
     .text = "12x",
     .setResult = 21002,
     .readBack = ""},
    {.name = "an empty number stores count 0 and free digits",
     .before = Join({{W(kDial, 7, 1, 3)}, Bytes(kDial, 7, 2, {0x3F, 0x12})}),
     .key = "spddial1",
     .row = 7,
     .text = "",
     .changed = Join({{W(kDial, 7, 1, 0)}, Bytes(kDial, 7, 2, kNoDigits)}),
     .readBack = ""},
    {.name = "a stored count of 33 shows error 1",
     .before = {W(kDial, 0, 1, 33)},
     .key = "spddial1",
     .row = 0,
     .readBack = "",
     .getResult = 20001},
    {.name = "count 0 shows an empty cell whatever the digits hold",
     .before = Join({{W(kDial, 1, 1, 0)}, Bytes(kDial, 1, 2, {0x34, 0x12})}),
     .key = "spddial1",
     .row = 1,
     .readBack = ""},
    {.name = "the key with a trailing blank has no entry",
     .key = "spddial3 ",
     .row = 5,
     .text = "1",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20099},
    {.name = "page 7 ends at entry 699",
     .key = "spddial7",
     .row = 100,
     .text = "1",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20099},
    {.name = "a name of 16 characters fills the field without a zero byte",
     .key = "spdname1",
     .row = 0,
     .text = "ABCDEFGHIJKLMNOP",
     .changed = Bytes(kName, 0, 0, Padded("ABCDEFGHIJKLMNOP")),
     .readBack = "ABCDEFGHIJKLMNOP"},
    {.name = "a short name is zero-padded",
     .before = Bytes(kName, 699, 0, kXs),
     .key = "spdname7",
     .row = 99,
     .text = "Jo",
     .changed = Bytes(kName, 699, 0, Padded("Jo")),
     .readBack = "Jo"},
    {.name = "17 characters are refused",
     .key = "spdname2",
     .row = 0,
     .text = "ABCDEFGHIJKLMNOPQ",
     .setResult = 20099,
     .readBack = ""},
    {.name = "an empty name stores 16 zero bytes",
     .before = Bytes(kName, 100, 0, kXs),
     .key = "spdname2",
     .row = 0,
     .text = "",
     .changed = Bytes(kName, 100, 0, Padded("")),
     .readBack = ""},
    {.name = "accented letters go through the exchange's set; others become '.'",
     .key = "spdname4",
     .row = 1,
     .text = "\xD6l~",
     .changed = Bytes(kName, 301, 0, Padded("\x80l.")),
     .readBack = "\xD6l."},
};

} // namespace

ZB_GOLDEN_TABLE(SpeedDialGolden, kSpeedDialRows);

// Every key of the families built here reaches a converter in both directions (the read-only
// keys have none of them).
TEST(ConverterFamiliesI, NoEntryIsLeftUnbuilt) {
  // Only families named here are tested, so a family left out of the list can lack converters
  // without failing this test.
  const ConvFamily built[] = {
      ConvFamily::SpeedDial,         ConvFamily::ExtNames,   ConvFamily::SwitchTimes,
      ConvFamily::RestrictionDigits, ConvFamily::RoutePlans, ConvFamily::SystemTimers,
      ConvFamily::ExtBitMaps,        ConvFamily::Intercept,  ConvFamily::TrunkTiming};
  int checked = 0;
  for (KeySide side : {KS_GET, KS_SET}) {
    // First pass: the registry's own list of unbuilt entries must not name a key of these
    // families.
    for (const KeyTest* t : NotBuiltEntries(side))
      for (ConvFamily f : built)
        EXPECT_NE(FamilyOf(t->conv), f) << '"' << t->literal << "\" " << ConvName(t->conv);
    // Second pass, from the key table: it asks for a converter for each key that serves this
    // direction, so it does not depend on the list used above. Keys that do not serve the
    // direction are skipped.
    for (const KeyTest& t : KeyTable())
      for (ConvFamily f : built)
        if (FamilyOf(t.conv) == f && t.Serves(side)) {
          // EXPECT rather than ASSERT lets the loop go on, so one run reports all the keys that
          // fail.
          EXPECT_TRUE(BuiltConverters().IsBuilt(t, side)) << t.literal;
          // Counts a key once per direction, so one that can be both read and set adds two.
          ++checked;
        }
  }
  // Guards against an empty pass: if the table were empty or no key matched a family, the loops
  // would check nothing and still succeed.
  EXPECT_GT(checked, 100);
}
