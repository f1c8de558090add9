#pragma once
// One section of the screen description: the layout of one setting form's grid. It owns its
// header items and the sub-items of its mixed items.

#include "screens/model/ScreenItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CScreenSection {
public:
  CScreenSection() = default;
  CScreenSection(const CScreenSection&) = delete;
  CScreenSection& operator=(const CScreenSection&) = delete;
  virtual ~CScreenSection();

  // The sub-items of the mixed item whose 1-based ordinal is mixedItemNo, as the index range
  // [first, last) of m_subItems; false (and an empty range) when the section has no such
  // mixed item or its sub-items are not all there.
  bool SubItemRange(int mixedItemNo, size_t& first, size_t& last) const;

  int m_sortCols = 0;  // columns whose header can sort
  int m_fixedCols = 1; // fixed columns; never below 1
  // Header items in file order: grid column c (vertical: grid row c - 1).
  std::vector<std::unique_ptr<CScreenItem>> m_items;
  std::vector<std::string> m_rowCaptions;
  // The sub-items of every mixed item, in file order.
  std::vector<std::unique_ptr<CScreenItem>> m_subItems;
  int m_direction = 0; // 0 horizontal (items are columns), 1 vertical (items are rows)
  int m_helpVert = 0;  // 1: the description lines go by row
  // Entry n - 1: the number of sub-items of the n-th mixed item.
  std::vector<int32_t> m_subItemCounts;
  CRowList m_noCopyRows;
};
