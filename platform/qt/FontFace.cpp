#include "platform/qt/FontFace.h"

#include <QFontDatabase>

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
  if (pointSize > 0)
    font.setPointSize(pointSize);
  return font;
}

QFont displayFont(const QString& face, int pixelSize) {
  QFont font(displayFontFamily(face));
  if (pixelSize > 0)
    font.setPixelSize(pixelSize);
  return font;
}

} // namespace zb
