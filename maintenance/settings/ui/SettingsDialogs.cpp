#include "maintenance/settings/ui/SettingsDialogs.h"

#include "link/ConnectState.h"
#include "maintenance/settings/ui/IsdnConfigDlg.h"
#include "maintenance/settings/ui/LangSelDlg.h"
#include "maintenance/settings/ui/SystemClockDlg.h"
#include "maintenance/settings/ui/ZbGainCtrl.h"
#include "maintenance/ui/RegisterModal.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/FrameState.h"

namespace {
// Runs a dialog class that needs a local connection, running the local connect command first
// when there is no connection; nothing when no local connection comes of it.
void RunLocalDialog(const char* dialogClass) {
  if (FrameState().m_connKind == CONN_NONE)
    RunCommand(ID_CONNECT_LOCAL);
  if (FrameState().m_connKind == CONN_LOCAL)
    RunDialogClass(dialogClass);
}
} // namespace

void RegisterSettingsDialogs() {
  RegisterModal<CSystemClockDlg>("CSystemClockDlg");
  RegisterModal<CIsdnConfigDlg>("CIsdnConfigDlg");
  RegisterModal<CLangSelDlg>("CLangSelDlg");
  RegisterDialogCommand(ID_SYSTEM_CLOCK, "CSystemClockDlg");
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
}
