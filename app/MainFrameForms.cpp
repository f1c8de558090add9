// The form openers of the main frame and the registration of the shell's command handlers.
#include "screens/ChildFrame.h"
#include "app/CommandIds.h"
#include "app/FormOpeners.h"
#include "app/MainFrame.h"
#include "app/SysMainTree.h"
#include "forms/extension/ExtensionForms.h"
#include "forms/system/SystemForms.h"
#include "help/ui/HelpViews.h"
#include "proglist/ui/ProgramListViews.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "maintenance/ui/MaintenanceDialogs.h"
#include "shell/DialogRegistry.h"

#include <QApplication>

void CMainFrame::AddShellCommands() {
  RegisterSysMainTree();
  RegisterSystemForms();
  RegisterExtensionForms();
  RegisterHelpViews([this] { return GetSysDataDoc(); }, &m_editHelpIndex);
  RegisterProgramList([this] { return GetSysDataDoc(); }, [this](int id) { OnCommand(id); });
  for (const CFormCommand& form : FormCommands()) {
    const int id = form.id;
    AddCommand(id, [this, id] { OnOpenForm(id); });
  }
  AddCommand(ID_TOGGLE_UNMASK_CELLS, [this] { OnToggleUnmaskCells(); });
  AddCommand(ID_VIEW_SYSTEM_PROGRAM_MAIN, [this] { OnViewSystemProgramMain(); });
  AddCommand(ID_VIEW_DISPLAY_INIT_PASSWORD, [this] { OnViewDisplayInitPassword(); });
  AddCommand(ID_CONNECT_LOCAL, [this] { OnConnectLocal(); });
  AddCommand(ID_DISCONNECT, [this] { OnDisconnect(); });
  AddCommand(ID_CONNECT_REMOTE, [this] { OnConnectRemote(); });
  AddCommand(ID_SOFT_PBX_RESET, [this] { OnPbxReset(); });
  AddCommand(ID_SOFT_CLEAR_ALL, [this] { OnDefaultClearAll(); });
  AddCommand(ID_SOFT_CLEAR_EXCEPT_ISDN, [this] { OnDefaultClearExceptIsdn(); });
  AddCommand(ID_PARAMETER_SET, [this] { OnParameterSet(); });
  // The notices the link's reader posts: the call ended, the line was lost, data arrived.
  AddCommand(CMD_CALL_ENDED, [] { OnLinkClosed(); });
  AddCommand(CMD_LINK_LOST, [] { OnLinkLost(); });
  AddCommand(CMD_DATA_ARRIVED, [] { OnFrameReady(); });
  // The maintenance dialogs: a command is enabled once its dialog class is registered.
  RegisterMaintenanceDialogs();
  AddCommand(ID_SOFT_PC_TO_PBX, [this] { OnSoftwarePcToPbx(); },
             [] { return IsDialogClassRegistered("CPc2PbxDlg"); });
  AddCommand(ID_MAINT_DIAGNOSTIC, [this] { OnDiagnostic(); },
             [] { return IsDialogClassRegistered("CDiagnosticDlg"); });
  for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT})
    AddCommand(id, [this, id] { OnWindowArrange(id); });
}

void CMainFrame::OnOpenForm(int id) {
  const CFormCommand* form = FindFormCommand(id);
  if (form == nullptr)
    return;
  CPC470Doc* doc = GetSysDataDoc();
  // The full level's forms build their grids under a wait cursor; the limited ones show none.
  const bool wait = !IsLimitedFormCommand(id);
  if (wait)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  if (form->viewClass != nullptr && doc != nullptr)
    doc->OpenView("CChildFrame", form->viewClass, FormCaption(id));
  if (wait)
    QApplication::restoreOverrideCursor();
}

void CMainFrame::OnSoftwarePcToPbx() {
  RunDialogClass("CPc2PbxDlg");
}

void CMainFrame::OnDiagnostic() {
  RunDialogClass("CDiagnosticDlg");
}
