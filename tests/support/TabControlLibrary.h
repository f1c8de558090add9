#pragma once
// Registers the tab control library in the test program's component registry (the main frame's
// tool bar creates its tab control by class id). GUI tests get ZEVTAB_LIBRARY from the build.

#include "platform/component/Component.h"

#include <dlfcn.h>

namespace zbtest {

// Calls the library's DllRegisterServer or DllUnregisterServer; true on success.
inline bool CallTabControlLibrary(const char* entry) {
  void* lib = ::dlopen(ZEVTAB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr)
    return false;
  auto fn = reinterpret_cast<ZbDllRegisterServerFn>(::dlsym(lib, entry));
  return fn != nullptr && fn() == 0;
}
inline bool RegisterTabControlLibrary() {
  return CallTabControlLibrary("DllRegisterServer");
}
inline bool UnregisterTabControlLibrary() {
  return CallTabControlLibrary("DllUnregisterServer");
}

} // namespace zbtest
