// The library's exports: registration, the class object and the unload query.

#include "controls/grid/ZevGridCtrl.h"

#include "platform/component/ComponentRegistry.h"
#include "platform/component/ControlLibrary.h"

#include <QWidget>

namespace {

// Builds the library's registration record on the first call and keeps it for later ones. It has
// two entries, the control and its property page, with class ids taken from ClassInformation so
// that they match the control; the export macro receives the record.
const zb::LibraryRegistration& Registration() {
  static const zb::LibraryRegistration reg = {
      "{74212944-6366-11D4-AA46-00005A423437}",
      "ZEVGRIDLib",
      "1.0",
      "ZevGrid.hlp",
      "ZevGrid ActiveX Control module",
      {
          {CZevGridCtrl::ClassInformation().classId, CZevGridCtrl::ClassInformation().progId,
           CZevGridCtrl::ClassInformation().typeName, true, zb::kControlMiscStatus, 1},
          {CZevGridCtrl::ClassInformation().pageClassId, "ZEVGRID.ZevGridPropPage.1",
           "ZevGrid Property Page", false, 0, 0},
      },
  };
  return reg;
}

} // namespace

ZB_CONTROL_LIBRARY_EXPORTS(CZevGridCtrl, Registration())
