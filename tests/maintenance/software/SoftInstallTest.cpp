// The software install's state machine against the simulated exchange: a complete install with
// the backup, the new software, the system change, the reconnect and the restore; and the
// faults that must stop it before the exchange's software or configuration is put at risk.
#include "maintenance/software/SoftInstall.h"
#include "link/ConnectState.h"
#include "link/PbxFrame.h"
#include "link/RemoteConnect.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "platform/core/Profile.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataOlder.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/RomFileBuilder.h"
#include "tests/maintenance/software/InstallView.h"
#include "tests/maintenance/software/NewLine.h"
#include "tests/maintenance/software/RelayedConnection.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

using namespace zbtest;

class SoftInstallTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    Fast(50);
    AppPaths().Set(dir.path(), "M", "L");
    std::filesystem::create_directories(AppPaths().ModelLanguageFolder());
    configuration = SeedInstallExchange(sim, kExchangeVersion);
    Connect();
    view.connect = [this](int, bool) { return Reconnect(); };
    ui.yesNoAnswer = ID_YES;
  }
  void TearDown() override {
    if (HasFailure()) {
      for (size_t i = view.status.size() > 5 ? view.status.size() - 5 : 0; i < view.status.size();
           ++i)
        std::cerr << "status: " << view.status[i] << "\n";
      for (auto c : Commands())
        std::cerr << "cmd " << int(c) << "\n";
      std::cerr << "phase " << (machine ? machine->GetPhase() : -1) << "\n";
    }
    machine.reset();
    FrameFixture::TearDown();
  }
  void Connect() {
    frame.current = frame.requested = CONN_LOCAL;
    // As the login reads it: the version of the system the exchange runs.
    const auto running = sim.SoftwareSystem(sim.ActiveSystem());
    frame.localVersion.assign(running.begin() + kRomVersionAddress,
                              running.begin() + kRomVersionAddress + 16);
    ASSERT_NE(Link(), nullptr);
  }
  // The exchange restarted: a new line to it, and the login reads its version.
  bool Reconnect() {
    if (!NewLineToTheExchange(sim))
      return false;
    Connect();
    return true;
  }
  void Open(const std::string& fileVersion = kFileVersion, const std::string& text = "") {
    machine = std::make_unique<CSoftInstall>(&view, reader, image);
    machine->OnInitDialog();
    std::string path = dir.file("soft.s");
    writeFile(path, text.empty() ? InstallFile(fileVersion) : text);
    ReadSoftFile(*machine, view, path);
  }
  bool RunUntil(const std::function<bool()>& pred) {
    return RunFrameUntil(
        pred, [this] { machine->RunDueTimers(); }, std::chrono::seconds(60));
  }
  bool RunToPhase(CSoftInstall::Phase phase) {
    return RunUntil([&] { return machine->GetPhase() == phase; });
  }
  std::vector<uint8_t> Commands() const {
    std::vector<uint8_t> v;
    for (const auto& r : sim.Requests())
      if (v.empty() || r[3] != CMD_READ_ITEM || v.back() != CMD_READ_ITEM)
        if (v.empty() || r[3] != CMD_WRITE_FLASH || v.back() != CMD_WRITE_FLASH)
          if (v.empty() || r[3] != CMD_WRITE_ITEM || v.back() != CMD_WRITE_ITEM)
            v.push_back(r[3]);
    return v;
  }
  bool Sent(uint8_t command) const {
    for (const auto& r : sim.Requests())
      if (r[3] == command)
        return true;
    return false;
  }
  std::vector<uint8_t> SavedConfiguration() {
    CSysData data;
    CSysDataFile file(&data);
    EXPECT_EQ(file.Load(CSoftInstall::BackupPath()), 1);
    return data.m_dataArea;
  }

  InstallView view;
  CRomSoftReader reader;
  CRomImage image;
  TempFolder dir;
  std::unique_ptr<CSoftInstall> machine;
  std::vector<uint8_t> configuration;
};

