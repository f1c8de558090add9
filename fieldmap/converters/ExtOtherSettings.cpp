// The remaining per-extension settings: alarm time (a 12-hour clock with a PM flag, shown and
// typed as a 24-hour time), preferred lines with their screen check, key names, telephone
// options, CLIR, COLR and call-log switches, log-lock and answering-machine codes and the
// display setting.
// messages: 20001 20099 20130 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"
#include "fieldmap/converters/ExtFields.h"

#include <cstdio>

using namespace cells;

namespace {

// Converts the remaining per-extension cells, which mostly occupy a few bits of a shared word.
// Getters unpack a field from the image they are given, and setters change the working image while
// keeping the neighbouring bits. Small helpers carry the layouts, so that most public methods only
// choose an item, a direction or a mask. Hour and minute cells share one alarm word and depend on
// each other: emptying either clears the whole alarm. Preferred-line type and number are also
// linked, and CheckPtSettings tests the two together.
constexpr int kExtPrgItem = 160;
constexpr int kPreffdItem = 166;
constexpr int kEpfNameItem = 167;
constexpr int kDpitsItem = 168;
constexpr int kClirItem = 169;
constexpr int kColrItem = 170;
constexpr int kCallLogItem = 171;
constexpr int kLogLockItem = 172;
constexpr int kTamCodeItem = 173;
constexpr int kArvDispItem = 174;

constexpr uint16_t kAlarmHourBits = 0x3F00;
// Bits 7 and 15 lie outside this mask and survive when an alarm is cleared.
constexpr uint16_t kAlarmTimeBits = 0x7F7F; // hour, minute and PM fields
constexpr uint16_t kAlarmPm = 0x4000;
constexpr uint16_t kEalarmMask = 0x00C0;
// All six bits of the number field set, so the value can be ORed in without clearing the field
// first.
constexpr int kNoLine = 63;

bool WriteTwoDigits(char* text, int tens, int ones) {
  // The remainder keeps each character a digit even when a stored 4-bit field holds more than 9.
  text[0] = static_cast<char>('0' + tens % 10);
  text[1] = static_cast<char>('0' + ones % 10);
  text[2] = '\0';
  return true;
}

// Clears the alarm time and the alarm mode of item 160 for the same extension.
int ClearAlarm(CSysData& work, int phys) {
  // Time and mode are cleared together, so that no alarm mode remains for an extension without a
  // time.
  if (!PutBits(work, kAlarmTimeItem, phys, 0, kAlarmTimeBits, 0) ||
      !PutBits(work, kExtPrgItem, phys, 0, kEalarmMask, 0))
    return 99;
  return 0;
}

// One direction of the preferred-line word: type and number fields.
struct PrefDir {
  int typeShift;
  int numberShift;
};
// The outgoing direction has its type in bits 14-15 and its number in bits 8-13; the incoming one
// has bits 6-7 and 0-5.
constexpr PrefDir kOutgoing{14, 8};
constexpr PrefDir kIncoming{6, 0};

int GetPrefType(const CSysData& image, int j, PrefDir d, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kPreffdItem, j, 0, &w))
    return 99;
  WriteDecimal(text, (w >> d.typeShift) & 3);
  return 0;
}

int SetPrefType(CSysData& work, int j, PrefDir d, const char* text) {
  const long long v = TextValue(text);
  uint16_t w = 0;
  if (!work.ReadWord(kPreffdItem, j, 0, &w))
    return 99;
  w = static_cast<uint16_t>((w & ~(3u << d.typeShift)) | ((v & 3) << d.typeShift));
  if (v != 3)
    w = static_cast<uint16_t>(w | (kNoLine << d.numberShift));
  return work.WriteWord(kPreffdItem, j, 0, w) ? 0 : 99;
}

int GetPrefNumber(const CSysData& image, int j, PrefDir d, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kPreffdItem, j, 0, &w))
    return 99;
  const int n = (w >> d.numberShift) & 63;
  if (n == kNoLine)
    return 130;
  WriteDecimal(text, n);
  return 0;
}

