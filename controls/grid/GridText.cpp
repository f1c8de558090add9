/*
 * Decodes cell bytes one at a time into UTF-16 through a 32-entry table for 0x80–0x9F, and any
 * other byte becomes the code point of the same value.
 */
#include "controls/grid/GridText.h"

QString GridTextToQString(const std::string& bytes, bool lineBreaks) {
  // 0x80–0x9F of Windows-1252; unassigned positions keep their Latin-1 value.
  static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (lineBreaks && b == '\r') {
      out += QChar(u'\n');
      // Skips the LF of a CR LF pair, so "a\r\nb" gives one line feed, not two.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
      continue;
    }
    out += (b >= 0x80 && b <= 0x9F) ? QChar(high[b - 0x80]) : QChar(char16_t(b));
  }
  return out;
}
