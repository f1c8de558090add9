// Flexible key programming: the type cells of the four key lists, the one-touch numbers of the
// PF keys, and the marks and checks that keep incomplete keys from being committed. A key word
// holds the type in bits 10-15 and its information in bits 0-9; the screen shows "99" for a key
// without function (type 2 without a number) and 30 + sub-type for the sub-typed type 23.
// messages: 20001 20099 20130 21002

#include "fieldmap/converters/FlexibleKeys.h"
#include "fieldmap/converters/CellFields.h"

#include <algorithm>

using namespace cells;

namespace keys {

// Turns the type cells of four key lists into key words and back, and tracks which keys are still
// incomplete. A setter edits the work image through StoreType and resets the key's mark and flag;
// a getter reads whichever image it is given, yet may also set a mark in the mapper. Marks
// separate keys without function from keys that still owe a number, and flags separate a chosen
// group from all-ones filler. The Mark methods rebuild both arrays from the work image, and the
// Check methods rely on them, so the arrays must be current before a check.
KeyList CoKeys(CFieldMapper& m) {
  return {76, 192, m.m_coKeyMarks, m.m_coKeyFlags};
}
KeyList PfKeys(CFieldMapper& m) {
  return {77, 384, m.m_pfKeyMarks, nullptr};
}
KeyList DssKeys(CFieldMapper& m) {
  return {78, 528, m.m_dssKeyMarks, m.m_dssKeyFlags};
}
KeyList DssPfKeys(CFieldMapper& m) {
  return {79, 128, m.m_dssPfKeyMarks, nullptr};
}

} // namespace keys

using namespace keys;

