/*
 * Builds and reads tagged values. The factories store a kind and its payload, with the numeric
 * kinds sharing one 64-bit number; the getters test the kind before they write to the caller's
 * variable, so a number stored as one kind can be read as another. toLong and toBool rest on those
 * getters and turn a refusal into 0 or false.
 */
#include "platform/component/Variant.h"

namespace zb {

Variant Variant::FromBool(bool v) {
  Variant r;
  r.m_type = VarType::Bool;
  r.m_num = v ? -1 : 0;
  return r;
}

Variant Variant::FromShort(int16_t v) {
  Variant r;
  r.m_type = VarType::I2;
  r.m_num = v;
  return r;
}

Variant Variant::FromLong(int32_t v) {
  Variant r;
  r.m_type = VarType::I4;
  r.m_num = v;
  return r;
}

Variant Variant::FromColor(uint32_t v) {
  Variant r;
  r.m_type = VarType::Color;
  r.m_num = v;
  return r;
}

Variant Variant::FromString(std::string v) {
  Variant r;
  r.m_type = VarType::String;
  r.m_str = std::move(v);
  return r;
}

Variant Variant::FromPicture(PictureRef v) {
  Variant r;
  r.m_type = VarType::Picture;
  r.m_pict = std::move(v);
  return r;
}

Variant Variant::FromDispatch(IDispatch* v) {
  Variant r;
  r.m_type = VarType::Dispatch;
  r.m_disp = v;
  return r;
}

static bool isNumeric(VarType t) {
  return t == VarType::Bool || t == VarType::I2 || t == VarType::I4 || t == VarType::Color;
}

bool Variant::getLong(int32_t& out) const {
  if (!isNumeric(m_type))
    return false;
  // Keeps the low 32 bits: the colour 0x80000005, held as the positive number 2147483653, reads as
  // -2147483643.
  out = static_cast<int32_t>(static_cast<uint32_t>(m_num));
  return true;
}

bool Variant::getShort(int16_t& out) const {
  if (!isNumeric(m_type))
    return false;
  // 40000 reads as -25536, and 70000 as 4464; nothing reports the loss.
  out = static_cast<int16_t>(static_cast<uint16_t>(m_num & 0xFFFF));
  return true;
}

bool Variant::getBool(bool& out) const {
  if (!isNumeric(m_type))
    return false;
  out = m_num != 0;
  return true;
}

bool Variant::getColor(uint32_t& out) const {
  if (!isNumeric(m_type))
    return false;
  out = static_cast<uint32_t>(m_num);
  return true;
}

bool Variant::getString(std::string& out) const {
  if (m_type != VarType::String)
    return false;
  out = m_str;
  return true;
}

bool Variant::getPicture(PictureRef& out) const {
  if (m_type == VarType::Empty) {
    out.reset();
    return true;
  }
  if (m_type != VarType::Picture)
    return false;
  out = m_pict;
  return true;
}

int32_t Variant::toLong() const {
  int32_t v = 0;
  getLong(v);
  return v;
}

bool Variant::toBool() const {
  bool v = false;
  getBool(v);
  return v;
}

// The kind counts too, so FromShort(1) and FromLong(1) differ although getLong gives 1 for both.
// Pictures are equal only when they are the same object.
bool Variant::operator==(const Variant& o) const {
  return m_type == o.m_type && m_num == o.m_num && m_str == o.m_str && m_pict == o.m_pict &&
         m_disp == o.m_disp;
}

} // namespace zb
