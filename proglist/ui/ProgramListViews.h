#pragma once
// The program list form and the System Data menu's command that opens it.

#include <functional>
#include <string>

class CPC470Doc;

// document: the system data document the list opens on; sendCommand: sends a command to the main
// frame synchronously (the list's View opens a form through it).
void RegisterProgramList(std::function<CPC470Doc*()> document,
                         std::function<void(int)> sendCommand);

// The list's caption: "ProgramList"/"Title" ("Program List" when the key or the section is
// missing).
std::string ProgramListCaption();
