// The LCD/SMDR editor's transfers against the simulated exchange over a pseudo-terminal: the
// blocks of a load and a save, and how each ends when the exchange refuses, stays silent,
// answers too much or late or twice, or the line drops; the loaded image saved as an .LLN
// file.
#include "maintenance/messages/LcdSmdrEdit.h"
#include "link/PbxFrame.h"
#include "maintenance/messages/LcdSmdrImage.h"
#include "tests/maintenance/MachineFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace zbtest;
using Bytes = std::vector<uint8_t>;

class EditView : public CLcdSmdrData::IView {
public:
  void ShowDefinition(CGridDefinition& def) override {
    ++shows;
    rows = def.RowCount();
  }
  void SetTabs(int count, int table) override {
    tabs = count;
    tab = table;
  }
  void SetLanguages(int count, int language) override {
    languages = count;
    this->language = language;
  }
  void EnableSaving(bool on) override { saving = on; }
  void SetCaption(const std::string& text) override { caption = text; }
  void ShowTransfer(bool on) override {
    running = on;
    ++transfers;
  }
  void SetProgress(int position) override { progress = position; }
  std::string ChooseOpenFile() override { return openPath; }
  std::string ChooseSaveFile(const std::string& initial) override {
    initialPath = initial;
    return savePath;
  }
  void EndDialog(int) override { ADD_FAILURE() << "the editor never ends its dialog"; }

  int shows = 0, rows = 0, tabs = 0, tab = -1, languages = 0, language = -1;
  bool saving = false, running = false;
  int transfers = 0, progress = -1;
  std::string caption, openPath, savePath, initialPath;
};

class LcdSmdrEditTest : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    std::mt19937 gen(7);
    for (auto& b : image)
      b = static_cast<uint8_t>(0x20 + gen() % 0x5E);
    machine.OnInitDialog();
    before = image;
    sim.ClearRequests();
  }
  bool RunUntil(const std::function<bool()>& pred, int limitMs = 600000) {
    return RunMachineUntil(
        pred, [&] { machine.RunDueTimers(); }, limitMs);
  }
  bool Ended() { return !machine.IsRunning(); }
  // (command, length, address) of the reads and writes sent.
  std::vector<std::pair<int, uint32_t>> Blocks(uint8_t command) const {
    std::vector<std::pair<int, uint32_t>> v;
    for (const auto& r : sim.Requests())
      if (r[3] == command)
        v.emplace_back(r[4] << 8 | r[5],
                       uint32_t{r[6]} << 24 | uint32_t{r[7]} << 16 | uint32_t{r[8]} << 8 | r[9]);
    return v;
  }
  std::vector<std::pair<int, uint32_t>> AllBlocks(uint32_t start) const {
    std::vector<std::pair<int, uint32_t>> v;
    for (uint32_t at = 0; at < kLcdSmdrImageSize; at += 1000)
      v.emplace_back(std::min<uint32_t>(1000, kLcdSmdrImageSize - at), start + at);
    return v;
  }
  std::vector<int> Commands() const {
    std::vector<int> v;
    for (const auto& r : sim.Requests())
      if (v.empty() || v.back() != r[3] || r[3] == CMD_MAINTENANCE_MODE)
        v.push_back(r[3]);
    return v;
  }
  std::string Image() const { return std::string(image.begin(), image.end()); }

  Bytes image = Bytes(kLcdSmdrImageSize);
  Bytes before;
  int defaultsSet = 0, loaded = 0;
  EditView view;
  CLcdSmdrData machine{&view, image.data(), defaultsSet, loaded};
};

TEST_F(LcdSmdrEditTest, OpeningFillsTheDefaultsOnceAndShowsTableZero) {
  EXPECT_EQ(defaultsSet, 1);
  EXPECT_EQ(view.tabs, 33);
  EXPECT_EQ(view.languages, 10);
  EXPECT_EQ(view.rows, 508);
  EXPECT_FALSE(view.saving);
  EXPECT_EQ(LcdSmdrDecodePacked(image.data(), 4, 7), std::vector<std::string>(10, ""));
}

