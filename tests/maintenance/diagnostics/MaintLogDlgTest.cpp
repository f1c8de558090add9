// The alarm information, memory and ISDN trace dialogs offscreen against the simulated exchange
// over a pseudo-terminal, through their buttons: the grids as the user sees them, the tabs, the
// highlighted row, the hexadecimal fields, the window size kept, the progress bar, Escape and
// Cancel; each dialog rendered over a main window of ordinary size to a picture.
#include "link/PbxFrame.h"
#include "maintenance/diagnostics/ui/AlarmInformationDlg.h"
#include "maintenance/diagnostics/ui/DiagnosticsDialogs.h"
#include "maintenance/diagnostics/ui/IsdnTraceDataDlg.h"
#include "maintenance/diagnostics/ui/MemoryReadWriteDlg.h"
#include "platform/core/Profile.h"
#include "platform/qt/TextEdge.h"
#include "shell/DialogRegistry.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/maintenance/diagnostics/AlarmLogFixture.h"
#include "tests/support/CommandTable.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QProgressBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

using namespace zbtest;

// Sets up what the dialogs need before one is built: the registered grid control, a profile in a
// temporary folder, an open link and the English texts. Message boxes go to gui.boxes, not to the
// ui.boxes that the tests without dialogs read.
class MaintLogDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    // A static local, so the library registers once per process while each test still checks the
    // result.
    static const int32_t registered = DllRegisterServer();
    ASSERT_EQ(registered, 0) << "the grid control library did not register";
    // The profile must be in place before a dialog reads or keeps its window size, and in the
    // temporary folder it starts out empty for each test.
    m_profile = std::make_unique<zb::Profile>(dir.file("ZB470PC.ini"));
    zb::setProfile(m_profile.get());
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    SetMessageTextSource(&NumberedMessage);
    Fast(1); // real time: no answer is late
    // The state is set to a local connection before Link() is called.
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    ASSERT_EQ(
        frame.LoadLanguageFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/English.LNG"), 0);
  }
  void TearDown() override {
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
    // The profile object goes with the fixture, so the global pointer is cleared first, but only
    // after the base fixture has been torn down with it still in place.
    zb::setProfile(nullptr);
  }
  static bool Enabled(const zb::DialogBuilder& c, int id) { return c.button(id)->isEnabled(); }
  // The dialog over a main window of 1024 x 768, as the user sees it.
  static void Picture(QDialog& dlg, const char* name) {
    QMainWindow main;
    main.resize(1024, 768);
    main.setWindowTitle("ZB470PC");
    // Lets the window's pending events run before it is drawn into the picture.
    QApplication::processEvents();
    QPixmap picture = main.grab();
    QPainter p(&picture);
    const QPixmap d = dlg.grab();
    // Half the difference in size on each side centres the dialog; one larger than the main window
    // gets a negative offset and is cut at the edges.
    p.drawPixmap((picture.width() - d.width()) / 2, (picture.height() - d.height()) / 2, d);
    // The painter must let go of the pixmap before it is saved.
    p.end();
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(picture.save(QString::fromStdString((out / name).string())));
  }

  // Declared ahead of the other members, so the Qt application exists before them and outlives
  // them.
  WithQtApp m_app;
  TempFolder dir;
  std::unique_ptr<zb::Profile> m_profile;
  FrameBridge gui;
};

TEST_F(MaintLogDlgTest, TheDialogClassesAreRegistered) {
  zbtest::RegisterAfresh(RegisterDiagnosticsDialogs);
  for (const char* name : {"CAlarmInformationDlg", "CMemoryReadWriteDlg", "CIsdnTraceDataDlg"})
    EXPECT_TRUE(IsDialogClassRegistered(name)) << name;
}

