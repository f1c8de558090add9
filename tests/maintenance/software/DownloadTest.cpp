// The PC to PBX download's state machine against the simulated exchange: complete runs, the
// write modes, and faults in each phase.
#include "link/PbxFrame.h"
#include "tests/maintenance/software/DownloadTestSupport.h"
#include "tests/maintenance/software/RelayedConnection.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace zbtest;

// Five writes: 0x010000 (1000, 1000, 500), 0x100000 (1000) and the version at 0x27C000.
RomFileBuilder SmallImage() {
  RomFileBuilder b;
  b.Run(0x010000, Bytes(2500, 3, 7)).Run(0x100000, Bytes(1000, 5, 3));
  b.Record(kRomVersionAddress, TextBytes(kSoftVersion));
  return b;
}

const std::vector<uint32_t> kSmallWrites = {0x010000, 0x0103E8, 0x0107D0, 0x100000,
                                            kRomVersionAddress};

// The requests of a complete run of the small image.
std::vector<uint8_t> CompleteRun() {
  std::vector<uint8_t> v = {CMD_MAINTENANCE_MODE, CMD_ERASE};
  v.insert(v.end(), kSmallWrites.size(), CMD_WRITE_FLASH);
  v.push_back(CMD_END_FLASH_WRITE);
  v.push_back(CMD_MAINTENANCE_MODE);
  return v;
}

class DownloadTest : public DownloadFixture {
protected:
  void SetUp() override {
    DownloadFixture::SetUp();
    Open();
    Load(SmallImage().Text());
    ASSERT_TRUE(view.buttons.start);
    ui.boxes.clear();
    m_active = sim.SoftwareSystem(1);
  }
  void Start() {
    sim.ClearRequests();
    machine->OnStart();
    EXPECT_EQ(view.buttons, (Buttons{false, false, false}));
  }
  void ExpectCompleted() {
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back(), "<10029>");
    EXPECT_EQ(view.status.back(), "<10029>");
    EXPECT_EQ(view.buttons, (Buttons{true, true, true}));
    EXPECT_TRUE(StandbyHoldsTheImage());
    EXPECT_EQ(sim.SoftwareSystem(1), m_active) << "the running system is untouched";
    EXPECT_FALSE(sim.InMaintenanceMode());
    EXPECT_EQ(machine->Queue().m_outstanding, 0);
  }
  std::vector<uint8_t> m_active;
};

TEST_F(DownloadTest, ACompleteLocalRunInBurstMode) {
  Start();
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
  EXPECT_TRUE(machine->IsBurst());
  EXPECT_EQ(Commands(), CompleteRun());
  EXPECT_EQ(WriteAddresses(), kSmallWrites);
  auto requests = sim.Requests();
  EXPECT_EQ(requests[0][4], 'r');
  EXPECT_EQ(requests[1][4], 0xFF);
  EXPECT_EQ(requests[7][4], 2);
  EXPECT_EQ(requests[8][4], 0);
  for (const auto& r : requests)
    EXPECT_EQ(r[2], ADDR_LOCAL);
  EXPECT_EQ(view.status[view.status.size() - 2], "<10077>");
  EXPECT_NE(std::find(view.status.begin(), view.status.end(), "<10036>  71 %"), view.status.end())
      << "2500 of 3516 bytes sent as the third write goes out";
  EXPECT_EQ(machine->Timers().IsArmed(CPc2PbxDownload::TIMER_PUMP), true) << "the pump runs on";
}

TEST_F(DownloadTest, OldExchangesOnARelayedLinkGetOneWriteAtATime) {
  frame.current = CONN_REMOTE;
  frame.localVersion = "Q101ZB470  /1.05";
  frame.remoteVersion = "Q101ZB470  /0.98";
  machine->OnInitDialog();
  EXPECT_EQ(machine->AddressByte(), ADDR_REMOTE);
  Start();
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
  EXPECT_FALSE(machine->IsBurst());
  EXPECT_EQ(sim.Requests()[2][2], ADDR_REMOTE);
}