// The commands of a complete install, runs of item reads, flash writes and item writes each
// counted once.
const std::vector<uint8_t> kInstall = {
    CMD_READ_ACTIVE_SYSTEM, CMD_READ_VERSION, CMD_READ_MEMORY, CMD_READ_ITEM,
    CMD_MAINTENANCE_MODE,   CMD_ERASE,        CMD_WRITE_FLASH, CMD_END_FLASH_WRITE,
    CMD_MAINTENANCE_MODE,   CMD_CHANGE_SYSTEM};

class SoftInstallSystems : public SoftInstallTest, public ::testing::WithParamInterface<int> {};

TEST_P(SoftInstallSystems, ACompleteInstallKeepsTheConfiguration) {
  const int active = GetParam();
  sim.SetActiveSystem(active);
  Connect();
  Open();
  EXPECT_EQ(view.caption, "QM-ZB470 Software Version:" + kFileVersion);
  ASSERT_EQ(view.buttons, (Buttons4{true, true, false, true}));
  sim.ClearRequests();
  machine->OnStart(0);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "<10037>\n<10039>");
  EXPECT_EQ(view.buttons, (Buttons4{}));

  ASSERT_TRUE(RunToPhase(CSoftInstall::RECONNECT_WANTED)) << machine->GetPhase();
  // Only the frame's word that the line ended, no failure of the install.
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10037>\n<10039>", "<10007>"}));
  EXPECT_EQ(Commands(), kInstall);
  auto requests = sim.Requests();
  // 6: u16 1 and the setting byte's address of software 1.0 or later.
  EXPECT_EQ(std::vector<uint8_t>(requests[2].begin() + 4, requests[2].begin() + 10),
            (std::vector<uint8_t>{0, 1, 0, 0x81, 0x85, 0xDB}));
  EXPECT_EQ(requests.back()[4], active == 1 ? 0x22 : 0x21);
  EXPECT_EQ(SavedConfiguration(), configuration);
  EXPECT_EQ(view.status.back(), "<10032>");
  EXPECT_EQ(view.buttons, (Buttons4{false, false, true, false}));
  EXPECT_EQ(sim.ActiveSystem(), 3 - active);
  EXPECT_NE(sim.Image(), configuration) << "the change cleared the data";

  sim.ClearRequests();
  machine->OnReconnect(0);
  EXPECT_EQ(view.connects, 1);
  ASSERT_TRUE(RunToPhase(CSoftInstall::COMPLETED));
  ASSERT_TRUE(RunUntil([&] { return Sent(CMD_RESTART); }));
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{CMD_WRITE_ITEM, CMD_RESTART}));
  EXPECT_EQ(sim.LastRestartCode(), 1);
  EXPECT_EQ(sim.Image(), configuration);
  EXPECT_EQ(view.status.back(), "<10040>");
  EXPECT_EQ(view.startCaption, "OK");
  EXPECT_EQ(view.buttons, (Buttons4{false, true, false, false}));
  EXPECT_EQ(view.range, CSoftInstall::TotalBlocks(machine->BackupData(), true));
  EXPECT_EQ(view.progress, view.range);
  machine->OnStart(0);
  EXPECT_EQ(view.ended, ID_OK);
}

INSTANTIATE_TEST_SUITE_P(ActiveSystem, SoftInstallSystems, ::testing::Values(1, 2));

TEST_F(SoftInstallTest, AnOlderFileStopsAfterTheVersionAndASameOnePasses) {
  Open("Q301ZB470  /0.99");
  sim.ClearRequests();
  machine->OnStart(0);
  ASSERT_TRUE(RunUntil([&] { return machine->GetPhase() == CSoftInstall::FAILED; }));
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{CMD_READ_ACTIVE_SYSTEM, CMD_READ_VERSION}));
  EXPECT_EQ(view.status.back(), "<10003>");
  EXPECT_EQ(view.buttons, (Buttons4{true, false, false, true}));

  Open(kExchangeVersion);
  sim.ClearRequests();
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::BACKUP));
}

