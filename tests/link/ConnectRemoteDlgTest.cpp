// The "Remote Connect" dialog: what it opens with, the telephone book, the password's length,
// and Escape and the close box against the simulated exchange's relay.
#include "link/ui/ConnectDlg.h"
#include "link/ui/ConnectRemoteDlg.h"
#include "link/ui/TelNumberSelectDlg.h"
#include "platform/core/Profile.h"
#include "platform/qt/FontFace.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

// Runs the remote connect dialog from its first display to a finished or cancelled connect, over a
// local connection that SetUp puts in place by hand. The fixture writes matching relay settings
// into the profile and the simulator, and the tests then work the controls and follow the result
// in the connection memory, the message boxes and the requests the simulator recorded. Link
// notices are handled only while they are pumped, so checks that depend on the exchange go through
// Until.
extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

class ConnectRemoteDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // Number and password are removed so that nothing kept by an earlier test shows up in a new
    // dialog. The code and prefix written next must equal the relay's below.
    zb::profile().deleteKey("Main", "PhoneNumber");
    zb::profile().deleteKey("Main", "TelPwd");
    zb::profile().writeString("Main", "RemoteConnectCode", "470318265");
    zb::profile().writeString("Main", "LoginPrefix", "VZBRLOGIN");
    SimRelay relay;
    relay.enabled = true;
    relay.code = "470318265";
    relay.prefix = "VZBRLOGIN";
    relay.refused = {"999"};
    sim.SetRelay(relay);
    ASSERT_NE(Link(), nullptr);
    // The frame is marked as locally connected without a login, because the remote call is placed
    // through the local exchange.
    frame.current = frame.requested = CONN_LOCAL;
    Fast(50);
  }
  void TearDown() override {
    // An opener set by a test may capture that test's locals by reference, so it must not stay
    // installed after the test.
    SetTelBookOpener(nullptr);
    FrameFixture::TearDown();
  }
  QLineEdit* Edit(const CConnectRemoteDlg& dlg, int id) { return dlg.Controls().lineEdit(id); }
  // Runs the frame's message loop (the link's notices) until done().
  bool Until(const std::function<bool()>& done) {
    // Notices are pumped before the condition is tested, so one already waiting counts in the same
    // pass. The result is false if 5 seconds go by first.
    return QTest::qWaitFor(
        [&] {
          PumpLinkNotices();
          return done();
        },
        5000);
  }
  // Counts by the command byte: in a request such as 00 03 00 10 10, index 2 is the address and
  // index 3 the command. The size check keeps a shorter request from being read past its end.
  int Releases() {
    int n = 0;
    for (const auto& r : sim.RequestsTo(ADDR_LOCAL))
      n += r.size() > 3 && r[3] == CMD_RELEASE_RELAYED;
    return n;
  }
  zbtest::WithQtApp m_app;
};

TEST_F(ConnectRemoteDlgTest, TheDialogsHaveTheirOwnClass) {
  CConnectRemoteDlg remote;
  CConnectDlg local;
  // Qt reports a class's own name only if the class has its own meta-object; otherwise the name of
  // the base class would come back.
  EXPECT_STREQ(remote.metaObject()->className(), "CConnectRemoteDlg");
  EXPECT_STREQ(local.metaObject()->className(), "CConnectDlg");
}

TEST_F(ConnectRemoteDlgTest, AFreshProfileOpensWithNotValidAndNoPassword) {
  zb::installFontSubstitutes(); // the faces drawn as the program draws them from its start
  CConnectRemoteDlg dlg;
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "Remote Connect");
  EXPECT_EQ(dlg.Controls().controlText(CConnectRemoteDlg::IDC_TEL_BOOK), "TEL Book");
  EXPECT_EQ(Edit(dlg, CConnectRemoteDlg::IDC_NUMBER)->text(), "Not Valid");
  EXPECT_EQ(Edit(dlg, CConnectRemoteDlg::IDC_PASSWORD)->text(), "");
  EXPECT_EQ(Edit(dlg, CConnectRemoteDlg::IDC_PASSWORD)->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(dlg.Controls().checkBox(CConnectRemoteDlg::IDC_SAVE_PASSWORD)->isChecked());
  // The number's label shows whole in the display font, on one line beside its field.
  const QLabel* label = dlg.Controls().label(CConnectRemoteDlg::IDC_NUMBER_LABEL);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Telephone Number");
  EXPECT_LE(label->minimumSizeHint().width(), label->width());
  EXPECT_LE(label->heightForWidth(label->width()), label->height());
  // Two lines need at least twice the font height, so with a 16 pixel font a wrapped label reaches
  // 32 and fails the strict comparison.
  EXPECT_LT(label->heightForWidth(label->width()), 2 * label->fontMetrics().height()) << "one line";
  EXPECT_FALSE(label->geometry().intersects(
      dlg.Controls().control(CConnectRemoteDlg::IDC_NUMBER)->geometry()));
  dlg.show();
  QApplication::processEvents();
  // The picture is only written, not compared with another. The folder is created first because
  // saving does not create it.
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(dlg.grab().save(QString::fromStdString((out / "CConnectRemoteDlg.png").string())));
}

