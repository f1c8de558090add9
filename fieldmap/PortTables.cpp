/*
 * Translates between 16-bit station codes, table indices and screen ports, and searches a CSysData
 * image for marked stations and duplicate keys. A code's index is simply its position in a
 * constant table, so lookups by code scan through Find and lookups by index go through the bounds
 * check in Get; reordering a table renumbers its stations. The image searches read their words
 * afresh on each call and keep no state. MatchPrefixList stands apart: it consumes words from the
 * front of a text, so repeated calls parse a key piece by piece.
 */
#include "fieldmap/PortTables.h"

#include "sysdata/SysData.h"

#include <span>

namespace {

// Station codes by physical index: jacks 0-7 with sub-ports 0 and 1, then ISDN ports 0-2.
constexpr uint16_t kPhysCodes[kPhysIndices] = {
    0x0100, 0x0101, 0x0108, 0x0109, 0x0110, 0x0111, 0x0118, 0x0119, 0x0120, 0x0121, 0x0128,
    0x0129, 0x0130, 0x0131, 0x0138, 0x0139, 0x0400, 0x0401, 0x0408, 0x0409, 0x0440, 0x0441};
// Cuts kPhysCodes down to its leading jack codes, which keeps ISDN codes out of the jack lookups.
constexpr int kJackIndices = 16;
// Repeats the last six entries of kPhysCodes, so the two must change together.
constexpr uint16_t kIsdnCodes[6] = {0x0400, 0x0401, 0x0408, 0x0409, 0x0440, 0x0441};
constexpr uint16_t kFloatCodes[kFloatIndices] = {
    0x2080, 0x2081, 0x2300, 0x2301, 0x2240, 0x22C0, 0x22C1, 0x22C2, 0x22C3, 0x22C4,
    0x22C5, 0x22C6, 0x22C7, 0x22C8, 0x22C9, 0x22CA, 0x22CB, 0x22CC, 0x22CD, 0x22CE,
    0x22CF, 0x22D0, 0x22D1, 0x22D2, 0x22D3, 0x22D4, 0x22D5, 0x22D6, 0x22D7, 0x22D8,
    0x22D9, 0x22DA, 0x22DB, 0x22DC, 0x22DD, 0x22DE, 0x22DF, 0x2340};
constexpr uint16_t kPhantomCodes[kPhantomIndices] = {0x4000, 0x4001, 0x4002, 0x4003, 0x4004, 0x4005,
                                                     0x4006, 0x4007, 0x4008, 0x4009, 0x400A, 0x400B,
                                                     0x400C, 0x400D, 0x400E, 0x400F};
// From screen port 8 on, only even physical indices appear, one per jack or ISDN port; index 16
// has no screen port.
constexpr uint16_t kScreenPortPhys[kScreenPorts] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 18, 20};

constexpr int kVmStnItem = 53;
constexpr int kDssConItem = 73;
constexpr int kDssConRecords = 4;
constexpr int kCoKeyItem = 76;
constexpr int kCoKeysPerExt = 24;
// FindTwin scans whole groups, so a total must be a multiple of its group size: 192 is 8 groups of
// 24, and 528 is 8 of 66.
constexpr int kCoKeys = 192;
constexpr int kDssKeyItem = 78;
constexpr int kDssKeysPerConsole = 66;
constexpr int kDssKeys = 528;

int Find(std::span<const uint16_t> table, uint16_t code, uint16_t* index) {
  for (size_t n = 0; n < table.size(); ++n) {
    if (table[n] == code) {
      *index = static_cast<uint16_t>(n);
      return 0;
    }
  }
  return 98;
}

// The caller passes the failure code because screen ports report 99 while the index tables report
// 98.
int Get(std::span<const uint16_t> table, int index, uint16_t* value, int failure) {
  if (index < 0 || static_cast<size_t>(index) >= table.size()) {
    return failure;
  }
  *value = table[index];
  return 0;
}

// The result of ReadWord is not passed on; w starts at 0, so a read that stores nothing counts as
// the word 0, which has type 0.
uint16_t KeyWord(const CSysData& image, int item, int index) {
  uint16_t w = 0;
  image.ReadWord(item, index, 0, &w);
  return w;
}

// The type is the top six bits: 0x0400 gives 1, and anything below 0x0400 gives 0.
int KeyType(uint16_t w) {
  return w >> 10;
}

// Scans the group of keyIndex in ascending index, skipping keyIndex itself.
template <typename Match>
int FindTwin(const CSysData& image, int item, int perGroup, int total, int keyIndex, int* twin,
             Match match) {
  if (keyIndex < 0 || keyIndex >= total) {
    return 0;
  }
  const uint16_t key = KeyWord(image, item, keyIndex);
  // Integer division finds the group's start: key 50 with 24 per group gives 48, so keys 48 to 71
  // are scanned.
  const int first = perGroup * (keyIndex / perGroup);
  for (int n = first; n < first + perGroup; ++n) {
    // The candidate's word goes first and the given key's second; the matchers test the type of
    // the first only.
    if (n != keyIndex && match(KeyWord(image, item, n), key)) {
      *twin = n;
      return 1;
    }
  }
  return 0;
}

