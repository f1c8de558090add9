/*
 * Fills the command table with the main frame's rows. Two static tables and the list of form
 * commands are turned into small handlers that hold a pointer to the frame, and CMainFrame finds
 * and runs them by id. The frame's constructor empties the table before calling
 * RegisterFrameCommands.
 */
#include "app/FrameCommands.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/ProgrammingApp.h"
#include "app/core/FormOpeners.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

namespace {

// A command that runs a handler of the frame.
struct FrameCommand {
  int id;
  // Receives no id; a handler that has to know which command ran belongs in kFrameCommandRanges.
  void (CMainFrame::*run)();
};
const FrameCommand kFrameCommands[] = {
    {ID_SYSDATA_NEW, &CMainFrame::OnFileNew},
    {ID_SYSDATA_OPEN, &CMainFrame::OnFileOpen},
    {ID_SYSDATA_SAVE, &CMainFrame::OnFileSave},
    {ID_SYSDATA_SAVE_AS, &CMainFrame::OnFileSaveAs},
    {ID_SYSDATA_LOAD_FROM_PBX, &CMainFrame::OnLoadFromPbx},
    {ID_SYSDATA_SAVE_TO_PBX, &CMainFrame::OnSaveToPbx},
    {ID_SYSDATA_INTERACTIVE, &CMainFrame::OnInteractive},
    {ID_SYSDATA_CLOSE_FORM, &CMainFrame::OnCloseForm},
    {ID_SYSDATA_CLOSE_ALL_FORMS, &CMainFrame::OnCloseAllForms},
    {ID_SYSDATA_EXIT, &CMainFrame::OnExit},
    {ID_TOGGLE_UNMASK_CELLS, &CMainFrame::OnToggleUnmaskCells},
    {ID_VIEW_LANGUAGE_MODEL, &CMainFrame::OnViewLanguageModel},
    {ID_VIEW_SYSTEM_PROGRAM_MAIN, &CMainFrame::OnViewSystemProgramMain},
    {ID_VIEW_TOOL_BAR, &CMainFrame::OnViewToolBar},
    {ID_VIEW_USER_PASSWORD, &CMainFrame::OnViewUserPassword},
    {ID_VIEW_DISPLAY_INIT_PASSWORD, &CMainFrame::OnViewDisplayInitPassword},
    {ID_DISCONNECT, &CMainFrame::OnDisconnect},
};

// Commands first to last that run one handler of the frame with their id.
struct FrameCommandRange {
  int first;
  int last;
  void (CMainFrame::*run)(int id);
};
// Both ends are included, hence the - 1: four recent files starting at 32797 end at 32800. Each id
// between the ends gets a row, so the ids of a range must stay consecutive.
const FrameCommandRange kFrameCommandRanges[] = {
    {ID_FILE_MRU_FIRST, ID_FILE_MRU_FIRST + kRecentFileItems - 1, &CMainFrame::OnRecentFile},
    {ID_TOOLBAR_FILE_TO_PC, ID_TOOLBAR_PC_TO_DIRECT, &CMainFrame::OnToolBarCommand},
    {ID_WINDOW_CASCADE, ID_WINDOW_TILE_VERT, &CMainFrame::OnWindowArrange},
};

// Without an application object the box is shown directly, with no parent window.
void OnAppAbout() {
  if (CProgrammingApp* app = theApp()) {
    app->OnAppAbout();
  } else {
    CAboutDlg about;
    about.DoModal();
  }
}

// messages: 10604
void OnHelpTopics() {
  // The help file of the model folder has no viewer on Linux.
  UiBridge().MessageBox(GetMessageText(10604), MsgIcon::Information, MB_OK_ONLY);
}

} // namespace

// The handlers copy the pointer, the member function and the id, because the loop variables are
// gone when a command runs. The frame itself is not copied: it must outlive its rows, and its
// destructor removes them while it is still the current frame.
void RegisterFrameCommands(CMainFrame& frame) {
  CMainFrame* f = &frame;
  for (const FrameCommand& c : kFrameCommands)
    RegisterHandlerCommand(c.id, [f, run = c.run] { (f->*run)(); });
  for (const FrameCommandRange& r : kFrameCommandRanges)
    for (int id = r.first; id <= r.last; ++id)
      RegisterHandlerCommand(id, [f, run = r.run, id] { (f->*run)(id); });
  // Each form command shares OnOpenForm, which tells the forms apart by the id.
  for (const CFormCommand& form : FormCommands())
    RegisterHandlerCommand(form.id, [f, id = form.id] { f->OnOpenForm(id); });
  // The ISDN configuration only once its dialog class is there: nothing runs before it.
  RegisterHandlerCommand(
      ID_TOOLBAR_ISDN_AUTO_CONFIG, [f] { f->OnToolBarCommand(ID_TOOLBAR_ISDN_AUTO_CONFIG); },
      [] { return IsDialogClassRegistered("CIsdnConfigDlg"); });
  RegisterHandlerCommand(ID_APP_ABOUT, OnAppAbout);
  RegisterHandlerCommand(ID_HELP_TOPICS, OnHelpTopics);
}