TEST_F(MaintLogDlgTest, AlarmInformationReadsBothLogsIntoItsGrids) {
  sim.SetMajorAlarmLog(MajorLogBytes(
      6, 0x0102, {NumberedEntry(0), NumberedEntry(1), NumberedEntry(2), NumberedEntry(3)}));
  std::vector<std::pair<int, uint16_t>> codes;
  // Each slot gets a code that names it in both bytes: slot 8 is 0x2808 and slot 31 is 0x3F1F. The
  // rows checked below can so be traced back to their slots.
  for (int s = 0; s < 32; ++s)
    codes.push_back({s, static_cast<uint16_t>(0x2000 | s << 8 | s)});
  sim.SetMinorAlarmLog(MinorLogBytes(40, codes));
  CAlarmInformationDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  const auto& c = dlg.Controls();
  EXPECT_EQ(zb::fromQString(dlg.windowTitle()), "Alarm Information");
  EXPECT_EQ(dlg.Tabs()->count(), 2);
  EXPECT_EQ(zb::fromQString(dlg.Tabs()->tabText(1)), "Minor");
  CMyGrid& major = *dlg.Grid(CAlarmInformation::GRID_MAJOR);
  EXPECT_EQ(major.GetTextMatrix(0, 3), "Task Name");
  EXPECT_EQ(major.GetTextMatrix(0, 6), "Date/Time");
  // Each header shows whole in its column, in two lines at most (the header row's height): the
  // grid draws a line as it stands, after a blank of margin.
  const char* const headers[] = {"Cause",           "Details",         "Task Name",
                                 "Status Register", "Program Counter", "Date/Time"};
  const QFontMetrics fm(major.DrawnCellFont());
  // A header may be broken in two where it has a blank, so its lines joined with a blank must give
  // the full text.
  for (int col = 1; col <= 6; ++col) {
    const QStringList lines = QString::fromStdString(major.GetTextMatrix(0, col)).split('\n');
    EXPECT_EQ(lines.join(' ').toStdString(), headers[col - 1]);
    EXPECT_LE(lines.size(), 2);
    for (const QString& line : lines)
      EXPECT_LE(fm.horizontalAdvance(' ' + line), major.GetColWidthPixels(col) - 2)
          << headers[col - 1];
  }
  // One number for each part of the format string: "^" becomes 4, centred, and "<" becomes 1,
  // left.
  const int16_t alignments[] = {4, 1, 1, 4, 4, 4, 4}; // "^|<|<|^|^|^|^"
  for (int col = 0; col < 7; ++col)
    EXPECT_EQ(major.GetColAlignment(col), alignments[col]) << col;
  // The row labels are there before anything has been read.
  EXPECT_EQ(dlg.Grid(CAlarmInformation::GRID_REGISTERS)->GetTextMatrix(14, 0), "A7");
  EXPECT_EQ(dlg.Grid(CAlarmInformation::GRID_STACK)->GetTextMatrix(5, 0), "40");

  c.button(CAlarmInformationDlg::IDC_READ)->click();
  EXPECT_FALSE(Enabled(c, CAlarmInformationDlg::IDC_CANCEL));
  // Read is enabled again when the whole log is in. The wait runs Qt's event loop, through which
  // the answers arrive.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(c, CAlarmInformationDlg::IDC_READ); }, 20000));
  EXPECT_EQ(major.GetTextMatrix(1, 1), "Code is 11");
  EXPECT_EQ(major.GetTextMatrix(4, 6), "'07/11/22 13:30:45");
  EXPECT_EQ(zb::fromQString(c.controlText(CAlarmInformationDlg::IDC_STATUS)), "0102");
  // Down twice from row 1: row 3's details and the light green.
  QWidget* window = major.GetSafeWidget();
  // The keys go to the grid's own window, so the selection moves the way it does for a user.
  window->setFocus();
  QTest::keyClick(window, Qt::Key_Down);
  QTest::keyClick(window, Qt::Key_Down);
  EXPECT_EQ(dlg.Alarm().SelectedRow(), 3);
  // GetCellBackColor speaks of the grid's current cell, so that cell is put on the row before the
  // colour is read.
  major.SetRow(3);
  major.SetCol(1);
  EXPECT_EQ(major.GetCellBackColor(), CAlarmInformation::kSelectedColour);
  EXPECT_EQ(dlg.Grid(CAlarmInformation::GRID_STACK)->GetTextMatrix(1, 1), "3000");
  QApplication::processEvents();
  Picture(dlg, "CAlarmInformationDlg-major.png");

  // The tab decides which grid is visible and also which log the next Read and Save work on.
  dlg.Tabs()->setCurrentIndex(1);
  EXPECT_FALSE(c.control(CAlarmInformation::GRID_MAJOR)->isVisible());
  EXPECT_TRUE(c.control(CAlarmInformation::GRID_MINOR)->isVisible());
  c.button(CAlarmInformationDlg::IDC_READ)->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(c, CAlarmInformationDlg::IDC_READ); }, 20000));
  CMyGrid& minor = *dlg.Grid(CAlarmInformation::GRID_MINOR);
  // With 40 for 32 slots, 40 mod 32 = 8: the grid starts at slot 7, the one before, and ends at
  // slot 8. Row 1 shows the high byte of 0x2707 in column 1, row 32 the low byte of 0x2808 in
  // column 2.
  EXPECT_EQ(minor.GetTextMatrix(1, 1), "Code is 27");
  EXPECT_EQ(minor.GetTextMatrix(32, 2), "Code is 08");
  const std::string saved = dir.file("minor.txt");
  // Takes the place of the file dialog, which would otherwise wait for a user.
  dlg.m_chooseFile = [&] { return saved; };
  c.button(CAlarmInformationDlg::IDC_SAVE)->click();
  // The heading has 25 characters and the line end two, which makes the 27 compared.
  EXPECT_EQ(readFile(saved).substr(0, 27), "Alarm Information [Minor]\r\n");
  QApplication::processEvents();
  Picture(dlg, "CAlarmInformationDlg-minor.png");
  EXPECT_TRUE(gui.boxes.empty());
}