namespace {

// Carries its sub-type in bits 0-4 and a second number in bits 5-9. The accept functions refuse a
// typed 23; it is entered as 30 plus the sub-type.
constexpr int kSubTyped = 23;
// Shown as 40. Bits 5-9 count as its group only while the key's flag is 1.
constexpr int kGroupSubType = 10;
// Shown as 41, and the highest sub-type CheckSubTyped admits. Here 31 in bits 5-9 means no number
// yet.
constexpr int kDoorSubType = 11;

// Refuses 7, 23-25, 27-29 and 36. Since 30-35 and 37-41 stand for sub-types 0-5 and 7-11 of type
// 23, sub-type 6 cannot be typed.
bool CoTypeAccepted(long long n) {
  return (n >= 0 && n <= 6) || (n >= 8 && n <= 22) || n == 26 || (n >= 30 && n <= 35) ||
         (n >= 37 && n <= 41) || n == 99;
}
// Apart from 2 and 99, these numbers must stay in step with kBare in GetPfType: a type accepted
// here but absent there would be stored and then answered with 1 when it is read back without
// information.
bool PfTypeAccepted(long long n) {
  switch (n) {
  case 2:
  case 4:
  case 5:
  case 6:
  case 9:
  case 10:
  case 11:
  case 19:
  case 22:
  case 99:
    return true;
  default:
    return false;
  }
}
// Paired in the same way with kBare in GetDssKeyType. Compared with the CO list, 0, 8, 12, 13, 18
// and 26 are refused as well.
bool DssTypeAccepted(long long n) {
  return (n >= 1 && n <= 6) || n == 9 || n == 10 || n == 11 || (n >= 14 && n <= 17) ||
         (n >= 19 && n <= 22) || (n >= 30 && n <= 35) || (n >= 37 && n <= 41) || n == 99;
}

// Writes a type cell's number and returns 0.
int ShowType(char* text, int type) {
  WriteDecimal(text, type);
  return 0;
}

// "Shown type" of a key that names a target: the type while the target has a text, else "99".
int ShowTargetType(CFieldMapper& m, const CSysData& image, Target kind, int index, int type,
                   char* text) {
  // Zeroed, so a lookup that returns 0 without writing anything counts as a target without text.
  char target[kCellTextSize] = {};
  if (const int rc = TargetText(m, image, kind, index, target); rc != 0)
    return rc;
  return ShowType(text, target[0] != '\0' ? type : 99);
}

// Type 23: 30 + sub-type; a group forwarding key with its group set shows "99" while the group
// has no number.
int ShowSubTyped(CFieldMapper& m, const CSysData& image, uint16_t w, bool flag, char* text) {
  const int s = w & 31;
  // Without the flag, bits 5-9 may be just the filler from StoreType, so 40 is shown without a
  // lookup. With it, 0x5C6A is sub-type 10 with group 3 and shows 40 or 99, depending on the
  // group's text.
  if (s == kGroupSubType && flag)
    return ShowTargetType(m, image, Target::Group, (w >> 5) & 31, 30 + s, text);
  return ShowType(text, 30 + s);
}

// Steps shared by the type setters: the number of a digit type is kept when the same type is
// typed again, else its entry goes back to the table; then the new word, mark and flag.
int StoreType(CFieldMapper& m, const KeyList& l, int k, long long n, bool lineDefault) {
  CSysData& work = *m.m_pWorkData;
  uint16_t w = 0;
  if (!ReadKey(work, l, k, w))
    return 99;
  const int t = KeyWordType(w);
  uint16_t i = KeyWordInfo(w);
  // Information survives only when a digit type is typed over itself. Typing any other type again
  // clears what the key held.
  if (!KeyTypeHasDigits(static_cast<int>(n)) || n != t) {
    // The old entry is released while the word still names it, and a failed release returns 99
    // with the key unchanged. kNoInfo names no entry, so there is nothing to release.
    if (KeyTypeHasDigits(t) && i < kNoInfo && FreeDigitEntry(work, i) != 0)
      return 99;
    i = kNoInfo;
  }
  // With i at 0x3FF, a typed 1 becomes 0x07FF and 40 becomes 0x5FEA: type 23, ones in bits 5-9 as
  // filler, sub-type 10. With lineDefault, 0 becomes 0x027F: bits 6-8 start at 1, while bits 0-5
  // stay 63, which CheckCoKeys takes as not filled in.
  uint16_t nw = 0;
  if (n == 99)
    nw = kNoFunction;
  else if (n >= 30)
    nw = static_cast<uint16_t>((kSubTyped << 10) | 0x3E0 | (n - 30));
  else if (lineDefault && (n == 0 || n == 8))
    nw = static_cast<uint16_t>((n << 10) | ((i & ~0x180u) | 0x40));
  else
    nw = static_cast<uint16_t>((n << 10) | i);
  if (!WriteKey(work, l, k, nw))
    return 99;
  // A typed 99 and a typed 2 without a number leave the same word, 0x0BFF. The mark tells them
  // apart: 0 makes the check ask for the number, kExempt lets the key pass.
  l.marks[k] = n == 99 ? kExempt : 0;
  // A new type drops the group flag, so type 12 and sub-type 10 stay incomplete for the check
  // until the flag is set again.
  if (l.flags)
    l.flags[k] = 0;
  return 0;
}

// Type cell of the PF and console PF keys.
int GetPfType(CFieldMapper& m, const CSysData& image, const KeyList& l, int k, char* text) {
  uint16_t w = 0;
  if (!ReadKey(image, l, k, w))
    return 99;
  const int t = KeyWordType(w);
  if (t < 2 || t > 22)
    return 1;
  if (KeyWordInfo(w) != kNoInfo) {
    if (KeyTypeHasDigits(t))
      return ShowType(text, t);
    if (t != 10)
      return 1;
    // Reached when bits 8-9 are not both set, as in 0x29FF. The low byte is the index, and 0xFF
    // there means no target; 0x2805 looks up index 5.
    if ((w & 0xFF) == 0xFF)
      return ShowType(text, 99);
    return ShowTargetType(m, image, Target::VmJack, w & 0xFF, 10, text);
  }
  if (w == kNoFunction) {
    // Showing the key also records its exemption in the mapper, whichever image was read.
    l.marks[k] = kExempt;
    return ShowType(text, 99);
  }
  // Types 4, 5, 6, 9, 10, 11, 19 and 22 with all information bits set. Type 2 in that state was
  // already answered above as 99.
  static const uint16_t kBare[] = {0x13FF, 0x17FF, 0x1BFF, 0x27FF, 0x2BFF, 0x2FFF, 0x4FFF, 0x5BFF};
  if (std::find(std::begin(kBare), std::end(kBare), w) == std::end(kBare))
    return 1;
  return ShowType(text, t);
}

int SetPfType(CFieldMapper& m, const KeyList& l, int k, const char* text) {
  const long long n = TextValue(text);
  return PfTypeAccepted(n) ? StoreType(m, l, k, n, false) : 99;
}

// Starts both arrays afresh from the stored words, so earlier typing no longer counts: 0x0BFF is
// exempt here even if it came from a typed 2.
void MarkNoFunction(CFieldMapper& m, const KeyList& l) {
  std::fill(l.marks, l.marks + l.count, 0);
  if (l.flags)
    std::fill(l.flags, l.flags + l.count, 0);
  for (int k = 0; k < l.count; ++k) {
    uint16_t w = 0;
    // The result is not tested; a failed read leaves w at 0, which sets neither mark nor flag.
    ReadKey(*m.m_pWorkData, l, k, w);
    if (w == kNoFunction)
      l.marks[k] = kExempt;
    // A stored key of sub-type 10 is taken to have its group, because the word alone cannot tell
    // group 31 from the filler.
    if (l.flags && KeyWordType(w) == kSubTyped && (w & 31) == kGroupSubType)
      l.flags[k] = 1;
  }
}

// The check of a type-23 key: 0, 130 or 99.
int CheckSubTyped(uint16_t w, uint16_t flag) {
  // Must come first: the low bits of 0x5FFF read as sub-type 31, which would give 99 instead of
  // 130.
  if (KeyWordInfo(w) == kNoInfo)
    return 130;
  const int s = w & 31;
  if (s > kDoorSubType)
    return 99;
  if (s == kGroupSubType && flag == 0)
    return 130;
  // A freshly typed 41 is 0x5FEB with 31 in bits 5-9 and gives 130; 0x5C4B, with 2 there, passes.
  if (s == kDoorSubType && ((w >> 5) & 31) == 31)
    return 130;
  return 0;
}

// Walks a list from key 0 and returns the first code `check` gives a key that is not exempt.
template <class F> int CheckList(CFieldMapper& m, const KeyList& l, F check) {
  for (int k = 0; k < l.count; ++k) {
    // The mark is looked at before the word, so an exempt key is not even read. As the walk ends
    // at the first code, a later gap is reported only once the earlier one is filled.
    if (l.marks[k] == kExempt)
      continue;
    uint16_t w = 0;
    if (!ReadKey(*m.m_pWorkData, l, k, w))
      return 99;
    if (const int rc = check(w, l.flags ? l.flags[k] : 0); rc != 0)
      return rc;
  }
  return 0;
}

// Information is required only for digit types and type 10; the other types are complete with all
// ones.
int CheckPfList(CFieldMapper& m, const KeyList& l) {
  return CheckList(m, l, [](uint16_t w, uint16_t) {
    const int t = KeyWordType(w);
    return (KeyTypeHasDigits(t) || t == 10) && KeyWordInfo(w) == kNoInfo ? 130 : 0;
  });
}

// The key of a PF one-touch cell: rows 10 and 11 both show key 11 of the extension.
int SpeedDialKey(int ext, int row) {
  // Twelve keys per extension: for extension 2, row 3 is key 27 and row 10 is key 35. Offset 10 is
  // passed over. The 384 PF keys cover extensions 0-31, and ReadKey refuses an index beyond them.
  return ext * 12 + (row == 10 ? 11 : row);
}

} // namespace

