#include "platform/qt/FontFace.h"

#include <QFontDatabase>

namespace zb {

QString displayFontFamily(const QString& face) {
  static const QString kFallback = QStringLiteral("Liberation Sans");
  const QString trimmed = face.trimmed();
  if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('?')))
    return kFallback;
  return QFontDatabase::hasFamily(trimmed) ? trimmed : kFallback;
}

QFont displayFont(const QString& face, int pixelSize) {
  QFont font(displayFontFamily(face));
  if (pixelSize > 0)
    font.setPixelSize(pixelSize);
  return font;
}

} // namespace zb
