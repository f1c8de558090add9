// The form openers of the main frame and the registration of the shell's command handlers.
#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/ProgrammingApp.h"
#include "app/SysMainTree.h"
#include "app/core/FormOpeners.h"
#include "features/Features.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <QApplication>

namespace {

// The Software Update and Maintenance commands whose dialogs and form come with the maintenance
// subsystem: a row by class name unless the feature registered the command itself, so that the
// command is disabled until its class is registered and then runs it.
struct PendingCommand {
  int id;
  const char* className;
  bool view; // a form (view class) rather than a modal dialog
};
const PendingCommand kPendingCommands[] = {
    {ID_SOFT_PBX_TO_PBX, "CPbx2PbxDlg", false},
    {ID_SOFT_LCD_SMDR_MESSAGES, "CLcdSmdrDataDlg", false},
    {ID_MAINT_MEMORY_READ_WRITE, "CMemoryReadWriteDlg", false},
    {ID_MAINT_ISDN_TRACE, "CIsdnTraceDataDlg", false},
    {ID_MAINT_ALARM_INFORMATION, "CAlarmInformationDlg", false},
    {ID_MAINT_GAIN_CONTROL, "CZbGainCtrl", true},
    {ID_MAINT_OGM_ALL_CLEAR, "COGMAllClearDlg", false},
};

void RegisterPendingCommands() {
  for (const PendingCommand& c : kPendingCommands) {
    if (FindCommandRow(c.id) != nullptr)
      continue;
    if (c.view)
      RegisterViewCommand(c.id, c.className);
    else
      RegisterDialogCommand(c.id, c.className);
  }
  // 2405: the system change, then the connection ends when it ended with OK.
  if (FindCommandRow(ID_SOFT_SYSTEM_CHANGE) == nullptr)
    RegisterHandlerCommand(
        ID_SOFT_SYSTEM_CHANGE,
        [] {
          if (RunDialogClass("CSystemChangeDlg") == ID_OK)
            Disconnect();
        },
        [] { return IsDialogClassRegistered("CSystemChangeDlg"); });
}

} // namespace

void CMainFrame::AddShellCommands() {
  RegisterSysMainTree();
  // Every feature registers its forms, dialogs and commands (shell/CommandRegistry.h).
  RegisterFeatures();
  RegisterPendingCommands();
  for (const CFormCommand& form : FormCommands()) {
    const int id = form.id;
    AddCommand(id, [this, id] { OnOpenForm(id); });
  }
  AddCommand(ID_TOGGLE_UNMASK_CELLS, [this] { OnToggleUnmaskCells(); });
  AddCommand(ID_VIEW_SYSTEM_PROGRAM_MAIN, [this] { OnViewSystemProgramMain(); });
  AddCommand(ID_VIEW_DISPLAY_INIT_PASSWORD, [this] { OnViewDisplayInitPassword(); });
  AddCommand(ID_VIEW_USER_PASSWORD, [this] { OnViewUserPassword(); });
  AddCommand(ID_VIEW_LANGUAGE_MODEL, [this] { OnViewLanguageModel(); });
  AddToolBarCommands();
  AddCommand(ID_DISCONNECT, [this] { OnDisconnect(); });
  // The notices the link's reader posts: the call ended, the line was lost, data arrived.
  AddCommand(CMD_CALL_ENDED, [] { OnLinkClosed(); });
  AddCommand(CMD_LINK_LOST, [] { OnLinkLost(); });
  AddCommand(CMD_DATA_ARRIVED, [] { OnFrameReady(); });
  AddCommand(ID_APP_ABOUT, [] {
    if (CProgrammingApp* app = theApp()) {
      app->OnAppAbout();
    } else {
      CAboutDlg about;
      about.DoModal();
    }
  });
  // messages: 10604
  AddCommand(ID_HELP_TOPICS, [] {
    // The help file of the model folder has no viewer on Linux.
    UiBridge().MessageBox(GetMessageText(10604), MsgIcon::Information, MB_OK_ONLY);
  });
  for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT})
    AddCommand(id, [this, id] { OnWindowArrange(id); });
}

bool CMainFrame::IsCommandRowAvailable(const CCommandRow& row) {
  switch (row.kind) {
  case CommandKind::OpenView:
    if (!IsViewClassRegistered(row.className))
      return false;
    break;
  case CommandKind::RunDialog:
    if (!IsDialogClassRegistered(row.className))
      return false;
    break;
  case CommandKind::Call:
    if (!row.handler)
      return false;
    break;
  }
  return !row.available || row.available();
}

void CMainFrame::RunCommandRow(int id, const CCommandRow& row) {
  switch (row.kind) {
  case CommandKind::OpenView:
    OpenFormView(id, row.className);
    break;
  case CommandKind::RunDialog:
    RunDialogClass(row.className);
    break;
  case CommandKind::Call:
    row.handler();
    break;
  }
}

void CMainFrame::OnOpenForm(int id) {
  const CFormCommand* form = FindFormCommand(id);
  if (form == nullptr || form->viewClass == nullptr)
    return;
  OpenFormView(id, form->viewClass);
}

void CMainFrame::OpenFormView(int id, const std::string& viewClass) {
  CPC470Doc* doc = GetSysDataDoc();
  if (doc == nullptr)
    return;
  // The full level's forms build their grids under a wait cursor; the limited ones show none.
  const bool wait = !IsLimitedFormCommand(id);
  if (wait)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  doc->OpenView("CChildFrame", viewClass, FormCaption(id));
  if (wait)
    QApplication::restoreOverrideCursor();
}