int CFieldMapper::GetCoKeyType(const CSysData& image, int key, char* text) {
  const KeyList l = CoKeys(*this);
  uint16_t w = 0;
  if (!ReadKey(image, l, key, w))
    return 99;
  const int t = KeyWordType(w);
  const uint16_t i = KeyWordInfo(w);
  // Read only after ReadKey has refused a key outside the list, which keeps the array index in
  // range.
  const bool flag = m_coKeyFlags[key] == 1;
  // Type 12 with its flag set goes on to the lookup even with all ones, because 0x33FF then means
  // group 31.
  if (i == kNoInfo && !(t == 12 && flag)) {
    if (t > 26 || t == 7 || t == 24 || t == 25)
      return 1;
    if (t == 2) {
      m_coKeyMarks[key] = kExempt;
      return ShowType(text, 99);
    }
    // 0x5FFF shows 30 + 31 = 61, a type 23 whose sub-type is not filled in.
    return ShowType(text, t == kSubTyped ? 30 + (w & 31) : t);
  }
  const int low = w & 0xFF;
  switch (t) {
  case 0:
  case 2:
  case 8:
  case 19:
  case 22:
  case 26:
    return ShowType(text, t);
  case 1:
    // Only the low byte is the index, and 0xFF there means no target, whatever bits 8-9 hold.
    return low < 0xFF ? ShowTargetType(*this, image, Target::Phys, low, 1, text)
                      : ShowType(text, 99);
  case 13:
    return low < 0xFF ? ShowTargetType(*this, image, Target::Jack, low, 13, text)
                      : ShowType(text, 99);
  case 10:
  case 14:
  case 15:
    return low < 0xFF ? ShowTargetType(*this, image, Target::VmJack, low, t, text)
                      : ShowType(text, 99);
  case 12:
    return flag ? ShowTargetType(*this, image, Target::Group, w & 31, 12, text)
                : ShowType(text, 99);
  case 20:
    // Bit 8 is a setting of its own, feature 20 of GetCoKeyInfo2. Clearing it on a bare key turns
    // 0x53FF into 0x52FF, which is no longer kNoInfo but still lacks a target; the cell goes on
    // showing 20.
    if (low == 0xFF)
      return ShowType(text, (w & 0x100) ? 99 : 20);
    return ShowTargetType(*this, image, Target::Phantom, low, 20, text);
  case kSubTyped:
    return ShowSubTyped(*this, image, w, flag, text);
  default:
    return 1;
  }
}

