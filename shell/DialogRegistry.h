#pragma once
// The registry of modal dialog classes. A dialog that a command of the main frame (or a hidden
// entry) opens registers under its class name a function that constructs it on its own stack
// without a parent window, runs it modally and returns its result. The frame's command handler
// runs it from here, and a command whose dialog class is not registered is disabled, never
// faked.

#include <functional>
#include <string>

using DialogRunner = std::function<int()>;

// Registers (or replaces) the runner of a class.
void RegisterDialogClass(const std::string& className, DialogRunner run);
bool IsDialogClassRegistered(const std::string& className);
// Runs the dialog of that class: its result, or -1 when the class is not registered.
int RunDialogClass(const std::string& className);
