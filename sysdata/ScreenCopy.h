#pragma once
// Tables of the copies between the working and the committed image: which copy ids each screen
// moves, the fixed parts of items that part ids name, and the key lists whose digit entries are
// re-allocated on the way.

#include <cstdint>
#include <span>

constexpr int kLastScreen = 61; // screens 1 to 61; -1 means every item

// A copy id of the form part x 1000 + item: some elements of one item, whole or only some bits
// of some of their 16-bit words.
struct PartCopyDef {
  struct Range {
    int first;
    int last; // -1: the range is not used
  };
  struct WordMask {
    int offset;    // byte offset of the word inside the element
    uint16_t mask; // the bits copied
  };
  int ids[2]; // the copy ids with this effect (0: none)
  int item;
  Range elements[2];
  bool flagPairs; // the masked bits are pairs of bits that hold one on/off setting each
  int wordCount;  // 0: whole elements
  WordMask words[4];
};

// A copy id that moves a key list together with its digit entries.
struct KeyListCopyDef {
  int ids[2];
  int item;
  int refs; // key words in the list
};

std::span<const PartCopyDef> PartCopyTable();
std::span<const KeyListCopyDef> KeyListCopyTable();

// The copy ids of a screen in copy order: committing (working into committed) or refreshing
// (committed into working). Empty for a screen without a list (0, 3, 7) or out of 0 to 61.
std::span<const int> ScreenCopyList(int screen, bool committing);
