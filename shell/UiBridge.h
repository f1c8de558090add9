#pragma once
// What the plain C++ layers need of the user interface. The main frame implements it; tests
// install a fake. Texts are bytes in the model/language folder's code page.

#include "platform/core/DialogResult.h"

#include <string>

enum class MsgIcon { None, Information, Exclamation, Stop, Question };

// Buttons of a message box (its results: MsgResult), with the values the exchange-side code
// compares to.
enum MsgButtons { MB_OK_ONLY = 0, MB_OK_CANCEL = 1, MB_YES_NO_CANCEL = 3, MB_YES_NO = 4 };

class IUiBridge {
public:
  virtual ~IUiBridge() = default;
  // A modal message box; returns the MsgResult of the button pressed.
  virtual int MessageBox(const std::string& text, MsgIcon icon, int buttons) = 0;
  virtual void Beep() = 0;
  // Queues a command for the main frame's command handler on the user-interface thread, as a
  // posted WM_COMMAND would. Safe to call from any thread.
  virtual void PostCommand(int id) = 0;
  // The message pane of the status bar.
  virtual void SetStatusText(const std::string& text) = 0;
};

// The bridge in use (never null: a silent one that answers OK until one is installed).
IUiBridge& UiBridge();
// Installs b (not owned); nullptr restores the silent bridge.
void SetUiBridge(IUiBridge* b);
