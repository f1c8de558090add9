// Converters of the numbering entries and of the jack-port, ISDN-port and floating numbers. A
// number is stored only when it keeps the numbering plan unambiguous: no number may equal or
// begin another across the jack, ISDN, voice-mail, floating and phantom tables, and no
// numbering entry may overlap another one or a quick-dial code.

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumberWord.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/PortTables.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

using StationSearch = int (*)(const CSysData&, const uint16_t*, int, int, int*);

// A table of numbers with the codes of a number equal to one of it or overlapping one.
struct NumberTable {
  StationSearch search;
  int equal;
  int overlap;
};

constexpr NumberTable kJackTable = {FindJackStation, 102, 110};
constexpr NumberTable kIsdnTable = {FindIsdnStation, 103, 111};
constexpr NumberTable kFloatTable = {FindFloatStation, 104, 112};
constexpr NumberTable kVmTable = {FindVmStation, 105, 113};
constexpr NumberTable kPhantomTable = {FindPhantomStation, 106, 114};

// What tells the three kinds of station number apart when one is stored.
struct NumberKind {
  int item;
  int maxRead;    // characters read from the text
  int maxChars;   // characters allowed
  int lengthCode; // a number without 1 to 2 own digits (ISDN: more than 2)
  NumberTable own;
  NumberTable others[4];
};

constexpr NumberKind kJackNumber = {
    kPhysStationItem, 5, 4, 120, kJackTable, {kIsdnTable, kVmTable, kFloatTable, kPhantomTable}};
constexpr NumberKind kIsdnNumber = {
    kPhysStationItem, 4, 3, 121, kIsdnTable, {kJackTable, kVmTable, kFloatTable, kPhantomTable}};
constexpr NumberKind kFloatNumber = {
    kFloatStationItem, 5, 4, 122, kFloatTable, {kJackTable, kIsdnTable, kVmTable, kPhantomTable}};

constexpr uint16_t kEmptyEntry = 0x0FFF; // numbering entry without digits; ISDN without number
constexpr uint16_t kEmptyFloat = 0xFFFF; // floating number without number
constexpr int kFirstPilot = 5;           // floating entries 5-36: hunting-group pilots
constexpr int kLastPilot = 36;

uint16_t ReadStation(const CSysData& image, int item, int e) {
  uint16_t w = 0;
  image.ReadWord(item, e, 0, &w);
  return w;
}

// Steps 4 to 7 of storing a number of the given kind into entry t of the working image; digits
// holds count (at least 1) digit codes.
int StoreNumber(CSysData& work, const CSysData& committed, const NumberKind& kind, int t,
                const uint16_t* digits, int count) {
  int entry = 0;
  int committedEntry = 0;
  if (FindNumberingEntry(work, digits, count, &entry) != 1 ||
      FindNumberingEntry(committed, digits, count, &committedEntry) != 1 ||
      entry != committedEntry) {
    return 100;
  }
  const int own = count - (ReadStation(work, kNumberingItem, entry) >> 12);
  const bool isdn = &kind == &kIsdnNumber;
  if (isdn ? own > 2 : (own < 1 || own > 2)) {
    return kind.lengthCode;
  }
  const uint16_t* ownDigits = digits + (count - own);
  int index = 0;
  const int mine = kind.own.search(work, ownDigits, own, entry, &index);
  if ((mine == STN_EXACT && index != t)) {
    return kind.own.equal;
  }
  if (mine == STN_CLASHES || (mine == STN_CLASH && index != t)) {
    return kind.own.overlap;
  }
  for (const CSysData* image : {static_cast<const CSysData*>(&work), &committed}) {
    for (const NumberTable& other : kind.others) {
      const int r = other.search(*image, ownDigits, own, entry, &index);
      if (r == STN_EXACT) {
        return other.equal;
      }
      if (r != STN_NONE) {
        return other.overlap;
      }
    }
  }
  const uint16_t low = own == 2   ? static_cast<uint16_t>((ownDigits[0] << 4) | ownDigits[1])
                       : own == 1 ? static_cast<uint16_t>((ownDigits[0] << 4) | 0xF)
                                  : uint16_t{0xFF};
  const uint16_t w = static_cast<uint16_t>((entry << 12) | (own << 8) | low);
  work.WriteWord(kind.item, t, 0, w);
  if (isdn) {
    work.WriteWord(kind.item, t + 1, 0, w);
  }
  return 0;
}

// Steps 1 to 3 (the text and its length) and then the store.
int SetNumber(CSysData& work, const CSysData& committed, const NumberKind& kind, int t,
              std::string_view text) {
  uint16_t digits[5];
  int count = 0;
  if (TextToDigitCodes(text, kind.maxRead, digits, 5, &count) != 0) {
    return 5;
  }
  if (count > kind.maxChars) {
    return 99;
  }
  if (count == 0) {
    if (&kind == &kIsdnNumber) {
      work.WriteWord(kind.item, t, 0, kEmptyEntry);
      work.WriteWord(kind.item, t + 1, 0, kEmptyEntry);
      return 0;
    }
    if (&kind == &kFloatNumber && t >= kFirstPilot && t <= kLastPilot) {
      work.WriteWord(kind.item, t, 0, kEmptyFloat);
      return 0;
    }
    return 2;
  }
  if (count == 1 && &kind != &kIsdnNumber) {
    return kind.lengthCode;
  }
  return StoreNumber(work, committed, kind, t, digits, count);
}

