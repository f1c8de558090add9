// Voice-mail and answering-machine settings: the voice-mail channel table (jack and number of
// each channel), the signalling and command digits sent to the voice-mail unit, the two
// answering-machine masks, and the reordering of the channel table before its screen commits.
// messages: 20001 20099 20100 20102-20106 20110-20114 20123 20140-20142 21001 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/CellFields.h"

#include <cstring>

using namespace cells;

namespace {

constexpr int kOperatorItem = 6;
constexpr int kManagerEntry = 4;
constexpr int kMapStationItem = 22;
constexpr int kTamMapItem = 37;
constexpr int kVmStationDigitsItem = 39;
constexpr int kVmCommandItem = 40;
constexpr int kVmStationItem = 53;
constexpr int kTamRecordItem = 54;
constexpr int kVmChannels = 12;
constexpr int kVmPairs = 6;
constexpr int kJackOffset = 3; // m_vmportno
constexpr uint8_t kNoJack = 0xFF;

// The jack is zero-based; kNoJack means that the channel has no port.
uint8_t ChannelJack(const CSysData& image, int channel) {
  return Byte(image, kVmInfoItem, channel, kJackOffset);
}

// An answering-machine mask bit of a port row: one bit a physical index or one a jack.
int GetPortBit(const CSysData& image, int id, int portRow, bool perJack, char* text) {
  uint16_t p = 0;
  if (GetPortPhysIndex(portRow, &p) != 0)
    return 99;
  bool on = false;
  // Two neighbouring physical indexes share a jack, so with perJack indexes 4 and 5 both use bit
  // 2, and the rows of one jack read and change the same flag.
  if (!ReadMaskBit(image, id, perJack ? p / 2 : p, true, on))
    return 99;
  WriteFlag(text, on);
  return 0;
}

int SetPortBit(CSysData& image, int id, int portRow, bool perJack, const char* text) {
  uint16_t p = 0;
  if (GetPortPhysIndex(portRow, &p) != 0)
    return 99;
  // Only the low bit of the typed value counts: 2 clears the flag and 3 sets it.
  return WriteMaskBit(image, id, perJack ? p / 2 : p, true, TextValue(text) & 1) ? 0 : 99;
}

} // namespace

int CFieldMapper::GetVmPortNo(const CSysData& image, int channel, char* text) {
  // The second channel of a pair repeats the jack of the first, so it shows nothing: success, with
  // text left as it was.
  if (channel % 2 != 0)
    return 0;
  uint8_t j = kNoJack;
  if (!image.ReadByte(kVmInfoItem, channel, kJackOffset, &j))
    return 99;
  if (j != kNoJack) {
    // Jacks are stored from 0 and shown from 1, so jack 2 reads as "3".
    text[0] = static_cast<char>('1' + j);
    text[1] = '\0';
  }
  return 0;
}

// Gives a channel pair its jack, or takes it away when text is empty. The refusals all come before
// the first write, so a refused entry leaves the work data as it was. The jack bytes of both
// channels and the jack's bit in item 53 must change together, because PackVmPorts matches one
// against the other.
int CFieldMapper::SetVmPortNo(int channel, const char* text) {
  CSysData& work = *m_pWorkData;
  // A port belongs to a pair of channels and is set on the pair's first channel; an odd channel
  // would straddle two pairs.
  if (channel < 0 || channel >= kVmChannels || channel % 2 != 0)
    return 99;
  const uint8_t old = ChannelJack(work, channel);
  if (text[0] == '\0') {
    if (old != kNoJack)
      WriteMaskBit(work, kVmStationItem, old, true, false);
    work.WriteByte(kVmInfoItem, channel, kJackOffset, kNoJack);
    work.WriteByte(kVmInfoItem, channel + 1, kJackOffset, kNoJack);
    return 0;
  }
  const int j = text[0] - '1';
  for (int c = 0; c <= 4; c += 2)
    if (c != channel && ChannelJack(work, c) == j)
      return 141;
  uint16_t code = 0;
  if (GetJackCode(j, &code) != 0)
    return 99;
  // The jack must be free of other roles in the work data and in m_pSysData alike; a role found in
  // either one refuses it.
  for (const CSysData* image :
       {static_cast<const CSysData*>(m_pWorkData), static_cast<const CSysData*>(m_pSysData)}) {
    if (!image)
      return 99;
    if (Word(*image, kOperatorItem, kManagerEntry, 0) == code)
      return 140;
    if (IsDssConsoleJack(*image, code) == 1 || IsDssPairJack(*image, code) == 1)
      return 142;
  }
  // The old bit is cleared before the new one is set. When the same jack is typed again both are
  // one bit, and the reverse order would leave it off.
  if (old != kNoJack)
    WriteMaskBit(work, kVmStationItem, old, true, false);
  WriteMaskBit(work, kVmStationItem, j, true, true);
  work.WriteByte(kVmInfoItem, channel, kJackOffset, static_cast<uint8_t>(j));
  work.WriteByte(kVmInfoItem, channel + 1, kJackOffset, static_cast<uint8_t>(j));
  // Only the jack's own bit is named in the mask: jack 2 sets 0x0004.
  PutBits(work, kMapStationItem, 0, 0, static_cast<uint16_t>(1u << j),
          static_cast<uint16_t>(1u << j));
  return 0;
}

