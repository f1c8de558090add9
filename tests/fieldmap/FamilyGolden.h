#pragma once
// Golden tables of the converter families: a row presets units of the committed and the working
// image (on the extension-number plan of NumberImages.h), stores a text through
// CFieldMapper::SetText and reads a cell back through CFieldMapper::GetText. The runner checks
// both message numbers, the working-image units the row names, that no other byte of the working
// image changed (none at all after a refused text) and that the committed image is untouched.

#include "fieldmap/FieldMapper.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace fgold {

// A unit of an image: item, element, byte offset, width (1, 2 or 4 bytes) and value.
struct Unit {
  int item = 0;
  int elem = 0;
  int off = 0;
  int width = 1;
  uint32_t value = 0;
  bool committed = false;
};

inline Unit W8(int item, int e, int off, uint32_t v) {
  return {item, e, off, 1, v, false};
}
inline Unit W16(int item, int e, int off, uint32_t v) {
  return {item, e, off, 2, v, false};
}
inline Unit W32(int item, int e, int off, uint32_t v) {
  return {item, e, off, 4, v, false};
}
inline Unit C8(int item, int e, int off, uint32_t v) {
  return {item, e, off, 1, v, true};
}
inline Unit C16(int item, int e, int off, uint32_t v) {
  return {item, e, off, 2, v, true};
}
// A station number word in both images (numbering entry p, own digits).
std::vector<Unit> Station(int item, int index, int p, const char* own);
// A run of bytes of the working image.
std::vector<Unit> Bytes(int item, int e, int off, std::vector<uint8_t> bytes);
std::vector<Unit> Join(std::initializer_list<std::vector<Unit>> parts);

struct Row {
  const char* name = "";
  std::vector<Unit> before; // presets
  const char* key = "";
  int row = 0;
  const char* text = nullptr; // stored with SetText; null: only read
  int setResult = 0;
  std::vector<Unit> after;   // working-image units after the set
  const char* readBack = ""; // GetText's text; null: not read
  int getResult = 0;
  const char* readKey = nullptr; // another key to read (null: the same)
  int readRow = -1;              // another row (-1: the same)
};

void PrintTo(const Row& r, std::ostream* os);

// Images on the starting numbering plan, a mapper bound to them.
struct Images {
  Images();
  void Apply(const std::vector<Unit>& units);
  std::unique_ptr<CSysData> work;
  std::unique_ptr<CSysData> committed;
  CFieldMapper mapper;
};

uint32_t ReadUnit(const CSysData& d, const Unit& u);

// Runs one row on fresh images.
void RunRow(const Row& r);

} // namespace fgold
