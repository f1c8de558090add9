// Call forwarding and do-not-disturb: the forward type, the destination of each type and the ISDN
// DND flag of an extension's record in item 163, and the check of the extension feature forms.
// messages: 20001 20099 20100 20130 20150 20152 20153 20201 20202 21001 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

// Reads and edits a 16-byte forwarding record per extension, whose first word packs the on/off
// choice, the forward type, the external digit count and three flags. A converter loads a copy,
// and a setter stores it only after its tests have passed, so a refused entry leaves the work
// image as it was. The types share one destination area, and a change of type can wipe it, so the
// type has to be set before the destination. Operators and numbers are resolved against the
// committed data, while CheckExtFeatures searches the work image for forward types without a
// destination.
constexpr int kFwdItem = 163;
constexpr int kSysOpeItem = 128;
constexpr int kNumberingItem = 8;
constexpr int kVmNumberingEntry = 63;

// Word 0 has the digit count in bits 0-5, the forward type in 8-10, the choice in 11-12 and flags
// in 13-15. Bits 6-7 are left as they are by the setters.
constexpr uint16_t kCodeDigits = 0x003F;
constexpr int kTypeShift = 8;
constexpr uint16_t kTypeMask = 0x0700;
// 0 is off, 1 is do-not-disturb and 2 is forwarding with the type in bits 8-10; GetFwdType answers
// 3 with 1.
constexpr int kSelShift = 11;
constexpr uint16_t kSelMask = 0x1800;
// Means a voice-mail destination only together with kDndToOp and without a station.
constexpr uint16_t kToVm = 0x2000;
constexpr uint16_t kDndToOp = 0x4000;
constexpr uint16_t kIsdnDnd = 0x8000;
constexpr uint16_t kNoStation = 0xFFFF;
constexpr int kDialOff = 4;
constexpr int kDialBytes = 12;
constexpr int kMaxExternal = 24;
constexpr int kMaxExtension = 4;

unsigned Sel(uint16_t w) {
  return (w & kSelMask) >> kSelShift;
}
unsigned Kind(uint16_t w) {
  return (w & kTypeMask) >> kTypeShift;
}

// Word 0 of the record, the station code and the dial bytes, edited in a copy and written back
// only when a setter succeeds.
struct Record {
  // Bytes 0-1 are word 0, 2-3 the station code and 4-15 the dial field. With a station, byte 5
  // holds the second part of its code.
  uint8_t bytes[16];
  uint16_t Word() const { return zb::GetLe16(bytes); }
  void SetWord(uint16_t w) { zb::SetLe16(bytes, w); }
  uint16_t Station() const { return zb::GetLe16(bytes + 2); }
  void SetStation(uint16_t c) { zb::SetLe16(bytes + 2, c); }
  // No destination: no external digits, no station, the dial field free.
  void ResetDestination() {
    // Changes the word inside the record, so a caller with its own copy must store it before this
    // call or read it again afterwards.
    SetWord(static_cast<uint16_t>(Word() & ~kCodeDigits));
    SetStation(kNoStation);
    std::memset(bytes + kDialOff, 0xFF, kDialBytes);
  }
};

bool LoadRecord(const CSysData& image, int phys, Record& r) {
  const uint8_t* el = image.ElementData(kFwdItem, phys);
  if (!el)
    return false;
  std::memcpy(r.bytes, el, sizeof r.bytes);
  return true;
}

void StoreRecord(CSysData& work, int phys, const Record& r) {
  // There is no null test: callers arrive here after LoadRecord has found the same element in the
  // work image.
  std::memcpy(work.ElementData(kFwdItem, phys), r.bytes, sizeof r.bytes);
}

// The voice-mail number: 0 and its text, 1 when it is not set, 99 when its text cannot be made.
int VoiceMailNumber(const CSysData& committed, char* text) {
  uint16_t w = 0;
  // Zero in the top four bits means no number; a failed read is treated the same way.
  if (!committed.ReadWord(kNumberingItem, kVmNumberingEntry, 0, &w) || (w >> 12) == 0)
    return 1;
  return GetNumberingEntryText(committed, kVmNumberingEntry, text) == 0 ? 0 : 99;
}

} // namespace

int CFieldMapper::GetFwdType(const CSysData& image, int phys, char* text) {
  Record r;
  if (!LoadRecord(image, phys, r))
    return 99;
  const uint16_t w = r.Word();
  const unsigned s = Sel(w);
  // In 0x5300 the choice is 2 and the type 3, shown as 5. Types 0-5 fill the texts 2-7.
  if (s == 3 || (s == 2 && Kind(w) > 5))
    return 1;
  conv::WriteDecimal(text, s == 2 ? Kind(w) + 2 : s);
  return 0;
}

