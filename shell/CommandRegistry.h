#pragma once
// The command table: one row a command id, what the command does (open a view class in a child
// frame, run a registered modal dialog class, or call a handler) and what must hold besides the
// frame's own rule for the id (command enabling) for it to be enabled. Every command has its row
// here: a feature registers the commands it serves from its own registration function, and the
// main frame registers its own (System Data, View, Window, Help, the tool bar, Disconnect) as
// rows too (RegisterFrameCommands). The frame dispatches and enables every command from here; a
// command without a row is disabled, never faked.
//
// Recipe for a feature's command:
//   RegisterDialogCommand(ID_SOFT_PBX_TO_PC, "CPbx2PcDlg");          // runs the dialog class
//   RegisterViewCommand(ID_GAIN_CONTROL, "CZbGainCtrl");             // opens the view class
//   RegisterHandlerCommand(ID_X, [] { ... }, [] { return ...; });   // anything else
// A dialog or view command is enabled only while its class is registered.
//
// An id has one row. Registering a second row for it is refused: the first row stays, the
// registration returns false, and since two owners of one command are a fault of the program,
// a debug build and the test programs stop there with the id (ZB470PC_ASSERT: 1 on, 0 off;
// unset, on in a debug build only). A test that puts a stand-in in the place of a row says so
// with ReplaceCommand. The table is filled when the main frame is made and emptied when it goes.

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

// Registers the row of row.id; false, with the row already there kept, when id has one.
bool RegisterCommand(CCommandRow row);
bool RegisterDialogCommand(int id, const std::string& dialogClass,
                           std::function<bool()> available = {});
bool RegisterViewCommand(int id, const std::string& viewClass,
                         std::function<bool()> available = {});
bool RegisterHandlerCommand(int id, std::function<void()> handler,
                            std::function<bool()> available = {});
// Puts row in the place of the row of row.id, or adds it: a test's stand-in.
void ReplaceCommand(CCommandRow row);
void UnregisterCommand(int id);
// Removes every row.
void UnregisterAllCommands();

// The row of id, or nullptr. The pointer is valid until the row is replaced or removed.
const CCommandRow* FindCommandRow(int id);
// The ids that have a row, ascending.
std::vector<int> RegisteredCommandIds();

// Runs the row of id as the frame's command handler runs it, but without the frame's enabling
// rule and the row's condition: a handler row calls its handler, a dialog row runs its dialog
// class. For code below the frame that runs another feature's command (the local connect) without
// including that feature. True when a row ran; false when id has no row, a dialog row's class is
// not registered, a handler row has no handler, or the row is a view row (a form opens in the
// frame, with its caption: FrameState().SendCommand).
//   RunCommand(ID_CONNECT_LOCAL);
bool RunCommand(int id);
