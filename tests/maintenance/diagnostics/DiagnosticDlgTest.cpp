// The diagnostics dialog offscreen against the simulated exchange over a pseudo-terminal, on a
// scaled clock: Start and Cancel across the ends of a run, a frame while idle, the parameters of
// unticked rows, the clock cell, the texts of the language section, the layout and the window
// size kept in the profile, and the shipped list run to its end (rendered to a picture).
#include "maintenance/diagnostics/ui/DiagnosticDlg.h"
#include "link/PbxFrame.h"
#include "maintenance/diagnostics/ui/ClockIcDlg.h"
#include "platform/core/Profile.h"
#include "platform/qt/TextEdge.h"
#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

// Declared here because SetUp calls it directly, inside the test process.
extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

using namespace zbtest;

// Rows: 1 "M2" ticked; 2 "I5"; 3 "M8" with two lists; 4 "MD" with a number; 5 "MB" the clock.
const char* const kList = "5, 120, \"Diagnosis\", 40, \"Command\", 30, \"Run\", 90, \"P1\", 90, "
                          "\"P2\"\n"
                          "5, 0, 0\n"
                          "102, \"Flash\", 2\n"
                          "  0, 0, \"M2\"\n"
                          "  9, 30, 1\n"
                          "205, \"ISDN\", 2\n"
                          "  0, 0, \"I5\"\n"
                          "  9, 30, 0\n"
                          "108, \"Slot port\", 4\n"
                          "  0, 0, \"M8\"\n"
                          "  9, 30, 0\n"
                          "  1, 20, 1, 2\n"
                          "    1, \"Slot 1\"\n"
                          "    2, \"Slot 2\"\n"
                          "  2, 20, 0, 11\n"
                          "    0, \"p0\"\n    1, \"p1\"\n    2, \"p2\"\n    3, \"p3\"\n"
                          "    4, \"p4\"\n    5, \"p5\"\n    6, \"p6\"\n    7, \"p7\"\n"
                          "    8, \"p8\"\n    9, \"p9\"\n    10, \"p10\"\n"
                          "113, \"Tone\", 3\n"
                          "  0, 0, \"MD\"\n"
                          "  9, 30, 0\n"
                          "  1, 11, 0, 0, 15\n"
                          "111, \"Clock\", 3\n"
                          "  0, 0, \"MB\"\n"
                          "  9, 30, 0\n"
                          "  1, 99, \"\", 0\n";

// Grid rows count from 1 for the data, row 0 being the header. The numbers follow the order of the
// entries in kList.
enum { ROW_M2 = 1, ROW_I5 = 2, ROW_M8 = 3, ROW_MD = 4, ROW_MB = 5 };
// Column 0 holds the name of the diagnosis, so an entry's first item, the command code, stands in
// column 1.
enum { COL_CODE = 1, COL_TICK = 2, COL_P1 = 3, COL_P2 = 4 };

