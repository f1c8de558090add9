/*
 * Picks an installed family for a configured face and builds fonts with it. The display and
 * fixed-pitch lookups share InstalledOr and differ only in the fallback they hand it; displayFont
 * sizes in pixels, fixedFont in points. installFontSubstitutes works apart from them, through Qt's
 * application-wide substitution table.
 */
#include "platform/qt/FontFace.h"

#include <QFontDatabase>
#include <algorithm>

namespace zb {

namespace {
QString InstalledOr(const QString& face, const QString& fallback) {
  const QString trimmed = face.trimmed();
  if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('?')))
    return fallback;
  return QFontDatabase::hasFamily(trimmed) ? trimmed : fallback;
}
} // namespace

QString displayFontFamily(const QString& face) {
  return InstalledOr(face, QStringLiteral("Liberation Sans"));
}

QString fixedFontFamily(const QString& face) {
  return InstalledOr(face, QStringLiteral("Liberation Mono"));
}

QFont fixedFont(const QString& face, int pointSize) {
  QFont font(fixedFontFamily(face));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  // A size of 0 or less keeps QFont's default, as Qt accepts only sizes above 0.
  if (pointSize > 0)
    font.setPointSize(pointSize);
  return font;
}

void installFontSubstitutes() {
  static const char* const kSans[] = {"MS Sans Serif", "Microsoft Sans Serif", "Arial",
                                      "MS Shell Dlg",  "MS Shell Dlg 2",       "System",
                                      "Tahoma"};
  static const char* const kMono[] = {"Courier New", "Courier", "Fixedsys", "Terminal"};
  static const char* const kSerif[] = {"Times New Roman", "MS Serif"};
  for (const char* f : kSans)
    QFont::insertSubstitution(QString::fromLatin1(f), QStringLiteral("Liberation Sans"));
  for (const char* f : kMono)
    QFont::insertSubstitution(QString::fromLatin1(f), QStringLiteral("Liberation Mono"));
  for (const char* f : kSerif)
    QFont::insertSubstitution(QString::fromLatin1(f), QStringLiteral("Liberation Serif"));
}

int gridCellPixels(int dpi) {
  // 8.3 points of 1/72 inch are 83 * dpi / 720 pixels; adding 360, half the divisor, rounds to the
  // nearest. At 96 dpi: (7968 + 360) / 720 = 11.
  return std::max(1, (83 * dpi + 360) / 720);
}

QFont displayFont(const QString& face, int pixelSize) {
  QFont font(displayFontFamily(face));
  if (pixelSize > 0)
    font.setPixelSize(pixelSize);
  return font;
}

} // namespace zb
