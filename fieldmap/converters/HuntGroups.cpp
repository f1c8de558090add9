// Hunting groups and UCD: each group's name, its 12 members, its day and night intercept
// destination, the members taking part in UCD distribution, the UCD time-table numbers and the
// four UCD time tables.
// messages: 20001 20012 20013 20099 20100 20150 20152-20155 20999 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"

using namespace cells;

namespace {

// Converts hunting group and UCD settings between cell text and the system image. Getters read the
// image they are handed; setters write to the working image, and those that take a station number
// also need the committed one to resolve it. A member is kept as a station code plus an MSN byte,
// while the UCD flags are kept per physical port, so a flag is reached by going from the committed
// member's code to its port. A member must therefore be committed before its flag can be set.
constexpr int kHuntInfoItem = 91;
constexpr int kHuntNameItem = 92;
constexpr int kHuntMemberItem = 93;
constexpr int kUcdTableNoItem = 123;
constexpr int kUcdTableItem = 124;
constexpr int kUcdActiveItem = 129;
constexpr int kMembers = 12;
constexpr int kVmIntercepts = 6; // voice-mail channels that can be a destination
constexpr int kLastFloat = 37;   // the floating number that is never a destination
constexpr uint16_t kNone = 0xFFFF;
constexpr uint8_t kNoMsn = 0xFF;
constexpr uint8_t kNoTable = 0xFF;

// Bytes of the five steps A to E of a time table.
constexpr int kStepByte[6] = {-1, 1, 0, 3, 2, 5};

// 0, 15 and 16 all count as an unset step, yet the tests against 0 in CheckStep still treat a
// stored 15 or 16 as filled.
bool Unset(int v) {
  return v == 0 || v == 15 || v == 16;
}

// Member m of a group: station code at byte 4m, MSN digits at byte 4m + 3.
uint16_t MemberCode(const CSysData& image, int group, int m) {
  return Word(image, kHuntMemberItem, group, 4 * m);
}

// Returns the raw byte. Both 0 and 0xFF stand for no MSN, so callers must fold the two together
// before comparing or showing it.
uint8_t MemberMsn(const CSysData& image, int group, int m) {
  return Byte(image, kHuntMemberItem, group, 4 * m + 3);
}

// A station code among the 22 jack and ISDN codes: its physical index.
bool PortIndex(uint16_t code, int& index) {
  uint16_t i = 0;
  if (code == kNone || FindPhysIndexByCode(code, &i) != 0)
    return false;
  index = i;
  return true;
}

int GetTableNo(const CSysData& image, int group, int off, char* text) {
  uint8_t b = 0;
  if (!image.ReadByte(kUcdTableNoItem, group, off, &b))
    return 99;
  // An unassigned table returns 0 with the text left as it was, so the caller must pass in an
  // emptied buffer. Stored values 0 to 3 are shown as 1 to 4.
  if (b == kNoTable)
    return 0;
  if (b > 3)
    return 1;
  WriteDecimal(text, b + 1);
  return 0;
}

int SetTableNo(CSysData& work, int group, int off, const char* text) {
  const std::size_t n = TextLength(text, 1);
  if (n > 1)
    return 99;
  // Empty text keeps this 0xFF and so unassigns the table; "3" is stored as 2.
  uint8_t v = kNoTable;
  if (n == 1) {
    const long long t = TextValue(text);
    if (t < 1 || t > 4)
      return 99;
    v = static_cast<uint8_t>(t - 1);
  }
  return work.WriteByte(kUcdTableNoItem, group, off, v) ? 0 : 99;
}

// Whether step `step` (1 to 5) may take v, given the table's steps; 0, 12 or 13.
int CheckStep(const int s[6], int step, int v) {
  const bool set = !Unset(v);
  const bool early = v >= 1 && v <= 14;
  if (step == 1) {
    // Step 1 carries the table, so it cannot be unset while step 2 holds anything but 0.
    if (!set && s[2] != 0)
      return 12;
    // A later step of 1 to 14 freezes step 1 whatever the new value is: with steps 10 and 5,
    // changing the 10 to 12 gives 13.
    for (int i = 2; i <= 5; ++i)
      if (s[i] >= 1 && s[i] <= 14)
        return 13;
    return 0;
  }
  // Without step 1 no later step can be written, not even cleared: a real value gives 13, an unset
  // one 12.
  if (Unset(s[1]))
    return set ? 13 : 12;
  if (set) {
    // Steps fill without gaps, so step 4 needs step 3. Step 2 can skip this test because step 1
    // was tested above.
    if (step > 2 && Unset(s[step - 1]))
      return 12;
    // With step 1 at 18, step 2 may be 19 but not 9; with step 1 at 10, a 9 passes.
    if (early && s[1] > 16)
      return 13;
    return 0;
  }
  if (step == 5)
    return Unset(s[4]) ? 12 : 0;
  // Unsetting works backwards from the last step: a middle step must have 0 after it and, from
  // step 3 on, a real value before it.
  if (s[step + 1] != 0 || (step > 2 && Unset(s[step - 1])))
    return 12;
  return 0;
}

} // namespace

