#pragma once
// Shared pieces of the flexible-key converters: the four key lists (CO keys, PF keys, console DSS
// keys, console PF keys), key words, the target texts and the information converters common to
// several lists.

#include "fieldmap/DigitTable.h"
#include "fieldmap/FieldMapper.h"
#include "sysdata/SysData.h"

#include <cstdint>

namespace keys {

constexpr uint16_t kNoInfo = 0x3FF;
constexpr uint16_t kNoFunction = 0x0BFF; // type 2 without a number: the screen's 99
constexpr uint16_t kExempt = 99;         // mark of a key the check skips

// One key list and the mapper's scratch arrays for it (flags may be null).
struct KeyList {
  int item;
  int count;
  uint16_t* marks;
  uint16_t* flags;
};

KeyList CoKeys(CFieldMapper& m);
KeyList PfKeys(CFieldMapper& m);
KeyList DssKeys(CFieldMapper& m);
KeyList DssPfKeys(CFieldMapper& m);

inline bool ReadKey(const CSysData& image, const KeyList& l, int k, uint16_t& w) {
  return k >= 0 && k < l.count && image.ReadWord(l.item, k, 0, &w);
}
inline bool WriteKey(CSysData& image, const KeyList& l, int k, uint16_t w) {
  return k >= 0 && k < l.count && image.WriteWord(l.item, k, 0, w);
}

// Where a key's target text comes from.
enum class Target { Phys, Jack, VmJack, Group, Phantom };
// The target's text: 0 and the text (possibly empty), or 99 for a failed station lookup, or the
// code of the group or phantom text.
int TargetText(CFieldMapper& m, const CSysData& image, Target kind, int index, char* text);

// Stores text as the number of a key through the digit table: the key's own entry when its type
// holds one, else a new entry. 0 and the entry, or the digit table's code.
int StoreKeyDigits(CFieldMapper& m, uint16_t w, const char* text, uint16_t& entry);

// Information cells shared by CO and DSS keys (dss: a lookup that yields an empty text shows
// an empty text with 0 instead of 130).
int GetTargetInfo(CFieldMapper& m, const CSysData& image, const KeyList& l, int k, int feature,
                  bool dss, char* text);
int SetTargetInfo(CFieldMapper& m, const KeyList& l, int k, int feature, bool dss,
                  const char* text);
// Information cells of the PF and console PF keys.
int GetPfInfo(CFieldMapper& m, const CSysData& image, const KeyList& l, int k, int feature,
              char* text);
int SetPfInfo(CFieldMapper& m, const KeyList& l, int k, int feature, const char* text);

} // namespace keys
