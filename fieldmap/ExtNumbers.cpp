// Extension numbers: number texts of stations, the station and clash searches, and the
// resolution of a typed number to the station that owns it.

#include "fieldmap/ExtNumbers.h"

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumberWord.h"
#include "fieldmap/PortTables.h"
#include "sysdata/SysData.h"

#include <cstring>
#include <span>

namespace {

// SearchStations visits the indices in the order listed, and the first match is the index
// FindJackStation reports.
constexpr int kJackStations[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14};
constexpr int kFirstIsdnIndex = 16; // physical indices 16-21: ISDN ports 0-2, two words each
// Both words of an ISDN pair hold the same number, so the search reads just the even word.
// FindIsdnStation therefore reports 18 or 20, which its callers can pass on as a physical index.
constexpr int kIsdnStations[] = {18, 20};
constexpr int kIsdnUses[] = {18, 19, 20}; // the ISDN words a numbering entry counts as used by
constexpr int kVmJacks = 4;               // jacks 0-3 can be voice-mail ports
constexpr int kMaxNumber = 4;             // characters of an extension number
constexpr uint8_t kNoJack = 0xFF;

// Returns count so that a caller can fill its array and size the span over it in one expression.
// The array must have room for count elements and must outlive the span.
int Indices(int count, int* out) {
  for (int i = 0; i < count; ++i) {
    out[i] = i;
  }
  return count;
}

// Matches the station words of one table; see StationMatch.
int SearchStations(const CSysData& image, int item, std::span<const int> indices, bool isdn,
                   const uint16_t* own, int count, int p, int* index) {
  // A station word holds at most two own digits, so a longer typed number matches nothing. Several
  // callers pass their count of own digits unchecked and rely on this guard; index stays untouched
  // here.
  if (count < 0 || count > 2) {
    return STN_NONE;
  }
  int matches = 0;
  int first = -1;
  int firstLen = 0;
  for (int i : indices) {
    uint16_t w = 0;
    // Numbers under different numbering entries are not compared digit by digit. That is enough as
    // long as no numbering entry begins another, which SetLeadingDigits checks before it stores
    // one.
    if (!image.ReadWord(item, i, 0, &w) || StnPtr(w) != p) {
      continue;
    }
    const int c = StnLen(w);
    // 15 is a station without a number; 0 (the leading digits alone) belongs to ISDN stations.
    if (c == kNoOwnDigits || (c == 0 && !isdn)) {
      continue;
    }
    bool match = false;
    // A stored number no longer than the typed one must agree in all its own digits; a longer one
    // must agree in the digits typed. Typed own digit 3 thus matches a stored 3 and a stored 35,
    // and typed 35 matches a stored 3.
    if (c <= count) {
      match = (c < 1 || StnOwn1(w) == own[0]) && (c < 2 || StnOwn2(w) == own[1]);
    } else {
      match = count == 0 || (count == 1 && StnOwn1(w) == own[0]);
    }
    if (match && matches++ == 0) {
      first = i;
      firstLen = c;
    }
  }
  if (matches == 0) {
    return STN_NONE;
  }
  *index = first;
  // The first match alone decides whether the result is exact. While no number in the table begins
  // another, an equal number is the sole match. Example: typed 3 against stored 31 gives
  // STN_CLASH, and against stored 31 and 32 STN_CLASHES.
  if (firstLen == count) {
    return STN_EXACT;
  }
  return matches == 1 ? STN_CLASH : STN_CLASHES;
}

// Digit codes of a numbering entry and their count (bits 12-15).
int EntryDigits(const CSysData& image, int entry, uint16_t digits[3]) {
  // The word 0x212F gives a count of 2 and the codes 1 and 2. The count is the raw four bits and
  // may exceed the three digits unpacked, so callers must bound it before they index by it. A
  // failed read returns 0 and leaves digits unset.
  uint16_t w = 0;
  if (!image.ReadWord(kNumberingItem, entry, 0, &w)) {
    return 0;
  }
  digits[0] = (w >> 8) & 0xF;
  digits[1] = (w >> 4) & 0xF;
  digits[2] = w & 0xF;
  return w >> 12;
}

// Digits a1..an clash with g1..gL when one run begins the other.
bool DigitsClash(const uint16_t* a, int n, const uint16_t* g, int count) {
  // Just the shorter run is compared: 1 2 against 1 2 3 clashes, 1 2 against 1 3 does not. An
  // empty run would clash with everything, so callers must rule out a zero length first.
  const int common = n <= count ? n : count;
  for (int i = 0; i < common; ++i) {
    if (a[i] != g[i]) {
      return false;
    }
  }
  return true;
}

// The voice-mail record whose number a jack index 0-7 carries, or -1 when the jack is no
// voice-mail port: its jack stands in record r (searched from record 0), the sub-port's record
// is r + (index mod 2).
int VmRecordOfJack(const CSysData& image, int jackIndex) {
  if (jackIndex < 0 || jackIndex >= 2 * kVmJacks) {
    return -1;
  }
  // Jack index 3 is the second sub-port of jack 1. With jack 1 in record 2 the result is 2 + 1 =
  // 3. The search stops at the lowest record that names the jack, so a later record with the same
  // jack does not shift the result.
  for (int r = 0; r < kVmNumberRecords; ++r) {
    uint8_t jack = kNoJack;
    if (image.ReadByte(kVmInfoItem, r, 3, &jack) && jack == jackIndex / 2) {
      return r + jackIndex % 2;
    }
  }
  return -1;
}

// The jack index of the port that voice-mail record r serves, or -1 when it has no jack.
int VmRecordJackIndex(const CSysData& image, int record) {
  uint8_t jack = kNoJack;
  if (!image.ReadByte(kVmInfoItem, record, 3, &jack) || jack >= kJacks) {
    return -1;
  }
  // The reverse of VmRecordOfJack: the parity of the record selects the sub-port, so record 3 with
  // jack 1 gives jack index 3.
  return 2 * jack + record % 2;
}

// The source needs no NUL of its own, but buf must hold n + 1 characters and must not overlap
// text.
void PutText(char* buf, const char* text, size_t n) {
  std::memcpy(buf, text, n);
  buf[n] = '\0';
}

// The whole number (up to four characters) of the ISDN station that physical index 16-21
// belongs to: both words of a pair hold the same value. An empty text for no number.
int IsdnNumberText(const CSysData& image, int physIndex, char* out) {
  uint16_t w = 0;
  if (physIndex < kFirstIsdnIndex || physIndex >= kPhysIndices ||
      !image.ReadWord(kPhysStationItem, physIndex & ~1, 0, &w)) {
    return 99;
  }
  return StationWordText(image, w, kStnIsdn, out);
}

// A typed number split at its numbering entry.
struct SplitNumber {
  int entry = 0;
  int lead = 0; // leading digits of the entry
  int own = 0;  // digits after them
  // Points into the caller's digit array, not to a copy, so a SplitNumber must not outlive that
  // array.
  const uint16_t* ownDigits = nullptr;
};

// FindNumberingEntry accepts an entry of one or two digits that the typed number fully covers, so
// own cannot become negative, though it can be 0. Typed 2 3 5 with an entry 2 3 gives lead 2 and
// own 1. An empty number matches no entry and gives 100.
int Split(const CSysData& image, const uint16_t* digits, int count, SplitNumber* s) {
  if (FindNumberingEntry(image, digits, count, &s->entry) != 1) {
    return 100;
  }
  uint16_t lead[3];
  s->lead = EntryDigits(image, s->entry, lead);
  s->own = count - s->lead;
  s->ownDigits = digits + s->lead;
  return 0;
}

// A clash is not a find: a typed number that merely begins a station's number, or runs past it,
// must not resolve to that station.
bool Found(int result) {
  return result == STN_EXACT;
}

// Jack index of a voice-mail port whose number the split number is, or -1.
int FindVmPort(const CSysData& image, const SplitNumber& s) {
  int record = 0;
  if (!Found(FindVmStation(image, s.ownDigits, s.own, s.entry, &record))) {
    return -1;
  }
  return VmRecordJackIndex(image, record);
}

// An ISDN number may consist of the leading digits alone, so resolvers that accept ISDN stations
// must search for them before they apply this test.
bool BadLength(const SplitNumber& s, int count) {
  return s.own < 1 || count == 1 || s.own > 2;
}

uint16_t MsnMode(const CSysData& image, int port) {
  uint16_t w = 0;
  image.ReadWord(kIsdnStartItem, port, 6, &w);
  return w >> 14;
}

} // namespace

