#pragma once
// The vocabulary of setting forms: every form is opened by a numbered command, which names the
// form's view class and how its window caption is composed from the language file.
//
// Full level: the caption is the group's "WindowCaption", " - " and the label at the
// command's position in the group's leaf section (the same label the System Program Menu shows
// for it). Limited level: the value of the command's key in its section.
//
// A form plugs in by registering its view class under the class name of this table
// (RegisterViewClass); until then its command is disabled.

#include <string>
#include <vector>

struct CFormCommand {
  int id;
  const char* viewClass; // null: the command opens no form
  int screen;            // screen number 1 to 61; 0 when no form opens
};

// The form command of id, or null when id is no form command.
const CFormCommand* FindFormCommand(int id);
// Every form command, in command order (full level, then limited level).
const std::vector<CFormCommand>& FormCommands();
// Whether id is a command of the limited level's forms (1231 to 1243).
bool IsLimitedFormCommand(int id);

// The window caption of the form of command id, from the frame's language sections.
std::string FormCaption(int id);

// The position of command id's label in section when section is the leaf section of the
// full-level group of id (id less the group's first command); -1 otherwise.
int FormLeafPosition(const std::string& section, int id);
// The first and last command of the full-level group whose leaf section is section; false when
// section is none.
bool FormGroupCommands(const std::string& section, int& first, int& last);
