#pragma once
// Where an item of the current-layout image starts in the image's data area.

#include "sysdata/SysData.h"

#include <cstddef>

inline size_t OffsetOf(const CSysData& d, int id) {
  return static_cast<size_t>(d.GetItem(id)->m_data - d.m_dataArea.data());
}