// Opens the dialog on the small list above, with a profile and a data folder of its own, and
// drives it through its buttons and grid. The answers come from the simulated exchange of the base
// fixture.
class DiagnosticDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    // The static runs the registration once per process; its result is kept and checked again at
    // the start of each test.
    static const int32_t registered = DllRegisterServer();
    ASSERT_EQ(registered, 0) << "the grid control library did not register";
    m_profile = std::make_unique<zb::Profile>(dir.file("ZB470PC.ini"));
    // The profile is in place before the base fixture starts and is withdrawn after the base has
    // ended, so both run with it set.
    zb::setProfile(m_profile.get());
    FrameFixture::SetUp();
    // Set after the base's SetUp, so that this bridge is the one in force and its record of boxes
    // is the one the tests read.
    SetUiBridge(&gui);
    SetMessageTextSource(&NumberedMessage);
    Fast(100);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    // The path must match the folder, model and language given to AppPaths below, since the dialog
    // finds its list through them. A test that needs another list rewrites this file before it
    // opens the dialog.
    dir.write("M/L/Diagnostic.lst", kList);
    AppPaths().Set(dir.path(), "M", "L");
  }
  void TearDown() override {
    // The dialog goes first: on its destruction it writes its window size to the profile, which
    // must still be set then, and the bridge and link are still there too.
    dlg.reset();
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
    zb::setProfile(nullptr);
  }
  // The new dialog is constructed before an earlier one is destroyed by the assignment. References
  // taken from the earlier one, such as its grid, must not be used afterwards.
  CDiagnosticDlg& Open() {
    dlg = std::make_unique<CDiagnosticDlg>();
    dlg->OnInitDialog();
    dlg->show();
    return *dlg;
  }
  bool Enabled(int id) { return dlg->Controls().button(id)->isEnabled(); }
  void Click(int id) { dlg->Controls().button(id)->click(); }
  // Empty lines are dropped, so the line counts in the tests are counts of written lines only.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const QString& l : dlg->Log()->toPlainText().split('\n', Qt::SkipEmptyParts))
      lines.push_back(zb::fromQString(l));
    return lines;
  }
  // Writes the tick straight into the definition, from which the run takes its rows, without going
  // through the grid's editing.
  void Tick(int row) { dlg->Definition().GetItemAt(row, COL_TICK)->value = 1; }
  // Starts a run and waits until Cancel is enabled again (the run has ended).
  bool RunToEnd() {
    Click(CDiagnosticDlg::IDC_START);
    // Cancel is also enabled before a run, so without this check a Start that did nothing would
    // satisfy the wait below and pass for a finished run.
    if (Enabled(CDiagnosticDlg::IDC_START) || Enabled(CDiagnosticDlg::IDC_CANCEL))
      return false; // both are disabled while it runs
    // The wait processes events, which is what lets the run send and receive; the limit is 20
    // seconds.
    return QTest::qWaitFor([&] { return Enabled(CDiagnosticDlg::IDC_CANCEL); }, 20000);
  }

  WithQtApp m_app;
  TempFolder dir;
  std::unique_ptr<zb::Profile> m_profile;
  FrameBridge gui;
  // Declared last, so it would be destroyed before the bridge and the profile it uses even without
  // the reset in TearDown.
  std::unique_ptr<CDiagnosticDlg> dlg;
};

// How a run ends, through the dialog's buttons.
struct EndCase {
  const char* name;
  SimFault fault;    // on the first request; SIM_FAULT_SILENCE: the exchange says nothing
  const char* box;   // the message shown, "" for none
  bool startEnabled; // after the end
};

class DiagnosticDlgEnd : public DiagnosticDlgTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DiagnosticDlgEnd, StartAndCancelAfterTheRun) {
  const EndCase& c = GetParam();
  // Silence is a state of the simulated exchange, not a fault tied to one request, so it has its
  // own switch.
  if (c.fault == SIM_FAULT_SILENCE)
    sim.SetSilent(true);
  else if (c.fault != SIM_FAULT_NONE)
    sim.SetFault(1, c.fault, 2);
  Open();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Enabled(CDiagnosticDlg::IDC_START), c.startEnabled);
  const std::vector<std::string> log = LogLines();
  ASSERT_FALSE(log.empty());
  // The command is logged when it is sent, so this line is there in the failing cases as well.
  EXPECT_EQ(log.front(), "M2");
  if (c.box[0] == 0) {
    EXPECT_TRUE(gui.boxes.empty());
    // Only M2 is ticked in the list, so a complete run leaves one command and one answer. In the
    // answer line the second OK and the words after the colon are texts the language section can
    // replace; the first OK stays.
    EXPECT_EQ(log, (std::vector<std::string>{"M2", "OK OK :This Command Succeed"}));
  } else {
    // The link shows its own notice of the error answer or the lost line beside it.
    EXPECT_THAT(gui.boxes, ::testing::Contains(std::string(c.box)));
    EXPECT_EQ(log.back(), c.box) << "the failure goes to the log as well";
  }
  // Cancel works after each kind of ending, including those that leave Start disabled, so the user
  // can still get out.
  Click(CDiagnosticDlg::IDC_CANCEL);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->Result(), ID_CANCEL);
}

