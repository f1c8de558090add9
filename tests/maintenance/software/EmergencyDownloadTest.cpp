// The emergency download against the simulated exchange in boot mode, run as the port settings
// dialog runs it (RunEmergencyDownload): a complete run into the active system, a sum mismatch,
// silence, refusal and a dropped line in each step, the empty poll, Cancel during a run and the
// timer ids of a second run.
#include "maintenance/software/EmergencyDownload.h"
#include "link/CommLink.h"
#include "link/CommParam.h"
#include "link/PbxFrame.h"
#include "shell/DialogRegistry.h"
#include "tests/maintenance/software/DownloadTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

// Three writes: 0x010000 (1000, 500) and the version at 0x27C000.
std::string ThreeWriteImage() {
  RomFileBuilder b;
  b.Run(0x010000, Bytes(1500, 7, 3));
  b.Record(kRomVersionAddress, TextBytes(kSoftVersion));
  return b.Text();
}

constexpr size_t kWrites = 3;

class EmergencyDownloadTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    Fast(50);
    frame.current = frame.requested = CONN_NONE;
    sim.SetBootMode(true);
    writeFile(dir.file("soft.s"), ThreeWriteImage());
  }
  void TearDown() override {
    RegisterDialogClass(kEmergencyDownloadClass, nullptr);
    machine.reset();
    FrameFixture::TearDown();
  }
  void Step() {
    machine->RunDueTimers();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  bool RunUntil(const std::function<bool()>& pred, int limitMs = 3000000) {
    auto end = zb::clock().now() + std::chrono::milliseconds(limitMs);
    while (!pred()) {
      if (zb::clock().now() > end)
        return false;
      Step();
    }
    return true;
  }
  // Runs until the dialog ended or a run ended with a message.
  bool RunToEnd() {
    size_t boxes = ui.boxes.size();
    return RunUntil(
        [&] { return view.ended != 0 || (ui.boxes.size() > boxes && !machine->IsRunning()); });
  }
  // Opens the machine and reads the file, as the dialog does.
  void Open() {
    machine = std::make_unique<CEmergencyDownload>(&view, reader, image);
    machine->OnInitDialog();
    machine->OnFileChosen(dir.file("soft.s"));
    while (view.readArmed) {
      view.readArmed = false;
      machine->OnReadTimer();
    }
    ASSERT_TRUE(view.buttons.start);
    ui.boxes.clear();
  }
  // RunEmergencyDownload with the dialog class run by script on the machine.
  void RunAsTheSettingsDialogDoes(const std::function<void()>& script) {
    RegisterDialogClass(kEmergencyDownloadClass, [&] {
      EXPECT_EQ(CurrentCommLink()->LockCount(), 1) << "the mailbox is locked for the dialog";
      Open();
      script();
      return view.ended;
    });
    RunEmergencyDownload(0);
  }
  std::vector<uint8_t> Commands() const {
    std::vector<uint8_t> v;
    for (const auto& r : sim.Requests())
      v.push_back(r[3]);
    return v;
  }
  bool ActiveHoldsTheImage() const {
    auto active = sim.SoftwareSystem(sim.ActiveSystem());
    return std::equal(active.begin() + kRomSendStart, active.end(), image.Buffer() + kRomSendStart);
  }

  RecordingView view;
  CRomSoftReader reader;
  CRomImage image;
  TempFolder dir;
  std::unique_ptr<CEmergencyDownload> machine;
};

