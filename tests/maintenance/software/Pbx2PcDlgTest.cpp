// The upload dialog offscreen: its texts and filter, an upload of the standby system chosen with
// the radio group, the keys that do nothing, Cancel, and its picture.
#include "maintenance/software/ui/Pbx2PcDlg.h"
#include "maintenance/RomImage.h"
#include "maintenance/SRecordWriter.h"
#include "maintenance/software/ui/SoftwareDialogs.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/support/CommandTable.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include <QEventLoop>
#include <QTimer>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

// Fixture for the upload dialog on a simulated exchange reached over a local connection. Tests
// build the dialog as a local, work it through its own controls and read the outcome from the
// dialog, from gui.boxes and from the simulator's request record. Such locals are gone before the
// fixture's members, and m_app, declared first, outlives gui and dir.
class Pbx2PcDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    Fast(50);
    // The connection is declared by hand instead of through a login; current and requested must
    // agree on local before the link is asked for.
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
  }
  bool Enabled(CPbx2PcDlg& dlg, int id) { return dlg.Controls().button(id)->isEnabled(); }
  void Click(CPbx2PcDlg& dlg, int id) { dlg.Controls().button(id)->click(); }

  WithQtApp m_app;
  FrameBridge gui;
  TempFolder dir;
};

// Runs the event loop until pred holds, looking at it every millisecond (QTest::qWaitFor sleeps
// 10 ms between its looks, which would pace the 5120 requests of an upload).
bool WaitFor(const std::function<bool()>& pred, int limitMs = 120000) {
  // A local loop lets timers and the upload run on this thread; pred is only called from here, so
  // it may read the dialog without locking.
  QEventLoop loop;
  QTimer look;
  look.setInterval(1);
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (pred())
      loop.quit();
  });
  // With the loop as its context, the limit timer cannot fire into a loop that is already gone
  // when pred held early.
  QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
  look.start();
  if (!pred())
    loop.exec();
  // Asked once more because the loop also ends at the limit; a timeout thus gives false.
  return pred();
}

TEST_F(Pbx2PcDlgTest, TextsComeFromTheSectionAndTheTemplateStaysWithoutIt) {
  {
    // The inner scope destroys this dialog before the language file is loaded, so its template
    // texts cannot mix with the second dialog's.
    CPbx2PcDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "from PBX to PC");
    EXPECT_EQ(dlg.Controls().controlText(CPbx2PcDlg::IDC_SELECT_FILE), "Select File");
    EXPECT_EQ(dlg.Controls().controlText(CPbx2PcDlg::IDC_STATUS), "<10033>");
    EXPECT_EQ(dlg.Controls().controlText(CPbx2PcDlg::IDC_FILE_NAME), "") << "the empty path";
    EXPECT_FALSE(Enabled(dlg, CPbx2PcDlg::IDC_START));
    EXPECT_TRUE(dlg.Controls().radio(CPbx2PcDlg::IDC_ACT)->isChecked());
    EXPECT_EQ(CPbx2PcDlg::FileFilter(), "Rom Soft(*.s)");
  }
  // The section holds three keys only. A missing section leaves the template's texts, but a
  // present section without a key blanks that control.
  ASSERT_EQ(frame.LoadLanguageFile(dir.write("German.LNG", "BEGIN\tPBX2PC\r\n"
                                                           "\tTitle\t\"Von der Anlage\"\r\n"
                                                           "\tStandby\t\"Reserve\"\r\n"
                                                           "\tOk\t\"Los\"\r\n"
                                                           "END\r\n"
                                                           "BEGIN\tFileSelect\r\n"
                                                           "\tRomSoft\t\"Programm\"\r\n"
                                                           "END\r\n")),
            0);
  CPbx2PcDlg dlg;
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "Von der Anlage");
  EXPECT_EQ(dlg.Controls().controlText(CPbx2PcDlg::IDC_STANDBY), "Reserve");
  EXPECT_EQ(dlg.Controls().controlText(CPbx2PcDlg::IDC_START), "Los");
  EXPECT_EQ(dlg.Controls().controlText(CPbx2PcDlg::IDC_SYSTEM_SELECT), "")
      << "a missing key gives an empty text";
  // The filter is the RomSoft text with the pattern appended: "Programm" gives "Programm(*.s)".
  EXPECT_EQ(CPbx2PcDlg::FileFilter(), "Programm(*.s)");
}