TEST_F(MaintLogDlgTest, MemoryDialogReadsIntoItsGridAndKeepsItsSize) {
  // Hexadecimal 11 is 17 bytes, C0 to D0, one more than a grid row of 16 holds.
  std::vector<uint8_t> bytes(0x11);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(0xC0 + i);
  sim.SetDataMemory(0x800005, bytes);
  {
    CMemoryReadWriteDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    const auto& c = dlg.Controls();
    EXPECT_EQ(zb::fromQString(dlg.windowTitle()), "Memory Read/Write");
    EXPECT_FALSE(Enabled(c, CMemoryReadWriteDlg::IDC_WRITE));
    EXPECT_FALSE(Enabled(c, CMemoryReadWriteDlg::IDC_SAVE));
    // Typing: only hex digits stay, upper-cased, the caret where it was.
    QLineEdit* address = c.lineEdit(CMemoryReadWriteDlg::IDC_ADDRESS);
    address->clear();
    QTest::keyClicks(address, "8g0x0z0");
    EXPECT_EQ(zb::fromQString(address->text()), "8000");
    EXPECT_EQ(address->cursorPosition(), 4);
    // With the caret after the 8, the "q" is refused and leaves it at 1; the "0" then goes in
    // there and moves it to 2.
    address->setCursorPosition(1);
    QTest::keyClicks(address, "q0");
    EXPECT_EQ(zb::fromQString(address->text()), "80000");
    EXPECT_EQ(address->cursorPosition(), 2);
    address->setText("800005");
    c.lineEdit(CMemoryReadWriteDlg::IDC_SIZE)->setText("11");
    c.button(CMemoryReadWriteDlg::IDC_READ)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(c, CMemoryReadWriteDlg::IDC_WRITE); }, 20000));
    CMaintGrid& grid = dlg.Grid();
    // Rows start at the address asked for, not at a multiple of 16: row 1 holds C0 to CF from
    // 800005, and the 17th byte, D0, opens row 2 at 800015.
    EXPECT_EQ(grid.GetTextMatrix(1, 0), "800005");
    EXPECT_EQ(grid.GetTextMatrix(2, 0), "800015");
    EXPECT_EQ(grid.GetTextMatrix(1, 1), "C0");
    EXPECT_EQ(grid.GetTextMatrix(2, 1), "D0");
    // The size was typed as "11" and is shown again as four hexadecimal digits.
    EXPECT_EQ(zb::fromQString(c.controlText(CMemoryReadWriteDlg::IDC_SIZE)), "0011");
    // The buttons sit at the right edge, Cancel last.
    EXPECT_EQ(c.control(CMemoryReadWriteDlg::IDC_CANCEL)->geometry().right(), dlg.width() - 1);
    EXPECT_LT(c.control(CMemoryReadWriteDlg::IDC_READ)->x(),
              c.control(CMemoryReadWriteDlg::IDC_WRITE)->x());
    dlg.resize(720, 420);
    QApplication::processEvents();
    EXPECT_EQ(c.control(CMemoryReadWriteDlg::IDC_GRID)->width(), 720);
    Picture(dlg, "CMemoryReadWriteDlg.png");
    // Ends the dialog, after which its size must be in the profile; the second dialog below starts
    // from it.
    dlg.done(QDialog::Rejected);
  }
  // The default of 0 makes a width that was not stored fail the check.
  EXPECT_EQ(m_profile->getInt("Systemdata\\Memory Edit", "BeforeWindowWidth", 0), 720);
  CMemoryReadWriteDlg again;
  // The size is taken over here, before the dialog is shown.
  again.OnInitDialog();
  EXPECT_EQ(again.width(), 720);
  EXPECT_EQ(again.height(), 420);
}

