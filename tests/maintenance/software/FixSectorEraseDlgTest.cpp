// The fix sector erase dialog offscreen through its registered class: No, Escape and the close
// box send nothing, Yes runs the erase and the dialog closes with OK, No leaves a silent
// exchange; its picture.
#include "maintenance/software/ui/FixSectorEraseDlg.h"
#include "maintenance/software/ui/SoftwareDialogs.h"
#include "shell/DialogRegistry.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/support/CommandTable.h"
#include "tests/support/QtApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

class FixSectorEraseDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    zbtest::RegisterAfresh(RegisterSoftwareDialogs);
  }
  void TearDown() override {
    QApplication::processEvents();
    FrameFixture::TearDown();
  }
  // Runs the registered dialog; act(dialog) runs once it shows.
  int Run(const std::function<void(CFixSectorEraseDlg&)>& act) {
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<CFixSectorEraseDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      act(*dlg);
    });
    return RunDialogClass("CFixSectorEraseDlg");
  }

  WithQtApp m_app;
  FrameBridge gui;
};

TEST_F(FixSectorEraseDlgTest, NoSendsNothing) {
  EXPECT_EQ(
      Run([&](CFixSectorEraseDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Fix Sector Erase");
        EXPECT_EQ(dlg.Controls().controlText(CFixSectorEraseDlg::IDC_TEXT), "FIX SECTOR ERASE OK?");
        const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
        std::filesystem::create_directories(out);
        EXPECT_TRUE(
            dlg.grab().save(QString::fromStdString((out / "CFixSectorEraseDlg.png").string())));
        dlg.Controls().button(CFixSectorEraseDlg::IDC_NO)->click();
      }),
      ID_CANCEL);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

// Escape and the close box end it as No does.
TEST_F(FixSectorEraseDlgTest, EscapeAndTheCloseBoxSendNothing) {
  const std::pair<const char*, std::function<void(CFixSectorEraseDlg&)>> ways[] = {
      {"escape", [](CFixSectorEraseDlg& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); }},
      {"close_box", [](CFixSectorEraseDlg& dlg) { dlg.close(); }}};
  for (const auto& [name, leave] : ways) {
    const int result = Run([&](CFixSectorEraseDlg& dlg) {
      leave(dlg);
      EXPECT_FALSE(dlg.isVisible()) << name;
      if (dlg.isVisible())
        dlg.EndDialog(ID_OK); // not left: the run ends all the same, with OK
    });
    EXPECT_EQ(result, ID_CANCEL) << name;
  }
  EXPECT_EQ(sim.RequestCount(), 0u);
  EXPECT_EQ(frame.current, CONN_LOCAL);
}

TEST_F(FixSectorEraseDlgTest, YesErasesAndClosesWithOk) {
  EXPECT_EQ(Run([&](CFixSectorEraseDlg& dlg) {
              dlg.Controls().button(CFixSectorEraseDlg::IDC_YES)->click();
              EXPECT_FALSE(dlg.Controls().button(CFixSectorEraseDlg::IDC_YES)->isEnabled());
              QTest::keyClick(&dlg, Qt::Key_Return); // a second Yes: nothing
            }),
            ID_OK);
  EXPECT_EQ(sim.FixSectorErases(), 1);
  EXPECT_EQ(frame.current, CONN_NONE);
}

// Nothing is timed or repeated: an exchange that falls silent at the erase leaves the dialog
// waiting, and No ends it.
TEST_F(FixSectorEraseDlgTest, NoLeavesAnEraseThatIsNeverAnswered) {
  sim.SetSilentFrom(CMD_ERASE);
  EXPECT_EQ(Run([&](CFixSectorEraseDlg& dlg) {
              dlg.Controls().button(CFixSectorEraseDlg::IDC_YES)->click();
              ASSERT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() == 2; }, 20000));
              EXPECT_TRUE(dlg.Controls().button(CFixSectorEraseDlg::IDC_NO)->isEnabled());
              dlg.Controls().button(CFixSectorEraseDlg::IDC_NO)->click();
            }),
            ID_CANCEL);
  EXPECT_EQ(frame.current, CONN_LOCAL);
}

} // namespace
