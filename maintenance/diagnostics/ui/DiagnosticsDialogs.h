#pragma once
// Registers the diagnostics dialogs (diagnostics, alarm information, memory read/write, ISDN
// trace) in the registry of modal dialog classes (shell/DialogRegistry.h) under their class
// names, and their commands in the command registry (shell/CommandRegistry.h); the main frame
// runs them from there.

void RegisterDiagnosticsDialogs();