TEST_F(LcdSmdrEditTest, ALoadReadsTheStandbyMessageAreaIn279Blocks) {
  machine.OnLoadFromPbx();
  EXPECT_TRUE(view.running);
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Blocks(CMD_READ_MEMORY), AllBlocks(0x630000));
  EXPECT_EQ(Blocks(CMD_READ_MEMORY).back(), (std::pair<int, uint32_t>{136, 0x630000 + 278000}));
  EXPECT_TRUE(image == sim.MessageArea(2));
  EXPECT_FALSE(image == sim.MessageArea(1)) << "the standby's copy, not the running one's";
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(view.saving);
  EXPECT_FALSE(view.running);
  EXPECT_EQ(view.progress, 0);
  // The loaded image saved as a file holds the bytes read, the free ranges too.
  TempFolder dir;
  view.savePath = dir.path() + "/read.LLN";
  machine.OnFileSave();
  const std::string saved = readFile(view.savePath);
  const Bytes area = sim.MessageArea(2);
  ASSERT_EQ(saved.size(), area.size());
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), area.begin()))
      << "first difference at "
      << std::mismatch(
             saved.begin(), saved.end(), area.begin(),
             [](char a, uint8_t b) {
               return static_cast<uint8_t>(a) == b;
             }).first -
             saved.begin();
}

TEST_F(LcdSmdrEditTest, ASaveEntersMaintenanceModeErasesWritesAndLeaves) {
  machine.OnSaveToPbx();
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Commands(), (std::vector<int>{CMD_MAINTENANCE_MODE, CMD_ERASE, CMD_WRITE_FLASH,
                                          CMD_MAINTENANCE_MODE}));
  const auto requests = sim.Requests();
  EXPECT_EQ(requests.front()[4], 'r');
  EXPECT_EQ(requests[1][4], 0xFE);
  EXPECT_EQ(requests.back()[4], 0);
  EXPECT_EQ(Blocks(CMD_WRITE_FLASH), AllBlocks(0x230000));
  EXPECT_TRUE(sim.MessageArea(2) == image);
  EXPECT_FALSE(sim.InMaintenanceMode());
  EXPECT_FALSE(view.running);
}

TEST_F(LcdSmdrEditTest, ABlockRefusedThreeTimesEndsTheLoadWithTheImageAsItWas) {
  for (int n = 3; n <= 5; ++n)
    sim.SetFault(n, SIM_FAULT_REFUSE, 3);
  machine.OnLoadFromPbx();
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10098>"});
  EXPECT_EQ(Blocks(CMD_READ_MEMORY).size(), 5u);
  EXPECT_EQ(Blocks(CMD_READ_MEMORY)[4], (std::pair<int, uint32_t>{1000, 0x630000 + 2000}));
  EXPECT_EQ(view.progress, 0);
  EXPECT_FALSE(view.running);
  EXPECT_TRUE(image == before);
  EXPECT_EQ(loaded, 0);
}

TEST_F(LcdSmdrEditTest, SilenceThreeTimesEnds10099) {
  Fast(20); // the answers that come stay well inside their 10 s
  for (int n = 2; n <= 4; ++n)
    sim.SetFault(n, SIM_FAULT_SILENCE);
  machine.OnLoadFromPbx();
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10099>"});
  EXPECT_EQ(Blocks(CMD_READ_MEMORY).size(), 4u);
  EXPECT_TRUE(image == before);
}

TEST_F(LcdSmdrEditTest, ALongerAnswerIsRetriedAndNothingIsWrittenPastTheImage) {
  sim.SetFault(279, SIM_FAULT_WRONG_LENGTH); // the last block, 136 bytes, answered with 138
  sim.SetFault(10, SIM_FAULT_WRONG_LENGTH);
  machine.OnLoadFromPbx();
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Blocks(CMD_READ_MEMORY).size(), 281u);
  EXPECT_TRUE(image == sim.MessageArea(2));
}

// A block answered after it was asked for again loads in its place; an answer that came twice
// ends the load with 10096 and the image as it was. The timers fire only when no answer is on
// its way, so a time-out or the quiet wait never passes one by.
TEST_F(LcdSmdrEditTest, AnswersThatComeLateOrTwiceNeverLoadAnotherBlock) {
  struct Case {
    const char* name;
    int answer; // of command 6, from 1
    SimFault fault;
    bool repeatLate; // the answer to the block asked for again comes late as well
    bool loads;
  };
  const Case cases[] = {
      {"block 20 late", 21, SIM_FAULT_LATE, false, true},
      {"block 19 late, and again late", 20, SIM_FAULT_LATE, true, false},
      {"block 19 twice", 20, SIM_FAULT_DUPLICATE, false, false},
      {"block 19 twice, the copy after the next request", 20, SIM_FAULT_DUPLICATE_LATE, false,
       false},
      {"the last block twice", 279, SIM_FAULT_DUPLICATE, false, false},
  };
  Fast(100); // the 10 s time-out
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(image.begin(), image.end(), 0x20);
    const Bytes was = image;
    loaded = 0;
    sim.ClearFaults();
    sim.ClearRequests();
    ui.boxes.clear();
    sim.SetCommandFault(CMD_READ_MEMORY, c.answer, c.fault);
    if (c.repeatLate)
      sim.SetCommandFault(CMD_READ_MEMORY, c.answer + 1, SIM_FAULT_LATE);
    machine.OnLoadFromPbx();
    ASSERT_TRUE(RunMachineUntil([&] { return Ended(); },
                                WhenSettled([&] { machine.RunDueTimers(); }), 600000));
    EXPECT_FALSE(view.running);
    if (c.loads) {
      EXPECT_TRUE(ui.boxes.empty()) << ::testing::PrintToString(ui.boxes);
      EXPECT_TRUE(image == sim.MessageArea(2));
      EXPECT_EQ(loaded, 1);
      EXPECT_EQ(Blocks(CMD_READ_MEMORY).size(), 280u) << "the late block asked for twice";
    } else {
      EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10096>"});
      EXPECT_TRUE(image == was);
      EXPECT_EQ(loaded, 0);
    }
  }
}

