// Dial-digit codec.

#include "fieldmap/DigitCodec.h"
#include "sysdata/ByteOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how dial characters become four-bit codes and back, in plain packed fields and in split
// fields that carry their own digit count. Words and Bytes turn stored bytes into little-endian
// words and back, so the tables can show a field in reading order: "123" is 0x123F although its
// low byte is stored first. Most buffers are filled with a marker value beforehand, which shows
// that a refused call writes nothing and a good one stops at its end.
std::vector<uint16_t> Words(const std::vector<uint8_t>& bytes) {
  std::vector<uint16_t> w;
  // n + 1 keeps the two-byte read inside the buffer; an odd last byte is left out.
  for (size_t n = 0; n + 1 < bytes.size(); n += 2)
    w.push_back(zb::GetLe16(bytes.data() + n));
  return w;
}

std::vector<uint8_t> Bytes(const std::vector<uint16_t>& words) {
  std::vector<uint8_t> b(words.size() * 2);
  for (size_t n = 0; n < words.size(); ++n)
    zb::SetLe16(b.data() + 2 * n, words[n]);
  return b;
}

TEST(DigitCodecTest, CodesAndCharacters) {
  // The position of a character is its code, so '0' is 10, not 0, and 'S' is 15.
  const std::string shown = "P1234567890*#F-S";
  for (uint16_t code = 0; code < 16; ++code) {
    char c = 0;
    DigitToChar(code, &c);
    EXPECT_EQ(c, shown[code]) << code;
    // 99 is not a code, so a match proves that the function wrote the value.
    uint16_t back = 99;
    EXPECT_EQ(CharToDigit(c, &back), 0);
    EXPECT_EQ(back, code);
  }
  // Further spellings that do not come back as typed: 'H' and 'h' give 13, which is shown as 'F'.
  const std::pair<char, uint16_t> accepted[] = {
      {'p', 0}, {'f', 13}, {'H', 13}, {'h', 13}, {'s', 15}};
  for (auto [c, code] : accepted) {
    uint16_t got = 99;
    EXPECT_EQ(CharToDigit(c, &got), 0) << c;
    EXPECT_EQ(got, code) << c;
  }
  // The result 5 stands for a character that is no dial digit, and the output keeps its 77.
  for (char c : {'A', 'x', ' ', '\0', '+', 'Q'}) {
    uint16_t got = 77;
    EXPECT_EQ(CharToDigit(c, &got), 5) << c;
    EXPECT_EQ(got, 77);
  }
}

