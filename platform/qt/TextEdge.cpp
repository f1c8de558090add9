/*
 * Converts between 8-bit texts and QString in the code page active at the call. Windows-1252 goes
 * byte by byte through a table; other code pages take a detour over UTF-8.
 */
#include "platform/qt/TextEdge.h"

#include "platform/core/CodePage.h"

namespace zb {

QString toQString(const std::string& bytes) {
  std::string codePage = activeCodePage();
  if (!isCp1252(codePage)) {
    std::string utf8 = bytesToUtf8(bytes, codePage);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  }
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  // Read as unsigned, so that bytes from 0x80 up do not turn negative where char is signed.
  for (unsigned char b : bytes)
    out += QChar(static_cast<char16_t>(cp1252ToUnicode(b)));
  return out;
}

std::string fromQString(const QString& text) {
  std::string codePage = activeCodePage();
  if (!isCp1252(codePage)) {
    QByteArray utf8 = text.toUtf8();
    return utf8ToBytes(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                       codePage);
  }
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    // A surrogate pair is one character in two units, so it gives one '?', not two.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
      ++i; // a character beyond the code page's reach
      out += '?';
      continue;
    }
    int b = unicodeToCp1252(c);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

} // namespace zb
