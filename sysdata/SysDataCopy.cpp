// Copies between two images of the current layout: whole items, fixed parts of items, key lists
// with their digit entries, and the copy lists of the screens.

#include "sysdata/ByteOrder.h"
#include "sysdata/DigitPool.h"
#include "sysdata/ScreenCopy.h"
#include "sysdata/SysData.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kLastCopyId = 255; // copy id -1 walks ids 1 to 255
constexpr size_t kDigitTableBytes = static_cast<size_t>(kDigitEntries) * kDigitEntryBytes;

bool HasId(const int (&ids)[2], int copyId) {
  return ids[0] == copyId || (ids[1] != 0 && ids[1] == copyId);
}

const PartCopyDef* FindPartCopy(int copyId) {
  for (const PartCopyDef& p : PartCopyTable()) {
    if (HasId(p.ids, copyId)) {
      return &p;
    }
  }
  return nullptr;
}

const KeyListCopyDef* FindKeyListCopy(int copyId) {
  for (const KeyListCopyDef& k : KeyListCopyTable()) {
    if (HasId(k.ids, copyId)) {
      return &k;
    }
  }
  return nullptr;
}

std::span<uint8_t> ItemBytes(CSysItemInfo* item) {
  return item == nullptr ? std::span<uint8_t>() : std::span<uint8_t>(item->m_data, item->Bytes());
}
std::span<const uint8_t> ItemBytes(const CSysItemInfo* item) {
  return item == nullptr ? std::span<const uint8_t>()
                         : std::span<const uint8_t>(item->m_data, item->Bytes());
}

// Copies the whole item id from src to dst; 0 when id is not an item.
int CopyWholeItem(const CSysData& src, CSysData& dst, int id) {
  const CSysItemInfo* from = src.GetItem(id);
  CSysItemInfo* to = dst.GetItem(id);
  if (from == nullptr || to == nullptr || from->Bytes() != to->Bytes()) {
    return 0;
  }
  if (from->m_data != to->m_data) {
    std::memmove(to->m_data, from->m_data, from->Bytes());
  }
  return 1;
}

// Masked bits of one word: copied as they are, or as pairs of bits that each hold one on/off
// setting (both destination bits set when either source bit is set).
uint16_t MergeWord(uint16_t dst, uint16_t src, uint16_t mask, bool flagPairs) {
  if (!flagPairs) {
    return static_cast<uint16_t>((dst & ~mask) | (src & mask));
  }
  for (int bit = 0; bit < 16; bit += 2) {
    const uint16_t pair = static_cast<uint16_t>(3u << bit);
    if ((mask & pair) != pair) {
      continue;
    }
    dst =
        (src & pair) != 0 ? static_cast<uint16_t>(dst | pair) : static_cast<uint16_t>(dst & ~pair);
  }
  return dst;
}

int CopyPart(const CSysData& src, CSysData& dst, const PartCopyDef& part) {
  const CSysItemInfo* from = src.GetItem(part.item);
  CSysItemInfo* to = dst.GetItem(part.item);
  if (from == nullptr || to == nullptr || from->m_size != to->m_size) {
    return 0;
  }
  for (const PartCopyDef::Range& r : part.elements) {
    for (int e = r.first; r.last >= 0 && e <= r.last; ++e) {
      const uint8_t* s = from->Element(e);
      uint8_t* d = to->Element(e);
      if (s == nullptr || d == nullptr) {
        return 0;
      }
      if (part.wordCount == 0) {
        std::memmove(d, s, static_cast<size_t>(to->m_size));
        continue;
      }
      for (int w = 0; w < part.wordCount; ++w) {
        const PartCopyDef::WordMask& m = part.words[w];
        if (m.offset + 2 > to->m_size) {
          return 0;
        }
        zb::SetLe16(d + m.offset, MergeWord(zb::GetLe16(d + m.offset), zb::GetLe16(s + m.offset),
                                            m.mask, part.flagPairs));
      }
    }
  }
  return 1;
}

int CopyKeyList(const CSysData& src, CSysData& dst, const KeyListCopyDef& list) {
  return CSysData::ReallocDigitRefs(
      ItemBytes(dst.GetItem(kDigitTableItem)), ItemBytes(src.GetItem(kDigitTableItem)),
      ItemBytes(dst.GetItem(list.item)), ItemBytes(src.GetItem(list.item)), list.refs);
}

int CopyId(const CSysData& src, CSysData& dst, int copyId) {
  if (copyId == -1) {
    for (int id = 1; id <= kLastCopyId; ++id) {
      CopyWholeItem(src, dst, id);
    }
    return 1;
  }
  if (copyId == 0) {
    return 1;
  }
  if (copyId < 1000) {
    return CopyWholeItem(src, dst, copyId);
  }
  if (const PartCopyDef* part = FindPartCopy(copyId)) {
    return CopyPart(src, dst, *part);
  }
  if (const KeyListCopyDef* list = FindKeyListCopy(copyId)) {
    return CopyKeyList(src, dst, *list);
  }
  return 0;
}

