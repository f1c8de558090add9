/*
 * Converts system data items between an older layout and the current one, and picks the older
 * layout from a data size or a version text. A read fills the image's own item from the exchange
 * and then converts it into the target; a write converts the whole item from the source and then
 * sends blocks of it. Both conversions try the shared bit masks first, then a rule for the id,
 * then a plain byte copy. Bits that a mask leaves out keep the receiver's value, so what the
 * receiver held before matters.
 */
#include "sysdata/SysDataOlder.h"

#include "link/ItemTransfer.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataQ071.h"
#include "sysdata/SysDataQ091.h"
#include "sysdata/SysDataQ101.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr uint32_t kQ071Bytes = 92842;
constexpr uint32_t kQ101Bytes = 93432;
constexpr uint32_t kQ091Bytes = 123906;

uint16_t Word(const uint8_t* element, int w) {
  return zb::GetLe16(element + 2 * w);
}
void SetWord(uint8_t* element, int w, uint16_t v) {
  zb::SetLe16(element + 2 * w, v);
}
// (a AND keep) OR (b AND NOT keep)
uint16_t Merge(uint16_t a, uint16_t b, uint16_t keepOfA) {
  // With keepOfA 0xF800, a = 0x1234 and b = 0xABCD give 0x1000 | 0x03CD = 0x13CD.
  return static_cast<uint16_t>((a & keepOfA) | (b & ~keepOfA));
}

// Word w of out takes the bits of masks[w] from in and keeps its own others; the same rule
// serves both directions (in is the older element when reading, the source's when writing).
struct WordMasks {
  std::initializer_list<uint16_t> masks;
};
// In word 0 only bit 4 stays the receiver's; in word 3 only bits 0, 14 and 15 come from the input.
const WordMasks kIsdnStartMasks{{0xFFEF, 0xFFFF, 0xFFFF, 0xC001}}; // items 84 and 122
const WordMasks kHuntInfoMasks{{0xC00F, 0xFFFF, 0xFFFF}};          // item 91
const WordMasks kTelTypeMasks{{0xF7FF}};                           // item 194

// The mask list alone sets how many words are touched, so each element must hold at least that
// many; words beyond the list stay unchanged.
void MergeWords(const WordMasks& m, const uint8_t* in, uint8_t* out) {
  int w = 0;
  for (uint16_t keep : m.masks) {
    SetWord(out, w, Merge(Word(in, w), Word(out, w), keep));
    ++w;
  }
}

// The masks of an id's rule that both directions share, or nullptr.
const WordMasks* SharedMasks(int id) {
  switch (id) {
  case 84:
  case 122:
    return &kIsdnStartMasks;
  case 91:
    return &kHuntInfoMasks;
  default:
    return nullptr;
  }
}

// Languages 1 and 2 exchanged in bits 11-14 of the word at bytes 6-7 of adb_sysopt.
void ExchangeLanguage(uint8_t* sysopt) {
  // The swap is its own inverse, so both directions can use it: 0x0800 holds 1 and becomes 0x1000,
  // which holds 2. Other values pass unchanged.
  const uint16_t w = Word(sysopt, 3);
  const int lang = (w >> 11) & 0xF;
  if (lang == 1 || lang == 2) {
    const int other = lang == 1 ? 2 : 1;
    SetWord(sysopt, 3, static_cast<uint16_t>((w & ~(0xF << 11)) | (other << 11)));
  }
}

bool ElderThanQ101(OlderLayout layout) {
  return layout == OlderLayout::Q091 || layout == OlderLayout::Q071;
}

} // namespace

// Alignment padding is not counted, so the sum can be smaller than the image's storage.
size_t OlderDataBytes(OlderLayout layout) {
  size_t bytes = 0;
  for (const SysItemDef& d : OlderItemTable(layout)) {
    bytes += static_cast<size_t>(d.size) * static_cast<size_t>(d.count);
  }
  return bytes;
}

bool OlderLayoutOfDataBytes(uint32_t dataBytes, OlderLayout* layout) {
  switch (dataBytes) {
  case kQ071Bytes:
    *layout = OlderLayout::Q071;
    return true;
  case kQ101Bytes:
    *layout = OlderLayout::Q101;
    return true;
  case kQ091Bytes:
    *layout = OlderLayout::Q091;
    return true;
  default:
    return false;
  }
}

bool OlderLayoutOfSoftware(std::string_view version, OlderLayout* layout) {
  // A text shorter than four characters is compared as it is and matches no code; *layout is then
  // left unset.
  const std::string_view code = version.substr(0, 4);
  if (code == "Q071" || code == "Q081" || code == "Q301") {
    *layout = OlderLayout::Q071;
  } else if (code == "Q091") {
    *layout = OlderLayout::Q091;
  } else if (code == "Q101" || code == "Q151" || code == "Q161") {
    *layout = OlderLayout::Q101;
  } else {
    return false;
  }
  return true;
}

