#pragma once
// The field dictionary: every configuration field of the current-layout image by name, e.g.
// "adb_spddial[DDB_SZSPDDIAL].m_dial[8]", with its place. Names match exactly (case, blanks
// and bracket texts included).

#include <cstdint>
#include <span>

// The four name classes, by the indices a name takes.
enum SysFieldClass : uint8_t {
  FIELD_VALUE = 0,     // i: element of the item
  FIELD_ARRAY = 1,     // i; j: element of the member
  FIELD_SUBRECORD = 2, // i; j: sub-record
  FIELD_SUBARRAY = 3,  // i; j: sub-record; k: element of the member
};

struct CSysFieldInfo {
  const char* m_name;
  int16_t m_item;        // item id
  int16_t m_offset;      // byte offset of the unit in element 0 (sub-record 0)
  uint8_t m_unit;        // bytes of the unit: 1, 2 or 4
  uint8_t m_firstBit;    // bit 0 the least significant
  uint8_t m_bitCount;    // 8, 16 or 32 for a whole unit
  uint8_t m_class;       // SysFieldClass
  int16_t m_elemStep;    // bytes from one element to the next; 0 for a record of no dimension
  int16_t m_subStep;     // bytes from one sub-record to the next (sub-record classes)
  int16_t m_subCount;    // sub-records (sub-record classes)
  uint8_t m_memberWidth; // bytes per member element (array classes)
  int16_t m_memberCount; // member elements: the number in the name's last bracket
};

// The 1012 names of the dictionary, by item.
std::span<const CSysFieldInfo> FieldDictTable();
