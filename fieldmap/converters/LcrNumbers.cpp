// Least-cost routing number tables: the system code (item 212), the item codes per extension
// (item 213), the eight leading-digit tables (items 214-221), the exception numbers (item 230),
// the carrier codes (item 231), the command strings (item 232) and the trunk groups (item 233)
// of the eight routes.
// messages: 20001 20099 21002

#include "fieldmap/DigitCodec.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

// Converts the least-cost routing tables between cell text and the system image. Three storage
// forms are used: split-digit fields that carry their own count, single words of four nibbles that
// end at the first 0xF, and command strings kept as a count followed by codes. GetSplit and
// SetSplit do the work for the first form, so their callers only choose the item, the element and
// the digit limit. Setters check and encode the text before they write to the working image, so
// refused text leaves the stored value alone.
constexpr int kBtfItem = 212;
constexpr int kItemCodeItem = 213;
constexpr int kLeadItem0 = 213; // leading-digit table T is item 213 + T
constexpr int kExcpItem = 230;
constexpr int kCarrierItem = 231;
constexpr int kCommandItem = 232;
constexpr int kTrunkGroupItem = 233;
constexpr int kEntriesPerRoute = 80;
constexpr int kShortLimit = 7; // leading digits and exception numbers
constexpr int kLongLimit = 10; // system code and carrier codes

// Split-digit field of limit digits at element e of item id.
int GetSplit(const CSysData& image, int id, int e, int limit, char* text) {
  const uint8_t* field = image.ElementData(id, e);
  if (!field)
    return 99;
  // The digit count is in the top four bits of the first word. A count of 0 returns with the text
  // untouched, so the caller must pass in an emptied buffer.
  const int n = zb::GetLe16(field) >> 12;
  if (n > limit)
    return 1;
  if (n == 0)
    return 0;
  return UnpackSplitDigits(field, text, static_cast<uint16_t>(limit)) == 0 ? 0 : 99;
}

int SetSplit(CSysData& work, int id, int e, int limit, const char* text) {
  const std::size_t n = conv::TextLength(text, static_cast<std::size_t>(limit));
  if (n > static_cast<std::size_t>(limit))
    return 99;
  uint8_t packed[8];
  // The digits are packed into a local buffer, so text that PackSplitDigits refuses does not
  // disturb the stored field.
  std::memset(packed, 0xFF, sizeof packed);
  const int code = PackSplitDigits(static_cast<uint16_t>(limit), text, packed);
  if (code != 0)
    return code;
  uint8_t* field = work.ElementData(id, e);
  if (!field)
    return 99;
  // The count and 10 digits take 11 nibbles, so they need three words with one nibble to spare;
  // the count and 7 digits take 8 nibbles, exactly 4 bytes.
  const int bytes = limit == kLongLimit ? 6 : 4;
  if (bytes == 6) {
    // Word 2 bits 0-3 hold no field of ours and stay as they are.
    const uint16_t w2 = static_cast<uint16_t>((zb::GetLe16(packed + 4) & 0xFFF0) |
                                              (zb::GetLe16(field + 4) & 0x000F));
    zb::SetLe16(packed + 4, w2);
  }
  std::memcpy(field, packed, bytes);
  return 0;
}

// Command codes 16-21 and their letters.
constexpr char kCommandLetters[] = "CPTAIH";
// A letter's code is its position in kCommandLetters plus 16: T is at position 2, so its code is
// 18.
constexpr int kFirstCommand = 16;
constexpr int kMaxCommands = 16;

// Up to four nibbles from bits 12-15 downwards, ending at the first 0xF.
int NibbleCount(uint16_t w) {
  // 0x12FF gives 2 and 0xFFFF gives 0. A 0xF hides the nibbles after it, whatever they hold.
  int n = 0;
  while (n < 4 && ((w >> (12 - 4 * n)) & 0xF) != 0xF)
    ++n;
  return n;
}

} // namespace

