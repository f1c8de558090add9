#include "platform/core/CodePage.h"

#include "platform/core/Profile.h"
#include "tests/support/TempFolder.h"

#include <iconv.h>

#include <gtest/gtest.h>

namespace {

struct ByteCase {
  unsigned char byte;
  char32_t cp;
};

const ByteCase kCp1252[] = {
    {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC},                 // euro sign
    {0x81, 0x0081},                                                                 // undefined
    {0x82, 0x201A}, {0x83, 0x0192}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8D, 0x008D}, // undefined
    {0x8E, 0x017D}, {0x8F, 0x008F},                                                 // undefined
    {0x90, 0x0090},                                                                 // undefined
    {0x91, 0x2018}, {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9C, 0x0153},
    {0x9D, 0x009D}, // undefined
    {0x9F, 0x0178}, // Y with diaeresis
    {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
};

TEST(Cp1252, TableMapsBytesBothWays) {
  for (const ByteCase& c : kCp1252) {
    EXPECT_EQ(c.cp, zb::cp1252ToUnicode(c.byte)) << std::hex << int(c.byte);
    EXPECT_EQ(int(c.byte), zb::unicodeToCp1252(c.cp)) << std::hex << int(c.byte);
  }
  // Code points the code page does not hold.
  for (char32_t cp :
       {char32_t(0x0080), char32_t(0x009F), char32_t(0x0100), char32_t(0x3042), char32_t(0x1F600)})
    EXPECT_EQ(-1, zb::unicodeToCp1252(cp)) << std::hex << uint32_t(cp);
}

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  std::string utf8 = zb::bytesToUtf8(all, "CP1252");
  EXPECT_EQ(all, zb::utf8ToBytes(utf8, "cp1252"));
  EXPECT_EQ("\xE2\x82\xAC", zb::bytesToUtf8("\x80", "Windows-1252"));
  EXPECT_EQ("\xC5\xB8", zb::bytesToUtf8("\x9F", "1252"));
}

// Our table agrees with the system's converter on every byte the code page defines.
TEST(Cp1252, AgreesWithIconvOnDefinedBytes) {
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  ASSERT_NE(reinterpret_cast<iconv_t>(-1), cd);
  for (int b = 0; b < 256; ++b) {
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
      continue;
    char in = static_cast<char>(b);
    char out[8];
    char* src = &in;
    size_t srcLeft = 1;
    char* dst = out;
    size_t dstLeft = sizeof out;
    ASSERT_NE(static_cast<size_t>(-1), iconv(cd, &src, &srcLeft, &dst, &dstLeft)) << b;
    EXPECT_EQ(std::string(out, dst), zb::bytesToUtf8(std::string(1, in), "CP1252")) << b;
  }
  iconv_close(cd);
}

TEST(Cp1252, UnmappableAndInvalidInputBecomesQuestionMarks) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"caf\xC3\xA9", "caf\xE9"},
      {"\xE3\x81\x82x", "?x"},   // hiragana a: not in the code page
      {"\xF0\x9F\x98\x80", "?"}, // a character outside the BMP
      {"a\xFF"
       "b",
       "a?b"},                 // not UTF-8
      {"\xC3", "?"},           // cut short
      {"\xC0\xAF", "??"},      // overlong form
      {"\xED\xA0\x80", "???"}, // surrogate
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.bytes, zb::utf8ToBytes(c.utf8, "CP1252")) << c.utf8;
}

TEST(CodePage, Cp932ConvertsThroughIconv) {
  // "Windows" in katakana as in the start-up message, then an ASCII tail.
  const std::string sjis = "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x83\x59 OK";
  const std::string utf8 = "\xE3\x82\xA6\xE3\x82\xA3\xE3\x83\xB3\xE3\x83\x89\xE3\x82\xA6"
                           "\xE3\x82\xBA OK";
  EXPECT_EQ(utf8, zb::bytesToUtf8(sjis, "CP932"));
  EXPECT_EQ(sjis, zb::utf8ToBytes(utf8, "CP932"));
  // Half-width katakana are single bytes.
  EXPECT_EQ("\xEF\xBD\xBF", zb::bytesToUtf8("\xBF", "CP932"));
  // A character CP932 lacks, and a cut-off lead byte.
  EXPECT_EQ("a?b", zb::utf8ToBytes("a\xC3\xA9"
                                   "b",
                                   "CP932"));
  EXPECT_EQ("a?", zb::bytesToUtf8("a\x83", "CP932"));
}

TEST(CodePage, UnknownCodePageConvertsAsCp1252) {
  EXPECT_EQ("\xE2\x82\xAC", zb::bytesToUtf8("\x80", "NO-SUCH-CODEPAGE"));
  EXPECT_EQ("\x80", zb::utf8ToBytes("\xE2\x82\xAC", "NO-SUCH-CODEPAGE"));
}

TEST(CodePage, ActiveCodePageComesFromTheProfileAndCanBeSet) {
  zbtest::TempFolder dir;
  zb::Profile p(dir.file("p.ini"));
  ASSERT_EQ(0, p.writeString("Main", "CodePage", "CP932"));
  zb::setProfile(&p);
  zb::forgetActiveCodePage();
  // Read at first use after that: the test's own profile says CP932.
  EXPECT_EQ("CP932", zb::activeCodePage());
  EXPECT_EQ("\xEF\xBD\xBF", zb::toUtf8("\xBF"));
  zb::setActiveCodePage("CP1252");
  EXPECT_EQ("\xC2\xBF", zb::toUtf8("\xBF"));
  EXPECT_EQ("\x80", zb::fromUtf8("\xE2\x82\xAC"));
  zb::setProfile(nullptr);
  zb::forgetActiveCodePage();
}

} // namespace
