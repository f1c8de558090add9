// The LCD/SMDR message area's readers on arbitrary bytes: the .LLN file reader and the packed
// text decoder. The first input byte picks the file's extension (bit 0: ".LLN", else ".txt");
// the rest is the file. Promises: a file is either refused (30101) with the image as it was, or
// read whole (an .LLN name and exactly 278,136 bytes, the image then the file's bytes); no packed
// slot is decoded past its size (decoding the slot alone gives the same rows); storing a decoded
// table back changes no byte outside its slot and the length words of the languages sharing it,
// and reads back as the rows stored, less any dropped from the end.

#include "FuzzSupport.h"
#include "maintenance/LcdSmdrImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pattern() {
  Bytes image(kLcdSmdrImageSize);
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>(i * 131 + 7);
  return image;
}

bool IsLengthWordOfSharers(uint32_t at, uint32_t slot, int entry) {
  for (int l = 0; l < kLcdSmdrLanguages; ++l) {
    const uint32_t word = LcdSmdrLengthWordOffset(l, entry);
    if (LcdSmdrSlotOffset(l, entry) == slot && (at == word || at == word + 1))
      return true;
  }
  return false;
}

void CheckPacked(const Bytes& image) {
  for (int l = 0; l < kLcdSmdrLanguages; ++l) {
    for (int e = 0; e < kLcdSmdrPackedEntries; ++e) {
      const auto rows = LcdSmdrDecodePacked(image.data(), l, e);
      // The slot and its length word alone decode to the same rows.
      Bytes alone(kLcdSmdrImageSize, 0);
      const uint32_t slot = LcdSmdrSlotOffset(l, e);
      const uint32_t word = LcdSmdrLengthWordOffset(l, e);
      std::copy_n(image.begin() + slot, LcdSmdrSlotSize(e), alone.begin() + slot);
      alone[word] = image[word];
      alone[word + 1] = image[word + 1];
      ZB_FUZZ_CHECK(LcdSmdrDecodePacked(alone.data(), l, e) == rows);
      for (const auto& row : rows)
        ZB_FUZZ_CHECK(row.size() <= static_cast<size_t>(kLcdSmdrPackedRowChars));
      if (e != 1 && e != 7 && e != 8)
        continue;
      // The editor's tables: stored back, only the slot and the sharers' words change.
      Bytes stored = image;
      LcdSmdrStorePacked(stored.data(), l, e, rows);
      for (uint32_t i = 0; i < kLcdSmdrImageSize; ++i) {
        if (stored[i] == image[i] || (i >= slot && i < slot + kLcdSmdrSlotBytes))
          continue;
        ZB_FUZZ_CHECK(IsLengthWordOfSharers(i, slot, e));
      }
      const auto again = LcdSmdrDecodePacked(stored.data(), l, e);
      ZB_FUZZ_CHECK(again.size() <= rows.size());
      ZB_FUZZ_CHECK(std::equal(again.begin(), again.end(), rows.begin()));
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  static const Bytes pattern = Pattern();
  const bool lln = (data[0] & 1) != 0;
  const std::string path =
      zbfuzz::WriteFile(lln ? "messages.LLN" : "messages.txt", data + 1, size - 1);
  Bytes image = pattern;
  const int result = ReadLlnFile(path, image.data());
  if (result == 0) {
    ZB_FUZZ_CHECK(lln && size - 1 == kLcdSmdrImageSize);
    ZB_FUZZ_CHECK(std::memcmp(image.data(), data + 1, kLcdSmdrImageSize) == 0);
  } else {
    ZB_FUZZ_CHECK(result == kLcdSmdrFileMessage);
    ZB_FUZZ_CHECK(image == pattern);
    ZB_FUZZ_CHECK(!lln || size - 1 != kLcdSmdrImageSize);
    // The input's bytes over the packed slots and their length words.
    const size_t n = std::min<size_t>(size - 1, kLcdSmdrLengthWords + 220 - kLcdSmdrSlotsStart);
    std::copy_n(data + 1, n, image.begin() + kLcdSmdrSlotsStart);
  }
  CheckPacked(image);
  return 0;
}