TEST_F(SoftInstallTest, ARefusedMaintenanceModeErasesNothing) {
  Open();
  // 13, 4, 6, a reply to each block of the backup, then 25 'r'.
  CSysData data;
  sim.SetFault(3 + CSoftInstall::TotalBlocks(data, false) + 1, SIM_FAULT_REFUSE, 0);
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED));
  EXPECT_EQ(ui.boxes.back(), "<10101>");
  EXPECT_EQ(Commands().back(), CMD_MAINTENANCE_MODE);
  EXPECT_EQ(view.buttons, (Buttons4{true, true, false, true}));
  EXPECT_EQ(sim.SystemChanges(), 0);
}

TEST_F(SoftInstallTest, AnUnwritableBackupFileStopsBeforeMaintenanceMode) {
  // Nothing can be renamed over a folder of that name.
  std::filesystem::create_directories(CSoftInstall::BackupPath());
  Open();
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED));
  EXPECT_FALSE(Sent(CMD_MAINTENANCE_MODE));
  EXPECT_FALSE(Sent(CMD_ERASE));
  EXPECT_EQ(view.buttons, (Buttons4{true, true, false, true}));
  EXPECT_NE(ui.boxes.back().find("SoftwareInstall.DMA"), std::string::npos) << ui.boxes.back();
}

TEST_F(SoftInstallTest, ASumMismatchLeavesTheOldSystemRunning) {
  // The file's sum line counts bytes that a later record overwrites: the exchange's sum differs.
  RomFileBuilder b;
  auto first = Bytes(16, 0x40);
  b.Record(0x010000, first).Record(0x010000, Bytes(16, 0x20));
  b.Record(kRomVersionAddress, TextBytes(kFileVersion));
  int firstSum = 0;
  for (uint8_t x : first)
    firstSum += x;
  Open(kFileVersion, b.Text(true, firstSum - 0xFF * 16));
  ASSERT_TRUE(view.buttons.start);
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED));
  EXPECT_TRUE(Sent(CMD_END_FLASH_WRITE));
  EXPECT_EQ(ui.boxes.back(), "<10100>");
  EXPECT_EQ(sim.SystemChanges(), 0);
  EXPECT_EQ(sim.ActiveSystem(), 1);
  EXPECT_FALSE(sim.InMaintenanceMode());
}

TEST_F(SoftInstallTest, SilenceDuringTheBackupEndsWithTheMailboxUnlocked) {
  Open();
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::BACKUP));
  sim.SetSilent(true);
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED));
  EXPECT_EQ(ui.boxes.back(), "<10098>");
  EXPECT_EQ(Link()->LockCount(), 0);
  EXPECT_EQ(view.buttons, (Buttons4{true, true, false, true}));
  EXPECT_FALSE(Sent(CMD_MAINTENANCE_MODE));
}

TEST_F(SoftInstallTest, AFailedRestoreCanBeRunAgain) {
  Open();
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::RECONNECT_WANTED));
  view.connect = [this](int, bool) {
    bool ok = Reconnect();
    sim.SetSilent(true);
    return ok;
  };
  machine->OnReconnect(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED));
  EXPECT_EQ(ui.boxes.back(), "<10098>");
  EXPECT_EQ(view.buttons, (Buttons4{false, false, true, true}));
  EXPECT_EQ(Link()->LockCount(), 0);

  sim.SetSilent(false);
  view.connect = [this](int, bool) { return true; };
  machine->OnReconnect(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::COMPLETED));
  EXPECT_EQ(sim.Image(), configuration);
}

// An exchange below 1.0: the backup reads through the older layout over the model's defaults,
// the change writes the default clear and the setting byte first, and the restore writes the
// current layout that the new software takes.
class OlderExchangeTest : public SoftInstallTest {
protected:
  void SetUp() override {
    SoftInstallTest::SetUp();
    CSysData defaults;
    CSysDataFile file(&defaults);
    ASSERT_EQ(file.Save(AppPaths().FolderFile("default.dma")), 1);
    sim.SetSystemVersion(1, kOlder);
    sim.SetImage(configuration);
    sim.SetDataMemory(0x8184C3, {0x5A});
    Connect();
    Open("Q101ZB470  /1.00");
  }
  static constexpr const char* kOlder = "Q101ZB470  /0.95";
};