int SetPrefNumber(CSysData& work, int j, PrefDir d, const char* text) {
  // The value is cut to six bits, and PutBits receives the mask of this direction only, so the
  // type and the other direction stay.
  const auto bits = static_cast<uint16_t>((TextValue(text) & 63) << d.numberShift);
  return PutBits(work, kPreffdItem, j, 0, static_cast<uint16_t>(63 << d.numberShift), bits) ? 0
                                                                                            : 99;
}

// A one-bit switch of a mask item (one element of words): get "0"/"1"; a set of exactly 1 sets
// the bit, any other value clears it.
int GetSwitch(const CSysData& image, int item, int bit, char* text) {
  bool on = false;
  if (!ReadMaskBit(image, item, bit, false, on))
    return 99;
  WriteFlag(text, on);
  return 0;
}

int SetSwitch(CSysData& work, int item, int bit, const char* text) {
  return WriteMaskBit(work, item, bit, false, TextValue(text) == 1) ? 0 : 99;
}

// The low bit of a telephone option.
int GetOption(const CSysData& image, int j, int off, uint16_t mask, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kDpitsItem, j, off, &w))
    return 99;
  WriteFlag(text, (w & mask) != 0);
  return 0;
}

int SetOption(CSysData& work, int j, int off, uint16_t mask, const char* text) {
  // Just the lowest bit of the typed number counts: 3 sets the option and 2 clears it.
  return PutBits(work, kDpitsItem, j, off, mask, (TextValue(text) & 1) ? mask : 0) ? 0 : 99;
}

int GetCode3(const CSysData& image, int item, int j, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(item, j, 0, &w))
    return 99;
  return ThreeDigitCodeText(w, text);
}

// The jack of a display-setting row: the row's port lookup halved; 99 above jack 7.
int ArvJack(int port, int& jack) {
  uint16_t phys = 0;
  // Jack 7 is the last with a place, because eight 2-bit settings fill the 16-bit word. Physical
  // index 15 gives jack 7, while 16 is refused.
  if (GetPortPhysIndex(port, &phys) != 0 || phys / 2 > 7)
    return 99;
  jack = phys / 2;
  return 0;
}

} // namespace

int ThreeDigitCodeText(uint16_t w, char* text) {
  if (((w >> 8) & 0xF) == 0xF) {
    text[0] = '\0';
    return 0;
  }
  // The digit codec expects the first digit in the top four bits, low byte first: code 0x123
  // becomes 0x1230, passed as bytes 0x30 and 0x12.
  const auto shifted = static_cast<uint16_t>(w << 4);
  const uint8_t packed[2] = {static_cast<uint8_t>(shifted), static_cast<uint8_t>(shifted >> 8)};
  UnpackDigits(3, packed, text);
  text[3] = '\0';
  return 0;
}

int PackThreeDigitCode(const char* text, uint16_t* code) {
  const std::size_t n = TextLength(text, 3);
  if (n > 3)
    return 99;
  // An empty text also ends here with 5, which is why SetLogLock and SetTamCode deal with it
  // before calling.
  if (n < 3)
    return 5;
  // Three digits use 12 of these 16 bits, and the final shift drops the unused four: bytes 0x30
  // and 0x12 give 0x1230, then 0x123.
  uint8_t packed[2] = {0xFF, 0xFF};
  if (PackDigits(3, text, 2, packed) != 0)
    return 5;
  *code = static_cast<uint16_t>((packed[0] | (packed[1] << 8)) >> 4);
  return 0;
}

int CFieldMapper::GetAlarmHour(const CSysData& image, int physIndex, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kAlarmTimeItem, physIndex, 0, &w))
    return 99;
  // Without an alarm the result is 0 and text is not touched, so the cell shows whatever the
  // caller put there beforehand.
  if (!HasAlarmTime(w))
    return 0;
  const int tens = (w >> 12) & 3;
  const int ones = (w >> 8) & 0xF;
  // The clock has no hour 0, so 12 is the special case in both halves of the day: 0x1200 is shown
  // as "00", 0x5200 as "12" and 0x4300 as "15".
  const int h = 10 * tens + ones;
  if (w & kAlarmPm)
    WriteDecimal(text, h == 12 ? 12 : h + 12);
  else if (h == 12)
    WriteTwoDigits(text, 0, 0);
  else
    WriteTwoDigits(text, tens, ones);
  return 0;
}

