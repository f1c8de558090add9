// The PBX to PBX copy's state machine against the two simulated exchanges of a relayed
// connection: the copy in each direction with the requests' addresses and parameters, the
// destination's standby system afterwards, the progress frames, the standby origin withdrawn
// for an invalid version, and the refusals and error answers.
#include "maintenance/software/Pbx2PbxCopy.h"
#include "link/PbxFrame.h"
#include "tests/maintenance/MachineFixture.h"
#include "tests/maintenance/software/RelayedConnection.h"

#include <gtest/gtest.h>

namespace {

using namespace zbtest;
using Choice = CPbx2PbxCopy::Choice;

// Drives the PBX to PBX copy machine with a recording view in place of the dialog and checks what
// the simulated exchanges receive and hold afterwards. Open builds the machine, which reads the
// standby versions of both exchanges and then becomes READY; a click goes through the view's
// choice, and OnOK starts the copy. A copy is three requests: maintenance mode on at the
// destination, the copy command at the origin, maintenance mode off at the destination. The tests
// wait on the machine's phase, the view's result or the simulator's request count, so requests are
// cleared before a sequence is counted.
class Pbx2PbxCopyView : public CPbx2PbxCopy::IView {
public:
  void EnableButtons(bool ok, bool cancel) override {
    this->ok = ok;
    this->cancel = cancel;
  }
  Choice ReadChoice() const override { return choice; }
  // Writes the same field that ReadChoice returns, so when the machine withdraws the standby
  // origin, its correction is also what it reads back at the next OnOK.
  void ShowChoice(const Choice& c, bool standby) override {
    choice = c;
    standbyEnabled = standby;
  }
  void SetDestinationText(const std::string& text) override { destination = text; }
  void SetPercentText(const std::string& text) override { percent = text; }
  // Keeps the whole history of positions. The tests look at the last one with back(), which needs
  // at least one progress step to have arrived.
  void SetProgress(int p) override { progress.push_back(p); }
  void EndDialog(int result) override { ended = result; }

  // Both start as the opposite of what Open expects, so its checks pass only when the machine has
  // set the buttons itself.
  bool ok = true, cancel = false;
  // What the radio groups show (the template's start: Local PBX, Act); a test sets it as a
  // click would.
  Choice choice;
  // Starts enabled for the same reason: Open expects it off until the versions are read.
  bool standbyEnabled = true;
  std::string destination, percent;
  std::vector<int> progress;
  // 0 means the dialog is still open. Ended() relies on both ID_OK and ID_CANCEL being non-zero.
  int ended = 0;
};

// One request as the simulator received it: address, command and parameters.
using Request = std::vector<uint8_t>;

// The four version strings differ, and all end in digits; a test makes a version invalid by
// replacing the digits with x.xx.
const std::string kLocalActive = "Q301ZB470  /1.20";
const std::string kLocalStandby = "Q301ZB470  /1.10";
const std::string kRemoteActive = "Q301ZB470R /1.00";
const std::string kRemoteStandby = "Q301ZB470R /1.05";

// Gives a system image whose content depends on the seed: byte 0 is the seed itself, so seeds 1 to
// 4 give four different images. The shifted term adds 1 for every 2048 bytes. With seed 1, byte 0
// is 1 and byte 2048 is 6144 + 1 + 1 = 6146, stored as 2, so a block written 2048 bytes off its
// place would not compare equal.
std::vector<uint8_t> Pattern(int seed) {
  std::vector<uint8_t> bytes(0x280000);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * (2 * seed + 1) + (i >> 11) + seed);
  return bytes;
}

