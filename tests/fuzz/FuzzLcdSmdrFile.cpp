// The LCD/SMDR message area's readers on arbitrary bytes: the .LLN file reader and the packed
// text decoder. The first input byte picks the file's extension (bit 0: ".LLN", else ".txt");
// the rest is the file. Promises: a file is either refused (30101) with the image as it was, or
// read whole (an .LLN name and exactly 278,136 bytes, the image then the file's bytes); no packed
// slot is decoded past its size (decoding the slot alone gives the same rows); storing a decoded
// table back changes no byte outside its slot and the length words of the languages sharing it,
// and reads back as the rows stored, less any dropped from the end.

#include "FuzzSupport.h"
#include "maintenance/messages/LcdSmdrImage.h"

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

bool SameRange(const Bytes& a, const Bytes& b, uint32_t from, uint32_t to) {
  return from >= to || std::memcmp(a.data() + from, b.data() + from, to - from) == 0;
}

void CheckPacked(const Bytes& image) {
  constexpr uint32_t kWordsEnd =
      kLcdSmdrLengthWords + 2 * kLcdSmdrLanguages * kLcdSmdrPackedEntries;
  static Bytes alone(kLcdSmdrImageSize, 0);
  Bytes stored = image;
  for (int l = 0; l < kLcdSmdrLanguages; ++l) {
    for (int e = 0; e < kLcdSmdrPackedEntries; ++e) {
      const uint32_t slot = LcdSmdrSlotOffset(l, e);
      const uint32_t word = LcdSmdrLengthWordOffset(l, e);
      const auto size = static_cast<uint32_t>(LcdSmdrSlotSize(e));
      const auto rows = LcdSmdrDecodePacked(image.data(), l, e);
      for (const auto& row : rows)
        ZB_FUZZ_CHECK(row.size() <= static_cast<size_t>(kLcdSmdrPackedRowChars));
      // The slot and its length word alone decode to the same rows.
      std::copy_n(image.begin() + slot, size, alone.begin() + slot);
      alone[word] = image[word];
      alone[word + 1] = image[word + 1];
      ZB_FUZZ_CHECK(LcdSmdrDecodePacked(alone.data(), l, e) == rows);
      std::fill_n(alone.begin() + slot, size, 0);
      alone[word] = alone[word + 1] = 0;
      if (e != 1 && e != 7 && e != 8)
        continue;
      // The editor's tables: stored back, only the slot and the sharers' words change.
      LcdSmdrStorePacked(stored.data(), l, e, rows);
      ZB_FUZZ_CHECK(SameRange(stored, image, 0, slot));
      ZB_FUZZ_CHECK(SameRange(stored, image, slot + size, kLcdSmdrLengthWords));
      ZB_FUZZ_CHECK(SameRange(stored, image, kWordsEnd, kLcdSmdrImageSize));
      for (uint32_t i = kLcdSmdrLengthWords; i < kWordsEnd; ++i)
        ZB_FUZZ_CHECK(stored[i] == image[i] || IsLengthWordOfSharers(i, slot, e));
      const auto again = LcdSmdrDecodePacked(stored.data(), l, e);
      ZB_FUZZ_CHECK(again.size() <= rows.size());
      ZB_FUZZ_CHECK(std::equal(again.begin(), again.end(), rows.begin()));
      std::copy_n(image.begin() + slot, size, stored.begin() + slot);
      std::copy(image.begin() + kLcdSmdrLengthWords, image.begin() + kWordsEnd,
                stored.begin() + kLcdSmdrLengthWords);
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