// --- Number texts ---

int GetNumberingEntryText(const CSysData& image, int entry, char* buf) {
  if (entry < 0 || entry >= kNumberingEntries) {
    return 99;
  }
  uint16_t digits[3];
  const int n = EntryDigits(image, entry, digits);
  // This check must come before the loop: the count can be as high as 15, while digits and text
  // hold three elements.
  if (n == 0 || n > (entry < kExtNumberingEntries ? 2 : 3)) {
    return 99;
  }
  char text[3];
  for (int i = 0; i < n; ++i) {
    DigitToChar(digits[i], &text[i]);
  }
  PutText(buf, text, static_cast<size_t>(n));
  return 0;
}

int StationWordText(const CSysData& image, uint16_t w, StationKind kind, char* out) {
  const int own = StnLen(w);
  // What counts as "no number" depends on the kind. A count of 15 gives an empty text for ISDN and
  // floating stations but error 1 for a jack, and a count of 0 gives an empty text for voice mail.
  if (((kind == kStnIsdn || kind == kStnFloat) && own == kNoOwnDigits) ||
      (kind == kStnVm && own == 0)) {
    out[0] = '\0';
    return 0;
  }
  if (own > 2 || (own == 0 && kind != kStnIsdn)) {
    return 1;
  }
  // Two leading digits, two own digits and the NUL fill this buffer exactly. The limits checked
  // above and in GetNumberingEntryText keep the text within it.
  char text[kMaxNumber + 1] = {};
  if (GetNumberingEntryText(image, StnPtr(w), text) != 0) {
    return 1;
  }
  const size_t lead = std::strlen(text);
  uint8_t ownByte[2];
  // The own digits sit in the low byte of the word. For 0x2245 the text is the leading digits of
  // entry 2 followed by the digits with codes 4 and 5.
  ownByte[0] = 0;
  ownByte[1] = static_cast<uint8_t>(w & 0xFF); // the low byte read as the high byte of a word
  if (UnpackDigits(static_cast<uint16_t>(own), ownByte, text + lead) != 0) {
    return 99;
  }
  PutText(out, text, lead + static_cast<size_t>(own));
  return 0;
}

