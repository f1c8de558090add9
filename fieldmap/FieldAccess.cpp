// Access to the fields of a CSysData by dictionary name.

#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

// What an accessor serves, and how its indices are read.
enum class Use {
  Value,  // value field; i
  Bytes,  // array member whole; i
  Value2, // array member element j, or sub-record field of sub-record j; i, j
  Bytes2, // sub-record array member whole, in sub-record j; i, j
  Value3, // sub-record array member element k of sub-record j; i, j, k
};

bool Serves(Use use, uint8_t cls) {
  switch (use) {
  case Use::Value:
    return cls == FIELD_VALUE;
  case Use::Bytes:
    return cls == FIELD_ARRAY;
  case Use::Value2:
    return cls == FIELD_ARRAY || cls == FIELD_SUBRECORD;
  case Use::Bytes2:
  case Use::Value3:
    return cls == FIELD_SUBARRAY;
  }
  return false;
}

bool InRange(int x, int bound) {
  return x >= 0 && x < bound;
}

// Byte offset in the data area of the named unit, or -1 when the name is not served or an index
// lies outside its bound. Member element and sub-record indices come as j and k by use.
long Locate(const CSysData& data, std::string_view name, Use use, int i, int j, int k,
            const CSysFieldInfo** field) {
  const CSysFieldInfo* f = data.FindField(name);
  if (f == nullptr || !Serves(use, f->m_class)) {
    return -1;
  }
  const CSysItemInfo* item = data.GetItem(f->m_item);
  if (item == nullptr) {
    return -1;
  }
  long off = item->m_data - data.m_dataArea.data();
  // A record of no dimension has one element, and i does not move the place.
  if (f->m_elemStep != 0) {
    if (!InRange(i, item->m_count)) {
      return -1;
    }
    off += static_cast<long>(i) * f->m_elemStep;
  }
  off += f->m_offset;
  int sub = 0;
  int elem = 0;
  if (f->m_class == FIELD_SUBRECORD || f->m_class == FIELD_SUBARRAY) {
    sub = j;
    if (!InRange(sub, f->m_subCount)) {
      return -1;
    }
  }
  if (use == Use::Value2 && f->m_class == FIELD_ARRAY) {
    elem = j;
  } else if (use == Use::Value3) {
    elem = k;
  }
  if (elem != 0 && !InRange(elem, f->m_memberCount)) {
    return -1;
  }
  off += static_cast<long>(sub) * f->m_subStep + static_cast<long>(elem) * f->m_memberWidth;
  *field = f;
  return off;
}

uint32_t ReadUnit(const uint8_t* p, int width) {
  return width == 4 ? zb::GetLe32(p) : width == 2 ? zb::GetLe16(p) : p[0];
}

void WriteUnit(uint8_t* p, int width, uint32_t v) {
  if (width == 4) {
    zb::SetLe32(p, v);
  } else if (width == 2) {
    zb::SetLe16(p, static_cast<uint16_t>(v));
  } else {
    p[0] = static_cast<uint8_t>(v);
  }
}

uint32_t Mask(int bits) {
  return bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
}

// The unit and bits of a named value. A single element of an array member is read and written
// at the member element's full width.
struct Bits {
  uint8_t* unit = nullptr;
  int width = 0;
  int first = 0;
  int count = 0;
};

bool FindBits(const CSysData& data, std::string_view name, Use use, int i, int j, int k, Bits* b) {
  const CSysFieldInfo* f = nullptr;
  const long off = Locate(data, name, use, i, j, k, &f);
  if (off < 0) {
    return false;
  }
  const bool element = (use == Use::Value2 && f->m_class == FIELD_ARRAY) || use == Use::Value3;
  b->unit = const_cast<uint8_t*>(data.m_dataArea.data()) + off;
  b->width = element ? f->m_memberWidth : f->m_unit;
  b->first = element ? 0 : f->m_firstBit;
  b->count = element ? f->m_memberWidth * 8 : f->m_bitCount;
  return true;
}

int Get(const CSysData& data, std::string_view name, Use use, int i, int j, int k, int* value) {
  Bits b;
  if (!FindBits(data, name, use, i, j, k, &b)) {
    return 0;
  }
  *value = static_cast<int>((ReadUnit(b.unit, b.width) >> b.first) & Mask(b.count));
  return 1;
}

int Set(CSysData& data, std::string_view name, Use use, int i, int j, int k, int value) {
  Bits b;
  if (!FindBits(data, name, use, i, j, k, &b)) {
    return 0;
  }
  const uint32_t mask = Mask(b.count) << b.first;
  const uint32_t bits = (static_cast<uint32_t>(value) << b.first) & mask;
  WriteUnit(b.unit, b.width, (ReadUnit(b.unit, b.width) & ~mask) | bits);
  return 1;
}

// Copies the member's first n bytes between the image and buf (toImage: into the image).
int CopyMember(CSysData& data, std::string_view name, Use use, int i, int j, void* buf,
               bool toImage) {
  const CSysFieldInfo* f = nullptr;
  const long off = Locate(data, name, use, i, j, 0, &f);
  if (off < 0) {
    return 0;
  }
  uint8_t* p = data.m_dataArea.data() + off;
  const size_t n = static_cast<size_t>(f->m_memberCount);
  if (toImage) {
    std::memcpy(p, buf, n);
  } else {
    std::memcpy(buf, p, n);
  }
  return 1;
}

} // namespace

int CSysData::GetValue(std::string_view name, int i, int* value) const {
  return Get(*this, name, Use::Value, i, 0, 0, value);
}

int CSysData::SetValue(std::string_view name, int i, int value) {
  return Set(*this, name, Use::Value, i, 0, 0, value);
}

int CSysData::GetValue2(std::string_view name, int i, int j, int* value) const {
  return Get(*this, name, Use::Value2, i, j, 0, value);
}

int CSysData::SetValue2(std::string_view name, int i, int j, int value) {
  return Set(*this, name, Use::Value2, i, j, 0, value);
}

int CSysData::GetValue3(std::string_view name, int i, int j, int k, int* value) const {
  return Get(*this, name, Use::Value3, i, j, k, value);
}

int CSysData::SetValue3(std::string_view name, int i, int j, int k, int value) {
  return Set(*this, name, Use::Value3, i, j, k, value);
}

int CSysData::GetBytes(std::string_view name, int i, void* buf) const {
  return CopyMember(const_cast<CSysData&>(*this), name, Use::Bytes, i, 0, buf, false);
}

int CSysData::SetBytes(std::string_view name, int i, const void* buf) {
  return CopyMember(*this, name, Use::Bytes, i, 0, const_cast<void*>(buf), true);
}

int CSysData::GetBytes2(std::string_view name, int i, int j, void* buf) const {
  return CopyMember(const_cast<CSysData&>(*this), name, Use::Bytes2, i, j, buf, false);
}

int CSysData::SetBytes2(std::string_view name, int i, int j, const void* buf) {
  return CopyMember(*this, name, Use::Bytes2, i, j, const_cast<void*>(buf), true);
}
