#include "maintenance/ui/MaintenanceDialogs.h"

#include "maintenance/ui/DiagnosticDlg.h"
#include "maintenance/ui/Pc2PbxDlg.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"

void RegisterMaintenanceDialogs() {
  RegisterDialogClass("CPc2PbxDlg", [] {
    CPc2PbxDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogClass("CDiagnosticDlg", [] {
    CDiagnosticDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogCommand(ID_SOFT_PC_TO_PBX, "CPc2PbxDlg");
  RegisterDialogCommand(ID_MAINT_DIAGNOSTIC, "CDiagnosticDlg");
}
