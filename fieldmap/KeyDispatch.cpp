// Key matching and index arguments of the field mapper.

#include "fieldmap/KeyDispatch.h"

#include "fieldmap/PortTables.h"

#include <climits>
#include <string>

namespace {

// The CLIP/COLP port words in the order they are tried: screen ports 0 to 13.
const char* const kClipColpPorts[] = {"JACK1-1 ", "JACK1-2 ", "JACK2-1 ", "JACK2-2 ", "JACK3-1 ",
                                      "JACK3-2 ", "JACK4-1 ", "JACK4-2 ", "JACK5-1 ", "JACK6-1 ",
                                      "JACK7-1 ", "JACK8-1 ", "ISDN2 ",   "ISDN3 ",   nullptr};
// A word's position here becomes a term of the record number in ParseClipColpKeyRest, so
// reordering either list changes which record a key addresses.
const char* const kClipColpKinds[] = {"CLIP ", "COLP ", nullptr};
const char* const kClipColpTypes[] = {"Business", "Private", nullptr};

// Far above INT_MAX, so a number held at this limit still falls outside int and is not mistaken
// for a small index.
constexpr long long kNumberLimit = 1'000'000'000'000LL;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool Matches(const KeyTest& t, std::string_view key) {
  const std::string_view lit(t.literal);
  switch (t.kind) {
  case MatchKind::Exact:
    return key == lit;
  case MatchKind::Prefix:
    return key.starts_with(lit);
  case MatchKind::Contains:
    return key.find(lit) != std::string_view::npos;
  }
  return false;
}

bool InRange(long long v, long long lo, long long hi) {
  return v >= lo && v < hi;
}

} // namespace

long long ReadKeyNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i]))
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  long long v = 0;
  // The limit is tested before the multiplication, so v stays below ten times the limit and cannot
  // overflow; further digits are consumed but ignored.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (v < kNumberLimit)
      v = v * 10 + (s[i] - '0');
  // The last accepted digit can overshoot: 999999999999 followed by 5 gives 9999999999995, cut
  // back here.
  if (v > kNumberLimit)
    v = kNumberLimit;
  return negative ? -v : v;
}

int PortIndexOfRow(long long row, int& index) {
  uint16_t physIndex = 0;
  // The row is bounded while still a long long; narrowed first, 4294967296 would become row 0 and
  // pass.
  if (row < 0 || row >= kScreenPorts || GetPortPhysIndex(static_cast<int>(row), &physIndex) != 0)
    return 99;
  index = physIndex;
  return 0;
}

int ParseClipColpKeyRest(long long row, std::string_view rest, int& tableRow, long long& record) {
  std::string text(rest);
  int port = 0, kind = 0, type = 0;
  // Each successful match removes its word from text, so the three calls must run in this order.
  // Whatever follows the last word is ignored, and on 99 neither output has been written.
  if (MatchPrefixList(kClipColpPorts, text, &port) != 0 ||
      MatchPrefixList(kClipColpKinds, text, &kind) != 0 ||
      MatchPrefixList(kClipColpTypes, text, &type) != 0 || PortIndexOfRow(port, tableRow) != 0)
    return 99;
  // Each row owns four consecutive records: row 3 with "COLP " and "Private" gives 12 + 2 + 1 =
  // 15.
  record = 4 * row + 2 * kind + type;
  return 0;
}

KeyMatch FindKeyTest(std::string_view key, KeySide side) {
  for (const KeyTest& t : KeyTable()) {
    if (!t.Serves(side) || !Matches(t, key))
      continue;
    KeyMatch m;
    m.test = &t;
    // Only a prefix entry reads a number; for the other kinds n stays 0 and the N terms vanish.
    if (t.kind == MatchKind::Prefix)
      m.n = ReadKeyNumber(key.substr(std::string_view(t.literal).size()));
    return m;
  }
  return {};
}

int ResolveKeyArgs(const KeyMatch& m, std::string_view key, int row, KeySide side, ConvArgs& args) {
  if (!m.test)
    return 99;
  const KeyTest& t = *m.test;
  const long long r = row;
  const long long n = m.n;
  // Applies to failed port lookups alone; a bad CLIP/COLP key or a broken limit gives 99 on either
  // side.
  const int portFail = side == KS_GET && t.portFailOneOnGet ? 1 : 99;
  long long a = 0;
  // Computed before the switch because the ClipColp case replaces b with the parsed record.
  long long b = t.bRow * r + t.bN * n + t.b0;
  int port = 0;
  switch (t.source) {
  case ArgSource::Linear:
    a = t.aRow * r + t.aN * n + t.a0;
    break;
  case ArgSource::FloatRow:
    a = r == 1 ? 2 : r == 2 ? 37 : r;
    break;
  case ArgSource::Port:
  case ArgSource::PortEven:
  case ArgSource::PortHalf:
    if (PortIndexOfRow(r + t.portAdd, port) != 0)
      return portFail;
    // With port index 5, PortEven gives 4 and PortHalf gives 2.
    a = t.source == ArgSource::PortEven   ? (port & ~1)
        : t.source == ArgSource::PortHalf ? port / 2
                                          : port;
    break;
  case ArgSource::Last2:
    a = ReadKeyNumber(key.substr(key.size() >= 2 ? key.size() - 2 : 0));
    break;
  case ArgSource::NestedPort: {
    const bool isdn = key.find("ISDN") != std::string_view::npos;
    // For an ISDN key, rows 0 and 1 become screen ports 12 and 13, hence indices 18 and 20; row 2
    // already fails.
    if (PortIndexOfRow(r + (isdn ? 12 : 0), port) != 0)
      return portFail;
    a = port;
    if (t.keyTail > 0)
      args.keyText = std::string(key.substr(key.size() > t.keyTail ? key.size() - t.keyTail : 0));
    break;
  }
  case ArgSource::ClipColp: {
    const std::string_view rest = key.substr(std::string_view(t.literal).size());
    int tableRow = 0;
    if (ParseClipColpKeyRest(r, rest, tableRow, b) != 0)
      return 99;
    a = tableRow;
    break;
  }
  }
  if (t.limitArg == 1 && !InRange(a, t.limitLo, t.limitHi))
    return 99;
  if (t.limitArg == 2 && !InRange(b, t.limitLo, t.limitHi))
    return 99;
  // The LL suffix makes the sum a long long; in int, INT_MAX + 1 would overflow. InRange excludes
  // its upper end, so INT_MAX itself still passes.
  constexpr long long kIntEnd = INT_MAX + 1LL;
  if (!InRange(a, INT_MIN, kIntEnd) || (t.nargs >= 2 && !InRange(b, INT_MIN, kIntEnd)))
    return 99;
  args.a = t.nargs >= 1 ? static_cast<int>(a) : 0;
  args.b = t.nargs >= 2 ? static_cast<int>(b) : 0;
  return 0;
}
