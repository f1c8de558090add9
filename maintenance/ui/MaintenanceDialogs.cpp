#include "maintenance/ui/MaintenanceDialogs.h"

#include "link/ConnectState.h"
#include "maintenance/ui/DiagnosticDlg.h"
#include "maintenance/ui/FixSectorEraseDlg.h"
#include "maintenance/ui/Pbx2PcDlg.h"
#include "maintenance/ui/Pc2PbxDlg.h"
#include "maintenance/ui/SoftwareCopyDlg.h"
#include "maintenance/ui/SystemChangeDlg.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/UiBridge.h"

void RegisterMaintenanceDialogs() {
  RegisterDialogClass("CPc2PbxDlg", [] {
    CPc2PbxDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogClass("CPbx2PcDlg", [] {
    CPbx2PcDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogClass("CDiagnosticDlg", [] {
    CDiagnosticDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogClass("CSystemChangeDlg", [] {
    CSystemChangeDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogClass("CSoftwareCopyDlg", [] {
    CSoftwareCopyDlg dlg;
    return dlg.DoModal();
  });
  // For the About box's hidden entry.
  RegisterDialogClass("CFixSectorEraseDlg", [] {
    CFixSectorEraseDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogCommand(ID_SOFT_PC_TO_PBX, "CPc2PbxDlg");
  RegisterDialogCommand(ID_MAINT_DIAGNOSTIC, "CDiagnosticDlg");
  RegisterDialogCommand(ID_SOFT_PBX_TO_PC, "CPbx2PcDlg");
  RegisterDialogCommand(ID_SOFT_COPY, "CSoftwareCopyDlg");
  // The change restarts the exchange: the connection is ended once it was sent.
  RegisterHandlerCommand(
      ID_SOFT_SYSTEM_CHANGE,
      [] {
        if (RunDialogClass("CSystemChangeDlg") == ID_OK)
          Disconnect();
      },
      [] { return IsDialogClassRegistered("CSystemChangeDlg"); });
}