TEST_F(OlderExchangeTest, TheChangeWritesBothBytesBeforeCommandTen) {
  sim.ClearRequests();
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::RECONNECT_WANTED)) << machine->GetPhase();
  auto requests = sim.Requests();
  EXPECT_EQ(std::vector<uint8_t>(requests[2].begin() + 6, requests[2].begin() + 10),
            (std::vector<uint8_t>{0, 0x81, 0x84, 0xC3}))
      << "the setting byte of the running software";
  ASSERT_GE(requests.size(), 3u);
  const auto& last = requests.end();
  EXPECT_EQ(last[-3][3], CMD_WRITE_MEMORY);
  EXPECT_EQ(std::vector<uint8_t>(last[-3].begin() + 4, last[-3].begin() + 11),
            (std::vector<uint8_t>{0, 1, 0, 0x80, 0x1F, 0x00, CSoftInstall::kDefaultClear}));
  EXPECT_EQ(last[-2][3], CMD_WRITE_MEMORY);
  EXPECT_EQ(std::vector<uint8_t>(last[-2].begin() + 4, last[-2].begin() + 11),
            (std::vector<uint8_t>{0, 1, 0, 0x81, 0x85, 0xDB, 0x5A}))
      << "the setting byte, where the new software keeps it";
  EXPECT_EQ(last[-1][3], CMD_CHANGE_SYSTEM);
  EXPECT_EQ(last[-1][4], 0x02);

  auto saved = SavedConfiguration();
  machine->OnReconnect(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::COMPLETED));
  EXPECT_EQ(sim.Image(), saved) << "the current layout, written to the new software";
}

TEST_F(OlderExchangeTest, ARefusedWriteNeverSwitchesTheSystem) {
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::LEAVING));
  sim.SetFault(2, SIM_FAULT_REFUSE, 1); // the first 22, after the answer to 25 0
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED));
  EXPECT_EQ(ui.boxes.back(), "<10098>");
  EXPECT_FALSE(Sent(CMD_CHANGE_SYSTEM));
  EXPECT_EQ(sim.ActiveSystem(), 1);
  EXPECT_EQ(view.buttons, (Buttons4{false, false, false, true}));
}

// The writes before command 10 are neither timed nor repeated by the Part's sequence: an exchange
// that refuses the first with an error answer, or falls silent at it, ends the install before
// any change; the silent one after the minute that guards the change, with Cancel.
struct ChangeFault {
  const char* name;
  std::function<void(CZbSim&)> make;
  std::string message;
};

void PrintTo(const ChangeFault& f, std::ostream* os) {
  *os << f.name;
}

class OlderExchangeChangeFaults : public OlderExchangeTest,
                                  public ::testing::WithParamInterface<ChangeFault> {};

TEST_P(OlderExchangeChangeFaults, EndBeforeTheChangeWithCancel) {
  const ChangeFault& f = GetParam();
  f.make(sim);
  machine->OnStart(0);
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty() && ui.boxes.back() == f.message; }))
      << ::testing::PrintToString(ui.boxes);
  EXPECT_EQ(view.buttons, (Buttons4{false, false, false, true}));
  EXPECT_FALSE(Sent(CMD_CHANGE_SYSTEM));
  EXPECT_EQ(sim.ActiveSystem(), 1);
  machine->OnCancel();
  EXPECT_EQ(view.ended, ID_CANCEL);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, OlderExchangeChangeFaults,
    ::testing::Values(
        ChangeFault{"error_answer", [](CZbSim& s) { s.SetErrorAnswerTo(CMD_WRITE_MEMORY, 5); },
                    "<31017>: <30502>"},
        ChangeFault{"silent", [](CZbSim& s) { s.SetSilentFrom(CMD_WRITE_MEMORY); }, "<10099>"}),
    [](const auto& info) { return std::string(info.param.name); });

