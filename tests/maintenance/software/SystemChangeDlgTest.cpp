// The system change dialog offscreen, opened through its command as the main frame does: the
// change sent and the connection ended, Enter closing it (the connection ended) also while the
// change waits for a silent exchange, its texts and its picture.
#include "maintenance/software/ui/SystemChangeDlg.h"
#include "maintenance/software/ui/SoftwareDialogs.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/support/CommandTable.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

// Plays the user of a modal dialog from inside its own event loop, with a simulated exchange on
// the other end of the line. SetUp makes a local connection, gives the exchange two systems and
// registers the command; RunCommand then calls the command's handler, which stays in the dialog
// until the test's callback has brought it to an end. Checks inside the callback see the open
// dialog; those after RunCommand see what remains: the message boxes in gui, the requests and
// active system in sim, and the connection in frame. The test of the texts builds the dialog
// directly instead.
class SystemChangeDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    // The question before a change is answered Yes without a user, so a click on the button goes
    // straight on to the exchange.
    gui.yesNoAnswer = ID_YES;
    Fast(50);
    // The tests expect CONN_NONE at their end, which proves a disconnection only because the frame
    // starts out connected.
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    // The simulator numbers the systems 1 and 2 where the dialog's controls count from 0: the
    // version set for 2 appears in IDC_VERSION1.
    sim.SetActiveSystem(1);
    sim.SetSystemVersion(1, "Q301ZB470  /1.02");
    sim.SetSystemVersion(2, "Q301ZB470  /1.10");
    zbtest::RegisterAfresh(RegisterSoftwareDialogs);
  }
  void TearDown() override {
    // The frame's notices still queued (the line dropped by the restart) belong to this test.
    QApplication::processEvents();
    FrameFixture::TearDown();
  }
  // Runs the command's handler; while its dialog is open, act(dialog) runs once.
  void RunCommand(const std::function<void(CSystemChangeDlg&)>& act) {
    bool acted = false;
    // Queued before the handler is called, because the handler returns only after the dialog has
    // closed. The callback fires once the dialog's event loop runs, when the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<CSystemChangeDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      acted = true;
      act(*dlg);
    });
    const CCommandRow* row = FindCommandRow(ID_SOFT_SYSTEM_CHANGE);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->available());
    row->handler();
    // A handler that opened no dialog would leave the checks in act unrun; this makes such a test
    // fail instead of passing empty.
    EXPECT_TRUE(acted);
  }
  // Doubles as the sign that the reading is over, since the button stays disabled until then; the
  // tests poll it for up to 10 s.
  static bool ChangeEnabled(CSystemChangeDlg& dlg) {
    return dlg.Controls().button(CSystemChangeDlg::IDC_CHANGE_IMMEDIATELY)->isEnabled();
  }

  WithQtApp m_app;
  FrameBridge gui;
  TempFolder dir;
};

TEST_F(SystemChangeDlgTest, TheChangeIsSentAndTheConnectionEnds) {
  RunCommand([&](CSystemChangeDlg& dlg) {
    EXPECT_FALSE(ChangeEnabled(dlg)) << "until both systems are read";
    // qWaitFor processes events while it waits, so the exchange's answers still reach the dialog
    // although this callback blocks its loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ChangeEnabled(dlg); }, 10000));
    EXPECT_EQ(dlg.Controls().controlText(CSystemChangeDlg::IDC_STATE0), "Active");
    EXPECT_EQ(dlg.Controls().controlText(CSystemChangeDlg::IDC_STATE1), "Standby");
    EXPECT_EQ(dlg.Controls().controlText(CSystemChangeDlg::IDC_VERSION1), "Q301ZB470  /1.10");
    dlg.Controls().radio(CSystemChangeDlg::IDC_DEFAULT_CLEAR_EXCEPT_ISDN)->click();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    dlg.close();
    EXPECT_TRUE(dlg.isVisible()) << "Escape and the close box do nothing";
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(dlg.grab().save(QString::fromStdString((out / "CSystemChangeDlg.png").string())));
    // Last step of the callback: the answer to the change is handled after it returns, when the
    // dialog's own loop goes on and ends.
    dlg.Controls().button(CSystemChangeDlg::IDC_CHANGE_IMMEDIATELY)->click();
  });
  EXPECT_EQ(gui.boxes, (std::vector<std::string>{"<10095>", "<10007>"}));
  // The low digit is the system to start, 2, and the high digit the choice, 2 for all but ISDN.
  // The choice travels in this byte because both versions, 1.02 and 1.10, are at least 1.00.
  EXPECT_EQ(sim.LastSystemChange(), 0x22);
  EXPECT_EQ(sim.ActiveSystem(), 2);
  EXPECT_EQ(frame.current, CONN_NONE) << "disconnected after the OK result";
}

