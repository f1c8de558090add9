#pragma once
// The help forms and their commands: the help view every setting form's Help button opens, the
// help list of the Screen Editor menu's help command and the help editor its Edit button opens;
// the main frame's edit commands reach the active form's text box.

#include <string>

// The list opens on the frame's system data document; the entry chosen in it reaches the editor
// through the frame's m_editHelpIndex (shell/FrameState.h).
void RegisterHelpViews();

// The caption of the help list: "HelpList"/"Title" ("Help List" when the key is missing), or
// "HELP Edit" without that section.
std::string HelpListCaption();
