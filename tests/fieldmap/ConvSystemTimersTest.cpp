// System timers, administration codes and system options through the field mapper.

#include "tests/support/ConvGolden.h"

namespace {

using namespace golden;

// Element 0 of this item keeps one byte per timer, holding the shown value times the timer's
// scale: 3 is stored as 15. Reading divides without a remainder, so a stored 17 also shows 3. A
// store must keep the product inside a byte: 51 * 5 = 255 fits, while 60 * 5 = 300 would wrap to
// 300 - 256 = 44.
constexpr int kTime = 19;
// The rows use this layout of element 0: words 0 and 1 the system code, byte 4 the record bits,
// byte 6 the page length, byte 7 the skip count, word 4 the identification code, words 5 and 6 the
// user code. Byte offsets are twice the word number, hence 8, 10 and 12. A code starts with its
// digit count and is filled up with F: "1234" becomes 0x4123 0x4FFF, and seven digits fill all
// eight nibbles, so an eighth has no place.
constexpr int kAdm = 20;
// Byte 0 bit 6 (0x40) is the automatic day/night change, and byte 2 bits 7, 6 and 5 belong to door
// openers 1, 2 and 3. The other bits of a byte must survive a store: clearing opener 2 turns 0xE0
// into 0xA0, and mode 1 turns 0x41 into 0x01.
constexpr int kOpt = 21;
// Bit 0 of word 0 is the current day/night state. Its neighbour must stay, so mode 0 turns 0x0003
// into 0x0002. Mode 2 does not touch this item at all.
constexpr int kOpe = 128;

// The limits are in shown units, not stored ones. A new entry needs hi * scale of 255 at most,
// because the test casts the product to uint8_t.
struct TimerCase {
  const char* key;
  int off;
  int scale;
  // Both ends belong to the range. A lo of 0 makes the test try -1 as well.
  int lo, hi;
};
// Each timer's byte, scale and range.
constexpr TimerCase kTimers[] = {
    {"systime.trnscal", 0, 5, 3, 48},   {"systime.noanswr", 6, 5, 1, 12},
    {"systime.intcept", 7, 5, 0, 51},   {"systime.fstdgtc", 5, 1, 5, 120},
    {"systime.intdgtc", 4, 1, 5, 30},   {"systime.redlint", 15, 1, 3, 120},
    {"systime.timrem", 24, 1, 30, 240},
};

// A row without a text only reads; a row with one stores it first. Results are the mapper's
// messages: converter code 10 comes out as 20010 and 99 as 20099, but range and character errors
// come out as 21002. A refused store must read back the value from before it. Some rows pass a row
// number such as 4 or 9 and still expect element 0, since these settings exist once. The skip
// count 96 against page length 99 is both too large and too close, and its 20099 shows that the
// range is checked first.
const Row kSystemTimersRows[] = {
    {.name = "a scaled timer holds five times the value",
     .key = "systime.trnscal",
     .row = 4,
     .text = "3",
     .changed = {W(kTime, 0, 0, 15)},
     .readBack = "3"},
    {.name = "a scaled timer reads back divided",
     .before = {W(kTime, 0, 0, 17)},
     .key = "systime.trnscal",
     .row = 0,
     .readBack = "3"},
    {.name = "a value above the range gives 4",
     .before = {W(kTime, 0, 0, 15)},
     .key = "systime.trnscal",
     .row = 0,
     .text = "49",
     .setResult = 21002,
     .readBack = "3"},
    {.name = "a negative value counts as too large",
     .before = {W(kTime, 0, 24, 60)},
     .key = "systime.timrem",
     .row = 0,
     .text = "-1",
     .setResult = 21002,
     .readBack = "60"},
    {.name = "the intercept timer stops at 51, the most its byte holds",
     .key = "systime.intcept",
     .row = 0,
     .text = "51",
     .changed = {W(kTime, 0, 7, 255)},
     .readBack = "51"},
    {.name = "the intercept timer refuses 60 instead of storing 44",
     .before = {W(kTime, 0, 7, 50)},
     .key = "systime.intcept",
     .row = 0,
     .text = "60",
     .setResult = 21002,
     .readBack = "10"},
    {.name = "the intercept timer may be 0",
     .before = {W(kTime, 0, 7, 50)},
     .key = "systime.intcept",
     .row = 0,
     .text = "0",
     .changed = {W(kTime, 0, 7, 0)},
     .readBack = "0"},

    // Access codes: 4 to 7 digits, a split-digit field.
    {.name = "a system code of four digits",
     .key = "sysadm.sepasword",
     .row = 0,
     .text = "1234",
     .changed = {W16(kAdm, 0, 0, 0x4123), W16(kAdm, 0, 2, 0x4FFF)},
     .readBack = "1234"},
    {.name = "a system code of seven digits",
     .key = "sysadm.sepasword",
     .row = 0,
     .text = "1234567",
     .changed = {W16(kAdm, 0, 0, 0x7123), W16(kAdm, 0, 2, 0x4567)},
     .readBack = "1234567"},
    {.name = "a system code of three digits gives 10",
     .before = {W16(kAdm, 0, 0, 0x4123), W16(kAdm, 0, 2, 0x4FFF)},
     .key = "sysadm.sepasword",
     .row = 0,
     .text = "123",
     .setResult = 20010,
     .readBack = "1234"},
    {.name = "an empty text cannot clear the system code",
     .before = {W16(kAdm, 0, 0, 0x4123), W16(kAdm, 0, 2, 0x4FFF)},
     .key = "sysadm.sepasword",
     .row = 0,
     .text = "",
     .setResult = 20010,
     .readBack = "1234"},
    {.name = "eight digits are refused",
     .key = "sysadm.sepasword",
     .row = 0,
     .text = "12345678",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20001},
    {.name = "a character without a digit code",
     .key = "sysadm.sepasword",
     .row = 0,
     .text = "12x4",
     .setResult = 21002,
     .readBack = "",
     .getResult = 20001},
    {.name = "a stored count of 3 shows error 1",
     .before = {W16(kAdm, 0, 0, 0x3123)},
     .key = "sysadm.sepasword",
     .row = 0,
     .readBack = "",
     .getResult = 20001},
    {.name = "the user code in words 5 and 6",
     .key = "sysadm.usrpasword",
     .row = 0,
     .text = "4321",
     .changed = {W16(kAdm, 0, 10, 0x4432), W16(kAdm, 0, 12, 0x1FFF)},
     .readBack = "4321"},
    {.name = "a short user code gives 11",
     .key = "sysadm.usrpasword",
     .row = 0,
     .text = "12",
     .setResult = 20011,
     .readBack = "",
     .getResult = 20001},

    // Identification code: exactly four digits in word 4.
    {.name = "identification code",
     .key = "sysadm.chgshowid",
     .row = 0,
     .text = "12*#",
     .changed = {W16(kAdm, 0, 8, 0x12BC)},
     .readBack = "12*#"},
    {.name = "three characters give 3",
     .before = {W16(kAdm, 0, 8, 0x1234)},
     .key = "sysadm.chgshowid",
     .row = 0,
     .text = "123",
     .setResult = 21002,
     .readBack = "1234"},
    {.name = "a character without a digit code",
     .before = {W16(kAdm, 0, 8, 0x1234)},
     .key = "sysadm.chgshowid",
     .row = 0,
     .text = "12x4",
     .setResult = 21002,
     .readBack = "1234"},

    // Outgoing-record choice: byte 4 bit 1 (all calls) and bit 2 (toll calls only).
    {.name = "1 sets both bits",
     .before = {W(kAdm, 0, 4, 0x09)},
     .key = "sysadm.durout",
     .row = 0,
     .text = "1",
     .changed = {W(kAdm, 0, 4, 0x0F)},
     .readBack = "1"},
    {.name = "0 sets the record bit and clears toll only",
     .before = {W(kAdm, 0, 4, 0x04)},
     .key = "sysadm.durout",
     .row = 0,
     .text = "0",
     .changed = {W(kAdm, 0, 4, 0x02)},
     .readBack = "0"},
    {.name = "2 clears the record bit and leaves toll only",
     .before = {W(kAdm, 0, 4, 0x06)},
     .key = "sysadm.durout",
     .row = 0,
     .text = "2",
     .changed = {W(kAdm, 0, 4, 0x04)},
     .readBack = "2"},
    {.name = "an empty text counts as 1",
     .key = "sysadm.durout",
     .row = 0,
     .text = "",
     .changed = {W(kAdm, 0, 4, 0x06)},
     .readBack = "1"},

    // Page length and skip count.
    {.name = "the page length must be 4 above the skip count",
     .before = {W(kAdm, 0, 7, 10), W(kAdm, 0, 6, 66)},
     .key = "sysadm.pagelen",
     .row = 0,
     .text = "13",
     .setResult = 20009,
     .readBack = "66"},
    {.name = "a page length 4 above the skip count",
     .before = {W(kAdm, 0, 7, 10), W(kAdm, 0, 6, 66)},
     .key = "sysadm.pagelen",
     .row = 0,
     .text = "14",
     .changed = {W(kAdm, 0, 6, 14)},
     .readBack = "14"},
    {.name = "a page length below 4",
     .key = "sysadm.pagelen",
     .row = 0,
     .text = "3",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20001},
    {.name = "a page length of three characters",
     .key = "sysadm.pagelen",
     .row = 0,
     .text = "100",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20001},
    {.name = "a skip count too close to the page length",
     .before = {W(kAdm, 0, 6, 66)},
     .key = "sysadm.skip",
     .row = 0,
     .text = "63",
     .setResult = 20009,
     .readBack = "0"},
    {.name = "a skip count 4 below the page length",
     .before = {W(kAdm, 0, 6, 66)},
     .key = "sysadm.skip",
     .row = 0,
     .text = "62",
     .changed = {W(kAdm, 0, 7, 62)},
     .readBack = "62"},
    {.name = "a skip count above 95",
     .before = {W(kAdm, 0, 6, 99)},
     .key = "sysadm.skip",
     .row = 0,
     .text = "96",
     .setResult = 20099,
     .readBack = "0"},
    {.name = "a stored skip count above 95 shows error 1",
     .before = {W(kAdm, 0, 7, 96)},
     .key = "sysadm.skip",
     .row = 0,
     .readBack = "",
     .getResult = 20001},

    // Day/night mode: 2 the automatic change (item 21), else the current state (item 128).
    {.name = "mode 1 clears the automatic change and sets the state",
     .before = {W(kOpt, 0, 0, 0x41)},
     .key = "sysopt.dnchng",
     .row = 0,
     .text = "1",
     .changed = {W(kOpt, 0, 0, 0x01), W16(kOpe, 0, 0, 0x0001)},
     .readBack = "1"},
    {.name = "mode 0 clears the state bit only",
     .before = {W16(kOpe, 0, 0, 0x0003)},
     .key = "sysopt.dnchng",
     .row = 0,
     .text = "0",
     .changed = {W16(kOpe, 0, 0, 0x0002)},
     .readBack = "0"},
    {.name = "mode 2 sets the automatic change and leaves the state",
     .before = {W16(kOpe, 0, 0, 0x0001)},
     .key = "sysopt.dnchng",
     .row = 0,
     .text = "2",
     .changed = {W(kOpt, 0, 0, 0x40)},
     .readBack = "2"},
    {.name = "mode 3 is refused",
     .key = "sysopt.dnchng",
     .row = 0,
     .text = "3",
     .setResult = 20099,
     .readBack = "0"},

    // Door-opener bits: byte 2 bits 7, 6, 5.
    {.name = "door opener 1",
     .key = "sysopt.doorco1",
     .row = 9,
     .text = "1",
     .changed = {W(kOpt, 0, 2, 0x80)},
     .readBack = "1"},
    {.name = "door opener 3 takes the lowest bit",
     .key = "sysopt.doorco3",
     .row = 0,
     .text = "3",
     .changed = {W(kOpt, 0, 2, 0x20)},
     .readBack = "1"},
    {.name = "door opener 2 cleared",
     .before = {W(kOpt, 0, 2, 0xE0)},
     .key = "sysopt.doorco2",
     .row = 0,
     .text = "2",
     .changed = {W(kOpt, 0, 2, 0xA0)},
     .readBack = "0"},
};

} // namespace

