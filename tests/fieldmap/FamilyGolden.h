#pragma once
// The converter families' golden rows on the starting extension-numbering plan: the rows of these
// tables are written in place (name, presets, key, row, text, result, units after, text read
// back, ...) and run through the one golden-table runner (tests/support/ConvGolden.h).

#include "tests/support/ConvGolden.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace fgold {

using golden::Bytes;
using golden::C16;
using golden::C8;
using golden::Join;
using golden::ReadUnit;
using golden::Unit;
using golden::W16;
using golden::W32;
using golden::W8;

// The empty rest of a 16-byte number field behind its first two bytes.
inline const std::vector<uint8_t> kFF14(14, 0xFF);

// A station number word in both images (numbering entry p, own digits).
std::vector<Unit> Station(int item, int index, int p, const char* own);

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
struct Images : golden::Images {
  Images() : golden::Images(golden::Start::NumberingPlan) {}
};

// Runs one row on fresh images on the starting numbering plan.
void RunRow(const Row& r);

} // namespace fgold