// The model's defaults that an older exchange's backup cannot do without: missing, or refused
// by its header. Either stops before any item is read or anything is put at risk.
struct DefaultsCase {
  const char* name;
  const char* content; // null: no file
  const char* message; // a part of the message shown
};

void PrintTo(const DefaultsCase& c, std::ostream* os) {
  *os << c.name;
}

class OlderExchangeDefaults : public OlderExchangeTest,
                              public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(OlderExchangeDefaults, StopBeforeTheBackup) {
  const DefaultsCase& c = GetParam();
  const std::string path = AppPaths().FolderFile("default.dma");
  std::filesystem::remove(path);
  if (c.content)
    writeFile(path, c.content);
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED));
  EXPECT_FALSE(Sent(CMD_READ_ITEM));
  EXPECT_FALSE(Sent(CMD_MAINTENANCE_MODE));
  EXPECT_NE(ui.boxes.back().find(c.message), std::string::npos) << ui.boxes.back();
  EXPECT_EQ(view.buttons, (Buttons4{true, true, false, true}));
  EXPECT_EQ(Link()->LockCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(CSoftInstall::BackupPath()));
}

INSTANTIATE_TEST_SUITE_P(Defaults, OlderExchangeDefaults,
                         ::testing::Values(DefaultsCase{"missing", nullptr, "default.dma"},
                                           DefaultsCase{"refused_header",
                                                        "not a system data file at all, "
                                                        "only text where the header should be",
                                                        "<30001>"}),
                         [](const auto& info) { return std::string(info.param.name); });

// New software below 1.0 takes its configuration in its own older layout: the restore converts
// the backup item by item, and the exchange ends with the configuration it had.
TEST_F(OlderExchangeTest, TheRestoreWritesTheLayoutOfTheNewSoftware) {
  const std::vector<uint8_t> before = sim.Image(); // the older layout the exchange serves
  Open("Q101ZB470  /0.96");
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::RECONNECT_WANTED)) << machine->GetPhase();
  ASSERT_EQ(sim.ActiveSystem(), 2);
  machine->OnReconnect(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::COMPLETED)) << machine->GetPhase();
  EXPECT_EQ(view.status.back(), "<10040>");
  // Read back as the backup reads: through the older layout over the model's defaults. Current
  // layout data would have been refused item by item.
  ASSERT_TRUE(RunUntil([&] { return frame.current == CONN_NONE; })) << "the restart drops the line";
  ASSERT_TRUE(Reconnect());
  CSysData reread;
  CSysDataFile defaults(&reread);
  ASSERT_EQ(defaults.Load(AppPaths().FolderFile("default.dma")), 1);
  OlderLayout layout{};
  ASSERT_TRUE(OlderLayoutOfVersion("Q101ZB470  /0.96", &layout));
  auto older = MakeOlderImage(layout);
  older->m_strVersion = "Q101ZB470  /0.96";
  for (int id = 0; id < CSoftInstall::kItemIds; ++id)
    ASSERT_EQ(older->ReadItem(&reread, ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(reread.m_dataArea, SavedConfiguration());
  EXPECT_NE(sim.Image(), before) << "the data were cleared and written again";
}

// A fault during the restore: the configuration stays in "SoftwareInstall.DMA" and in memory,
// Reconnect stays available, and a second restore writes it back.
struct RestoreFault {
  const char* name;
  std::function<void(CZbSim&)> make;
  std::string message;
  bool lineGone; // the frame's line-lost handling closes the connection
};

void PrintTo(const RestoreFault& f, std::ostream* os) {
  *os << f.name;
}

class SoftInstallRestoreFaults : public SoftInstallTest,
                                 public ::testing::WithParamInterface<RestoreFault> {};

TEST_P(SoftInstallRestoreFaults, KeepReconnectForASecondRestore) {
  const RestoreFault& f = GetParam();
  Open();
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::RECONNECT_WANTED));
  view.connect = [&](int, bool) {
    if (!Reconnect())
      return false;
    f.make(sim); // on the fifth item write
    return true;
  };
  machine->OnReconnect(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED));
  EXPECT_EQ(ui.boxes.back(), f.message);
  EXPECT_EQ(view.buttons, (Buttons4{false, false, true, true}));
  EXPECT_NE(view.status.back().find(CSoftInstall::BackupPath()), std::string::npos);
  if (CCommLink* link = CurrentCommLink())
    EXPECT_EQ(link->LockCount(), 0);
  EXPECT_NE(sim.Image(), configuration);
  if (f.lineGone)
    ASSERT_TRUE(RunUntil([&] { return frame.current == CONN_NONE; }))
        << ::testing::PrintToString(ui.boxes);

  view.connect = [this](int, bool) { return Reconnect(); };
  machine->OnReconnect(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::COMPLETED)) << ::testing::PrintToString(ui.boxes);
  EXPECT_EQ(sim.Image(), configuration);
}

