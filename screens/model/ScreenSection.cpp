#include "screens/model/ScreenSection.h"

CScreenSection::~CScreenSection() {
  // Header items first, then the sub-items, as the grid expects no order but the file's.
  m_items.clear();
  m_subItems.clear();
}

bool CScreenSection::SubItemRange(int mixedItemNo, size_t& first, size_t& last) const {
  first = last = 0;
  if (mixedItemNo < 1 || static_cast<size_t>(mixedItemNo) > m_subItemCounts.size())
    return false;
  size_t start = 0;
  for (int n = 0; n < mixedItemNo - 1; ++n) {
    if (m_subItemCounts[n] < 0)
      return false;
    start += static_cast<size_t>(m_subItemCounts[n]);
  }
  const int32_t count = m_subItemCounts[mixedItemNo - 1];
  if (count < 0 || start + static_cast<size_t>(count) > m_subItems.size())
    return false;
  first = start;
  last = start + static_cast<size_t>(count);
  return true;
}
