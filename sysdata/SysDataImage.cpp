/*
 * Maps item ids to descriptors that point into one byte buffer, and answers lookups from that map.
 * BuildItemTable fixes the placement order, takes the offsets from LayOutItems, sizes the buffer
 * and then records a pointer for each item.
 */
#include "sysdata/SysDataImage.h"

#include <algorithm>

CSysDataImage::~CSysDataImage() = default;

void CSysDataImage::ConvertItemTo(CSysData*, int, CSysItemInfo*) {}

void CSysDataImage::ConvertItemFrom(CSysData*, int, CSysItemInfo*) {}

CSysItemInfo* CSysDataImage::GetItem(int id) {
  auto it = m_itemMap.find(id);
  return it == m_itemMap.end() ? nullptr : &it->second;
}

const CSysItemInfo* CSysDataImage::GetItem(int id) const {
  auto it = m_itemMap.find(id);
  return it == m_itemMap.end() ? nullptr : &it->second;
}

std::vector<int> CSysDataImage::ItemIds() const {
  std::vector<int> ids;
  ids.reserve(m_itemMap.size());
  for (const auto& [id, info] : m_itemMap) {
    ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

size_t CSysDataImage::BuildItemTable(std::span<const SysItemDef> table,
                                     std::span<const int> leading, std::vector<uint8_t>& storage) {
  std::vector<SysItemDef> order;
  order.reserve(table.size());
  // A leading id that the table lacks is skipped, so one leading list can serve layouts with
  // missing items.
  for (int id : leading) {
    auto it =
        std::find_if(table.begin(), table.end(), [id](const SysItemDef& d) { return d.id == id; });
    if (it != table.end()) {
      order.push_back(*it);
    }
  }
  for (const SysItemDef& d : table) {
    if (std::find(leading.begin(), leading.end(), d.id) == leading.end()) {
      order.push_back(d);
    }
  }
  std::vector<size_t> offsets;
  const size_t total = LayOutItems(order, offsets);
  // The buffer gets its full size before any descriptor takes a pointer into it; resizing it later
  // could leave those pointers dangling.
  storage.assign(total, 0);
  m_itemMap.clear();
  m_itemMap.reserve(order.size());
  for (size_t n = 0; n < order.size(); ++n) {
    const SysItemDef& d = order[n];
    m_itemMap.emplace(d.id, CSysItemInfo(d.size, d.count, storage.data() + offsets[n], d.kind));
  }
  return total;
}
