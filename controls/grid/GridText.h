#pragma once
// Cell texts are bytes in the code page of the model/language folder (Windows-1252 for the
// shipped English folder); they become QString only for drawing.

#include <QString>
#include <string>

// Windows-1252 bytes as text; with lineBreaks, CR LF and lone CR become line feeds.
QString GridTextToQString(const std::string& bytes, bool lineBreaks = false);