int GetJackStationText(const CSysData& image, int jackIndex, char* buf) {
  if (jackIndex < 0 || jackIndex >= kFirstIsdnIndex) {
    return 99;
  }
  // The voice-mail record takes precedence even when its number is empty; the jack's own number is
  // then not consulted. Jack indices 8-15 have no such record and go straight to the jack number.
  const int record = VmRecordOfJack(image, jackIndex);
  if (record >= 0) {
    return GetVmExtNo(image, record, buf);
  }
  return GetJackStationNo(image, jackIndex, buf);
}

int GetPhysStationText(const CSysData& image, int physIndex, char* buf) {
  if (physIndex < 0 || physIndex >= kPhysIndices) {
    return 99;
  }
  if (physIndex >= kFirstIsdnIndex) {
    // The number is cut in a local buffer, so buf receives the finished text or, on an error,
    // nothing.
    char text[8] = {};
    const int rc = IsdnNumberText(image, physIndex, text);
    if (rc == 0) {
      text[3] = '\0'; // shown as the ISDN-port cells show it
      PutText(buf, text, std::strlen(text));
    }
    return rc;
  }
  return GetJackStationText(image, physIndex, buf);
}

int GetVmExtNo(const CSysData& image, int record, char* buf) {
  uint16_t w = 0;
  if (record < 0 || !image.ReadWord(kVmInfoItem, record, 0, &w)) {
    return 99;
  }
  return StationWordText(image, w, kStnVm, buf);
}

int GetVmJackText(const CSysData& image, int jackIndex, char* buf) {
  if (jackIndex < 0 || jackIndex >= 2 * kVmJacks) {
    return 99;
  }
  const int record = VmRecordOfJack(image, jackIndex);
  if (record < 0) {
    buf[0] = '\0';
    return 0;
  }
  return GetVmExtNo(image, record, buf);
}

