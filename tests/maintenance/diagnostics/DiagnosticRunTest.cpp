// The diagnostics run against the simulated exchange over a pseudo-terminal: the texts sent and
// logged, the rows passed over, and the ends of a run (error answer, silence, no line, a frame
// while idle).
#include "maintenance/diagnostics/DiagnosticRun.h"
#include "link/ConnectState.h"
#include "link/PbxFrame.h"
#include "maintenance/GridDefinition.h"
#include "shell/MessageText.h"
#include "tests/link/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Stands in for the dialog and keeps the last state of the two buttons and the log lines in order.
// The tests read the end of a run from the buttons: Start and Cancel both enabled after a full
// run, Cancel alone after one that was cut short.
class LogView : public CDiagnosticRun::IView {
public:
  void EnableButtons(bool s, bool c) override {
    start = s;
    cancel = c;
  }
  void AppendLog(const std::string& text) override { log.push_back(text); }
  // Only the dialog's Cancel, Escape and close box end it.
  void EndDialog(int) override { ADD_FAILURE() << "the run ended the dialog"; }
  bool start = true, cancel = true;
  std::vector<std::string> log;
};

// Lays out a row as the run reads it: item 0 the code, items 1 and 2 the parameters, item 9 the
// tick. A parameter is added only when its text is given, so a value without a text has no effect.
void AddRow(CGridDefinition& def, int id, const char* code, int ticked, int v1 = 0,
            const char* t1 = nullptr, int v2 = 0, const char* t2 = nullptr) {
  def.AddRow("row", id);
  CGridItem codeItem;
  codeItem.id = 0;
  codeItem.type = GRID_TEXT;
  codeItem.text = code;
  def.AddItemRecord(id, codeItem);
  def.AddNumberItem(id, 9, ticked, GRID_CHECK, 1, 0);
  if (t1)
    def.AddCustomItem(id, 1, v1, t1);
  if (t2)
    def.AddCustomItem(id, 2, v2, t2);
}

class DiagnosticRunTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // Message texts become their numbers in angle brackets, so the tests compare "<10098>" and not
    // a wording.
    SetMessageTextSource(&NumberedMessage);
    Fast(100);
    frame.current = frame.requested = CONN_LOCAL;
    run.OnInitDialog();
  }
  void TearDown() override {
    // The source is set through a free function and would outlast this fixture, so it is taken
    // back here.
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
  }
  // Does the work of a message loop by hand: each pass delivers the link's notices and fires the
  // timers that are due. The limit is on the test's clock, which Fast(100) speeds up, so 120000 ms
  // pass in about 1.2 s. The predicate is tested before the limit, so a run that ends just in time
  // still counts.
  bool RunUntil(const std::function<bool()>& pred, int limitMs = 120000) {
    auto end = zb::clock().now() + std::chrono::milliseconds(limitMs);
    while (!pred()) {
      if (zb::clock().now() > end)
        return false;
      PumpLinkNotices();
      run.RunDueTimers();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // The run is built on this definition before it has rows; the tests add them later. Declared
  // last, the run is destroyed before the view and definition it uses.
  CGridDefinition def;
  LogView view;
  CDiagnosticRun run{&view, def};
};

// Of eight rows four are sent. Row 102 is not ticked, and the codes "M" and "MCX" are not two
// characters long, so these three leave no trace. "ZZ" has an id outside the table and leaves one
// log line but sends nothing.
TEST_F(DiagnosticRunTest, TickedRowsAreSentAndLoggedInTurn) {
  ASSERT_NE(nullptr, Link());
  AddRow(def, 108, "M8", 1, 3, "port 3", 31, "slot 31");
  AddRow(def, 102, "M2", 0);
  AddRow(def, 103, "M3", 1, 10, "ten", 255, "max");
  AddRow(def, 106, "M", 1);
  AddRow(def, 112, "MCX", 1);
  AddRow(def, 150, "ZZ", 1);
  AddRow(def, 205, "I5", 1);
  AddRow(def, 215, "IF", 1, 1, "one", 2, "two");
  sim.SetDiagnosticAnswer("M3", "ER 0001");
  sim.SetDiagnosticAnswer("I5", "XY");
  run.OnStart();
  EXPECT_FALSE(view.start);
  EXPECT_FALSE(view.cancel);
  ASSERT_TRUE(RunUntil([&] { return view.start; }));
  EXPECT_TRUE(view.cancel);
  EXPECT_EQ((std::vector<std::string>{"M8 3,1F", "M3 0A,FF", "I5", "IF 1,2"}),
            sim.DiagnosticTexts());
  // Each text sent gives two lines, the command and the judged answer, and "ZZ" gives one: 4 * 2 +
  // 1 = 9. Neither the ER answer nor the unreadable "XY" stops the run.
  EXPECT_EQ((std::vector<std::string>{"M8 port 3, slot 31", "OK  :This Command Succeed",
                                      "M3 ten, max", "ER 0001:Parameter Error", "<10901> [ZZ]",
                                      "I5", "Recive Format Error! [XY]", "IF one, two",
                                      "OK Tone2, Enable :This Command Succeed"}),
            view.log);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DiagnosticRunTest, AnErrorAnswerEndsTheRunWith10098) {
  ASSERT_NE(nullptr, Link());
  AddRow(def, 102, "M2", 1);
  AddRow(def, 205, "I5", 1);
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 2);
  run.OnStart();
  // Waits for Cancel, since Start stays disabled after a run that was cut short.
  ASSERT_TRUE(RunUntil([&] { return view.cancel; }));
  EXPECT_FALSE(view.start);
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ("<10098>", ui.boxes.back());
  EXPECT_EQ((std::vector<std::string>{"M2", "<10098>"}), view.log);
  // The second ticked row, I5, must not go out after the error.
  EXPECT_EQ(1u, sim.DiagnosticTexts().size());
}

