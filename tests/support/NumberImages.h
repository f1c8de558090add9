#pragma once
// Images for the extension-number tests: empty number tables, numbering entries and station
// words written from their digits.

#include "fieldmap/ExtNumbers.h"
#include "sysdata/SysData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace numtest {

inline uint16_t Code(char c) {
  switch (c) {
  case '0':
    return 10;
  case '*':
    return 11;
  case '#':
    return 12;
  default:
    return static_cast<uint16_t>(c - '0');
  }
}

inline std::vector<uint16_t> Codes(const std::string& s) {
  std::vector<uint16_t> v;
  for (char c : s)
    v.push_back(Code(c));
  return v;
}

// Every number table empty: numbering entries and ISDN stations 0x0FFF, the other station words
// 0xFFFF (no number), voice-mail records without a jack, quick-dial codes empty, MSN mode 0.
inline void ClearNumbers(CSysData& d) {
  for (int e = 0; e < 100; ++e)
    d.WriteWord(kNumberingItem, e, 0, 0x0FFF);
  for (int e = 0; e < 32; ++e)
    d.WriteWord(kPhysStationItem, e, 0, e >= 16 ? 0x0FFF : 0xFFFF);
  for (int e = 0; e < 38; ++e)
    d.WriteWord(kFloatStationItem, e, 0, 0xFFFF);
  for (int e = 0; e < 16; ++e)
    d.WriteWord(kPhantomStationItem, e, 0, 0xFFFF);
  for (int r = 0; r < 12; ++r) {
    d.WriteWord(kVmInfoItem, r, 0, 0xFFFF);
    d.WriteWord(kVmInfoItem, r, 2, 0xFFFF);
  }
  for (int e = 0; e < 80; ++e)
    d.WriteWord(kQuickDialItem, e, 0, 0xFFFF);
  for (int p = 0; p < 3; ++p)
    d.WriteWord(kIsdnStartItem, p, 6, 0);
}

// Numbering entry e holding the digits of text.
inline void SetEntry(CSysData& d, int e, const std::string& text) {
  uint16_t w = 0xFFFF;
  for (size_t i = 0; i < text.size(); ++i)
    w = static_cast<uint16_t>((w & ~(0xF << (8 - 4 * i))) | (Code(text[i]) << (8 - 4 * i)));
  d.WriteWord(kNumberingItem, e, 0, static_cast<uint16_t>((w & 0x0FFF) | (text.size() << 12)));
}

// A station number word: numbering entry p and the own digits of text.
inline uint16_t StationWord(int p, const std::string& own) {
  uint16_t low = 0xFF;
  if (own.size() >= 1)
    low = static_cast<uint16_t>((Code(own[0]) << 4) | 0xF);
  if (own.size() == 2)
    low = static_cast<uint16_t>((Code(own[0]) << 4) | Code(own[1]));
  return static_cast<uint16_t>((p << 12) | (own.size() << 8) | low);
}

inline void SetStation(CSysData& d, int item, int index, int p, const std::string& own) {
  d.WriteWord(item, index, 0, StationWord(p, own));
}

inline uint16_t ReadWord(const CSysData& d, int item, int index) {
  uint16_t w = 0;
  d.ReadWord(item, index, 0, &w);
  return w;
}

// The numbering plan the tests start from: empty tables, entry 2 "3" and entry 3 "21".
inline void StartPlan(CSysData& d) {
  ClearNumbers(d);
  SetEntry(d, 2, "3");
  SetEntry(d, 3, "21");
}

} // namespace numtest