TEST_F(DownloadTest, SilenceToTheEraseEndsAfterThreeSendsWith10099) {
  // Three erase time-outs of 300 s, on a clock fast enough for them yet slow enough that the
  // answer to maintenance mode comes in time on a busy machine; an hour bounds the run.
  Fast(300);
  machine->OnInitDialog();
  for (int n = 2; n <= 4; ++n)
    sim.SetFault(n, SIM_FAULT_SILENCE);
  Start();
  ASSERT_TRUE(RunToEnd(3600000));
  EXPECT_EQ(ui.boxes.back(), "<10099>");
  EXPECT_EQ(Commands(),
            (std::vector<uint8_t>{CMD_MAINTENANCE_MODE, CMD_ERASE, CMD_ERASE, CMD_ERASE}));
  EXPECT_EQ(view.buttons, (Buttons{true, true, true}));
}

TEST_F(DownloadTest, ARefusedEraseEndsWith10098) {
  for (int n = 2; n <= 4; ++n)
    sim.SetFault(n, SIM_FAULT_REFUSE, 5);
  Start();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ui.boxes.back(), "<10098>");
  EXPECT_EQ(Commands(),
            (std::vector<uint8_t>{CMD_MAINTENANCE_MODE, CMD_ERASE, CMD_ERASE, CMD_ERASE}));
}

TEST_F(DownloadTest, AWriteRefusedThreeTimesEndsWith10030AndLaterAnswersAreSwallowed) {
  sim.RefuseWrites(0x0103E8, 3, 9);
  Start();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ui.boxes.back(), "<10030>");
  EXPECT_EQ(view.buttons, (Buttons{true, true, true}));
  RunUntil([] { return false; }, 3000);
  EXPECT_EQ(ui.boxes.size(), 1u) << "answers after the failure show nothing";
  auto writes = WriteAddresses();
  EXPECT_EQ(std::count(writes.begin(), writes.end(), 0x0103E8u), 3);
  auto commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), CMD_END_FLASH_WRITE), 0);
}

TEST_F(DownloadTest, AnAnswerEchoingAnAddressNeverWrittenIsIgnored) {
  sim.SetFault(3, SIM_FAULT_ECHO_ADDRESS, 0x0F0000);
  Start();
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
  auto writes = WriteAddresses();
  EXPECT_EQ(std::count(writes.begin(), writes.end(), 0x010000u), 2) << "its write went again";
}

TEST_F(DownloadTest, TwoAnswersLostAfterTheLastChunkAreSentAgainAfterTheFlush) {
  // A slower clock than the fixture's: the bounds below are read against it.
  Fast(10);
  sim.SetFault(6, SIM_FAULT_SILENCE);
  sim.SetFault(7, SIM_FAULT_SILENCE);
  Start();
  ASSERT_TRUE(RunUntil([&] { return WriteAddresses().size() == 7; }));
  // The flush counts from the last answer: the simulator's record gives the time from the end of
  // the last answer it wrote to the first write sent again, which no load of the machine can
  // make shorter than the flush. The requests' own time-outs would take 60 s.
  const auto requests = sim.Requests();
  const auto times = sim.RequestTimes();
  ASSERT_EQ(times.size(), requests.size());
  size_t written = 0, again = 0;
  for (; again < requests.size() && written < 6; ++again)
    written += requests[again][3] == CMD_WRITE_FLASH;
  ASSERT_EQ(written, 6u);
  const CZbSim::RequestTime repeat = times[again - 1];
  const auto waited = repeat.came - repeat.lastWrite;
  EXPECT_GE(waited, zb::clock().realDuration(std::chrono::milliseconds(4500)));
  EXPECT_LT(waited, zb::clock().realDuration(std::chrono::milliseconds(45000)));
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
  auto writes = WriteAddresses();
  EXPECT_EQ(std::vector<uint32_t>(writes.end() - 2, writes.end()),
            (std::vector<uint32_t>{0x100000, kRomVersionAddress}));
}

