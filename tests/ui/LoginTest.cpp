// Login and access levels: the login dialog, the remembered login and the limited-level
// password dialog.
#include "app/core/AccessLevel.h"
#include "app/MainFrame.h"
#include "app/PasswordDlg.h"
#include "platform/core/Secrets.h"
#include "tests/ui/UiTestUtil.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using uitest::kDealer;

// Checks how a typed or remembered password leads to an access level, 2 for the dealer and 1 for
// the user, which ends up in the frame together with its text. The fixture stores the dealer
// password's hash before it makes the frame. One helper works the login dialog without showing it;
// another runs start-up's decision with a callback that counts the dialogs and returns a chosen
// result. Passwords and check box states pass between the steps through the profile.
class LoginTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  LoginTest() {
    std::string hash;
    zb::hashPassword(kDealer, hash);
    profile->writeString("Main", "Dealer pwd", hash);
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    frame->LoadLanguageFile(AppPaths().LanguageFilePath());
  }
  ~LoginTest() override {
    frame.reset();
    SetFrameState(nullptr);
  }
  void setUserPassword(const std::string& pw) {
    // The hash comes back through this argument and is dropped; a test that needs it calls
    // ReadUserHash.
    std::string hash;
    accesspw::WriteUserPassword(pw, hash);
  }
  // Types pw into the login dialog and presses OK; the dialog's result.
  int login(const std::string& pw, bool save = false, bool display = false) {
    CInitPasswordDlg dlg(*frame);
    // This has to come before the values are set, because it fills the controls from the
    // remembered login and would replace what was typed.
    dlg.OnInitDialog();
    dlg.Controls().lineEdit(2512)->setText(QString::fromStdString(pw));
    dlg.Controls().checkBox(15005)->setChecked(save);
    dlg.Controls().checkBox(103)->setChecked(display);
    dlg.OnOK();
    return dlg.result();
  }
  // Start-up's decision; dialogRuns counts the login dialogs it would have shown.
  bool decide(int dialogResult = ID_CANCEL) {
    return DecideAccessLevel(*frame, [&] {
      ++dialogRuns;
      return dialogResult;
    });
  }
  std::unique_ptr<CMainFrame> frame;
  int dialogRuns = 0;
};

} // namespace

TEST_F(LoginTest, TheLoginTable) {
  setUserPassword("user1");
  struct Case {
    const char* password;
    int result;
    int level;
    const char* text;
  } cases[] = {
      {kDealer, QDialog::Accepted, 2, "Dealer Version"},
      {"user1", QDialog::Accepted, 1, "User Version"},
  };
  for (const Case& c : cases) {
    // Cleared so that the text checked below must come from this login and not from the case
    // before.
    frame->m_strLevelText.clear();
    EXPECT_EQ(login(c.password), c.result) << c.password;
    EXPECT_EQ(frame->m_accessLevel, c.level);
    EXPECT_EQ(frame->m_strLevelText, c.text);
  }
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_NE(login("wrong"), QDialog::Accepted);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, GetMessageText(30402));
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Information);
}

TEST_F(LoginTest, TheDialogTakesItsTextsAndTheRememberedLogin) {
  accesspw::WriteRememberedLogin("remembered");
  profile->writeInt("Main", "Manager pwd save", 1);
  CInitPasswordDlg dlg(*frame);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "Password");
  EXPECT_EQ(dlg.Controls().controlText(103), "This screen isn't indicated from the next time.");
  EXPECT_EQ(dlg.Controls().lineEdit(2512)->text(), "remembered");
  EXPECT_EQ(dlg.Controls().lineEdit(2512)->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(dlg.Controls().checkBox(15005)->isChecked());
  EXPECT_EQ(frame->m_managerPwd, "remembered");
}

TEST_F(LoginTest, CheckBoxesAreStoredEvenWhenThePasswordIsRefused) {
  EXPECT_NE(login("wrong", true, true), QDialog::Accepted);
  EXPECT_EQ(profile->getInt("Main", "Manager pwd save", 0), 1);
  EXPECT_EQ(profile->getInt("Main", "Passwd Dialog Display", 0), 1);
  EXPECT_FALSE(profile->hasKey("Main", "Manager pwd")) << "a refused password is not kept";
}

TEST_F(LoginTest, SavePasswordKeepsTheLoginEncryptedAndUntickingDeletesIt) {
  ASSERT_EQ(login(kDealer, true), QDialog::Accepted);
  std::string stored = profile->getString("Main", "Manager pwd");
  EXPECT_FALSE(stored.empty());
  // The password must not appear as readable text anywhere in the stored value.
  EXPECT_EQ(stored.find(kDealer), std::string::npos);
  // The same password is accepted again, so the key can only have gone because the box was not
  // ticked.
  ASSERT_EQ(login(kDealer, false), QDialog::Accepted);
  EXPECT_FALSE(profile->hasKey("Main", "Manager pwd"));
}

