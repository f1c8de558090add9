// The PBX to PC upload's state machine against the simulated exchange: both systems saved and
// read back, the lines left out and the sum, and the faults, after each of which an older file
// of the chosen name is as it was and no temporary file is left.
#include "link/PbxFrame.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SoftVersion.h"
#include "maintenance/software/Pbx2PcUpload.h"
#include "shell/FrameState.h"
#include "shell/TextFile.h"
#include "tests/maintenance/MachineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WithoutSuperuser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

using namespace zbtest;

const std::string kActiveVersion = "Q301ZB470  /1.05";
const std::string kStandbyVersion = "Q301ZB470  /0.25";

class UploadView : public CPbx2PcUpload::IView {
public:
  void EnableButtons(bool selectFile, bool start) override {
    this->selectFile = selectFile;
    this->start = start;
  }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  void SetFileText(const std::string& text) override { fileText = text; }
  void SetProgress(int position) override { progress = position; }
  void EndDialog(int result) override { ended = result; }

  bool selectFile = false, start = false;
  std::vector<std::string> status;
  std::string fileText;
  int progress = -1;
  int ended = 0;
};

// A system of random bytes in which no line of 16 is all 0xFF, but for the lines of the blocks
// given, which are all 0xFF; its version at 0x27C000.
std::vector<uint8_t> MakeSystem(uint32_t seed, const std::string& version,
                                const std::vector<uint32_t>& erasedBlocks = {}) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> s(kRomSize);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<uint8_t>(i % 16 == 0 ? gen() % 0xFF : gen());
  for (uint32_t b : erasedBlocks)
    std::fill(s.begin() + b, s.begin() + b + 512, 0xFF);
  std::copy(version.begin(), version.end(), s.begin() + kRomVersionAddress);
  return s;
}

class UploadTest : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    target = dir.file("pbx.s");
    machine = std::make_unique<CPbx2PcUpload>(&view);
    machine->OnInitDialog();
  }
  void TearDown() override {
    machine.reset();
    MachineFixture::TearDown();
  }
  void Start(int system) {
    sim.ClearRequests();
    machine->OnFileChosen(target);
    ASSERT_TRUE(view.start);
    machine->OnStart(system);
  }
  // The machine's timers fire only when no answer is on its way (WhenSettled).
  bool RunUntil(const std::function<bool()>& pred, int limitMs = 900000) {
    return RunMachineUntil(
        pred, WhenSettled([&] { machine->RunDueTimers(); }), limitMs);
  }
  bool RunToEnd() {
    return RunUntil([&] { return !machine->IsRunning(); });
  }
  // Reads a file with the program's reader.
  void ReadBack(const std::string& path, CRomImage& image) {
    CRomSoftReader reader;
    reader.SetFileName(path);
    ASSERT_EQ(reader.Open(&image), 1);
    image.Clear();
    int progress = 0;
    while (reader.ReadLines(progress)) {
    }
    ASSERT_EQ(progress, 1000);
  }
  std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text = readFile(path), line;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    return names;
  }
  // The requests of command 6 as (address) in order.
  std::vector<uint32_t> ReadAddresses() const {
    std::vector<uint32_t> v;
    for (const auto& r : sim.Requests())
      if (r[3] == CMD_READ_MEMORY)
        v.push_back(static_cast<uint32_t>(r[6] << 24 | r[7] << 16 | r[8] << 8 | r[9]));
    return v;
  }

  UploadView view;
  zb::ScaledClock m_realClock{1};
  TempFolder dir;
  std::string target;
  std::unique_ptr<CPbx2PcUpload> machine;
};

