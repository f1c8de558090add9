#pragma once
// The ordered key table of the field mapper: every screen item key test of the read and the write
// direction, in dispatch order, with the rule that turns the grid row (and the key) into the
// converter's index arguments. The first entry that matches a key decides, so the table is an
// ordered list: a prefix or substring entry catches every later key that it also matches.

#include "fieldmap/ConverterIds.h"

#include <cstdint>
#include <span>

enum class MatchKind : uint8_t {
  Exact,    // the whole key equals the literal
  Prefix,   // the key begins with the literal; N is the number read from the rest of the key
  Contains, // the literal occurs anywhere in the key
};

// Directions an entry serves.
enum KeySide : uint8_t { KS_GET = 1, KS_SET = 2, KS_BOTH = 3 };

// Where the first index argument comes from.
enum class ArgSource : uint8_t {
  Linear,     // a = aRow * row + aN * N + a0
  FloatRow,   // a = 2 for row 1, 37 for row 2, else the row
  Port,       // a = port index of (row + portAdd)
  PortEven,   // the port index of the row with its lowest bit cleared
  PortHalf,   // half the port index of the row (the jack)
  Last2,      // a = the key's last two characters read as a decimal number
  NestedPort, // a = port index of the row, or of row + 12 when the key contains "ISDN"
  ClipColp,   // the key's rest after the literal is parsed: a = table row, b = record
};

// The image a converter receives as an argument of its own (charge rates).
enum class ImageArg : uint8_t { None, Committed, Working };

struct KeyTest {
  MatchKind kind = MatchKind::Exact;
  const char* literal = "";
  Conv conv = Conv::Count;
  uint8_t sides = KS_BOTH;
  ArgSource source = ArgSource::Linear;
  uint8_t nargs = 0;   // index arguments passed (0, 1 or 2)
  uint8_t keyTail = 0; // NestedPort: number of characters of the key's end handed over as text
  int16_t portAdd = 0; // Port: added to the row before the lookup
  int32_t aRow = 0, aN = 0, a0 = 0;
  int32_t bRow = 0, bN = 0, b0 = 0; // b = bRow * row + bN * N + b0
  ImageArg image = ImageArg::None;
  bool readCommitted = false;    // the get converter reads the committed image
  bool portFailOneOnGet = false; // a failed port lookup gives code 1 on the get side
  uint8_t limitArg = 0;          // 1 or 2: the argument bounded by [limitLo, limitHi)
  int32_t limitLo = 0, limitHi = 0;

  constexpr bool Serves(KeySide s) const { return (sides & s) != 0; }

  // Builders for the table.
  template <class T> constexpr KeyTest With(T KeyTest::*member, T value) const {
    KeyTest t = *this;
    t.*member = value;
    return t;
  }
  constexpr KeyTest A(int32_t row, int32_t n, int32_t c) const {
    KeyTest t = *this;
    t.aRow = row;
    t.aN = n;
    t.a0 = c;
    t.nargs = t.nargs < 1 ? 1 : t.nargs;
    return t;
  }
  constexpr KeyTest B(int32_t row, int32_t n, int32_t c) const {
    KeyTest t = *this;
    t.bRow = row;
    t.bN = n;
    t.b0 = c;
    t.nargs = 2;
    return t;
  }
  constexpr KeyTest From(ArgSource s, int16_t add = 0, uint8_t tail = 0) const {
    KeyTest t = *this;
    t.source = s;
    t.portAdd = add;
    t.keyTail = tail;
    t.nargs = t.nargs < 1 ? 1 : t.nargs;
    return t;
  }
  constexpr KeyTest Port(int16_t add) const { return From(ArgSource::Port, add); }
  constexpr KeyTest PortEven() const { return From(ArgSource::PortEven); }
  constexpr KeyTest PortHalf() const { return From(ArgSource::PortHalf); }
  constexpr KeyTest FloatRow() const { return From(ArgSource::FloatRow); }
  constexpr KeyTest Last2() const { return From(ArgSource::Last2); }
  constexpr KeyTest NestedPort(uint8_t tail) const { return From(ArgSource::NestedPort, 0, tail); }
  constexpr KeyTest ClipColpKey() const {
    KeyTest t = From(ArgSource::ClipColp);
    t.nargs = 2;
    return t;
  }
  constexpr KeyTest Limit(uint8_t arg, int32_t lo, int32_t hi) const {
    return With(&KeyTest::limitArg, arg).With(&KeyTest::limitLo, lo).With(&KeyTest::limitHi, hi);
  }
  constexpr KeyTest GetOnly() const { return With(&KeyTest::sides, uint8_t{KS_GET}); }
  constexpr KeyTest SetOnly() const { return With(&KeyTest::sides, uint8_t{KS_SET}); }
  constexpr KeyTest ReadCommitted() const { return With(&KeyTest::readCommitted, true); }
  constexpr KeyTest PortFailOneOnGet() const { return With(&KeyTest::portFailOneOnGet, true); }
  constexpr KeyTest Image(ImageArg i) const { return With(&KeyTest::image, i); }
};

// The whole table in dispatch order; each direction walks the entries that serve it.
std::span<const KeyTest> KeyTable();

// Counts of one direction's entries by kind.
struct KeyTableCounts {
  int exact = 0;
  int prefix = 0;
  int contains = 0;
  int nestedIsdn = 0; // NestedPort entries: each also tests the key for "ISDN"
  int Total() const { return exact + prefix + contains; }
};
KeyTableCounts CountKeyTests(KeySide side);