TEST_F(Pbx2PcDlgTest, TheStandbySystemChosenWithTheRadioIsSavedAndTheKeysDoNothing) {
  std::vector<uint8_t> standby(kRomSize, 0xFF);
  // One mark at the start of each 4 KiB: 0x0000 gets 0, 0x1000 gets 1. The cast keeps the low
  // eight bits, so the marks repeat after 1 MiB.
  for (uint32_t a = 0; a < kRomSize; a += 4096)
    standby[a] = static_cast<uint8_t>(a >> 12);
  const std::string version = "Q301ZB470  /0.90";
  std::copy(version.begin(), version.end(), standby.begin() + kRomVersionAddress);
  sim.SetSoftwareSystem(2, standby);
  const std::string path = dir.file("standby.s");

  CPbx2PcDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  // Must be set before the click on Select File, which takes its path from this hook.
  dlg.m_chooseFile = [&] { return path; };
  Click(dlg, CPbx2PcDlg::IDC_SELECT_FILE);
  EXPECT_EQ(dlg.Controls().controlText(CPbx2PcDlg::IDC_FILE_NAME), QString::fromStdString(path));
  EXPECT_EQ(dlg.Controls().controlText(CPbx2PcDlg::IDC_STATUS), "<10051>");
  ASSERT_TRUE(Enabled(dlg, CPbx2PcDlg::IDC_START));
  dlg.Controls().radio(CPbx2PcDlg::IDC_STANDBY)->click();
  EXPECT_EQ(dlg.SystemChoice(), CPbx2PcUpload::SYSTEM_STANDBY);
  Click(dlg, CPbx2PcDlg::IDC_START);
  // Checked straight after the click, before WaitFor lets the upload go on.
  EXPECT_FALSE(Enabled(dlg, CPbx2PcDlg::IDC_START));
  EXPECT_FALSE(Enabled(dlg, CPbx2PcDlg::IDC_SELECT_FILE));
  // A plain QDialog would reject on Escape and on close(); here the running upload has to survive
  // both, and Return as well.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  QTest::keyClick(&dlg, Qt::Key_Return);
  dlg.close();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.Upload().IsRunning());
  // Waits for progress so that the picture shows an upload under way, not an empty bar.
  ASSERT_TRUE(
      WaitFor([&] { return dlg.Controls().progress(CPbx2PcDlg::IDC_PROGRESS)->value() >= 500; }));
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(dlg.grab().save(QString::fromStdString((out / "CPbx2PcDlg.png").string())));
  ASSERT_TRUE(WaitFor([&] { return !gui.boxes.empty(); }));
  EXPECT_EQ(gui.boxes, (std::vector<std::string>{"<10053>"}));
  EXPECT_FALSE(dlg.isVisible()) << "closed with OK after the upload";
  EXPECT_EQ(dlg.Result(), ID_OK);
  const std::string text = readFile(path);
  // rfind with position 0 tests the beginning only. In the second record 14 is the byte count,
  // 000000 the address, 00 the mark at address 0 and FF the fill.
  EXPECT_EQ(text.rfind("S00600004844521B\r\nS21400000000FFFFFF", 0), 0u) << "rebased to 000000";
  EXPECT_NE(text.find("CK"), std::string::npos);
  // Parameters start at byte 4: a two-byte count, then a four-byte address with the high byte
  // first. 0x00400000 therefore puts 0x40 into byte 7.
  EXPECT_EQ(sim.Requests().front()[7], 0x40) << "read at 0x400000";
}

TEST_F(Pbx2PcDlgTest, CancelClosesTheIdleDialogThroughItsRegisteredClass) {
  bool ran = false;
  // Queued before the dialog opens, since DoModal blocks; the lambda runs inside the dialog's own
  // event loop.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CPbx2PcDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    ran = true;
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    dlg->Controls().button(CPbx2PcDlg::IDC_CANCEL)->click();
  });
  RegisterDialogClass("CPbx2PcDlg", [] {
    CPbx2PcDlg dlg;
    return dlg.DoModal();
  });
  EXPECT_EQ(RunDialogClass("CPbx2PcDlg"), ID_CANCEL);
  // Without this a lambda that never got hold of the dialog could go unnoticed.
  EXPECT_TRUE(ran);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

} // namespace

namespace {

// Looks only at the command's row and the class registration; no dialog is opened, so no fixture
// is needed.
TEST(MaintenanceCommandsTest, TheUploadCommandRunsItsDialogClass) {
  zbtest::RegisterAfresh(RegisterSoftwareDialogs);
  const CCommandRow* row = FindCommandRow(ID_SOFT_PBX_TO_PC);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->kind, CommandKind::RunDialog);
  EXPECT_EQ(row->className, "CPbx2PcDlg");
  EXPECT_TRUE(IsDialogClassRegistered("CPbx2PcDlg"));
}

} // namespace
