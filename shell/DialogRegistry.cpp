/*
 * Keeps one map from class name to runner, so that registering, asking and running by name all
 * work on the same entries.
 */
#include "shell/DialogRegistry.h"

#include <map>

namespace {

std::map<std::string, DialogRunner>& Registry() {
  static std::map<std::string, DialogRunner> registry;
  return registry;
}

} // namespace

void RegisterDialogClass(const std::string& className, DialogRunner run) {
  // An empty runner removes the class, so a stored runner can be called.
  if (run)
    Registry()[className] = std::move(run);
  else
    Registry().erase(className);
}

bool IsDialogClassRegistered(const std::string& className) {
  return Registry().count(className) != 0;
}

int RunDialogClass(const std::string& className) {
  auto it = Registry().find(className);
  if (it == Registry().end())
    return -1;
  DialogRunner run = it->second; // a copy: the dialog may register while it runs
  return run();
}