int CFieldMapper::SetFwdType(int phys, const char* text) {
  Record r;
  if (!LoadRecord(*m_pWorkData, phys, r))
    return 99;
  const unsigned n = conv::TextValue16(text);
  uint16_t w = r.Word();
  // While the ISDN flag is on, forwarding cannot be switched off here; SetFwdIsdnDnd has to clear
  // the flag first.
  if (n == 0 && (w & kIsdnDnd))
    return 202;
  if (n == 1 && conv::OperatorDndBarred(*m_pSysData)) {
    // Tests all four operator stations, whereas SetFwdIsdnDnd tests just the two picked by the
    // day/night bit.
    for (int op = 0; op < 4; ++op)
      if (conv::IsOperatorStation(*m_pSysData, op, phys))
        return 201;
  }
  if (n > 7)
    return 99;
  const unsigned oldSel = Sel(w);
  const bool sameType = n == Kind(w) + 2 && oldSel != 1;
  // A forward type, or leaving one, drops the destination; setting the type a record already
  // has keeps it.
  if ((n > 1 || oldSel == 2) && !sameType) {
    r.ResetDestination();
    // Read again because the reset cleared the digit count, which the old copy would bring back.
    w = r.Word();
  }
  // The fields are cleared before new bits are added. A typed 5 adds 0x1000 and 0x0300, and with
  // kDndToOp and no digits the word is 0x5300.
  w = static_cast<uint16_t>(w & ~(kIsdnDnd | kToVm | kTypeMask | kSelMask));
  if (n <= 1)
    w |= static_cast<uint16_t>(n << kSelShift);
  else
    w |= static_cast<uint16_t>((2u << kSelShift) | ((n - 2) << kTypeShift));
  r.SetWord(static_cast<uint16_t>(w | kDndToOp));
  StoreRecord(*m_pWorkData, phys, r);
  return 0;
}

int CFieldMapper::GetFwdIsdnDnd(const CSysData& image, int phys, char* text) {
  Record r;
  if (!LoadRecord(image, phys, r))
    return 99;
  conv::WriteDecimal(text, (r.Word() & kIsdnDnd) ? 1 : 0);
  return 0;
}

int CFieldMapper::SetFwdIsdnDnd(int phys, const char* text) {
  Record r;
  if (!LoadRecord(*m_pWorkData, phys, r))
    return 99;
  // "0" while the flag is off is the text the getter shows: taken back, it changes nothing and
  // is no refusal (a form that writes back its unchanged cells commits).
  if (conv::TextValue16(text) == 0 && !(r.Word() & kIsdnDnd))
    return 0;
  uint8_t dayNight = 0;
  m_pSysData->ReadByte(kSysOpeItem, 0, 0, &dayNight);
  // Bit 0 picks stations 0 and 2 or stations 1 and 3; a failed read counts as 0.
  const int night = dayNight & 1;
  if (conv::IsOperatorStation(*m_pSysData, night, phys) ||
      conv::IsOperatorStation(*m_pSysData, 2 + night, phys))
    return 201;
  uint16_t w = r.Word();
  if (conv::TextValue16(text) == 0) {
    w = static_cast<uint16_t>(w & ~(kIsdnDnd | kSelMask));
  } else {
    // The flag also switches do-not-disturb on: with its other bits clear, the word ends as
    // 0xC800, and switching off takes it to 0x4000.
    w = static_cast<uint16_t>((w & ~kSelMask) | kIsdnDnd | (1u << kSelShift));
  }
  w = static_cast<uint16_t>((w | kDndToOp) & ~(kTypeMask | kCodeDigits));
  r.SetWord(w);
  r.SetStation(kNoStation);
  std::memset(r.bytes + kDialOff, 0xFF, kDialBytes);
  StoreRecord(*m_pWorkData, phys, r);
  return 0;
}

int CFieldMapper::GetFwdInfo(const CSysData& image, int phys, int type, char* text) {
  Record r;
  if (type < 1 || type > 7 || !LoadRecord(image, phys, r))
    return 99;
  const uint16_t w = r.Word();
  if (type >= 6) {
    const int n = w & kCodeDigits;
    if (n == 0)
      return 130;
    return UnpackDigits(static_cast<uint16_t>(n), r.bytes + kDialOff, text) == 0 ? 0 : 99;
  }
  if (type == 1) {
    if (w & kDndToOp) {
      // Only the first character is written, so the terminator must already be in the caller's
      // buffer.
      text[0] = '0';
      return 0;
    }
    // For do-not-disturb an empty cell is a valid answer; the forward types get 130 without a
    // destination.
    if (r.Station() == kNoStation)
      return 0;
  }
  // Tested before voice mail, because storing an extension leaves kToVm as it was.
  if (r.Station() != kNoStation)
    return GetStationCodeText(*m_pSysData, r.Station(), r.bytes[kDialOff + 1], text) == 0 ? 0 : 1;
  if ((w & kDndToOp) && (w & kToVm))
    return VoiceMailNumber(*m_pSysData, text) == 0 ? 0 : 99;
  return 130;
}

