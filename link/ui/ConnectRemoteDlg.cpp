/*
 * Lets the user enter or pick a remote exchange's number and password, and passes every action on
 * to a connection state machine that decides what happens. The fields are read afresh at each
 * action, so the widgets hold the only copy of the input here. Answers come back along two ways:
 * frames enter through OnFrame, and the machine locks the input or moves the focus through the
 * view methods. Frames count only between the end of OnInitDialog and the end of the dialog. The
 * telephone book sits behind a replaceable function, shared by all instances of the dialog.
 */
#include "link/ui/ConnectRemoteDlg.h"

#include "link/ui/TelNumberSelectDlg.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CConnectRemoteDlg::IDC_NUMBER_LABEL, 7, 9, 60, 8, "Telephone Number"},
    {zb::DlgClass::Edit, CConnectRemoteDlg::IDC_NUMBER, 70, 7, 110, 12, nullptr,
     zb::dlg::TabStop | zb::dlg::Border | zb::dlg::AutoHScroll},
    {zb::DlgClass::Button, CConnectRemoteDlg::IDC_TEL_BOOK, 186, 6, 45, 14, "TEL Book",
     zb::dlg::TabStop},
    {zb::DlgClass::Static, CConnectRemoteDlg::IDC_PASSWORD_LABEL, 7, 27, 60, 8, "Password"},
    {zb::DlgClass::Edit, CConnectRemoteDlg::IDC_PASSWORD, 70, 25, 110, 12, nullptr,
     zb::dlg::Password | zb::dlg::TabStop | zb::dlg::Border | zb::dlg::AutoHScroll},
    {zb::DlgClass::CheckBox, CConnectRemoteDlg::IDC_SAVE_PASSWORD, 70, 42, 110, 10, "Save Password",
     zb::dlg::TabStop},
    {zb::DlgClass::DefButton, CConnectRemoteDlg::IDC_OK, 186, 24, 45, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, CConnectRemoteDlg::IDC_CANCEL, 186, 41, 45, 14, "Cancel",
     zb::dlg::TabStop},
};
// Template 130.
const zb::DlgTemplate kTemplate{"Remote Connect", 238, 60, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CConnectRemoteDlg", kTemplate};

// The program's own: the telephone book dialog.
bool RunTelBook(QWidget*, std::string& number) {
  // The parent is not used: the book gets nothing but the string it fills with the chosen number.
  return ChooseBookNumber(number);
}

// A static inside the function is built at the first call, so the opener is ready even when it is
// set during static initialisation. The reference lets SetTelBookOpener replace it in place.
TelBookOpener& Opener() {
  static TelBookOpener opener = &RunTelBook;
  return opener;
}

} // namespace

// A null opener turns into the default, so the stored function is never empty; calling an empty
// std::function would throw.
void SetTelBookOpener(TelBookOpener opener) {
  Opener() = opener ? std::move(opener) : TelBookOpener(&RunTelBook);
}