long VersionNumberHundredths(std::string_view version) {
  if (version.size() < 4)
    return -1;
  // The copy supplies the terminator strtod needs. Rounding matters because 0.29 * 100.0 falls
  // just below 29 and would truncate to 28.
  const std::string number(version.substr(version.size() - 4));
  return std::lround(std::strtod(number.c_str(), nullptr) * 100.0);
}

TransferLayout ChooseTransferLayout(std::string_view version, OlderLayout* layout) {
  // The software code counts only below 1.00. A text that is too short gives -1, matches no code
  // and ends as Unsupported.
  if (VersionNumberHundredths(version) >= 100)
    return TransferLayout::Current;
  return OlderLayoutOfSoftware(version, layout) ? TransferLayout::Older
                                                : TransferLayout::Unsupported;
}

bool OlderLayoutOfVersion(std::string_view version, OlderLayout* layout) {
  const long number = VersionNumberHundredths(version);
  return number >= 0 && number < 100 && OlderLayoutOfSoftware(version, layout);
}

bool HoldsQ301LanguageRule(std::string_view version) {
  return version.substr(0, 4) == "Q301" && VersionNumberHundredths(version) >= 0 &&
         VersionNumberHundredths(version) < 28;
}

std::unique_ptr<CSysDataOlder> MakeOlderImage(OlderLayout layout) {
  switch (layout) {
  case OlderLayout::Q101:
    return std::make_unique<CSysDataQ101>();
  case OlderLayout::Q091:
    return std::make_unique<CSysDataQ091>();
  case OlderLayout::Q071:
    return std::make_unique<CSysDataQ071>();
  }
  return nullptr;
}

CSysDataOlder::CSysDataOlder(OlderLayout layout)
    : m_blockWords(CSysData::kBlockWords), m_layout(layout) {
  const std::vector<SysItemDef> table = OlderItemTable(layout);
  // The item descriptors point into m_storage, so it must keep its size for the life of the image.
  BuildItemTable(table, CurrentLeadingItems(), m_storage);
}

CSysDataOlder::~CSysDataOlder() = default;

void CSysDataOlder::ConvertItemTo(CSysData* target, int id, CSysItemInfo* item) {
  CSysItemInfo* to = target == nullptr || item == nullptr ? nullptr : target->GetItem(id);
  if (to == nullptr) {
    return;
  }
  // Only elements both layouts hold are converted by a rule; with 6 older elements, the target's
  // elements from index 6 on keep their values.
  const int n = std::min(item->m_count, to->m_count);
  auto each = [&](auto&& rule) {
    for (int e = 0; e < n; ++e) {
      rule(item->Element(e), to->Element(e));
    }
  };
  if (const WordMasks* m = SharedMasks(id)) {
    each([m](const uint8_t* o, uint8_t* t) { MergeWords(*m, o, t); });
    return;
  }
  switch (id) {
  case 63: // a bit set only where both the older data and the target hold it
    each([&](const uint8_t* o, uint8_t* t) {
      for (int b = 0; b < std::min(item->m_size, to->m_size); ++b) {
        t[b] &= o[b];
      }
    });
    return;
  // For Q091 and Q071 bit 11 stays as the target had it; Q101 takes the plain copy.
  case 194:
    if (ElderThanQ101(m_layout)) {
      each([](const uint8_t* o, uint8_t* t) { MergeWords(kTelTypeMasks, o, t); });
      return;
    }
    break;
  // Bits 11 to 15 of word 0 come from the older item. Its second word is split high byte first, so
  // 0x4142 becomes 0x41 in t[2] and 0x42 in t[3].
  case 201:
    each([](const uint8_t* o, uint8_t* t) {
      SetWord(t, 0, Merge(Word(o, 0), Word(t, 0), 0xF800));
      const uint16_t w1 = Word(o, 1);
      t[2] = static_cast<uint8_t>(w1 >> 8);
      t[3] = static_cast<uint8_t>(w1);
      t[4] = ' ';
      t[5] = 0;
    });
    return;
  // The low four bits are cleared, not kept from the target: 0x1237 arrives as 0x1230.
  case 62:
    each([](const uint8_t* o, uint8_t* t) { SetWord(t, 0, Word(o, 0) & 0xFFF0); });
    return;
  case 19:
    if (ElderThanQ101(m_layout)) {
      each([&](const uint8_t* o, uint8_t* t) {
        // The copy must come first, since it would overwrite the adjusted word 4, whose low byte
        // is forced to 0x0A: 0x1203 becomes 0x120A.
        std::memcpy(t, o, std::min(item->m_size, to->m_size));
        SetWord(t, 4, static_cast<uint16_t>((Word(o, 4) & 0xFF00) | 0x000A));
      });
      return;
    }
    break;
  case 30:
    if (ElderThanQ101(m_layout)) {
      each([](const uint8_t* o, uint8_t* t) {
        // Bit 8 of word 0 is cleared in the target whatever either side held.
        SetWord(t, 0, Word(o, 0) & 0xFEFF);
        SetWord(t, 1, Word(o, 1));
      });
      return;
    }
    break;
  case 21:
    // m_strVersion must be set before the conversion; while it is empty, the values are copied
    // without the exchange.
    if (m_layout == OlderLayout::Q071 && HoldsQ301LanguageRule(m_strVersion)) {
      each([&](const uint8_t* o, uint8_t* t) {
        std::memcpy(t, o, std::min(item->m_size, to->m_size));
        ExchangeLanguage(t);
      });
      return;
    }
    break;
  default:
    break;
  }
  // One run of bytes keeps elements in step only while both element sizes agree; item 201, whose
  // size the older tables change, has its own rule above.
  std::memcpy(to->m_data, item->m_data, std::min(item->Bytes(), to->Bytes()));
}