TEST_F(DiagnosticRunTest, SilenceEndsTheRunWith10099After30Seconds) {
  ASSERT_NE(nullptr, Link());
  AddRow(def, 102, "M2", 1);
  sim.SetSilent(true);
  const auto start = zb::clock().now();
  run.OnStart();
  ASSERT_TRUE(RunUntil([&] { return view.cancel; }));
  // Only the lower bound is checked here; the upper one is RunUntil's limit of 120000 ms.
  EXPECT_GE(zb::clock().now() - start, std::chrono::milliseconds(30000));
  EXPECT_FALSE(view.start);
  EXPECT_EQ((std::vector<std::string>{"<10099>"}), ui.boxes);
  EXPECT_EQ((std::vector<std::string>{"M2", "<10099>"}), view.log);
}

TEST_F(DiagnosticRunTest, ADroppedLineEndsTheRunWithTheLostLineText) {
  ASSERT_NE(nullptr, Link());
  AddRow(def, 102, "M2", 1);
  sim.SetFault(1, SIM_FAULT_DROP_LINE);
  run.OnStart();
  ASSERT_TRUE(RunUntil([&] { return view.cancel; }));
  EXPECT_FALSE(view.start);
  ASSERT_FALSE(ui.boxes.empty());
  // Only the first box is compared, as others may follow when the line goes.
  EXPECT_EQ("<31002>", ui.boxes.front());
  EXPECT_EQ("M2", view.log.front());
}

TEST_F(DiagnosticRunTest, AFrameWhileIdleChangesNothing) {
  ASSERT_NE(nullptr, Link());
  AddRow(def, 102, "M2", 1);
  run.OnStart();
  // A complete run comes first, so the frames below meet a machine that has run and is idle again.
  ASSERT_TRUE(RunUntil([&] { return view.start; }));
  const std::vector<std::string> log = view.log;
  // A late answer of command 14, then an error answer.
  const std::vector<std::vector<uint8_t>> frames = {
      CZbSim::MakeFrame(0x01, CMD_DIAGNOSTIC_TEXT, 0, {'O', 'K'}),
      CZbSim::MakeFrame(0x80, 0, 2, {})};
  for (const auto& bytes : frames) {
    CPbxFrame f;
    f.Append(bytes.size(), bytes.data());
    f.ParseHeader();
    run.OnFrame(f);
  }
  EXPECT_TRUE(view.start);
  EXPECT_TRUE(view.cancel);
  EXPECT_EQ(log, view.log);
  EXPECT_EQ(1u, ui.boxes.size()) << "the error answer is shown";
  EXPECT_FALSE(run.Awaiting());
}

} // namespace

namespace {

TEST_F(DiagnosticRunTest, EveryRowOfTheShippedListRunsToItsEnd) {
  ASSERT_NE(nullptr, Link());
  ASSERT_EQ(1, def.LoadFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/Diagnostic.lst"));
  // Ticks each row through item 9, which the shipped file must therefore give for all of them.
  for (const CGridRow& row : def.Rows())
    def.FindItem(row.id, 9)->value = 1;
  run.OnStart();
  // Every row in turn: an hour of the test's clock bounds a run that a busy machine slows.
  ASSERT_TRUE(RunUntil([&] { return view.start; }, 3600000));
  EXPECT_TRUE(view.cancel);
  // One text sent and two log lines for each row: a row that was skipped or unknown would break
  // both counts.
  EXPECT_EQ(static_cast<size_t>(def.RowCount()), sim.DiagnosticTexts().size());
  EXPECT_EQ(static_cast<size_t>(2 * def.RowCount()), view.log.size());
  EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