CConnectRemoteDlg::CConnectRemoteDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate), m_machine(this) {
  PumpTimersOf(m_machine);
  // The limit also cuts a longer text set by the program, such as the saved password filled in by
  // OnInitDialog.
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD)) {
    // Prefix and password go with one length byte.
    edit->setMaxLength(static_cast<int>(CRemoteConnect::kMaxPasswordChars));
    // textEdited fires for the user's edits alone, not for setText, so filling in the saved
    // password does not reach the machine as a change.
    connect(edit, &QLineEdit::textEdited, this, [this] { OnPasswordChange(); });
  }
  OnClicked(this, m_controls, IDC_TEL_BOOK, [this] { OnTelBook(); });
  OnClicked(this, m_controls, IDC_OK, [this] { OnOK(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { OnCancelConnect(); });
  OnClicked(this, m_controls, IDC_SAVE_PASSWORD, [this] { OnSavePassword(); });
}

// The machine is set up before the fields are filled, and m_open is set only once they are, so no
// frame reaches a half-prepared dialog.
void CConnectRemoteDlg::OnInitDialog() {
  m_machine.OnInitDialog();
  ApplySectionTexts(this, m_controls, FindLngSection("ConnectRemote"),
                    {{IDC_NUMBER_LABEL, "TelNumber"},
                     {IDC_TEL_BOOK, "TelBook"},
                     {IDC_PASSWORD_LABEL, "Password"},
                     {IDC_SAVE_PASSWORD, "SavePassword"},
                     {IDC_OK, "Ok"},
                     {IDC_CANCEL, "Cancel"}});
  if (auto* edit = m_controls.lineEdit(IDC_NUMBER))
    edit->setText(zb::toQString(CRemoteConnect::InitialNumber()));
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD))
    edit->setText(zb::toQString(CRemoteConnect::InitialPassword()));
  if (auto* box = m_controls.checkBox(IDC_SAVE_PASSWORD))
    box->setChecked(CRemoteConnect::InitialSavePassword());
  EnableInput(true);
  // Never set back to false: after the dialog closes, it is Ended() that keeps frames out.
  m_open = true;
  // The focus starts on OK rather than in a field, so a remembered number and password can be used
  // at once with the keyboard.
  if (auto* b = m_controls.button(IDC_OK))
    b->setFocus();
}

std::string CConnectRemoteDlg::Number() const {
  auto* edit = m_controls.lineEdit(IDC_NUMBER);
  return edit ? zb::fromQString(edit->text()) : std::string();
}

std::string CConnectRemoteDlg::Password() const {
  auto* edit = m_controls.lineEdit(IDC_PASSWORD);
  return edit ? zb::fromQString(edit->text()) : std::string();
}

bool CConnectRemoteDlg::SaveTicked() const {
  auto* box = m_controls.checkBox(IDC_SAVE_PASSWORD);
  return box && box->isChecked();
}

void CConnectRemoteDlg::OnTelBook() {
  std::string number;
  // The number starts empty, and a book that ends with OK but without a number counts as no
  // choice: the number already in the edit stays.
  if (Opener()(this, number) && !number.empty()) {
    if (auto* edit = m_controls.lineEdit(IDC_NUMBER))
      edit->setText(zb::toQString(number));
  }
}

void CConnectRemoteDlg::OnOK() {
  m_machine.OnOK(Number(), Password(), SaveTicked());
}

// Stops the timers before the machine cancels. The number and the tick go along on this path too,
// but not the password.
void CConnectRemoteDlg::OnCancelConnect() {
  StopPump();
  m_machine.OnCancel(Number(), SaveTicked());
}

void CConnectRemoteDlg::OnSavePassword() {
  m_machine.OnSavePassword(SaveTicked());
}

// The machine gets the whole text after each edit, not the single character typed.
void CConnectRemoteDlg::OnPasswordChange() {
  m_machine.OnPasswordChange(Password());
}

void CConnectRemoteDlg::OnFrame(CPbxFrame& frame) {
  // Before the dialog is shown and after it closed, frames are not its business.
  if (!m_open || Ended())
    return;
  m_machine.OnFrame(frame);
}

// Unlike the local login, this locks the number as well as the password. Cancel is left alone, so
// that an attempt in progress can be given up.
void CConnectRemoteDlg::EnableInput(bool enable) {
  for (int id : {IDC_NUMBER, IDC_PASSWORD})
    if (auto* edit = m_controls.lineEdit(id))
      edit->setEnabled(enable);
  ::EnableButtons(m_controls, {{IDC_OK, enable}});
}

void CConnectRemoteDlg::FocusNumber() {
  if (auto* edit = m_controls.lineEdit(IDC_NUMBER))
    edit->setFocus();
}

void CConnectRemoteDlg::FocusPassword() {
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD))
    edit->setFocus();
}

void CConnectRemoteDlg::reject() {
  // Escape and the window's close box cancel as the Cancel button does.
  OnCancelConnect();
}