TEST_F(DownloadTest, LateAnswersAfterTheFlushCountEachChunkOnce) {
  // The last two writes are answered some 15 s (clock) late: the flush sends them again, and
  // both the late answers and those of the repeats arrive.
  sim.SetFault(6, SIM_FAULT_DELAY, 300);
  Start();
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
  auto writes = WriteAddresses();
  EXPECT_EQ(writes.size(), 7u);
  auto commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), CMD_END_FLASH_WRITE), 1);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), CMD_ERASE), 1) << "no false mismatch";
}

TEST_F(DownloadTest, GarbageBetweenAnswersIsPassedOver) {
  sim.SetFault(4, SIM_FAULT_GARBAGE, 0, {0x0A});
  sim.SetFault(8, SIM_FAULT_GARBAGE, 0, {0x0A});
  Start();
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
}

struct SumFault {
  const char* name;
  SimFault fault;
  int param;
};

class DownloadSumFaultTest : public DownloadTest, public ::testing::WithParamInterface<SumFault> {};

TEST_P(DownloadSumFaultTest, ADamagedOrShortSumIsAskedAgainAndErasesNothing) {
  sim.SetFault(8, GetParam().fault, GetParam().param);
  Start();
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
  auto commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), CMD_END_FLASH_WRITE), 2);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), CMD_ERASE), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, DownloadSumFaultTest,
                         ::testing::Values(SumFault{"Damaged", SIM_FAULT_BAD_CHECKSUM, 0},
                                           SumFault{"Short", SIM_FAULT_REFUSE, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, TheLineDroppedMidWriteEndsInADeadEnd) {
  sim.SetFault(4, SIM_FAULT_DROP_LINE);
  Start();
  ASSERT_TRUE(RunUntil([&] { return machine->GetPhase() == CPc2PbxDownload::DEAD_END; }));
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.front(), "<31002>");
  EXPECT_EQ(view.buttons, (Buttons{false, false, true}));
  EXPECT_TRUE(machine->Queue().IsEmpty());
  size_t sent = sim.RequestCount();
  size_t boxes = ui.boxes.size(); // and the frame's own notice of the lost connection
  RunUntil([] { return false; }, 70000);
  EXPECT_EQ(sim.RequestCount(), sent) << "nothing more is sent";
  EXPECT_EQ(ui.boxes.size(), boxes);
  machine->OnCancel();
  EXPECT_EQ(view.ended, ID_CANCEL);
}

TEST_F(DownloadTest, RefusedMaintenanceModeShows10101AndErasesNothing) {
  sim.SetFault(1, SIM_FAULT_REFUSE, 0);
  Start();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ui.boxes.back(), "<10101>");
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{CMD_MAINTENANCE_MODE}));
  EXPECT_EQ(view.buttons, (Buttons{true, true, true}));
}

TEST_F(DownloadTest, APortThatCannotBeOpenedAtASendEndsTheRunAsALostLine) {
  DeleteCommLink();
  // The port cannot be opened again. COM1 names a device that never exists: the stopped
  // simulator's device may soon be another test program's, and opening that one would talk
  // into its exchange.
  zb::profile().writeString("CommDevices", "COM1", "/nonexistent/zb470pc-test-port");
  sim.Stop();
  machine->OnStart();
  ASSERT_TRUE(RunUntil([&] { return machine->GetPhase() == CPc2PbxDownload::DEAD_END; }));
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.front(), "<31002>"); // then the frame's own notice of the lost connection
  EXPECT_EQ(view.buttons, (Buttons{false, false, true}));
  EXPECT_TRUE(machine->Queue().IsEmpty());
  EXPECT_FALSE(machine->Timers().IsArmed(CPc2PbxDownload::TIMER_PUMP)) << "the pump stops";
}