TEST(DigitCodecTest, Pack) {
  struct Case {
    std::string text;
    uint16_t bytes;
    std::vector<uint16_t> words;
  };
  // Digits fill each word from its highest four bits and unused places get 0xF, so "12345" is
  // 0x1234, 0x5FFF. A packed 'S' is also 0xF and looks like filling: "0*#-S" ends in 0xFFFF.
  const Case cases[] = {
      {"123", 2, {0x123F}},
      {"12345", 4, {0x1234, 0x5FFF}},
      {"", 4, {0xFFFF, 0xFFFF}},
      {"1H", 2, {0x1DFF}},
      {"p", 2, {0x0FFF}},
      {"1234", 4, {0x1234, 0xFFFF}},
      {"0*#-S", 6, {0xABCE, 0xFFFF, 0xFFFF}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> dest(c.bytes + 2, 0x00);
    ASSERT_EQ(PackDigits(static_cast<uint16_t>(c.text.size()), c.text, c.bytes, dest.data()), 0)
        << c.text;
    dest.resize(c.bytes + 2);
    EXPECT_EQ(Words(std::vector<uint8_t>(dest.begin(), dest.begin() + c.bytes)), c.words) << c.text;
    EXPECT_EQ(dest[c.bytes], 0x00) << c.text; // nothing past byteCount
  }
}

TEST(DigitCodecTest, PackRefusesAndLeavesTheDestination) {
  std::vector<uint8_t> dest(8, 0x55);
  EXPECT_EQ(PackDigits(3, "1A3", 8, dest.data()), 5);
  EXPECT_EQ(PackDigits(4, "123", 8, dest.data()), 5); // fewer characters than the count
  const std::string many(200, '1');
  // 100 bytes have room for 200 codes, yet 200 digits are refused and 199 below are accepted. A
  // field of 101 bytes is refused even for one digit.
  EXPECT_EQ(PackDigits(200, many, 100, dest.data()), 99);
  EXPECT_EQ(PackDigits(1, "1", 101, dest.data()), 99);
  EXPECT_EQ(dest, std::vector<uint8_t>(8, 0x55));
  std::vector<uint8_t> full(100, 0);
  EXPECT_EQ(PackDigits(199, many, 100, full.data()), 0);
  // 199 digits leave one place free, so the last word, at byte 98, is three ones and a filling
  // 0xF.
  EXPECT_EQ(zb::GetLe16(full.data() + 98), 0x111F);
}

TEST(DigitCodecTest, Unpack) {
  struct Case {
    std::vector<uint16_t> words;
    uint16_t count;
    std::string text;
  };
  // The count decides where the text ends, not the filling: 0x1F2F with count 3 gives "1S2".
  const Case cases[] = {
      {{0x0ABF}, 3, "P0*"},           {{0x1DFF}, 2, "1F"}, {{0x0FFF}, 1, "P"},
      {{0x1F2F}, 3, "1S2"}, // code 15 inside the count is 'S'
      {{0x1234, 0x5FFF}, 5, "12345"}, {{0x1234}, 0, ""},
  };
  for (const Case& c : cases) {
    const auto packed = Bytes(c.words);
    std::string out(c.count + 1, '~');
    ASSERT_EQ(UnpackDigits(c.count, packed.data(), out.data()), 0);
    EXPECT_EQ(out.substr(0, c.count), c.text);
    EXPECT_EQ(out[c.count], '~'); // no terminator
  }
  // 26 bytes hold 52 digits, so 51 is refused because of the limit of 50 and not for lack of data.
  std::vector<uint8_t> big(26, 0x11);
  std::string out(60, '~');
  EXPECT_EQ(UnpackDigits(51, big.data(), out.data()), 99);
  EXPECT_EQ(out, std::string(60, '~'));
  EXPECT_EQ(UnpackDigits(50, big.data(), out.data()), 0);
}

TEST(DigitCodecTest, Check) {
  struct Case {
    uint16_t type;
    std::string text;
    int result;
  };
  // Type 4 takes the digits 0 to 9 alone; type 5 also takes *, #, P, F, S and the hyphen in either
  // case, but not H, which CharToDigit accepts.
  const Case cases[] = {
      {5, "12*#", 0}, {5, "1H", 5},   {5, "P-F-S", 0}, {5, "pfs", 0}, {5, "12 3", 5},
      {4, "12*", 5},  {4, "0123", 0}, {4, "1P", 5},    {4, "h", 5},   {5, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckDigits(c.type, static_cast<uint16_t>(c.text.size()), c.text), c.result)
        << c.type << " " << c.text;
  }
  EXPECT_EQ(CheckDigits(5, 2, "1H"), 5);
  EXPECT_EQ(CheckDigits(5, 1, "1H"), 0); // only the first count characters
  EXPECT_EQ(CheckDigits(5, 3, "12"), 5); // the count reaches past the text
}

TEST(DigitCodecTest, SplitFields) {
  struct Case {
    uint16_t limit;
    std::string text;
    std::vector<uint16_t> words;
  };
  // The first four bits hold the count and the digits follow: "12345" is 0x5123, 0x45FF. With
  // limit 5, "1234567" gives the same words.
  const Case cases[] = {
      {5, "12345", {0x5123, 0x45FF}},   {5, "", {0x0FFF, 0xFFFF}},
      {5, "7", {0x17FF, 0xFFFF}},       {15, "123456789012345", {0xF123, 0x4567, 0x89A1, 0x2345}},
      {5, "1234567", {0x5123, 0x45FF}}, // digits after the limit are dropped
      {7, "1234", {0x4123, 0x4FFF}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> field(10, 0x00);
    ASSERT_EQ(PackSplitDigits(c.limit, c.text, field.data()), 0) << c.text;
    // The width is the count and all digits rounded up to whole words: limit 5 needs six places,
    // so 4 bytes, and limit 15 needs sixteen, so 8 bytes.
    const size_t width = (c.limit / 4) * 2 + 2;
    EXPECT_EQ(Words(std::vector<uint8_t>(field.begin(), field.begin() + width)), c.words) << c.text;
    EXPECT_EQ(field[width], 0x00) << c.text;
    std::string out(20, '\x01');
    ASSERT_EQ(UnpackSplitDigits(field.data(), out.data()), 0);
    const std::string want = c.text.substr(0, c.limit);
    // An empty field is the one case that writes a terminator.
    if (want.empty()) {
      EXPECT_EQ(out[0], '\0');
    } else {
      EXPECT_EQ(out.substr(0, want.size()), want);
      EXPECT_EQ(out[want.size()], '\x01'); // no terminator
    }
  }
}

TEST(DigitCodecTest, SplitFieldFailures) {
  std::vector<uint8_t> field(8, 0x33);
  // A count of 16 does not fit into four bits, so 15 is the highest limit.
  EXPECT_EQ(PackSplitDigits(16, "1", field.data()), 99);
  EXPECT_EQ(PackSplitDigits(5, "12A", field.data()), 5);
  EXPECT_EQ(PackSplitDigits(5, "1234X", field.data()), 5);
  EXPECT_EQ(field, std::vector<uint8_t>(8, 0x33));
  // A stored count above the field's limit is not read past the field.
  const auto stored = Bytes({0xF123, 0x4567});
  std::string out(20, '\x01');
  EXPECT_EQ(UnpackSplitDigits(stored.data(), out.data(), 5), 99);
  EXPECT_EQ(out, std::string(20, '\x01'));
}

} // namespace
