// The information cells of the flexible keys: targets, numbers, lines and parameters of a key
// word, read and written as the cell's feature says.
// messages: 20001 20099 20130 21002

#include "fieldmap/ExtNumbers.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"
#include "fieldmap/converters/FlexibleKeys.h"

using namespace cells;

namespace keys {

namespace {

// Translates between the text of a flexible key's information cell and the info bits of its key
// word. The feature number f decides how those bits are read: as a digit-entry reference, a
// station, a group, a line or a small parameter. GetTargetInfo and SetTargetInfo serve the CO and
// DSS keys, told apart by dss, and GetPfInfo and SetPfInfo serve a smaller set of features. Typed
// stations are looked up in the committed data, while the key word is changed in the working data.
// A result of 130 stands for a key without a target.
constexpr int kFirstGroupStation = 5; // hunting group g is floating station g + 5

// Lists the features whose text is a station number. SetTargetInfo parses that number into digits
// before it changes anything, so a feature added to ResolveTarget has to be added here too.
bool IsTypedFeature(int f) {
  return f == 1 || f == 10 || f == 12 || f == 13 || f == 14 || f == 15 || f == 20 || f == 40;
}

bool CoFeature(int f) {
  switch (f) {
  case 0:
  case 1:
  case 2:
  case 8:
  case 10:
  case 12:
  case 13:
  case 14:
  case 15:
  case 19:
  case 20:
  case 22:
  case 26:
  case 40:
  case 41:
    return true;
  default:
    return false;
  }
}

// Every feature accepted here is also accepted by CoFeature; 0, 8, 12, 13 and 26 are left to the
// CO keys.
bool DssFeature(int f) {
  switch (f) {
  case 1:
  case 2:
  case 10:
  case 14:
  case 15:
  case 19:
  case 20:
  case 22:
  case 40:
  case 41:
    return true;
  default:
    return false;
  }
}

// Features 10, 14 and 15 reach the default. The group features 12 and 40 do not come through here,
// because their caller names Target::Group itself.
Target TargetOf(int f) {
  switch (f) {
  case 1:
    return Target::Phys;
  case 13:
    return Target::Jack;
  case 20:
    return Target::Phantom;
  default:
    return Target::VmJack;
  }
}

// A target cell: 130 while the key has none; the lookup's text, with 130 (CO keys) or an empty
// text (DSS keys) when the lookup yields none.
int ShowTarget(CFieldMapper& m, const CSysData& image, Target kind, int index, bool dss,
               char* text) {
  // A failed lookup is returned unchanged; only a successful one with empty text is turned into
  // 130, and only for CO keys.
  if (const int rc = TargetText(m, image, kind, index, text); rc != 0)
    return rc;
  return text[0] == '\0' && !dss ? 130 : 0;
}

// The station a typed number names, for a target feature: 0 and the index, or 99.
int ResolveTarget(const CSysData& committed, int f, const uint16_t* digits, int count, int& index) {
  // The parsers' own error codes are folded into 99, so the cell reports every unknown station in
  // the same way.
  int rc = 0;
  switch (f) {
  case 1:
    rc = ParsePortStation(committed, digits, count, &index);
    break;
  case 13:
    rc = ParseJackStation(committed, digits, count, &index);
    break;
  case 12:
  case 40:
    rc = ParseFloatStation(committed, digits, count, &index);
    break;
  case 20:
    rc = ParsePhantomStation(committed, digits, count, &index);
    break;
  default:
    rc = ParseVmStationJack(committed, digits, count, &index);
    break;
  }
  return rc == 0 ? 0 : 99;
}

uint16_t WithInfo(uint16_t w, uint16_t info) {
  // kNoInfo serves as the mask of the info field as well as the value for no target. The bits
  // outside it, which hold the key's type, are kept.
  return static_cast<uint16_t>((w & ~kNoInfo) | (info & kNoInfo));
}

} // namespace

int TargetText(CFieldMapper& m, const CSysData& image, Target kind, int index, char* text) {
  switch (kind) {
  case Target::Phys:
    return GetPhysStationText(image, index, text) == 0 ? 0 : 99;
  case Target::Jack:
    return GetJackStationText(image, index, text) == 0 ? 0 : 99;
  case Target::VmJack:
    return GetVmJackText(image, index, text) == 0 ? 0 : 99;
  case Target::Group:
    // Group index 0 is looked up as floating station 5. The result of this lookup and of the
    // phantom lookup is passed on, while the other kinds turn a failure into 99.
    return GetFloatStationNo(image, index + kFirstGroupStation, text);
  case Target::Phantom:
    return m.GetPhantomNumber(image, index, text);
  }
  return 99;
}

int StoreKeyDigits(CFieldMapper& m, uint16_t w, const char* text, uint16_t& entry) {
  // A key that holds no number of its own must not write into an entry another key owns.
  uint16_t ref = KeyTypeHasDigits(KeyWordType(w)) ? KeyWordInfo(w) : kNewDigitEntry;
  // A reference beyond the table, such as that of a key with no number yet, is turned into a
  // request for a new entry.
  if (ref >= kDigitEntries)
    ref = kNewDigitEntry;
  if (!m.m_pSysData)
    return 99;
  if (const int rc = AllocDigitEntry(*m.m_pWorkData, *m.m_pSysData, text, &ref); rc != 0)
    return rc;
  // The caller's entry is set only after the allocation has succeeded, so a failure leaves its key
  // word unchanged.
  entry = ref;
  return 0;
}

int GetTargetInfo(CFieldMapper& m, const CSysData& image, const KeyList& l, int k, int f, bool dss,
                  char* text) {
  uint16_t w = 0;
  if (!(dss ? DssFeature(f) : CoFeature(f)) || !ReadKey(image, l, k, w))
    return 99;
  const uint16_t i = KeyWordInfo(w);
  const int low = w & 0xFF;
  switch (f) {
  case 0: {
    // The line is the low six bits. 63 means none and gives 130, 0 to 6 are shown, and 7 to 62
    // give 1.
    const int line = i & 63;
    if (line == 63)
      return 130;
    if (line > 6)
      return 1;
    WriteDecimal(text, line);
    return 0;
  }
  case 2:
  case 19:
  case 22:
    return i == kNoInfo ? 130 : GetDigitEntryText(image, i, text);
  case 8:
    WriteDecimal(text, (i >> 6) & 7);
    return 0;
  case 12:
  case 40: {
    // Feature 12 keeps the group in bits 0 to 4 and feature 40 in bits 5 to 9. Group 3 is
    // therefore 0x0003 for one and 0x0060 for the other.
    const int g = f == 12 ? (i & 31) : ((i >> 5) & 31);
    // Zero is a valid group, so the bits alone cannot tell whether one was chosen. The key's flag
    // must be 1 before the group is shown.
    if (!l.flags || l.flags[k] != 1)
      return 130;
    return ShowTarget(m, image, Target::Group, g, dss, text);
  }
  case 26:
    if (i == kNoInfo)
      return 130;
    if (i > 699)
      return 1;
    WriteDecimal(text, i);
    return 0;
  case 41:
    // The value 31 in bits 5 to 9 means no parameter, even when the lower bits are not all ones.
    if (i == kNoInfo || ((i >> 5) & 31) == 31)
      return 130;
    text[0] = static_cast<char>('0' + ((i >> 5) & 31));
    text[1] = '\0';
    return 0;
  default: // 1, 10, 13, 14, 15, 20: a station in the low byte
    if (low == 0xFF)
      return 130;
    return ShowTarget(m, image, TargetOf(f), low, dss, text);
  }
}

int SetTargetInfo(CFieldMapper& m, const KeyList& l, int k, int f, bool dss, const char* text) {
  CSysData& work = *m.m_pWorkData;
  uint16_t w = 0;
  if (!(dss ? DssFeature(f) : CoFeature(f)) || !ReadKey(work, l, k, w) || !m.m_pSysData)
    return 99;
  uint16_t digits[5];
  int count = 0;
  if (IsTypedFeature(f))
    if (const int rc = TypedNumber(text, digits, count); rc != 0)
      return rc;
  const long long n = TextValue(text);
  int index = 0;
  int twin = -1;
  switch (f) {
  case 0:
    if (n < 0 || n > 6)
      return 99;
    w = static_cast<uint16_t>((w & ~63u) | n);
    l.marks[k] = 0;
    break;
  case 2:
  case 19:
  case 22: {
    uint16_t entry = 0;
    if (const int rc = StoreKeyDigits(m, w, text, entry); rc != 0)
      return rc;
    w = WithInfo(w, entry);
    break;
  }
  case 8:
    if (n < 0 || n > 7)
      return 99;
    // The mask 0x01C0 covers bits 6 to 8. A value of 5 is stored as 0x0140, which the getter
    // shifts back to 5.
    w = static_cast<uint16_t>((w & ~0x01C0u) | (n << 6));
    break;
  case 12:
  case 40:
    if (ResolveTarget(*m.m_pSysData, f, digits, count, index) != 0)
      return 99;
    w = f == 12 ? static_cast<uint16_t>((w & ~31u) | index)
                : static_cast<uint16_t>((w & ~0x03E0u) | (index << 5));
    // Without this flag GetTargetInfo would go on answering 130 although the group bits are set.
    l.flags[k] = 1;
    break;
  case 26:
    if (n < 0 || n > 699)
      return 99;
    w = WithInfo(w, static_cast<uint16_t>(n));
    break;
  case 41:
    w = static_cast<uint16_t>((w & ~0x03E0u) | ((n & 31) << 5));
    break;
  default: // 1, 10, 13, 14, 15, 20: a station into the low byte
    if (ResolveTarget(*m.m_pSysData, f, digits, count, index) != 0)
      return 99;
    w = static_cast<uint16_t>((w & ~0xFFu) | (index & 0xFF));
    break;
  }
  // The key is written before the twin search, because the search runs on the working data and has
  // to find the new target there.
  if (!WriteKey(work, l, k, w))
    return 99;
  // A line or a station a second key of the same telephone or console already shows takes that
  // key's function away.
  bool found = false;
  if (f == 0)
    found = FindCoLineKeyTwin(work, k, &twin) == 1;
  else if (f == 1)
    found = (dss ? FindDssKeyTwin : FindCoKeyTwin)(work, k, &twin) == 1;
  if (found && WriteKey(work, l, twin, kNoFunction))
    l.marks[twin] = kExempt;
  return 0;
}

int GetPfInfo(CFieldMapper& m, const CSysData& image, const KeyList& l, int k, int f, char* text) {
  uint16_t w = 0;
  if (!ReadKey(image, l, k, w))
    return 99;
  const uint16_t i = KeyWordInfo(w);
  if (KeyTypeHasDigits(f))
    return i == kNoInfo ? 130 : GetDigitEntryText(image, i, text);
  if (f != 10)
    return 99;
  // A low byte of 0xFF means that no station is set. Unlike ShowTarget, the return below does not
  // turn an empty text into 130.
  if ((w & 0xFF) == 0xFF)
    return 130;
  return TargetText(m, image, Target::VmJack, w & 0xFF, text);
}

int SetPfInfo(CFieldMapper& m, const KeyList& l, int k, int f, const char* text) {
  CSysData& work = *m.m_pWorkData;
  uint16_t w = 0;
  if (!ReadKey(work, l, k, w) || !m.m_pSysData)
    return 99;
  if (KeyTypeHasDigits(f)) {
    uint16_t entry = 0;
    // StoreKeyDigits judges the old reference by the type stored in w, not by f, so it can tell
    // whether the key already owns an entry.
    if (const int rc = StoreKeyDigits(m, w, text, entry); rc != 0)
      return rc;
    return WriteKey(work, l, k, WithInfo(w, entry)) ? 0 : 99;
  }
  if (f != 10)
    return 99;
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  int jack = 0;
  if (ResolveTarget(*m.m_pSysData, f, digits, count, jack) != 0)
    return 99;
  // Only the low byte is replaced, which keeps the type and the upper info bits. No twin search
  // follows here.
  return WriteKey(work, l, k, static_cast<uint16_t>((w & ~0xFFu) | (jack & 0xFF))) ? 0 : 99;
}

} // namespace keys
