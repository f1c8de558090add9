/*
 * Builds the item table over the data area and the name dictionary, then serves reads and writes
 * at fixed byte positions. The read and write methods take their address from UnitAt and move data
 * only when it is not null, so a refused read leaves the caller's value as it was.
 */
#include "sysdata/SysData.h"

#include "sysdata/ByteOrder.h"

#include <cstring>

CSysData::CSysData() {
  BuildItemTable(CurrentItemTable(), CurrentLeadingItems(), m_dataArea);
  const auto fields = FieldDictTable();
  m_fieldDict.reserve(fields.size());
  for (const CSysFieldInfo& f : fields) {
    // Key and value both point into the table's entries, which must therefore outlive this object;
    // of two equal names the first stays.
    m_fieldDict.emplace(std::string_view(f.m_name), &f);
  }
}

CSysData::~CSysData() = default;

const CSysFieldInfo* CSysData::FindField(std::string_view name) const {
  auto it = m_fieldDict.find(name);
  return it == m_fieldDict.end() ? nullptr : it->second;
}

const uint8_t* CSysData::UnitAt(int id, int e, int off, int width) const {
  const CSysItemInfo* item = GetItem(id);
  // Subtracting the width keeps a huge off from overflowing: in a 6-byte element a 4-byte unit may
  // start at 0 to 2.
  if (item == nullptr || off < 0 || off > item->m_size - width) {
    return nullptr;
  }
  const uint8_t* p = item->Element(e);
  return p == nullptr ? nullptr : p + off;
}

// Checks no offset: the caller must stay within the element's m_size bytes.
uint8_t* CSysData::ElementData(int id, int e) {
  CSysItemInfo* item = GetItem(id);
  return item == nullptr ? nullptr : item->Element(e);
}

const uint8_t* CSysData::ElementData(int id, int e) const {
  const CSysItemInfo* item = GetItem(id);
  return item == nullptr ? nullptr : item->Element(e);
}

bool CSysData::ReadByte(int id, int e, int off, uint8_t* v) const {
  const uint8_t* p = UnitAt(id, e, off, 1);
  if (p != nullptr) {
    *v = *p;
  }
  return p != nullptr;
}

bool CSysData::ReadWord(int id, int e, int off, uint16_t* v) const {
  const uint8_t* p = UnitAt(id, e, off, 2);
  if (p != nullptr) {
    *v = zb::GetLe16(p);
  }
  return p != nullptr;
}

bool CSysData::ReadDword(int id, int e, int off, uint32_t* v) const {
  const uint8_t* p = UnitAt(id, e, off, 4);
  if (p != nullptr) {
    *v = zb::GetLe32(p);
  }
  return p != nullptr;
}

bool CSysData::WriteByte(int id, int e, int off, uint8_t v) {
  uint8_t* p = const_cast<uint8_t*>(UnitAt(id, e, off, 1));
  if (p != nullptr) {
    *p = v;
  }
  return p != nullptr;
}

bool CSysData::WriteWord(int id, int e, int off, uint16_t v) {
  uint8_t* p = const_cast<uint8_t*>(UnitAt(id, e, off, 2));
  if (p != nullptr) {
    zb::SetLe16(p, v);
  }
  return p != nullptr;
}

bool CSysData::WriteDword(int id, int e, int off, uint32_t v) {
  uint8_t* p = const_cast<uint8_t*>(UnitAt(id, e, off, 4));
  if (p != nullptr) {
    // Low byte first: 0x11223344 is stored as 44 33 22 11.
    zb::SetLe32(p, v);
  }
  return p != nullptr;
}
