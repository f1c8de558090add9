// The feature switches of an extension (item 160): one- to four-bit fields shown as small
// numbers. The station-lock cell also shows the extension's lock code, and the alarm mode is
// refused while the extension has no alarm time.
// messages: 20014 20099

#include "fieldmap/DigitCodec.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"
#include "fieldmap/converters/ExtFields.h"

using namespace cells;

namespace {

// Shows and stores the bit fields of an extension's feature record, each described by a PrgField
// constant. The getters and setters pass such a constant to GetField or SetField, which work out
// mask and shift from it, so the layout is written down in one place. Most fields are plain
// numbers without a range check. The data mode takes a port and checks its value, the alarm mode
// depends on another item, and the station lock may show a code from a separate record.
constexpr int kExtPrgItem = 160;
constexpr int kStationLockItem = 164;

// One field of the feature record: the word's byte offset, its first bit and its width.
struct PrgField {
  int off;
  int shift;
  int width;
  // Builds width one-bits and moves them to the field's place. For width 2 and shift 4 that is 3
  // << 4, or 0x0030; for width 3 and shift 13 it is 0xE000, the top of the word.
  uint16_t Mask() const { return static_cast<uint16_t>(((1u << width) - 1) << shift); }
};

// The constants give offset, shift and width in that order. Fields with the same offset share a
// word, so their bit ranges must not overlap.
constexpr PrgField kCallmod{0, 0, 1};
constexpr PrgField kCwtype{0, 3, 1};
constexpr PrgField kStlock{0, 4, 2};
constexpr PrgField kEalarm{0, 6, 2};
constexpr PrgField kPudeny{0, 8, 1};
constexpr PrgField kExeovdny{0, 10, 1};
constexpr PrgField kDatamod{0, 11, 1};
constexpr PrgField kPudial{0, 12, 1};
constexpr PrgField kParamod{0, 13, 1};
constexpr PrgField kCatdial{0, 14, 1};
constexpr PrgField kPgdeny{0, 15, 1};
constexpr PrgField kLcspriv{2, 1, 1};
constexpr PrgField kCwenb{2, 3, 2};
constexpr PrgField kWorddsp{2, 8, 4};
constexpr PrgField kIcmring{2, 13, 3};

int GetField(const CSysData& image, int phys, PrgField f, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kExtPrgItem, phys, f.off, &w))
    return 99;
  // Masking comes before the shift, so bits of neighbouring fields never reach the number shown.
  WriteDecimal(text, (w & f.Mask()) >> f.shift);
  return 0;
}

int SetField(CSysData& image, int phys, PrgField f, long long value) {
  // The shift is done on an unsigned value, which keeps it well defined for negative input. Bits
  // beyond the field's width are still present here, so the mask handed to PutBits has to remove
  // them.
  const auto bits = static_cast<uint16_t>(static_cast<unsigned long long>(value) << f.shift);
  return PutBits(image, kExtPrgItem, phys, f.off, f.Mask(), bits) ? 0 : 99;
}

int SetFieldText(CSysData& image, int phys, PrgField f, const char* text) {
  return SetField(image, phys, f, TextValue(text));
}

} // namespace

// Takes a port and looks up the physical index itself, whereas the other feature cells receive
// that index directly.
int CFieldMapper::GetExtPrgDatamod(const CSysData& image, int port, char* text) {
  uint16_t phys = 0;
  if (GetPortPhysIndex(port, &phys) != 0)
    return 99;
  return GetField(image, phys, kDatamod, text);
}

int CFieldMapper::SetExtPrgDatamod(int port, const char* text) {
  uint16_t phys = 0;
  if (GetPortPhysIndex(port, &phys) != 0)
    return 99;
  const long long v = TextValue(text);
  // Only the low 16 bits are tested, so 2 is refused, while 65537 passes as 1 and is stored as 1.
  if ((static_cast<unsigned long long>(v) & 0xFFFF) > 1)
    return 99;
  return SetField(*m_pWorkData, phys, kDatamod, v);
}

// The plain pairs: the field's value as a number; a set stores its low bits.
#define ZB_PLAIN_EXTPRG(Name, Field)                                                               \
  int CFieldMapper::GetExtPrg##Name(const CSysData& image, int physIndex, char* text) {            \
    return GetField(image, physIndex, Field, text);                                                \
  }                                                                                                \
  int CFieldMapper::SetExtPrg##Name(int physIndex, const char* text) {                             \
    return SetFieldText(*m_pWorkData, physIndex, Field, text);                                     \
  }

