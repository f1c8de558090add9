#pragma once
// Registers the software dialogs (PC to PBX, PBX to PC, PBX to PBX, software copy, system change,
// install, emergency download, fix sector erase) in the registry of modal dialog classes
// (shell/DialogRegistry.h) under their class names, and their commands in the command registry
// (shell/CommandRegistry.h); the main frame runs them from there.

void RegisterSoftwareDialogs();
