// The ISDN call handling table of screen 4: for each of its 62 entries the ringing jack ports, a
// CO ring destination, an ISDN destination and the day activation pattern; the UCD time-table
// number of a hunting group an entry rings; and the two checks run before the screen commits.
// messages: 20001 20099 20100 20120 20152 20153 20155 20161-20163 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"

#include <cstring>

using namespace cells;

namespace {

// Converts the ISDN call handling table between cell text and the system image, and checks it as a
// whole. Storing a CO ring destination clears the entry's port values and ISDN destination, and
// port values other than 0 are refused while it stands. The activation byte packs four fields
// shared by three cells, so its setters read the byte, adjust the fields that depend on each other
// and write it back. Edits go to the working image, while typed numbers are resolved in the
// committed one. The two checks then go over the working image for conditions that single edits do
// not ensure.
constexpr int kHuntTypeItem = 29;
constexpr int kPortValuesItem = 88;
constexpr int kCoRingItem = 140;
constexpr int kIsdnDestItem = 142;
constexpr int kActPatternItem = 144;
constexpr int kEntries = 62;
constexpr int kPatternEntries = 60; // entries whose pattern bit decides whether they must ring
constexpr int kColumns = 12;
constexpr uint16_t kNone = 0xFFFF;

// Fields of an entry's activation byte.
constexpr uint8_t kMsgNo = 0x0F;
constexpr uint8_t kRecMode = 0x10;
constexpr uint8_t kBusy = 0x60;
constexpr uint8_t kPattern = 0x80;

// The activation byte unpacked. With patn 0, a msgno other than 0 is valid only beside busy 1;
// with patn 1, msgno must be 1 to 14 and busy 0 or 1. GetActBusy and GetActMessage return 1 for
// stored values that break these rules.
struct Activation {
  int msgno, recmod, busy, patn;
};

bool ReadActivation(const CSysData& image, int entry, Activation& a) {
  uint8_t b = 0;
  // Two entries share an element: entry 7 is byte 1 of element 3. The negative test matters
  // because -1 / 2 is 0, which would pick a real element with byte offset -1.
  if (entry < 0 || !image.ReadByte(kActPatternItem, entry / 2, entry % 2, &b))
    return false;
  a = {b & kMsgNo, (b & kRecMode) >> 4, (b & kBusy) >> 5, (b & kPattern) >> 7};
  return true;
}

// Does not test the entry itself; the setters call ReadActivation first, which does.
bool WriteActivation(CSysData& image, int entry, const Activation& a) {
  const auto b = static_cast<uint8_t>((a.msgno & 0xF) | ((a.recmod & 1) << 4) |
                                      ((a.busy & 3) << 5) | ((a.patn & 1) << 7));
  return image.WriteByte(kActPatternItem, entry / 2, entry % 2, b);
}

// The place of a port value: physical index p in word p / 4, bits 12 - 4 (p mod 4) upwards.
bool PortValuePlace(int column, int& off, int& shift) {
  // The column is first turned into its physical index. Index 5 lies in the second word, so the
  // offset is 2 and the shift 8.
  uint16_t p = 0;
  if (GetPortPhysIndex(column, &p) != 0)
    return false;
  off = 2 * (p / 4);
  shift = 12 - 4 * (p % 4);
  return true;
}

// The UCD table number of the hunting group whose floating number an entry's CO ring
// destination is (day: true).
int CoRingUcdTable(CFieldMapper& m, const CSysData& image, int entry, bool day, char* text) {
  // The day destination leads to the night table as well; the day flag only picks which of the
  // group's two table numbers is shown.
  char dest[kCellTextSize] = {};
  if (m.GetCoRingDay(image, entry, dest) != 0)
    return 1;
  if (dest[0] == '\0' || !m.m_pSysData)
    return 0;
  // The destination comes from the image passed in, but the numbering, the group's type and the
  // table number all come from the committed image.
  const CSysData& committed = *m.m_pSysData;
  uint16_t digits[5];
  int count = 0;
  if (TextToDigitCodes(dest, 5, digits, 5, &count) != 0)
    return 5;
  int numbering = 0;
  if (count > 4 || FindNumberingEntry(committed, digits, count, &numbering) != 1)
    return 0;
  const int own = OwnDigits(committed, numbering, count);
  int index = 0;
  // Floating numbers 5 to 36 belong to groups 0 to 31. Another kind of destination has no table to
  // show, so the text stays empty and the result is 0, not an error.
  if (own < 1 || own > 2 ||
      FindFloatStation(committed, digits + (count - own), own, numbering, &index) != STN_EXACT ||
      index < 5 || index > 36)
    return 0;
  const int group = index - 5;
  // Four types share a word, lowest nibble first, which is the reverse of the port values: group 6
  // is bits 8 to 11 of the word at byte 2.
  const int type = (Word(committed, kHuntTypeItem, 0, 2 * (group / 4)) >> (4 * (group % 4))) & 0xF;
  if (type > 7)
    return 1;
  // Among the valid types 0 to 7, a table number is shown just for 5 and 6.
  if (type != 5 && type != 6)
    return 0;
  const int rc = day ? m.GetUcdTableNoDay(committed, group, text)
                     : m.GetUcdTableNoNight(committed, group, text);
  return rc == 0 ? 0 : 1;
}

} // namespace

