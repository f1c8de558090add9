#pragma once
// Registers the call-record monitor's command in the command registry (shell/CommandRegistry.h);
// the main frame runs it from there.

void RegisterSmdrMonitor();