TEST_F(UploadTest, BothSystemsAreSavedAndReadBackAsTheyAre) {
  // Active: no line left out. Standby: two erased blocks, one below 0x010000.
  const auto active = MakeSystem(1, kActiveVersion);
  const auto standby = MakeSystem(2, kStandbyVersion, {0x000200, 0x020000});
  sim.SetSoftwareSystem(1, active);
  sim.SetSoftwareSystem(2, standby);
  // 5120 answers a system: on the real clock, so that a slow build (the sanitizers') meets the
  // 10 s time-outs as the exchange's line does.
  zb::setClock(&m_realClock);

  Start(CPbx2PcUpload::SYSTEM_ACTIVE);
  EXPECT_FALSE(view.selectFile || view.start);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10053>"}));
  EXPECT_EQ(view.ended, ID_OK);
  EXPECT_EQ(view.progress, 1000);
  EXPECT_EQ(view.status[view.status.size() - 2], "<10052> 100 %");
  EXPECT_EQ(machine->RequestsSent(), 5120);
  auto reads = ReadAddresses();
  ASSERT_EQ(reads.size(), 5120u);
  EXPECT_EQ(reads.front(), 0u);
  EXPECT_EQ(reads.back(), 0x27FE00u);
  for (const auto& r : sim.Requests()) {
    EXPECT_EQ(r[2], ADDR_LOCAL);
    EXPECT_EQ(r[4] << 8 | r[5], 512) << "block size";
  }
  CRomImage image;
  ReadBack(target, image);
  EXPECT_TRUE(
      std::equal(active.begin() + kRomSendStart, active.end(), image.Buffer() + kRomSendStart));
  EXPECT_TRUE(CSoftVersion(image.GetVersion()).IsValid());
  EXPECT_EQ(image.GetVersion(), kActiveVersion) << "the CK line matches the image sum";
  auto lines = Lines(target);
  ASSERT_EQ(lines.size(), 163840u + 4);
  EXPECT_EQ(lines[0], "S00600004844521B");
  EXPECT_EQ(lines[1].substr(0, 10), "S214000000");
  EXPECT_EQ(lines[163841], "S5032800D4") << "163,840 data lines";
  EXPECT_EQ(lines[163842], "S804000000FB");
  char ck[8];
  std::snprintf(ck, sizeof ck, "CK%04X", RomWindowSum(active.data()));
  EXPECT_EQ(lines[163843], ck);

  // The standby system, into the same file name: the older file is replaced.
  ui.boxes.clear();
  view.ended = 0;
  Start(CPbx2PcUpload::SYSTEM_STANDBY);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10053>"}));
  reads = ReadAddresses();
  EXPECT_EQ(reads.front(), 0x400000u);
  EXPECT_EQ(reads.back(), 0x67FE00u);
  CRomImage standbyImage;
  ReadBack(target, standbyImage);
  EXPECT_TRUE(std::equal(standby.begin() + kRomSendStart, standby.end(),
                         standbyImage.Buffer() + kRomSendStart));
  EXPECT_EQ(standbyImage.GetVersion(), kStandbyVersion);
  lines = Lines(target);
  EXPECT_EQ(lines[1].substr(0, 10), "S214000000") << "rebased to 000000";
  EXPECT_EQ(lines.size(), 163840u - 64 + 4) << "the two erased blocks write no line";
  for (const auto& l : lines)
    if (l.rfind("S214", 0) == 0) {
      uint32_t a = static_cast<uint32_t>(std::stoul(l.substr(4, 6), nullptr, 16));
      EXPECT_FALSE((a >= 0x200 && a < 0x400) || (a >= 0x20000 && a < 0x20200)) << l;
    }
  // The erased block above 0x010000 counts in the sum: the reader's sum equals the CK line.
  std::snprintf(ck, sizeof ck, "CK%04X", RomWindowSum(standby.data()));
  EXPECT_EQ(lines.back(), ck);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"pbx.s"}));
}

// A fault during an upload over an older file of the same name.
struct UploadFaultCase {
  const char* name;
  std::function<void(CZbSim&)> arm;
  bool cancel;                    // Cancel pressed after Start
  std::vector<std::string> boxes; // message boxes shown
  int sends;                      // requests sent
  int ended;                      // the dialog's end (0: stays open)
};

class UploadFaultTest : public UploadTest {};