int GetStationCodeText(const CSysData& image, uint16_t code, uint8_t msnDigits, char* buf) {
  uint16_t index = 0;
  char text[kCellTextMin] = {};
  if (FindJackIndexByCode(code, &index) == 0) {
    if (GetJackStationText(image, index, text) != 0) {
      return 99;
    }
  } else if (FindPhysIndexByCode(code, &index) == 0) {
    uint16_t port = 0;
    if (IsdnNumberText(image, index, text) != 0 || FindIsdnPortByCode(code, &port) != 0) {
      return 99;
    }
    size_t n = std::strlen(text);
    const uint16_t mode = MsnMode(image, port);
    const int first = msnDigits >> 4;
    const int second = msnDigits & 0xF;
    // A port without a number shows no MSN digits, and a half byte of 0xF means that digit is
    // absent. With msnDigits 0x45, mode 1 appends the digit of code 4, while modes 2 and 3 append
    // those of 4 and 5.
    if (n > 0 && mode != 0 && first != 0xF) {
      DigitToChar(static_cast<uint16_t>(first), &text[n++]);
      if (mode >= 2 && second != 0xF) {
        DigitToChar(static_cast<uint16_t>(second), &text[n++]);
      }
    }
    // The number and its MSN digits can exceed four characters: three plus two make five, and the
    // last one is dropped here.
    text[n < kMaxNumber ? n : kMaxNumber] = '\0';
  } else if (FindFloatIndexByCode(code, &index) == 0) {
    if (GetFloatStationNo(image, index, text) != 0) {
      return 99;
    }
  } else {
    return 99;
  }
  PutText(buf, text, std::strlen(text));
  return 0;
}

// --- Searches ---

int FindNumberingEntry(const CSysData& image, const uint16_t* digits, int count, int* entry) {
  // Entries above 15 are left out because a station word has just four bits for its entry. The
  // lowest matching entry wins, and entry is not written when there is none.
  for (int e = 0; e < kExtNumberingEntries; ++e) {
    uint16_t lead[3];
    const int n = EntryDigits(image, e, lead);
    // An empty entry begins nothing; one of two digits needs two typed digits.
    if (n < 1 || n > 2 || count < n) {
      continue;
    }
    if (lead[0] == digits[0] && (n == 1 || lead[1] == digits[1])) {
      *entry = e;
      return 1;
    }
  }
  return 0;
}

int FindJackStation(const CSysData& image, const uint16_t* own, int count, int p, int* index) {
  return SearchStations(image, kPhysStationItem, kJackStations, false, own, count, p, index);
}

// The isdn flag lets words with an own-digit count of 0 take part, so a search with count 0 can
// find a station numbered by the leading digits alone. The other four searches skip such words.
int FindIsdnStation(const CSysData& image, const uint16_t* own, int count, int p, int* index) {
  return SearchStations(image, kPhysStationItem, kIsdnStations, true, own, count, p, index);
}

int FindVmStation(const CSysData& image, const uint16_t* own, int count, int p, int* index) {
  int records[kVmNumberRecords];
  return SearchStations(image, kVmInfoItem,
                        {records, static_cast<size_t>(Indices(kVmNumberRecords, records))}, false,
                        own, count, p, index);
}

int FindFloatStation(const CSysData& image, const uint16_t* own, int count, int p, int* index) {
  int entries[kFloatIndices];
  return SearchStations(image, kFloatStationItem,
                        {entries, static_cast<size_t>(Indices(kFloatIndices, entries))}, false, own,
                        count, p, index);
}

int FindPhantomStation(const CSysData& image, const uint16_t* own, int count, int p, int* index) {
  int entries[kPhantomIndices];
  return SearchStations(image, kPhantomStationItem,
                        {entries, static_cast<size_t>(Indices(kPhantomIndices, entries))}, false,
                        own, count, p, index);
}

int CheckNumberingClash(const CSysData& image, const uint16_t* digits, int count, int ownEntry) {
  if (count < 1 || count > 3) {
    return 0;
  }
  // All 100 entries are compared, not just those for extensions. ownEntry is left out so that an
  // entry being rewritten does not clash with its own old digits.
  for (int e = 0; e < kNumberingEntries; ++e) {
    uint16_t a[3];
    const int n = EntryDigits(image, e, a);
    // n may exceed the size of a, but DigitsClash compares no more than count digits, and count is
    // at most 3 here.
    if (e != ownEntry && n > 0 && DigitsClash(a, n, digits, count)) {
      return 1;
    }
  }
  return 0;
}

