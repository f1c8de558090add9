/*
 * Settles the access level from a password and lets the limited-level password be changed.
 * DecideAccessLevel tries the remembered login when the profile asks to skip the dialog;
 * otherwise, or when that login gives no level, it runs the login dialog through its callback.
 * Both dialogs share a base that connects their buttons, and they work on the password, hash and
 * level fields of the main frame. The hash must be in the frame before a password is compared with
 * it: both login paths read it, while the limited-level dialog uses what it finds there.
 */
#include "app/PasswordDlg.h"

#include "app/core/AccessLevel.h"
#include "app/MainFrame.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "platform/core/Profile.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

enum {
  IDC_LOGIN_LABEL = 15003,
  IDC_LOGIN_EDIT = 2512,
  IDC_SAVE_PASSWORD = 15005,
  // Despite its name this box does not reveal the password: ticked, it asks for the login dialog
  // to be skipped next time.
  IDC_DISPLAY_PASSWORD = 103,
  IDC_NEW_LABEL = 1003,
  IDC_REENTER_LABEL = 1004,
  IDC_NEW_EDIT = 1005,
  IDC_REENTER_EDIT = 2513,
};

const zb::DlgControl kLoginControls[] = {
    {zb::DlgClass::Static, IDC_LOGIN_LABEL, 7, 9, 40, 8, "Password"},
    {zb::DlgClass::Edit, IDC_LOGIN_EDIT, 50, 7, 120, 12, nullptr,
     zb::dlg::Password | zb::dlg::Border | zb::dlg::TabStop | zb::dlg::AutoHScroll},
    {zb::DlgClass::CheckBox, IDC_SAVE_PASSWORD, 7, 26, 163, 10, "Save Password", zb::dlg::TabStop},
    {zb::DlgClass::CheckBox, IDC_DISPLAY_PASSWORD, 7, 39, 170, 10,
     "This screen isn't indicated from the next time.", zb::dlg::TabStop},
    {zb::DlgClass::DefButton, 1, 36, 56, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, 2, 100, 56, 50, 14, "Cancel", zb::dlg::TabStop},
};
const zb::DlgTemplate kLoginTemplate{"Password", 184, 77, "MS Sans Serif", 8, kLoginControls};
const zb::DlgTemplateRegistration kLoginTemplateRegistration{"CPasswordDlg", kLoginTemplate};

const zb::DlgControl kLimitedControls[] = {
    {zb::DlgClass::Static, IDC_NEW_LABEL, 7, 9, 70, 8, "New Passwd"},
    {zb::DlgClass::Edit, IDC_NEW_EDIT, 80, 7, 90, 12, nullptr,
     zb::dlg::Password | zb::dlg::Border | zb::dlg::TabStop | zb::dlg::AutoHScroll},
    {zb::DlgClass::Static, IDC_REENTER_LABEL, 7, 27, 70, 8, "Re-Enter New Passwd"},
    {zb::DlgClass::Edit, IDC_REENTER_EDIT, 80, 25, 90, 12, nullptr,
     zb::dlg::Password | zb::dlg::Border | zb::dlg::TabStop | zb::dlg::AutoHScroll},
    {zb::DlgClass::DefButton, 1, 36, 48, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, 2, 100, 48, 50, 14, "Cancel", zb::dlg::TabStop},
};
const zb::DlgTemplate kLimitedTemplate{
    "Feature Limited Password", 184, 69, "MS Sans Serif", 8, kLimitedControls};
const zb::DlgTemplateRegistration kLimitedTemplateRegistration{"CPasswordDlg limited",
                                                               kLimitedTemplate};

// Applies to the two fields of the limited-level dialog only. With the lower bound in its OnOK, a
// new password is either empty or 4 to 7 characters long.
constexpr int kMaxPasswordLength = 7;

// A missing control reads as an empty string, which the caller cannot tell from an empty field.
std::string editText(const zb::DialogBuilder& c, int id) {
  QLineEdit* e = c.lineEdit(id);
  return e != nullptr ? zb::fromQString(e->text()) : std::string();
}

// Sets the level and its text together, so that the frame never shows the text of another level.
void grantLevel(CMainFrame& frame, int level) {
  frame.m_accessLevel = level;
  frame.m_strLevelText = accesspw::LevelText(level);
}

} // namespace

// Connects OK and Cancel once for both dialogs. Cancel rejects directly and runs none of the
// checks in OnOK.
CPasswordDlgBase::CPasswordDlgBase(CMainFrame& frame, const zb::DlgTemplate& dialogTemplate,
                                   QWidget* parent)
    : CMachineDialog(parent, dialogTemplate), m_frame(frame) {
  OnClicked(this, m_controls, 1, [this] { OnOK(); });
  OnClicked(this, m_controls, 2, [this] { reject(); });
}

// --- Login ---

CInitPasswordDlg::CInitPasswordDlg(CMainFrame& frame, QWidget* parent)
    : CPasswordDlgBase(frame, kLoginTemplate, parent) {}