TEST_F(UploadFaultTest, EachFailureKeepsTheOlderFile) {
  const UploadFaultCase cases[] = {
      {"silence", [](CZbSim& s) { s.SetSilent(true); }, false, {"<10099>"}, 3, 0},
      {"refused three times",
       [](CZbSim& s) {
         for (int n = 1; n <= 3; ++n)
           s.SetFault(n, SIM_FAULT_REFUSE, 3);
       },
       false,
       {"<10098>"},
       3,
       0},
      {"short, long, short",
       [](CZbSim& s) {
         s.SetFault(1, SIM_FAULT_REFUSE, 0);
         s.SetFault(2, SIM_FAULT_WRONG_LENGTH);
         s.SetFault(3, SIM_FAULT_REFUSE, 0);
       },
       false,
       {"<10098>"},
       3,
       0},
      {"damaged three times",
       [](CZbSim& s) {
         for (int n = 1; n <= 3; ++n)
           s.SetFault(n, SIM_FAULT_BAD_CHECKSUM);
       },
       false,
       {"<10098>"},
       3,
       0},
      {"cancel", [](CZbSim&) {}, true, {"<10054>"}, 1, 0},
      // An answer owed to no request: the blocks since may hold another block's bytes.
      {"block 7 answered twice",
       [](CZbSim& s) { s.SetCommandFault(CMD_READ_MEMORY, 8, SIM_FAULT_DUPLICATE); },
       false,
       {"<10097>"},
       8,
       0},
      {"block 7 answered twice, the copy after the next request",
       [](CZbSim& s) { s.SetCommandFault(CMD_READ_MEMORY, 8, SIM_FAULT_DUPLICATE_LATE); },
       false,
       {"<10097>"},
       9,
       0},
      {"block 7 late, and asked again late as well",
       [](CZbSim& s) {
         s.SetCommandFault(CMD_READ_MEMORY, 8, SIM_FAULT_LATE);
         s.SetCommandFault(CMD_READ_MEMORY, 9, SIM_FAULT_LATE);
       },
       false,
       {"<10097>"},
       10,
       0},
      {"the last block answered twice",
       [](CZbSim& s) { s.SetCommandFault(CMD_READ_MEMORY, 5120, SIM_FAULT_DUPLICATE); },
       false,
       {"<10097>"},
       5120,
       0},
      {"error answer",
       [](CZbSim& s) { s.SetFault(4, SIM_FAULT_ERROR_ANSWER, 5); },
       false,
       {"<31017>: <30502>"},
       4,
       ID_CANCEL},
      {"line dropped",
       [](CZbSim& s) { s.SetFault(4, SIM_FAULT_DROP_LINE); },
       false,
       {"<31002>"},
       4,
       ID_CANCEL},
  };
  const std::string older = "S00600004844521B\r\nolder contents\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(target, older);
    sim.ClearFaults();
    sim.SetSilent(false);
    ui.boxes.clear();
    view.ended = 0;
    c.arm(sim);
    Start(CPbx2PcUpload::SYSTEM_ACTIVE);
    EXPECT_FALSE(machine->TempPath().empty());
    if (c.cancel) {
      machine->OnCancel();
      EXPECT_TRUE(machine->IsRunning()) << "Cancel only marks the run";
      EXPECT_EQ(view.ended, 0);
    }
    ASSERT_TRUE(RunToEnd());
    // (the frame's own notice that the connection ended is not the upload's)
    std::erase(ui.boxes, "<10007>");
    EXPECT_EQ(ui.boxes, c.boxes);
    EXPECT_EQ(view.status.back(), c.boxes.back());
    EXPECT_EQ(machine->RequestsSent(), c.sends);
    EXPECT_EQ(view.ended, c.ended);
    EXPECT_TRUE(view.selectFile && view.start) << "Select File and Start back";
    EXPECT_EQ(readFile(target), older);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"pbx.s"})) << "no temporary file";
  }
}

// A block answered only after it was asked for again: its late answer and the answer to the
// repeat are both its own, even when the answer to the repeat comes only once the program could
// have asked for the next block; the file holds the system and its "CK" line its sum. (The
// timers fire as they fall due: the answer to the repeat comes 50 ms after the late one.)
TEST_F(UploadFaultTest, ABlockAnsweredAfterItWasAskedAgainIsSavedInItsPlace) {
  const auto active = MakeSystem(3, kActiveVersion);
  sim.SetSoftwareSystem(1, active);
  sim.SetCommandFault(CMD_READ_MEMORY, 201, SIM_FAULT_LATE, 50); // block 200, in the sum
  Fast(10); // the wait for the repeat's answer lasts 2 s of real time
  Start(CPbx2PcUpload::SYSTEM_ACTIVE);
  ASSERT_TRUE(RunMachineUntil([&] { return !machine->IsRunning(); },
                              [&] { machine->RunDueTimers(); }, 900000));
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10053>"}));
  const auto reads = ReadAddresses();
  ASSERT_EQ(reads.size(), 5121u);
  EXPECT_EQ(reads[200], 200u * 512);
  EXPECT_EQ(reads[201], 200u * 512) << "asked again after the time-out";
  EXPECT_EQ(reads[202], 201u * 512);
  CRomImage image;
  ReadBack(target, image);
  EXPECT_TRUE(
      std::equal(active.begin() + kRomSendStart, active.end(), image.Buffer() + kRomSendStart));
  EXPECT_EQ(image.GetVersion(), kActiveVersion) << "the CK line matches the image sum";
}