TEST_F(ConnectRemoteDlgTest, TelBookPutsTheChosenNumberIntoTheField) {
  std::string offered = "0301234";
  bool chosen = true;
  // Both variables are captured by reference, so changing them later changes what the opener
  // answers at the next click.
  SetTelBookOpener([&](QWidget*, std::string& number) {
    number = offered;
    return chosen;
  });
  CConnectRemoteDlg dlg;
  dlg.OnInitDialog();
  dlg.Controls().button(CConnectRemoteDlg::IDC_TEL_BOOK)->click();
  EXPECT_EQ(Edit(dlg, CConnectRemoteDlg::IDC_NUMBER)->text(), "0301234");
  // Cancelled, or OK without a number: the field stays.
  for (auto [ok, number] : {std::pair{false, "0407"}, std::pair{true, ""}}) {
    // The opener hands over 0407 even when it reports a cancel, so the dialog has to go by the
    // returned flag as well as by the number being non-empty.
    chosen = ok;
    offered = number;
    dlg.Controls().button(CConnectRemoteDlg::IDC_TEL_BOOK)->click();
    EXPECT_EQ(Edit(dlg, CConnectRemoteDlg::IDC_NUMBER)->text(), "0301234");
  }
}

// The program's own opener runs the telephone book; OK there brings the chosen row's number.
TEST_F(ConnectRemoteDlgTest, TelBookRunsTheTelephoneBook) {
  // Static, so the registration runs once per process even if the test is repeated.
  static const int32_t registered = DllRegisterServer();
  ASSERT_EQ(registered, 0);
  zbtest::TempFolder folder;
  zb::profile().writeString("Main", "TelephoneBook",
                            folder.write("book.txt", "Alpha,0301234\r\nBeta,0407\r\n"));
  bool shown = false;
  // Queued before the click, because the click does not return until the modal book closes. The
  // wait inside covers the timer firing before the book is up.
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
    if (auto* book = dynamic_cast<CTelNumberSelectDlg*>(QApplication::activeModalWidget())) {
      shown = true;
      // No row is picked first, so OK takes the row the book opens on: Alpha with 0301234.
      book->OnOK();
    }
  });
  CConnectRemoteDlg dlg;
  dlg.OnInitDialog();
  dlg.Controls().button(CConnectRemoteDlg::IDC_TEL_BOOK)->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(Edit(dlg, CConnectRemoteDlg::IDC_NUMBER)->text(), "0301234");
}

TEST_F(ConnectRemoteDlgTest, AFurtherCharacterAfter246CannotBeTyped) {
  CConnectRemoteDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  QLineEdit* password = Edit(dlg, CConnectRemoteDlg::IDC_PASSWORD);
  password->setFocus();
  // One key press more than the field takes: the 247th is dropped, and the connection memory holds
  // the same 246 characters without OK being clicked.
  QTest::keyClicks(password, QString(247, 'x'));
  EXPECT_EQ(password->text().size(), 246);
  EXPECT_EQ(ConnectionMemory().SavedRemotePassword(), std::string(246, 'x')) << "kept as typed";
}

// Escape and the close box do what Cancel does: the call the local exchange placed is
// released, and a password typed with "Save Password" unticked is forgotten.
TEST_F(ConnectRemoteDlgTest, EscapeAndTheCloseBoxCancel) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    // Both passes share one simulator and one list of boxes. Without clearing, the second pass
    // would count the first one's release and its wait for a box would end at once.
    sim.ClearRequests();
    ui.boxes.clear();
    CConnectRemoteDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    // SetUp lists this number as refused by the relay.
    Edit(dlg, CConnectRemoteDlg::IDC_NUMBER)->setText("999");
    QLineEdit* password = Edit(dlg, CConnectRemoteDlg::IDC_PASSWORD);
    password->setFocus();
    QTest::keyClicks(password, "5678");
    // The password is stored while it is typed, which gives the later check for an empty one its
    // meaning.
    ASSERT_EQ(ConnectionMemory().SavedRemotePassword(), "5678");
    dlg.Controls().button(CConnectRemoteDlg::IDC_OK)->click();
    ASSERT_TRUE(Until([&] { return !ui.boxes.empty(); }));
    EXPECT_EQ(ui.boxes.back(), "<10098>");
    // The refusal leaves the dialog open and ready for another try, so the cancel below acts on a
    // dialog that is no longer connecting.
    EXPECT_TRUE(dlg.Controls().button(CConnectRemoteDlg::IDC_OK)->isEnabled());
    EXPECT_EQ(Releases(), 0) << "a refused connect is not released";
    if (escape)
      QTest::keyClick(&dlg, Qt::Key_Escape);
    else
      dlg.close();
    EXPECT_EQ(dlg.Result(), ID_CANCEL);
    EXPECT_FALSE(dlg.isVisible());
    // The dialog is already hidden at this point; the release reaches the simulator later and has
    // to be waited for.
    ASSERT_TRUE(Until([&] { return Releases() == 1; }));
    EXPECT_EQ(ConnectionMemory().SavedRemotePassword(), "");
    // Cancelling drops the password only; the number stays remembered.
    EXPECT_EQ(ConnectionMemory().PhoneNumber(), "999");
  }
}

TEST_F(ConnectRemoteDlgTest, OkWithTheRightPasswordEndsTheDialogWithOk) {
  CConnectRemoteDlg dlg;
  dlg.OnInitDialog();
  Edit(dlg, CConnectRemoteDlg::IDC_NUMBER)->setText("0301234");
  Edit(dlg, CConnectRemoteDlg::IDC_PASSWORD)->setText("5678");
  dlg.Controls().button(CConnectRemoteDlg::IDC_OK)->click();
  // Both fields are locked as soon as OK is clicked, while the connect is still running.
  EXPECT_FALSE(Edit(dlg, CConnectRemoteDlg::IDC_NUMBER)->isEnabled());
  EXPECT_FALSE(Edit(dlg, CConnectRemoteDlg::IDC_PASSWORD)->isEnabled());
  ASSERT_TRUE(Until([&] { return dlg.Machine().Ended(); }));
  EXPECT_EQ(dlg.Result(), ID_OK);
  EXPECT_TRUE(sim.RelayLoggedIn());
  // A successful connect shows no message box, so an entry here would point to an error on the
  // way.
  EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
