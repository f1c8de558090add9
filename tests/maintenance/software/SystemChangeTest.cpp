// The software system change's state machine against the simulated exchange: what it sends for
// each pair of versions and choice, the address tables, and the failures that must not switch
// the exchange.
#include "maintenance/software/SystemChange.h"
#include "link/PbxFrame.h"
#include "maintenance/software/SoftwareSystems.h"
#include "sysdata/ByteOrder.h"
#include "tests/maintenance/MachineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

// Drives the state machine of the system change without a dialog and compares the requests that
// reach the simulated exchange, byte for byte. A test sets up the two systems, opens the machine,
// which starts reading at once, waits until the view is shown the result, and then asks for the
// change. This view only records what the machine tells it, and the waits poll those records while
// firing the machine's timers. Faults are armed in the simulator by request number, so the fixed
// order of the reading matters to the tests. The two address tables are also checked on their own,
// without an exchange.
class ChangeView : public CSystemChange::IView {
public:
  void EnableChange(bool on) override { enabled = on; }
  void ShowSystems(const std::string& s0, const std::string& s1, const std::string& v0,
                   const std::string& v1) override {
    shown = {s0, s1, v0, v1};
  }
  void EndDialog(int result) override { ended = result; }

  // Starts as true so that a test expecting a disabled button fails if the machine never disables
  // it.
  bool enabled = true;
  // Empty until the reading is over, then four entries: the states of systems 0 and 1, then their
  // versions.
  std::vector<std::string> shown;
  // 0 means that the dialog is still open; the tests wait for any other value.
  int ended = 0;
};

// The golden rows of the two address tables.
TEST(SoftwareSystemsTest, AddressesBySoftware) {
  struct Row {
    const char* version;
    uint32_t setting, clear;
  };
  // From 1.00 on, the Q number no longer matters: Q301 and Q101 give the same pair, while Q161 at
  // 0.99 still gets an older one. Below that, Q301 changes its clear address between 0.27
  // (0x849400) and 0.28 (0x849452). An unlisted number such as Q999 at 0.50 takes 0x81827D for the
  // setting and 0x801F00 for the clear byte.
  const Row rows[] = {
      {"Q301ZB470  /1.00", 0x8185DB, 0x801F00},
      {"Q101ZB470  /2.10", 0x8185DB, 0x801F00},
      {"Q101ZB470  /0.90", 0x8184C3, 0x83E600},
      {"Q151ZB470  /0.10", 0x8184C3, 0x83E600},
      {"Q161ZB470  /0.99", 0x8184C3, 0x83E600},
      {"Q091ZB470  /0.50", 0x81827D, 0x850D28},
      {"Q071ZB470  /0.40", 0x81827D, 0x849452},
      {"Q081ZB470  /0.40", 0x81827D, 0x849452},
      {"Q301ZB470  /0.28", 0x81827D, 0x849452},
      {"Q301ZB470  /0.27", 0x81827D, 0x849400},
      {"Q301ZB470  /0.25", 0x81827D, 0x849400},
      {"Q999ZB470  /0.50", 0x81827D, 0x801F00},
      {"", 0x81827D, 0x801F00},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CSoftwareSystems::SettingByteAddress(r.version), r.setting) << r.version;
    EXPECT_EQ(CSoftwareSystems::DefaultClearAddress(r.version), r.clear) << r.version;
  }
}