INSTANTIATE_TEST_SUITE_P(
    Restore, SoftInstallRestoreFaults,
    ::testing::Values(RestoreFault{"error_answer",
                                   [](CZbSim& s) { s.SetFault(5, SIM_FAULT_ERROR_ANSWER, 5); },
                                   "<31017>: <30502>", false},
                      RestoreFault{"line_dropped",
                                   [](CZbSim& s) { s.SetFault(5, SIM_FAULT_DROP_LINE); }, "<31002>",
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// A fault in a long phase: the phase it comes in, how the simulator makes it, the message, the
// buttons afterwards, and whether the standby system was erased.
// (31017 and 30502 the text of the exchange's error answer with code 5, 31002 the lost line's.)
struct PhaseFault {
  const char* name;
  CSoftInstall::Phase phase;
  std::function<void(CZbSim&)> make;
  std::string message;
  Buttons4 buttons;
  bool erased;
};

void PrintTo(const PhaseFault& f, std::ostream* os) {
  *os << f.name;
}

class SoftInstallFaults : public SoftInstallTest,
                          public ::testing::WithParamInterface<PhaseFault> {};

TEST_P(SoftInstallFaults, EndWithTheirMessageAndNothingSwitched) {
  const PhaseFault& f = GetParam();
  Open();
  if (f.phase == CSoftInstall::IDLE) // counted from the start: no answer can slip past it
    f.make(sim);
  machine->OnStart(0);
  if (f.phase != CSoftInstall::IDLE) {
    ASSERT_TRUE(RunToPhase(f.phase));
    f.make(sim);
  }
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED));
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty() && ui.boxes.back() != "<10037>\n<10039>"; }));
  EXPECT_NE(std::find(ui.boxes.begin(), ui.boxes.end(), f.message), ui.boxes.end())
      << ::testing::PrintToString(ui.boxes);
  EXPECT_EQ(view.buttons, f.buttons);
  EXPECT_EQ(Sent(CMD_ERASE), f.erased);
  EXPECT_FALSE(Sent(CMD_CHANGE_SYSTEM));
  EXPECT_EQ(sim.ActiveSystem(), 1);
  if (CCommLink* link = CurrentCommLink())
    EXPECT_EQ(link->LockCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    LongPhases, SoftInstallFaults,
    ::testing::Values(PhaseFault{"backup_error_answer",
                                 CSoftInstall::BACKUP,
                                 [](CZbSim& s) { s.SetFault(1, SIM_FAULT_ERROR_ANSWER, 5); },
                                 "<31017>: <30502>",
                                 {true, true, false, true},
                                 false},
                      PhaseFault{"backup_line_dropped",
                                 CSoftInstall::BACKUP,
                                 [](CZbSim& s) { s.SetFault(1, SIM_FAULT_DROP_LINE); },
                                 "<31002>",
                                 {true, true, false, true},
                                 false},
                      PhaseFault{"erase_silent",
                                 CSoftInstall::ERASING,
                                 [](CZbSim& s) { s.SetSilent(true); },
                                 "<10099>",
                                 {false, false, false, true},
                                 true},
                      PhaseFault{"erase_refused",
                                 CSoftInstall::IDLE,
                                 [](CZbSim& s) {
                                   // 13, 4, 6, a reply to each block of the backup, 25 'r', then
                                   // the erases.
                                   CSysData data;
                                   const int erase = 3 + CSoftInstall::TotalBlocks(data, false) + 2;
                                   for (int n = 0; n < 3; ++n)
                                     s.SetFault(erase + n, SIM_FAULT_REFUSE, 1);
                                 },
                                 "<10098>",
                                 {true, true, false, true},
                                 true},
                      PhaseFault{"writes_refused",
                                 CSoftInstall::ENTERING,
                                 [](CZbSim& s) { s.RefuseWrites(0x010000, 3, 1); },
                                 "<10030>",
                                 {true, true, false, true},
                                 true},
                      PhaseFault{"writes_line_dropped",
                                 CSoftInstall::WRITING,
                                 [](CZbSim& s) { s.SetFault(1, SIM_FAULT_DROP_LINE); },
                                 "<31002>",
                                 {false, false, false, true},
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// The exchange refuses command 10 with an error answer: it runs its old system with its data, so
// the install ends with the exchange's code and nothing is restored.
TEST_F(SoftInstallTest, ARefusedChangeEndsWithTheExchangesCodeAndRestoresNothing) {
  Open();
  sim.SetErrorAnswerTo(CMD_CHANGE_SYSTEM, 5);
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::FAILED)) << machine->GetPhase();
  EXPECT_EQ(ui.boxes.back(), "<31017>: <30502>");
  EXPECT_EQ(view.buttons, (Buttons4{false, false, false, true}));
  EXPECT_EQ(sim.SystemChanges(), 0);
  EXPECT_EQ(sim.ActiveSystem(), 1);
  EXPECT_EQ(frame.current, CONN_LOCAL) << "the line stands";
  sim.ClearRequests();
  machine->OnReconnect(0);
  EXPECT_EQ(view.connects, 0);
  EXPECT_EQ(machine->GetPhase(), CSoftInstall::FAILED);
  EXPECT_EQ(sim.RequestCount(), 0u) << "nothing written back";
  machine->OnCancel();
  EXPECT_EQ(view.ended, ID_CANCEL);
}

// The exchange came back on another software than the file's (here its old system): the data go
// back, and the end says which version runs instead of claiming the new software.
TEST_F(SoftInstallTest, TheEndNamesTheVersionThatRunsWhenItIsNotTheFiles) {
  Open();
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::RECONNECT_WANTED));
  sim.SetActiveSystem(1);
  machine->OnReconnect(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::COMPLETED));
  const std::string text = "<10041> " + kExchangeVersion;
  EXPECT_EQ(view.status.back(), text);
  EXPECT_EQ(ui.boxes.back(), text);
  EXPECT_EQ(sim.Image(), configuration) << "the data went back all the same";
}