// Only a run that got through its rows allows another Start. After an error answer, silence or a
// lost line, Start stays disabled and closing the dialog is what remains.
INSTANTIATE_TEST_SUITE_P(
    Ends, DiagnosticDlgEnd,
    ::testing::Values(EndCase{"Finished", SIM_FAULT_NONE, "", true},
                      EndCase{"ErrorAnswer", SIM_FAULT_ERROR_ANSWER, "<10098>", false},
                      EndCase{"Silence", SIM_FAULT_SILENCE, "<10099>", false},
                      EndCase{"DroppedLine", SIM_FAULT_DROP_LINE, "<31002>", false}),
    CaseName());

// The dialog stays registered as a listener between runs, so a frame can arrive when nothing is
// awaited. It must neither change the buttons nor move the position from which the next run
// starts.
TEST_F(DiagnosticDlgTest, AFrameWhileIdleLeavesStartEnabledAndANewStartRunsFromRowOne) {
  Open();
  ASSERT_TRUE(RunToEnd());
  ASSERT_TRUE(Enabled(CDiagnosticDlg::IDC_START));
  // A late answer of command 14 reaches the idle dialog through the listeners.
  const std::vector<uint8_t> bytes = CZbSim::MakeFrame(0x01, CMD_DIAGNOSTIC_TEXT, 0, {'O', 'K'});
  CPbxFrame late;
  late.Append(bytes.size(), bytes.data());
  // The header is parsed before dispatch, so that the listeners get a frame whose command is
  // known.
  late.ParseHeader();
  GetListenerList().Dispatch(late);
  EXPECT_TRUE(Enabled(CDiagnosticDlg::IDC_START));
  EXPECT_TRUE(Enabled(CDiagnosticDlg::IDC_CANCEL));
  // Still the command and the answer of the first run: the late frame added no line.
  EXPECT_EQ(LogLines().size(), 2u);
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Enabled(CDiagnosticDlg::IDC_START));
  // The second run sends M2 again, so it began at the first row and did not carry on behind it.
  EXPECT_EQ(sim.DiagnosticTexts(), (std::vector<std::string>{"M2", "M2"}));
  EXPECT_TRUE(gui.boxes.empty());
}

TEST_F(DiagnosticDlgTest, AParameterOfAnUntickedRowCannotBeEdited) {
  Open();
  CDiagnosticGrid& grid = dlg->Grid();
  struct Cell {
    int row, col;
  };
  // A choice list and a number.
  for (Cell cell : {Cell{ROW_M8, COL_P1}, Cell{ROW_M8, COL_P2}, Cell{ROW_MD, COL_P1}}) {
    grid.SetRow(cell.row);
    grid.SetCol(cell.col);
    // The cell is made current first and then asked to edit, and for an unticked row the request
    // must end without an editor.
    grid.BeginEdit(cell.row, cell.col, 1);
    EXPECT_EQ(grid.ActiveEditor(), nullptr) << "row " << cell.row << " unticked";
  }
  // The tick itself can always be edited; once ticked, the parameters open their editors.
  for (int row : {ROW_M8, ROW_MD}) {
    grid.SetRow(row);
    grid.SetCol(COL_TICK);
    // Editing a tick cell switches its value at once, here from 0 to 1, and needs no EndEdit.
    grid.BeginEdit(row, COL_TICK, 1);
    EXPECT_EQ(dlg->Definition().GetItemAt(row, COL_TICK)->value, 1);
  }
  for (Cell cell : {Cell{ROW_M8, COL_P1}, Cell{ROW_MD, COL_P1}}) {
    grid.SetRow(cell.row);
    grid.SetCol(cell.col);
    grid.BeginEdit(cell.row, cell.col, 1);
    EXPECT_NE(grid.ActiveEditor(), nullptr) << "row " << cell.row << " ticked";
    // Closes the open editor, so the next cell starts without one and its check cannot be met by
    // the editor of this cell.
    grid.EndEdit(0);
  }
  // Unticked again: closed again.
  grid.SetRow(ROW_MD);
  grid.SetCol(COL_TICK);
  // The second edit of the same tick switches it back from 1 to 0, which must lock the parameter
  // again.
  grid.BeginEdit(ROW_MD, COL_TICK, 1);
  grid.SetCol(COL_P1);
  grid.BeginEdit(ROW_MD, COL_P1, 1);
  EXPECT_EQ(grid.ActiveEditor(), nullptr);
}

