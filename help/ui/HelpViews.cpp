// sections: "HelpList"
#include "help/ui/HelpViews.h"

#include "help/ui/EditHelp.h"
#include "help/ui/HelpList.h"
#include "help/ui/ViewEasyHelp.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QMdiSubWindow>
#include <QMetaObject>

namespace {

// The frame's edit commands and the method of the active form each calls.
struct EditCommand {
  int id;
  const char* method;
};
// The names are looked up as text at run time, so each must match the spelling of an invokable
// method without parameters.
constexpr EditCommand kEditCommands[] = {
    {57634, "OnEditCopy"}, {57635, "OnEditCut"},   {57637, "OnEditPaste"},
    {57643, "OnEditUndo"}, {32790, "OnInsertTab"},
};

// The active form, when it has the invokable method (name without parentheses).
QWidget* ActiveFormWith(const char* method) {
  CChildFrame* frame = ActiveChildFrame();
  QWidget* view = frame != nullptr ? frame->widget() : nullptr;
  if (view == nullptr)
    return nullptr;
  // The meta-object finds methods by full signature, so "OnEditCopy" is looked up as
  // "OnEditCopy()"; invokeMethod later takes the bare name.
  const QByteArray signature = QByteArray(method) + "()";
  return view->metaObject()->indexOfMethod(signature.constData()) >= 0 ? view : nullptr;
}

} // namespace

std::string HelpListCaption() {
  const CLngSection* s = FindLngSection("HelpList");
  return s != nullptr ? s->GetValue("Title", std::string("Help List")) : std::string("HELP Edit");
}

void RegisterHelpViews() {
  // OpenView finds the forms by these names, so they must stay equal to the strings passed to it
  // here and in CZbHelpList::OnButtonEdit.
  RegisterViewClass("CViewEasyHelp", [](CPC470Doc* doc) { return new CViewEasyHelp(doc); });
  RegisterViewClass("CZbHelpList", [](CPC470Doc* doc) {
    // The list and the editor get the address of the same frame field; that is how the chosen
    // entry passes between them.
    return new CZbHelpList(doc, &FrameState().m_editHelpIndex);
  });
  RegisterViewClass("CZbEditHelp", [](CPC470Doc* doc) {
    return new CZbEditHelp(doc, &FrameState().m_editHelpIndex);
  });
  RegisterHandlerCommand(ID_EDITOR_HELP_FILE, [] {
    if (CPC470Doc* doc = FrameState().SysDataDocument())
      doc->OpenView("CChildFrame", "CZbHelpList", HelpListCaption());
  });
  for (const EditCommand& c : kEditCommands) {
    const char* method = c.method;
    // The first callable runs the method, the second tells whether the active form has it. Both
    // search anew at every call, because another form may have become active since the
    // registration.
    RegisterHandlerCommand(
        c.id,
        [method] {
          if (QWidget* form = ActiveFormWith(method))
            QMetaObject::invokeMethod(form, method, Qt::DirectConnection);
        },
        [method] { return ActiveFormWith(method) != nullptr; });
  }
}
