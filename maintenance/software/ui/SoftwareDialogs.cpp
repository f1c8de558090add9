#include "maintenance/software/ui/SoftwareDialogs.h"

#include "link/CommParam.h"
#include "link/ConnectState.h"
#include "maintenance/software/ui/EmergencyDownloadDlg.h"
#include "maintenance/software/ui/FixSectorEraseDlg.h"
#include "maintenance/software/ui/Pbx2PbxDlg.h"
#include "maintenance/software/ui/Pbx2PcDlg.h"
#include "maintenance/software/ui/Pc2PbxDlg.h"
#include "maintenance/software/ui/SoftInstallDlg.h"
#include "maintenance/software/ui/SoftwareCopyDlg.h"
#include "maintenance/software/ui/SystemChangeDlg.h"
#include "maintenance/ui/RegisterModal.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/UiBridge.h"

void RegisterSoftwareDialogs() {
  RegisterModal<CPc2PbxDlg>("CPc2PbxDlg");
  RegisterModal<CPbx2PcDlg>("CPbx2PcDlg");
  RegisterModal<CSystemChangeDlg>("CSystemChangeDlg");
  RegisterModal<CSoftwareCopyDlg>("CSoftwareCopyDlg");
  // The command is enabled only on a relayed connection.
  RegisterModal<CPbx2PbxDlg>("CPbx2PbxDlg");
  // For the port settings dialog's service code (RunEmergencyDownload).
  RegisterModal<CEmergencyDownloadDlg>(kEmergencyDownloadClass);
  // For the About box's hidden entry.
  RegisterModal<CFixSectorEraseDlg>("CFixSectorEraseDlg");
  // For the tool-bar panel's "Software Install" button.
  RegisterModal<CSoftInstallDlg>("CSoftInstallDlg");
  RegisterDialogCommand(ID_SOFT_PC_TO_PBX, "CPc2PbxDlg");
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
}