TEST_F(SoftInstallTest, ALineThatDropsLateStillOffersReconnect) {
  Open();
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::WAITING_DROP));
  // The loss is not handed over yet: the 60 s of timer 4 pass first.
  const size_t boxes = ui.boxes.size();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ui.boxes.size() == boxes && std::chrono::steady_clock::now() < end) {
    machine->RunDueTimers();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(ui.boxes.size(), boxes);
  EXPECT_EQ(ui.boxes.back(), "<10099>");
  EXPECT_EQ(view.buttons, (Buttons4{false, false, false, true}));
  ASSERT_TRUE(RunToPhase(CSoftInstall::RECONNECT_WANTED));
  EXPECT_EQ(view.status.back(), "<10032>");
  EXPECT_EQ(view.buttons, (Buttons4{false, false, true, false}));
}

// Over a relayed connection: every request goes to the remote exchange, and the change is
// followed by the release of the relayed connection at the local exchange.
class RelayedInstallTest : public WithRelayedConnection<SoftInstallTest> {
protected:
  void SetUp() override {
    SoftInstallTest::SetUp();
    SetUpRelay(kExchangeVersion);
    ASSERT_TRUE(Relay());
    view.connect = [this](int choice, bool) { return choice == 1 && Relay(); };
  }
  // The relayed connection to the remote exchange, made as its dialog makes it.
  bool Relay() {
    return ConnectThroughRelay(sim.RemoteActiveSystem() == 1 ? kExchangeVersion : kFileVersion);
  }
};

