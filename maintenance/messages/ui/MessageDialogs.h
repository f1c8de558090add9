#pragma once
// Registers the message dialogs (the LCD/SMDR message editor, the voice message information, the
// OGM all clear) in the registry of modal dialog classes (shell/DialogRegistry.h) under their
// class names, and their commands in the command registry (shell/CommandRegistry.h); the main
// frame runs them from there.

void RegisterMessageDialogs();
