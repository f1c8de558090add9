// Call-handling intercept fields through the field mapper, and screen 4's check of them. The
// destinations are looked up in the committed image.

#include "tests/support/ConvGolden.h"

#include "sysdata/SysData.h"

namespace {

using namespace golden;

constexpr int kIcpt = 25;
// A word of this item holds a digit count in its top nibble, then the digits themselves: 0x2210 is
// the two digits 21 and 0x1300 the single digit 3.
constexpr int kFlxNo = 8;
// A station word names its numbering entry in the top nibble, the count of its own digits in the
// next, then those digits, with A standing for 0. So 0x32A5 is entry 3 (21) followed by 05, which
// makes 2105, and 0x3000 is entry 3 with no own digit, the number 21.
constexpr int kPhyStn = 3;
constexpr int kFltStn = 4;
// The word at byte 0 is the number and byte 3 says where the port is: 2 for jack 2, 0xFF for no
// port. A number whose byte 3 is 0xFF cannot be a destination (20153).
constexpr int kVmInf = 52;
constexpr int kPtmStn = 90;

// The committed numbering plan: entry 3 gives the leading digits 21, entry 4 the digit 3.
// Stations: jack 2105 (physical 0), ISDN 217 (physical 20), voice mail
// 2131 on jack 2 (record 0) and 2132 without a port (record 1), floating 2198 (entry 2) and 2199
// (entry 37), phantom 2177.
const std::vector<Unit> kCommittedPlan = {
    C16(kFlxNo, 3, 0, 0x2210),   C16(kFlxNo, 4, 0, 0x1300),  C16(kPhyStn, 0, 0, 0x32A5),
    C16(kPhyStn, 20, 0, 0x3170), C16(kVmInf, 0, 0, 0x3231),  C(kVmInf, 0, 3, 2),
    C16(kVmInf, 1, 0, 0x3232),   C(kVmInf, 1, 3, 0xFF),      C16(kFltStn, 2, 0, 0x3298),
    C16(kFltStn, 37, 0, 0x3299), C16(kPtmStn, 0, 0, 0x3277),
};

// The same plan in the working image only.
std::vector<Unit> InWorking(std::vector<Unit> units) {
  // The parameter is a copy, so the shared constant plan keeps its committed units and other rows
  // are not affected.
  for (Unit& u : units)
    u.committed = false;
  return units;
}

// Byte 0: bits 6-7 the mode, bits 0-5 the message; word at byte 2 the destination.
std::vector<Unit> Entry(int e, uint8_t head, uint16_t dial) {
  // Entry(1, 0x87, 0xFFFF), for example, is mode 2 (0x80) with message 7 and no destination, since
  // four free nibbles F mean an empty number.
  return {W(kIcpt, e, 0, head), W16(kIcpt, e, 2, dial)};
}

// Builds a row that types `text` into the destination cell of entry 5 while the whole plan is
// committed. Entry 5 appears in `before`, `row` and `changed`, and the three must stay the same.
Row Dial(const char* name, const char* text, int result, uint16_t stored, const char* back) {
  Row r;
  r.name = name;
  // The destination starts as 0xFFFF, so a refused number reads back as an empty cell. The rows
  // below that leave entry 0 unset read back PPPP after a refusal instead.
  r.before = Join({kCommittedPlan, Entry(5, 0x00, 0xFFFF)});
  r.key = "intrcpt.dial";
  r.row = 5;
  r.text = text;
  r.setResult = result;
  // A refused number must store nothing, so `changed` stays empty and `stored` is not used; the
  // refusing rows pass 0 for it.
  if (result == 0)
    r.changed = {W16(kIcpt, 5, 2, stored)};
  r.readBack = back;
  return r;
}

// A row without `text` only reads its cell. Destinations are resolved in two steps, and the result
// tells which one failed: 5105 matches no numbering entry (20100), while 2100 begins with 21 but
// belongs to no station (20153). Mode changes rewrite the whole head byte: mode 2 on 0x14 (message
// 20) gives 0x81, and mode 1 on 0x87 gives 0x40 because only mode 2 keeps a message.
const Row kInterceptRows[] = {
    // Mode.
    {.name = "mode 2 on an entry without a message sets message 1 and empties the destination",
     .before = Entry(0, 0x40, 0x21A5),
     .key = "intrcpt.irna",
     .row = 0,
     .text = "2",
     .changed = Entry(0, 0x81, 0xFFFF),
     .readBack = "2"},
    {.name = "mode 2 keeps message 7",
     .before = Entry(1, 0x07, 0x21A5),
     .key = "intrcpt.irna",
     .row = 1,
     .text = "2",
     .changed = Entry(1, 0x87, 0xFFFF),
     .readBack = "2"},
    {.name = "mode 2 replaces message 20 by 1",
     .before = Entry(1, 0x14, 0xFFFF),
     .key = "intrcpt.irna",
     .row = 1,
     .text = "2",
     .changed = Entry(1, 0x81, 0xFFFF),
     .readBack = "2"},
    {.name = "mode 0 clears the message and the destination; the night half stays",
     .before = Join({Entry(61, 0x87, 0x21A5), {W(kIcpt, 61, 4, 0x47), W16(kIcpt, 61, 6, 0x12FF)}}),
     .key = "intrcpt.irna",
     .row = 61,
     .text = "0",
     .changed = Entry(61, 0x00, 0xFFFF),
     .readBack = "0"},
    {.name = "mode 1 clears the message and keeps the destination",
     .before = Entry(2, 0x87, 0x12FF),
     .key = "intrcpt.irna",
     .row = 2,
     .text = "1",
     .changed = Entry(2, 0x40, 0x12FF),
     .readBack = "1"},
    {.name = "mode 3 is refused",
     .before = Entry(2, 0x87, 0xFFFF),
     .key = "intrcpt.irna",
     .row = 2,
     .text = "3",
     .setResult = 21002,
     .readBack = "2"},
    {.name = "a negative mode is refused",
     .key = "intrcpt.irna",
     .row = 2,
     .text = "-1",
     .setResult = 21002,
     .readBack = "0"},
    {.name = "a stored mode 3 shows error 1",
     .before = Entry(3, 0xC0, 0xFFFF),
     .key = "intrcpt.irna",
     .row = 3,
     .readBack = "",
     .getResult = 20001},
    {.name = "there are 62 entries",
     .key = "intrcpt.irna",
     .row = 62,
     .text = "0",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20099},

    // Destination cells.
    {.name = "mode 1 without a destination shows an empty cell with 130",
     .before = Entry(4, 0x40, 0xFFFF),
     .key = "intrcpt.dial",
     .row = 4,
     .readBack = "",
     .getResult = 20130},
    {.name = "a destination shows up to its first free nibble",
     .before = Entry(4, 0x40, 0x21FF),
     .key = "intrcpt.dial",
     .row = 4,
     .readBack = "21"},
    Dial("a jack port's number", "2105", 0, 0x21A5, "2105"),
    {.name = "an ISDN port whose number is the leading digits alone",
     .before = Join({kCommittedPlan, {C16(kPhyStn, 20, 0, 0x0000), C16(kPhyStn, 18, 0, 0x3000)}}),
     .key = "intrcpt.dial",
     .row = 0,
     .text = "21",
     .changed = {W16(kIcpt, 0, 2, 0x21FF)},
     .readBack = "21"},
    Dial("an ISDN port's number with an own digit", "217", 0, 0x217F, "217"),
    Dial("a voice-mail port", "2131", 0, 0x2131, "2131"),
    Dial("a voice-mail number without a port", "2132", 20153, 0, ""),
    Dial("a floating number", "2198", 0, 0x2198, "2198"),
    Dial("floating entry 37 cannot be a destination", "2199", 20155, 0, ""),
    Dial("a phantom station", "2177", 0, 0x2177, "2177"),
    Dial("a number no station has", "2100", 20153, 0, ""),
    Dial("no numbering entry begins the number", "5105", 20100, 0, ""),
    Dial("a single digit that is no ISDN number", "3", 20150, 0, ""),
    Dial("leading digits alone that are no ISDN number", "2", 20100, 0, ""),
    Dial("five characters", "21055", 20099, 0, ""),
    Dial("a character without a digit code", "21x", 21002, 0, ""),
    {.name = "a single digit that is an ISDN number",
     .before = Join({kCommittedPlan, {C16(kPhyStn, 18, 0, 0x4000)}}),
     .key = "intrcpt.dial",
     .row = 0,
     .text = "3",
     .changed = {W16(kIcpt, 0, 2, 0x3FFF)},
     .readBack = "3"},
    {.name = "a voice-mail port on a jack without a station code",
     .before = Join({kCommittedPlan, {C(kVmInf, 0, 3, 8)}}),
     .key = "intrcpt.dial",
     .row = 0,
     .text = "2131",
     .setResult = 20099,
     .readBack = "PPPP"},
    {.name = "a number of the working image only is not found",
     .before = Join({{C16(kFlxNo, 3, 0, 0x2210)}, InWorking({C16(kPhyStn, 0, 0, 0x32A5)})}),
     .key = "intrcpt.dial",
     .row = 0,
     .text = "2105",
     .setResult = 20153,
     .readBack = "PPPP"},
    {.name = "new leading digits of the working image only are not found",
     .before = InWorking(kCommittedPlan),
     .key = "intrcpt.dial",
     .row = 0,
     .text = "2105",
     .setResult = 20100,
     .readBack = "PPPP"},
    {.name = "an empty destination",
     .before = Entry(6, 0x00, 0x21A5),
     .key = "intrcpt.dial",
     .row = 6,
     .text = "",
     .changed = {W16(kIcpt, 6, 2, 0xFFFF)},
     .readBack = ""},
};

} // namespace

