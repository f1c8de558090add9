// The form openers of the main frame and how it runs a command's row.
#include "app/MainFrame.h"
#include "app/core/FormOpeners.h"
#include "screens/ChildFrame.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"

#include <QApplication>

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
