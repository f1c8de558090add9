#pragma once
// For a test that runs a feature's registration function itself (the main frame runs them when
// it is made, on a table it empties first): the command table refuses a second row for an id,
// so the test fills it afresh.

#include "shell/CommandRegistry.h"

namespace zbtest {

// Empties the command table, then runs registerAll (a feature's registration function).
inline void RegisterAfresh(void (*registerAll)()) {
  UnregisterAllCommands();
  registerAll();
}

} // namespace zbtest