int CFieldMapper::SetFwdInfo(int phys, int type, const char* text) {
  Record r;
  if (type < 1 || type > 7 || !LoadRecord(*m_pWorkData, phys, r))
    return 99;
  uint16_t w = r.Word();
  if (type >= 6) {
    const std::size_t n = conv::TextLength(text, kMaxExternal);
    if (n > kMaxExternal)
      return 99;
    uint8_t dial[kDialBytes];
    std::memset(dial, 0xFF, sizeof dial);
    if (n > 0 && PackDigits(static_cast<uint16_t>(n), text, kDialBytes, dial) != 0)
      return 5;
    r.SetWord(static_cast<uint16_t>((w & ~kCodeDigits) | n));
    std::memcpy(r.bytes + kDialOff, dial, kDialBytes);
    StoreRecord(*m_pWorkData, phys, r);
    return 0;
  }
  if (type == 1 && (text[0] == '\0' || conv::TextValue(text) == 0)) {
    // Empty: no DND destination at all; a zero: DND calls go to the operator.
    w = text[0] == '\0' ? static_cast<uint16_t>(w & ~(kIsdnDnd | kDndToOp))
                        : static_cast<uint16_t>(w | kDndToOp);
    // Must precede the reset: set afterwards, w would restore the old digit count.
    r.SetWord(w);
    r.ResetDestination();
    StoreRecord(*m_pWorkData, phys, r);
    return 0;
  }
  // An extension number.
  const std::size_t n = conv::TextLength(text, kMaxExtension);
  uint16_t digits[kMaxExtension];
  // Stops after four characters to stay inside digits. A bad character among them gives 5 even if
  // the text is also too long.
  for (std::size_t i = 0; i < n && i < kMaxExtension; ++i)
    if (CharToDigit(text[i], &digits[i]) != 0)
      return 5;
  if (n > kMaxExtension)
    return 99;
  // Only types 2-5 get here with an empty text; type 1 has handled it above.
  if (n == 0)
    return 2;
  if (type >= 2) {
    char vm[kCellTextSize] = {};
    const int vmCode = VoiceMailNumber(*m_pSysData, vm);
    if (vmCode == 99)
      return 99;
    // The number is compared as text before it is parsed as a station. With no voice-mail number
    // set, the code is 1 and parsing goes ahead.
    if (vmCode == 0 && std::strcmp(vm, text) == 0) {
      r.SetWord(static_cast<uint16_t>((w | kDndToOp | kToVm) & ~kIsdnDnd));
      r.SetStation(kNoStation);
      r.bytes[kDialOff] = 0xFF;
      r.bytes[kDialOff + 1] = 0xFF;
      StoreRecord(*m_pWorkData, phys, r);
      return 0;
    }
  }
  uint16_t code = 0;
  uint8_t msn = 0xFF;
  const int c = ParseStationCode(*m_pSysData, digits, static_cast<int>(n), &code, &msn);
  if (c != 0)
    return c == 100 || c == 150 || c == 152 || c == 153 ? c : 99;
  w = static_cast<uint16_t>(w & ~kIsdnDnd);
  // GetFwdInfo tests this bit first for type 1 and would show 0 instead of the extension.
  if (type == 1)
    w = static_cast<uint16_t>(w & ~kDndToOp);
  r.SetWord(w);
  r.bytes[kDialOff] = 0xFF;
  // GetFwdInfo passes this byte back along with the station code to build the text.
  r.bytes[kDialOff + 1] = msn;
  r.SetStation(code);
  StoreRecord(*m_pWorkData, phys, r);
  return 0;
}

int CFieldMapper::CheckExtFeatures() const {
  for (int port = 0; port < 12; ++port) {
    uint16_t phys = 0;
    Record r;
    if (GetPortPhysIndex(port, &phys) != 0 || !LoadRecord(*m_pWorkData, phys, r))
      return 99;
    const uint16_t w = r.Word();
    // Only forwarding needs a destination; off and do-not-disturb pass without one.
    if (Sel(w) != 2)
      continue;
    // Types 0-3 are shown as 2-5 and need a station or voice mail; types 4 and 5, shown as 6 and
    // 7, need external digits.
    if (Kind(w) <= 3 && r.Station() == kNoStation && !((w & kDndToOp) && (w & kToVm)))
      return 130;
    if ((Kind(w) == 4 || Kind(w) == 5) && (w & kCodeDigits) == 0)
      return 130;
  }
  return 0;
}

void BindForwardingConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind1<&M::GetFwdType, &M::SetFwdType>(r, Conv::FwdType);
  conv::Bind2<&M::GetFwdInfo, &M::SetFwdInfo>(r, Conv::FwdInfo);
  conv::Bind1<&M::GetFwdIsdnDnd, &M::SetFwdIsdnDnd>(r, Conv::FwdIsdnDnd);
}
