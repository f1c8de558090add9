#pragma once
// Registers the maintenance dialogs in the registry of modal dialog classes
// (shell/DialogRegistry.h) under their class names, and their commands in the command registry
// (shell/CommandRegistry.h); the main frame runs them from there.

void RegisterMaintenanceDialogs();
