// The library's exports: registration, the class object and the unload query.

#include "controls/tab/ZevTabCtrl.h"

#include "platform/component/ControlLibrary.h"

namespace {

// The static is filled on the first call and kept until the library goes, so later calls return
// the same object; the control's ids come from its class information and need no second copy here.
const zb::LibraryRegistration& Registration() {
  const zb::ClassInfo& ctrl = CZevTabCtrl::ClassInformation();
  static const zb::LibraryRegistration reg = {
      "{5ED30517-7FC8-11D4-AA74-00005A423437}",
      "ZEVTABLib",
      "1.0",
      "ZevTab.hlp",
      "ZevTab ActiveX Control module",
      {
          {ctrl.classId, ctrl.progId, ctrl.typeName, true, zb::kControlMiscStatus, 1},
          {ctrl.pageClassId, "ZEVTAB.ZevTabPropPage.1", "ZevTab Property Page", false, 0, 0},
      },
  };
  return reg;
}

} // namespace

ZB_CONTROL_LIBRARY_EXPORTS(CZevTabCtrl, Registration())