int CFieldMapper::SetCoKeyType(int key, const char* text) {
  const long long n = TextValue(text);
  return CoTypeAccepted(n) ? StoreType(*this, CoKeys(*this), key, n, true) : 99;
}

int CFieldMapper::GetCoKeyInfo(const CSysData& image, int key, int feature, char* text) {
  return GetTargetInfo(*this, image, CoKeys(*this), key, feature, false, text);
}

int CFieldMapper::SetCoKeyInfo(int key, int feature, const char* text) {
  return SetTargetInfo(*this, CoKeys(*this), key, feature, false, text);
}

int CFieldMapper::GetCoKeyInfo2(const CSysData& image, int key, int feature, char* text) {
  uint16_t w = 0;
  if (!ReadKey(image, CoKeys(*this), key, w))
    return 99;
  if (feature == 0) {
    // All ones would read as 7 in bits 6-8, so a key without information answers 1 instead.
    if (KeyWordInfo(w) == kNoInfo)
      return 1;
    return ShowType(text, (w >> 6) & 7);
  }
  if (feature == 20)
    return ShowType(text, (w >> 8) & 1);
  return 99;
}

// The feature alone picks the bits to change; the key's own type is not consulted, and the mark
// and flag stay as they are.
int CFieldMapper::SetCoKeyInfo2(int key, int feature, const char* text) {
  const KeyList l = CoKeys(*this);
  uint16_t w = 0;
  if (!ReadKey(*m_pWorkData, l, key, w))
    return 99;
  const long long n = TextValue(text);
  if (feature == 0) {
    if (n < 0 || n > 7)
      return 99;
    // Bits 0-5 and bit 9 are kept: 3 on 0x027F gives 0x02FF.
    w = static_cast<uint16_t>((w & ~0x01C0u) | (n << 6));
  } else if (feature == 20) {
    // Only the lowest bit of the number counts, so there is no range test as for feature 0.
    w = static_cast<uint16_t>((w & ~0x0100u) | ((n & 1) << 8));
  } else {
    return 99;
  }
  return WriteKey(*m_pWorkData, l, key, w) ? 0 : 99;
}

int CFieldMapper::GetPfKeyType(const CSysData& image, int key, char* text) {
  return GetPfType(*this, image, PfKeys(*this), key, text);
}
int CFieldMapper::SetPfKeyType(int key, const char* text) {
  return SetPfType(*this, PfKeys(*this), key, text);
}
int CFieldMapper::GetPfKeyInfo(const CSysData& image, int key, int feature, char* text) {
  return GetPfInfo(*this, image, PfKeys(*this), key, feature, text);
}
int CFieldMapper::SetPfKeyInfo(int key, int feature, const char* text) {
  return SetPfInfo(*this, PfKeys(*this), key, feature, text);
}
int CFieldMapper::GetDssPfKeyType(const CSysData& image, int key, char* text) {
  return GetPfType(*this, image, DssPfKeys(*this), key, text);
}
int CFieldMapper::SetDssPfKeyType(int key, const char* text) {
  return SetPfType(*this, DssPfKeys(*this), key, text);
}
int CFieldMapper::GetDssPfKeyInfo(const CSysData& image, int key, int feature, char* text) {
  return GetPfInfo(*this, image, DssPfKeys(*this), key, feature, text);
}
int CFieldMapper::SetDssPfKeyInfo(int key, int feature, const char* text) {
  return SetPfInfo(*this, DssPfKeys(*this), key, feature, text);
}