int CFieldMapper::SetAlarmHour(int physIndex, const char* text) {
  CSysData& work = *m_pWorkData;
  uint16_t w = 0;
  if (TextLength(text, 2) > 2 || !work.ReadWord(kAlarmTimeItem, physIndex, 0, &w))
    return 99;
  // An empty hour removes the minutes and the alarm mode too, not just the hour.
  if (text[0] == '\0')
    return ClearAlarm(work, physIndex);
  // The cast turns a negative number into a large one, so the single upper limit also refuses
  // "-1".
  const auto v = static_cast<uint16_t>(TextValue(text));
  if (v > 23)
    return 99;
  const bool pm = v >= 12;
  // Hours 0 and 12 are both stored as 12 and differ only in the PM flag. Typed 15 becomes 3 and is
  // written as 0x4300; typed 23 becomes 11 and is written as 0x5100.
  const int stored = v == 0 || v == 12 ? 12 : pm ? v - 12 : v;
  const auto hour = static_cast<uint16_t>(((stored / 10) << 12) | ((stored % 10) << 8));
  // The mask leaves the minutes alone, so the hour can be changed on its own. The stored hour is
  // never 0, which keeps a full hour such as 0x0700 from looking like no alarm.
  return PutBits(work, kAlarmTimeItem, physIndex, 0, kAlarmHourBits | kAlarmPm,
                 static_cast<uint16_t>(hour | (pm ? kAlarmPm : 0)))
             ? 0
             : 99;
}

int CFieldMapper::GetAlarmMinute(const CSysData& image, int physIndex, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kAlarmTimeItem, physIndex, 0, &w))
    return 99;
  // The hour is tested along with the minutes, so minute 0 of a set alarm is shown as "00" and not
  // as an empty cell.
  if (HasAlarmTime(w))
    WriteTwoDigits(text, (w >> 4) & 7, w & 0xF);
  return 0;
}

int CFieldMapper::SetAlarmMinute(int physIndex, const char* text) {
  CSysData& work = *m_pWorkData;
  uint16_t w = 0;
  if (TextLength(text, 2) > 2 || !work.ReadWord(kAlarmTimeItem, physIndex, 0, &w))
    return 99;
  if (text[0] == '\0')
    return ClearAlarm(work, physIndex);
  const auto v = static_cast<uint16_t>(TextValue(text));
  if (v > 59)
    return 99;
  // Tens go to bits 4-6 and ones to bits 0-3, so 45 is stored as 0x45; bits 7 and up are kept.
  w = static_cast<uint16_t>((w & ~0x7Fu) | ((v / 10) << 4) | (v % 10));
  // Minutes typed before any hour need an hour to go with them. Otherwise "00" on an empty word
  // would leave it 0, which HasAlarmTime reads as no alarm; here it becomes 0x1200.
  if ((w & kAlarmHourBits) == 0)
    w = static_cast<uint16_t>((w & ~kAlarmPm) | 0x1200); // 12 AM, shown as "00"
  return work.WriteWord(kAlarmTimeItem, physIndex, 0, w) ? 0 : 99;
}

// This and the next seven methods differ only in direction and field. Setting a type can overwrite
// the number of the same direction, so a type has to be set before its number.
int CFieldMapper::GetPreffdOprftyp(const CSysData& image, int jack, char* text) {
  return GetPrefType(image, jack, kOutgoing, text);
}
int CFieldMapper::SetPreffdOprftyp(int jack, const char* text) {
  return SetPrefType(*m_pWorkData, jack, kOutgoing, text);
}
int CFieldMapper::GetPreffdOprfno(const CSysData& image, int jack, char* text) {
  return GetPrefNumber(image, jack, kOutgoing, text);
}
int CFieldMapper::SetPreffdOprfno(int jack, const char* text) {
  return SetPrefNumber(*m_pWorkData, jack, kOutgoing, text);
}
int CFieldMapper::GetPreffdIprftyp(const CSysData& image, int jack, char* text) {
  return GetPrefType(image, jack, kIncoming, text);
}
int CFieldMapper::SetPreffdIprftyp(int jack, const char* text) {
  return SetPrefType(*m_pWorkData, jack, kIncoming, text);
}
int CFieldMapper::GetPreffdIprfno(const CSysData& image, int jack, char* text) {
  return GetPrefNumber(image, jack, kIncoming, text);
}
int CFieldMapper::SetPreffdIprfno(int jack, const char* text) {
  return SetPrefNumber(*m_pWorkData, jack, kIncoming, text);
}

