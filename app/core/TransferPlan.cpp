/*
 * Sums block counts per item into the step total of a progress bar, and turns a count of seconds
 * into clock text; neither function keeps state.
 */
#include "app/core/TransferPlan.h"

#include "link/ItemTransfer.h"
#include "sysdata/SysData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLastItemId = 249;

} // namespace

int TransferProgressTotal(const CSysDataImage& image, bool save) {
  int total = 0;
  for (int id = 0; id <= kLastItemId; ++id) {
    const CSysItemInfo* item = image.GetItem(id);
    if (item != nullptr)
      total += ItemBlockCount(id, *item, CSysData::kBlockWords, save);
  }
  return total;
}

std::string FormatConnectedTime(int64_t seconds) {
  if (seconds < 0)
    seconds = 0;
  char text[16];
  // Whole days drop out: 90061 s is 25 h, 1501 min and 1 s over, shown as "01:01:01".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}