int CFieldMapper::GetPfKeySpeedDial(const CSysData& image, int ext, int row, char* text) {
  uint16_t w = 0;
  if (!ReadKey(image, PfKeys(*this), SpeedDialKey(ext, row), w))
    return 99;
  if (KeyWordType(w) == 2 && KeyWordInfo(w) < kNoInfo)
    return GetDigitEntryText(image, KeyWordInfo(w), text);
  // A key without a one-touch number is a success, with the text left as the caller passed it.
  return 0;
}

int CFieldMapper::SetPfKeySpeedDial(int ext, int row, const char* text) {
  const KeyList l = PfKeys(*this);
  const int k = SpeedDialKey(ext, row);
  uint16_t w = 0;
  if (!ReadKey(*m_pWorkData, l, k, w))
    return 99;
  uint16_t entry = kNoInfo;
  // The old word goes along so that an entry the key already holds can be used again. An empty
  // text gives that entry back instead.
  if (text[0] != '\0') {
    if (const int rc = StoreKeyDigits(*this, w, text, entry); rc != 0)
      return rc;
  } else if (KeyTypeHasDigits(KeyWordType(w)) && KeyWordInfo(w) < kNoInfo &&
             FreeDigitEntry(*m_pWorkData, KeyWordInfo(w)) != 0) {
    return 99;
  }
  // The key becomes type 2 whatever it was before. After an empty text, entry is still kNoInfo and
  // the word is 0x0BFF, a key without function.
  return WriteKey(*m_pWorkData, l, k, static_cast<uint16_t>((2 << 10) | entry)) ? 0 : 99;
}

int CFieldMapper::GetDssKeyType(const CSysData& image, int key, char* text) {
  uint16_t w = 0;
  if (!ReadKey(image, DssKeys(*this), key, w))
    return 99;
  const int t = KeyWordType(w);
  if (t == 0 || t > 23)
    return 1;
  if (KeyWordInfo(w) == kNoInfo) {
    // Tested before kBare, which has no entry for type 2.
    if (w == kNoFunction) {
      m_dssKeyMarks[key] = kExempt;
      return ShowType(text, 99);
    }
    if (w == 0x5FFF)
      return ShowType(text, 61);
    // Types 1, 3-6, 9-11, 14-17 and 19-22 with all information bits set; a type added to
    // DssTypeAccepted needs its word here.
    static const uint16_t kBare[] = {0x07FF, 0x0FFF, 0x13FF, 0x17FF, 0x1BFF, 0x27FF,
                                     0x2BFF, 0x2FFF, 0x3BFF, 0x3FFF, 0x43FF, 0x47FF,
                                     0x4FFF, 0x53FF, 0x57FF, 0x5BFF};
    if (std::find(std::begin(kBare), std::end(kBare), w) == std::end(kBare))
      return 1;
    return ShowType(text, t);
  }
  const int low = w & 0xFF;
  switch (t) {
  case 1:
    return low < 0xFF ? ShowTargetType(*this, image, Target::Phys, low, 1, text)
                      : ShowType(text, 99);
  case 2:
  case 19:
  case 22:
    return ShowType(text, t);
  case 10:
  case 14:
  case 15:
    return low < 0xFF ? ShowTargetType(*this, image, Target::VmJack, low, t, text)
                      : ShowType(text, 99);
  case 20:
    // Unlike the CO list, bit 8 makes no difference here: a low byte of 0xFF shows 99 either way.
    return low < 0xFF ? ShowTargetType(*this, image, Target::Phantom, low, 20, text)
                      : ShowType(text, 99);
  case kSubTyped:
    return ShowSubTyped(*this, image, w, m_dssKeyFlags[key] == 1, text);
  default:
    return 1;
  }
}

int CFieldMapper::SetDssKeyType(int key, const char* text) {
  const long long n = TextValue(text);
  return DssTypeAccepted(n) ? StoreType(*this, DssKeys(*this), key, n, false) : 99;
}

int CFieldMapper::GetDssKeyInfo(const CSysData& image, int key, int feature, char* text) {
  return GetTargetInfo(*this, image, DssKeys(*this), key, feature, true, text);
}

int CFieldMapper::SetDssKeyInfo(int key, int feature, const char* text) {
  return SetTargetInfo(*this, DssKeys(*this), key, feature, true, text);
}

