#include "maintenance/ui/MaintenanceDialogs.h"

#include "maintenance/ui/DiagnosticDlg.h"
#include "maintenance/ui/Pc2PbxDlg.h"
#include "maintenance/ui/SystemClockDlg.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"

namespace {
// The main frame's commands these dialogs serve.
constexpr int kSystemClockCommand = 2205;
} // namespace

void RegisterMaintenanceDialogs() {
  RegisterDialogClass("CPc2PbxDlg", [] {
    CPc2PbxDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogClass("CDiagnosticDlg", [] {
    CDiagnosticDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogClass("CSystemClockDlg", [] {
    CSystemClockDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogCommand(kSystemClockCommand, "CSystemClockDlg");
}
