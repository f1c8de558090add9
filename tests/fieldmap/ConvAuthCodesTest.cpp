// Trunk authorisation codes through the field mapper.

#include "tests/support/ConvGolden.h"

namespace {

using namespace golden;

// Sets and reads trunk authorisation codes by key, row and text and compares the stored units with
// the expected ones. Table rows 0 to 7 use eight items in a row from 234, so row 7 is item 241.
// Port n owns elements 2(n-1) and 2(n-1)+1: a set writes both, a read takes the first.
constexpr int kAuthTable1 = 234;

// Builds the expected units of one element: the digit count at offset 1 and ten code bytes from
// offset 2. The dial bytes are given in stored order, low byte first, so "1234" is 0x34, 0x12.
std::vector<Unit> Code(int item, int e, uint8_t n, std::vector<uint8_t> dial) {
  // Ten bytes hold the twenty digits allowed; 0xFF fills the unused places.
  dial.resize(10, 0xFF);
  return Join({{W(item, e, 1, n)}, Bytes(item, e, 2, dial)});
}

// Set results differ by cause: 20099 for too many digits or a row without a table, 21002 for a
// wrong character. A stored count of 21 fails on reading with 20001.
const Row kAuthCodesRows[] = {
    {.name = "port 3 at row 0 is element 4 of table 1; both ports of the pair are written",
     .before = {W(kAuthTable1, 4, 0, 0x5A), W(kAuthTable1, 5, 0, 0xA5)},
     .key = "authcod.port3",
     .row = 0,
     .text = "1234",
     .changed =
         Join({Code(kAuthTable1, 4, 4, {0x34, 0x12}), Code(kAuthTable1, 5, 4, {0x34, 0x12})}),
     .readBack = "1234"},
    {.name = "row 7 is table 8",
     .key = "authcod.port1",
     .row = 7,
     .text = "0*#",
     .changed = Join(
         {Code(kAuthTable1 + 7, 0, 3, {0xCF, 0xAB}), Code(kAuthTable1 + 7, 1, 3, {0xCF, 0xAB})}),
     .readBack = "0*#"},
    {.name = "twenty digits fill the code",
     .key = "authcod.port4",
     .row = 2,
     .text = "12345678901234567890",
     .changed = Join({Code(kAuthTable1 + 2, 6, 20,
                           {0x34, 0x12, 0x78, 0x56, 0x12, 0x9A, 0x56, 0x34, 0x9A, 0x78}),
                      Code(kAuthTable1 + 2, 7, 20,
                           {0x34, 0x12, 0x78, 0x56, 0x12, 0x9A, 0x56, 0x34, 0x9A, 0x78})}),
     .readBack = "12345678901234567890"},
    {.name = "21 digits are refused",
     .key = "authcod.port2",
     .text = "123456789012345678901",
     .setResult = 20099,
     .readBack = ""},
    {.name = "a letter is no dial digit",
     .key = "authcod.port2",
     .text = "12A",
     .setResult = 21002,
     .readBack = ""},
    {.name = "an empty code: count 0 and 0xFF bytes in both ports",
     .before = Join({Code(kAuthTable1, 2, 2, {0x12}), Code(kAuthTable1, 3, 2, {0x12})}),
     .key = "authcod.port2",
     .text = "",
     .changed = Join({Code(kAuthTable1, 2, 0, {}), Code(kAuthTable1, 3, 0, {})}),
     .readBack = ""},
    {.name = "the second port of a pair is never shown",
     .before = Code(kAuthTable1, 5, 2, {0x12}),
     .key = "authcod.port3",
     .readBack = ""},
    {.name = "a stored count above 20",
     .before = {W(kAuthTable1, 0, 1, 21)},
     .key = "authcod.port1",
     .readBack = "",
     .getResult = 20001},
    {.name = "row 8 names no table",
     .key = "authcod.port1",
     .row = 8,
     .text = "1",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20099},
};

ZB_GOLDEN_TABLE(AuthCodesGolden, kAuthCodesRows);

} // namespace