void CSysDataOlder::ConvertItemFrom(CSysData* source, int id, CSysItemInfo* item) {
  const CSysItemInfo* from = source == nullptr || item == nullptr ? nullptr : source->GetItem(id);
  if (from == nullptr) {
    return;
  }
  const int n = std::min(item->m_count, from->m_count);
  auto each = [&](auto&& rule) {
    for (int e = 0; e < n; ++e) {
      rule(static_cast<const uint8_t*>(from->Element(e)), item->Element(e));
    }
  };
  if (const WordMasks* m = SharedMasks(id)) {
    each([m](const uint8_t* s, uint8_t* o) { MergeWords(*m, s, o); });
    return;
  }
  switch (id) {
  // Unlike on reading, Q101 is masked too. Bit 11 keeps the image's own value, which is zero after
  // construction.
  case 194: // the special-call character never goes to an older exchange
    each([](const uint8_t* s, uint8_t* o) { MergeWords(kTelTypeMasks, s, o); });
    return;
  case 201:
    each([](const uint8_t* s, uint8_t* o) {
      SetWord(o, 0, Merge(Word(s, 0), Word(o, 0), 0xF800));
      // Reverses the split made on reading: 0x41 and 0x42 give 0x4142. Bytes 4 and 5 of the source
      // are not carried over.
      SetWord(o, 1, static_cast<uint16_t>(s[2] * 256 + s[3]));
    });
    return;
  case 21:
    if (m_layout == OlderLayout::Q071 && HoldsQ301LanguageRule(m_strVersion)) {
      each([&](const uint8_t* s, uint8_t* o) {
        std::memcpy(o, s, std::min(item->m_size, from->m_size));
        ExchangeLanguage(o);
      });
      return;
    }
    break;
  default:
    break;
  }
  // Items 19, 30, 62 and 63 also end here: their rules apply on reading only.
  std::memcpy(item->m_data, from->m_data, std::min(item->Bytes(), from->Bytes()));
}

int CSysDataOlder::ReadItem(CSysData* target, int addr, int id, CProgressStep* step) {
  CSysItemInfo* item = GetItem(id);
  if (item == nullptr) {
    return 0; // an item this layout lacks: nothing is asked for
  }
  // The blocks go into this image's own item; only a complete item is converted, so a failed
  // read leaves the target's item as it was.
  const int result = ReadItemBlocks(id, item, addr, m_blockWords, step);
  if (result == 0) {
    ConvertItemTo(target, id, item);
  }
  return result;
}

int CSysDataOlder::WriteRange(CSysData* source, int addr, int id, int first, int count,
                              CProgressStep* step) {
  CSysItemInfo* item = GetItem(id);
  if (item == nullptr) {
    return 0;
  }
  ConvertItemFrom(source, id, item); // always the whole item, before the first block
  return WriteItemBlocks(id, item, addr, m_blockWords, first, count, step);
}

int CSysDataOlder::WriteItem(CSysData* source, int addr, int id, CProgressStep* step) {
  // For an id the layout lacks, the count of 0 is never used, because WriteRange returns 0 first.
  const CSysItemInfo* item = GetItem(id);
  return WriteRange(source, addr, id, 0, item == nullptr ? 0 : item->m_count, step);
}
