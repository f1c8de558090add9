// The PBX to PBX dialog offscreen over a relayed connection to the simulated exchanges: opened
// through its command with the language file's texts, a copy from the remote standby system, the
// standby origin withdrawn for an invalid version, a refused maintenance mode, Escape and the
// close box leaving a silent exchange with the destination out of maintenance mode, and its
// picture.
#include "maintenance/software/ui/Pbx2PbxDlg.h"
#include "maintenance/software/ui/SoftwareDialogs.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/maintenance/software/RelayedConnection.h"
#include "tests/maintenance/software/SilentExchange.h"
#include "tests/support/CommandTable.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;
using Pbx2PbxDlg = CPbx2PbxDlg;

// Runs the real dialog offscreen and works its controls, while the simulated exchanges answer or
// are kept silent to hold a copy at a chosen step. The first test opens it through its command row
// and the modal run, acting from a timer; the others build it directly, call OnInitDialog and
// show, and let qWaitFor turn the event loop. In each, OK becomes enabled once the standby
// versions are read, so the tests wait for that before clicking it. Message boxes land in the
// bridge's list instead of on the screen.
const std::string kRemoteStandby = "Q301ZB470R /1.05";

// Brings up the local link first and the relayed connection over it, then gives the exchanges
// their versions. No dialog is made here, so a test can still load a language file or spoil a
// version before opening one.
class Pbx2PbxDlgTest : public WithRelayedConnection<FrameFixture> {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    Fast(50);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    ASSERT_TRUE(ConnectRelayed());
    std::vector<uint8_t> system(0x280000);
    // The shifted term makes repeated blocks differ: byte 0 is 0 and byte 4096 is 20480 + 1,
    // stored as 1. A copy with blocks out of place would therefore fail the comparison.
    for (size_t i = 0; i < system.size(); ++i)
      system[i] = static_cast<uint8_t>(i * 5 + (i >> 12));
    // Only the remote standby gets this image, as it is the system the first test copies into the
    // local standby.
    sim.SetRemoteSoftwareSystem(2, system);
    sim.SetRemoteSystemVersion(2, kRemoteStandby);
    sim.SetSystemVersion(1, "Q301ZB470  /1.20");
    sim.SetSystemVersion(2, "Q301ZB470  /1.10");
    // Has to be in place before a dialog opens, since the tests read the boxes from gui.
    SetUiBridge(&gui);
    // RunDialogClass finds the dialog by its class name, so the classes must be registered before
    // the command test runs.
    zbtest::RegisterAfresh(RegisterSoftwareDialogs);
  }
  void TearDown() override {
    // Lets Qt deliver what is still queued while the link and the simulator exist; the base class
    // takes them down next.
    QApplication::processEvents();
    FrameFixture::TearDown();
  }
  static QRadioButton* Radio(const Pbx2PbxDlg& dlg, int id) { return dlg.Controls().radio(id); }
  static bool Enabled(const Pbx2PbxDlg& dlg, int id) {
    return dlg.Controls().control(id)->isEnabled();
  }
  static QString Text(const Pbx2PbxDlg& dlg, int id) { return dlg.Controls().controlText(id); }

  // Declared before the other members, so it is constructed ahead of them and destroyed after
  // them.
  WithQtApp m_app;
  FrameBridge gui;
  TempFolder dir;
};

