#include "maintenance/ui/MaintenanceDialogs.h"

#include "link/CommParam.h"
#include "link/ConnectState.h"
#include "link/ui/LinkCommands.h"
#include "maintenance/ui/AlarmInformationDlg.h"
#include "maintenance/ui/DiagnosticDlg.h"
#include "maintenance/ui/EmergencyDownloadDlg.h"
#include "maintenance/ui/FixSectorEraseDlg.h"
#include "maintenance/ui/IsdnConfigDlg.h"
#include "maintenance/ui/IsdnTraceDataDlg.h"
#include "maintenance/ui/LangSelDlg.h"
#include "maintenance/ui/LcdSmdrDataDlg.h"
#include "maintenance/ui/MemoryReadWriteDlg.h"
#include "maintenance/ui/OgmAllClearDlg.h"
#include "maintenance/ui/Pbx2PbxDlg.h"
#include "maintenance/ui/Pbx2PcDlg.h"
#include "maintenance/ui/Pc2PbxDlg.h"
#include "maintenance/ui/SmdrMonitorDlg.h"
#include "maintenance/ui/SoftInstallDlg.h"
#include "maintenance/ui/SoftwareCopyDlg.h"
#include "maintenance/ui/SystemChangeDlg.h"
#include "maintenance/ui/SystemClockDlg.h"
#include "maintenance/ui/VoiceMsgInfoDlg.h"
#include "maintenance/ui/ZbGainCtrl.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/FrameState.h"
#include "shell/UiBridge.h"

namespace {
// Registers the dialog class Dlg, made on the runner's stack and run modally.
template <class Dlg> void RegisterModal(const char* className) {
  RegisterDialogClass(className, [] {
    Dlg dlg;
    return dlg.DoModal();
  });
}

// Runs a dialog class that needs a local connection, running the local connect first when there
// is no connection; nothing when no local connection comes of it.
void RunLocalDialog(const char* dialogClass) {
  if (FrameState().m_connKind == CONN_NONE)
    RunLocalConnect();
  if (FrameState().m_connKind == CONN_LOCAL)
    RunDialogClass(dialogClass);
}
} // namespace

void RegisterMaintenanceDialogs() {
  RegisterModal<CPc2PbxDlg>("CPc2PbxDlg");
  RegisterModal<CPbx2PcDlg>("CPbx2PcDlg");
  RegisterModal<CDiagnosticDlg>("CDiagnosticDlg");
  RegisterModal<CSystemChangeDlg>("CSystemChangeDlg");
  RegisterModal<CSoftwareCopyDlg>("CSoftwareCopyDlg");
  // The command is enabled only on a relayed connection.
  RegisterModal<CPbx2PbxDlg>("CPbx2PbxDlg");
  // For the port settings dialog's service code (RunEmergencyDownload).
  RegisterModal<CEmergencyDownloadDlg>(kEmergencyDownloadClass);
  // For the About box's hidden entry.
  RegisterModal<CFixSectorEraseDlg>("CFixSectorEraseDlg");
  RegisterModal<CSystemClockDlg>("CSystemClockDlg");
  RegisterModal<CIsdnConfigDlg>("CIsdnConfigDlg");
  RegisterModal<CLangSelDlg>("CLangSelDlg");
  // For the tool-bar panel's "Software Install" button.
  RegisterModal<CSoftInstallDlg>("CSoftInstallDlg");
  RegisterModal<COGMAllClearDlg>("COGMAllClearDlg");
  RegisterModal<CLcdSmdrDataDlg>("CLcdSmdrDataDlg");
  // For the About box's hidden entry.
  RegisterModal<CVoiceMsgInfoDlg>("CVoiceMsgInfoDlg");
  RegisterDialogCommand(ID_SOFT_PC_TO_PBX, "CPc2PbxDlg");
  RegisterDialogCommand(ID_MAINT_DIAGNOSTIC, "CDiagnosticDlg");
  RegisterDialogCommand(ID_SOFT_PBX_TO_PC, "CPbx2PcDlg");
  RegisterDialogCommand(ID_SOFT_COPY, "CSoftwareCopyDlg");
  RegisterDialogCommand(ID_SOFT_PBX_TO_PBX, "CPbx2PbxDlg");
  // The dialog's OK result (the change sent, or Enter) ends the connection.
  RegisterHandlerCommand(
      ID_SOFT_SYSTEM_CHANGE,
      [] {
        if (RunDialogClass("CSystemChangeDlg") == ID_OK)
          Disconnect();
      },
      [] { return IsDialogClassRegistered("CSystemChangeDlg"); });
  RegisterDialogCommand(ID_SYSTEM_CLOCK, "CSystemClockDlg");
  RegisterDialogCommand(ID_MAINT_OGM_ALL_CLEAR, "COGMAllClearDlg");
  RegisterDialogCommand(ID_SOFT_LCD_SMDR_MESSAGES, "CLcdSmdrDataDlg");
  // The memory dialog is on no menu; the About box opens it as well.
  RegisterModal<CMemoryReadWriteDlg>("CMemoryReadWriteDlg");
  RegisterModal<CIsdnTraceDataDlg>("CIsdnTraceDataDlg");
  RegisterModal<CAlarmInformationDlg>("CAlarmInformationDlg");
  RegisterDialogCommand(ID_MAINT_MEMORY_READ_WRITE, "CMemoryReadWriteDlg");
  RegisterDialogCommand(ID_MAINT_ISDN_TRACE, "CIsdnTraceDataDlg");
  RegisterDialogCommand(ID_MAINT_ALARM_INFORMATION, "CAlarmInformationDlg");
  RegisterHandlerCommand(
      ID_LANGUAGE_SETTING, [] { RunLocalDialog("CLangSelDlg"); },
      [] { return IsDialogClassRegistered("CLangSelDlg"); });
  // The gain control form, on no menu: the caption is its section's, not a menu text.
  RegisterViewClass("CZbGainCtrl", [](CPC470Doc* doc) { return new CZbGainCtrl(doc); });
  RegisterHandlerCommand(
      ID_MAINT_GAIN_CONTROL,
      [] {
        if (CPC470Doc* doc = FrameState().SysDataDocument())
          doc->OpenView("CChildFrame", "CZbGainCtrl", GainControlCaption());
      },
      [] { return IsViewClassRegistered("CZbGainCtrl"); });
  // The monitor uses the serial link without a connection.
  RegisterHandlerCommand(ID_SMDR_MONITOR, RunSmdrMonitor,
                         [] { return FrameState().m_connKind == CONN_NONE; });
}