ZB_GOLDEN_TABLE(InterceptGolden, kInterceptRows);

// Screen 4 refuses to commit an entry that intercepts to a number it does not have.
TEST(InterceptCheck, FindsAnEntryInModeOneWithoutDestination) {
  struct Case {
    int entry;
    uint8_t head;
    uint16_t dial;
    int code;
  };
  // The first and last entries are both tried, so a loop that stops short would show. An empty
  // destination is an error in mode 1 only: heads 0x81 (mode 2) and 0x00 (mode 0) pass with
  // 0xFFFF. The check returns the bare code 130, which the cell reports as 20130.
  const Case cases[] = {
      {61, 0x40, 0xFFFF, 130}, {0, 0x40, 0xFFFF, 130}, {61, 0x40, 0x21A5, 0},
      {30, 0x81, 0xFFFF, 0},   {30, 0x00, 0xFFFF, 0},
  };
  for (const Case& c : cases) {
    // New images for each case keep an entry written by an earlier case from deciding the result
    // of a later one.
    CSysData committed, working;
    // With each destination empty, the head byte alone decides which entry fails. This must run
    // before the case's own words are written, or it would wipe the destination 0x21A5.
    for (int e = 0; e < 62; ++e)
      working.WriteWord(kIcpt, e, 2, 0xFFFF);
    working.WriteByte(kIcpt, c.entry, 0, c.head);
    working.WriteWord(kIcpt, c.entry, 2, c.dial);
    CFieldMapper m;
    // The committed image comes first. Exchanging the two would leave the check without the entry
    // prepared above.
    m.Init(&committed, &working);
    EXPECT_EQ(m.CheckDdiMsnEntries(), c.code) << "entry " << c.entry;
    // The committed image is not what the check reads.
    committed.WriteByte(kIcpt, 10, 0, 0x40);
    // Entry 10 now has the failing pair, mode 1 and no destination, in the committed image. The
    // cases that expect 0 carry the proof, as they would turn to 130 if the check read this image.
    committed.WriteWord(kIcpt, 10, 2, 0xFFFF);
    EXPECT_EQ(m.CheckDdiMsnEntries(), c.code) << "entry " << c.entry;
  }
}