TEST_F(LoginTest, DialogDisplayZeroAlwaysShowsTheDialog) {
  accesspw::WriteRememberedLogin(kDealer);
  // Nothing has set "Passwd Dialog Display" here, so even a correct remembered password does not
  // skip the dialog. The callback answers with Cancel, which makes the decision false.
  EXPECT_FALSE(decide());
  EXPECT_EQ(dialogRuns, 1);
}

TEST_F(LoginTest, ARememberedDealerLoginStartsAtTheFullLevelWithoutADialog) {
  profile->writeInt("Main", "Passwd Dialog Display", 1);
  accesspw::WriteRememberedLogin(kDealer);
  setUserPassword("user1");
  // The callback would return Cancel and so give false; true can therefore come only from the
  // remembered login.
  EXPECT_TRUE(decide());
  EXPECT_EQ(dialogRuns, 0);
  EXPECT_EQ(frame->m_accessLevel, 2);
  EXPECT_EQ(frame->m_strLevelText, "Dealer Version");
  EXPECT_EQ(frame->m_bPasswdDialogDisplay, 1);
}

TEST_F(LoginTest, NoLimitedPasswordAndNoRememberedLoginStartAtTheLimitedLevel) {
  profile->writeInt("Main", "Passwd Dialog Display", 1);
  EXPECT_TRUE(decide());
  EXPECT_EQ(dialogRuns, 0);
  EXPECT_EQ(frame->m_accessLevel, 1);
  EXPECT_EQ(frame->m_strLevelText, "User Version");
}

TEST_F(LoginTest, AnOldLimitedPasswordNoLongerOpensAnything) {
  profile->writeInt("Main", "Passwd Dialog Display", 1);
  accesspw::WriteRememberedLogin("old1");
  setUserPassword("new22");
  // The remembered "old1" does not match the hash of "new22", so the dialog is asked for. Its
  // result then decides: Cancel gives false here, OK gives true below.
  EXPECT_FALSE(decide());
  EXPECT_EQ(dialogRuns, 1);
  EXPECT_TRUE(decide(ID_OK));
}

TEST_F(LoginTest, LimitedPasswordDialog) {
  // Three characters are too few, so "abc" gives 30403 although both entries agree; "abcd" against
  // "abce" gives 30401. Four and seven characters pass, and so does an empty pair, which removes
  // the password.
  struct Case {
    const char* pw;
    const char* again;
    int message; // 0: accepted
  } cases[] = {
      {"abc", "abc", 30403}, {"abcd", "abce", 30401},
      {"abcd", "abcd", 0},   {"abcdefg", "abcdefg", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    bridge.shown.clear();
    CLimitedPasswordDlg dlg(*frame);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "User Password");
    dlg.Controls().lineEdit(1005)->setText(c.pw);
    dlg.Controls().lineEdit(2513)->setText(c.again);
    dlg.OnOK();
    if (c.message != 0) {
      ASSERT_EQ(bridge.shown.size(), 1u) << c.pw;
      EXPECT_EQ(bridge.shown[0].text, GetMessageText(c.message));
      EXPECT_NE(dlg.result(), QDialog::Accepted);
    } else {
      EXPECT_TRUE(bridge.shown.empty()) << c.pw;
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      // This holds for the empty pair too: with no password stored, an empty entry gives level 1.
      EXPECT_EQ(accesspw::LevelOfPassword(c.pw, accesspw::ReadUserHash()), 1) << c.pw;
    }
  }
  // Relies on the empty pair being the last case: "abcdefg" was stored just before it, so the
  // missing key shows a real deletion.
  EXPECT_FALSE(profile->hasKey("Main", "User pwd")) << "the empty password has no value";
  // Eight characters cannot be typed.
  CLimitedPasswordDlg dlg(*frame);
  // The limit is already there without OnInitDialog.
  EXPECT_EQ(dlg.Controls().lineEdit(1005)->maxLength(), 7);
}

TEST_F(LoginTest, TheSamePasswordLeavesTheProfileUntouched) {
  setUserPassword("same1");
  // The frame was made before the password was set, so it is given the stored hash by hand.
  frame->m_userPwd = accesspw::ReadUserHash();
  std::string before = frame->m_userPwd;
  CLimitedPasswordDlg dlg(*frame);
  dlg.Controls().lineEdit(1005)->setText("same1");
  dlg.Controls().lineEdit(2513)->setText("same1");
  dlg.OnOK();
  EXPECT_EQ(profile->getString("Main", "User pwd"), before) << "a new hash would differ";
}
