// Call forwarding and do-not-disturb through the field mapper, and the extension feature check.

#include "tests/fieldmap/GoldenItems.h"
#include "tests/support/ConvGolden.h"
#include "tests/support/NumberImages.h"

#include <memory>

namespace {

using namespace golden;

// Each extension's record has a flag word at offset 0, the destination's station code at 2 (0xFFFF
// for none) and the digits of an external number in twelve bytes from 4.
constexpr int kFwd = 163;
// The night row sets byte 0 of element 0 to 1; the day rows leave it out.
constexpr int kSysOpe = 128;
// Jack 1 by the rule 0x0100 + 8 * jack. Its physical index is 2, which is why the rows about the
// day operator's own extension use row 2.
constexpr uint16_t kJack1Code = 0x0108; // physical index 2

// Committed numbers: extension 102 on physical index 2, voice-mail number 70.
void Numbers(CFieldMapper& m) {
  // The numbers go into the committed image, while the rows expect their changes in the working
  // one.
  CSysData& d = *m.m_pSysData;
  numtest::ClearNumbers(d);
  // 102 is split over two places: entry 0 holds the leading 1 and the station the remaining 02.
  // The voice-mail number 70 stands whole in entry 63.
  numtest::SetEntry(d, 0, "1");
  numtest::SetStation(d, kPhysStationItem, 2, 0, "02");
  numtest::SetEntry(d, 63, "70");
}

std::vector<Unit> FreeDial(int e) {
  // Twelve bytes at two digits each hold 24 digits, hence the refusal of 25. 0xFF is two empty
  // places.
  return Bytes(kFwd, e, 4, std::vector<uint8_t>(12, 0xFF));
}

// In the flag word 0x1000 is forwarding, 0x0800 DND, 0x8000 ISDN DND, 0x2000 voice mail as
// destination, and bits 8 to 10 the forward kind, 0 to 5. A forward type is shown as kind plus 2,
// so 0x1300 is kind 3 and shows 5; storing it adds 0x4000 and gives 0x5300. An external number has
// its digit count in the low byte, 0x140A for ten. Four digits fill a word, the first one highest,
// with 0 as A and F for unused: 0123 is 0xA123, stored as 23 A1.
const Row kForwardingRows[] = {
    {.name = "forward when busy or on no answer shows 5; setting 5 again keeps the destination",
     .before = {W16(kFwd, 2, 0, 0x1300), W16(kFwd, 2, 2, kJack1Code)},
     .prepare = Numbers,
     .key = "fwddnd.type",
     .row = 2,
     .text = "5",
     .changed = {W16(kFwd, 2, 0, 0x5300)},
     .readBack = "5"},
    {.name = "another forward type resets the destination",
     .before = {W16(kFwd, 2, 0, 0x1300), W16(kFwd, 2, 2, kJack1Code)},
     .key = "fwddnd.type",
     .row = 2,
     .text = "4",
     .changed = Join({{W16(kFwd, 2, 0, 0x5200), W16(kFwd, 2, 2, 0xFFFF)}, FreeDial(2)}),
     .readBack = "4"},
    {.name = "DND after a forward type resets the destination and sends DND calls to the operator",
     .before = {W16(kFwd, 0, 0, 0x1300), W16(kFwd, 0, 2, kJack1Code)},
     .key = "fwddnd.type",
     .row = 0,
     .text = "1",
     .changed = Join({{W16(kFwd, 0, 0, 0x4800), W16(kFwd, 0, 2, 0xFFFF)}, FreeDial(0)}),
     .readBack = "0",
     .readKey = "fwddnd.inf1.dnd"},
    {.name = "setting DND again keeps the destination",
     .before = {W16(kFwd, 0, 0, 0x0800), W16(kFwd, 0, 2, kJack1Code)},
     .key = "fwddnd.type",
     .row = 0,
     .text = "1",
     .changed = {W16(kFwd, 0, 0, 0x4800)},
     .readBack = "1"},
    {.name = "no forwarding after DND keeps the destination",
     .before = {W16(kFwd, 0, 0, 0x0800), W16(kFwd, 0, 2, kJack1Code)},
     .key = "fwddnd.type",
     .row = 0,
     .text = "0",
     .changed = {W16(kFwd, 0, 0, 0x4000)},
     .readBack = "0"},
    {.name = "no forwarding after a forward type resets the destination",
     .before = {W16(kFwd, 0, 0, 0x1300), W16(kFwd, 0, 2, kJack1Code)},
     .key = "fwddnd.type",
     .row = 0,
     .text = "0",
     .changed = Join({{W16(kFwd, 0, 0, 0x4000), W16(kFwd, 0, 2, 0xFFFF)}, FreeDial(0)}),
     .readBack = "0"},
    {.name = "a type above 7",
     .key = "fwddnd.type",
     .text = "8",
     .setResult = 20099,
     .readBack = "0"},
    {.name = "a stored forward kind above 5",
     .before = {W16(kFwd, 0, 0, 0x1600)},
     .key = "fwddnd.type",
     .readBack = "",
     .getResult = 20001},
    {.name = "an empty DND destination clears ISDN DND and the operator flag",
     .before = {W16(kFwd, 1, 0, 0xC800)},
     .key = "fwddnd.inf1.dnd",
     .row = 1,
     .text = "",
     .changed = Join({{W16(kFwd, 1, 0, 0x0800), W16(kFwd, 1, 2, 0xFFFF)}, FreeDial(1)}),
     .readBack = ""},
    {.name = "the voice-mail number stores forward-to-voice-mail",
     .before = {W16(kFwd, 3, 0, 0x1100), W16(kFwd, 3, 2, 0xFFFF)},
     .prepare = Numbers,
     .key = "fwddnd.inf1.busy",
     .row = 3,
     .text = "70",
     .changed = {W16(kFwd, 3, 0, 0x7100), W(kFwd, 3, 4, 0xFF), W(kFwd, 3, 5, 0xFF)},
     .readBack = "70"},
    {.name = "an extension number stores its station code",
     .before = {W16(kFwd, 3, 0, 0x1100), W16(kFwd, 3, 2, 0xFFFF)},
     .prepare = Numbers,
     .key = "fwddnd.inf1.busy",
     .row = 3,
     .text = "102",
     .changed = {W16(kFwd, 3, 2, kJack1Code), W(kFwd, 3, 4, 0xFF), W(kFwd, 3, 5, 0xFF)},
     .readBack = "102"},
    {.name = "a number no station has changes nothing",
     .before = {W16(kFwd, 3, 0, 0x1100), W16(kFwd, 3, 2, 0xFFFF)},
     .prepare = Numbers,
     .key = "fwddnd.inf1.busy",
     .row = 3,
     .text = "103",
     .setResult = 20153,
     .readBack = "",
     .getResult = 20130},
    {.name = "an empty extension destination",
     .prepare = Numbers,
     .key = "fwddnd.inf1.all",
     .text = "",
     .setResult = 21001,
     .readBack = nullptr},
    {.name = "a letter in an extension number",
     .prepare = Numbers,
     .key = "fwddnd.inf1.noans",
     .text = "1A",
     .setResult = 21002,
     .readBack = nullptr},
    {.name = "an external number of ten digits",
     .before = {W16(kFwd, 4, 0, 0x1400)},
     .key = "fwddnd.inf1.co",
     .row = 4,
     .text = "0123456789",
     .changed =
         Join({{W16(kFwd, 4, 0, 0x140A)},
               Bytes(kFwd, 4, 4,
                     {0x23, 0xA1, 0x67, 0x45, 0xFF, 0x89, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}),
     .readBack = "0123456789"},
    {.name = "an external number of 25 digits",
     .key = "fwddnd.inf1.conoans",
     .text = "1234567890123456789012345",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20130},
    {.name = "ISDN DND for the day operator by day",
     .before = {C16(kOpExt, 0, 0, kJack1Code), C16(kOpExt, 1, 0, 0xFFFF), C16(kOpExt, 2, 0, 0xFFFF),
                C16(kOpExt, 3, 0, 0xFFFF)},
     .key = "fwddnd.isdndnd",
     .row = 2,
     .text = "1",
     .setResult = 20201,
     .readBack = "0"},
    {.name = "ISDN DND for the day operator by night",
     .before = {C16(kOpExt, 0, 0, kJack1Code), C16(kOpExt, 1, 0, 0xFFFF), C16(kOpExt, 2, 0, 0xFFFF),
                C16(kOpExt, 3, 0, 0xFFFF), C(kSysOpe, 0, 0, 1)},
     .key = "fwddnd.isdndnd",
     .row = 2,
     .text = "1",
     .changed = Join({{W16(kFwd, 2, 0, 0xC800), W16(kFwd, 2, 2, 0xFFFF)}, FreeDial(2)}),
     .readBack = "1"},
    // The text the converter shows for the flag is taken back unchanged: the record stays as it
    // was, also its forwarding, and also for an operator extension.
    {.name = "ISDN DND off while it is off is taken back unchanged",
     .before = {C16(kOpExt, 0, 0, 0xFFFF), C16(kOpExt, 2, 0, 0xFFFF), W16(kFwd, 0, 0, 0x1300),
                W16(kFwd, 0, 2, kJack1Code)},
     .key = "fwddnd.isdndnd",
     .text = "0",
     .readBack = "0"},
    {.name = "ISDN DND off for the day operator while it is off is taken back unchanged",
     .before = {C16(kOpExt, 0, 0, kJack1Code), C16(kOpExt, 1, 0, 0xFFFF), C16(kOpExt, 2, 0, 0xFFFF),
                C16(kOpExt, 3, 0, 0xFFFF)},
     .key = "fwddnd.isdndnd",
     .row = 2,
     .text = "0",
     .readBack = "0"},
    {.name = "ISDN DND off for the day operator while it is on",
     .before = {C16(kOpExt, 0, 0, kJack1Code), C16(kOpExt, 1, 0, 0xFFFF), C16(kOpExt, 2, 0, 0xFFFF),
                C16(kOpExt, 3, 0, 0xFFFF), W16(kFwd, 2, 0, 0xC800)},
     .key = "fwddnd.isdndnd",
     .row = 2,
     .text = "0",
     .setResult = 20201,
     .readBack = "1"},
    {.name = "type 0 while ISDN DND is on",
     .before = {W16(kFwd, 0, 0, 0xC800)},
     .key = "fwddnd.type",
     .text = "0",
     .setResult = 20202,
     .readBack = "1"},
};

// The type rows fix when the destination survives: it stays when the same type is typed again or
// DND is turned off, and is reset together with its digits when a forward type is left for another
// one, for DND or for none.
ZB_GOLDEN_TABLE(ForwardingGolden, kForwardingRows);

TEST(CheckExtFeatures, ForwardTypeNeedsItsDestination) {
  auto committed = std::make_unique<CSysData>();
  // Both images are owned here and handed over as raw pointers, so they are declared before the
  // mapper and outlive it.
  auto working = std::make_unique<CSysData>();
  CFieldMapper m;
  m.Init(committed.get(), working.get());
  // 0xFFFF is the empty destination. An extension without forwarding passes with it, as the first
  // check shows.
  for (int e = 0; e < 32; ++e)
    working->WriteWord(kFwd, e, 2, 0xFFFF);
  EXPECT_EQ(m.CheckExtFeatures(), 0);
  // The forwarding bit with kind 0. The check returns the bare 130, where GetText reports the same
  // lack as 20130.
  working->WriteWord(kFwd, 3, 0, 0x1000); // forward all calls, no destination
  EXPECT_EQ(m.CheckExtFeatures(), 130);
  working->WriteWord(kFwd, 3, 2, kJack1Code);
  EXPECT_EQ(m.CheckExtFeatures(), 0);
  // Kind 4 needs digits instead of a station, and the digit count in the low byte is 0.
  working->WriteWord(kFwd, 5, 0, 0x1400); // external number, no digits
  EXPECT_EQ(m.CheckExtFeatures(), 130);
  // Extension 5 has to pass again, or its 130 would hide the result for element 18.
  working->WriteWord(kFwd, 5, 0, 0x0000);
  EXPECT_EQ(m.CheckExtFeatures(), 0);
  // The same word that failed at element 5 passes here.
  working->WriteWord(kFwd, 18, 0, 0x1400); // ISDN ports are left out
  EXPECT_EQ(m.CheckExtFeatures(), 0);
}

} // namespace