TEST_F(LcdSmdrEditTest, MaintenanceModeRefusedErasesNothing) {
  sim.SetFault(1, SIM_FAULT_REFUSE, 0);
  const Bytes standby = sim.MessageArea(2);
  machine.OnSaveToPbx();
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10101>"});
  EXPECT_EQ(Commands(), std::vector<int>{CMD_MAINTENANCE_MODE});
  EXPECT_TRUE(sim.MessageArea(2) == standby);
}

TEST_F(LcdSmdrEditTest, NoAnswerToTheClosingRequestEndsWith10099) {
  Fast(20);                        // the answers that come stay well inside their 10 s
  for (int n = 282; n <= 284; ++n) // 25 'r', 7, 279 writes, then 25 0 three times
    sim.SetFault(n, SIM_FAULT_SILENCE);
  machine.OnSaveToPbx();
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10099>"});
  // The exchange may take the last request in only after the program gave up on its answer.
  EXPECT_TRUE(RunUntil([&] { return sim.Requests().size() >= 284u; }));
  const auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), 284u);
  for (size_t i = 281; i < 284; ++i)
    EXPECT_EQ(requests[i], (Bytes{0, 4, ADDR_LOCAL, CMD_MAINTENANCE_MODE, 0, CMD_MAINTENANCE_MODE}))
        << "request " << i;
  EXPECT_FALSE(view.running) << "the dialog is enabled again";
}

TEST_F(LcdSmdrEditTest, ALineDroppedMidTransferEndsIt) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "load");
    ui.boxes.clear();
    sim.SetFault(50, SIM_FAULT_DROP_LINE);
    save ? machine.OnSaveToPbx() : machine.OnLoadFromPbx();
    ASSERT_TRUE(RunUntil([&] { return Ended(); }));
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.front(), "<31002>");
    EXPECT_TRUE(image == before);
    EXPECT_FALSE(view.running);
    // A new connection for the next round.
    DeleteCommLink();
    sim.Stop();
    ASSERT_EQ(sim.Start(), 0);
    zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
  }
}

TEST_F(LcdSmdrEditTest, ErrorAnswersAndOtherCommands) {
  sim.SetFault(2, SIM_FAULT_ERROR_ANSWER, 6);
  machine.OnLoadFromPbx();
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  std::erase(ui.boxes, "<10007>");
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<31017>: <31007>"});
  // Another command's answer: nothing while idle, the end of a running transfer.
  frame.current = frame.requested = CONN_LOCAL;
  ui.boxes.clear();
  sim.SendRaw(CZbSim::MakeFrame(1, 14, 0, {}));
  RunUntil([&] { return false; }, 200);
  EXPECT_TRUE(ui.boxes.empty());
  sim.ClearRequests();
  // The exchange keeps silent, so another command's answer is all that comes while the first
  // request waits (a delayed reply could overtake it on a busy machine).
  sim.SetFault(1, SIM_FAULT_SILENCE);
  machine.OnLoadFromPbx();
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() >= 1; }));
  sim.SendRaw(CZbSim::MakeFrame(1, 14, 0, {}));
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10098>"});
  EXPECT_TRUE(image == before);
}

TEST_F(LcdSmdrEditTest, WithoutAConnectionNoTransferStarts) {
  frame.current = frame.requested = CONN_NONE;
  machine.OnLoadFromPbx();
  machine.OnSaveToPbx();
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<31002>", "<31002>"}));
  EXPECT_FALSE(machine.IsRunning());
  EXPECT_FALSE(view.running);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

} // namespace