TEST_F(DiagnosticDlgTest, TheClockCellKeepsTheTimeChosenLast) {
  Open();
  CDiagnosticGrid& grid = dlg->Grid();
  // A parameter opens only in a ticked row, so without this the clock dialog would not appear.
  Tick(ROW_MB);
  grid.SetRow(ROW_MB);
  grid.SetCol(COL_P1);
  // 5 March 2031 (a Wednesday), 13:14:15.
  uitest::whenModal<CClockIcDlg>([](CClockIcDlg* clock) {
    const std::pair<int, const char*> fields[] = {{CClockIcDlg::IDC_DAY, "5"},
                                                  {CClockIcDlg::IDC_YEAR, "2031"},
                                                  {CClockIcDlg::IDC_HOUR, "13"},
                                                  {CClockIcDlg::IDC_MINUTE, "14"},
                                                  {CClockIcDlg::IDC_SECOND, "15"}};
    for (auto [id, text] : fields)
      clock->Controls().lineEdit(id)->setText(text);
    // The list index counts from 0, so 2 is March, matching the month 2 in the expected fields
    // below.
    clock->Controls().comboBox(CClockIcDlg::IDC_MONTH)->setCurrentIndex(2);
    clock->Controls().button(1)->click();
  });
  grid.BeginEdit(ROW_MB, COL_P1, 1);
  const CGridItem* item = dlg->Definition().GetItemAt(ROW_MB, COL_P1);
  ClockIcFields chosen;
  chosen.day = 5;
  chosen.month = 2;
  chosen.year = 2031;
  chosen.hour = 13;
  chosen.minute = 14;
  chosen.second = 15;
  EXPECT_EQ(static_cast<uint32_t>(item->value), PackClockIcTime(chosen));
  // The text reads day, month, year, weekday, hour, minute, second, two digits each. The month is
  // written from 1, so index 2 becomes 03, the year 2031 becomes 31, and Wednesday is 03 because
  // Sunday counts as 0.
  EXPECT_EQ(item->text, "05-03-31-03-13-14-15");
  EXPECT_EQ(grid.GetTextMatrix(ROW_MB, COL_P1), "05-03-31-03-13-14-15");

  // Opened again it shows that time; Cancel changes nothing.
  QString day, year, second;
  // The strings are captured by reference and filled while BeginEdit is running. If the dialog did
  // not open they would stay empty and the checks below would fail.
  uitest::whenModal<CClockIcDlg>([&](CClockIcDlg* clock) {
    day = clock->Controls().controlText(CClockIcDlg::IDC_DAY);
    year = clock->Controls().controlText(CClockIcDlg::IDC_YEAR);
    second = clock->Controls().controlText(CClockIcDlg::IDC_SECOND);
    clock->Controls().button(2)->click();
  });
  grid.BeginEdit(ROW_MB, COL_P1, 1);
  EXPECT_EQ(day, "5");
  EXPECT_EQ(year, "2031");
  EXPECT_EQ(second, "15");
  EXPECT_EQ(item->text, "05-03-31-03-13-14-15");

  // The run sends the parameter text.
  ASSERT_TRUE(RunToEnd());
  // A parameter follows its command code after a blank. M2 comes first because the list itself has
  // it ticked and the run goes from top to bottom.
  EXPECT_EQ(sim.DiagnosticTexts(), (std::vector<std::string>{"M2", "MB 05-03-31-03-13-14-15"}));
}

// The window size the dialog opens with, from its profile section.
struct SizeCase {
  const char* name;
  int beforeWidth, beforeHeight; // "BeforeWindowWidth/Height", 0: not written
  int width, height;             // "WindowWidth/Height", 0: not written
  int expectWidth, expectHeight; // 0: the template's
};

