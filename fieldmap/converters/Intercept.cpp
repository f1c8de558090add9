// The intercept of unanswered calls of the 62 call handling entries (item 25, the day half):
// none, a destination number or a recorded message; and screen 4's check that an entry set to
// intercept to a destination has one. A destination must be the number of a station of the
// committed image.
// messages: 20001 20099 20100 20130 20150 20153 20155 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumberWord.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/SysData.h"

namespace {

constexpr int kInterceptItem = 25;
constexpr int kEntries = 62;
// Byte 0: bits 0-5 the message number, bits 6-7 the mode; bytes 2-3 the destination.
constexpr int kModeOff = 0;
constexpr int kDialOff = 2;
constexpr uint8_t kMessageMask = 0x3F;
constexpr int kModeShift = 6;
constexpr uint16_t kNoDial = 0xFFFF;
constexpr unsigned kMaxMode = 2;
constexpr unsigned kFirstInvalidMessage = 15;
constexpr int kDialDigits = 4;

constexpr int kMissingDial = 130;
constexpr int kNoNumberingEntry = 100;
constexpr int kBadLength = 150;
constexpr int kNoStation = 153;
constexpr int kAttendantFloat = 155;
constexpr int kAttendantFloatIndex = 37; // the floating number no call may be sent to

constexpr int kVmPortByte = 3; // byte 3 of a voice-mail record: its jack, 0xFF none
constexpr uint8_t kNoVmPort = 0xFF;

enum Mode : unsigned { kModeNone = 0, kModeDial = 1, kModeMessage = 2 };

struct Entry {
  uint8_t head = 0; // byte 0
  uint16_t dial = kNoDial;
  unsigned Mode() const { return head >> kModeShift; }
};

bool ReadEntry(const CSysData& image, int e, Entry& x) {
  return image.ReadByte(kInterceptItem, e, kModeOff, &x.head) &&
         image.ReadWord(kInterceptItem, e, kDialOff, &x.dial);
}

bool MissingDial(const Entry& x) {
  return x.Mode() == kModeDial && x.dial == kNoDial;
}

// Whose number the destination is, in the committed image: 0 when a station has it, else the
// code that refuses it.
int CheckDestination(const CSysData& committed, const uint16_t* digits, int count) {
  int p = 0;
  if (FindNumberingEntry(committed, digits, count, &p) != 1)
    return kNoNumberingEntry;
  uint16_t entry = 0;
  committed.ReadWord(kNumberingItem, p, 0, &entry);
  const int lead = entry >> 12;
  const int own = count - lead;
  const uint16_t* ownDigits = digits + lead;
  int index = 0;
  if (own >= 0 && own <= 2 && FindIsdnStation(committed, ownDigits, own, p, &index) == STN_EXACT)
    return 0;
  if (own <= 0 || count == 1 || own > 2)
    return kBadLength;
  if (FindJackStation(committed, ownDigits, own, p, &index) == STN_EXACT)
    return 0;
  if (FindVmStation(committed, ownDigits, own, p, &index) == STN_EXACT) {
    uint8_t jack = kNoVmPort;
    committed.ReadByte(kVmInfoItem, index, kVmPortByte, &jack);
    if (jack == kNoVmPort)
      return kNoStation;
    uint16_t code = 0;
    return GetJackIndexCode(2 * jack + index % 2, &code) == 0 ? 0 : 99;
  }
  if (FindFloatStation(committed, ownDigits, own, p, &index) == STN_EXACT)
    return index == kAttendantFloatIndex ? kAttendantFloat : 0;
  if (FindPhantomStation(committed, ownDigits, own, p, &index) == STN_EXACT)
    return 0;
  return kNoStation;
}

} // namespace

int CFieldMapper::GetInterceptMode(const CSysData& image, int entry, char* text) {
  Entry x;
  if (!ReadEntry(image, entry, x))
    return 99;
  if (x.Mode() > kMaxMode)
    return 1;
  conv::WriteDecimal(text, x.Mode());
  return 0;
}

int CFieldMapper::SetInterceptMode(int entry, const char* text) {
  const long long n = conv::TextValue(text);
  if (n < 0 || n > kMaxMode)
    return 5;
  Entry x;
  if (!ReadEntry(*m_pWorkData, entry, x))
    return 99;
  unsigned message = x.head & kMessageMask;
  switch (n) {
  case kModeNone:
    message = 0;
    x.dial = kNoDial;
    break;
  case kModeDial:
    message = 0; // the destination stays
    break;
  default:
    if (message == 0 || message >= kFirstInvalidMessage)
      message = 1;
    x.dial = kNoDial;
    break;
  }
  x.head = static_cast<uint8_t>((n << kModeShift) | message);
  m_pWorkData->WriteByte(kInterceptItem, entry, kModeOff, x.head);
  m_pWorkData->WriteWord(kInterceptItem, entry, kDialOff, x.dial);
  return 0;
}

int CFieldMapper::GetInterceptDial(const CSysData& image, int entry, char* text) {
  Entry x;
  if (!ReadEntry(image, entry, x))
    return 99;
  for (int k = 0; k < kDialDigits; ++k) {
    const uint16_t code = (x.dial >> (12 - 4 * k)) & 0xF;
    if (code == 0xF)
      break;
    DigitToChar(code, text + k);
  }
  return MissingDial(x) ? kMissingDial : 0;
}

int CFieldMapper::SetInterceptDial(int entry, const char* text) {
  uint16_t digits[kDialDigits + 1] = {};
  int count = 0;
  if (TextToDigitCodes(text, kDialDigits + 1, digits, kDialDigits + 1, &count) != 0)
    return 5;
  if (count > kDialDigits)
    return 99;
  Entry x;
  if (!ReadEntry(*m_pWorkData, entry, x))
    return 99;
  if (count > 0) {
    const int rc = m_pSysData ? CheckDestination(*m_pSysData, digits, count) : 99;
    if (rc != 0)
      return rc;
  }
  uint16_t dial = kNoDial;
  for (int k = 0; k < count; ++k) {
    const int shift = 12 - 4 * k;
    dial = static_cast<uint16_t>((dial & ~(0xF << shift)) | (digits[k] << shift));
  }
  return m_pWorkData->WriteWord(kInterceptItem, entry, kDialOff, dial) ? 0 : 99;
}

int CFieldMapper::CheckDdiMsnEntries() const {
  for (int e = 0; e < kEntries; ++e) {
    Entry x;
    if (ReadEntry(*m_pWorkData, e, x) && MissingDial(x))
      return kMissingDial;
  }
  return 0;
}

void BindInterceptConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind1<&M::GetInterceptMode, &M::SetInterceptMode>(r, Conv::InterceptMode);
  conv::Bind1<&M::GetInterceptDial, &M::SetInterceptDial>(r, Conv::InterceptDial);
}