int CFieldMapper::GetBtfCode(const CSysData& image, int /*row*/, char* text) {
  // The system code is held once, in element 0, so the row plays no part.
  return GetSplit(image, kBtfItem, 0, kLongLimit, text);
}
int CFieldMapper::SetBtfCode(int /*row*/, const char* text) {
  return SetSplit(*m_pWorkData, kBtfItem, 0, kLongLimit, text);
}

int CFieldMapper::GetItemCode(const CSysData& image, int port, char* text) {
  uint16_t phys = 0;
  // Item codes are stored by physical index, so the port number must be translated before the
  // read.
  if (GetPortPhysIndex(port, &phys) != 0)
    return 1;
  uint16_t w = 0;
  if (!image.ReadWord(kItemCodeItem, phys, 0, &w))
    return 99;
  const int n = NibbleCount(w);
  if (n == 0)
    return 0;
  uint8_t packed[2];
  // The word is laid out low byte first for UnpackDigits, matching the way SetItemCode turns its
  // packed bytes into a word.
  zb::SetLe16(packed, w);
  return UnpackDigits(static_cast<uint16_t>(n), packed, text) == 0 ? 0 : 99;
}

int CFieldMapper::SetItemCode(int port, const char* text) {
  uint16_t phys = 0;
  if (GetPortPhysIndex(port, &phys) != 0)
    return 99;
  const std::size_t n = conv::TextLength(text, 4);
  if (n > 4)
    return 99;
  // Empty text skips the packing and stores 0xFFFF, which GetItemCode shows as no code.
  uint8_t packed[2] = {0xFF, 0xFF};
  if (n > 0 && PackDigits(static_cast<uint16_t>(n), text, 2, packed) != 0)
    return 5;
  return m_pWorkData->WriteWord(kItemCodeItem, phys, 0, zb::GetLe16(packed)) ? 0 : 99;
}

int CFieldMapper::GetLcrLead(const CSysData& image, int table, int index, char* text) {
  // Tables 1 to 8 are items 214 to 221. Table 0 would land on item 213, the item codes, so the
  // range test must come before the sum.
  if (table < 1 || table > 8)
    return 99;
  return GetSplit(image, kLeadItem0 + table, index, kShortLimit, text);
}
int CFieldMapper::SetLcrLead(int table, int index, const char* text) {
  if (table < 1 || table > 8)
    return 99;
  return SetSplit(*m_pWorkData, kLeadItem0 + table, index, kShortLimit, text);
}

int CFieldMapper::GetLcrExcp(const CSysData& image, int route, int entry, char* text) {
  // The routes share one item with 80 entries each: route 2, entry 5 is element 165. The entry
  // must stay below 80, since 80 would be the first entry of the next route.
  return GetSplit(image, kExcpItem, route * kEntriesPerRoute + entry, kShortLimit, text);
}
int CFieldMapper::SetLcrExcp(int route, int entry, const char* text) {
  return SetSplit(*m_pWorkData, kExcpItem, route * kEntriesPerRoute + entry, kShortLimit, text);
}

int CFieldMapper::GetLcrCarrier(const CSysData& image, int route, char* text) {
  return GetSplit(image, kCarrierItem, route, kLongLimit, text);
}
int CFieldMapper::SetLcrCarrier(int route, const char* text) {
  return SetSplit(*m_pWorkData, kCarrierItem, route, kLongLimit, text);
}

int CFieldMapper::GetLcrCommand(const CSysData& image, int route, char* text) {
  const uint8_t* el = image.ElementData(kCommandItem, route);
  if (!el)
    return 99;
  // Byte 1 is the count and the codes start at byte 2. Up to 16 letters and the terminator are
  // written, so the text needs room for 17 characters.
  const int n = el[1];
  if (n > kMaxCommands)
    return 1;
  for (int i = 0; i < n; ++i) {
    const int c = el[2 + i] - kFirstCommand;
    if (c < 0 || c > 5) {
      // Earlier letters may already be in the text, so it is emptied before the error is returned.
      text[0] = '\0';
      return 1;
    }
    text[i] = kCommandLetters[c];
  }
  text[n] = '\0';
  return 0;
}

