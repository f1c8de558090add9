#pragma once
// The face the widgets draw a configured font face with. The grids' default face of the
// language settings ("ＭＳ Ｐゴシック") is no Linux font, and an 8-bit code page turns it into
// question marks on its way; a face that is not installed would leave the choice to Qt's
// fall-back, which differs between the grid and its editors. Both draw such faces with
// Liberation Sans, which the setup installs; fixed-pitch texts with Liberation Mono.

#include <QFont>
#include <QString>

namespace zb {

// The face drawn for face: face itself when it is installed, else "Liberation Sans".
QString displayFontFamily(const QString& face);
// A font of that face (mapped as above) with pixelSize pixels.
QFont displayFont(const QString& face, int pixelSize);

// Draws the Windows faces the dialog templates and forms were made for with the Liberation fonts,
// which have their metrics. The program does it at start, before any window exists.
void installFontSubstitutes();

// The pixel size of the grid control's cell texts at a vertical resolution of dpi (8.3 points).
int gridCellPixels(int dpi);

// The fixed-pitch face drawn for face: face itself when it is installed, else "Liberation Mono".
QString fixedFontFamily(const QString& face);
// A fixed-pitch font of that face (mapped as above) with pointSize points.
QFont fixedFont(const QString& face, int pointSize);

} // namespace zb
