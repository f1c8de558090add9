// The software copy's state machine against the simulated exchange: a whole copy with the
// systems read again, the progress frames, and the refusals.
#include "maintenance/software/SoftwareCopy.h"
#include "link/PbxFrame.h"
#include "tests/maintenance/MachineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

// Runs the copy's state machine without a dialog: a recording view stands in for the window and
// keeps what the machine last showed, and the fixture plays the user by calling OnOK and OnCancel.
// The machine moves on only while RunUntil runs its due timers, so a test acts, pumps until a
// phase or a count is reached, and then compares the view, the message boxes and the requests
// sent. Faults are set by the number of the answer they hit, so they depend on the order of the
// requests.
class SoftwareCopyView : public CSoftwareCopy::IView {
public:
  void EnableButtons(bool ok, bool cancel) override {
    this->ok = ok;
    this->cancel = cancel;
  }
  void ShowSystems(const std::string& s0, const std::string& s1, const std::string& v0,
                   const std::string& v1) override {
    shown = {s0, s1, v0, v1};
    // The first showing ends the opening and the second ends the reading after a copy attempt, so
    // shows == 2 marks a whole run as over.
    ++shows;
  }
  void SetPercentText(const std::string& text) override { percent = text; }
  void SetProgress(int p) override { progress.push_back(p); }
  void EndDialog(int result) override { ended = result; }

  // Both start opposite to what Open expects, so its checks pass only if OnInitDialog has really
  // set the buttons.
  bool ok = true, cancel = false;
  std::vector<std::string> shown;
  int shows = 0;
  std::string percent;
  std::vector<int> progress;
  int ended = 0;
};

TEST(SoftwareCopyPercentTest, OfTheProgressCounts) {
  EXPECT_EQ(CSoftwareCopy::Percent(50, 200), 25);
  // 199 * 100 / 200 is 99.5 and is cut to 99, so 100 is not shown before the last block is done.
  EXPECT_EQ(CSoftwareCopy::Percent(199, 200), 99);
  EXPECT_EQ(CSoftwareCopy::Percent(200, 200), 100);
  EXPECT_EQ(CSoftwareCopy::Percent(300, 200), 100) << "above the total: 100 %";
  // The largest counts a progress frame can carry: 65535 * 100 = 6553500 no longer fits 16 bits,
  // so the product needs a wider type.
  EXPECT_EQ(CSoftwareCopy::Percent(65535, 65535), 100);
  EXPECT_EQ(CSoftwareCopy::Percent(5, 0), -1) << "no percentage without a total";
}

class SoftwareCopyTest : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    // 0x280000 bytes are 40 times 65536, the 40 blocks that the whole copy reports.
    std::vector<uint8_t> active(0x280000);
    // i * 7 alone would repeat every 256 bytes; the shifted term adds one for each 2048 bytes, so
    // byte 2048 is 1 where byte 0 is 0. Neighbouring pieces therefore differ, and a swapped one
    // would spoil the comparison.
    for (size_t i = 0; i < active.size(); ++i)
      active[i] = static_cast<uint8_t>(i * 7 + (i >> 11));
    sim.SetSoftwareSystem(1, active);
    sim.SetSystemVersion(1, "Q301ZB470  /1.20");
    sim.SetSystemVersion(2, "Q301ZB470  /1.00");
  }
  void TearDown() override {
    // The machine goes first, while the link and the simulator it works with are still there.
    machine.reset();
    MachineFixture::TearDown();
  }
  // Starts a fresh machine with the request count at zero. Right after OnInitDialog the systems
  // are not read yet, so OK must be off while Cancel is on.
  void Open() {
    sim.ClearRequests();
    machine = std::make_unique<CSoftwareCopy>(&view);
    machine->OnInitDialog("Active", "Standby");
    EXPECT_FALSE(view.ok);
    EXPECT_TRUE(view.cancel);
  }
  bool RunUntil(const std::function<bool()>& pred, int limitMs = 60000) {
    return RunMachineUntil(
        pred, [&] { machine->RunDueTimers(); }, limitMs);
  }
  bool Ready() {
    return RunUntil([&] { return machine->GetPhase() == CSoftwareCopy::READY; });
  }
  // Strips the three bytes before the command and the one closing byte, leaving the command and
  // its data, such as 25 'r'. Each request must therefore have at least four bytes.
  std::vector<std::vector<uint8_t>> Sent() const {
    std::vector<std::vector<uint8_t>> v;
    for (const auto& r : sim.Requests())
      v.push_back(std::vector<uint8_t>(r.begin() + 3, r.end() - 1));
    return v;
  }
  // Hands a progress frame to the machine as the frame would.
  void Progress(uint16_t done, uint16_t total) {
    // Each count is split with its high byte first: 200 becomes 0 and 200, while 300 would become
    // 1 and 44.
    auto bytes = CZbSim::MakeFrame(KIND_PROGRESS, 0, 0,
                                   {static_cast<uint8_t>(done >> 8), static_cast<uint8_t>(done),
                                    static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(total)});
    CPbxFrame f;
    f.Append(bytes.size(), bytes.data());
    // The header has to be parsed before the frame is handed over, since OnFrame is called here
    // directly and not by the link.
    f.ParseHeader();
    machine->OnFrame(f);
  }

  SoftwareCopyView view;
  // Declared after view and so destroyed before it, because the machine keeps a pointer to the
  // view.
  std::unique_ptr<CSoftwareCopy> machine;
};

