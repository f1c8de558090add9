// sections: "ProgramList"
#include "proglist/ui/ProgramListViews.h"

#include "proglist/ui/ViewProgramList.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

std::string ProgramListCaption() {
  const CLngSection* s = FindLngSection("ProgramList");
  return s != nullptr ? s->GetValue("Title", "Program List") : std::string("Program List");
}

// Views reach the command lookup by the class name given here, so it must match the name passed to
// OpenView. The lambda asks FrameState() for the frame at each click instead of keeping a pointer
// from registration time.
void RegisterProgramList() {
  RegisterViewClass("CViewProgramList", [](CPC470Doc* doc) {
    return new CViewProgramList(doc, [](int id) { FrameState().SendCommand(id); });
  });
  RegisterHandlerCommand(ID_SYSDATA_PROGRAM_LIST, [] {
    if (CPC470Doc* doc = FrameState().SysDataDocument())
      doc->OpenView("CChildFrame", "CViewProgramList", ProgramListCaption());
  });
}
