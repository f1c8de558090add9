#pragma once
// Alarm logs as the exchange keeps them, written field by field at the byte offsets of the
// exchange's layout (big-endian words), for the simulated exchange to answer and the decoders'
// tests to read back.

#include <array>
#include <cstdint>
#include <vector>

namespace zbtest {

struct MajorEntryFields {
  uint16_t mailIndex = 0;
  std::array<std::array<uint16_t, 8>, 8> mail{};
  std::array<uint32_t, 15> registers{};
  std::array<uint16_t, 80> stack{};
  uint16_t code = 0;
  uint16_t task = 0;
  uint16_t statusRegister = 0;
  uint32_t programCounter = 0;
  std::array<uint8_t, 8> time{};
};

inline void PutBe16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b.at(at) = static_cast<uint8_t>(v >> 8);
  b.at(at + 1) = static_cast<uint8_t>(v);
}

inline void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  PutBe16(b, at, static_cast<uint16_t>(v >> 16));
  PutBe16(b, at + 2, static_cast<uint16_t>(v));
}

// 1476 bytes: entries at 0, 368, 736, 1104; the count at 1472, the reset status at 1474.
inline std::vector<uint8_t> MajorLogBytes(uint16_t count, uint16_t resetStatus,
                                          const std::array<MajorEntryFields, 4>& entries) {
  std::vector<uint8_t> b(1476, 0);
  for (size_t s = 0; s < 4; ++s) {
    const MajorEntryFields& e = entries[s];
    const size_t base = s * 368;
    PutBe16(b, base, e.mailIndex);
    for (size_t m = 0; m < 8; ++m)
      for (size_t k = 0; k < 8; ++k)
        PutBe16(b, base + 2 + m * 16 + k * 2, e.mail[m][k]);
    for (size_t r = 0; r < 15; ++r)
      PutBe32(b, base + 130 + r * 4, e.registers[r]);
    for (size_t k = 0; k < 80; ++k)
      PutBe16(b, base + 190 + k * 2, e.stack[k]);
    PutBe16(b, base + 350, e.code);
    PutBe16(b, base + 352, e.task);
    PutBe16(b, base + 354, e.statusRegister);
    PutBe32(b, base + 356, e.programCounter);
    for (size_t k = 0; k < 8; ++k)
      b[base + 360 + k] = e.time[k];
  }
  PutBe16(b, 1472, count);
  PutBe16(b, 1474, resetStatus);
  return b;
}

// Entry s of a filled major log: every field tells its slot (code 0x1s0s, task 0x0As, ...).
inline MajorEntryFields NumberedEntry(int s) {
  MajorEntryFields e;
  const auto u = static_cast<uint16_t>(s);
  e.mailIndex = static_cast<uint16_t>(s + 1);
  for (uint16_t m = 0; m < 8; ++m)
    for (uint16_t k = 0; k < 8; ++k)
      e.mail[m][k] = static_cast<uint16_t>(u << 12 | m << 4 | k);
  for (uint32_t r = 0; r < 15; ++r)
    e.registers[r] = uint32_t{u} << 28 | 0x00100000u * r | 0xABCDu;
  for (uint16_t k = 0; k < 80; ++k)
    e.stack[k] = static_cast<uint16_t>(u << 12 | k);
  e.code = static_cast<uint16_t>(0x1000 | u << 8 | 0x10 | u);
  e.task = static_cast<uint16_t>(0x0A00 | u);
  e.statusRegister = static_cast<uint16_t>(0x2700 | u);
  e.programCounter = 0x00012340u | u;
  // '07/11/2s 13:30:45
  e.time = {0x45, 0x00, 0x41, 0x30, 0x11, static_cast<uint8_t>(0x20 | u), 0x00, 0x07};
  return e;
}

// 322 bytes: the count at 0, slot s at 2 + 10 s (code, then the time stamp).
inline std::vector<uint8_t> MinorLogBytes(uint16_t count,
                                          const std::vector<std::pair<int, uint16_t>>& codes) {
  std::vector<uint8_t> b(322, 0);
  PutBe16(b, 0, count);
  for (const auto& [slot, code] : codes) {
    const size_t base = 2 + static_cast<size_t>(slot) * 10;
    PutBe16(b, base, code);
    const uint8_t day = static_cast<uint8_t>(((slot + 1) / 10) << 4 | (slot + 1) % 10);
    const uint8_t t[8] = {0x05, 0, 0x09, 0x15, 0x03, day, 0, 0x26}; // '26/03/dd 09:15:05
    for (size_t k = 0; k < 8; ++k)
      b[base + 2 + k] = t[k];
  }
  return b;
}

} // namespace zbtest
