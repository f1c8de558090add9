#pragma once
// Registers the settings dialogs (system clock, ISDN configuration, country) in the registry of
// modal dialog classes (shell/DialogRegistry.h) under their class names, the gain control form
// in the registry of view classes (screens/ChildFrame.h), and their commands in the command
// registry (shell/CommandRegistry.h); the main frame runs them from there.

void RegisterSettingsDialogs();