ZB_GOLDEN_TABLE(SystemTimersGolden, kSystemTimersRows);

// Every timer at both ends of its range and just outside it; the neighbouring bytes stay.
TEST(SystemTimersRanges, EachTimerAcceptsItsRangeOnly) {
  // The loop builds its rows from kTimers, so a timer added there is tested at its limits without
  // further code.
  for (const TimerCase& t : kTimers) {
    // For the first timer this gives 3, 48, 2 and 49. For the one that ends at 51 the upper
    // outside value is 52, whose product 260 no longer fits a byte.
    for (int v : {t.lo, t.hi, t.lo - 1, t.hi + 1}) {
      const bool inside = v >= t.lo && v <= t.hi;
      // A named string, because r.text takes its pointer and RunRow reads it later; a temporary
      // would be gone by then.
      const std::string text = std::to_string(v);
      Row r;
      r.name = t.key;
      // The byte starts at 1, which no accepted value produces: the products here are 0 or at
      // least 3. An accepted store is therefore a visible change, and a refused one can be told
      // from a stored 0.
      r.before = {W(kTime, 0, t.off, 1)};
      r.key = t.key;
      r.text = text.c_str();
      // Too small and too large give the same code.
      r.setResult = inside ? 0 : 21002;
      if (inside)
        r.changed = {W(kTime, 0, t.off, static_cast<uint8_t>(v * t.scale))};
      // After a refusal the starting byte 1 is read: 1 / 5 shows "0" and 1 / 1 shows "1". Both can
      // lie below the timer's lo, so reading must not apply the range check that storing does.
      const std::string back = std::to_string(inside ? v : 1 / t.scale);
      r.readBack = back.c_str();
      // All values share one TEST, so the trace is what tells which key and value failed.
      SCOPED_TRACE(std::string(t.key) + " " + text);
      RunRow(r);
    }
  }
}
