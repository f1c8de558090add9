#pragma once
// The features of the program, each registering its view classes, dialog classes and commands
// from its own folder. The main frame calls RegisterFeatures once when it builds its commands.
//
// A new feature: a registration function in its own folder (forms, dialogs, and its commands
// through shell/CommandRegistry.h) and one row in features/Features.cpp.

struct CFeature {
  const char* name;
  void (*registerAll)();
};

// The table of features, in registration order.
const CFeature* Features(int* count);
// Calls every feature's registration function.
void RegisterFeatures();
