// Copies between two images of the current layout.

#include "sysdata/SysData.h"

#include <cstring>

namespace {

constexpr int kLastCopyId = 255; // copy id -1 walks ids 1 to 255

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
  return CopyWholeItem(src, dst, copyId);
}

} // namespace

int CSysData::CopyItemTo(CSysData& other, int copyId) const {
  return CopyId(*this, other, copyId);
}

int CSysData::CopyItemFrom(const CSysData& other, int copyId) {
  return CopyId(other, *this, copyId);
}
