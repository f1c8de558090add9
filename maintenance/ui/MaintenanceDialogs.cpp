#include "maintenance/ui/MaintenanceDialogs.h"

#include "maintenance/ui/DiagnosticDlg.h"
#include "maintenance/ui/Pbx2PcDlg.h"
#include "maintenance/ui/Pc2PbxDlg.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"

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
  RegisterDialogCommand(MAINT_CMD_PBX_TO_PC, "CPbx2PcDlg");
}
