#pragma once
// The registry of commands. A feature registers the commands it serves from its own registration
// function, a row a command: what the command does (open a view class in a child frame, run a
// registered modal dialog class, or call a handler) and what must hold besides the frame's own
// rule for the id (command enabling) for it to be enabled. The main frame dispatches and enables
// every command from here and keeps as its own only the frame's commands (Load, Save, Disconnect,
// View, Help, windows).
//
// Recipe for a feature's command:
//   RegisterDialogCommand(ID_SOFT_PBX_TO_PC, "CPbx2PcDlg");          // runs the dialog class
//   RegisterViewCommand(ID_GAIN_CONTROL, "CZbGainCtrl");             // opens the view class
//   RegisterHandlerCommand(ID_X, [] { ... }, [] { return ...; });   // anything else
// A dialog or view command is enabled only while its class is registered; a command without a
// row is disabled, never faked.

#include <functional>
#include <string>
#include <vector>

enum class CommandKind {
  OpenView,  // open `className` as a form through the document (caption from the command's text)
  RunDialog, // run the modal dialog class `className` (shell/DialogRegistry.h)
  Call,      // call `handler`
};

struct CCommandRow {
  int id = 0;
  CommandKind kind = CommandKind::Call;
  std::string className;           // OpenView and RunDialog
  std::function<void()> handler;   // Call
  std::function<bool()> available; // what must hold besides the frame's rule; empty: always
};

// Registers (or replaces) the row of row.id.
void RegisterCommand(CCommandRow row);
void RegisterDialogCommand(int id, const std::string& dialogClass,
                           std::function<bool()> available = {});
void RegisterViewCommand(int id, const std::string& viewClass,
                         std::function<bool()> available = {});
void RegisterHandlerCommand(int id, std::function<void()> handler,
                            std::function<bool()> available = {});
void UnregisterCommand(int id);

// The row of id, or nullptr. The pointer is valid until the row is registered again or removed.
const CCommandRow* FindCommandRow(int id);
// The ids that have a row, ascending.
std::vector<int> RegisteredCommandIds();