class SystemChangeTest : public MachineFixture {
protected:
  // Members outlive TearDown in GoogleTest, so the machine is destroyed by hand before the base
  // fixture takes down what it works with.
  void TearDown() override {
    machine.reset();
    MachineFixture::TearDown();
  }
  // The exchange's systems: active one, version of system 0 and of system 1.
  void Systems(int active, const std::string& v0, const std::string& v1) {
    sim.SetActiveSystem(active);
    sim.SetSystemVersion(1, v0);
    sim.SetSystemVersion(2, v1);
  }
  // Forgets earlier requests first, so that Sent and RequestCount begin with the reading that
  // OnInitDialog starts.
  void Open() {
    sim.ClearRequests();
    machine = std::make_unique<CSystemChange>(&view);
    machine->OnInitDialog("Active", "Standby");
  }
  bool RunUntil(const std::function<bool()>& pred, int limitMs = 60000) {
    return RunMachineUntil(
        pred, [&] { machine->RunDueTimers(); }, limitMs);
  }
  // Reading done: the state shown.
  bool ReadAll() {
    return RunUntil([&] { return !view.shown.empty(); });
  }
  // (command, parameters) of every request.
  std::vector<std::vector<uint8_t>> Sent() const {
    // Cuts the three bytes before the command and the one closing byte. A read of the setting byte
    // leaves seven: the command, the length 0 1 and four address bytes.
    std::vector<std::vector<uint8_t>> v;
    for (const auto& r : sim.Requests())
      v.push_back(std::vector<uint8_t>(r.begin() + 3, r.end() - 1));
    return v;
  }

  BoxBridge& answering = ui;
  ChangeView view;
  std::unique_ptr<CSystemChange> machine;
};

struct ChangeCase {
  const char* name;
  // Simulator numbering: 1 means that system 0, with version v0, is running, 2 that system 1 is.
  int active;
  std::string v0, v1;
  int choice;
  uint32_t settingRead;                     // where the setting byte is read
  std::vector<std::vector<uint8_t>> writes; // the 22s (u16 1, u32 address, value)
  // The low digit is the system to start. The high digit is the choice if both versions are 1.00
  // or later, and 0 otherwise, because the choice then goes out as a memory write.
  uint8_t change;                           // command 10's byte
};

// Builds the expected write as Sent returns it, with the address high byte first. Write(0x849400,
// 2) gives the command, then 0 1, 0 0x84 0x94 0, and 2.
std::vector<uint8_t> Write(uint32_t address, uint8_t value) {
  std::vector<uint8_t> w = {CMD_WRITE_MEMORY, 0, 1, 0, 0, 0, 0, value};
  zb::SetBe32(w.data() + 3, address);
  return w;
}

// Differs from the choices 0 to 2, so a setting byte and a clear byte written to each other's
// address would be noticed.
constexpr uint8_t kSetting = 0x5A;

// The setting byte is read where the running software keeps it and written where the other
// software expects it. In the second case 1.00 runs, so it is read at 0x8185DB; 0.25 is to start,
// so the choice 2 goes to 0x849400 and the setting to 0x81827D. The last case shows that an older
// running system is enough to need the writes, even when 1.05 is to start.
const ChangeCase kChangeCases[] = {
    {"active2_both_one_or_later_clear_all",
     2,
     "Q301ZB470  /1.00",
     "Q301ZB470  /1.10",
     1,
     0x8185DB,
     {},
     0x11},
    {"active1_q301_025_except_isdn",
     1,
     "Q301ZB470  /1.00",
     "Q301ZB470  /0.25",
     2,
     0x8185DB,
     {Write(0x849400, 2), Write(0x81827D, kSetting)},
     0x02},
    {"active2_q101_older_not_clear",
     2,
     "Q091ZB470  /0.50",
     "Q101ZB470  /0.90",
     0,
     0x8184C3,
     {Write(0x850D28, 0), Write(0x81827D, kSetting)},
     0x01},
    {"active1_older_to_one_or_later",
     1,
     "Q071ZB470  /0.40",
     "Q301ZB470  /1.05",
     1,
     0x81827D,
     {Write(0x801F00, 1), Write(0x8185DB, kSetting)},
     0x02},
};