int IsConsoleWord(const CSysData& image, uint16_t code, int word) {
  for (int r = 0; r < kDssConRecords; ++r) {
    uint16_t w = 0;
    // The read's result is tested before the comparison, so a failed read cannot match code 0
    // through the initial w.
    if (image.ReadWord(kDssConItem, r, 2 * word, &w) && w == code) {
      return 1;
    }
  }
  return 0;
}

} // namespace

int FindJackByCode(uint16_t code, uint16_t* jack) {
  uint16_t index = 0;
  // Two neighbouring entries belong to one jack, so halving the position gives it: 0x0109 is at 3,
  // hence jack 1.
  if (Find(std::span(kPhysCodes, kJackIndices), code, &index) != 0) {
    return 98;
  }
  *jack = static_cast<uint16_t>(index / 2);
  return 0;
}

int GetJackCode(int jack, uint16_t* code) {
  if (jack < 0 || jack >= kJacks) {
    return 99;
  }
  *code = kPhysCodes[2 * jack];
  return 0;
}

int FindIsdnPortByCode(uint16_t code, uint16_t* port) {
  uint16_t index = 0;
  if (Find(kIsdnCodes, code, &index) != 0) {
    return 98;
  }
  *port = static_cast<uint16_t>(index / 2);
  return 0;
}

int FindPhysIndexByCode(uint16_t code, uint16_t* index) {
  return Find(kPhysCodes, code, index);
}

int GetPortPhysIndex(int port, uint16_t* index) {
  return Get(kScreenPortPhys, port, index, 99);
}

// Unlike FindPhysIndexByCode, this rejects ISDN codes: 0x0400 gives 98 here but index 16 there.
int FindJackIndexByCode(uint16_t code, uint16_t* index) {
  return Find(std::span(kPhysCodes, kJackIndices), code, index);
}

int GetJackIndexCode(int index, uint16_t* code) {
  return Get(std::span(kPhysCodes, kJackIndices), index, code, 98);
}

int GetPhysIndexCode(int index, uint16_t* code) {
  return Get(kPhysCodes, index, code, 98);
}

int FindFloatIndexByCode(uint16_t code, uint16_t* index) {
  return Find(kFloatCodes, code, index);
}

int GetFloatIndexCode(int index, uint16_t* code) {
  return Get(kFloatCodes, index, code, 98);
}

int FindPhantomIndexByCode(uint16_t code, uint16_t* index) {
  return Find(kPhantomCodes, code, index);
}

int GetPhantomIndexCode(int index, uint16_t* code) {
  return Get(kPhantomCodes, index, code, 98);
}

// The result has three values, so a caller must compare with 1; 99 for a code that is no jack
// would also count as true.
int IsVmJack(const CSysData& image, uint16_t code) {
  uint16_t jack = 0;
  if (FindJackByCode(code, &jack) != 0) {
    return 99;
  }
  uint16_t mask = 0;
  image.ReadWord(kVmStnItem, 0, 0, &mask);
  // Bit 0 stands for jack 0: a mask of 0x0005 marks jacks 0 and 2.
  return (mask >> jack) & 1;
}

int IsDssConsoleJack(const CSysData& image, uint16_t code) {
  return IsConsoleWord(image, code, 0);
}

int IsDssPairJack(const CSysData& image, uint16_t code) {
  return IsConsoleWord(image, code, 1);
}

// The given key's own type is not tested and bits 6 to 9 are ignored, so a key holding 0x0405
// finds a twin in 0x0005 or 0x0045.
int FindCoLineKeyTwin(const CSysData& image, int keyIndex, int* twin) {
  return FindTwin(
      image, kCoKeyItem, kCoKeysPerExt, kCoKeys, keyIndex, twin,
      [](uint16_t w, uint16_t key) { return KeyType(w) == 0 && (w & 0x3F) == (key & 0x3F); });
}

// Whole words must be equal, so a given key of another type than 1 finds no twin.
int FindCoKeyTwin(const CSysData& image, int keyIndex, int* twin) {
  return FindTwin(image, kCoKeyItem, kCoKeysPerExt, kCoKeys, keyIndex, twin,
                  [](uint16_t w, uint16_t key) { return KeyType(w) == 1 && w == key; });
}

int FindDssKeyTwin(const CSysData& image, int keyIndex, int* twin) {
  return FindTwin(image, kDssKeyItem, kDssKeysPerConsole, kDssKeys, keyIndex, twin,
                  [](uint16_t w, uint16_t key) { return KeyType(w) == 1 && w == key; });
}

int MatchPrefixList(const char* const* list, std::string& text, int* index) {
  // A null list gives 99 like an empty one. The first match wins, so an entry that begins a longer
  // one must come after it.
  for (int n = 0; list != nullptr && list[n] != nullptr; ++n) {
    const std::string_view entry = list[n];
    if (text.compare(0, entry.size(), entry) == 0) {
      text.erase(0, entry.size());
      *index = n;
      return 0;
    }
  }
  return 99;
}