TEST_F(DownloadTest, AnAnswerForWhichNothingAwaitsIsIgnored) {
  // An exchange's late "in maintenance mode" after the run: no erase may follow it.
  for (uint8_t command : {CMD_MAINTENANCE_MODE, CMD_ERASE, CMD_END_FLASH_WRITE, CMD_WRITE_FLASH}) {
    SCOPED_TRACE(command);
    CPbxFrame answer;
    answer.m_bytes = CZbSim::MakeFrame(1, command, command == CMD_MAINTENANCE_MODE ? 'r' : 0,
                                       {0x00, 0x01, 0x00, 0x00});
    answer.ParseHeader();
    machine->OnFrame(answer);
    EXPECT_EQ(answer.Remaining(), 0u) << "its data and checksum are taken";
  }
  EXPECT_TRUE(machine->Queue().IsEmpty());
  EXPECT_EQ(machine->GetPhase(), CPc2PbxDownload::IDLE);
  EXPECT_TRUE(ui.boxes.empty());
}

// --- Late and resent answers ---
//
// A reply carries no request number: a late answer must take a request of its own command, or
// none, and never decide a step of another.

TEST_F(DownloadTest, ALateMaintenanceAnswerDoesNotTakeTheErase) {
  // The first "in maintenance mode" is lost and turns up after the repeat was answered and the
  // erase went out; the erase's own answer comes some 15 s later.
  sim.SetFault(1, SIM_FAULT_SILENCE);
  sim.SetFault(3, SIM_FAULT_DELAY, 300);
  Start();
  ASSERT_TRUE(RunUntil([&] {
    return machine->GetPhase() == CPc2PbxDownload::ERASING && machine->Queue().AwaitingCount() == 1;
  }));
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_MAINTENANCE_MODE, 'r', {}));
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
  auto commands = Commands();
  EXPECT_EQ(std::vector<uint8_t>(commands.begin(), commands.begin() + 3),
            (std::vector<uint8_t>{CMD_MAINTENANCE_MODE, CMD_MAINTENANCE_MODE, CMD_ERASE}));
  EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(DownloadTest, ALateEraseAnswerAfterAFailedRunDoesNotStartTheWriting) {
  for (int n = 2; n <= 4; ++n)
    sim.SetFault(n, SIM_FAULT_REFUSE, 5);
  Start();
  ASSERT_TRUE(RunToEnd());
  ASSERT_EQ(ui.boxes.back(), "<10098>");
  // Start again; the exchange takes some 15 s to confirm maintenance mode, and meanwhile the
  // old erase is answered after all.
  sim.SetFault(1, SIM_FAULT_DELAY, 300);
  Start();
  EXPECT_EQ(machine->Queue().SendCount() + machine->Queue().AwaitingCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return machine->Queue().AwaitingCount() == 1; }));
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_ERASE, 0, {}));
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
  EXPECT_EQ(Commands(), CompleteRun()) << "nothing was written before maintenance mode";
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(DownloadTest, WithoutAddressEchoDuplicateWriteAnswersDoNotTakeTheSumRequest) {
  // The last two writes are answered 15 s late: the flush sends them again; the late answers
  // complete the writing, and the repeats' answers come after the sum request went out.
  sim.SetWriteEcho(false);
  sim.SetFault(6, SIM_FAULT_DELAY, 300);
  sim.SetFault(8, SIM_FAULT_DELAY, 100);
  Start();
  ASSERT_TRUE(RunToEnd());
  ExpectCompleted();
  EXPECT_EQ(WriteAddresses().size(), 7u);
  auto commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), CMD_END_FLASH_WRITE), 1);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), CMD_ERASE), 1) << "no false mismatch";
}

TEST_F(DownloadTest, CancelDoesNothingWhileRunning) {
  Start();
  machine->OnCancel();
  EXPECT_EQ(view.ended, 0);
  ASSERT_TRUE(RunToEnd());
  machine->OnCancel();
  EXPECT_EQ(view.ended, ID_CANCEL);
}

// --- Files ---

class DownloadFileTest : public DownloadFixture {};

