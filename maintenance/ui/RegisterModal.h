#pragma once
// What every maintenance room's registration uses: a dialog class registered in the registry of
// modal dialog classes (shell/DialogRegistry.h), made on the runner's stack and run modally.

#include "shell/DialogRegistry.h"

template <class Dlg> void RegisterModal(const char* className) {
  RegisterDialogClass(className, [] {
    Dlg dlg;
    return dlg.DoModal();
  });
}
