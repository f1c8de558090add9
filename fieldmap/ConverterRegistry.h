#pragma once
// How converter families plug into the field mapper.
//
// Every entry of the key table (KeyTable.h) names a converter pair by its id (Conv). A family binds
// its pairs in a CConverterRegistry: for each id a get function and a set function. The mapper
// computes the index arguments of the entry (ConvArgs), checks their bounds and calls the bound
// function; an id without a binding is "not built" and answers code 99, as a refused value would.
//
// A family of converters, say the speed-dial one, provides in its own source file
//
//   void BindSpeedDialConverters(CConverterRegistry& r) {
//     r.Bind(Conv::SpdDial,
//            [](CFieldMapper& m, const CSysData& img, const ConvArgs& a, char* text) {
//              return m.GetSpdDial(img, a.a, text); },
//            [](CFieldMapper& m, const ConvArgs& a, const char* text) {
//              return m.SetSpdDial(a.a, text); });
//     ...
//   }
//
// and adds one call of it to BindConverterFamilies (ConverterFamilies.cpp). Captureless lambdas
// convert to the function pointers below.

#include "fieldmap/ConverterIds.h"
#include "fieldmap/KeyTable.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class CFieldMapper;
class CSysData;

// A get converter writes into a zeroed buffer of this many bytes; the last byte always stays 0.
constexpr std::size_t kCellTextSize = 256;

// The index arguments of one call, in the order of the write key table (the get side receives the
// same values; adapters put them in the order their converter takes).
struct ConvArgs {
  int a = 0;                       // first index argument
  int b = 0;                       // second index argument
  std::string keyText;             // the key's last characters ("buspri.m_buspri", "ibuspri")
  const CSysData* image = nullptr; // the image argument of the charge rates (committed or working)
};

// Get: reads `image` (the working image, or the committed one where the entry says so) and writes
// the cell text into `text` (kCellTextSize zeroed bytes); returns 0 or a code.
using GetConverter = int (*)(CFieldMapper& m, const CSysData& image, const ConvArgs& args,
                             char* text);
// Set: parses `text` (8-bit, NUL-terminated) and writes the working image; returns 0 or a code.
using SetConverter = int (*)(CFieldMapper& m, const ConvArgs& args, const char* text);

struct ConverterBinding {
  GetConverter get = nullptr;
  SetConverter set = nullptr;
};

class CConverterRegistry {
public:
  // Binds both directions of a pair (either may be null: read-only pairs have no set function).
  void Bind(Conv c, GetConverter get, SetConverter set);
  const ConverterBinding& Find(Conv c) const;
  // True when the entry's converter is bound for that direction.
  bool IsBuilt(const KeyTest& t, KeySide side) const;

private:
  std::array<ConverterBinding, kConvCount> m_bindings{};
};

// Binds every family built into the program (ConverterFamilies.cpp).
void BindConverterFamilies(CConverterRegistry& r);
// The registry of the built families, bound once on first use.
const CConverterRegistry& BuiltConverters();

// Entries of one direction whose converter is not bound in `r` (the ones still marked "not built").
std::vector<const KeyTest*> NotBuiltEntries(KeySide side,
                                            const CConverterRegistry& r = BuiltConverters());
