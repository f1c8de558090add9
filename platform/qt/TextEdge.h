#pragma once
// The one conversion between the program's 8-bit texts and the widgets' QString, through the
// active code page (profile "Main"/"CodePage", Windows-1252 by default). Characters the code
// page cannot hold become '?'.

#include <QString>
#include <string>

namespace zb {

QString toQString(const std::string& bytes);
std::string fromQString(const QString& text);

} // namespace zb
