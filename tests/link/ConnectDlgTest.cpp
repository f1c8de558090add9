// The "Connect" dialog: its texts and a login through it against the simulated exchange.
#include "link/ui/ConnectDlg.h"
#include "tests/support/TempFolder.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/QtApp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using zbtest::TempFolder;

namespace {

// Drives the dialog through its own controls, on the frame and simulated exchange that
// FrameFixture supplies. Each test calls OnInitDialog before it touches a control, then reads the
// outcome from the dialog, the frame's memory, the simulator or the current link. A login goes on
// after the click on OK has returned, so its test has to wait for the end before it checks the
// result.
class ConnectDlgTest : public FrameFixture {
protected:
  zbtest::WithQtApp m_app;
};

TEST_F(ConnectDlgTest, TextsComeFromTheSectionAndAMissingKeyIsBlank) {
  {
    CConnectDlg dlg;
    // Set after the dialog is constructed but before OnInitDialog, so the password and the tick
    // can only show if OnInitDialog reads them.
    frame.memory.SetSavedLocalPassword("4711");
    frame.memory.SetPasswordSave(true);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Connect");
    EXPECT_EQ(dlg.Controls().controlText(CConnectDlg::IDC_OK), "OK");
    EXPECT_EQ(dlg.Controls().lineEdit(CConnectDlg::IDC_PASSWORD)->text(), "4711");
    EXPECT_EQ(dlg.Controls().lineEdit(CConnectDlg::IDC_PASSWORD)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dlg.Controls().checkBox(CConnectDlg::IDC_SAVE_PASSWORD)->isChecked());
  }
  TempFolder folder;
  ASSERT_EQ(frame.LoadLanguageFile(folder.write("German.LNG", "BEGIN\tConnectLocal\r\n"
                                                              "\tTitle\t\"Verbinden\"\r\n"
                                                              "\tPassword\t\"Kennwort\"\r\n"
                                                              "\tCancel\t\"Abbrechen\"\r\n"
                                                              "END\r\n")),
            0);
  ASSERT_NE(frame.FindLngSection("ConnectLocal"), nullptr);
  CConnectDlg dlg;
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "Verbinden");
  EXPECT_EQ(dlg.Controls().controlText(CConnectDlg::IDC_PASSWORD_LABEL), "Kennwort");
  EXPECT_EQ(dlg.Controls().controlText(CConnectDlg::IDC_CANCEL), "Abbrechen");
  // The loaded section has only Title, Password and Cancel. OK does not fall back to the "OK" seen
  // before the file was loaded.
  EXPECT_EQ(dlg.Controls().controlText(CConnectDlg::IDC_OK), "");
  EXPECT_EQ(dlg.Controls().controlText(CConnectDlg::IDC_SAVE_PASSWORD), "");
}

TEST_F(ConnectDlgTest, ALoginThroughTheDialogEndsWithOk) {
  Fast(20);
  SimLogin login;
  login.enabled = true;
  login.password = "4711";
  sim.SetLogin(login);
  CConnectDlg dlg;
  dlg.OnInitDialog();
  dlg.Controls().lineEdit(CConnectDlg::IDC_PASSWORD)->setText("4711");
  dlg.Controls().checkBox(CConnectDlg::IDC_SAVE_PASSWORD)->click();
  EXPECT_TRUE(frame.memory.PasswordSave()) << "the box is kept at once";
  dlg.Controls().button(CConnectDlg::IDC_OK)->click();
  EXPECT_FALSE(dlg.Controls().button(CConnectDlg::IDC_OK)->isEnabled());
  // qWaitFor keeps processing events, which a plain sleep would not, and gives up after 20
  // seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Login().Ended(); }, 20000));
  EXPECT_EQ(dlg.Result(), ID_OK);
  EXPECT_EQ(frame.memory.SavedLocalPassword(), "4711");
  EXPECT_EQ(sim.LoginsCompleted(), 1);
  EXPECT_EQ(CompleteLocalConnect(false), 0);
  EXPECT_EQ(frame.localVersion, "Q301ZB470  /1.00");
}

TEST_F(ConnectDlgTest, EscapeCancelsAndClosesTheLink) {
  // Without an open link here, the final check for a null link would prove nothing.
  ASSERT_NE(Link(), nullptr);
  CConnectDlg dlg;
  dlg.OnInitDialog();
  dlg.reject();
  EXPECT_EQ(dlg.Result(), ID_CANCEL);
  EXPECT_EQ(CurrentCommLink(), nullptr);
}

} // namespace
