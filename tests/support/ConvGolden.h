#pragma once
// Golden tables of the converter families: each row presets units of the committed and the
// working image, stores a text through CFieldMapper::SetText and reads the field back through
// CFieldMapper::GetText. The runner checks the message number of both calls, the units that must
// have changed in the working image, that no other byte of the working image changed (none at all
// after a refused text that names no units) and that the committed image did not change at all.
// Rows start on blank images or on the starting extension-numbering plan.

#include "fieldmap/FieldMapper.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace golden {

// A unit of an image: item, element, byte offset, width (1, 2 or 4 bytes, little-endian) and
// value; `committed` selects the committed image for presets.
struct Unit {
  int item = 0;
  int elem = 0;
  int off = 0;
  int width = 1;
  uint32_t value = 0;
  bool committed = false;
};

// Units of the working image (W/W8: byte, W16: word, W32: double word) and of the committed
// image (C/C8, C16).
inline Unit W8(int item, int e, int off, uint32_t v) {
  return {item, e, off, 1, v, false};
}
inline Unit W(int item, int e, int off, uint8_t v) {
  return W8(item, e, off, v);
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
inline Unit C(int item, int e, int off, uint8_t v) {
  return C8(item, e, off, v);
}
inline Unit C16(int item, int e, int off, uint32_t v) {
  return {item, e, off, 2, v, true};
}
// A run of bytes of the working image (or of the committed image).
std::vector<Unit> Bytes(int item, int e, int off, std::vector<uint8_t> bytes,
                        bool committed = false);
// Joins lists of units.
std::vector<Unit> Join(std::initializer_list<std::vector<Unit>> parts);
// The characters of s padded with `pad` to a 16-byte field.
inline std::vector<uint8_t> Padded(std::string s, uint8_t pad = 0) {
  std::vector<uint8_t> v(s.begin(), s.end());
  v.resize(16, pad);
  return v;
}

using Prepare = void (*)(CFieldMapper&);

struct Row {
  const char* name = "";     // what the row shows
  std::vector<Unit> before;  // presets of both images
  Prepare prepare = nullptr; // run after the presets (e.g. a form's unpacking on opening)
  const char* key = "";
  int row = 0;
  const char* text = nullptr;    // stored with SetText; null: only read
  int setResult = 0;             // message number of SetText
  std::vector<Unit> changed;     // working-image units as they must be after the set
  const char* readBack = "";     // GetText's text; null: not read
  int getResult = 0;             // message number of GetText
  const char* readKey = nullptr; // read another key than the one set (null: the same)
  int readRow = -1;              // and another row (-1: the same)
};

void PrintTo(const Row& r, std::ostream* os);

// What the images hold before the presets.
enum class Start { Blank, NumberingPlan };

// Both images and a mapper bound to them.
struct Images {
  explicit Images(Start start = Start::Blank);
  void Apply(const std::vector<Unit>& units);
  std::unique_ptr<CSysData> work;
  std::unique_ptr<CSysData> committed;
  CFieldMapper mapper;
};

uint32_t ReadUnit(const CSysData& d, const Unit& u);

// Runs one row on fresh images.
void RunRow(const Row& r, Start start = Start::Blank);

} // namespace golden

// One golden table: a parameterised test that runs every row of `rows`.
#define ZB_GOLDEN_TABLE(Suite, rows)                                                               \
  class Suite : public ::testing::TestWithParam<golden::Row> {};                                   \
  TEST_P(Suite, Row) {                                                                             \
    golden::RunRow(GetParam());                                                                    \
  }                                                                                                \
  INSTANTIATE_TEST_SUITE_P(Golden, Suite, ::testing::ValuesIn(rows))
