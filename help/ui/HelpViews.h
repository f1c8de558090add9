#pragma once
// The help forms and their commands: the help view every setting form's Help button opens, the
// help list of the Screen Editor menu's help command and the help editor its Edit button opens;
// the main frame's edit commands reach the active form's text box.

#include <functional>
#include <string>

class CPC470Doc;

// document: the system data document the list opens on; editHelpIndex: the frame's hand-over of
// the entry chosen in the list to the editor that opens (both outlive the registration's use).
void RegisterHelpViews(std::function<CPC470Doc*()> document, int* editHelpIndex);

// The caption of the help list: "HelpList"/"Title" ("Help List" when the key is missing), or
// "HELP Edit" without that section.
std::string HelpListCaption();