// Owns the view and the machine that points to it. SetUp leaves the relayed connection standing
// and both exchanges filled, but creates no machine, so a test can still change versions or set a
// fault before Open.
class Pbx2PbxCopyTest : public WithRelayedConnection<MachineFixture> {
protected:
  void SetUp() override {
    WithRelayedConnection::SetUp();
    ASSERT_TRUE(ConnectRelayed(kRemoteActive));
    for (int n : {1, 2}) {
      // Seeds 1 and 2 go to the local systems, 3 and 4 to the remote ones, so a copy taken from
      // the wrong exchange or the wrong system shows in the comparison.
      sim.SetSoftwareSystem(n, Pattern(n));
      sim.SetRemoteSoftwareSystem(n, Pattern(n + 2));
    }
    sim.SetSystemVersion(1, kLocalActive);
    sim.SetSystemVersion(2, kLocalStandby);
    sim.SetRemoteSystemVersion(1, kRemoteActive);
    sim.SetRemoteSystemVersion(2, kRemoteStandby);
  }
  void TearDown() override {
    // The machine goes first, while the link and the simulator that the base class takes down are
    // still there.
    machine.reset();
    MachineFixture::TearDown();
  }
  // Clears the requests before the machine exists, so that the two version requests are the first
  // ones a test sees in Sent().
  void Open() {
    sim.ClearRequests();
    machine = std::make_unique<CPbx2PbxCopy>(&view);
    machine->OnInitDialog("Local", "Remote");
    EXPECT_FALSE(view.ok);
    EXPECT_TRUE(view.cancel);
    EXPECT_EQ(view.destination, "Remote");
    EXPECT_EQ(view.percent, "0 %");
    EXPECT_FALSE(view.standbyEnabled) << "no standby origin before its version is read";
  }
  bool RunUntil(const std::function<bool()>& pred, int limitMs = 60000) {
    return RunMachineUntil(
        pred, [] {}, limitMs);
  }
  bool Ready() {
    return RunUntil([&] { return machine->GetPhase() == CPbx2PbxCopy::READY; });
  }
  bool Ended() {
    return RunUntil([&] { return view.ended != 0; });
  }
  // The requests since the last ClearRequests.
  std::vector<Request> Sent() const {
    std::vector<Request> v;
    // Drops the first two bytes and the last one of each recorded frame, which leaves address,
    // command and parameters, the form in which the expected requests are written.
    for (const auto& r : sim.Requests())
      v.push_back(Request(r.begin() + 2, r.end() - 1));
    return v;
  }
  // The view's choice has to be set before the call, since OnExchangeChoice takes no arguments.
  // Afterwards the choice may differ from the one clicked, if the machine fell back to the active
  // system.
  void Click(int exchange, int system) {
    view.choice = {exchange, system};
    machine->OnExchangeChoice();
  }

  Pbx2PbxCopyView view;
  // Declared after the view it points to, so it is destroyed before it.
  std::unique_ptr<CPbx2PbxCopy> machine;
};

// Parameter 2 asks for the standby system's version. The order is fixed, local before remote, and
// a test uses it to place a fault on the remote answer.
const std::vector<Request> kStandbyVersionsReading = {{ADDR_LOCAL, CMD_READ_VERSION, 2},
                                                      {ADDR_REMOTE, CMD_READ_VERSION, 2}};

// One direction of the copy. The destination's system is not listed, because it is the standby one
// in every route.
struct Route {
  const char* name;
  Choice choice;
  uint8_t origin, destination;
  int originSystem; // the origin's system copied: 1 or 2 of the simulator
};

const Route kRoutes[] = {
    {"local active",
     {CPbx2PbxCopy::EXCHANGE_LOCAL, CPbx2PbxCopy::SYSTEM_ACTIVE},
     ADDR_LOCAL,
     ADDR_REMOTE,
     1},
    {"local standby",
     {CPbx2PbxCopy::EXCHANGE_LOCAL, CPbx2PbxCopy::SYSTEM_STANDBY},
     ADDR_LOCAL,
     ADDR_REMOTE,
     2},
    {"remote active",
     {CPbx2PbxCopy::EXCHANGE_REMOTE, CPbx2PbxCopy::SYSTEM_ACTIVE},
     ADDR_REMOTE,
     ADDR_LOCAL,
     1},
    {"remote standby",
     {CPbx2PbxCopy::EXCHANGE_REMOTE, CPbx2PbxCopy::SYSTEM_STANDBY},
     ADDR_REMOTE,
     ADDR_LOCAL,
     2},
};

