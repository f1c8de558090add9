/*
 * Loads a shared library at run time and looks up its functions by name, handing the table and
 * handle to the caller only once the whole set is found.
 */
#include "platform/core/CapiBinding.h"

#include "platform/core/Trace.h"

#include <dlfcn.h>

namespace zb {

namespace {

template <typename F> bool Bind(void* lib, const char* name, F* out) {
  *out = reinterpret_cast<F>(::dlsym(lib, name));
  if (!*out)
    ZB_TRACE("CAPI entry point %s missing", name);
  return *out != nullptr;
}

} // namespace

int BindCapiLibrary(const std::string& name, CapiEntryPoints* entries, void** handle) {
  *handle = nullptr;
  *entries = CapiEntryPoints();
  void* lib = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    ZB_TRACE("cannot load %s", name.c_str());
    return CAPI_BIND_NO_LIBRARY;
  }
  // Filled locally first, so that a failure leaves the caller's table null instead of pointing
  // into a closed library.
  CapiEntryPoints e;
  bool all = Bind(lib, "capi20_isinstalled", &e.isInstalled);
  // Bind stands left of && so that it still runs after an earlier miss; that way every missing
  // name gets its own trace line.
  all = Bind(lib, "capi20_register", &e.registerApp) && all;
  all = Bind(lib, "capi20_release", &e.release) && all;
  all = Bind(lib, "capi20_put_message", &e.putMessage) && all;
  all = Bind(lib, "capi20_get_message", &e.getMessage) && all;
  all = Bind(lib, "capi20_get_profile", &e.getProfile) && all;
  all = Bind(lib, "capi20_get_version", &e.getVersion) && all;
  all = Bind(lib, "capi20_waitformessage", &e.waitForMessage) && all;
  if (!all) {
    ::dlclose(lib);
    return CAPI_BIND_MISSING;
  }
  *entries = e;
  *handle = lib;
  return CAPI_BIND_OK;
}

void CloseCapiLibrary(void* handle) {
  if (handle)
    ::dlclose(handle);
}

} // namespace zb