class DiagnosticDlgSize : public DiagnosticDlgTest,
                          public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DiagnosticDlgSize, TheWindowSizeComesFromTheProfile) {
  const SizeCase& c = GetParam();
  const std::string section = "Systemdata\\Diagnostic";
  const std::pair<const char*, int> keys[] = {{"BeforeWindowWidth", c.beforeWidth},
                                              {"BeforeWindowHeight", c.beforeHeight},
                                              {"WindowWidth", c.width},
                                              {"WindowHeight", c.height}};
  // A 0 in the case means the key is absent, so it is skipped here; writing it would test a stored
  // 0 instead.
  for (auto [key, value] : keys)
    if (value != 0)
      m_profile->writeInt(section, key, value);
  // This temporary is never initialised and must leave the profile as it is. A size stored on its
  // destruction would count as the "Before" size and beat the 640 of the case
  // "WindowWhenNoBefore".
  const QSize templateSize = CDiagnosticDlg().size();
  Open();
  EXPECT_EQ(dlg->width(), c.expectWidth ? c.expectWidth : templateSize.width());
  EXPECT_EQ(dlg->height(), c.expectHeight ? c.expectHeight : templateSize.height());
}

INSTANTIATE_TEST_SUITE_P(Sizes, DiagnosticDlgSize,
                         ::testing::Values(SizeCase{"Before", 700, 500, 640, 480, 700, 500},
                                           SizeCase{"WindowWhenNoBefore", 0, 0, 640, 480, 640, 480},
                                           SizeCase{"Mixed", 700, 0, 0, 450, 700, 450},
                                           SizeCase{"None", 0, 0, 0, 0, 0, 0}),
                         CaseName());

TEST_F(DiagnosticDlgTest, TheSizeGoesToTheProfileAndComesBackLaidOut) {
  Open();
  dlg->resize(700, 500);
  // Destroying the dialog is what stores its size, so the profile is read only after this.
  dlg.reset();
  EXPECT_EQ(m_profile->getInt("Systemdata\\Diagnostic", "BeforeWindowWidth", 0), 700);
  EXPECT_EQ(m_profile->getInt("Systemdata\\Diagnostic", "BeforeWindowHeight", 0), 500);
  // The default of -1 tells a stored 0 from a missing key. Note that this key lies in the parent
  // section.
  EXPECT_EQ(m_profile->getInt("Systemdata", "Maximized", -1), 0);
  Open();
  ASSERT_EQ(dlg->size(), QSize(700, 500));
  // The grid takes 70 % of what the button band leaves, the log the rest.
  const int g = (500 - CDiagnosticDlg::kBandHeight) * 70 / 100;
  EXPECT_EQ(dlg->Grid().GetSafeWidget()->geometry(), QRect(0, 55, 700, g));
  EXPECT_EQ(dlg->Log()->geometry(), QRect(0, 55 + g, 700, 500 - 55 - g));
  // Cancel at the right edge, Start directly left of it, both of their template size.
  const QRect cancel = dlg->Controls().control(CDiagnosticDlg::IDC_CANCEL)->geometry();
  const QRect start = dlg->Controls().control(CDiagnosticDlg::IDC_START)->geometry();
  // QRect::right() is left + width - 1, so 1 is added to get the edge.
  EXPECT_EQ(cancel.right() + 1, 700);
  EXPECT_EQ(start.right() + 1, cancel.left());
  EXPECT_EQ(start.size(), cancel.size());
  EXPECT_EQ(start.top(), cancel.top());
  // A change of size while the dialog is open must lay it out again: Cancel keeps to the right
  // edge and the log to the bottom.
  dlg->resize(500, 400);
  EXPECT_EQ(dlg->Controls().control(CDiagnosticDlg::IDC_CANCEL)->geometry().right() + 1, 500);
  EXPECT_EQ(dlg->Log()->geometry().bottom() + 1, 400);
}