// The reading sent on opening and again after each copy attempt, in this order; the tests append
// it to what they expect of the attempt itself.
const std::vector<std::vector<uint8_t>> kSystemsReading = {
    {CMD_READ_ACTIVE_SYSTEM}, {CMD_READ_VERSION, 1}, {CMD_READ_VERSION, 2}};

TEST_F(SoftwareCopyTest, TheStandbyBecomesACopyAndTheSystemsAreReadAgain) {
  Open();
  ASSERT_TRUE(Ready());
  EXPECT_EQ(view.shown, (std::vector<std::string>{"Active", "Standby", "Q301ZB470  /1.20",
                                                  "Q301ZB470  /1.00"}));
  EXPECT_TRUE(view.ok && view.cancel);
  EXPECT_EQ(Sent(), kSystemsReading);
  sim.ClearRequests();
  // The first OK starts the copy; the second one, after the copy has finished, closes the dialog.
  machine->OnOK();
  EXPECT_FALSE(view.ok || view.cancel);
  EXPECT_EQ(view.percent, "<10035>");
  EXPECT_TRUE(machine->MaintenanceModeAsked());
  ASSERT_TRUE(RunUntil([&] { return view.shows == 2; }));
  // The flag is set as soon as OK asks for the mode and must be cleared once 25 0 has been dealt
  // with, or closing would send it again.
  EXPECT_FALSE(machine->MaintenanceModeAsked());
  auto expected = std::vector<std::vector<uint8_t>>{
      {CMD_MAINTENANCE_MODE, 'r'}, {CMD_COPY_SOFTWARE, 0, 0}, {CMD_MAINTENANCE_MODE, 0}};
  expected.insert(expected.end(), kSystemsReading.begin(), kSystemsReading.end());
  EXPECT_EQ(Sent(), expected);
  EXPECT_EQ(sim.SoftwareSystem(2), sim.SoftwareSystem(1));
  EXPECT_FALSE(sim.InMaintenanceMode());
  EXPECT_EQ(view.progress.back(), 100) << "40 of 40 blocks";
  EXPECT_EQ(view.percent, "<10058>");
  EXPECT_EQ(view.shown[3], "Q301ZB470  /1.20") << "system 1 now holds the copy";
  EXPECT_TRUE(view.ok && view.cancel) << "back once both versions arrived";
  EXPECT_TRUE(ui.boxes.empty());
  machine->OnOK();
  EXPECT_EQ(view.ended, ID_OK);
}

TEST_F(SoftwareCopyTest, ProgressFramesMoveTheBarOnlyWithATotal) {
  Open();
  ASSERT_TRUE(Ready());
  sim.SetSilent(true);
  machine->OnOK();
  // Three requests of the opening and 25 'r' make four, since Open was the last to clear the
  // count.
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 4; }));
  // Answer 25 'r' by hand: the copy then runs (its own answer stays out).
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_MAINTENANCE_MODE, 'r', {}));
  ASSERT_TRUE(RunUntil([&] { return machine->GetPhase() == CSoftwareCopy::COPYING; }));
  Progress(50, 200);
  // The number is padded to three places: two blanks stand before 25, but only one before 100.
  EXPECT_EQ(view.percent, "<10057>  25 %");
  EXPECT_EQ(view.progress.back(), 25);
  Progress(7, 0);
  EXPECT_EQ(view.percent, "<10057>  25 %") << "total 0: nothing changes";
  EXPECT_EQ(view.progress.back(), 25);
  Progress(250, 200);
  EXPECT_EQ(view.percent, "<10057> 100 %");
  EXPECT_EQ(view.progress.back(), 100);
}