int CFieldMapper::GetVmExtNo(const CSysData& image, int channel, char* text) {
  // The leading :: picks the free function; without it the name would find this member, which
  // would call itself without end.
  return ::GetVmExtNo(image, channel, text);
}

// Stores the typed station number as a numbering entry plus the digits that follow it. The checks
// run from the cheapest to the table searches, and the channel's word is written only when each of
// them has passed.
int CFieldMapper::SetVmExtNo(int channel, const char* text) {
  uint16_t digits[5];
  int count = 0;
  if (const int rc = TypedNumber(text, digits, count); rc != 0)
    return rc;
  if (count == 0)
    return 2;
  if (count == 1)
    return 123;
  if (!m_pSysData)
    return 99;
  const CSysData& committed = *m_pSysData;
  CSysData& work = *m_pWorkData;
  int workEntry = 0;
  int entry = 0;
  // Both images must know the number. The entry used from here on is the one found in m_pSysData;
  // workEntry only serves the lookup.
  if (FindNumberingEntry(work, digits, count, &workEntry) != 1 ||
      FindNumberingEntry(committed, digits, count, &entry) != 1)
    return 100;
  const int own = OwnDigits(work, entry, count);
  if (own < 1 || own > 2)
    return 123;
  // The station's own digits are the last ones typed: with count 3 and own 2 they start at
  // digits[1].
  const uint16_t* ownDigits = digits + (count - own);
  if (const int rc = CheckOwnTable(committed, kVmNumbers, ownDigits, own, entry, channel); rc != 0)
    return rc;
  // Unlike the voice-mail table above, which is checked in the committed image alone, these four
  // tables are searched in both images.
  if (const int rc = CheckNumberTables({&work, &committed},
                                       {kJackNumbers, kIsdnNumbers, kFloatNumbers, kPhantomNumbers},
                                       ownDigits, own, entry);
      rc != 0)
    return rc;
  return work.WriteWord(kVmInfoItem, channel, 0, StationNumberWord(entry, ownDigits, own)) ? 0 : 99;
}

int CFieldMapper::GetVmStationDigits(const CSysData& image, int code, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kVmStationDigitsItem, code, 0, &w))
    return 99;
  // Bits 12-15 hold the digit count; a count above 3 cannot fit the three nibbles below it and is
  // reported as 1.
  const int n = w >> 12;
  if (n > 3)
    return 1;
  // The three codes of bits 0-11 read as the first three nibbles of a packed word.
  const auto shifted = static_cast<uint16_t>(w << 4);
  const uint8_t packed[2] = {static_cast<uint8_t>(shifted & 0xFF),
                             static_cast<uint8_t>(shifted >> 8)};
  return UnpackDigits(static_cast<uint16_t>(n), packed, text);
}

int CFieldMapper::SetVmStationDigits(int code, const char* text) {
  const std::size_t n = TextLength(text, 3);
  if (n > 3)
    return 99;
  // The word for no digits: count 0 in the top nibble and 0xF in the lowest.
  uint16_t w = 0x000F;
  if (n > 0) {
    uint8_t packed[2];
    if (PackDigits(static_cast<uint16_t>(n), std::string_view(text, n), 2, packed) != 0)
      return 5;
    const auto digits = static_cast<uint16_t>(packed[0] | (packed[1] << 8));
    // The packed digits fill the word from the top, so they move down a nibble to make room for
    // the count. Codes 1, 2, 3 pack to 0x123 in the upper three nibbles and are stored as 0x3123.
    w = static_cast<uint16_t>((n << 12) | (digits >> 4));
  }
  return m_pWorkData->WriteWord(kVmStationDigitsItem, code, 0, w) ? 0 : 99;
}