int CFieldMapper::GetDdiMsnPort(const CSysData& image, int entry, int column, char* text) {
  int off = 0, shift = 0;
  uint16_t w = 0;
  if (!PortValuePlace(column, off, shift) || !image.ReadWord(kPortValuesItem, entry, off, &w))
    return 99;
  WriteDecimal(text, (w >> shift) & 0xF);
  return 0;
}

int CFieldMapper::SetDdiMsnPort(int entry, int column, const char* text) {
  int off = 0, shift = 0;
  uint16_t coRing = 0;
  if (!PortValuePlace(column, off, shift) || !m_pWorkData->ReadWord(kCoRingItem, entry, 0, &coRing))
    return 99;
  const long long v = TextValue(text);
  // A CO ring destination rules out port values, but 0 must stay allowed: SetCoRingDay clears the
  // columns through this method after it has stored its own word.
  if (coRing != kNone && v != 0)
    return 5;
  const auto mask = static_cast<uint16_t>(0xF << shift);
  const auto bits = static_cast<uint16_t>((static_cast<unsigned long long>(v) & 0xF) << shift);
  return PutBits(*m_pWorkData, kPortValuesItem, entry, off, mask, bits) ? 0 : 99;
}

int CFieldMapper::GetCoRingDay(const CSysData& image, int entry, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kCoRingItem, entry, 0, &w))
    return 99;
  WordDigitsText(w, text);
  return 0;
}

int CFieldMapper::SetCoRingDay(int entry, const char* text) {
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  if (count == 1)
    return 120;
  CSysData& work = *m_pWorkData;
  uint16_t old = 0;
  if (!work.ReadWord(kCoRingItem, entry, 0, &old) || !m_pSysData)
    return 99;
  // Clearing the destination leaves the port values and the ISDN destination as they are.
  if (count == 0)
    return work.WriteWord(kCoRingItem, entry, 0, kNone) ? 0 : 99;
  const CSysData& committed = *m_pSysData;
  int numbering = 0;
  if (FindNumberingEntry(committed, digits, count, &numbering) != 1)
    return 100;
  const int own = OwnDigits(committed, numbering, count);
  if (own < 1 || own > 2)
    return 120;
  const uint16_t* ownDigits = digits + (count - own);
  int index = 0;
  // Three kinds of station are accepted, tried in this order: a floating number other than 37, a
  // phantom number, and a voice-mail channel that has a jack.
  if (FindFloatStation(committed, ownDigits, own, numbering, &index) == STN_EXACT) {
    if (index == 37)
      return 155;
  } else if (FindPhantomStation(committed, ownDigits, own, numbering, &index) != STN_EXACT) {
    if (FindVmStation(committed, ownDigits, own, numbering, &index) != STN_EXACT ||
        Byte(committed, kVmInfoItem, index, 3) == 0xFF)
      return 153;
  }
  work.WriteWord(kCoRingItem, entry, 0, DigitsWord(digits, count));
  // The new destination takes the place of the other ways to ring. Clearing word 0 of the ISDN
  // destination also clears word 1.
  for (int c = 0; c < kColumns; ++c)
    SetDdiMsnPort(entry, c, "0");
  SetIsdnRingDay(entry, 0, "");
  return 0;
}

int CFieldMapper::GetIsdnRingDay(const CSysData& image, int entry, int word, char* text) {
  uint16_t w = 0;
  if (word < 0 || word > 1 || !image.ReadWord(kIsdnDestItem, entry, 2 * word, &w))
    return 99;
  WordDigitsText(w, text);
  return 0;
}