// The copy runs from remote to local, so the answers come from both sides: the mode answer from
// the local exchange as kind 1, the copy answer relayed as kind 3.
TEST_F(Pbx2PbxDlgTest, TheRemoteStandbyCopiedThroughTheCommand) {
  // The section leaves out a key on purpose, to show that a section which is present gives an
  // empty text for it, while a language without the section keeps the template's texts.
  ASSERT_EQ(frame.LoadLanguageFile(dir.write("German.LNG", "BEGIN\tPBX2PBX\r\n"
                                                           "\tTitle\t\"Von Anlage zu Anlage\"\r\n"
                                                           "\tOrigin\t\"Quelle\"\r\n"
                                                           "\tSystemSelect\t\"System\"\r\n"
                                                           "\tAct\t\"Aktiv\"\r\n"
                                                           "\tStandby\t\"Reserve\"\r\n"
                                                           "\tPBXSelect\t\"Anlage\"\r\n"
                                                           "\tLocalPBX\t\"Nahe Anlage\"\r\n"
                                                           "\tRemotePBX\t\"Ferne Anlage\"\r\n"
                                                           "\tDestination\t\"Ziel\"\r\n"
                                                           "\tSystem\t\"System\"\r\n"
                                                           "\tOk\t\"Los\"\r\n"
                                                           "\tCancel\t\"Abbruch\"\r\n"
                                                           "\tLocal\t\"Hier\"\r\n"
                                                           "\tRemote\t\"Dort\"\r\n"
                                                           "END\r\n")),
            0);
  // Shows that the timer's function found the dialog. A failed ASSERT inside the lambda leaves
  // only the lambda, not the test.
  bool acted = false;
  // Queued before the dialog is run, because RunDialogClass returns only when the dialog has
  // ended; the timer fires inside its modal loop.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<Pbx2PbxDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    acted = true;
    EXPECT_EQ(dlg->windowTitle(), "Von Anlage zu Anlage");
    EXPECT_EQ(Text(*dlg, Pbx2PbxDlg::IDC_REMOTE_PBX), "Ferne Anlage");
    EXPECT_EQ(Text(*dlg, Pbx2PbxDlg::IDC_ORIGIN), "Quelle");
    EXPECT_EQ(Text(*dlg, Pbx2PbxDlg::IDC_DEST_PBX), "") << "a missing key gives an empty text";
    EXPECT_EQ(Text(*dlg, Pbx2PbxDlg::IDC_DEST_EXCHANGE), "Dort") << "the origin is local at start";
    EXPECT_EQ(Text(*dlg, Pbx2PbxDlg::IDC_PERCENT), "0 %");
    auto* ok = dlg->Controls().button(Pbx2PbxDlg::IDC_OK);
    // OK stays disabled until both standby versions have been read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 10000));
    Radio(*dlg, Pbx2PbxDlg::IDC_REMOTE_PBX)->click();
    EXPECT_EQ(Text(*dlg, Pbx2PbxDlg::IDC_DEST_EXCHANGE), "Hier");
    // The standby choice is open for the remote exchange, since its version 1.05 is valid.
    ASSERT_TRUE(Enabled(*dlg, Pbx2PbxDlg::IDC_STANDBY));
    Radio(*dlg, Pbx2PbxDlg::IDC_STANDBY)->click();
    // Silence stops the answers, not the work: the simulator still records and carries out what it
    // receives, which is why the copied system can be compared at the end.
    sim.SetSilent(true); // the copy stays under way
    // Drops the version reads, so the counts 1, 2 and 3 below are the three requests of the copy.
    sim.ClearRequests();
    ok->click();
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(Enabled(*dlg, Pbx2PbxDlg::IDC_CANCEL));
    EXPECT_EQ(Text(*dlg, Pbx2PbxDlg::IDC_PERCENT), "<10035>");
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() == 1; }, 10000));
    // Played by hand as the local destination; the copy request goes out only after this answer.
    sim.SendRaw(CZbSim::MakeFrame(1, CMD_MAINTENANCE_MODE, 'r', {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() == 2; }, 10000));
    sim.SendProgress({0, 0, 3, 0, 4});
    auto* bar = dlg->Controls().progress(Pbx2PbxDlg::IDC_PROGRESS);
    // 3 of a total of 4 moves the bar to 75.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 75; }, 10000));
    EXPECT_EQ(Text(*dlg, Pbx2PbxDlg::IDC_PERCENT), "75 %");
    // The copy is under way, so these clicks must be undone: the buttons go back to remote and
    // standby, and the destination text stays local.
    Radio(*dlg, Pbx2PbxDlg::IDC_LOCAL_PBX)->click();
    Radio(*dlg, Pbx2PbxDlg::IDC_ACT)->click();
    EXPECT_TRUE(Radio(*dlg, Pbx2PbxDlg::IDC_REMOTE_PBX)->isChecked())
        << "the running copy's choice stays";
    EXPECT_TRUE(Radio(*dlg, Pbx2PbxDlg::IDC_STANDBY)->isChecked());
    EXPECT_EQ(Text(*dlg, Pbx2PbxDlg::IDC_DEST_EXCHANGE), "Hier");
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(dlg->grab().save(QString::fromStdString((out / "CPbx2PbxDlg.png").string())));
    // Answers are switched on again before the copy is answered, so the simulator itself replies
    // to the mode-off request that follows, and that reply closes the dialog.
    sim.SetSilent(false);
    sim.SendRaw(CZbSim::MakeFrame(3, CMD_COPY_SOFTWARE, 0, {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() == 3; }, 10000));
  });
  // The class name comes from the command table, so the test also covers the command being bound
  // to this dialog.
  const CCommandRow* row = FindCommandRow(ID_SOFT_PBX_TO_PBX);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->kind, CommandKind::RunDialog);
  // Blocks until the dialog ends; the steps queued above run during this call.
  EXPECT_EQ(RunDialogClass(row->className), ID_OK) << "closed by the answer to 25 0";
  EXPECT_TRUE(acted);
  EXPECT_TRUE(gui.boxes.empty());
  const auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // Without the two leading bytes and the trailing one, the second request is the copy at the
  // remote origin: 2 for the remote exchange, 2 for its standby system.
  EXPECT_EQ(std::vector<uint8_t>(requests[1].begin() + 2, requests[1].end() - 1),
            (std::vector<uint8_t>{ADDR_REMOTE, CMD_COPY_SOFTWARE, 2, 2}));
  EXPECT_TRUE(sim.SoftwareSystem(2) == sim.RemoteSoftwareSystem(2))
      << "the local standby holds the remote standby system";
  EXPECT_FALSE(sim.InMaintenanceMode());
}