TEST_F(UploadFaultTest, ShortAndLongAnswersUseRetriesAndTheBlockIsAskedAgain) {
  sim.SetFault(1, SIM_FAULT_REFUSE, 0);    // no data at all
  sim.SetFault(2, SIM_FAULT_WRONG_LENGTH); // 514 bytes
  Start(CPbx2PcUpload::SYSTEM_ACTIVE);
  ASSERT_TRUE(RunUntil([&] { return machine->RequestsSent() == 4; }));
  machine->OnCancel();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10054>"}));
  EXPECT_EQ(ReadAddresses(), (std::vector<uint32_t>{0, 0, 0, 512}))
      << "the third answer was whole: the next block follows";
}

TEST_F(UploadFaultTest, AStrayFrameLeavesTheTimeOutRunning) {
  sim.SetSilent(true);
  Start(CPbx2PcUpload::SYSTEM_ACTIVE);
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 1; }));
  // A frame of another command, and an answer to 6 nobody waits for after a time-out.
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_READ_VERSION, 0, std::vector<uint8_t>(16, 'x')));
  sim.SendProgress({0, 0, 1, 0, 2});
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10099>"}));
  EXPECT_EQ(machine->RequestsSent(), 3);
}

TEST_F(UploadFaultTest, AnAnswerThatNoRequestAwaitsIsIgnored) {
  Start(CPbx2PcUpload::SYSTEM_ACTIVE);
  machine->OnCancel();
  ASSERT_TRUE(RunToEnd());
  ASSERT_EQ(ui.boxes, (std::vector<std::string>{"<10054>"}));
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_READ_MEMORY, 0, std::vector<uint8_t>(512, 7)));
  ASSERT_TRUE(RunUntil([&] { return ui.Count(CMD_DATA_ARRIVED) >= 2; }));
  PumpLinkNotices();
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_FALSE(machine->IsRunning());
  EXPECT_EQ(machine->RequestsSent(), 1);
  EXPECT_FALSE(std::filesystem::exists(target)) << "no file of that name existed: none is made";
}

TEST_F(UploadTest, AFolderThatCannotBeWrittenReportsTheCauseAndSendsNothing) {
  const std::string ro = dir.file("ro");
  std::filesystem::create_directories(ro);
  ::chmod(dir.path().c_str(), 0755);
  ::chmod(ro.c_str(), 0555);
  const std::string path = ro + "/pbx.s";
  const std::string expected = FileErrorText(FILE_ERR_ACCESS_DENIED, path);
  ASSERT_FALSE(expected.empty());
  sim.ClearRequests();
  int r = WithoutSuperuser([&] {
    ui.boxes.clear();
    machine->OnFileChosen(path);
    machine->OnStart(CPbx2PcUpload::SYSTEM_ACTIVE);
    bool ok = ui.boxes == std::vector<std::string>{expected} && !machine->IsRunning() &&
              machine->RequestsSent() == 0 && view.start && view.status.back() == expected;
    return ok ? 0 : 1;
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(sim.RequestCount(), 0u);
  EXPECT_TRUE(std::filesystem::is_empty(ro));
}

TEST_F(UploadTest, CancelWhileIdleEndsTheDialog) {
  machine->OnCancel();
  EXPECT_EQ(view.ended, ID_CANCEL);
  EXPECT_EQ(view.status.front(), "<10033>");
  EXPECT_FALSE(view.start) << "no file chosen yet";
}

} // namespace
