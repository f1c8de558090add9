#include "maintenance/ui/MaintenanceDialogs.h"

#include "link/ui/LinkCommands.h"
#include "maintenance/ui/DiagnosticDlg.h"
#include "maintenance/ui/IsdnConfigDlg.h"
#include "maintenance/ui/LangSelDlg.h"
#include "maintenance/ui/Pc2PbxDlg.h"
#include "maintenance/ui/SmdrMonitorDlg.h"
#include "maintenance/ui/SystemClockDlg.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/FrameState.h"

namespace {
// The ISDN automatic configuration, posted by the tool-bar panel.
constexpr int kIsdnConfigCommand = 1269;

// Runs a dialog class that needs a connection (with localOnly, a local one), running the local
// connect first when there is none; nothing when no such connection comes of it.
void RunConnectedDialog(const char* dialogClass, bool localOnly) {
  if (FrameState().m_connKind == CONN_NONE)
    RunLocalConnect();
  const int kind = FrameState().m_connKind;
  if (localOnly ? kind == CONN_LOCAL : kind != CONN_NONE)
    RunDialogClass(dialogClass);
}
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
  RegisterDialogClass("CIsdnConfigDlg", [] {
    CIsdnConfigDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogClass("CLangSelDlg", [] {
    CLangSelDlg dlg;
    return dlg.DoModal();
  });
  RegisterDialogCommand(ID_SOFT_PC_TO_PBX, "CPc2PbxDlg");
  RegisterDialogCommand(ID_MAINT_DIAGNOSTIC, "CDiagnosticDlg");
  RegisterDialogCommand(ID_SYSTEM_CLOCK, "CSystemClockDlg");
  RegisterHandlerCommand(
      kIsdnConfigCommand, [] { RunConnectedDialog("CIsdnConfigDlg", false); },
      [] { return IsDialogClassRegistered("CIsdnConfigDlg"); });
  RegisterHandlerCommand(
      ID_LANGUAGE_SETTING, [] { RunConnectedDialog("CLangSelDlg", true); },
      [] { return IsDialogClassRegistered("CLangSelDlg"); });
  // The monitor uses the serial link without a connection.
  RegisterHandlerCommand(ID_SMDR_MONITOR, RunSmdrMonitor,
                         [] { return FrameState().m_connKind == CONN_NONE; });
}