TEST_F(SystemChangeDlgTest, EnterWithoutAChangeEndsTheConnection) {
  RunCommand([&](CSystemChangeDlg& dlg) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return ChangeEnabled(dlg); }, 10000));
    // In a QDialog, Enter normally presses a focused auto-default button. With the focus here, the
    // test shows that Enter closes the dialog rather than starting the change.
    dlg.Controls().button(CSystemChangeDlg::IDC_CHANGE_IMMEDIATELY)->setFocus();
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.Result(), ID_OK);
  });
  // No <10095>, so the question was never asked; <10007> is the frame's notice that the connection
  // ended.
  EXPECT_EQ(gui.boxes, (std::vector<std::string>{"<10007>"}));
  EXPECT_EQ(sim.SystemChanges(), 0);
  EXPECT_EQ(frame.current, CONN_NONE);
}

// With the standby software below 1.0 the change first writes two bytes; an exchange that falls
// silent at the first write leaves the dialog waiting until Enter closes it. No command 10 goes
// out, and the connection ends.
TEST_F(SystemChangeDlgTest, EnterLeavesAChangeThatWaitsForASilentExchange) {
  sim.SetSystemVersion(2, "Q301ZB470  /0.95");
  RunCommand([&](CSystemChangeDlg& dlg) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return ChangeEnabled(dlg); }, 10000));
    sim.SetSilentFrom(CMD_WRITE_MEMORY);
    dlg.Controls().button(CSystemChangeDlg::IDC_CHANGE_IMMEDIATELY)->click();
    // Byte 3 of a request is its command. Waiting for the write to reach the exchange makes sure
    // that Enter comes while its answer is outstanding, not before the change has begun.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !sim.Requests().empty() && sim.Requests().back()[3] == CMD_WRITE_MEMORY; },
        10000));
    EXPECT_FALSE(ChangeEnabled(dlg));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible()) << "Escape does nothing";
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.Result(), ID_OK);
  });
  // Just the question and the frame's notice: leaving the wait reports no failed write.
  EXPECT_EQ(gui.boxes, (std::vector<std::string>{"<10095>", "<10007>"}));
  EXPECT_EQ(sim.SystemChanges(), 0);
  EXPECT_EQ(sim.ActiveSystem(), 1);
  EXPECT_EQ(frame.current, CONN_NONE);
}

TEST_F(SystemChangeDlgTest, TextsComeFromTheSectionAndTheStateTextsHaveDefaults) {
  {
    CSystemChangeDlg dlg;
    // Called directly, without a modal loop; the reading it starts moves on only while qWaitFor
    // processes events.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Software System Change");
    EXPECT_EQ(dlg.Controls().controlText(CSystemChangeDlg::IDC_SYSTEM0), "System 0");
    EXPECT_TRUE(dlg.Controls().radio(CSystemChangeDlg::IDC_NOT_DEFAULT_CLEAR)->isChecked());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !dlg.Controls().controlText(CSystemChangeDlg::IDC_STATE0).isEmpty(); },
        10000));
    EXPECT_EQ(dlg.Controls().controlText(CSystemChangeDlg::IDC_STATE0), "Active");
  }
  // The section has no entries for Standby or the system names, so the second dialog shows which
  // texts stay empty once a language file is loaded.
  ASSERT_EQ(frame.LoadLanguageFile(dir.write("German.LNG", "BEGIN\tSystemChange\r\n"
                                                           "\tTitle\t\"Systemwechsel\"\r\n"
                                                           "\tActive\t\"Aktiv\"\r\n"
                                                           "\tRomVersion\t\"Version\"\r\n"
                                                           "END\r\n")),
            0);
  CSystemChangeDlg dlg;
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "Systemwechsel");
  EXPECT_EQ(dlg.Controls().controlText(CSystemChangeDlg::IDC_ROM_VERSION1), "Version");
  EXPECT_EQ(dlg.Controls().controlText(CSystemChangeDlg::IDC_SYSTEM1), "");
  // The wait must watch STATE0: STATE1 stays empty in this language even after the reading is
  // done.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !dlg.Controls().controlText(CSystemChangeDlg::IDC_STATE0).isEmpty(); }, 10000));
  EXPECT_EQ(dlg.Controls().controlText(CSystemChangeDlg::IDC_STATE0), "Aktiv");
  EXPECT_EQ(dlg.Controls().controlText(CSystemChangeDlg::IDC_STATE1), "")
      << "a missing key gives an empty text";
}

} // namespace