// Two independent cases on one dialog: first the radio buttons with an unusable remote standby,
// then a refusal that leaves the dialog open for another try.
TEST_F(Pbx2PbxDlgTest, AnInvalidRemoteStandbyAndARefusedMaintenanceMode) {
  sim.SetRemoteSystemVersion(2, "Q301ZB470R /x.xx");
  Pbx2PbxDlg dlg;
  // The dialog is not run modally here, so the test calls this itself; it sets the texts and
  // starts the version reading that later enables OK.
  dlg.OnInitDialog();
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "from PBX to PBX") << "the template's texts without the section";
  EXPECT_EQ(Text(dlg, Pbx2PbxDlg::IDC_DEST_EXCHANGE), "Remote");
  EXPECT_EQ(Text(dlg, Pbx2PbxDlg::IDC_DEST_STANDBY), "Standby");
  EXPECT_TRUE(Radio(dlg, Pbx2PbxDlg::IDC_LOCAL_PBX)->isChecked());
  EXPECT_TRUE(Radio(dlg, Pbx2PbxDlg::IDC_ACT)->isChecked());
  auto* ok = dlg.Controls().button(Pbx2PbxDlg::IDC_OK);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 10000));
  ASSERT_TRUE(Enabled(dlg, Pbx2PbxDlg::IDC_STANDBY)) << "the local standby version is valid";
  // Standby is picked while the origin is still local and allowed, so the move to the remote
  // exchange has a choice to take back.
  Radio(dlg, Pbx2PbxDlg::IDC_STANDBY)->click();
  Radio(dlg, Pbx2PbxDlg::IDC_REMOTE_PBX)->click();
  EXPECT_FALSE(Enabled(dlg, Pbx2PbxDlg::IDC_STANDBY));
  EXPECT_TRUE(Radio(dlg, Pbx2PbxDlg::IDC_ACT)->isChecked()) << "falls back to Act";
  EXPECT_EQ(Text(dlg, Pbx2PbxDlg::IDC_DEST_EXCHANGE), "Local");
  Radio(dlg, Pbx2PbxDlg::IDC_LOCAL_PBX)->click();
  EXPECT_TRUE(Enabled(dlg, Pbx2PbxDlg::IDC_STANDBY));
  EXPECT_EQ(Text(dlg, Pbx2PbxDlg::IDC_DEST_EXCHANGE), "Remote");

  // Counts from here, so it hits the first request of the copy and not the version reads already
  // done.
  sim.SetFault(1, SIM_FAULT_REFUSE, 0); // status 0 to 25 'r'
  ok->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !gui.boxes.empty(); }, 10000));
  EXPECT_EQ(gui.boxes, (std::vector<std::string>{"<10101>"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 10000));
  EXPECT_TRUE(Enabled(dlg, Pbx2PbxDlg::IDC_CANCEL));
  EXPECT_TRUE(dlg.isVisible()) << "never closed as if the copy were done";
  // After the refusal no copy is running, so Escape is a plain cancel.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Result(), ID_CANCEL);
}