// Runs the four routes one after another on the same connection, so each pass has to end with the
// machine gone and the exchanges restored.
TEST_F(Pbx2PbxCopyTest, TheOriginsSystemBecomesTheDestinationsStandby) {
  for (const Route& route : kRoutes) {
    SCOPED_TRACE(route.name);
    const bool fromRemote = route.origin == ADDR_REMOTE;
    // Taken before the copy, so the later comparison is with what the origin held at the start.
    const auto expected = fromRemote ? sim.RemoteSoftwareSystem(route.originSystem)
                                     : sim.SoftwareSystem(route.originSystem);
    const auto otherStandby = fromRemote ? sim.RemoteSoftwareSystem(2) : sim.SoftwareSystem(2);
    // Clears the result of the route before. With its ID_OK left in place, Ended() would return at
    // once and the checks would run before the copy.
    view = Pbx2PbxCopyView();
    Open();
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(view.ok && view.cancel);
    EXPECT_TRUE(view.standbyEnabled);
    Click(route.choice.exchange, route.choice.system);
    EXPECT_EQ(view.choice, route.choice);
    EXPECT_EQ(view.destination, fromRemote ? "Local" : "Remote");
    machine->OnOK();
    EXPECT_FALSE(view.ok || view.cancel);
    EXPECT_EQ(view.percent, "<10035>");
    ASSERT_TRUE(Ended());
    EXPECT_EQ(view.ended, ID_OK);
    // A copy of the constant list, extended with the three requests of this route.
    auto requests = kStandbyVersionsReading;
    // The request counts exchanges and systems from 1, the choice from 0. Remote standby is choice
    // 1, 1 and is sent as 2, 2; local active is 0, 0 and is sent as 1, 1.
    const uint8_t exchange = static_cast<uint8_t>(route.choice.exchange + 1);
    const uint8_t system = static_cast<uint8_t>(route.choice.system + 1);
    requests.push_back({route.destination, CMD_MAINTENANCE_MODE, 'r'});
    requests.push_back({route.origin, CMD_COPY_SOFTWARE, exchange, system});
    requests.push_back({route.destination, CMD_MAINTENANCE_MODE, 0});
    EXPECT_EQ(Sent(), requests);
    const auto standby = fromRemote ? sim.SoftwareSystem(2) : sim.RemoteSoftwareSystem(2);
    EXPECT_TRUE(standby == expected) << "the destination's standby holds the origin's system";
    EXPECT_TRUE((fromRemote ? sim.RemoteSoftwareSystem(2) : sim.SoftwareSystem(2)) == otherStandby)
        << "the origin's own standby is untouched";
    EXPECT_FALSE(sim.InMaintenanceMode() || sim.RemoteInMaintenanceMode());
    EXPECT_EQ(view.percent, "100 %");
    EXPECT_EQ(view.progress.back(), 100);
    EXPECT_TRUE(ui.boxes.empty());
    // The machine must be gone before the next pass overwrites the view it points to.
    machine.reset();
    // Back to the systems as they were for the next route.
    for (int n : {1, 2}) {
      sim.SetSoftwareSystem(n, Pattern(n));
      sim.SetRemoteSoftwareSystem(n, Pattern(n + 2));
    }
    sim.SetSystemVersion(1, kLocalActive);
    sim.SetSystemVersion(2, kLocalStandby);
    sim.SetRemoteSystemVersion(1, kRemoteActive);
    sim.SetRemoteSystemVersion(2, kRemoteStandby);
  }
}

