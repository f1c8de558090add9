// The software copy dialog offscreen, opened through its command: a copy with the systems shown
// again, OK closing, and its picture; Escape and the close box leaving a silent exchange, with
// the exchange taken out of maintenance mode.
#include "maintenance/software/ui/SoftwareCopyDlg.h"
#include "maintenance/software/ui/SoftwareDialogs.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/maintenance/software/SilentExchange.h"
#include "tests/support/CommandTable.h"
#include "tests/support/QtApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

// Drives the dialog through real widgets and real waits, with the simulated exchange answering or
// held back. The first test opens it modally by its command row, so its steps run from a timer
// inside the modal loop; the others build the dialog directly, call OnInitDialog and then show it.
// OK becomes enabled once the systems are read, so the tests wait for that before they start a
// copy, and the requests counted by the simulator tell how far the copy has come.
class SoftwareCopyDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    Fast(50);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    sim.SetSystemVersion(1, "Q301ZB470  /1.20");
    sim.SetSystemVersion(2, "Q301ZB470  /1.00");
    zbtest::RegisterAfresh(RegisterSoftwareDialogs);
  }
  void TearDown() override {
    // Events still queued for a closed dialog are delivered while the simulator and the frame of
    // the base fixture still exist.
    QApplication::processEvents();
    FrameFixture::TearDown();
  }

  WithQtApp m_app;
  FrameBridge gui;
};

TEST_F(SoftwareCopyDlgTest, ACopyThroughTheCommand) {
  bool acted = false;
  // RunDialogClass blocks below until the dialog closes, so the steps are queued first and run
  // once its event loop turns. A failed ASSERT in here leaves only the lambda, which is why acted
  // is checked at the end.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CSoftwareCopyDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    acted = true;
    auto* ok = dlg->Controls().button(CSoftwareCopyDlg::IDC_OK);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 10000));
    EXPECT_EQ(dlg->Controls().controlText(CSoftwareCopyDlg::IDC_STATE1), "Standby");
    sim.SetSilent(true); // the copy stays under way
    ok->click();
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(dlg->Controls().button(CSoftwareCopyDlg::IDC_CANCEL)->isEnabled());
    // Three requests read the systems on opening; the fourth asks for maintenance mode. It stays
    // unanswered until the next line answers it by hand, and the copy request then makes five.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() == 4; }, 10000));
    sim.SendRaw(CZbSim::MakeFrame(1, CMD_MAINTENANCE_MODE, 'r', {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() == 5; }, 10000));
    // The last four bytes are two counts, high byte first: 30 done of 40, so the bar must reach 30
    // * 100 / 40 = 75.
    sim.SendProgress({0, 0, 30, 0, 40});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dlg->Controls().progress(CSoftwareCopyDlg::IDC_PROGRESS)->value() == 75; },
        10000));
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(dlg->grab().save(QString::fromStdString((out / "CSoftwareCopyDlg.png").string())));
    // Answers are needed again before the copy is acknowledged: the requests that follow it, 25 0
    // and the new reading of the systems, must be answered or OK would not come back.
    sim.SetSilent(false);
    sim.SendRaw(CZbSim::MakeFrame(1, CMD_COPY_SOFTWARE, 0, {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 10000));
    EXPECT_EQ(dlg->Controls().controlText(CSoftwareCopyDlg::IDC_PERCENT), "<10058>");
    // After a finished copy OK closes the dialog instead of starting another, which lets
    // RunDialogClass return ID_OK.
    QTest::keyClick(dlg, Qt::Key_Return);
  });
  const CCommandRow* row = FindCommandRow(ID_SOFT_COPY);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->kind, CommandKind::RunDialog);
  EXPECT_EQ(RunDialogClass(row->className), ID_OK);
  EXPECT_TRUE(acted);
  EXPECT_TRUE(gui.boxes.empty());
  EXPECT_FALSE(sim.InMaintenanceMode());
}

TEST_F(SoftwareCopyDlgTest, EscapeClosesItWhenNoCopyRuns) {
  CSoftwareCopyDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Software Copy");
  // There is no wait for the systems here: Cancel is available from the opening on, so Escape
  // works while they are still being read.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Result(), ID_CANCEL);
}

// The exchange falls silent at one request of the copy; the dialog waits, Escape or the close box
// ends it, and 25 0 goes out once before it closes.
class SoftwareCopyDlgSilence : public SoftwareCopyDlgTest,
                               public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SoftwareCopyDlgSilence, EscapeOrTheCloseBoxEndsTheWait) {
  const SilentCase& c = GetParam();
  CSoftwareCopyDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  auto* ok = dlg.Controls().button(CSoftwareCopyDlg::IDC_OK);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 10000));
  // Forgets the requests of the opening, so the counts below cover only what OK sets off.
  sim.ClearRequests();
  sim.SetSilentFrom(c.command, c.nth);
  ok->click();
  // The request the exchange falls silent at has arrived.
  ASSERT_TRUE(QTest::qWaitFor([&] { return CountRequests(sim, c.command) == c.nth; }, 10000));
  // The Cancel button stays disabled during the wait, yet Escape and the close box must still get
  // out.
  EXPECT_FALSE(dlg.Controls().button(CSoftwareCopyDlg::IDC_CANCEL)->isEnabled());
  Leave(c, dlg);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Result(), ID_CANCEL);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return CountRequests(sim, CMD_MAINTENANCE_MODE, 0) == c.modeOffs; }, 10000));
  EXPECT_EQ(sim.Requests().back()[3], CMD_MAINTENANCE_MODE);
  EXPECT_FALSE(sim.InMaintenanceMode());
  EXPECT_TRUE(gui.boxes.empty());
}

// The number after the command says which of its requests goes unanswered, the flag picks the
// close box over Escape, and the last number is the total of 25 0 requests. In "leaving" the
// second maintenance mode request is the copy's own 25 0; closing sends another, which makes 2.
INSTANTIATE_TEST_SUITE_P(
    Phases, SoftwareCopyDlgSilence,
    ::testing::Values(SilentCase{"maintenance_mode", CMD_MAINTENANCE_MODE, 1, false, 1},
                      SilentCase{"copy", CMD_COPY_SOFTWARE, 1, false, 1},
                      SilentCase{"copy_close_box", CMD_COPY_SOFTWARE, 1, true, 1},
                      SilentCase{"leaving", CMD_MAINTENANCE_MODE, 2, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