// The exchanges fall silent at one request of a copy from the local active system into the
// remote standby; the dialog waits, Escape or the close box ends it, and 25 0 goes out once to
// the destination before it closes.
class Pbx2PbxDlgSilence : public Pbx2PbxDlgTest,
                          public ::testing::WithParamInterface<SilentCase> {};

// Holds the copy at one request, leaves the dialog and checks that the remote destination is
// released whatever step was reached.
TEST_P(Pbx2PbxDlgSilence, EscapeOrTheCloseBoxEndsTheWait) {
  const SilentCase& c = GetParam();
  Pbx2PbxDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  auto* ok = dlg.Controls().button(Pbx2PbxDlg::IDC_OK);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 10000));
  // The counts below must start with the copy, without the version reads.
  sim.ClearRequests();
  // Set just before the click, so that OK could still be enabled by answered reads. For the
  // leaving case the second maintenance mode request is the mode-off one, as the first is the
  // mode-on.
  sim.SetSilentFrom(c.command, c.nth);
  ok->click();
  // The request the exchanges fall silent at has arrived.
  ASSERT_TRUE(QTest::qWaitFor([&] { return CountRequests(sim, c.command) == c.nth; }, 10000));
  // In the leaving case the simulator may already have carried out the unanswered mode-off
  // request, so the mode is not required there.
  EXPECT_TRUE(sim.RemoteInMaintenanceMode() || c.nth == 2);
  // The button gives no way out during a copy; Escape and the close box still work, and Leave uses
  // one of them.
  EXPECT_FALSE(Enabled(dlg, Pbx2PbxDlg::IDC_CANCEL));
  Leave(c, dlg);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Result(), ID_CANCEL);
  // The dialog is already closed when the request reaches the simulator, so the count is waited
  // for. Only requests with parameter 0 count, not the mode-on with 'r'.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return CountRequests(sim, CMD_MAINTENANCE_MODE, 0) == c.modeOffs; }, 10000));
  const auto last = sim.Requests().back();
  EXPECT_EQ(std::vector<uint8_t>(last.begin() + 2, last.end() - 1),
            (std::vector<uint8_t>{ADDR_REMOTE, CMD_MAINTENANCE_MODE, 0}))
      << "to the destination";
  EXPECT_FALSE(sim.RemoteInMaintenanceMode());
  EXPECT_TRUE(gui.boxes.empty());
}

// The last number is the expected total of mode-off requests. It is 1 where the copy had not sent
// its own yet, and 2 for leaving, where the unanswered one is followed by another on Escape. The
// true marks the case left by the close box.
INSTANTIATE_TEST_SUITE_P(
    Phases, Pbx2PbxDlgSilence,
    ::testing::Values(SilentCase{"maintenance_mode", CMD_MAINTENANCE_MODE, 1, false, 1},
                      SilentCase{"maintenance_mode_close_box", CMD_MAINTENANCE_MODE, 1, true, 1},
                      SilentCase{"copy", CMD_COPY_SOFTWARE, 1, false, 1},
                      SilentCase{"leaving", CMD_MAINTENANCE_MODE, 2, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