int CFieldMapper::GetHuntIntercept(const CSysData& image, int group, int night, char* text) {
  uint16_t code = 0;
  // The day destination is the word at byte 2, the night destination the word at byte 4.
  if (!image.ReadWord(kHuntInfoItem, group, 2 + 2 * night, &code))
    return 99;
  if (code == kNone)
    return 0;
  uint16_t index = 0;
  int rc = 0;
  if (FindJackIndexByCode(code, &index) == 0) {
    int k = -1;
    // Jack indexes 0 to 7 may belong to voice mail. Two indexes share a jack and the remainder
    // picks the channel: index 5 is jack 2, so if record 2 is the first one naming jack 2, the
    // number of channel 3 is shown. SetHuntIntercept goes the other way, from channel 3 to 2 * 2 +
    // 1 = 5.
    for (int e = 0; index < 8 && e < kVmIntercepts && k < 0; ++e)
      if (Byte(image, kVmInfoItem, e, 3) == index / 2)
        k = e;
    rc = k >= 0 ? ::GetVmExtNo(image, k + index % 2, text) : ::GetJackStationNo(image, index, text);
  } else if (FindPhysIndexByCode(code, &index) == 0) {
    rc = ::GetIsdnStationNo(image, index, text);
  } else if (FindFloatIndexByCode(code, &index) == 0) {
    rc = ::GetFloatStationNo(image, index, text);
  } else if (FindPhantomIndexByCode(code, &index) == 0) {
    rc = GetPhantomNumber(image, index, text);
  } else {
    return 1;
  }
  return rc == 0 ? 0 : 1;
}

int CFieldMapper::SetHuntIntercept(int group, int night, const char* text) {
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  CSysData& work = *m_pWorkData;
  uint16_t old = 0;
  // The read only proves that the group's word exists before the number is examined; the old value
  // is not used.
  if (!work.ReadWord(kHuntInfoItem, group, 2 + 2 * night, &old) || !m_pSysData)
    return 99;
  if (count == 0)
    return work.WriteWord(kHuntInfoItem, group, 2 + 2 * night, kNone) ? 0 : 99;
  const CSysData& committed = *m_pSysData;
  int entry = 0;
  if (FindNumberingEntry(committed, digits, count, &entry) != 1)
    return 100;
  const int own = OwnDigits(committed, entry, count);
  const uint16_t* ownDigits = digits + (count - own);
  int index = 0;
  uint16_t code = 0;
  bool found = false;
  // ISDN stations are tried before the length test below, so that an ISDN number is not subject to
  // it.
  if (FindIsdnStation(committed, ownDigits, own, entry, &index) == STN_EXACT) {
    if (GetPhysIndexCode(index, &code) != 0)
      return 99;
    found = true;
  }
  if (!found) {
    if (own < 1 || own > 2 || count <= 1)
      return 150;
    if (FindJackStation(committed, ownDigits, own, entry, &index) == STN_EXACT) {
      if (GetJackIndexCode(index, &code) != 0)
        return 99;
    } else if (FindVmStation(committed, ownDigits, own, entry, &index) == STN_EXACT) {
      // A voice-mail channel is stored as the code of its jack, so a channel without a jack cannot
      // be a destination.
      const uint8_t jack = Byte(committed, kVmInfoItem, index, 3);
      if (jack == 0xFF)
        return 153;
      if (GetJackIndexCode(2 * jack + index % 2, &code) != 0)
        return 99;
    } else if (FindFloatStation(work, ownDigits, own, entry, &index) == STN_EXACT) {
      if (index == kLastFloat)
        return 155;
      if (GetFloatIndexCode(index, &code) != 0)
        return 99;
    } else if (FindPhantomStation(committed, ownDigits, own, entry, &index) == STN_EXACT) {
      if (GetPhantomIndexCode(index, &code) != 0)
        return 99;
    } else {
      return 153;
    }
  }
  work.WriteWord(kHuntInfoItem, group, 2 + 2 * night, code);
  return 0;
}

