#include "maintenance/ui/MaintenanceDialogs.h"

#include "maintenance/ui/DiagnosticDlg.h"
#include "maintenance/ui/Pc2PbxDlg.h"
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
}
