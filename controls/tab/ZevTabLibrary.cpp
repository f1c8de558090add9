// The library's exports: registration, the class object and the unload query.

#include "controls/tab/ZevTabCtrl.h"

#include "platform/component/ControlLibrary.h"

namespace {

// recompose on resize, cannot link inside, inside out, activate when visible, set client site
// first
constexpr uint32_t kMiscStatus = 0x1 | 0x10 | 0x80 | 0x100 | 0x20000;

const zb::LibraryRegistration& Registration() {
  const zb::ClassInfo& ctrl = CZevTabCtrl::ClassInformation();
  static const zb::LibraryRegistration reg = {
      "{5ED30517-7FC8-11D4-AA74-00005A423437}",
      "ZEVTABLib",
      "1.0",
      "ZevTab.hlp",
      "ZevTab ActiveX Control module",
      {
          {ctrl.classId, ctrl.progId, ctrl.typeName, true, kMiscStatus, 1},
          {ctrl.pageClassId, "ZEVTAB.ZevTabPropPage.1", "ZevTab Property Page", false, 0, 0},
      },
  };
  return reg;
}

std::string libraryPath() {
  static const char anchor = 0;
  return zb::ModulePathOf(&anchor);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t DllRegisterServer() {
  return zb::RegisterLibrary(Registration(), libraryPath());
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer() {
  return zb::UnregisterLibrary(Registration());
}

__attribute__((visibility("default"))) int32_t DllGetClassObject(const char* classId,
                                                                 zb::IClassFactory** out) {
  static zb::ControlClassFactory<CZevTabCtrl> factory;
  return zb::GetControlClassObject(factory, classId, out);
}

// Windows of the control may outlive any one host; the library stays loaded.
__attribute__((visibility("default"))) int32_t DllCanUnloadNow() {
  return zb::S_FALSE;
}
}
