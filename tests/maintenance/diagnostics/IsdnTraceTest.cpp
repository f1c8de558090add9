// The ISDN trace's state machine against the simulated exchange over a pseudo-terminal: a whole
// transfer into a file equal to the exchange's trace memory, the progress, a refused block asked
// for again and written once in its place, short answers, silence, an error answer, the line
// dropped, a cancelled transfer, files that cannot be made or written, and answers that come
// late or twice.
#include "maintenance/diagnostics/IsdnTrace.h"
#include "link/PbxFrame.h"
#include "tests/maintenance/MachineFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace zbtest;

class BarView : public CIsdnTrace::IView {
public:
  void EnableButtons(bool s, bool c) override {
    save = s;
    cancel = c;
  }
  void SetProgress(int p) override { progress.push_back(p); }
  // Only the dialog's buttons end it.
  void EndDialog(int) override { ADD_FAILURE() << "the machine ended the dialog"; }
  bool save = true, cancel = true;
  std::vector<int> progress;
};

class TraceTest : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    // Real time: an answer is never late. The tests of the time-out speed the clock up.
    Fast(1);
    ASSERT_EQ(
        frame.LoadLanguageFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/English.LNG"), 0);
    sim.SeedTrace(47);
    sim.ClearRequests();
    path = dir.file("trace.bin");
  }
  // Until the transfer ended, with the machine's timer firing; false after 60 s of real time.
  bool RunToEnd() {
    return RunFrameUntil([&] { return !trace.IsRunning(); }, [&] { trace.RunDueTimers(); },
                         std::chrono::seconds(60));
  }
  // Until pred holds, with no timer firing.
  bool RunWithoutTimers(const std::function<bool()>& pred) { return RunFrameUntil(pred); }
  // The block numbers asked for, in order.
  std::vector<int> BlocksAsked() const {
    std::vector<int> v;
    for (const auto& r : sim.Requests())
      if (r.size() == 7 && r[3] == CMD_READ_ISDN_TRACE)
        v.push_back(r[4] << 8 | r[5]);
    return v;
  }
  std::string Memory(size_t blocks) const {
    const auto m = sim.TraceMemory();
    return std::string(m.begin(), m.begin() + static_cast<long>(blocks * 512));
  }

  BarView view;
  CIsdnTrace trace{&view};
  TempFolder dir;
  std::string path;
};

TEST_F(TraceTest, ACompleteTransferIsTheExchangesTraceMemory) {
  trace.OnFileChosen(path);
  EXPECT_FALSE(view.save);
  EXPECT_TRUE(view.cancel);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(readFile(path).size(), 143360u);
  EXPECT_EQ(readFile(path), Memory(280));
  std::vector<int> all(280);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(BlocksAsked(), all);
  ASSERT_GE(view.progress.size(), 2u);
  EXPECT_EQ(view.progress[0], 0);
  EXPECT_EQ(view.progress[1], 1);
  EXPECT_EQ(view.progress.back(), 280);
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"The ISDN trace data has been saved."});
  EXPECT_TRUE(view.save && view.cancel);
  EXPECT_FALSE(std::filesystem::exists(path + ".~part"));
  EXPECT_EQ(sim.Requests()[0][2], ADDR_LOCAL);
}

TEST_F(TraceTest, ARefusedBlockIsAskedForAgainAndWrittenOnceInItsPlace) {
  sim.SetFault(18, SIM_FAULT_REFUSE, 3); // the 18th answer: block 17
  trace.OnFileChosen(path);
  ASSERT_TRUE(RunToEnd());
  const std::vector<int> asked = BlocksAsked();
  ASSERT_EQ(asked.size(), 281u);
  EXPECT_EQ(asked[17], 17);
  EXPECT_EQ(asked[18], 17);
  EXPECT_EQ(asked[19], 18);
  EXPECT_EQ(readFile(path), Memory(280));
  EXPECT_EQ(trace.AttemptsLeft(), 2) << "the attempts are shared by the transfer";
}

