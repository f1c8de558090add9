/*
 * Shows a progress bar with two buttons and sends each way of closing through one function, which
 * hands the activation back before it ends the dialog. The window to activate is the one
 * registered with CSysDataProgressDlg.
 */
#include "app/ProgressWaitDlg.h"

#include "app/SysDataProgressDlg.h"
#include "platform/qt/DialogTexts.h"

#include <QProgressBar>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Progress, CProgressWaitDlg::IDC_PROGRESS, 7, 7, 176, 12, nullptr,
     zb::dlg::Border},
    {zb::DlgClass::DefButton, CProgressWaitDlg::IDC_OK, 36, 26, 50, 14, "OK",
     zb::dlg::TabStop | zb::dlg::Disabled},
    {zb::DlgClass::Button, CProgressWaitDlg::IDC_CANCEL, 104, 26, 50, 14, "Cancel",
     zb::dlg::TabStop},
};
const zb::DlgTemplate kTemplate{"Progress", 190, 47, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CProgressWaitDlg", kTemplate};

} // namespace

CProgressWaitDlg::CProgressWaitDlg(QWidget* parent) : CMachineDialog(parent, kTemplate) {
  m_progress = m_controls.progress(IDC_PROGRESS);
  // The range is fixed here; whoever runs the dialog moves the bar through Progress().
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  OnClicked(this, m_controls, IDC_OK, [this] { OnOK(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { OnCancel(); });
}

void CProgressWaitDlg::OnOK() {
  ActivateMainWindowAndClose(ID_OK);
}

void CProgressWaitDlg::OnCancel() {
  ActivateMainWindowAndClose(ID_CANCEL);
}

void CProgressWaitDlg::ActivateMainWindowAndClose(int result) {
  // The pointer is null before a main window is registered and after it was deleted; the dialog
  // then simply closes.
  if (QWidget* main = CSysDataProgressDlg::MainWindow())
    main->activateWindow();
  EndDialog(result);
}
