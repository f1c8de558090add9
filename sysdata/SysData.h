#pragma once
// The system data in the current layout: 197 items (ids 1 to 241 with gaps) in one data area,
// with the field dictionary and named access to every field. The document holds two: the
// committed image and the working image.

#include "fieldmap/FieldDict.h"
#include "sysdata/SysDataImage.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class CSysData : public CSysDataImage {
public:
  static constexpr int kItemCount = 197;
  static constexpr size_t kItemBytes = 124970; // the items' bytes together
  static constexpr size_t kAreaBytes = 124976; // with the pad bytes before 32-bit items
  static constexpr int kBlockWords = 500;      // largest transfer block in 16-bit words

  CSysData(); // builds the item table and the dictionary; the data area starts zeroed
  ~CSysData() override;

  // Transfer of one item with the exchange (addr: ADDR_LOCAL 0 or ADDR_REMOTE 2). The current
  // layout uses no target or source image. An id that is not an item returns 0.
  int ReadItem(CSysData* target, int addr, int id, CProgressStep* step) override;
  int WriteRange(CSysData* source, int addr, int id, int first, int count,
                 CProgressStep* step) override;
  int WriteItem(CSysData* source, int addr, int id, CProgressStep* step) override;

  // Copies copy id from this image into other (CopyItemTo) or from other into this image
  // (CopyItemFrom): -1 every item, 0 nothing, an item id the whole item. Returns 1 done, 0 for
  // an id that has no copy. The source is never changed.
  int CopyItemTo(CSysData& other, int copyId) const;
  int CopyItemFrom(const CSysData& other, int copyId);

  // Fixed-position access for the converters: the unit at byte offset off of element e of
  // item id, little-endian in the image. False, and nothing read or written, when the item
  // does not exist or the unit does not lie inside the element.
  bool ReadByte(int id, int e, int off, uint8_t* v) const;
  bool ReadWord(int id, int e, int off, uint16_t* v) const;
  bool ReadDword(int id, int e, int off, uint32_t* v) const;
  bool WriteByte(int id, int e, int off, uint8_t v);
  bool WriteWord(int id, int e, int off, uint16_t v);
  bool WriteDword(int id, int e, int off, uint32_t v);
  // Element e of item id, or nullptr when either does not exist.
  uint8_t* ElementData(int id, int e);
  const uint8_t* ElementData(int id, int e) const;

  // The dictionary entry of a name, or nullptr.
  const CSysFieldInfo* FindField(std::string_view name) const;

  // Access by dictionary name. Each returns 1 when it read or wrote the field, 0 for a name
  // the dictionary does not hold, a name of a class the accessor does not serve, or an index
  // outside its bound (then neither the image nor the caller's value or buffer is touched).
  // Values are zero-extended; a write keeps the low bits that fit the field. The byte copies
  // move exactly n bytes, n the number in the name's last bracket.
  int GetValue(std::string_view name, int i, int* value) const;
  int SetValue(std::string_view name, int i, int value);
  int GetBytes(std::string_view name, int i, void* buf) const;
  int SetBytes(std::string_view name, int i, const void* buf);
  int GetValue2(std::string_view name, int i, int j, int* value) const;
  int SetValue2(std::string_view name, int i, int j, int value);
  int GetBytes2(std::string_view name, int i, int j, void* buf) const;
  int SetBytes2(std::string_view name, int i, int j, const void* buf);
  int GetValue3(std::string_view name, int i, int j, int k, int* value) const;
  int SetValue3(std::string_view name, int i, int j, int k, int value);

  std::unordered_map<std::string_view, const CSysFieldInfo*> m_fieldDict;
  int32_t m_blockWords = kBlockWords;
  std::vector<uint8_t> m_dataArea; // one block, sized once at construction

private:
  // Bounds-checked unit address for the fixed-position access.
  const uint8_t* UnitAt(int id, int e, int off, int width) const;
};