TEST_F(Pbx2PbxCopyTest, ProgressFramesShowThePercentageOnlyWithATotal) {
  Open();
  ASSERT_TRUE(Ready());
  // From here the simulator answers nothing and the test plays both exchanges, which lets it stop
  // between any two steps of the copy.
  sim.SetSilent(true);
  sim.ClearRequests();
  machine->OnOK();
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 1; }));
  // A stray answer of a command nobody awaits is passed over.
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_COPY_SOFTWARE, 0, {}));
  // The remote exchange answers 25 'r' relayed (kind 3).
  sim.SendRaw(CZbSim::MakeFrame(3, CMD_MAINTENANCE_MODE, 'r', {}));
  ASSERT_TRUE(RunUntil([&] { return machine->GetPhase() == CPbx2PbxCopy::COPYING; }));
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 2; }));
  EXPECT_EQ(Sent().back(), (Request{ADDR_LOCAL, CMD_COPY_SOFTWARE, 1, 1}));
  // 3 of a total of 4 gives 75 %.
  sim.SendProgress({0, 0, 3, 0, 4});
  ASSERT_TRUE(RunUntil([&] { return view.percent == "75 %"; }));
  EXPECT_EQ(view.progress.back(), 75);
  sim.SendProgress({0, 0, 7, 0, 0}); // no total
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_COPY_SOFTWARE, 0, {}));
  // The frame without a total was sent before the answer to the copy, so once the machine is
  // LEAVING that frame has been handled too, and the unchanged 75 % means something.
  ASSERT_TRUE(RunUntil([&] { return machine->GetPhase() == CPbx2PbxCopy::LEAVING; }));
  EXPECT_EQ(view.percent, "75 %") << "a total of 0 changes nothing";
  EXPECT_EQ(view.progress.back(), 75);
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 3; }));
  EXPECT_EQ(Sent().back(), (Request{ADDR_REMOTE, CMD_MAINTENANCE_MODE, 0}));
  // Kind 3 again, since the destination is the remote exchange; the copy's own answer above came
  // from the local origin as kind 1.
  sim.SendRaw(CZbSim::MakeFrame(3, CMD_MAINTENANCE_MODE, 0, {}));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(view.ended, ID_OK);
  EXPECT_TRUE(ui.boxes.empty());
}

// Validity is kept per exchange: the standby origin stays on offer for the local exchange and is
// withdrawn when the click moves to the remote one.
TEST_F(Pbx2PbxCopyTest, AnInvalidStandbyVersionCannotBeTheOrigin) {
  sim.SetRemoteSystemVersion(2, "Q301ZB470R /x.xx");
  Open();
  ASSERT_TRUE(Ready());
  Click(CPbx2PbxCopy::EXCHANGE_LOCAL, CPbx2PbxCopy::SYSTEM_STANDBY);
  EXPECT_TRUE(view.standbyEnabled) << "the local standby version is valid";
  EXPECT_EQ(view.choice.system, CPbx2PbxCopy::SYSTEM_STANDBY);
  Click(CPbx2PbxCopy::EXCHANGE_REMOTE, CPbx2PbxCopy::SYSTEM_STANDBY);
  EXPECT_FALSE(view.standbyEnabled);
  EXPECT_EQ(view.choice, (Choice{CPbx2PbxCopy::EXCHANGE_REMOTE, CPbx2PbxCopy::SYSTEM_ACTIVE}))
      << "falls back to Act";
  EXPECT_EQ(view.destination, "Local");
  EXPECT_TRUE(machine->StandbyValid(CPbx2PbxCopy::EXCHANGE_LOCAL));
  EXPECT_FALSE(machine->StandbyValid(CPbx2PbxCopy::EXCHANGE_REMOTE));
  sim.ClearRequests();
  machine->OnOK();
  ASSERT_TRUE(Ended());
  // Element 0 is the maintenance mode request to the local destination. The copy request carries
  // 2, 1, remote and active, so the fallback reached the exchange and not just the radio buttons.
  EXPECT_EQ(Sent()[1], (Request{ADDR_REMOTE, CMD_COPY_SOFTWARE, 2, 1}));
  EXPECT_TRUE(sim.SoftwareSystem(2) == sim.RemoteSoftwareSystem(1));
}