int CFieldMapper::SetLcrCommand(int route, const char* text) {
  const std::size_t n = conv::TextLength(text, kMaxCommands);
  if (n > kMaxCommands)
    return 99;
  uint8_t codes[kMaxCommands];
  std::memset(codes, 0xFF, sizeof codes);
  for (std::size_t i = 0; i < n; ++i) {
    // The test for a zero character is needed because strchr would find the terminator of the
    // letter string and give code 22. Lower-case letters are refused.
    const char* p = text[i] ? std::strchr(kCommandLetters, text[i]) : nullptr;
    if (!p)
      return 5;
    codes[i] = static_cast<uint8_t>(kFirstCommand + (p - kCommandLetters));
  }
  uint8_t* el = m_pWorkData->ElementData(kCommandItem, route);
  if (!el)
    return 99;
  el[1] = static_cast<uint8_t>(n);
  // All 16 code bytes are written, so codes left from a longer string are overwritten with 0xFF.
  // Byte 0 of the element is not touched.
  std::memcpy(el + 2, codes, sizeof codes);
  return 0;
}

int CFieldMapper::GetLcrTrunkGroups(const CSysData& image, int route, char* text) {
  uint16_t w = 0;
  if (!image.ReadWord(kTrunkGroupItem, route, 0, &w))
    return 99;
  const int n = NibbleCount(w);
  for (int i = 0; i < n; ++i) {
    const int code = (w >> (12 - 4 * i)) & 0xF;
    // Nibbles 0 to 4 stand for trunk groups 1 to 5, so 0x02FF is shown as "13".
    if (code > 4) {
      text[0] = '\0';
      return 1;
    }
    text[i] = static_cast<char>('1' + code);
  }
  text[n] = '\0';
  return 0;
}

// A '0' in the text names no trunk group: it stores the free nibble 0xF, which ends the list
// where it stands (the list is shown up to it).
int CFieldMapper::SetLcrTrunkGroups(int route, const char* text) {
  const std::size_t n = conv::TextLength(text, 4);
  if (n > 4)
    return 99;
  uint16_t w = 0xFFFF;
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] < '0' || text[i] > '5')
      return 99;
    // "103" is stored as 0x0F2F, which GetLcrTrunkGroups then shows as "1".
    const unsigned code = text[i] == '0' ? 0xF : static_cast<unsigned>(text[i] - '1');
    const int shift = 12 - 4 * static_cast<int>(i);
    w = static_cast<uint16_t>((w & ~(0xF << shift)) | (code << shift));
  }
  return m_pWorkData->WriteWord(kTrunkGroupItem, route, 0, w) ? 0 : 99;
}

void BindLcrNumbersConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind1<&M::GetBtfCode, &M::SetBtfCode>(r, Conv::BtfCode);
  conv::Bind1<&M::GetItemCode, &M::SetItemCode>(r, Conv::ItemCode);
  // Bind2 is for the tables picked by two numbers, table and index or route and entry; the others
  // need one.
  conv::Bind2<&M::GetLcrLead, &M::SetLcrLead>(r, Conv::LcrLead);
  conv::Bind2<&M::GetLcrExcp, &M::SetLcrExcp>(r, Conv::LcrExcp);
  conv::Bind1<&M::GetLcrCarrier, &M::SetLcrCarrier>(r, Conv::LcrCarrier);
  conv::Bind1<&M::GetLcrCommand, &M::SetLcrCommand>(r, Conv::LcrCommand);
  conv::Bind1<&M::GetLcrTrunkGroups, &M::SetLcrTrunkGroups>(r, Conv::LcrTrunkGroups);
}
