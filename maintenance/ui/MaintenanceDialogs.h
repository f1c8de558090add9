#pragma once
// Registers the maintenance dialogs in the registry of modal dialog classes
// (shell/DialogRegistry.h) under their class names; the main frame's commands open them from
// there.

void RegisterMaintenanceDialogs();
