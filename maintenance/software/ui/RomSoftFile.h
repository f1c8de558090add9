#pragma once
// The file dialog of the software update dialogs for S-record files ("*.s"): its filter text,
// the value of key "RomSoft" of section "FileSelect" ("Rom Soft" without the section, empty
// without the key) followed by "(*.s)", and the dialog itself to open or to save a file.

#include <string>

class QWidget;

std::string RomSoftFileFilter(bool leadingBlank = false);
// The chosen path (in the file system's encoding), empty when the user cancelled. Saving asks
// before overwriting a file.
std::string ChooseRomSoftFile(QWidget* parent, bool save, bool leadingBlank = false);
// sections: "FileSelect"