int CFieldMapper::SetIsdnRingDay(int entry, int word, const char* text) {
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  CSysData& work = *m_pWorkData;
  uint16_t old = 0;
  if (word < 0 || word > 1 || !work.ReadWord(kIsdnDestItem, entry, 2 * word, &old))
    return 99;
  // The word after the destination is cleared with it (when the entry holds one).
  const auto store = [&](uint16_t w) {
    work.WriteWord(kIsdnDestItem, entry, 2 * word, w);
    work.WriteWord(kIsdnDestItem, entry, 2 * word + 2, kNone);
    return 0;
  };
  if (count == 0)
    return store(kNone);
  if (!m_pSysData)
    return 99;
  const CSysData& committed = *m_pSysData;
  int numbering = 0;
  if (FindNumberingEntry(committed, digits, count, &numbering) != 1)
    return 100;
  const int rest = OwnDigits(committed, numbering, count);
  const uint16_t* ownDigits = digits + (count - rest);
  int index = -1;
  int k = 0;
  // Finds the shortest run of own digits, from 0 to 2 long, that is an ISDN station; the digits
  // after it are left over. Without a match the loop ends with k above 2 or above rest, which the
  // next test catches, so index is used only after a match.
  for (; k <= 2 && k <= rest; ++k)
    if (FindIsdnStation(committed, ownDigits, k, numbering, &index) == STN_EXACT)
      break;
  if (k > 2 || k > rest)
    return 153;
  uint16_t code = 0;
  uint16_t port = 0;
  if (GetPhysIndexCode(index, &code) != 0 || FindIsdnPortByCode(code, &port) != 0)
    return 99;
  // The top two bits give how many digits may follow the station: 0, 1 or 2, with 3 taken as 2. If
  // three own digits match on the first, two are left over, so a mode of 1 gives 152.
  const int msnMode = Word(committed, kIsdnStartItem, port, 6) >> 14;
  const int allowed = msnMode < 2 ? msnMode : 2;
  if (rest - k > allowed)
    return 152;
  return store(DigitsWord(digits, count));
}

int CFieldMapper::GetActPattern(const CSysData& image, int entry, char* text) {
  Activation a{};
  if (!ReadActivation(image, entry, a))
    return 99;
  // recmod tells pattern 2 from pattern 1, but it counts only while patn is set.
  WriteDecimal(text, a.patn == 0 ? 0 : a.recmod == 1 ? 2 : 1);
  return 0;
}

int CFieldMapper::SetActPattern(int entry, const char* text) {
  Activation a{};
  if (!ReadActivation(*m_pWorkData, entry, a))
    return 99;
  const long long v = TextValue(text);
  if (v < 0 || v > 2 || a.busy == 3)
    return 99;
  // Switching the pattern on also mends fields that are not valid beside it: busy 2 drops to 0 and
  // message 0 becomes 1. With v at 2, a byte of 0x40 becomes 0x91.
  if (v > 0) {
    if (a.busy == 2)
      a.busy = 0;
    if (a.msgno == 0)
      a.msgno = 1;
    a.patn = 1;
    a.recmod = v == 2 ? 1 : 0;
  } else {
    // With the pattern off, a message is valid only beside busy 1, so in the other cases it is
    // dropped.
    if (a.busy != 1)
      a.msgno = 0;
    a.patn = 0;
    a.recmod = 0;
  }
  WriteActivation(*m_pWorkData, entry, a);
  return 0;
}

int CFieldMapper::GetActMessage(const CSysData& image, int entry, char* text) {
  Activation a{};
  if (!ReadActivation(image, entry, a))
    return 99;
  // With the pattern off the text stays empty even if a message is stored; GetActBusy shows that
  // message in its own cell.
  if (a.patn == 0)
    return 0;
  if (a.msgno == 0 || a.msgno > 14)
    return 1;
  WriteDecimal(text, a.msgno);
  return 0;
}

int CFieldMapper::SetActMessage(int entry, const char* text) {
  Activation a{};
  if (!ReadActivation(*m_pWorkData, entry, a))
    return 99;
  const long long v = TextValue(text);
  if (v < 1 || v > 14)
    return 99;
  a.msgno = static_cast<int>(v);
  WriteActivation(*m_pWorkData, entry, a);
  return 0;
}

int CFieldMapper::GetActBusy(const CSysData& image, int entry, char* text) {
  Activation a{};
  if (!ReadActivation(image, entry, a))
    return 99;
  if (a.patn == 0) {
    if (a.busy > 2)
      return 1;
    if (a.msgno != 0) {
      if (a.busy != 1)
        return 1;
      // Adding 10 keeps messages apart from the plain values 0 to 2: message 7 is shown as 17.
      WriteDecimal(text, a.msgno + 10);
      return 0;
    }
    WriteDecimal(text, a.busy);
    return 0;
  }
  if (a.busy >= 2)
    return 1;
  WriteDecimal(text, a.busy);
  return 0;
}