// The destination bytes a screen's copy may change, kept so that a failed copy can be undone.
class ItemSnapshot {
public:
  ItemSnapshot(CSysData& image, std::span<const int> copyIds) : m_image(image) {
    for (int copyId : copyIds) {
      Keep(copyId % 1000);
      if (FindKeyListCopy(copyId) != nullptr) {
        Keep(kDigitTableItem);
      }
    }
  }
  void Restore() {
    for (const auto& [id, bytes] : m_saved) {
      std::span<uint8_t> to = ItemBytes(m_image.GetItem(id));
      std::copy(bytes.begin(), bytes.end(), to.begin());
    }
  }

private:
  void Keep(int id) {
    std::span<uint8_t> bytes = ItemBytes(m_image.GetItem(id));
    if (bytes.empty() || std::any_of(m_saved.begin(), m_saved.end(),
                                     [id](const auto& s) { return s.first == id; })) {
      return;
    }
    m_saved.emplace_back(id, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }

  CSysData& m_image;
  std::vector<std::pair<int, std::vector<uint8_t>>> m_saved;
};

int CopyScreen(const CSysData& src, CSysData& dst, int screen, bool committing) {
  if (screen == -1) {
    return CopyId(src, dst, -1);
  }
  const std::span<const int> list = ScreenCopyList(screen, committing);
  if (list.empty()) {
    return 0;
  }
  ItemSnapshot before(dst, list);
  for (int copyId : list) {
    if (CopyId(src, dst, copyId) == 0) {
      // A screen is committed whole or not at all.
      before.Restore();
      return 0;
    }
  }
  return 1;
}

} // namespace

int CSysData::CopyItemTo(CSysData& other, int copyId) const {
  return CopyId(*this, other, copyId);
}

int CSysData::CopyItemFrom(const CSysData& other, int copyId) {
  return CopyId(other, *this, copyId);
}

int CSysData::CopyScreenTo(CSysData& other, int screen) const {
  return CopyScreen(*this, other, screen, true);
}

int CSysData::CopyScreenFrom(const CSysData& other, int screen) {
  return CopyScreen(other, *this, screen, false);
}

int CSysData::ReallocDigitRefs(std::span<uint8_t> dstTable, std::span<const uint8_t> srcTable,
                               std::span<uint8_t> dstList, std::span<const uint8_t> srcList,
                               int count) {
  const size_t listBytes = static_cast<size_t>(std::max(count, 0)) * 2;
  if (count < 0 || dstTable.size() < kDigitTableBytes || srcTable.size() < kDigitTableBytes ||
      dstList.size() < listBytes || srcList.size() < listBytes) {
    return 0;
  }
  // Work on a copy of the destination's table: the destination changes only when every digit
  // reference of the source has found an entry, and the source may be the destination itself.
  std::vector<uint8_t> table(dstTable.begin(), dstTable.begin() + kDigitTableBytes);
  auto entry = [&table](int index) { return table.data() + index * kDigitEntryBytes; };

  for (int i = 0; i < count; ++i) {
    const uint16_t w = zb::GetLe16(dstList.data() + 2 * i);
    const uint16_t index = KeyWordInfo(w);
    if (KeyTypeHasDigits(KeyWordType(w)) && index < kDigitEntries) {
      uint8_t* e = entry(index);
      zb::SetLe16(e, static_cast<uint16_t>(zb::GetLe16(e) & ~(kDigitInUse | kDigitCount)));
      std::memset(e + 2, 0xFF, kDigitEntryDialBytes);
    }
  }

  std::vector<uint16_t> refs(static_cast<size_t>(count));
  int nextFree = 0; // entries before it are in use: every search starts at entry 0 in effect
  for (int i = 0; i < count; ++i) {
    uint16_t w = zb::GetLe16(srcList.data() + 2 * i);
    const uint16_t index = KeyWordInfo(w);
    if (KeyTypeHasDigits(KeyWordType(w)) && index != kNoDigitEntry) {
      const uint16_t type = w & 0xFC00;
      if (index >= kDigitEntries) {
        w = type | kNoDigitEntry;
      } else {
        while (nextFree < kDigitEntries && (zb::GetLe16(entry(nextFree)) & kDigitInUse) != 0) {
          ++nextFree;
        }
        if (nextFree == kDigitEntries) {
          return 0; // the digits would be lost
        }
        uint8_t* e = entry(nextFree);
        std::memcpy(e, srcTable.data() + index * kDigitEntryBytes, kDigitEntryBytes);
        // The entry belongs to this key from now on, so that no later reference or allocation
        // shares it. A key that refers to a free source entry has no number: its entry is taken
        // in use without digits, which reads the same.
        uint16_t w0 = zb::GetLe16(e);
        if ((w0 & kDigitInUse) == 0) {
          w0 = static_cast<uint16_t>((w0 & ~kDigitCount) | kDigitInUse);
          std::memset(e + 2, 0xFF, kDigitEntryDialBytes);
        }
        zb::SetLe16(e, w0);
        w = static_cast<uint16_t>(type | nextFree);
      }
    }
    refs[static_cast<size_t>(i)] = w;
  }

  std::copy(table.begin(), table.end(), dstTable.begin());
  for (int i = 0; i < count; ++i) {
    zb::SetLe16(dstList.data() + 2 * i, refs[static_cast<size_t>(i)]);
  }
  return 1;
}