TEST_F(EmergencyDownloadTest, AConfirmedSumRestartsTheExchangeIntoTheWrittenSoftware) {
  auto standby = sim.SoftwareSystem(2);
  RunAsTheSettingsDialogDoes([&] {
    machine->OnStart();
    EXPECT_EQ(view.buttons, (Buttons{false, false, false}));
    machine->OnCancel(); // nothing during a run
    ASSERT_TRUE(RunToEnd());
  });
  EXPECT_EQ(view.ended, ID_OK);
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10029>"}));
  std::vector<uint8_t> expected = {CMD_MAINTENANCE_MODE, CMD_ERASE};
  expected.insert(expected.end(), kWrites, CMD_WRITE_FLASH);
  expected.push_back(CMD_END_FLASH_WRITE);
  expected.push_back(CMD_RESTART);
  ASSERT_TRUE(RunUntil([&] { return sim.Restarts() > 0; }, 60000)) << "the restart reaches it";
  EXPECT_EQ(Commands(), expected);
  auto requests = sim.Requests();
  EXPECT_EQ(requests[0][4], 'r');
  EXPECT_EQ(requests[1][4], 0xFF);
  EXPECT_EQ(requests[2 + kWrites][4], 1);
  EXPECT_EQ(sim.LastRestartCode(), 2);
  EXPECT_FALSE(sim.InBootMode());
  EXPECT_TRUE(ActiveHoldsTheImage());
  EXPECT_EQ(sim.SoftwareSystem(2), standby) << "the standby system is untouched";
  EXPECT_EQ(CurrentCommLink()->LockCount(), 0) << "the caller unlocked the mailbox";
  int port, speed, dbits, sbits, parity, crcode;
  GetCommParam(port, speed, dbits, sbits, parity, crcode);
  EXPECT_EQ(speed, 9600);
  EXPECT_EQ(machine->Queue().m_outstanding, 0);
}

TEST_F(EmergencyDownloadTest, ASumMismatchErasesTheExchangeAgain) {
  RunAsTheSettingsDialogDoes([&] {
    // The fourth reply from the erase on: the sum's.
    sim.SetFault(3 + kWrites, SIM_FAULT_WRONG_DATA, 1);
    machine->OnStart();
    ASSERT_TRUE(RunToEnd());
  });
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10100>"}));
  EXPECT_EQ(view.ended, 0);
  EXPECT_EQ(view.buttons, (Buttons{true, true, true}));
  auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), 4 + kWrites);
  EXPECT_EQ(requests.back()[3], CMD_ERASE);
  EXPECT_EQ(requests.back()[4], 0xFF);
  EXPECT_TRUE(machine->SumMismatch());
  EXPECT_EQ(sim.Restarts(), 0);
  EXPECT_TRUE(sim.InBootMode());
}

struct ReplyFaultCase {
  const char* name;
  int nth; // the reply faulted (1 = to 25)
  SimFault fault;
  int param;
  int scale; // the clock's speed-up
  const char* box;
  size_t sends; // of the faulted step
};

class EmergencyDownloadFaultTest : public EmergencyDownloadTest,
                                   public ::testing::WithParamInterface<ReplyFaultCase> {};

TEST_P(EmergencyDownloadFaultTest, EndsWithItsMessageAndTheButtonsBack) {
  const ReplyFaultCase& c = GetParam();
  Fast(c.scale);
  RunAsTheSettingsDialogDoes([&] {
    for (size_t i = 0; i < c.sends; ++i)
      sim.SetFault(c.nth + static_cast<int>(i), c.fault, c.param);
    machine->OnStart();
    ASSERT_TRUE(RunToEnd());
  });
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{c.box}));
  EXPECT_EQ(view.ended, 0);
  EXPECT_EQ(view.buttons, (Buttons{true, true, true}));
  EXPECT_FALSE(machine->IsRunning());
  EXPECT_EQ(sim.Restarts(), 0);
  if (c.fault != SIM_FAULT_DROP_LINE) {
    EXPECT_EQ(sim.RequestCount(), static_cast<size_t>(c.nth) - 1 + c.sends);
  }
}

