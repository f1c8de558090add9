#pragma once
// The save-file dialog of the maintenance dialogs' saves: the file type with its extension as
// the filter, the extension added to a name typed without one, and a question before an existing
// file is replaced.

#include <string>

class QWidget;

// "Text File (*.txt)": the type from section "FileSelect", key "Text".
std::string TextFileFilter();
// The path chosen, empty when the dialog was cancelled. extension without the dot.
std::string ChooseSaveFile(QWidget* parent, const std::string& filter, const char* extension);