int CheckQuickDialClash(const CSysData& image, const uint16_t* digits, int count, int ownEntry) {
  if (count < 1 || count > 4) {
    return 0;
  }
  for (int e = 0; e < kQuickDialCodes; ++e) {
    uint16_t w = 0;
    if (e == ownEntry || !image.ReadWord(kQuickDialItem, e, 0, &w)) {
      continue;
    }
    uint16_t a[4];
    int n = 0;
    // The code is read from the top half byte down and ends at the first 0xF: 0x12FF gives the two
    // digits 1 and 2. 0xFFFF gives n = 0 and must be skipped below, since an empty code would
    // clash with everything.
    while (n < 4 && ((w >> (12 - 4 * n)) & 0xF) != 0xF) {
      a[n] = (w >> (12 - 4 * n)) & 0xF;
      ++n;
    }
    if (n > 0 && DigitsClash(a, n, digits, count)) {
      return 1;
    }
  }
  return 0;
}

int IsNumberingEntryInUse(const CSysData& image, int entry) {
  struct Use {
    int item;
    std::span<const int> indices;
    int code;
    bool needsOwnDigits; // a word without own digits has no number (voice mail)
  };
  int vm[kVmNumberRecords];
  int floating[kFloatIndices];
  int phantom[kPhantomIndices];
  // The order of the rows decides which code is returned when several tables use the entry. The
  // spans refer to the local arrays, which Indices fills while the table is built.
  const Use uses[] = {
      {kPhysStationItem, kJackStations, 102, false},
      {kPhysStationItem, kIsdnUses, 103, false},
      {kVmInfoItem, {vm, static_cast<size_t>(Indices(kVmNumberRecords, vm))}, 105, true},
      {kFloatStationItem,
       {floating, static_cast<size_t>(Indices(kFloatIndices, floating))},
       104,
       false},
      {kPhantomStationItem,
       {phantom, static_cast<size_t>(Indices(kPhantomIndices, phantom))},
       106,
       false},
  };
  for (const Use& u : uses) {
    for (int i : u.indices) {
      uint16_t w = 0;
      if (!image.ReadWord(u.item, i, 0, &w) || StnPtr(w) != entry) {
        continue;
      }
      const int c = StnLen(w);
      // Words without a number still carry entry bits. The empty ISDN word 0x0FFF points to entry
      // 0 and the empty floating word 0xFFFF to entry 15, so without this test those entries would
      // look used.
      if (c != kNoOwnDigits && !(u.needsOwnDigits && c == 0)) {
        return u.code;
      }
    }
  }
  return 0;
}

// --- Resolving ---

int ParseStationCode(const CSysData& image, const uint16_t* digits, int count, uint16_t* code,
                     uint8_t* msnDigits) {
  SplitNumber s;
  if (Split(image, digits, count, &s) != 0) {
    return 100;
  }
  int index = 0;
  int own = 0;
  // ISDN stations are tried first, with 0, then 1, then 2 own digits, because the digits left over
  // may be MSN digits. The shortest number that matches exactly wins.
  bool isdn = Found(FindIsdnStation(image, s.ownDigits, 0, s.entry, &index));
  if (!isdn && s.own >= 1) {
    own = 1;
    isdn = Found(FindIsdnStation(image, s.ownDigits, 1, s.entry, &index));
  }
  if (!isdn && s.own - 1 >= 1) {
    own = 2;
    isdn = Found(FindIsdnStation(image, s.ownDigits, 2, s.entry, &index));
  }
  if (isdn) {
    uint16_t stationCode = 0;
    uint16_t port = 0;
    if (GetPhysIndexCode(index, &stationCode) != 0 || FindIsdnPortByCode(stationCode, &port) != 0) {
      return 99;
    }
    // With typed own digits 4 5 6 and a station whose own digit is 4, own is 1 and m is 2. The
    // port must then be in mode 2 or 3, and msnDigits becomes 0x56.
    const int m = s.own - own;
    // Mode 3 (both bits set) allows two digits, all that the MSN digits byte holds.
    const int allowed = MsnMode(image, port) < 2 ? MsnMode(image, port) : 2;
    if (m > allowed) {
      return 152;
    }
    const uint16_t* msn = s.ownDigits + own;
    *code = stationCode;
    *msnDigits = m == 0   ? 0xFF
                 : m == 1 ? static_cast<uint8_t>((msn[0] << 4) | 0xF)
                          : static_cast<uint8_t>((msn[0] << 4) | msn[1]);
    return 0;
  }
  // The length is tested after the ISDN search, since an ISDN number may have no own digits and
  // may be followed by MSN digits.
  if (BadLength(s, count)) {
    return 150;
  }
  int jackIndex = -1;
  if (Found(FindJackStation(image, s.ownDigits, s.own, s.entry, &index))) {
    jackIndex = index;
  } else {
    jackIndex = FindVmPort(image, s);
  }
  if (jackIndex >= 0) {
    *msnDigits = 0xFF;
    return GetJackIndexCode(jackIndex, code) == 0 ? 0 : 99;
  }
  // Floating stations outside 5-36 are no hunting-group pilots, so a number that belongs to one of
  // them ends in 153.
  if (Found(FindFloatStation(image, s.ownDigits, s.own, s.entry, &index)) && index >= 5 &&
      index <= 36) {
    *msnDigits = 0xFF;
    return GetFloatIndexCode(index, code) == 0 ? 0 : 99;
  }
  return 153;
}

