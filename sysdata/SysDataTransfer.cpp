// Item transfer of the current layout with the exchange: the items of this image, in blocks of
// at most m_blockWords words over the exchange link. The current layout converts nothing, so
// the target and source images are not used.

#include "sysdata/SysData.h"

#include "link/ItemTransfer.h"

int CSysData::ReadItem(CSysData*, int addr, int id, CProgressStep* step) {
  return ReadItemBlocks(id, GetItem(id), addr, m_blockWords, step);
}

int CSysData::WriteRange(CSysData*, int addr, int id, int first, int count, CProgressStep* step) {
  return WriteItemBlocks(id, GetItem(id), addr, m_blockWords, first, count, step);
}

int CSysData::WriteItem(CSysData*, int addr, int id, CProgressStep* step) {
  const CSysItemInfo* item = GetItem(id);
  return WriteItemBlocks(id, item, addr, m_blockWords, 0, item ? item->m_count : 0, step);
}