class SystemChangeTableTest : public SystemChangeTest,
                              public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SystemChangeTableTest, SendsTheWritesAndTheChangeAndTheOtherSystemRuns) {
  const ChangeCase& c = GetParam();
  Systems(c.active, c.v0, c.v1);
  // Must be in place before Open, which begins the reading that fetches this byte.
  sim.SetDataMemory(c.settingRead, {kSetting});
  Open();
  ASSERT_TRUE(ReadAll());
  const std::string activeText = "Active", standbyText = "Standby";
  EXPECT_EQ(view.shown,
            (std::vector<std::string>{c.active == 1 ? activeText : standbyText,
                                      c.active == 1 ? standbyText : activeText, c.v0, c.v1}));
  EXPECT_TRUE(view.enabled);
  EXPECT_EQ(machine->SettingByte(), kSetting);
  std::vector<uint8_t> read = {CMD_READ_MEMORY, 0, 1, 0, 0, 0, 0};
  zb::SetBe32(read.data() + 3, c.settingRead);
  // The active system is asked for first, since its number decides whose version is read next. The
  // setting byte comes last because its address depends on the active system's version.
  const std::vector<std::vector<uint8_t>> reading = {
      {CMD_READ_ACTIVE_SYSTEM},
      {CMD_READ_VERSION, static_cast<uint8_t>(c.active)},
      {CMD_READ_VERSION, static_cast<uint8_t>(c.active == 1 ? 2 : 1)},
      read};
  EXPECT_EQ(Sent(), reading);

  // Drops the four requests of the reading, so that Sent holds just the writes and the change.
  sim.ClearRequests();
  machine->OnChangeImmediately(c.choice);
  ASSERT_TRUE(RunUntil([&] { return view.ended != 0; }));
  EXPECT_EQ(view.ended, ID_OK);
  // The change has to follow every write; sent earlier, it would start the other system before its
  // bytes were in place.
  auto expected = c.writes;
  expected.push_back({CMD_CHANGE_SYSTEM, c.change});
  EXPECT_EQ(Sent(), expected);
  EXPECT_EQ(answering.boxes, (std::vector<std::string>{"<10095>"}));
  EXPECT_EQ(answering.icons.front(), MsgIcon::Question);
  EXPECT_EQ(sim.ActiveSystem(), c.active == 1 ? 2 : 1) << "the other system runs";
  EXPECT_EQ(sim.LastSystemChange(), c.change);
  // The simulator's data memory begins at address 0x800000, so a write to 0x849400 is found at
  // index 0x49400. Element 7 of a write is its value.
  auto memory = sim.DataMemory();
  for (const auto& w : c.writes)
    EXPECT_EQ(memory[zb::GetBe32(w.data() + 3) - 0x800000], w[7]);
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemChangeTableTest, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemChangeTest, NoAnswersNoChange) {
  Systems(1, "Q301ZB470  /1.00", "Q301ZB470  /0.25");
  Open();
  ASSERT_TRUE(ReadAll());
  answering.yesNoAnswer = ID_NO;
  machine->OnChangeImmediately(1);
  EXPECT_EQ(answering.boxes, (std::vector<std::string>{"<10095>"}));
  // The four are the reading's: the active system, two versions and the setting byte.
  EXPECT_EQ(sim.RequestCount(), 4u) << "nothing sent after No";
}

TEST_F(SystemChangeTest, ARefusedWriteStopsBeforeTheChange) {
  Systems(1, "Q301ZB470  /1.00", "Q301ZB470  /0.25");
  Open();
  ASSERT_TRUE(ReadAll());
  // The count starts when the fault is armed, here after the reading, so request 1 is the clear
  // byte and request 2 the setting byte.
  sim.SetFault(2, SIM_FAULT_REFUSE, 3); // the second write
  machine->OnChangeImmediately(2);
  EXPECT_FALSE(view.enabled) << "disabled while the writes are answered";
  // The question is the first box and the report of the refused write the second.
  ASSERT_TRUE(RunUntil([&] { return answering.boxes.size() == 2; }));
  EXPECT_EQ(answering.boxes.back(), "<10098>");
  EXPECT_TRUE(view.enabled);
  // The dialog stays open with its button enabled again, so the user can try once more.
  EXPECT_EQ(view.ended, 0);
  EXPECT_EQ(sim.SystemChanges(), 0);
  EXPECT_EQ(sim.ActiveSystem(), 1);
  for (const auto& r : Sent())
    EXPECT_NE(r[0], CMD_CHANGE_SYSTEM);
}