// Finds a preferred line of type 3 that still has no number, a state SetPrefType allows because
// type and number are separate cells. It goes through screen ports 0 to 11 in the working image
// and stops at the first failure: 99 for a port or word that cannot be read, 130 for a missing
// number.
int CFieldMapper::CheckPtSettings() {
  for (int port = 0; port < 12; ++port) {
    uint16_t phys = 0;
    if (GetPortPhysIndex(port, &phys) != 0)
      return 99;
    uint16_t w = 0;
    // The word belongs to a jack, so ports whose physical indexes differ only in the lowest bit
    // test the same word.
    if (!m_pWorkData->ReadWord(kPreffdItem, phys / 2, 0, &w))
      return 99;
    for (const PrefDir d : {kOutgoing, kIncoming})
      if (((w >> d.typeShift) & 3) == 3 && ((w >> d.numberShift) & 63) == kNoLine)
        return 130;
  }
  return 0;
}

int CFieldMapper::GetEpfName(const CSysData& image, int jack, int name, char* text) {
  const uint8_t* e = image.ElementData(kEpfNameItem, jack);
  // Ten names of 16 bytes lie one after another in the element, name 9 at bytes 144-159. The index
  // is checked here because the pointer arithmetic below has no limit of its own.
  if (!e || name < 0 || name > 9)
    return 99;
  GetName16(e + 16 * name, text);
  return 0;
}

int CFieldMapper::SetEpfName(int jack, int name, const char* text) {
  uint8_t* e = m_pWorkData->ElementData(kEpfNameItem, jack);
  if (!e || name < 0 || name > 9)
    return 99;
  return SetName16(e + 16 * name, text);
}

// The two telephone options lie in different words of the element: click is bit 0 of the word at
// offset 2, headset bit 15 of the word at offset 0.
int CFieldMapper::GetDpitsClick(const CSysData& image, int jack, char* text) {
  return GetOption(image, jack, 2, 0x0001, text);
}
int CFieldMapper::SetDpitsClick(int jack, const char* text) {
  return SetOption(*m_pWorkData, jack, 2, 0x0001, text);
}
int CFieldMapper::GetDpitsHeadset(const CSysData& image, int jack, char* text) {
  return GetOption(image, jack, 0, 0x8000, text);
}
int CFieldMapper::SetDpitsHeadset(int jack, const char* text) {
  return SetOption(*m_pWorkData, jack, 0, 0x8000, text);
}

// CLIR and COLR have a bit for each physical index, whereas the call log has one for each jack;
// passing the wrong kind of index would switch another extension.
int CFieldMapper::GetClir(const CSysData& image, int physIndex, char* text) {
  return GetSwitch(image, kClirItem, physIndex, text);
}
int CFieldMapper::SetClir(int physIndex, const char* text) {
  return SetSwitch(*m_pWorkData, kClirItem, physIndex, text);
}
int CFieldMapper::GetColr(const CSysData& image, int physIndex, char* text) {
  return GetSwitch(image, kColrItem, physIndex, text);
}
int CFieldMapper::SetColr(int physIndex, const char* text) {
  return SetSwitch(*m_pWorkData, kColrItem, physIndex, text);
}
int CFieldMapper::GetCallLog(const CSysData& image, int jack, char* text) {
  return GetSwitch(image, kCallLogItem, jack, text);
}
int CFieldMapper::SetCallLog(int jack, const char* text) {
  return SetSwitch(*m_pWorkData, kCallLogItem, jack, text);
}

int CFieldMapper::GetLogLock(const CSysData& image, int jack, char* text) {
  return GetCode3(image, kLogLockItem, jack, text);
}