TEST_F(DownloadFileTest, AMismatchedSumErasesTheStandbyAgainAndShows10100) {
  // Two records for the same address: the image counts both, the exchange holds the second.
  RomFileBuilder b;
  auto first = Bytes(16, 0x40);
  b.Record(0x010000, first).Record(0x010000, Bytes(16, 0x20));
  b.Record(kRomVersionAddress, TextBytes(kSoftVersion));
  int firstSum = 0;
  for (uint8_t x : first)
    firstSum += x;
  Open();
  Load(b.Text(true, firstSum - 0xFF * 16));
  ASSERT_TRUE(view.buttons.start) << image.GetVersion();
  sim.ClearRequests();
  machine->OnStart();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ui.boxes.back(), "<10100>");
  auto c = Commands();
  ASSERT_GE(c.size(), 3u);
  EXPECT_EQ(std::vector<uint8_t>(c.end() - 3, c.end()),
            (std::vector<uint8_t>{CMD_END_FLASH_WRITE, CMD_ERASE, CMD_MAINTENANCE_MODE}));
  EXPECT_EQ(sim.Requests()[c.size() - 2][4], 0xFD);
  EXPECT_EQ(sim.SoftwareSystem(2)[0x010000], 0xFF) << "the standby was erased";
}

TEST_F(DownloadFileTest, ADamagedFileLeavesStartDisabled) {
  Open();
  RomFileBuilder b = SmallImage();
  b.Line("S21401000041AA");
  Load(b.Text());
  EXPECT_EQ(view.buttons, (Buttons{true, false, true}));
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{dir.file("soft.s") + "\n<30201>", "<10081>"}));
  machine->OnStart();
  EXPECT_FALSE(machine->IsRunning());
}

TEST_F(DownloadFileTest, AFileWithoutRecordsIsABadFileAndLeavesStartDisabled) {
  Open();
  Load("Release notes\r\nNothing to flash here.\r\n");
  EXPECT_EQ(view.buttons, (Buttons{true, false, true}));
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{dir.file("soft.s") + "\n<30201>", "<10081>"}));
  EXPECT_EQ(view.fileText, dir.file("soft.s") + "\n") << "no version, not even x.xx";
}

TEST_F(DownloadFileTest, ASecondDialogShowsTheFileAndVersionReadByTheFirst) {
  Open();
  Load(SmallImage().Text());
  EXPECT_EQ(view.status.front(), "<10034>");
  EXPECT_EQ(view.status.back(), "<10081>");
  RecordingView second;
  CPc2PbxDownload next(&second, reader, image);
  next.OnInitDialog();
  EXPECT_EQ(second.fileText, dir.file("soft.s") + "\n" + kSoftVersion);
  EXPECT_EQ(second.buttons, (Buttons{true, true, true}));
}

TEST_F(DownloadFileTest, TheWholeWindowGoesIn2556WritesTheLastOf904) {
  std::vector<uint8_t> buffer(kRomSize);
  std::mt19937 rng(2401);
  for (auto& x : buffer)
    x = static_cast<uint8_t>(rng() | 1); // no erased rows: one block
  std::copy(kSoftVersion.begin(), kSoftVersion.end(), buffer.begin() + kRomVersionAddress);
  Open();
  Load(CSRecordWriter::WriteImage(buffer.data()));
  ASSERT_TRUE(view.buttons.start);
  sim.ClearRequests();
  machine->OnStart();
  ASSERT_TRUE(RunToEnd(10000000));
  EXPECT_EQ(ui.boxes.back(), "<10029>");
  auto requests = sim.Requests();
  size_t writes = 0;
  for (const auto& r : requests)
    if (r[3] == CMD_WRITE_FLASH)
      ++writes;
  EXPECT_EQ(writes, 2556u);
  const auto& last = requests[requests.size() - 3];
  EXPECT_EQ(last[4] << 8 | last[5], 904);
  EXPECT_TRUE(StandbyHoldsTheImage());
}