// A refusal is an answer, so the sequence goes on to its last step: the box is shown, the
// destination is released and the dialog still ends with OK.
TEST_F(Pbx2PbxCopyTest, ARefusedCopyStillLeavesMaintenanceMode) {
  Open();
  ASSERT_TRUE(Ready());
  sim.ClearRequests();
  sim.SetFault(2, SIM_FAULT_REFUSE, 3); // the answer to 8
  machine->OnOK();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10098>"}));
  EXPECT_EQ(Sent().back(), (Request{ADDR_REMOTE, CMD_MAINTENANCE_MODE, 0}));
  EXPECT_FALSE(sim.RemoteInMaintenanceMode());
  EXPECT_EQ(view.ended, ID_OK);
}

TEST_F(Pbx2PbxCopyTest, MaintenanceModeRefusedShowsWhyAndOffersTheCopyAgain) {
  Open();
  ASSERT_TRUE(Ready());
  const auto standby = sim.RemoteSoftwareSystem(2);
  sim.ClearRequests();
  // Hits the first request only, so the second OnOK below goes through without the fault being
  // taken back.
  sim.SetFault(1, SIM_FAULT_REFUSE, 0); // status 0 to 25 'r'
  machine->OnOK();
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }));
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10101>"}));
  EXPECT_EQ(view.ended, 0) << "never closed as if done";
  EXPECT_TRUE(view.ok && view.cancel);
  EXPECT_EQ(view.percent, "0 %");
  // A single request: neither the copy nor the mode-off request follows when the mode was never
  // entered.
  EXPECT_EQ(Sent(), (std::vector<Request>{{ADDR_REMOTE, CMD_MAINTENANCE_MODE, 'r'}}));
  EXPECT_TRUE(sim.RemoteSoftwareSystem(2) == standby) << "nothing copied";
  machine->OnOK();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(view.ended, ID_OK);
  EXPECT_TRUE(sim.RemoteSoftwareSystem(2) == sim.SoftwareSystem(1));
}

// Unlike a refusal, an error answer ends the dialog with Cancel, but the destination is still told
// to leave maintenance mode.
TEST_F(Pbx2PbxCopyTest, AnErrorAnswerDuringTheCopyLeavesMaintenanceModeAndCloses) {
  Open();
  ASSERT_TRUE(Ready());
  sim.ClearRequests();
  sim.SetFault(2, SIM_FAULT_ERROR_ANSWER, 6); // in place of the answer to 8
  machine->OnOK();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(view.ended, ID_CANCEL);
  std::erase(ui.boxes, "<10007>"); // the frame's own: the relayed connection ended
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<31017>: <31007>"}));
  EXPECT_FALSE(view.ok || view.cancel);
  // The dialog can end before the simulator has taken the last request, so its arrival is waited
  // for separately.
  ASSERT_TRUE(RunUntil([&] { return !sim.RemoteInMaintenanceMode(); }));
  EXPECT_EQ(Sent().back(), (Request{ADDR_REMOTE, CMD_MAINTENANCE_MODE, 0}));
}

TEST_F(Pbx2PbxCopyTest, AnErrorAnswerWhileReadingCloses) {
  // Set before Open, because the machine starts reading as soon as it is initialised.
  sim.SetFault(2, SIM_FAULT_ERROR_ANSWER, 7); // the remote standby version
  Open();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(view.ended, ID_CANCEL);
  std::erase(ui.boxes, "<10007>"); // the frame's own: the relayed connection ended
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<31017>: <31008>"}));
  // No maintenance mode request was made yet, so there is none to undo and the two reads stay the
  // only requests.
  EXPECT_EQ(Sent(), kStandbyVersionsReading) << "nothing after the error";
}

} // namespace
