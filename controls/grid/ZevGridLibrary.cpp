// The library's exports: registration, the class object and the unload query.

#include "controls/grid/ZevGridCtrl.h"

#include "platform/component/ComponentRegistry.h"
#include "platform/component/ControlLibrary.h"

#include <QWidget>

namespace {

// recompose on resize, cannot link inside, inside out, activate when visible, set client site
// first
constexpr uint32_t kMiscStatus = 0x1 | 0x10 | 0x80 | 0x100 | 0x20000;

const zb::LibraryRegistration& Registration() {
  static const zb::LibraryRegistration reg = {
      "{74212944-6366-11D4-AA46-00005A423437}",
      "ZEVGRIDLib",
      "1.0",
      "ZevGrid.hlp",
      "ZevGrid ActiveX Control module",
      {
          {CZevGridCtrl::ClassInformation().classId, CZevGridCtrl::ClassInformation().progId,
           CZevGridCtrl::ClassInformation().typeName, true, kMiscStatus, 1},
          {CZevGridCtrl::ClassInformation().pageClassId, "ZEVGRID.ZevGridPropPage.1",
           "ZevGrid Property Page", false, 0, 0},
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
  static zb::ControlClassFactory<CZevGridCtrl> factory;
  return zb::GetControlClassObject(factory, classId, out);
}

// Windows of the control may outlive any one host; the library stays loaded.
__attribute__((visibility("default"))) int32_t DllCanUnloadNow() {
  return zb::S_FALSE;
}
}