// A read or write waits for its answer without a time-out, all four buttons disabled; Escape and
// the close box still end the dialog when the exchange stays silent.
TEST_F(MaintLogDlgTest, EscapeOrTheCloseBoxLeavesAMemoryReadThatIsNeverAnswered) {
  sim.SetSilent(true);
  // The second pass also shows that a read left without an answer does not keep the next dialog
  // from sending its own.
  for (const bool closeBox : {false, true}) {
    CMemoryReadWriteDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    const auto& c = dlg.Controls();
    c.lineEdit(CMemoryReadWriteDlg::IDC_ADDRESS)->setText("800000");
    c.lineEdit(CMemoryReadWriteDlg::IDC_SIZE)->setText("10");
    // The count runs on over both passes, so the wait looks for one more than before the click.
    const size_t before = sim.RequestCount();
    c.button(CMemoryReadWriteDlg::IDC_READ)->click();
    // The request must be out first, so that the dialog is closed while the read is still waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() == before + 1; }, 20000));
    // With Cancel disabled, Escape and the close box need a way out that does not depend on that
    // button.
    EXPECT_FALSE(Enabled(c, CMemoryReadWriteDlg::IDC_CANCEL));
    if (closeBox)
      dlg.close();
    else
      QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible()) << (closeBox ? "close box" : "Escape");
  }
}

// Escape and the close box end the alarm dialog as its Cancel does; the trace dialog, which only
// its Cancel ends, ignores both.
TEST_F(MaintLogDlgTest, EscapeAndTheCloseBoxEndTheAlarmDialogButNotTheTraceDialog) {
  const struct {
    const char* name;
    // A factory, because each of the four passes needs a fresh dialog: one that has ended could
    // not show the other way of closing.
    std::function<std::unique_ptr<CMachineDialog>()> make;
    bool ends;
  } cases[] = {
      {"alarm information", [] { return std::make_unique<CAlarmInformationDlg>(); }, true},
      {"ISDN trace", [] { return std::make_unique<CIsdnTraceDataDlg>(); }, false},
  };
  for (const auto& c : cases)
    for (const bool closeBox : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (closeBox ? ", close box" : ", Escape"));
      const std::unique_ptr<CMachineDialog> dlg = c.make();
      dlg->OnInitDialog();
      dlg->show();
      if (closeBox)
        dlg->close();
      else
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
      EXPECT_EQ(dlg->isVisible(), !c.ends);
      EXPECT_EQ(dlg->Ended(), c.ends);
      // The result is ID_CANCEL even for the trace dialog that is still open, so Ended() and not
      // Result() tells whether a dialog has ended.
      EXPECT_EQ(dlg->Result(), ID_CANCEL);
    }
}

TEST_F(MaintLogDlgTest, TraceDialogFillsItsBarAndEscapeDoesNothing) {
  sim.SeedTrace(5);
  const std::string path = dir.file("trace.bin");
  CIsdnTraceDataDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  const auto& c = dlg.Controls();
  EXPECT_EQ(zb::fromQString(dlg.windowTitle()), "ISDN Trace Data");
  dlg.m_chooseFile = [&] { return path; };
  c.button(CIsdnTraceDataDlg::IDC_SAVE)->click();
  EXPECT_FALSE(Enabled(c, CIsdnTraceDataDlg::IDC_SAVE));
  // Sent while the transfer is running, which must go on to its end all the same.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(c, CIsdnTraceDataDlg::IDC_SAVE); }, 60000));
  // The bar counts blocks: 280 of 512 bytes make the 143360 bytes of the file.
  EXPECT_EQ(c.progress(CIsdnTraceDataDlg::IDC_PROGRESS)->value(), 280);
  EXPECT_EQ(c.progress(CIsdnTraceDataDlg::IDC_PROGRESS)->maximum(), 280);
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"The ISDN trace data has been saved."});
  EXPECT_EQ(readFile(path).size(), 143360u);
  Picture(dlg, "CIsdnTraceDataDlg.png");

  // A second transfer, cancelled part-way: a shorter file.
  sim.SetReplyDelay(5);
  // The delayed replies leave time to press Cancel before the last block is in.
  c.button(CIsdnTraceDataDlg::IDC_SAVE)->click();
  // The bar stood at 280 after the first transfer, so this wait relies on the second one setting
  // it back to 0 at its start.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return c.progress(CIsdnTraceDataDlg::IDC_PROGRESS)->value() >= 2; }, 20000));
  c.button(CIsdnTraceDataDlg::IDC_CANCEL)->click();
  EXPECT_FALSE(dlg.isVisible());
  // The shorter file has taken the place of the complete one, as both transfers use the same path.
  const size_t kept = readFile(path).size();
  // A bar at 2 means two blocks are written; more may have come in before the click.
  EXPECT_GE(kept, 2u * 512);
  EXPECT_LT(kept, 143360u);
}

} // namespace
