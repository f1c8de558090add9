#pragma once
// The abstract system data image: an item table over storage of its own, and the operations
// that move one item between the image and the exchange or convert it between layouts. The
// current layout is CSysData; the layouts of older exchange software derive from this too.

#include "sysdata/SysItemInfo.h"

#include <string>
#include <unordered_map>
#include <vector>

class CSysData;
class CProgressStep; // the progress display that long operations step (application shell)

class CSysDataImage {
public:
  CSysDataImage() = default;
  CSysDataImage(const CSysDataImage&) = delete;
  CSysDataImage& operator=(const CSysDataImage&) = delete;
  virtual ~CSysDataImage();

  // Reads item id from the exchange; target is the current-layout image that receives the data
  // (an older layout converts into it). Returns 0, a reply-wait code (17, 19, 144) or 1 for a
  // reply of the wrong command or length. step may be null.
  virtual int ReadItem(CSysData* target, int addr, int id, CProgressStep* step) = 0;
  // Writes elements first .. first + count - 1 of item id to the exchange, taken from source.
  virtual int WriteRange(CSysData* source, int addr, int id, int first, int count,
                         CProgressStep* step) = 0;
  // Writes the whole item id to the exchange, taken from source.
  virtual int WriteItem(CSysData* source, int addr, int id, CProgressStep* step) = 0;
  // Converts item id of this image's layout into the current-layout target. Nothing here.
  virtual void ConvertItemTo(CSysData* target, int id, CSysItemInfo* item);
  // Fills item id of this image's layout from the current-layout source. Nothing here.
  virtual void ConvertItemFrom(CSysData* source, int id, CSysItemInfo* item);

  // The descriptor of item id, or nullptr for an id the table does not hold.
  CSysItemInfo* GetItem(int id);
  const CSysItemInfo* GetItem(int id) const;
  // The item ids of the table in ascending order.
  std::vector<int> ItemIds() const;

  std::unordered_map<int, CSysItemInfo> m_itemMap; // the item table, by item id
  std::string m_strVersion; // the exchange's 16-character software version text, or empty

protected:
  // Builds the item table over storage: the items of table (ascending id) placed in the
  // order of leading ids first, then the rest in ascending id, 32-bit items aligned to 4
  // bytes. Sizes storage (zero-filled) and returns its size.
  size_t BuildItemTable(std::span<const SysItemDef> table, std::span<const int> leading,
                        std::vector<uint8_t>& storage);
};