struct ModeCase {
  const char* name;
  int kind;
  std::string local, remote;
  bool burst;
};

class WriteModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WriteModeTest, BurstOrSingle) {
  const ModeCase& c = GetParam();
  EXPECT_EQ(CPc2PbxDownload::BurstMode(c.kind, c.local, c.remote), c.burst);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WriteModeTest,
    ::testing::Values(
        ModeCase{"LocalAlways", CONN_LOCAL, "Q101ZB470  /0.50", "", true},
        ModeCase{"RelayedBothNew", CONN_REMOTE, "Q101ZB470  /1.05", "Q101ZB470  /1.00", true},
        ModeCase{"RelayedRemoteOld", CONN_REMOTE, "Q101ZB470  /1.05", "Q101ZB470  /0.98", false},
        ModeCase{"RelayedLocalOld", CONN_REMOTE, "Q101ZB470  /0.99", "Q101ZB470  /1.05", false},
        ModeCase{"DialledRemoteNew", CONN_DIRECT, "", "Q101ZB470  /1.00", true},
        ModeCase{"DialledRemoteOld", CONN_DIRECT, "Q101ZB470  /1.05", "Q101ZB470  /0.99", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntervalCase {
  const char* name;
  int kind;
  int pause;
  int interval;
};

class SendIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(SendIntervalTest, Interval) {
  EXPECT_EQ(CPc2PbxDownload::SendIntervalFor(GetParam().kind, GetParam().pause),
            GetParam().interval);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SendIntervalTest,
                         ::testing::Values(IntervalCase{"Dialled", CONN_DIRECT, 31, 10},
                                           IntervalCase{"Rmt", CONN_LOCAL, 31, 31},
                                           IntervalCase{"Rma", CONN_REMOTE, 42, 42},
                                           IntervalCase{"Rmb", CONN_LOCAL, 53, 53},
                                           IntervalCase{"Rmc", CONN_LOCAL, 86, 86}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

using namespace zbtest;

// The download to the exchange behind a relayed connection: every request goes to the remote
// exchange, whose standby system ends up holding the file, and the local exchange is left alone.
class RelayedDownloadTest : public WithRelayedConnection<DownloadFixture> {};

TEST_F(RelayedDownloadTest, TheRemoteStandbySystemEndsHoldingTheFile) {
  ASSERT_TRUE(ConnectRelayed("Q101ZB470  /1.05"));
  frame.localVersion = "Q101ZB470  /1.05";
  const auto localStandby = sim.SoftwareSystem(2);
  const auto remoteActive = sim.RemoteSoftwareSystem(1);
  Open();
  Load(SmallImage().Text());
  ASSERT_TRUE(view.buttons.start);
  EXPECT_EQ(machine->AddressByte(), ADDR_REMOTE);
  auto remoteStandbyHoldsTheFile = [&] {
    const auto standby = sim.RemoteSoftwareSystem(2);
    return standby.size() == sim.SoftwareSystem(2).size() &&
           std::equal(standby.begin() + kRomSendStart, standby.end(),
                      image.Buffer() + kRomSendStart);
  };
  ASSERT_FALSE(remoteStandbyHoldsTheFile());
  ui.boxes.clear();
  sim.ClearRequests();
  machine->OnStart();
  ASSERT_TRUE(RunToEnd());
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.back(), "<10029>");
  EXPECT_EQ(Commands(), CompleteRun());
  for (const auto& r : sim.Requests())
    EXPECT_EQ(r[2], ADDR_REMOTE);
  EXPECT_TRUE(remoteStandbyHoldsTheFile());
  EXPECT_EQ(sim.RemoteSoftwareSystem(1), remoteActive) << "the remote running system is untouched";
  EXPECT_EQ(sim.SoftwareSystem(2), localStandby) << "the local exchange is left alone";
  EXPECT_FALSE(sim.RemoteInMaintenanceMode());
  EXPECT_EQ(machine->Queue().m_outstanding, 0);
}

} // namespace
