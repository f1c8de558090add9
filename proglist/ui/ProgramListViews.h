#pragma once
// The program list form and the System Data menu's command that opens it.

#include <string>

// The list opens on the frame's system data document; its View sends the form's command to the
// frame (shell/FrameState.h).
void RegisterProgramList();

// The list's caption: "ProgramList"/"Title" ("Program List" when the key or the section is
// missing).
std::string ProgramListCaption();
