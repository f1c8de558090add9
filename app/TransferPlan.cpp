/*
 * Pure calculations for a whole-data transfer: the version text picks the image layout, the
 * image's item sizes give the number of progress steps, and seconds become clock text.
 */
#include "app/TransferPlan.h"

#include "sysdata/SysDataImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBlockWords = 500;
constexpr int kLastItemId = 249;

} // namespace

long VersionNumberHundredths(const std::string& version) {
  if (version.size() < 4)
    return -1;
  const std::string number = version.substr(version.size() - 4);
  // Rounds because 0.29 * 100 lands just below 29 in binary, and truncation would give 28.
  return std::lround(std::strtod(number.c_str(), nullptr) * 100.0);
}

TransferLayout ChooseTransferLayout(const std::string& version, OlderLayout* layout) {
  if (VersionNumberHundredths(version) >= 100)
    return TransferLayout::Current;
  return OlderLayoutOfSoftware(version, layout) ? TransferLayout::Older
                                                : TransferLayout::Unsupported;
}

int TransferProgressTotal(const CSysDataImage& image, bool save) {
  int total = 0;
  for (int id = 0; id <= kLastItemId; ++id) {
    const CSysItemInfo* item = image.GetItem(id);
    if (item == nullptr || item->m_size < 2 || item->m_count <= 0)
      continue;
    const int words = item->m_size / 2;
    // An element wider than 500 words still gets a block of its own, which keeps the divisor above
    // zero. Elements of 60 bytes are 30 words, so 16 fit; 40 of them take (40 + 15) / 16 = 3
    // blocks.
    int perBlock = std::min(item->m_count, std::max(kBlockWords / words, 1));
    if (save && (id == 1 || id == 2))
      perBlock = std::min(item->m_count, 2);
    total += (item->m_count + perBlock - 1) / perBlock;
  }
  return total;
}

std::string FormatConnectedTime(int64_t seconds) {
  if (seconds < 0)
    seconds = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}