// Presets the dialog from the remembered login and the profile, and loads into the frame what OnOK
// compares against.
void CInitPasswordDlg::OnInitDialog() {
  ApplySectionTexts(this, m_controls, m_frame.FindLngSection("InitPassword"),
                    {{IDC_LOGIN_LABEL, "Password"},
                     {IDC_SAVE_PASSWORD, "SavePassword"},
                     {IDC_DISPLAY_PASSWORD, "DisplayPassword"},
                     {1, "Ok"},
                     {2, "Cancel"}});
  const zb::Profile& p = zb::profile();
  std::string login;
  // Without a remembered login both the frame's password and the edit field stay as they are.
  if (accesspw::ReadRememberedLogin(login)) {
    m_frame.m_managerPwd = login;
    m_controls.lineEdit(IDC_LOGIN_EDIT)->setText(zb::toQString(login));
  }
  // Read at each opening, since OnOK passes this hash to LevelOfPassword.
  m_frame.m_userPwd = accesspw::ReadUserHash();
  int display = p.getInt(accesspw::kSection, accesspw::kDialogDisplayKey, 0);
  m_controls.checkBox(IDC_SAVE_PASSWORD)
      ->setChecked(p.getInt(accesspw::kSection, accesspw::kManagerSaveKey, 0) != 0);
  m_controls.checkBox(IDC_DISPLAY_PASSWORD)->setChecked(display != 0);
  m_frame.m_bPasswdDialogDisplay = display;
  m_controls.lineEdit(IDC_LOGIN_EDIT)->setFocus();
}

// Keeps the boxes, checks the password, and only for a valid one grants the level and updates the
// remembered login. A refused password leaves the level unchanged and the dialog open for another
// try.
void CInitPasswordDlg::OnOK() {
  std::string typed = editText(m_controls, IDC_LOGIN_EDIT);
  m_frame.m_managerPwd = typed;
  bool save = m_controls.checkBox(IDC_SAVE_PASSWORD)->isChecked();
  bool display = m_controls.checkBox(IDC_DISPLAY_PASSWORD)->isChecked();
  // The boxes are kept also when the password is then refused.
  zb::profile().writeInt(accesspw::kSection, accesspw::kManagerSaveKey, save ? 1 : 0);
  zb::profile().writeInt(accesspw::kSection, accesspw::kDialogDisplayKey, display ? 1 : 0);
  // Level 0 means that the password matches no level.
  int level = accesspw::LevelOfPassword(typed, m_frame.m_userPwd);
  if (level == 0) {
    // messages: 30402
    UiBridge().MessageBox(GetMessageText(30402), MsgIcon::Information, MB_OK_ONLY);
    return;
  }
  grantLevel(m_frame, level);
  // Clearing the box also removes a login remembered earlier, so the next start does not find it.
  if (save)
    accesspw::WriteRememberedLogin(typed);
  else
    accesspw::DeleteRememberedLogin();
  m_frame.m_bPasswdDialogDisplay = display ? 1 : 0;
  EndDialog(ID_OK);
}

// Returns true once a level is granted. A display value of 0, also the default for a missing
// entry, runs the dialog at once; the dialog then reads the login and the hash itself.
bool DecideAccessLevel(CMainFrame& frame, const std::function<int()>& runDialog) {
  int display = zb::profile().getInt(accesspw::kSection, accesspw::kDialogDisplayKey, 0);
  if (display == 0)
    return runDialog() == ID_OK;
  frame.m_bPasswdDialogDisplay = display;
  accesspw::ReadRememberedLogin(frame.m_managerPwd); // none: the empty password
  frame.m_userPwd = accesspw::ReadUserHash();
  int level = accesspw::LevelOfPassword(frame.m_managerPwd, frame.m_userPwd);
  // The remembered login is enough here, and the dialog is not shown.
  if (level != 0) {
    grantLevel(frame, level);
    return true;
  }
  // The wish to skip the dialog gives way when the remembered login yields no level, for example
  // after the password was changed.
  return runDialog() == ID_OK;
}

// --- Limited-level password ---

CLimitedPasswordDlg::CLimitedPasswordDlg(CMainFrame& frame, QWidget* parent)
    : CPasswordDlgBase(frame, kLimitedTemplate, parent) {
  // The edit fields themselves stop input at 7 characters, so OnOK checks only the lower bound.
  m_controls.lineEdit(IDC_NEW_EDIT)->setMaxLength(kMaxPasswordLength);
  m_controls.lineEdit(IDC_REENTER_EDIT)->setMaxLength(kMaxPasswordLength);
}

void CLimitedPasswordDlg::OnInitDialog() {
  ApplySectionTexts(
      this, m_controls, m_frame.FindLngSection("LimitedPassword"),
      {{IDC_NEW_LABEL, "NewPassword"}, {IDC_REENTER_LABEL, "ReEnter"}, {1, "Ok"}, {2, "Cancel"}});
  m_controls.lineEdit(IDC_NEW_EDIT)->clear();
  m_controls.lineEdit(IDC_REENTER_EDIT)->clear();
  m_controls.lineEdit(IDC_NEW_EDIT)->setFocus();
}

// Checks the length before the repetition, so "abc" typed twice gets the length message 30403,
// while "abcd" and "abce" get 30401. Two empty fields pass both checks. After a refusal the focus
// goes to the field to correct.
void CLimitedPasswordDlg::OnOK() {
  std::string pw = editText(m_controls, IDC_NEW_EDIT);
  std::string again = editText(m_controls, IDC_REENTER_EDIT);
  // messages: 30401 30403
  if (!pw.empty() && pw.size() < 4) {
    UiBridge().MessageBox(GetMessageText(30403), MsgIcon::Information, MB_OK_ONLY);
    m_controls.lineEdit(IDC_NEW_EDIT)->setFocus();
    return;
  }
  if (again != pw) {
    UiBridge().MessageBox(GetMessageText(30401), MsgIcon::Information, MB_OK_ONLY);
    m_controls.lineEdit(IDC_REENTER_EDIT)->setFocus();
    return;
  }
  // A password equal to the present one is not written again; the dialog still ends with ID_OK.
  if (!accesspw::MatchesUserPassword(pw, m_frame.m_userPwd))
    accesspw::WriteUserPassword(pw, m_frame.m_userPwd);
  EndDialog(ID_OK);
}
