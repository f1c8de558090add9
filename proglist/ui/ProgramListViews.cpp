// sections: "ProgramList"
#include "proglist/ui/ProgramListViews.h"

#include "proglist/ui/ViewProgramList.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

namespace {

constexpr int kCmdProgramList = 2108;

} // namespace

std::string ProgramListCaption() {
  const CLngSection* s = FindLngSection("ProgramList");
  return s != nullptr ? s->GetValue("Title", "Program List") : std::string("Program List");
}

void RegisterProgramList(std::function<CPC470Doc*()> document,
                         std::function<void(int)> sendCommand) {
  RegisterViewClass("CViewProgramList", [sendCommand](CPC470Doc* doc) {
    return new CViewProgramList(doc, sendCommand);
  });
  RegisterHandlerCommand(kCmdProgramList, [document] {
    if (CPC470Doc* doc = document ? document() : nullptr)
      doc->OpenView("CChildFrame", "CViewProgramList", ProgramListCaption());
  });
}
