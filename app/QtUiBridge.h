#pragma once
// Message boxes of the program: the icon the caller names, the buttons as MsgButtons, the
// result as MsgResult. Texts are bytes in the folder's code page.

#include "shell/UiBridge.h"

class QWidget;

int ShowMessageBox(QWidget* parent, const std::string& text, MsgIcon icon, int buttons);

// The bridge in use before the main frame exists: message boxes and the beep; commands and
// status texts have nowhere to go yet.
class CQtUiBridge : public IUiBridge {
public:
  int MessageBox(const std::string& text, MsgIcon icon, int buttons) override;
  void Beep() override;
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
};