int CFieldMapper::MarkCoKeys() {
  const KeyList l = CoKeys(*this);
  // Has to run before the loop, since it clears the flags that the loop sets.
  MarkNoFunction(*this, l);
  for (int k = 0; k < l.count; ++k) {
    uint16_t w = 0;
    ReadKey(*m_pWorkData, l, k, w);
    // Like sub-type 10, a stored type 12 counts as having its group.
    if (KeyWordType(w) == 12)
      l.flags[k] = 1;
  }
  return 0;
}

int CFieldMapper::MarkPfKeys() {
  MarkNoFunction(*this, PfKeys(*this));
  return 0;
}

int CFieldMapper::MarkDssKeys() {
  MarkNoFunction(*this, DssKeys(*this));
  return 0;
}

int CFieldMapper::MarkDssPfKeys() {
  MarkNoFunction(*this, DssPfKeys(*this));
  return 0;
}

int CFieldMapper::CheckCoKeys() {
  return CheckList(*this, CoKeys(*this), [](uint16_t w, uint16_t flag) {
    const int t = KeyWordType(w);
    const uint16_t i = KeyWordInfo(w);
    switch (t) {
    case 0:
      // A newly typed 0 is stored as 0x027F, so a comparison with kNoInfo would miss it; 63 in
      // bits 0-5 is what shows the gap.
      return (i & 63) == 63 ? 130 : 0;
    case 1:
    case 2:
    case 10:
    case 13:
    case 14:
    case 15:
    case 19:
    case 22:
    case 26:
      return i == kNoInfo ? 130 : 0;
    case 12:
      // The word cannot decide this, since 0x33FF is either filler or group 31.
      return flag == 0 ? 130 : 0;
    case 20:
      // Bit 8 is left out of the test: 0x52FF lacks its target just as 0x53FF does.
      return (w & 0xFF) == 0xFF ? 130 : 0;
    case kSubTyped:
      return CheckSubTyped(w, flag);
    default:
      return 0;
    }
  });
}

int CFieldMapper::CheckPfKeys() {
  return CheckPfList(*this, PfKeys(*this));
}

int CFieldMapper::CheckDssPfKeys() {
  return CheckPfList(*this, DssPfKeys(*this));
}

int CFieldMapper::CheckDssKeys() {
  return CheckList(*this, DssKeys(*this), [](uint16_t w, uint16_t flag) {
    const int t = KeyWordType(w);
    switch (t) {
    case 1:
    case 2:
    case 10:
    case 14:
    case 15:
    case 19:
    case 22:
      return KeyWordInfo(w) == kNoInfo ? 130 : 0;
    case 20:
      // Tests the low byte, as the getter does, so a key that shows 99 for want of an index is
      // also held back here.
      return (w & 0xFF) == 0xFF ? 130 : 0;
    case kSubTyped:
      return CheckSubTyped(w, flag);
    default:
      return 0;
    }
  });
}

void BindFlexibleKeysConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  // Bind1 takes the pairs addressed by a key alone, Bind2 those that need a second index, a
  // feature or a row.
  Bind1<&M::GetCoKeyType, &M::SetCoKeyType>(r, Conv::CoKeyType);
  Bind2<&M::GetCoKeyInfo, &M::SetCoKeyInfo>(r, Conv::CoKeyInfo);
  Bind2<&M::GetCoKeyInfo2, &M::SetCoKeyInfo2>(r, Conv::CoKeyInfo2);
  Bind1<&M::GetPfKeyType, &M::SetPfKeyType>(r, Conv::PfKeyType);
  Bind2<&M::GetPfKeyInfo, &M::SetPfKeyInfo>(r, Conv::PfKeyInfo);
  Bind2<&M::GetPfKeySpeedDial, &M::SetPfKeySpeedDial>(r, Conv::PfKeySpeedDial);
  Bind1<&M::GetDssKeyType, &M::SetDssKeyType>(r, Conv::DssKeyType);
  Bind2<&M::GetDssKeyInfo, &M::SetDssKeyInfo>(r, Conv::DssKeyInfo);
  Bind1<&M::GetDssPfKeyType, &M::SetDssPfKeyType>(r, Conv::DssPfKeyType);
  Bind2<&M::GetDssPfKeyInfo, &M::SetDssPfKeyInfo>(r, Conv::DssPfKeyInfo);
}