// The macro creates a getter and a setter for each name, twelve pairs in all, without a range
// check. A typed 5 in the two-bit field kCwenb keeps its low bits and is stored as 1.
ZB_PLAIN_EXTPRG(Pudeny, kPudeny)
ZB_PLAIN_EXTPRG(Cwenb, kCwenb)
ZB_PLAIN_EXTPRG(Exeovdny, kExeovdny)
ZB_PLAIN_EXTPRG(Pudial, kPudial)
ZB_PLAIN_EXTPRG(Icmring, kIcmring)
ZB_PLAIN_EXTPRG(Catdial, kCatdial)
ZB_PLAIN_EXTPRG(Callmod, kCallmod)
ZB_PLAIN_EXTPRG(Cwtype, kCwtype)
ZB_PLAIN_EXTPRG(Lcspriv, kLcspriv)
ZB_PLAIN_EXTPRG(Paramod, kParamod)
ZB_PLAIN_EXTPRG(Pgdeny, kPgdeny)
ZB_PLAIN_EXTPRG(Worddsp, kWorddsp)

#undef ZB_PLAIN_EXTPRG

int CFieldMapper::GetExtPrgEalarm(const CSysData& image, int physIndex, char* text) {
  return GetField(image, physIndex, kEalarm, text);
}

int CFieldMapper::SetExtPrgEalarm(int physIndex, const char* text) {
  CSysData& work = *m_pWorkData;
  uint16_t alarm = 0;
  // The alarm time is read from the working data, so a time changed there earlier already counts.
  if (!work.ReadWord(kAlarmTimeItem, physIndex, 0, &alarm))
    return 99;
  const long long v = TextValue(text);
  // Without an alarm time the mode is forced to 0 first, even when the typed value is then
  // refused. Typing 0 therefore succeeds, and typing 1 gives 14 with the field cleared.
  if (!HasAlarmTime(alarm)) {
    if (SetField(work, physIndex, kEalarm, 0) != 0)
      return 99;
    return (static_cast<unsigned long long>(v) & 0xFFFF) != 0 ? 14 : 0;
  }
  return SetField(work, physIndex, kEalarm, v);
}

// Mode 1 is not shown as a number: the cell shows the extension's lock code in its place. A word
// of 0x0010 leads to the code, while 0x0020 shows 2.
int CFieldMapper::GetExtPrgStlock(const CSysData& image, int physIndex, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kExtPrgItem, physIndex, 0, &w))
    return 99;
  const int mode = (w & kStlock.Mask()) >> kStlock.shift;
  if (mode == 1)
    return GetStationLockCode(image, physIndex, text);
  WriteDecimal(text, mode);
  return 0;
}

int CFieldMapper::SetExtPrgStlock(int physIndex, const char* text) {
  // Writes only the two mode bits; the lock code in its own item is not changed.
  return SetFieldText(*m_pWorkData, physIndex, kStlock, text);
}

int CFieldMapper::GetStationLockCode(const CSysData& image, int physIndex, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kStationLockItem, physIndex, 0, &w))
    return 99;
  // The result of the code conversion is passed on as it is, so the station-lock cell can return
  // it too.
  return ThreeDigitCodeText(w, text);
}

void BindFeatureFlagsConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind1<&M::GetExtPrgDatamod, &M::SetExtPrgDatamod>(r, Conv::ExtPrgDatamod);
  Bind1<&M::GetExtPrgPudeny, &M::SetExtPrgPudeny>(r, Conv::ExtPrgPudeny);
  Bind1<&M::GetExtPrgCwenb, &M::SetExtPrgCwenb>(r, Conv::ExtPrgCwenb);
  Bind1<&M::GetExtPrgExeovdny, &M::SetExtPrgExeovdny>(r, Conv::ExtPrgExeovdny);
  Bind1<&M::GetExtPrgPudial, &M::SetExtPrgPudial>(r, Conv::ExtPrgPudial);
  Bind1<&M::GetExtPrgEalarm, &M::SetExtPrgEalarm>(r, Conv::ExtPrgEalarm);
  Bind1<&M::GetExtPrgStlock, &M::SetExtPrgStlock>(r, Conv::ExtPrgStlock);
  Bind1<&M::GetExtPrgIcmring, &M::SetExtPrgIcmring>(r, Conv::ExtPrgIcmring);
  Bind1<&M::GetExtPrgCatdial, &M::SetExtPrgCatdial>(r, Conv::ExtPrgCatdial);
  Bind1<&M::GetExtPrgCallmod, &M::SetExtPrgCallmod>(r, Conv::ExtPrgCallmod);
  Bind1<&M::GetExtPrgCwtype, &M::SetExtPrgCwtype>(r, Conv::ExtPrgCwtype);
  Bind1<&M::GetExtPrgLcspriv, &M::SetExtPrgLcspriv>(r, Conv::ExtPrgLcspriv);
  Bind1<&M::GetExtPrgParamod, &M::SetExtPrgParamod>(r, Conv::ExtPrgParamod);
  Bind1<&M::GetExtPrgPgdeny, &M::SetExtPrgPgdeny>(r, Conv::ExtPrgPgdeny);
  Bind1<&M::GetExtPrgWorddsp, &M::SetExtPrgWorddsp>(r, Conv::ExtPrgWorddsp);
}