int CFieldMapper::SetActBusy(int entry, const char* text) {
  CSysData& work = *m_pWorkData;
  Activation a{};
  if (!ReadActivation(work, entry, a))
    return 99;
  const long long v = TextValue(text);
  if (a.patn == 1) {
    // While the pattern is on, only busy changes here; the message and recmod keep their values.
    if (v < 0 || v > 1)
      return 99;
    a.busy = static_cast<int>(v);
  } else if (v == 0 || v == 1) {
    // Replacing all four fields also drops a message left by an earlier value of 11 to 24.
    a = {0, 0, static_cast<int>(v), 0};
  } else if (v == 2) {
    char dest[kCellTextSize] = {};
    if (GetCoRingDay(work, entry, dest) != 0)
      return 5;
    if (dest[0] == '\0' || !m_pSysData)
      return 161;
    // The destination comes from the working image but is judged against the committed one.
    // Results 1 and 161 are passed on and 0 becomes 163; another result lets the 2 be stored.
    const int rc = CheckPhantomNumber(*m_pSysData, dest);
    if (rc == 1 || rc == 161)
      return rc;
    if (rc == 0)
      return 163;
    a = {0, 0, 2, 0};
  } else if (v >= 11 && v <= 24) {
    // 17 is stored as message 7 with recmod 1 and busy 1, which makes the byte 0x37.
    a = {static_cast<int>(v - 10), 1, 1, 0};
  } else {
    return 99;
  }
  WriteActivation(work, entry, a);
  return 0;
}

int CFieldMapper::GetCoRingUcdTableDay(const CSysData& image, int entry, char* text) {
  return CoRingUcdTable(*this, image, entry, true, text);
}

int CFieldMapper::GetCoRingUcdTableNight(const CSysData& image, int entry, char* text) {
  return CoRingUcdTable(*this, image, entry, false, text);
}

int CFieldMapper::CheckDdiMsnPorts() {
  if (!m_pWorkData)
    return 0;
  const CSysData& work = *m_pWorkData;
  for (int e = 0; e < kEntries; ++e) {
    Activation a{};
    // Entries 0 to 59 need a ringing port only while their pattern is on; entries 60 and 61 need
    // one in every case.
    if (e < kPatternEntries && (!ReadActivation(work, e, a) || a.patn != 1))
      continue;
    bool rings = false;
    for (int c = 0; c < kColumns && !rings; ++c) {
      int off = 0, shift = 0;
      if (!PortValuePlace(c, off, shift))
        return 99;
      // Bit 3 of a port value decides: 8 or more counts as ringing, 7 does not.
      rings = ((Word(work, kPortValuesItem, e, off) >> shift) & 0x8) != 0;
    }
    if (!rings)
      return 162;
  }
  return 0;
}

int CFieldMapper::CheckDdiMsnNumbers() {
  if (!m_pWorkData)
    return 0;
  const CSysData& work = *m_pWorkData;
  for (int e = 0; e < kPatternEntries; ++e) {
    Activation a{};
    // Applies the conditions of SetActBusy for busy 2 again, because SetCoRingDay can change or
    // clear the destination afterwards without looking at the activation byte.
    if (!ReadActivation(work, e, a) || a.busy != 2)
      continue;
    char dest[kCellTextSize] = {};
    const int rc = GetCoRingDay(work, e, dest);
    if (rc != 0)
      return rc;
    if (dest[0] == '\0' || !m_pSysData)
      return 161;
    const int phantom = CheckPhantomNumber(*m_pSysData, dest);
    if (phantom == 1 || phantom == 161)
      return phantom;
    if (phantom == 0)
      return 163;
  }
  return 0;
}

void BindIsdnCallHandlingConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind2<&M::GetDdiMsnPort, &M::SetDdiMsnPort>(r, Conv::DdiMsnPort);
  Bind1<&M::GetCoRingDay, &M::SetCoRingDay>(r, Conv::CoRingDay);
  Bind2<&M::GetIsdnRingDay, &M::SetIsdnRingDay>(r, Conv::IsdnRingDay);
  Bind1<&M::GetActPattern, &M::SetActPattern>(r, Conv::ActPattern);
  Bind1<&M::GetActMessage, &M::SetActMessage>(r, Conv::ActMessage);
  Bind1<&M::GetActBusy, &M::SetActBusy>(r, Conv::ActBusy);
  // These two cells are bound for reading alone. They show a setting of the hunting group, which
  // is changed through SetUcdTableNoDay and SetUcdTableNoNight.
  BindGet1<&M::GetCoRingUcdTableDay>(r, Conv::CoRingUcdTableDay);
  BindGet1<&M::GetCoRingUcdTableNight>(r, Conv::CoRingUcdTableNight);
}