int CFieldMapper::SetLogLock(int jack, const char* text) {
  // All ones stand for no code: bits 8-11 are then 0xF, which ThreeDigitCodeText shows as an empty
  // text.
  uint16_t code = 0xFFF;
  if (text[0] != '\0')
    if (const int rc = PackThreeDigitCode(text, &code); rc != 0)
      return rc;
  // Only the low 12 bits are written, so bits 12-15 of the word keep their value.
  return PutBits(*m_pWorkData, kLogLockItem, jack, 0, 0x0FFF, code) ? 0 : 99;
}

int CFieldMapper::GetTamCode(const CSysData& image, int jack, char* text) {
  return GetCode3(image, kTamCodeItem, jack, text);
}

int CFieldMapper::SetTamCode(int jack, const char* text) {
  uint16_t code = 0xFFFF;
  if (text[0] != '\0')
    if (const int rc = PackThreeDigitCode(text, &code); rc != 0)
      return rc;
  // Unlike the log-lock code, this one takes the whole word: a typed code leaves bits 12-15 zero,
  // and an empty text stores 0xFFFF.
  return m_pWorkData->WriteWord(kTamCodeItem, jack, 0, code) ? 0 : 99;
}

int CFieldMapper::GetArvDisp(const CSysData& image, int port, char* text) {
  int jack = 0;
  if (ArvJack(port, jack) != 0)
    return 99;
  uint16_t w = 0;
  if (!image.ReadWord(kArvDispItem, 0, 0, &w))
    return 99;
  // Each jack has two bits of the one word; jack 5 has bits 10-11.
  const int v = (w >> (2 * jack)) & 3;
  // Settings run from 0 to 2. A stored 3 gives 1, and SetArvDisp refuses a typed 3 with 99.
  if (v == 3)
    return 1;
  WriteDecimal(text, v);
  return 0;
}

int CFieldMapper::SetArvDisp(int port, const char* text) {
  int jack = 0;
  if (ArvJack(port, jack) != 0)
    return 99;
  const auto v = static_cast<uint16_t>(TextValue(text));
  if (v > 2)
    return 99;
  // The mask limits the write to this jack: for jack 5 it is 0x0C00, and a setting of 2 is written
  // as 0x0800.
  const auto mask = static_cast<uint16_t>(3u << (2 * jack));
  return PutBits(*m_pWorkData, kArvDispItem, 0, 0, mask, static_cast<uint16_t>(v << (2 * jack)))
             ? 0
             : 99;
}

void BindExtOtherSettingsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind1<&M::GetAlarmHour, &M::SetAlarmHour>(r, Conv::AlarmHour);
  Bind1<&M::GetAlarmMinute, &M::SetAlarmMinute>(r, Conv::AlarmMinute);
  Bind1<&M::GetPreffdOprftyp, &M::SetPreffdOprftyp>(r, Conv::PreffdOprftyp);
  Bind1<&M::GetPreffdOprfno, &M::SetPreffdOprfno>(r, Conv::PreffdOprfno);
  Bind1<&M::GetPreffdIprftyp, &M::SetPreffdIprftyp>(r, Conv::PreffdIprftyp);
  Bind1<&M::GetPreffdIprfno, &M::SetPreffdIprfno>(r, Conv::PreffdIprfno);
  // The one pair here with two indexes, jack and name, hence Bind2.
  Bind2<&M::GetEpfName, &M::SetEpfName>(r, Conv::EpfName);
  Bind1<&M::GetDpitsClick, &M::SetDpitsClick>(r, Conv::DpitsClick);
  Bind1<&M::GetDpitsHeadset, &M::SetDpitsHeadset>(r, Conv::DpitsHeadset);
  Bind1<&M::GetClir, &M::SetClir>(r, Conv::Clir);
  Bind1<&M::GetColr, &M::SetColr>(r, Conv::Colr);
  Bind1<&M::GetCallLog, &M::SetCallLog>(r, Conv::CallLog);
  Bind1<&M::GetLogLock, &M::SetLogLock>(r, Conv::LogLock);
  Bind1<&M::GetTamCode, &M::SetTamCode>(r, Conv::TamCode);
  Bind1<&M::GetArvDisp, &M::SetArvDisp>(r, Conv::ArvDisp);
}