TEST_F(TraceTest, AShortOrLongAnswerIsARefusedBlockNeverReadPast) {
  // 100 bytes (sent by hand in place of the first answer), then 514, each with status 0: both
  // use an attempt; the third try is refused. No timer fires until the first is taken.
  sim.SetFault(1, SIM_FAULT_SILENCE);
  sim.SetFault(2, SIM_FAULT_WRONG_LENGTH);
  sim.SetFault(3, SIM_FAULT_REFUSE, 4);
  trace.OnFileChosen(path);
  ASSERT_TRUE(RunWithoutTimers([&] { return sim.RequestCount() == 1; }));
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_READ_ISDN_TRACE, 0, std::vector<uint8_t>(100, 0xAA)));
  ASSERT_TRUE(RunWithoutTimers([&] { return trace.AttemptsLeft() < 3; }));
  EXPECT_EQ(trace.Block(), 0);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(BlocksAsked(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10098>"});
  EXPECT_EQ(readFile(path).size(), 0u);
  EXPECT_TRUE(view.save && view.cancel);
}

TEST_F(TraceTest, SilenceUntilTheAttemptsRunOutEndsWithTheTimeOutMessage) {
  sim.SetSilent(true);
  Fast(100);
  trace.OnFileChosen(path);
  ASSERT_TRUE(RunToEnd());
  // The last request went out one time-out before the end; a busy simulator may record it late.
  RunWithoutTimers([&] { return sim.RequestCount() >= 3; });
  EXPECT_EQ(BlocksAsked(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10099>"});
  EXPECT_TRUE(view.save);
}

// An answer that comes after its block was asked for again, or twice: the transfer ends with
// the exchange's trace in the file, or with 10097 and the older file as it was. The timers fire
// only when no answer is on its way, so a time-out or the quiet wait never passes one by.
TEST_F(TraceTest, AnswersThatComeLateOrTwiceNeverPassForAnotherBlock) {
  struct Case {
    const char* name;
    int answer; // of command 29, from 1
    SimFault fault;
    bool repeatLate; // the answer to the block asked for again comes late as well
    bool saved;
  };
  const Case cases[] = {
      {"block 0 late", 1, SIM_FAULT_LATE, false, true},
      {"block 140 late", 141, SIM_FAULT_LATE, false, true},
      {"block 3 late, and again late", 4, SIM_FAULT_LATE, true, false},
      {"block 4 twice", 5, SIM_FAULT_DUPLICATE, false, false},
      {"block 4 twice, the copy after the next request", 5, SIM_FAULT_DUPLICATE_LATE, false, false},
      {"the last block twice", 280, SIM_FAULT_DUPLICATE, false, false},
  };
  Fast(100); // the 10 s time-out
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path, "older trace");
    sim.ClearFaults();
    sim.ClearRequests();
    ui.boxes.clear();
    sim.SetCommandFault(CMD_READ_ISDN_TRACE, c.answer, c.fault);
    if (c.repeatLate)
      sim.SetCommandFault(CMD_READ_ISDN_TRACE, c.answer + 1, SIM_FAULT_LATE);
    trace.OnFileChosen(path);
    ASSERT_TRUE(RunFrameUntil([&] { return !trace.IsRunning(); },
                              WhenSettled([&] { trace.RunDueTimers(); }),
                              std::chrono::seconds(60)));
    if (c.saved) {
      EXPECT_EQ(ui.boxes, std::vector<std::string>{"The ISDN trace data has been saved."});
      EXPECT_EQ(readFile(path), Memory(280));
      EXPECT_EQ(BlocksAsked().size(), 281u) << "the late block asked for twice";
    } else {
      EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10097>"});
      EXPECT_EQ(readFile(path), "older trace");
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".~part"));
    EXPECT_TRUE(view.save && view.cancel);
  }
}

TEST_F(TraceTest, AnErrorAnswerEndsTheTransferWithSaveDisabled) {
  sim.SetFault(6, SIM_FAULT_ERROR_ANSWER, 2);
  trace.OnFileChosen(path);
  ASSERT_TRUE(RunToEnd());
  std::erase(ui.boxes, "<10007>"); // the frame's own, as the line ends
  EXPECT_EQ(ui.boxes.size(), 1u) << ::testing::PrintToString(ui.boxes);
  EXPECT_FALSE(view.save);
  EXPECT_TRUE(view.cancel);
  EXPECT_EQ(readFile(path), Memory(5)) << "the blocks received so far";
}

TEST_F(TraceTest, TheLineDroppedMidTransferEndsIt) {
  sim.SetFault(10, SIM_FAULT_DROP_LINE);
  trace.OnFileChosen(path);
  ASSERT_TRUE(RunToEnd());
  std::erase(ui.boxes, "<10007>"); // the frame's own, as the line ends
  EXPECT_EQ(ui.boxes.size(), 1u) << ::testing::PrintToString(ui.boxes);
  EXPECT_FALSE(view.save);
  EXPECT_EQ(readFile(path), Memory(9));
}

TEST_F(TraceTest, ClosingTheDialogEndsTheTransferWithAShorterFile) {
  trace.OnFileChosen(path);
  ASSERT_TRUE(RunWithoutTimers([&] { return trace.Block() >= 3; }));
  trace.OnClose();
  const std::string kept = readFile(path);
  EXPECT_FALSE(trace.IsRunning());
  EXPECT_GE(kept.size(), 3u * 512);
  EXPECT_LT(kept.size(), 143360u);
  EXPECT_EQ(kept, Memory(kept.size() / 512));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(TraceTest, AFileThatCannotBeMadeSendsNothing) {
  trace.OnFileChosen(dir.file("no/such/folder/trace.bin"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].find("trace.bin"), std::string::npos);
  EXPECT_FALSE(trace.IsRunning());
  EXPECT_EQ(sim.RequestCount(), 0u);
  EXPECT_TRUE(view.save);
}

TEST_F(TraceTest, ABlockThatCannotBeWrittenIsReportedAndTheOlderFileStays) {
  writeFile(path, "older trace");
  bool ended = false;
  {
    FileSizeLimit limit(2 * 512); // the third block cannot be written
    trace.OnFileChosen(path);
    ended = RunToEnd();
  }
  ASSERT_TRUE(ended);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].find(path), std::string::npos) << ui.boxes[0];
  EXPECT_EQ(readFile(path), "older trace");
  EXPECT_FALSE(std::filesystem::exists(path + ".~part"));
  EXPECT_TRUE(view.save && view.cancel);
  EXPECT_EQ(BlocksAsked().size(), 3u);
}

} // namespace
