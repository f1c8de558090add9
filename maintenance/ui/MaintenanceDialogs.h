#pragma once
// Registers the maintenance dialogs in the registry of modal dialog classes
// (shell/DialogRegistry.h) under their class names, and the main frame's commands that open them
// in the command registry (shell/CommandRegistry.h).

// The main frame's command ids that this feature serves (the menu's ids, as app/CommandIds.h
// names them; a test of the app layer checks that both agree).
enum MaintenanceCommandId {
  MAINT_CMD_PBX_TO_PC = 2402,
  MAINT_CMD_SYSTEM_CHANGE = 2405,
  MAINT_CMD_SOFTWARE_COPY = 2406,
};

void RegisterMaintenanceDialogs();
