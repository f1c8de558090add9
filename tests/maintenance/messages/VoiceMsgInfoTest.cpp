// The voice message information's state machine against the simulated exchange over a
// pseudo-terminal: an area of no bytes passed over wherever it comes, and answers that come
// twice. (The dialog's own test drives the whole dialog through its buttons.) The machine's
// timers fire only when no answer is on its way.
#include "maintenance/messages/VoiceMsgInfo.h"
#include "tests/maintenance/MachineFixture.h"
#include "tests/maintenance/messages/MemoryRequests.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace {

using namespace zbtest;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kArea0 = 0x800100;
constexpr uint32_t kArea1 = 0x801000;
const std::string kVersion = "Q301ZB470L /1.20";

class NoView : public CVoiceMsgInfo::IView {
public:
  void EndDialog(int result) override { ended = result; }
  int ended = 0;
};

class VoiceMsgInfoTest : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    frame.localVersion = kVersion;
    Bytes memory(0x2000);
    for (size_t i = 0; i < memory.size(); ++i)
      memory[i] = static_cast<uint8_t>(i * 7 + 3);
    sim.SetDataMemory(0x800000, memory);
    sim.ClearRequests();
  }
  void SetAreas(uint32_t length0, uint32_t length1) {
    CSimVoiceMessages voice;
    voice.areas[0] = {kArea0, length0};
    voice.areas[1] = {kArea1, length1};
    sim.SetVoiceMessages(voice);
  }
  Bytes Memory(uint32_t address, uint32_t length) const {
    const Bytes all = sim.DataMemory();
    const auto at = all.begin() + (address - 0x800000);
    return Bytes(at, at + length);
  }
  // Until the transfer told its end.
  bool RunToEnd() {
    return RunFrameUntil([&] { return !ui.boxes.empty(); },
                         WhenSettled([&] { machine.RunDueTimers(); }));
  }
  // The (command, length, address) of every read or write sent.
  std::vector<std::tuple<int, int, uint32_t>> Blocks() const { return MemoryBlocks(sim); }
  // A .vmi file for areas of these lengths.
  std::string File(uint32_t length0, uint32_t length1) const {
    std::string file(16, 'V');
    for (uint32_t i = 0; i < length0 + length1; ++i)
      file.push_back(static_cast<char>(255 - i % 251));
    return file;
  }

  NoView view;
  CVoiceMsgInfo machine{&view};
  TempFolder dir;
};

TEST_F(VoiceMsgInfoTest, AnAreaOfNoBytesIsPassedOverInALoadAndASave) {
  struct Case {
    const char* name;
    uint32_t length0, length1;
    std::vector<std::tuple<int, int, uint32_t>> reads;
  };
  const Case cases[] = {
      {"the second area empty", 1000, 0, {{6, 512, kArea0}, {6, 488, kArea0 + 512}}},
      {"the first area empty", 0, 300, {{6, 300, kArea1}}},
      {"both empty", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetAreas(c.length0, c.length1);
    const std::string path = dir.file("a.vmi");

    sim.ClearRequests();
    ui.boxes.clear();
    machine.OnLoadFromPbx(path);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"Load End"});
    EXPECT_EQ(Blocks(), c.reads);
    std::string expected = kVersion;
    for (const Bytes& area : {Memory(kArea0, c.length0), Memory(kArea1, c.length1)})
      expected.append(area.begin(), area.end());
    EXPECT_EQ(readFile(path), expected);

    const std::string file = File(c.length0, c.length1);
    writeFile(path, file);
    sim.ClearRequests();
    ui.boxes.clear();
    machine.OnSaveToPbx(path);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"Save End"});
    auto writes = c.reads;
    for (auto& w : writes)
      std::get<0>(w) = 22;
    EXPECT_EQ(Blocks(), writes);
    EXPECT_EQ(Memory(kArea0, c.length0), Bytes(file.begin() + 16, file.begin() + 16 + c.length0));
    EXPECT_EQ(Memory(kArea1, c.length1), Bytes(file.begin() + 16 + c.length0, file.end()));
  }
}

// A block answered twice: the answers and the requests are out of step, so a load writes no file
// (an older one stays) and a save says that what was written may be incomplete.
TEST_F(VoiceMsgInfoTest, ABlockAnsweredTwiceEndsTheTransfer) {
  struct Case {
    const char* name;
    bool save;
    int answer; // of the block command, from 1
    SimFault fault;
    const char* box;
  };
  const Case cases[] = {
      {"load, the first block twice", false, 1, SIM_FAULT_DUPLICATE, "<10097>"},
      {"load, the last block twice", false, 3, SIM_FAULT_DUPLICATE, "<10097>"},
      {"save, the second block twice", true, 2, SIM_FAULT_DUPLICATE, "<10094>"},
  };
  SetAreas(1024, 512); // three blocks of 512 bytes: a copy passes for the next block
  const std::string path = dir.file("b.vmi");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string older = c.save ? File(1024, 512) : std::string("older");
    writeFile(path, older);
    sim.ClearFaults();
    ui.boxes.clear();
    sim.SetCommandFault(c.save ? CMD_WRITE_MEMORY : CMD_READ_MEMORY, c.answer, c.fault);
    c.save ? machine.OnSaveToPbx(path) : machine.OnLoadFromPbx(path);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(ui.boxes, std::vector<std::string>{c.box});
    EXPECT_EQ(readFile(path), older);
    EXPECT_FALSE(machine.IsRunning());
  }
}

} // namespace