int ParsePortStation(const CSysData& image, const uint16_t* digits, int count, int* physIndex) {
  SplitNumber s;
  if (Split(image, digits, count, &s) != 0) {
    return 100;
  }
  int index = 0;
  // All own digits must belong to the ISDN number here; unlike in ParseStationCode, trailing MSN
  // digits make the search fail. The whole number then goes to ParseJackStation, which splits it
  // again.
  if (Found(FindIsdnStation(image, s.ownDigits, s.own, s.entry, &index))) {
    *physIndex = index;
    return 0;
  }
  return ParseJackStation(image, digits, count, physIndex);
}

int ParseJackStation(const CSysData& image, const uint16_t* digits, int count, int* jackIndex) {
  SplitNumber s;
  if (Split(image, digits, count, &s) != 0) {
    return 100;
  }
  if (BadLength(s, count)) {
    return 150;
  }
  int index = 0;
  if (Found(FindJackStation(image, s.ownDigits, s.own, s.entry, &index))) {
    *jackIndex = index;
    return 0;
  }
  // The voice-mail table is consulted after the jack table has no equal number. Its record is
  // turned into a jack index, so both paths return the same kind of index.
  index = FindVmPort(image, s);
  if (index < 0) {
    return 153;
  }
  *jackIndex = index;
  return 0;
}

int ParseVmStationJack(const CSysData& image, const uint16_t* digits, int count, int* jackIndex) {
  SplitNumber s;
  if (Split(image, digits, count, &s) != 0) {
    return 100;
  }
  // No length check is needed: the voice-mail search finds nothing exact for 0 or more than 2 own
  // digits, so a bad length gives 153 here, not 150.
  const int index = FindVmPort(image, s);
  if (index < 0) {
    return 153;
  }
  *jackIndex = index;
  return 0;
}

int ParsePhantomStation(const CSysData& image, const uint16_t* digits, int count, int* index) {
  SplitNumber s;
  if (Split(image, digits, count, &s) != 0) {
    return 100;
  }
  // The search also writes index when it finds a mere clash, so a caller may use index only when
  // the result is 0.
  return Found(FindPhantomStation(image, s.ownDigits, s.own, s.entry, index)) ? 0 : 153;
}

int ParseFloatStation(const CSysData& image, const uint16_t* digits, int count, int* index) {
  SplitNumber s;
  if (Split(image, digits, count, &s) != 0) {
    return 100;
  }
  int found = 0;
  if (!Found(FindFloatStation(image, s.ownDigits, s.own, s.entry, &found)) || found < 5 ||
      found > 36) {
    return 153;
  }
  *index = found - 5;
  // Rebased to the first pilot: floating station 5 gives 0 and 36 gives 31.
  return 0;
}

int CheckPhantomNumber(const CSysData& image, std::string_view text) {
  uint16_t digits[kMaxNumber + 1];
  int count = 0;
  // The whole text is read, so a bad character beyond the fifth still gives 1. At most five codes
  // are stored although count goes on, which is why count is tested against kMaxNumber before
  // Split uses the digits.
  if (TextToDigitCodes(text, static_cast<int>(text.size()), digits, kMaxNumber + 1, &count) != 0 ||
      count == 0) {
    return 1;
  }
  SplitNumber s;
  if (count > kMaxNumber || Split(image, digits, count, &s) != 0 || s.own < 1 || s.own > 2) {
    return 161;
  }
  int index = 0;
  return Found(FindPhantomStation(image, s.ownDigits, s.own, s.entry, &index)) ? 0 : 98;
}
