#include "app/ProgressWaitDlg.h"

#include "app/SysDataProgressDlg.h"

#include <QAbstractButton>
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

CProgressWaitDlg::CProgressWaitDlg(QWidget* parent) : QDialog(parent) {
  m_controls.build(this, kTemplate);
  m_progress = m_controls.progress(IDC_PROGRESS);
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  connect(m_controls.button(IDC_OK), &QAbstractButton::clicked, this, [this] { OnOK(); });
  connect(m_controls.button(IDC_CANCEL), &QAbstractButton::clicked, this, [this] { OnCancel(); });
}

void CProgressWaitDlg::OnOK() {
  ActivateMainWindowAndClose(QDialog::Accepted);
}

void CProgressWaitDlg::OnCancel() {
  ActivateMainWindowAndClose(QDialog::Rejected);
}

void CProgressWaitDlg::ActivateMainWindowAndClose(int result) {
  if (QWidget* main = CSysDataProgressDlg::MainWindow())
    main->activateWindow();
  done(result);
}
