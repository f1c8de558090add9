/*
 * Makes the text editors available by class name: a factory is registered for each view class,
 * then a command for each entry of kCommands, which opens its view in the system data document.
 * The screen text editor has no command here; the screen list opens it, and its factory passes the
 * address of the index the list has set.
 */
#include "editors/ui/TextEditors.h"

#include "editors/ui/EditScreen.h"
#include "editors/ui/ScreenList.h"
#include "editors/ui/ViewMessageEdit.h"
#include "editors/ui/ViewSysDataEdit.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameState.h"

namespace {

// A command that opens a view class with the caption of its language section.
struct EditorCommand {
  int id;
  const char* viewClass;
  // A function and not a string, so the caption is looked up each time the command runs.
  std::string (*caption)();
};
const EditorCommand kCommands[] = {
    {ID_EDITOR_SCREEN, "CZbScreenList", ScreenListCaption},
    {ID_EDITOR_SUB_MESSAGE, "CViewMessageEdit", MessageEditCaption},
    {ID_EDITOR_SYSTEM_DATA, "CViewSysDataEdit", SysDataEditCaption},
};

} // namespace

void RegisterTextEditors() {
  RegisterViewClass("CZbScreenList", [](CPC470Doc* doc) { return new CZbScreenList(doc); });
  RegisterViewClass("CZbEditScreen", [](CPC470Doc* doc) {
    return new CZbEditScreen(doc, &FrameState().m_editScreenIndex);
  });
  RegisterViewClass("CViewMessageEdit", [](CPC470Doc* doc) { return new CViewMessageEdit(doc); });
  RegisterViewClass("CViewSysDataEdit", [](CPC470Doc* doc) { return new CViewSysDataEdit(doc); });
  for (const EditorCommand& c : kCommands) {
    // The lambdas outlive the loop, so they hold a pointer into kCommands, which lasts as long as
    // the program.
    const EditorCommand* command = &c;
    RegisterHandlerCommand(
        c.id,
        [command] {
          if (CPC470Doc* doc = FrameState().SysDataDocument())
            doc->OpenView("CChildFrame", command->viewClass, command->caption());
        },
        [command] { return IsViewClassRegistered(command->viewClass); });
  }
}
