#pragma once
// Registers the tab control library in the test program's component registry (the main frame's
// tool bar creates its tab control by class id). GUI tests get ZEVTAB_LIBRARY from the build.

#include "platform/component/Component.h"

#include <dlfcn.h>

namespace zbtest {

inline bool RegisterTabControlLibrary() {
  void* lib = ::dlopen(ZEVTAB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr)
    return false;
  auto fn = reinterpret_cast<ZbDllRegisterServerFn>(::dlsym(lib, "DllRegisterServer"));
  return fn != nullptr && fn() == 0;
}

} // namespace zbtest
