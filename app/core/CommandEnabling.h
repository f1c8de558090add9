#pragma once
// Which commands of the main frame can be used now and which menu items carry a check mark,
// from the frame's state. One set of rules serves the menus (asked before a menu opens) and
// commands that arrive without a menu (posted by the tree, the program list or the tool-bar
// panel): a command whose rule disables it is dropped without a message.
//
// The rules also give the language-file place of each item's text.

#include "link/LinkTypes.h"
#include <vector>

#include <functional>
#include <string>

// What the rules read of the frame.
struct CCommandInputs {
  int connKind = CONN_NONE;    // C: the current connection kind
  bool dataLoaded = false;     // L: a system data set is loaded
  bool interactive = false;    // I: Interactive mode is on
  int accessLevel = 2;         // A: 2 full level, 1 limited level
  int passwdDialogDisplay = 0; // P: 0 when the login dialog is shown at start-up
  bool telephony = false;      // T: a modem line or an ISDN interface is available
  bool dialogBarVisible = false;
  bool treeVisible = false;    // the System Program Menu form exists with a visible frame
  bool activeForm = false;     // the active child frame has a form
  bool anyChildWindow = false; // the MDI area has an active child window
  bool recentFile = false;     // the recent-file list's first name is not empty
  // Whether a form class can be made; a form command of a class that cannot is disabled.
  std::function<bool(const std::string& viewClass)> viewClassKnown;
};

// The state of one command: enabled, and its check mark (-1: the item carries none).
struct CCommandUi {
  bool enabled = true;
  int check = -1;
};

// The rule of command id. Commands without a rule (posted notices, tool-bar commands) are
// enabled.
CCommandUi CommandUi(int id, const CCommandInputs& in);

// Where the text of a menu item comes from: section and pair position (key empty), or section
// and key with its default (position -1). False when the item's text is not taken from the
// language file when its menu opens.
struct CCommandText {
  const char* section = nullptr;
  int position = -1;
  const char* key = nullptr;
  const char* defaultText = nullptr;
};
bool CommandTextPlace(int id, CCommandText& place);

// The tool-bar panel's enabling: the buttons by connection kind and telephony (page 0 Auto
// Config, 1 To PC, 2 From PC), the From PC tab (data loaded, not Interactive) and the Basic
// Setting buttons (data loaded or Interactive).
struct CToolBarButtonState {
  struct Entry {
    int page;
    int button;
    bool enabled;
  };
  std::vector<Entry> buttons;
  bool fromPcTab = false;
  bool basicSetting = false;
};
CToolBarButtonState ToolBarButtonStates(const CCommandInputs& in);
