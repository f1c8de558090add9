#pragma once
// The system data in the current layout: 197 items (ids 1 to 241 with gaps) in one data area,
// with the field dictionary and named access to every field. The document holds two: the
// committed image and the working image.

#include "sysdata/FieldDict.h"
#include "sysdata/SysDataImage.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

// The field error a form shows when a screen's commit is refused because the key numbers do not
// fit into the digit table: code 195, message 20195.
// messages: 20195
constexpr int kCodeDigitTableFull = 195;
constexpr int kMsgDigitTableFull = 20195;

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
  // (CopyItemFrom): -1 every item, 0 nothing, an item id the whole item, a part id (part x 1000
  // + item) a fixed part of an item, a key-list id (1076-1080, 6076-6079) a key list with its
  // digit entries re-allocated. Returns 1 done, 0 for an id that has no copy or a key list
  // whose digits do not fit into the destination's digit table (then nothing is changed). The
  // source is never changed.
  int CopyItemTo(CSysData& other, int copyId) const;
  int CopyItemFrom(const CSysData& other, int copyId);

  // Copies the copy list of screen 1-61 from this image into other (CopyScreenTo: committing)
  // or from other into this image (CopyScreenFrom: refreshing, discarding); -1 copies every
  // item. Returns 1 done; 0 for a screen without a list (0, 3, 7) or outside -1 to 61, or when
  // one of its copies fails, and then nothing of the screen is copied: the form refuses the
  // commit with message kMsgDigitTableFull (20000 + kCodeDigitTableFull).
  int CopyScreenTo(CSysData& other, int screen) const;
  int CopyScreenFrom(const CSysData& other, int screen);

  // Rewrites the destination key list (count 16-bit key words) from the source list: the digit
  // entries the destination list refers to are freed, and every digit reference of the source
  // (key types 2, 19, 22) gets an entry of its own in the destination table holding the source
  // entry's 14 bytes. Indexes from 800 on name no entry and become 0x3FF. Returns 1 done; 0
  // when the destination table has no room for the source's digits or a span is too small, and
  // then nothing is changed.
  static int ReallocDigitRefs(std::span<uint8_t> dstTable, std::span<const uint8_t> srcTable,
                              std::span<uint8_t> dstList, std::span<const uint8_t> srcList,
                              int count);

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
