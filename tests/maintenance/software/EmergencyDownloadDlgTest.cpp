// The emergency download dialog offscreen: its texts and file filter, and a run through the
// port settings dialog's caller (RunEmergencyDownload) into the simulated exchange's boot mode,
// with the keys that do nothing meanwhile; its picture.
#include "maintenance/software/ui/EmergencyDownloadDlg.h"
#include "link/CommLink.h"
#include "link/CommParam.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/software/ui/RomSoftFile.h"
#include "maintenance/software/ui/SoftwareDialogs.h"
#include "shell/DialogRegistry.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/maintenance/software/DownloadTestSupport.h"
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

using EmergencyDlg = CEmergencyDownloadDlg;

// Runs the real dialog on Qt's event loop against the simulated exchange in boot mode. Unlike the
// state machine tests, nothing here steps the timers by hand: whatever waits for progress must let
// Qt process events.
class EmergencyDownloadDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    Fast(50);
    frame.current = frame.requested = CONN_NONE;
    sim.SetBootMode(true);
    file = dir.file("soft.s");
    RomFileBuilder b;
    // 2500 patterned bytes from 0x010000 plus the version text at its fixed address; the file
    // label is later expected to show that version.
    b.Run(0x010000, Bytes(2500, 9, 5)).Record(kRomVersionAddress, TextBytes(kSoftVersion));
    writeFile(file, b.Text());
    zbtest::RegisterAfresh(RegisterSoftwareDialogs);
  }
  void TearDown() override {
    // Events still queued are delivered while the frame and the link exist, before the base
    // fixture takes them down.
    QApplication::processEvents();
    FrameFixture::TearDown();
  }
  static bool Enabled(EmergencyDlg& dlg, int id) { return dlg.Controls().button(id)->isEnabled(); }
  // QAbstractButton::click() has no effect on a disabled button, so a click also shows whether the
  // button is locked.
  static void Click(EmergencyDlg& dlg, int id) { dlg.Controls().button(id)->click(); }

  // Declared first, so the application is constructed before the other members and destroyed after
  // them.
  WithQtApp m_app;
  FrameBridge gui;
  TempFolder dir;
  std::string file;
};

TEST_F(EmergencyDownloadDlgTest, TextsComeFromTheSectionAndTheTemplateStaysWithoutIt) {
  // A reader and image of the test's own hold no file, which keeps Start disabled whatever other
  // tests have loaded.
  CRomSoftReader reader;
  CRomImage image;
  {
    EmergencyDlg dlg(reader, image);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Emergency DownLoad");
    EXPECT_EQ(dlg.Controls().controlText(EmergencyDlg::IDC_FILE_LOAD), "File Load");
    EXPECT_NE(dlg.Controls().progress(EmergencyDlg::IDC_PROGRESS), nullptr);
    EXPECT_EQ(RomSoftFileFilter(true), "Rom Soft (*.s)") << "with the leading blank";
    EXPECT_FALSE(Enabled(dlg, EmergencyDlg::IDC_START)) << "no image read yet";
    EXPECT_TRUE(Enabled(dlg, EmergencyDlg::IDC_CANCEL));
  }
  // The section gives only Title and Start, so Cancel shows what happens to a key missing from a
  // section that exists.
  ASSERT_EQ(frame.LoadLanguageFile(dir.write("German.LNG", "BEGIN\tEmergencyDownload\r\n"
                                                           "\tTitle\t\"Notfall-Laden\"\r\n"
                                                           "\tStart\t\"Los\"\r\n"
                                                           "END\r\n")),
            0);
  EmergencyDlg dlg(reader, image);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "Notfall-Laden");
  EXPECT_EQ(dlg.Controls().controlText(EmergencyDlg::IDC_START), "Los");
  EXPECT_EQ(dlg.Controls().controlText(EmergencyDlg::IDC_CANCEL), "")
      << "a missing key gives an empty text";
}

TEST_F(EmergencyDownloadDlgTest, ARunFromThePortSettingsEndsWithTheDialogClosingByItself) {
  {
    // The file is read by an earlier dialog: the program-wide reader and image keep it.
    EmergencyDlg first;
    first.OnInitDialog();
    // Stands in for the file picker, so the click gets its path without a second modal window.
    first.m_chooseFile = [this] { return file; };
    Click(first, EmergencyDlg::IDC_FILE_LOAD);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Enabled(first, EmergencyDlg::IDC_FILE_LOAD); }, 10000));
    EXPECT_EQ(first.Controls().controlText(EmergencyDlg::IDC_STATUS), "File Load End !");
    EXPECT_EQ(first.Controls().controlText(EmergencyDlg::IDC_FILE_NAME),
              QString::fromStdString(file + "\n" + kSoftVersion));
  }
  DeleteCommLink();
  gui.boxes.clear();
  bool checked = false;
  // RunEmergencyDownload blocks until the dialog closes, so the script is queued first and runs
  // inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<EmergencyDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(Enabled(*dlg, EmergencyDlg::IDC_START));
    Click(*dlg, EmergencyDlg::IDC_START);
    EXPECT_FALSE(Enabled(*dlg, EmergencyDlg::IDC_CANCEL));
    QTest::keyClick(dlg, Qt::Key_Escape);
    Click(*dlg, EmergencyDlg::IDC_CANCEL);
    dlg->close();
    EXPECT_TRUE(dlg->isVisible()) << "Cancel, Escape and the close box do nothing meanwhile";
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
    std::filesystem::create_directories(out);
    // Waiting for progress above zero puts the picture in the middle of the run; the wait keeps
    // the event loop turning, so the download goes on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dlg->Controls().progress(EmergencyDlg::IDC_PROGRESS)->value() > 0; }, 20000));
    EXPECT_TRUE(
        dlg->grab().save(QString::fromStdString((out / "CEmergencyDownloadDlg.png").string())));
    // A failed ASSERT leaves only the lambda, so the flag tells the test body that the script got
    // to its end.
    checked = true;
  });
  RunEmergencyDownload(0);
  EXPECT_TRUE(checked);
  EXPECT_EQ(gui.boxes, (std::vector<std::string>{"<10029>"}));
  // The dialog can close before the exchange has acted on the restart, so leaving boot mode is
  // waited for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sim.InBootMode(); }, 20000));
  EXPECT_EQ(sim.LastRestartCode(), 2);
  auto active = sim.SoftwareSystem(sim.ActiveSystem());
  // The dialogs built without arguments share theRomImage; the comparison starts at kRomSendStart,
  // leaving out the bytes below it.
  EXPECT_TRUE(std::equal(active.begin() + kRomSendStart, active.end(),
                         theRomImage.Buffer() + kRomSendStart));
}

} // namespace
