#pragma once
// The key dispatch of the field mapper: finding a key's entry in the ordered key table and working
// out the converter's index arguments from the grid row and the key. Plain functions, shared by
// the read and the write direction.

#include "fieldmap/ConverterRegistry.h"
#include "fieldmap/KeyTable.h"

#include <string_view>

// A key's number in the manner of atoi: leading blanks, an optional sign, then decimal digits; the
// first other character ends it and no digits give 0. Saturates instead of overflowing.
long long ReadKeyNumber(std::string_view s);

// Port index of a screen port row: rows 0 to 13 give 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 18
// and 20 and result 0; any other row gives 99 and leaves `index` unchanged.
int PortIndexOfRow(long long row, int& index);

// The parts of a CLIP/COLP key after "clipcolp ": a port word ("JACK1-1 " ... "JACK8-1 ",
// "ISDN2 ", "ISDN3 "), "CLIP " or "COLP ", then "Business" or "Private". Gives the port's table
// row and the record 4 x row + 2 x (COLP) + (Private); 99 when a word is missing.
int ParseClipColpKeyRest(long long row, std::string_view rest, int& tableRow, long long& record);

struct KeyMatch {
  const KeyTest* test = nullptr; // null: no entry matches
  long long n = 0;               // the number of a prefix key
};

// The first entry serving `side` that matches `key` (byte for byte, case-sensitive).
KeyMatch FindKeyTest(std::string_view key, KeySide side);

// Index arguments of a matched entry for the grid row; 0, or the code that ends the call (99 for
// a failed port lookup, an unparsable CLIP/COLP key or an index outside the entry's bounds; 1 for
// the get side of an entry that says so). `args.image` is left for the caller to set.
int ResolveKeyArgs(const KeyMatch& m, std::string_view key, int row, KeySide side, ConvArgs& args);
