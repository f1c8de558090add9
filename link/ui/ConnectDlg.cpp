// sections: "ConnectLocal"
#include "link/ui/ConnectDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CConnectDlg::IDC_PASSWORD_LABEL, 7, 9, 40, 8, "Password"},
    {zb::DlgClass::Edit, CConnectDlg::IDC_PASSWORD, 50, 7, 76, 12, nullptr,
     zb::dlg::Password | zb::dlg::TabStop | zb::dlg::Border | zb::dlg::AutoHScroll},
    {zb::DlgClass::CheckBox, CConnectDlg::IDC_SAVE_PASSWORD, 50, 24, 76, 10, "Save Password",
     zb::dlg::TabStop},
    {zb::DlgClass::DefButton, CConnectDlg::IDC_OK, 134, 6, 45, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, CConnectDlg::IDC_CANCEL, 134, 23, 45, 14, "Cancel", zb::dlg::TabStop},
};
// Template 160.
const zb::DlgTemplate kTemplate{"Connect", 186, 42, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CConnectDlg", kTemplate};

} // namespace

// The login machine gets this dialog as its view, so it can lock the input and move the focus
// without knowing the widgets. The buttons only forward to it; no handler here decides whether the
// login succeeded.
CConnectDlg::CConnectDlg(QWidget* parent) : CMachineDialog(parent, kTemplate), m_login(this) {
  PumpTimersOf(m_login);
  OnClicked(this, m_controls, IDC_OK, [this] { OnOK(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { OnCancelLogin(); });
  OnClicked(this, m_controls, IDC_SAVE_PASSWORD, [this] { OnSavePassword(); });
}

// The password and the tick come from the machine's static getters, so they can be read before a
// login has begun. A control that cannot be found is skipped.
void CConnectDlg::OnInitDialog() {
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD))
    edit->setText(zb::toQString(CLocalLogin::InitialPassword()));
  if (auto* box = m_controls.checkBox(IDC_SAVE_PASSWORD))
    box->setChecked(CLocalLogin::InitialSavePassword());
  ApplySectionTexts(this, m_controls, FindLngSection("ConnectLocal"),
                    {{IDC_PASSWORD_LABEL, "Password"},
                     {IDC_SAVE_PASSWORD, "SavePassword"},
                     {IDC_OK, "Ok"},
                     {IDC_CANCEL, "Cancel"}});
  FocusPassword();
}

// A missing edit gives an empty password and a missing check box counts as not ticked. The dialog
// is not ended here: the outcome is left to the machine.
void CConnectDlg::OnOK() {
  std::string password;
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD))
    password = zb::fromQString(edit->text());
  auto* box = m_controls.checkBox(IDC_SAVE_PASSWORD);
  m_login.OnOK(password, box && box->isChecked());
}

// The pump stops first, so that no timer of the login fires into a machine that is being
// cancelled.
void CConnectDlg::OnCancelLogin() {
  StopPump();
  m_login.OnCancelLogin();
}

// Runs at each click on the box, not just at OK, and passes on the state after the click.
void CConnectDlg::OnSavePassword() {
  auto* box = m_controls.checkBox(IDC_SAVE_PASSWORD);
  m_login.OnSavePassword(box && box->isChecked());
}

// Only OK and the password edit are switched. Cancel stays usable, so a running login can still be
// stopped.
void CConnectDlg::EnableInput(bool enable) {
  ::EnableButtons(m_controls, {{IDC_OK, enable}});
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD))
    edit->setEnabled(enable);
}

void CConnectDlg::FocusPassword() {
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD))
    edit->setFocus();
}

void CConnectDlg::reject() {
  // Escape and the window's close box cancel as the Cancel button does.
  OnCancelLogin();
}