// Even physical index of the ISDN pair that physical index 16-21 belongs to, or -1.
int IsdnPairIndex(int physIndex) {
  if (physIndex < 16 || physIndex >= kPhysIndices) {
    return -1;
  }
  return physIndex + (physIndex & 1);
}

} // namespace

int TextToDigitCodes(std::string_view text, int maxRead, uint16_t* codes, int capacity,
                     int* count) {
  int n = 0;
  while (n < maxRead && static_cast<size_t>(n) < text.size() && text[n] != '\0') {
    uint16_t code = 0;
    if (CharToDigit(text[n], &code) != 0) {
      return 5;
    }
    if (n < capacity) {
      codes[n] = code;
    }
    ++n;
  }
  *count = n;
  return 0;
}

int GetLeadingDigits(const CSysData& image, int entry, char* buf) {
  uint16_t w = 0;
  if (entry < 0 || entry >= kNumberingEntries || !image.ReadWord(kNumberingItem, entry, 0, &w)) {
    return 99;
  }
  const int n = w >> 12;
  if (n > (entry < kExtNumberingEntries ? 2 : 3)) {
    return 1;
  }
  if (n == 0) {
    buf[0] = '\0';
    return 0;
  }
  return GetNumberingEntryText(image, entry, buf) == 0 ? 0 : 1;
}

int SetLeadingDigits(CSysData& work, const CSysData& committed, int entry, std::string_view text) {
  if (entry < 0 || entry >= kNumberingEntries) {
    return 99;
  }
  uint16_t digits[4];
  int count = 0;
  if (TextToDigitCodes(text, 4, digits, 4, &count) != 0) {
    return 5;
  }
  if (count > 3 || (entry < kExtNumberingEntries && count > 2)) {
    return 99;
  }
  if (count == 0 && entry < kExtNumberingEntries &&
      (ReadStation(work, kNumberingItem, entry) >> 12) != 0) {
    // Emptying an entry that a station still takes its leading digits from.
    for (const CSysData* image : {static_cast<const CSysData*>(&work), &committed}) {
      const int use = IsNumberingEntryInUse(*image, entry);
      if (use != 0) {
        return use;
      }
    }
  }
  if (count > 0) {
    if (CheckNumberingClash(work, digits, count, entry) != 0) {
      return 101;
    }
    if (CheckQuickDialClash(work, digits, count, -1) != 0 ||
        CheckQuickDialClash(committed, digits, count, -1) != 0) {
      return 107;
    }
  }
  uint16_t w = 0xFFFF;
  for (int i = 0; i < count; ++i) {
    const int shift = 8 - 4 * i;
    w = static_cast<uint16_t>((w & ~(0xF << shift)) | (digits[i] << shift));
  }
  w = static_cast<uint16_t>((w & 0x0FFF) | (count << 12));
  work.WriteWord(kNumberingItem, entry, 0, w);
  return 0;
}

int GetJackStationNo(const CSysData& image, int physIndex, char* buf) {
  uint16_t w = 0;
  if (physIndex < 0 || physIndex >= kPhysIndices ||
      !image.ReadWord(kPhysStationItem, physIndex, 0, &w)) {
    return 99;
  }
  return StationWordText(image, w, kStnJack, buf);
}

int SetJackStationNo(CSysData& work, const CSysData& committed, int physIndex,
                     std::string_view text) {
  if (physIndex < 0 || physIndex >= 16) {
    return 99;
  }
  return SetNumber(work, committed, kJackNumber, physIndex, text);
}

int GetIsdnStationNo(const CSysData& image, int physIndex, char* buf) {
  const int e = IsdnPairIndex(physIndex);
  uint16_t w = 0;
  if (e < 0 || !image.ReadWord(kPhysStationItem, e, 0, &w)) {
    return 99;
  }
  char text[8] = {};
  const int rc = StationWordText(image, w, kStnIsdn, text);
  if (rc != 0) {
    return rc;
  }
  text[3] = '\0'; // a four-character number shows its first three
  std::memcpy(buf, text, std::strlen(text) + 1);
  return 0;
}

int SetIsdnStationNo(CSysData& work, const CSysData& committed, int physIndex,
                     std::string_view text) {
  const int e = IsdnPairIndex(physIndex);
  if (e < 0) {
    return 99;
  }
  return SetNumber(work, committed, kIsdnNumber, e, text);
}

int GetFloatStationNo(const CSysData& image, int entry, char* buf) {
  uint16_t w = 0;
  if (entry < 0 || entry >= kFloatIndices || !image.ReadWord(kFloatStationItem, entry, 0, &w)) {
    return 99;
  }
  return StationWordText(image, w, kStnFloat, buf);
}

int SetFloatStationNo(CSysData& work, const CSysData& committed, int entry, std::string_view text) {
  if (entry < 0 || entry >= kFloatIndices) {
    return 99;
  }
  return SetNumber(work, committed, kFloatNumber, entry, text);
}