TEST_F(SystemChangeTest, AnErrorAnswerDisablesTheButtonForGood) {
  Systems(1, "Q301ZB470  /1.00", "Q301ZB470  /1.00");
  sim.SetFault(2, SIM_FAULT_ERROR_ANSWER, 5); // instead of the first version
  Open();
  ASSERT_TRUE(RunUntil([&] { return !answering.boxes.empty(); }));
  // Removed wherever it stands, so the comparison covers the machine's own boxes alone.
  std::erase(answering.boxes, "<10007>"); // the frame's own: the connection ended
  EXPECT_EQ(answering.boxes, (std::vector<std::string>{"<31017>: <30502>"}));
  EXPECT_FALSE(view.enabled);
  EXPECT_FALSE(machine->ChangeEnabled());
  // A call while the change is disabled must be ignored by the machine itself, not just prevented
  // by the button.
  machine->OnChangeImmediately(0);
  EXPECT_EQ(answering.boxes.size(), 1u) << "no question";
  // The active system and the first version were asked for; after the error answer the reading
  // goes no further.
  EXPECT_EQ(sim.RequestCount(), 2u);
}

// A version that is not read whole, or not valid, keeps the change disabled.
struct InvalidCase {
  const char* name;
  std::function<void(CZbSim&)> arm;
};

class SystemChangeInvalidTest : public SystemChangeTest,
                                public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(SystemChangeInvalidTest, KeepsTheChangeDisabled) {
  Systems(1, "Q301ZB470  /1.00", "Q301ZB470  /1.00");
  // Armed before Open, so the faults count from the first request of the reading.
  GetParam().arm(sim);
  Open();
  // Unlike an error answer, these faults do not stop the reading: the systems are still shown, but
  // the change stays disabled.
  ASSERT_TRUE(ReadAll());
  EXPECT_FALSE(view.enabled);
  EXPECT_FALSE(machine->ChangeEnabled());
}

// Fault numbers follow the reading: 1 is the active system, 2 the active system's version, 3 the
// standby's and 4 the setting byte. Each of the four is spoilt once, and the first two rows
// instead deliver a standby version that is not valid.
const InvalidCase kInvalidCases[] = {
    {"standby_not_a_version", [](CZbSim& s) { s.SetSystemVersion(2, "no version here!"); }},
    {"standby_erased", [](CZbSim& s) { s.SetSystemVersion(2, std::string(16, '\xFF')); }},
    {"long_version_answer", [](CZbSim& s) { s.SetFault(3, SIM_FAULT_WRONG_LENGTH); }},
    {"refused_version", [](CZbSim& s) { s.SetFault(2, SIM_FAULT_REFUSE, 3); }},
    {"damaged_active_system", [](CZbSim& s) { s.SetFault(1, SIM_FAULT_BAD_CHECKSUM); }},
    {"setting_byte_refused", [](CZbSim& s) { s.SetFault(4, SIM_FAULT_REFUSE, 3); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SystemChangeInvalidTest, ::testing::ValuesIn(kInvalidCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemChangeTest, AnAnswerOfAnotherCommandIsIgnored) {
  Systems(2, "Q301ZB470  /1.00", "Q301ZB470  /1.00");
  sim.SetFault(1, SIM_FAULT_WRONG_COMMAND); // 14 instead of 13: nobody awaits it
  Open();
  // The request must have gone out before the real answer is sent by hand, or there would be
  // nothing waiting for it.
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 1; }));
  // The reading waits (no time-out); the real answer then goes on.
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_READ_ACTIVE_SYSTEM, 0, {2}));
  ASSERT_TRUE(ReadAll());
  EXPECT_TRUE(view.enabled);
  // The hand-sent answer names system 2, which is the view's system 1, so its state is the second
  // entry.
  EXPECT_EQ(view.shown[1], "Active");
}

} // namespace