TEST_F(SoftwareCopyTest, ARefusedCopyLeavesMaintenanceModeAndReadsAgain) {
  Open();
  ASSERT_TRUE(Ready());
  auto standby = sim.SoftwareSystem(2);
  // Answers are counted from here: the first belongs to 25 'r', the second to the copy.
  sim.SetFault(2, SIM_FAULT_REFUSE, 3); // the answer to 8
  machine->OnOK();
  ASSERT_TRUE(RunUntil([&] { return view.shows == 2; }));
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10098>"}));
  EXPECT_FALSE(sim.InMaintenanceMode()) << "25 0 followed";
  EXPECT_EQ(view.percent, "<10058>");
  EXPECT_TRUE(view.ok && view.cancel);
}

TEST_F(SoftwareCopyTest, MaintenanceModeRefusedShowsItsOwnTextAndCopiesNothing) {
  Open();
  ASSERT_TRUE(Ready());
  // Without this the three requests of the opening would stand before 25 'r' in the comparison.
  sim.ClearRequests();
  sim.SetFault(1, SIM_FAULT_REFUSE, 0); // status 0 to 25 'r'
  machine->OnOK();
  ASSERT_TRUE(RunUntil([&] { return view.shows == 2; }));
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10101>"}));
  auto expected = std::vector<std::vector<uint8_t>>{{CMD_MAINTENANCE_MODE, 'r'}};
  expected.insert(expected.end(), kSystemsReading.begin(), kSystemsReading.end());
  EXPECT_EQ(Sent(), expected) << "no copy, no 25 0";
  // This text belongs to the end of a copy, and none has run.
  EXPECT_NE(view.percent, "<10058>");
  EXPECT_FALSE(machine->MaintenanceModeAsked());
  EXPECT_FALSE(machine->Started()) << "OK starts the copy again";
}

TEST_F(SoftwareCopyTest, AnErrorAnswerLeavesOnlyCancel) {
  // Set before opening, so that it hits the third answer, the version of the second system.
  sim.SetFault(3, SIM_FAULT_ERROR_ANSWER, 6);
  Open();
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }));
  std::erase(ui.boxes, "<10007>"); // the frame's own: the connection ended
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<31017>: <31007>"}));
  EXPECT_FALSE(view.ok);
  EXPECT_TRUE(view.cancel);
  // OK must do nothing after the error: the count stays at the three reading requests.
  machine->OnOK();
  EXPECT_EQ(sim.RequestCount(), 3u);
  machine->OnCancel();
  EXPECT_EQ(view.ended, ID_CANCEL);
  EXPECT_EQ(sim.RequestCount(), 3u) << "no 25 0 without 25 'r'";
}

// An error answer of the exchange while the copy runs leaves only Cancel; closing then takes the
// exchange out of maintenance mode. After a lost line (the frame's made-up error answer) nothing
// can be sent.
class SoftwareCopyErrorTest : public SoftwareCopyTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(SoftwareCopyErrorTest, ClosingAfterAnErrorAnswerInMaintenanceMode) {
  const bool lineLost = GetParam();
  Open();
  ASSERT_TRUE(Ready());
  sim.SetFault(2, SIM_FAULT_ERROR_ANSWER, 6); // the answer to 8
  machine->OnOK();
  ASSERT_TRUE(RunUntil([&] { return machine->GetPhase() == CSoftwareCopy::DEAD; }));
  // Only the copy's answer was an error; 25 'r' had been accepted before it, so the exchange is
  // still in the mode and closing has something to undo.
  ASSERT_TRUE(sim.InMaintenanceMode());
  if (lineLost) {
    CPbxFrame lost = MakeLineLostFrame(false);
    lost.ParseHeader();
    machine->OnFrame(lost);
  }
  // A lost line clears the flag, and this is what keeps OnCancel from sending 25 0 into a dead
  // connection.
  EXPECT_EQ(machine->MaintenanceModeAsked(), !lineLost);
  EXPECT_TRUE(view.cancel);
  EXPECT_FALSE(view.ok);
  sim.ClearRequests();
  machine->OnCancel();
  EXPECT_EQ(view.ended, ID_CANCEL);
  if (lineLost) {
    EXPECT_EQ(sim.RequestCount(), 0u);
    return;
  }
  // The dialog has already ended, but the request reaches the simulator a little later, so the
  // machine is kept running until it arrives.
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 1; }));
  EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{{CMD_MAINTENANCE_MODE, 0}}));
  EXPECT_FALSE(sim.InMaintenanceMode());
}

INSTANTIATE_TEST_SUITE_P(Closing, SoftwareCopyErrorTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LineLost" : "ErrorAnswer"; });

} // namespace