int CFieldMapper::GetHuntName(const CSysData& image, int group, char* text) {
  const uint8_t* field = image.ElementData(kHuntNameItem, group);
  if (!field)
    return 99;
  GetName16(field, text);
  return 0;
}

int CFieldMapper::SetHuntName(int group, const char* text) {
  uint8_t* field = m_pWorkData->ElementData(kHuntNameItem, group);
  return field ? SetName16(field, text) : 99;
}

int CFieldMapper::GetHuntMember(const CSysData& image, int group, int member, char* text) {
  uint16_t code = 0;
  if (member < 0 || member >= kMembers ||
      !image.ReadWord(kHuntMemberItem, group, 4 * member, &code))
    return 99;
  if (code == kNone)
    return 0;
  // SetHuntMember stores 0 for no MSN, while GetStationCodeText is handed 0xFF for it.
  uint8_t msn = MemberMsn(image, group, member);
  if (msn == 0)
    msn = kNoMsn;
  return GetStationCodeText(image, code, msn, text) == 0 ? 0 : 1;
}

int CFieldMapper::SetHuntMember(int group, int member, const char* text) {
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  CSysData& work = *m_pWorkData;
  uint16_t old = 0;
  if (member < 0 || member >= kMembers || !work.ReadWord(kHuntMemberItem, group, 4 * member, &old))
    return 99;
  // An emptied slot stays where it is; later members do not move up. The UCD flag is not touched,
  // since it belongs to the port and not to the slot.
  if (count == 0) {
    work.WriteWord(kHuntMemberItem, group, 4 * member, kNone);
    work.WriteByte(kHuntMemberItem, group, 4 * member + 3, 0);
    return 0;
  }
  if (!m_pSysData)
    return 99;
  uint16_t code = 0;
  uint8_t msn = kNoMsn;
  const int rc = ParseStationCode(*m_pSysData, digits, count, &code, &msn);
  if (rc == 100 || rc == 150 || rc == 152 || rc == 153)
    return rc;
  if (rc != 0)
    return 99;
  const uint8_t stored = msn == kNoMsn ? 0 : msn;
  // A station may be in the group twice with different MSN digits, but not with the same ones. The
  // member's own slot is skipped, so retyping its present number is accepted.
  for (int m = 0; m < kMembers; ++m) {
    if (m == member || MemberCode(work, group, m) != code)
      continue;
    const uint8_t other = MemberMsn(work, group, m);
    if ((other == kNoMsn ? 0 : other) == stored)
      return 154;
  }
  work.WriteWord(kHuntMemberItem, group, 4 * member, code);
  work.WriteByte(kHuntMemberItem, group, 4 * member + 3, stored);
  return 0;
}

int CFieldMapper::GetUcdActive(const CSysData& image, int group, int member, char* text) {
  if (!m_pSysData || member < 0 || member >= kMembers)
    return 99;
  // The member is taken from the committed image even when the flag is read from another one, so a
  // member typed but not yet committed does not change which flag is shown.
  const uint16_t code = MemberCode(*m_pSysData, group, member);
  if (code == kNone) {
    WriteFlag(text, false);
    return 0;
  }
  int p = 0;
  // A station outside the physical ports has no flag bit. It is shown as taking part, and
  // SetUcdActive refuses to change it with 999.
  if (!PortIndex(code, p)) {
    WriteFlag(text, true);
    return 0;
  }
  uint16_t w = 0;
  if (!image.ReadWord(kUcdActiveItem, group, 2 * (p / 16), &w))
    return 99;
  WriteFlag(text, (w >> (p % 16)) & 1);
  return 0;
}