TEST_F(RelayedInstallTest, TheChangeAndTheRestoreAreFollowedByTheRelease) {
  Open();
  sim.ClearRequests();
  machine->OnStart(1);
  EXPECT_EQ(ui.boxes.back(), "<10038>\n<10039>");
  ASSERT_TRUE(RunToPhase(CSoftInstall::RECONNECT_WANTED)) << machine->GetPhase();
  EXPECT_EQ(view.buttons, (Buttons4{false, false, true, false}));
  EXPECT_EQ(frame.current, CONN_LOCAL) << "the local exchange stays connected";
  // The release is the last request; the line carries it on its own time.
  ASSERT_TRUE(RunUntil([&] { return Sent(CMD_RELEASE_RELAYED); }));
  auto requests = sim.Requests();
  ASSERT_GE(requests.size(), 2u);
  const auto& change = requests[requests.size() - 2];
  EXPECT_EQ(change[3], CMD_CHANGE_SYSTEM);
  EXPECT_EQ(change[2], ADDR_REMOTE);
  EXPECT_EQ(change[4], 0x22);
  EXPECT_EQ(requests.back()[3], CMD_RELEASE_RELAYED);
  EXPECT_EQ(requests.back()[2], ADDR_LOCAL);
  for (size_t i = 0; i + 1 < requests.size(); ++i)
    EXPECT_EQ(requests[i][2], ADDR_REMOTE) << "request " << i;
  EXPECT_EQ(sim.RemoteActiveSystem(), 2);
  auto standby = sim.RemoteSoftwareSystem(2);
  EXPECT_TRUE(
      std::equal(standby.begin() + kRomSendStart, standby.end(), image.Buffer() + kRomSendStart));
  const auto saved = SavedConfiguration();
  EXPECT_EQ(saved, sim.RemoteImage());

  sim.ClearRequests();
  machine->OnReconnect(1);
  EXPECT_EQ(view.connects, 1) << "the remote exchange called again, not the local one written";
  ASSERT_TRUE(RunToPhase(CSoftInstall::COMPLETED));
  ASSERT_TRUE(RunUntil([&] { return Sent(CMD_RELEASE_RELAYED); }));
  requests = sim.Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[requests.size() - 2][3], CMD_RESTART);
  EXPECT_EQ(requests[requests.size() - 2][2], ADDR_REMOTE);
  EXPECT_EQ(requests.back()[3], CMD_RELEASE_RELAYED);
  EXPECT_EQ(sim.RemoteImage(), saved);
  EXPECT_EQ(view.status.back(), "<10040>");
}

// The line lost (or any error answer) while a file is read and no run goes on ends nothing: the
// file is read to its end and File Load and Start come back.
TEST_F(SoftInstallTest, AnErrorFrameWhileAFileIsReadLeavesNoRunToEnd) {
  machine = std::make_unique<CSoftInstall>(&view, reader, image);
  machine->OnInitDialog();
  const std::string path = dir.file("soft.s");
  writeFile(path, InstallFile(kFileVersion));
  machine->OnFileChosen(path);
  ASSERT_EQ(machine->GetPhase(), CSoftInstall::READING);
  CPbxFrame lost = MakeLineLostFrame(false);
  lost.ParseHeader();
  machine->OnFrame(lost);
  while (view.readArmed) {
    view.readArmed = false;
    machine->OnReadTimer();
  }
  EXPECT_EQ(machine->GetPhase(), CSoftInstall::IDLE);
  EXPECT_EQ(view.buttons, (Buttons4{true, true, false, true}));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SoftInstallTest, EscapeAndCancelDoNothingWhileTheRunGoesOn) {
  Open();
  machine->OnStart(0);
  ASSERT_TRUE(RunToPhase(CSoftInstall::BACKUP));
  machine->OnCancel();
  EXPECT_EQ(view.ended, 0);
}

} // namespace