// Replies: 1 the maintenance mode, 2 the erase, 3 to 5 the writes, 6 the sum.
const ReplyFaultCase kFaults[] = {
    {"silence_maintenance", 1, SIM_FAULT_SILENCE, 0, 200, "<10099>", 3},
    {"silence_erase", 2, SIM_FAULT_SILENCE, 0, 200, "<10099>", 3},
    {"silence_write", 4, SIM_FAULT_SILENCE, 0, 200, "<10099>", 3},
    {"silence_sum", 6, SIM_FAULT_SILENCE, 0, 200, "<10099>", 3},
    // A refusal is asked again like a lost answer, three sends in all.
    {"refused_maintenance", 1, SIM_FAULT_REFUSE, 3, 50, "<10099>", 3},
    {"refused_erase", 2, SIM_FAULT_REFUSE, 3, 50, "<10099>", 3},
    {"refused_write", 3, SIM_FAULT_REFUSE, 3, 50, "<10099>", 3},
    {"refused_sum", 6, SIM_FAULT_REFUSE, 3, 50, "<10030>", 3},
    {"drop_maintenance", 1, SIM_FAULT_DROP_LINE, 0, 50, "<31002>", 1},
    {"drop_erase", 2, SIM_FAULT_DROP_LINE, 0, 50, "<31002>", 1},
    {"drop_write", 4, SIM_FAULT_DROP_LINE, 0, 50, "<31002>", 1},
    {"drop_sum", 6, SIM_FAULT_DROP_LINE, 0, 50, "<31002>", 1},
};

INSTANTIATE_TEST_SUITE_P(Steps, EmergencyDownloadFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmergencyDownloadTest, AnEmptyMailboxHoldsEachPollForAboutASecond) {
  // A slow clock: the upper bound must hold on a busy machine too.
  Fast(5);
  ASSERT_NE(Link(), nullptr);
  Link()->LockMailbox();
  Open();
  sim.ClearRequests();
  for (int i = 0; i < 3; ++i) {
    auto before = zb::clock().now();
    machine->Poll();
    auto held = std::chrono::duration_cast<std::chrono::milliseconds>(zb::clock().now() - before);
    EXPECT_GE(held.count(), 900);
    EXPECT_LT(held.count(), 5000);
  }
  EXPECT_EQ(sim.RequestCount(), 0u);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(view.buttons, (Buttons{true, true, true}));
  Link()->UnlockMailbox();
}

TEST_F(EmergencyDownloadTest, AFrameNotTakenAndAnErrorAnswerAreSteppedOver) {
  RunAsTheSettingsDialogDoes([&] {
    // Before the answer to 25: an answer to a command the download does not send, and an error
    // answer, in the same write.
    auto stray = CZbSim::MakeFrame(0x01, CMD_READ_ITEM, 0, {1, 2, 3});
    auto error = CZbSim::MakeFrame(0x80, 0, 6, {});
    stray.insert(stray.end(), error.begin(), error.end());
    sim.SetFault(1, SIM_FAULT_GARBAGE, 0, stray);
    machine->OnStart();
    ASSERT_TRUE(RunToEnd());
  });
  EXPECT_EQ(view.ended, ID_OK);
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10029>"}));
}

TEST_F(EmergencyDownloadTest, ASecondRunGoesOnWithHigherTimerIds) {
  RunAsTheSettingsDialogDoes([&] {
    for (int n = 1; n <= 3; ++n)
      sim.SetFault(n, SIM_FAULT_REFUSE, 3);
    machine->OnStart();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(ui.boxes, (std::vector<std::string>{"<10099>"}));
    const uint32_t first = machine->Queue().m_timerCounter;
    EXPECT_GE(first, 1u);
    ui.boxes.clear();
    machine->OnStart();
    ASSERT_TRUE(RunUntil([&] { return machine->Queue().AwaitingCount() > 0 || view.ended; }));
    EXPECT_GT(machine->Queue().m_timerCounter, first) << "the counter is not reset";
    ASSERT_TRUE(RunToEnd());
  });
  EXPECT_EQ(view.ended, ID_OK);
}

} // namespace
