/*
 * Checks the conversion between code page bytes and QString in both directions. The active code
 * page is global, so each test sets the one it needs first.
 */
#include "platform/qt/TextEdge.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEdge, Cp1252BytesBecomeUnicodeAndBack) {
  zb::setActiveCodePage("CP1252");
  // The literal is split before "e" because a hex escape would swallow that letter as another
  // digit. Byte 81 has no character in CP1252 and passes as U+0081, so it survives the way back.
  const struct {
    std::string bytes;
    QString text;
  } cases[] = {
      {"Dealer Version", QStringLiteral("Dealer Version")},
      {"\x80 5", QString::fromUtf8("\xE2\x82\xAC 5")},
      {"Gr\xFC\xDF"
       "e",
       QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                         "e")},
      {"\x9F\x81", QString::fromUtf8("\xC5\xB8\xC2\x81")},
      {std::string("a\0b", 3), QString(QChar(u'a')) + QChar(u'\0') + QChar(u'b')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, zb::toQString(c.bytes)) << c.bytes;
    EXPECT_EQ(c.bytes, zb::fromQString(c.text)) << c.bytes;
  }
  // What the code page cannot hold, a character outside the BMP included, becomes '?'.
  EXPECT_EQ("?x?", zb::fromQString(QString::fromUtf8("\xE3\x81\x82x\xF0\x9F\x98\x80")));
}

TEST(TextEdge, OtherCodePagesGoThroughIconv) {
  zb::setActiveCodePage("CP932");
  const std::string sjis = "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80";
  QString text = zb::toQString(sjis);
  EXPECT_EQ(QString::fromUtf8("\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\xA0"),
            text);
  EXPECT_EQ(sjis, zb::fromQString(text));
  // Leaves CP1252 active for tests that run later in the same program.
  zb::setActiveCodePage("CP1252");
}

} // namespace