int CFieldMapper::SetUcdActive(int group, int member, const char* text) {
  if (!m_pSysData || member < 0 || member >= kMembers)
    return 99;
  int p = 0;
  if (!PortIndex(MemberCode(*m_pSysData, group, member), p))
    return 999;
  // Port 18 gives mask 0x0004 in the word at byte 2. Text with a value other than 1 clears the
  // bit.
  const auto mask = static_cast<uint16_t>(1u << (p % 16));
  return PutBits(*m_pWorkData, kUcdActiveItem, group, 2 * (p / 16), mask,
                 TextValue(text) == 1 ? mask : 0)
             ? 0
             : 99;
}

int CFieldMapper::GetUcdTimeTable(const CSysData& image, int table, int column, char* text) {
  if (column < 1 || column > 5)
    return 1;
  uint8_t v = 0;
  // The range test must come first, because entry 0 of kStepByte is -1. The bytes are swapped in
  // pairs: step A is byte 1, B byte 0, C byte 3, D byte 2 and E byte 5.
  if (!image.ReadByte(kUcdTableItem, table, kStepByte[column], &v))
    return 99;
  if (v > 20)
    return 1;
  WriteDecimal(text, v);
  return 0;
}

int CFieldMapper::SetUcdTimeTable(int table, int column, const char* text) {
  const long long v = TextValue(text);
  if (v < 0 || v > 20)
    return 99;
  if (column < 1 || column > 5)
    return 5;
  CSysData& work = *m_pWorkData;
  int steps[6] = {};
  // The whole table is loaded because CheckStep judges a step by its neighbours. An all-zero table
  // must therefore be entered from step A onwards.
  for (int i = 1; i <= 5; ++i) {
    uint8_t b = 0;
    if (!work.ReadByte(kUcdTableItem, table, kStepByte[i], &b))
      return 99;
    steps[i] = b;
  }
  const int rc = CheckStep(steps, column, static_cast<int>(v));
  if (rc != 0)
    return rc;
  work.WriteByte(kUcdTableItem, table, kStepByte[column], static_cast<uint8_t>(v));
  return 0;
}

int CFieldMapper::GetUcdTableNoDay(const CSysData& image, int group, char* text) {
  // Byte 1 holds the day table and byte 0 the night table, so the offsets run against the
  // day-night order of the intercept words.
  return GetTableNo(image, group, 1, text);
}

int CFieldMapper::SetUcdTableNoDay(int group, const char* text) {
  return SetTableNo(*m_pWorkData, group, 1, text);
}

int CFieldMapper::GetUcdTableNoNight(const CSysData& image, int group, char* text) {
  return GetTableNo(image, group, 0, text);
}

int CFieldMapper::SetUcdTableNoNight(int group, const char* text) {
  return SetTableNo(*m_pWorkData, group, 0, text);
}

void BindHuntGroupsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  // Bind2 serves fields picked by two numbers, such as group and member; Bind1 serves those picked
  // by the group alone.
  Bind2<&M::GetHuntIntercept, &M::SetHuntIntercept>(r, Conv::HuntIntercept);
  Bind1<&M::GetHuntName, &M::SetHuntName>(r, Conv::HuntName);
  Bind2<&M::GetHuntMember, &M::SetHuntMember>(r, Conv::HuntMember);
  Bind2<&M::GetUcdActive, &M::SetUcdActive>(r, Conv::UcdActive);
  Bind2<&M::GetUcdTimeTable, &M::SetUcdTimeTable>(r, Conv::UcdTimeTable);
  Bind1<&M::GetUcdTableNoDay, &M::SetUcdTableNoDay>(r, Conv::UcdTableNoDay);
  Bind1<&M::GetUcdTableNoNight, &M::SetUcdTableNoNight>(r, Conv::UcdTableNoNight);
}
