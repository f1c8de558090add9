#pragma once
// The file dialog of the forms' Import and Export. Every form chooses its text file through
// SelectTxtFile, so a test can put its own chooser in place of the dialog.

#include "screens/model/TxtFile.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

// Chooses a file for opening (open true) or saving: path holds the name last chosen on entry and
// receives the chosen one. True when the user confirmed.
using TxtFileChooser =
    std::function<bool(std::string& path, bool open, const std::vector<TxtFileFilter>& filters)>;

// Installs a chooser in place of the file dialog; an empty one restores the dialog.
void SetTxtFileChooser(TxtFileChooser chooser);

// Shows the Open (open true) or Save As dialog with the given filters, starting at path: the
// read-only box hidden, a question before an existing file is replaced, the default extension
// "txt" while a text-file filter is offered. The process's current folder is as it was after
// the dialog. True when the user confirmed; path then holds the chosen name (of any length).
bool SelectTxtFile(QWidget* parent, std::string& path, bool open,
                   const std::vector<TxtFileFilter>& filters);