int CFieldMapper::GetVmCommandDigits(const CSysData& image, int code, char* text) {
  const int rc = GetDialField(image, kVmCommandItem, code, 0, 16, text);
  // Code F is shown as the letter H. The text is only scanned after a successful read, since a
  // failed one may not have filled it.
  for (char* p = text; rc == 0 && *p; ++p)
    if (*p == 'F')
      *p = 'H';
  return rc;
}

int CFieldMapper::SetVmCommandDigits(int code, const char* text) {
  return SetDialField(*m_pWorkData, kVmCommandItem, code, 0, 16, 8, text);
}

int CFieldMapper::GetTamMap(const CSysData& image, int portRow, char* text) {
  return GetPortBit(image, kTamMapItem, portRow, false, text);
}

int CFieldMapper::SetTamMap(int portRow, const char* text) {
  return SetPortBit(*m_pWorkData, kTamMapItem, portRow, false, text);
}

int CFieldMapper::GetTamRec(const CSysData& image, int portRow, char* text) {
  return GetPortBit(image, kTamRecordItem, portRow, true, text);
}

int CFieldMapper::SetTamRec(int portRow, const char* text) {
  return SetPortBit(*m_pWorkData, kTamRecordItem, portRow, true, text);
}

// Sorts the channel pairs so that those with a jack come first, by rising jack number, followed by
// the pairs without one in their present order. Jacks none, 5, 2, none, none, none give order 2,
// 1, 0, 3, 4, 5. Returns 1, with nothing moved, when the jack bytes and the bits of item 53
// disagree.
int CFieldMapper::PackVmPorts() {
  if (!m_pWorkData)
    return 1;
  CSysData& work = *m_pWorkData;
  int order[kVmPairs];
  int n = 0;
  for (int j = 0; j < 32; ++j) {
    bool on = false;
    if (!ReadMaskBit(work, kVmStationItem, j, true, on) || !on)
      continue;
    int k = 0;
    while (k < kVmPairs && ChannelJack(work, 2 * k) != j)
      ++k;
    // A marked jack that no pair holds is an inconsistency; the test of n also keeps order from
    // overflowing.
    if (k == kVmPairs || n == kVmPairs)
      return 1;
    order[n++] = k;
  }
  for (int k = 0; k < kVmPairs; ++k)
    if (ChannelJack(work, 2 * k) == kNoJack) {
      if (n == kVmPairs)
        return 1;
      order[n++] = k;
    }
  // The count falls short when a pair holds a jack whose bit is off, or when two pairs hold the
  // same jack, as the search finds only the first. Past this point order names each pair exactly
  // once.
  if (n != kVmPairs)
    return 1;
  // The elements are copied out first, because moving them in place would overwrite pairs still to
  // be read.
  uint8_t old[kVmChannels][4];
  for (int c = 0; c < kVmChannels; ++c)
    std::memcpy(old[c], work.ElementData(kVmInfoItem, c), 4);
  for (int i = 0; i < kVmPairs; ++i)
    for (int half = 0; half < 2; ++half)
      std::memcpy(work.ElementData(kVmInfoItem, 2 * i + half), old[2 * order[i] + half], 4);
  return 0;
}

void BindVoiceMailConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  Bind1<&M::GetVmPortNo, &M::SetVmPortNo>(r, Conv::VmPortNo);
  Bind1<&M::GetVmExtNo, &M::SetVmExtNo>(r, Conv::VmExtNo);
  Bind1<&M::GetVmStationDigits, &M::SetVmStationDigits>(r, Conv::VmStationDigits);
  Bind1<&M::GetVmCommandDigits, &M::SetVmCommandDigits>(r, Conv::VmCommandDigits);
  Bind1<&M::GetTamMap, &M::SetTamMap>(r, Conv::TamMap);
  Bind1<&M::GetTamRec, &M::SetTamRec>(r, Conv::TamRec);
}