TEST_F(DiagnosticDlgTest, TextsComeFromTheLanguageSection) {
  // Loaded before Open, so the dialog finds the section when it fills in its texts. Several keys
  // are left out on purpose, to show what a missing key does.
  ASSERT_EQ(frame.LoadLanguageFile(dir.write("L.LNG", "BEGIN\tDiagnostic\r\n"
                                                      "\tTitle\t\"Diagnose\"\r\n"
                                                      "\tStart\t\"Los\"\r\n"
                                                      "\tDiagnosis\t\"Test\"\r\n"
                                                      "\tCommand\t\"Cmd\"\r\n"
                                                      "\tParameter\t\"Par\"\r\n"
                                                      "\tDiagM8\t\"Steckplatz\"\r\n"
                                                      "\tPara1M8-1\t\"zwei\"\r\n"
                                                      "\tPara2M8-A\t\"zehn\"\r\n"
                                                      "\tPara1MB\t\"Uhr stellen\"\r\n"
                                                      "\tResultOkMsg\t\"gut\"\r\n"
                                                      "\tAnswerOk\t\"ja\"\r\n"
                                                      "END\r\n")),
            0);
  Open();
  EXPECT_EQ(dlg->windowTitle(), "Diagnose");
  EXPECT_EQ(dlg->Controls().controlText(CDiagnosticDlg::IDC_START), "Los");
  EXPECT_EQ(dlg->Controls().controlText(CDiagnosticDlg::IDC_CANCEL), "") << "no key, no text";
  CDiagnosticGrid& grid = dlg->Grid();
  // With two parameter columns the one text "Par" gets a number for each. No key here replaces
  // "Run", which stays as the list has it.
  const std::vector<std::string> header = {"Test", "Cmd", "Run", "Par1", "Par2"};
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(grid.GetTextMatrix(0, c), header[static_cast<size_t>(c)]) << "column " << c;
  EXPECT_EQ(grid.GetTextMatrix(ROW_M8, 0), "Steckplatz");
  EXPECT_EQ(grid.GetTextMatrix(ROW_M2, 0), "") << "DiagM2 is not in the section";
  // Choice keys count from 0, the second parameter's in hexadecimal.
  const CGridItem* slot = dlg->Definition().GetItemAt(ROW_M8, COL_P1);
  EXPECT_EQ(slot->choices[0].text, "");
  EXPECT_EQ(slot->choices[1].text, "zwei");
  EXPECT_EQ(dlg->Definition().GetItemAt(ROW_M8, COL_P2)->choices[10].text, "zehn");
  EXPECT_EQ(grid.GetTextMatrix(ROW_MB, COL_P1), "Uhr stellen");
  ASSERT_TRUE(RunToEnd());
  // Compared with the line without a section, "OK OK :This Command Succeed", AnswerOk has replaced
  // the second OK and ResultOkMsg the words after the colon.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"M2", "OK ja :gut"}));

  // With four columns the one parameter column is captioned "Parameter" alone.
  dlg.reset();
  dir.write("M/L/Diagnostic.lst", "4, 120, \"D\", 40, \"C\", 30, \"R\", 90, \"P\"\n"
                                  "1, 0, 0\n"
                                  "102, \"Flash\", 2\n  0, 0, \"M2\"\n  9, 30, 1\n");
  Open();
  EXPECT_EQ(dlg->Grid().GetTextMatrix(0, 2), "R");
  EXPECT_EQ(dlg->Grid().GetTextMatrix(0, 3), "Par");
}

