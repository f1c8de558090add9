// Trunk line timing (item 26: hook time, disconnect time, pause) and the dial-behind digits
// (item 27: four groups of up to two digits) of the eight trunk entries.
// messages: 20099 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

namespace {

constexpr int kLvrTimeItem = 26;
constexpr int kBehindItem = 27;

// A field of the timing word; the setters keep the low bits of the value.
struct TimingField {
  uint16_t mask;
  int shift;
};
// The three fields share one word: hook time takes bits 0-6 (0-127), disconnect time bits 7-8
// (0-3) and pause bits 9-11 (0-7). A word of 0x0A85 therefore holds hook time 5, disconnect 1 and
// pause 5.
constexpr TimingField kHookTime = {0x7F, 0};
constexpr TimingField kDisconnect = {0x3, 7};
constexpr TimingField kPause = {0x7, 9};

int GetTiming(const CSysData& image, int entry, TimingField f, char* text) {
  unsigned v = 0;
  if (!conv::ReadWordBits(image, kLvrTimeItem, entry, 0, f.mask, f.shift, v))
    return 99;
  conv::WriteDecimal(text, v);
  return 0;
}

int SetTiming(CSysData& work, int entry, TimingField f, const char* text) {
  // A value too large for its field wraps instead of being refused: hook time 130 is stored as 130
  // & 0x7F = 2.
  const unsigned v = conv::TextValue16(text) & f.mask;
  return conv::WriteWordBits(work, kLvrTimeItem, entry, 0, f.mask, f.shift, v) ? 0 : 99;
}

constexpr int kGroupDigits = 2;

// Group g is the high byte of word g / 2 for even g, the low byte for odd g.
int GroupOffset(int group) {
  // Groups 0, 1, 2 and 3 lie at byte offsets 1, 0, 3 and 2, because the low byte of a word comes
  // first.
  return 2 * (group / 2) + (group % 2 == 0 ? 1 : 0);
}

} // namespace

int CFieldMapper::GetLeverPause(const CSysData& image, int entry, char* text) {
  return GetTiming(image, entry, kPause, text);
}
int CFieldMapper::SetLeverPause(int entry, const char* text) {
  return SetTiming(*m_pWorkData, entry, kPause, text);
}
int CFieldMapper::GetLeverHookTime(const CSysData& image, int entry, char* text) {
  return GetTiming(image, entry, kHookTime, text);
}
int CFieldMapper::SetLeverHookTime(int entry, const char* text) {
  return SetTiming(*m_pWorkData, entry, kHookTime, text);
}
int CFieldMapper::GetLeverDisconnect(const CSysData& image, int entry, char* text) {
  return GetTiming(image, entry, kDisconnect, text);
}
int CFieldMapper::SetLeverDisconnect(int entry, const char* text) {
  return SetTiming(*m_pWorkData, entry, kDisconnect, text);
}

int CFieldMapper::GetDialBehind(const CSysData& image, int entry, int group, char* text) {
  uint8_t b = 0;
  if (group < 0 || group > 3 || !image.ReadByte(kBehindItem, entry, GroupOffset(group), &b))
    return 99;
  // A high nibble of 0xF marks an empty group. That is a success with text left unwritten, so the
  // caller's buffer must already hold what an empty group should show.
  if ((b >> 4) == 0xF)
    return 0;
  uint8_t packed[2];
  // The first digit is taken from the top nibble of a little-endian word, so the byte goes into
  // the high half. 0x5F gives one digit, code 5, since its low nibble 0xF marks the second digit
  // as absent.
  zb::SetLe16(packed, static_cast<uint16_t>(b << 8));
  return UnpackDigits((b & 0xF) == 0xF ? 1 : 2, packed, text) == 0 ? 0 : 99;
}

int CFieldMapper::SetDialBehind(int entry, int group, const char* text) {
  if (group < 0 || group > 3)
    return 99;
  const std::size_t n = conv::TextLength(text, kGroupDigits);
  if (n > kGroupDigits)
    return 99;
  // Empty text skips the packing and stores this 0xFF, which GetDialBehind reads back as an empty
  // group.
  uint8_t packed[2] = {0xFF, 0xFF};
  if (n > 0 && PackDigits(static_cast<uint16_t>(n), text, 2, packed) != 0)
    return 5;
  // Only the high half of the packed word is stored, the same half GetDialBehind fills before
  // unpacking.
  return m_pWorkData->WriteByte(kBehindItem, entry, GroupOffset(group),
                                static_cast<uint8_t>(zb::GetLe16(packed) >> 8))
             ? 0
             : 99;
}

void BindTrunkTimingConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind1<&M::GetLeverPause, &M::SetLeverPause>(r, Conv::LeverPause);
  conv::Bind1<&M::GetLeverHookTime, &M::SetLeverHookTime>(r, Conv::LeverHookTime);
  conv::Bind1<&M::GetLeverDisconnect, &M::SetLeverDisconnect>(r, Conv::LeverDisconnect);
  conv::Bind2<&M::GetDialBehind, &M::SetDialBehind>(r, Conv::DialBehind);
}
