#pragma once
// The value that crosses a control's dispatch interface: empty, a truth value, a 16-bit or
// 32-bit integer, a colour (OLE_COLOR, 32 bit), string bytes, a picture reference or a dispatch
// pointer. Strings are 8-bit bytes in the code page of the model/language folder.

#include <cstdint>
#include <memory>
#include <string>

namespace zb {

class IDispatch;

enum class VarType : uint8_t {
  Empty,
  Bool,
  I2,
  I4,
  Color,
  String,
  Picture,
  Dispatch,
  Any, // in member tables only: a parameter that takes any kind (a VARIANT)
};

// Picture kinds as the picture objects report them.
enum PictureKind { PICTYPE_NONE = 0, PICTYPE_BITMAP = 1, PICTYPE_METAFILE = 2, PICTYPE_ICON = 3 };

// A picture object held by reference: its kind, its size in HIMETRIC (0.01 mm) and, for the
// user-interface side, the native image it wraps (a QPixmap for a bitmap).
class IPicture {
public:
  virtual ~IPicture() = default;
  virtual int PictureType() const = 0;
  virtual int32_t WidthHimetric() const = 0;
  virtual int32_t HeightHimetric() const = 0;
  virtual const void* NativeImage() const = 0;
};

using PictureRef = std::shared_ptr<IPicture>;

class Variant {
public:
  Variant() = default;
  static Variant FromBool(bool v);
  static Variant FromShort(int16_t v);
  static Variant FromLong(int32_t v);
  static Variant FromColor(uint32_t v);
  static Variant FromString(std::string v);
  static Variant FromPicture(PictureRef v);
  static Variant FromDispatch(IDispatch* v);

  VarType type() const { return m_type; }
  bool isEmpty() const { return m_type == VarType::Empty; }

  // Coercions between the numeric kinds (a truth value reads as -1 or 0, as VARIANT_BOOL does).
  // They return false, leaving out unchanged, when the value is not numeric.
  bool getLong(int32_t& out) const;
  bool getShort(int16_t& out) const; // the low 16 bits, read as signed
  bool getBool(bool& out) const;
  bool getColor(uint32_t& out) const;
  // The string bytes; false unless the value is a string.
  bool getString(std::string& out) const;
  // A picture, or an empty reference for an empty value; false for any other kind.
  bool getPicture(PictureRef& out) const;

  // Direct reads with a neutral value for another kind.
  int32_t toLong() const;
  bool toBool() const;
  const std::string& toString() const { return m_str; }
  const PictureRef& toPicture() const { return m_pict; }
  IDispatch* toDispatch() const { return m_disp; }

  bool operator==(const Variant& o) const;

private:
  VarType m_type = VarType::Empty;
  int64_t m_num = 0;
  std::string m_str;
  PictureRef m_pict;
  IDispatch* m_disp = nullptr;
};

} // namespace zb