TEST_F(DiagnosticDlgTest, EveryRowOfTheShippedListRunsToItsEndAndIsRendered) {
  // Replaces the small list of SetUp by the shipped data; this has to come before Open, which
  // reads the list.
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  ASSERT_EQ(frame.LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
  Open();
  dlg->resize(800, 760); // every row in view
  CGridDefinition& def = dlg->Definition();
  ASSERT_EQ(def.RowCount(), 19);
  // Ticked through the grid, as the technician ticks them.
  CDiagnosticGrid& grid = dlg->Grid();
  for (int r = 1; r <= def.RowCount(); ++r) {
    const std::vector<CGridItem>& items = def.GetRowAt(r)->items;
    // The tick is found by its item id 9, since rows differ in their items. Item k stands in grid
    // column k + 1 because column 0 holds the diagnosis name.
    for (size_t k = 0; k < items.size(); ++k)
      if (items[k].id == 9) {
        grid.SetRow(r);
        grid.SetCol(static_cast<int>(k) + 1);
        // The edit switches the tick, so the check below also requires each shipped row to start
        // unticked; a row already ticked would be switched off and fail.
        grid.BeginEdit(r, static_cast<int>(k) + 1, 1);
        EXPECT_EQ(items[k].value, 1) << "row " << r;
      }
  }
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Enabled(CDiagnosticDlg::IDC_START));
  EXPECT_EQ(sim.DiagnosticTexts().size(), 19u);
  // Two lines for each of the 19 rows, the command and its answer, make 38.
  EXPECT_EQ(LogLines().size(), 38u);
  EXPECT_TRUE(gui.boxes.empty());
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find("ER "), std::string::npos) << line;

  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  // Lets pending layout and paint events run, so that the picture shows the finished state.
  QApplication::processEvents();
  EXPECT_TRUE(dlg->grab().save(QString::fromStdString((out / "CDiagnosticDlg.png").string())));
}

// The shipped list opens on its first row (memory check, flash check, ...), the current cell in
// it, at the dialog's opening size.
TEST_F(DiagnosticDlgTest, TheShippedListOpensOnItsFirstRow) {
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  ASSERT_EQ(frame.LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
  Open();
  // The position is read only after the pending events have run, since layout or scrolling still
  // queued could move the top row.
  QApplication::processEvents();
  CDiagnosticGrid& grid = dlg->Grid();
  ASSERT_EQ(dlg->Definition().RowCount(), 19);
  // The current row and the top row are checked separately, because a grid can hold its current
  // cell in row 1 and yet be scrolled away from it.
  EXPECT_EQ(grid.GetRow(), 1);
  EXPECT_EQ(grid.GetTopRow(), 1) << "the first data row is at the top";
  EXPECT_TRUE(grid.GetRowIsVisible(1));
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(
      dlg->grab().save(QString::fromStdString((out / "CDiagnosticDlg-opening.png").string())));
}

TEST_F(DiagnosticDlgTest, EscapeOrTheCloseBoxEndsTheDialogDuringARunAndTheAnswerIsNoLongerAwaited) {
  // With no answer coming, the run stays in its waiting state and Cancel stays disabled, so Escape
  // and the close box are the ways left to end the dialog.
  sim.SetSilent(true);
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Escape");
    Open();
    // The simulated exchange keeps the texts of both rounds, so the arrival of a new one is judged
    // against the count before Start.
    const size_t before = sim.DiagnosticTexts().size();
    Click(CDiagnosticDlg::IDC_START);
    // Waits until the command has reached the exchange, so the dialog is ended while an answer is
    // really being awaited and not before the sending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.DiagnosticTexts().size() == before + 1; }, 5000));
    ASSERT_FALSE(Enabled(CDiagnosticDlg::IDC_CANCEL));
    if (closeBox)
      dlg->close();
    else
      QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->Result(), ID_CANCEL);
    // The ended dialog fires the run's timers no more: the answer's time-out falls due on the
    // scaled clock and stays due through several of the pump's wakes (a live pump would fire it
    // and report it).
    EXPECT_TRUE(dlg->Ended());
    // The ended dialog object still exists, so its run can be asked. A value of 0 means that the
    // time-out is due now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->Run().NextDueMs() == 0; }, 5000));
    // This wait is meant to run out. A pump still alive would handle the due time-out within one
    // of these wakes, and the value would leave 0.
    EXPECT_FALSE(QTest::qWaitFor([&] { return dlg->Run().NextDueMs() != 0; },
                                 5 * CDueTimerPump::kMaxWakeMs));
    // No time-out message was shown, and the log below holds just the command. The boxes are kept
    // across both rounds, so a late message from the first would show up in the second.
    EXPECT_TRUE(gui.boxes.empty());
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"M2"}));
  }
}

} // namespace
