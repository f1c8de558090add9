#pragma once
// Byte order helpers for images and wire data. Images and .DMA files keep 16-bit and 32-bit
// values little-endian; the exchange's wire carries them big-endian. Every multi-byte access to
// an image or a frame goes through these, never through a struct overlay.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zb {

inline uint16_t GetLe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t GetBe16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t GetBe32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

inline void SetLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void SetLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
}
inline void SetBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void SetBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }
}

// Bounds-checked forms on byte vectors: false (and nothing read or written) when the value
// does not lie wholly inside the vector.
inline bool Fits(size_t size, size_t off, size_t n) {
  return off <= size && size - off >= n;
}
inline bool GetLe16(const std::vector<uint8_t>& v, size_t off, uint16_t* out) {
  if (!Fits(v.size(), off, 2)) {
    return false;
  }
  *out = GetLe16(v.data() + off);
  return true;
}
inline bool GetLe32(const std::vector<uint8_t>& v, size_t off, uint32_t* out) {
  if (!Fits(v.size(), off, 4)) {
    return false;
  }
  *out = GetLe32(v.data() + off);
  return true;
}
inline bool GetBe16(const std::vector<uint8_t>& v, size_t off, uint16_t* out) {
  if (!Fits(v.size(), off, 2)) {
    return false;
  }
  *out = GetBe16(v.data() + off);
  return true;
}
inline bool GetBe32(const std::vector<uint8_t>& v, size_t off, uint32_t* out) {
  if (!Fits(v.size(), off, 4)) {
    return false;
  }
  *out = GetBe32(v.data() + off);
  return true;
}
inline bool SetLe16(std::vector<uint8_t>& v, size_t off, uint16_t x) {
  if (!Fits(v.size(), off, 2)) {
    return false;
  }
  SetLe16(v.data() + off, x);
  return true;
}
inline bool SetLe32(std::vector<uint8_t>& v, size_t off, uint32_t x) {
  if (!Fits(v.size(), off, 4)) {
    return false;
  }
  SetLe32(v.data() + off, x);
  return true;
}
inline bool SetBe16(std::vector<uint8_t>& v, size_t off, uint16_t x) {
  if (!Fits(v.size(), off, 2)) {
    return false;
  }
  SetBe16(v.data() + off, x);
  return true;
}
inline bool SetBe32(std::vector<uint8_t>& v, size_t off, uint32_t x) {
  if (!Fits(v.size(), off, 4)) {
    return false;
  }
  SetBe32(v.data() + off, x);
  return true;
}

} // namespace zb
