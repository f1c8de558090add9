/*
 * Reads, fills and releases the entries of a shared pool of dial numbers. Word 0 of an entry
 * carries the in-use bit and the digit count, and the packed digits follow it. Callers keep the
 * index that AllocDigitEntry returns through ref and pass it back to read, overwrite or free the
 * entry.
 */
#include "fieldmap/DigitTable.h"

#include "fieldmap/DigitCodec.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

// An element that cannot be reached counts as not free, so the search never picks it.
bool IsEntryFree(const CSysData& image, int index) {
  const uint8_t* e = image.ElementData(kDigitTableItem, index);
  return e != nullptr && (zb::GetLe16(e) & kDigitInUse) == 0;
}

} // namespace

int GetDigitEntryText(const CSysData& image, uint16_t index, char* dest) {
  if (index >= kDigitEntries) {
    return 1;
  }
  const uint8_t* e = image.ElementData(kDigitTableItem, index);
  if (e == nullptr) {
    return 1;
  }
  const uint16_t w0 = zb::GetLe16(e);
  const uint16_t n = w0 & kDigitCount;
  // A count above 24 would read past the entry's twelve digit bytes.
  if ((w0 & kDigitInUse) == 0 || n == 0 || n > kDigitEntryDigits) {
    return 1;
  }
  char digits[kDigitEntryDigits];
  if (UnpackDigits(n, e + 2, digits) != 0) {
    return 99;
  }
  std::memcpy(dest, digits, n);
  dest[n] = '\0';
  return 0;
}

int AllocDigitEntry(CSysData& work, const CSysData& committed, std::string_view text,
                    uint16_t* ref) {
  size_t n = 0;
  // Counting stops at 25, which is enough to tell that the text is too long.
  while (n < text.size() && n <= static_cast<size_t>(kDigitEntryDigits) && text[n] != '\0') {
    ++n;
  }
  if (n > static_cast<size_t>(kDigitEntryDigits)) {
    return 99;
  }
  uint8_t dial[kDigitEntryDialBytes];
  std::memset(dial, 0xFF, sizeof dial);
  // Packing comes before any change to the pool, so a bad character costs no entry. An empty text
  // skips it and leaves the digits all 0xFF.
  if (n > 0 && PackDigits(static_cast<uint16_t>(n), text, sizeof dial, dial) != 0) {
    return 5;
  }
  int index = *ref;
  // A valid index is reused in place, without checking whether it is in use.
  if (index >= kDigitEntries) {
    // 0xFFFF asks for a new entry; any other value from 800 on names none, so it gets one too.
    index = -1;
    for (int i = 0; i < kDigitEntries; ++i) {
      if (IsEntryFree(work, i) && IsEntryFree(committed, i)) {
        index = i;
        break;
      }
    }
    if (index < 0) {
      return 99;
    }
  }
  uint8_t* e = work.ElementData(kDigitTableItem, index);
  if (e == nullptr) {
    return 99;
  }
  const uint16_t w0 = zb::GetLe16(e);
  // The old count is cleared before the new one is merged in, as OR alone would mix the two.
  zb::SetLe16(e, static_cast<uint16_t>((w0 & ~(kDigitInUse | kDigitCount)) | kDigitInUse | n));
  std::memcpy(e + 2, dial, sizeof dial);
  *ref = static_cast<uint16_t>(index);
  return 0;
}

int FreeDigitEntry(CSysData& work, uint16_t index) {
  if (index >= kDigitEntries) {
    return 0;
  }
  uint8_t* e = work.ElementData(kDigitTableItem, index);
  if (e == nullptr) {
    return 0;
  }
  const uint16_t w0 = zb::GetLe16(e);
  zb::SetLe16(e, static_cast<uint16_t>(w0 & ~(kDigitInUse | kDigitCount)));
  std::memset(e + 2, 0xFF, kDigitEntryDialBytes);
  return 0;
}
