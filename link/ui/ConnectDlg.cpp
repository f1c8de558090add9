// sections: "ConnectLocal"
#include "link/ui/ConnectDlg.h"

#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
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

CConnectDlg::CConnectDlg(QWidget* parent)
    : QDialog(parent), m_login(this),
      m_wake(
          this, [this] { return m_login.NextDueMs(); }, [this] { m_login.RunDueTimers(); }) {
  m_controls.build(this, kTemplate);
  if (auto* b = m_controls.button(IDC_OK))
    connect(b, &QAbstractButton::clicked, this, [this] { OnOK(); });
  if (auto* b = m_controls.button(IDC_CANCEL))
    connect(b, &QAbstractButton::clicked, this, [this] { OnCancelLogin(); });
  if (auto* b = m_controls.checkBox(IDC_SAVE_PASSWORD))
    connect(b, &QAbstractButton::clicked, this, [this] { OnSavePassword(); });
}

CConnectDlg::~CConnectDlg() = default;

int CConnectDlg::DoModal() {
  OnInitDialog();
  exec();
  return m_result;
}

void CConnectDlg::OnInitDialog() {
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD))
    edit->setText(zb::toQString(CLocalLogin::InitialPassword()));
  if (auto* box = m_controls.checkBox(IDC_SAVE_PASSWORD))
    box->setChecked(CLocalLogin::InitialSavePassword());
  // With the section every text comes from it (a missing key gives an empty text); without
  // it the template's texts stay.
  if (const CLngSection* s = FindLngSection("ConnectLocal")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", "")));
    static const struct {
      int id;
      const char* key;
    } kTexts[] = {{IDC_PASSWORD_LABEL, "Password"},
                  {IDC_SAVE_PASSWORD, "SavePassword"},
                  {IDC_OK, "Ok"},
                  {IDC_CANCEL, "Cancel"}};
    for (const auto& t : kTexts)
      m_controls.setControlText(t.id, zb::toQString(s->GetValue(t.key, "")));
  }
  FocusPassword();
}

void CConnectDlg::OnOK() {
  std::string password;
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD))
    password = zb::fromQString(edit->text());
  auto* box = m_controls.checkBox(IDC_SAVE_PASSWORD);
  m_login.OnOK(password, box && box->isChecked());
}

void CConnectDlg::OnCancelLogin() {
  m_wake.Stop();
  m_login.OnCancelLogin();
}

void CConnectDlg::OnSavePassword() {
  auto* box = m_controls.checkBox(IDC_SAVE_PASSWORD);
  m_login.OnSavePassword(box && box->isChecked());
}

void CConnectDlg::TimersChanged() {
  m_wake.Update();
}

void CConnectDlg::EndDialog(int result) {
  m_wake.Stop();
  m_result = result;
  done(result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

void CConnectDlg::EnableInput(bool enable) {
  if (auto* b = m_controls.button(IDC_OK))
    b->setEnabled(enable);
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
