// zbregsvr: registers a control library in the component registry, or removes it.
//   zbregsvr <library.so>       calls the library's DllRegisterServer
//   zbregsvr -u <library.so>    calls its DllUnregisterServer

#include "platform/component/Component.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

int main(int argc, char** argv) {
  bool unregister = false;
  const char* lib = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0)
      unregister = true;
    else if (!lib && argv[i][0] != '-')
      lib = argv[i];
    else
      lib = nullptr, i = argc;
  }
  if (!lib) {
    std::fprintf(stderr, "usage: zbregsvr [-u] <library.so>\n");
    return 2;
  }
  // A path without a slash would make dlopen search the library path; take it as a file here.
  std::string path = lib;
  if (path.find('/') == std::string::npos)
    path = "./" + path;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "zbregsvr: cannot load %s: %s\n", lib, ::dlerror());
    return 1;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto fn = reinterpret_cast<ZbDllRegisterServerFn>(::dlsym(handle, entry));
  if (!fn) {
    std::fprintf(stderr, "zbregsvr: %s has no entry point %s\n", lib, entry);
    return 1;
  }
  const int32_t r = fn();
  if (r != zb::S_OK) {
    std::fprintf(stderr, "zbregsvr: %s in %s failed: 0x%08X (%s)\n", entry, lib,
                 static_cast<unsigned>(r), zb::ComponentResultText(r));
    return 1;
  }
  std::printf("zbregsvr: %s in %s succeeded.\n", entry, lib);
  return 0;
}
