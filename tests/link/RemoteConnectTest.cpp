// The relayed remote connection: its requests byte for byte, and its states and failures
// against the simulated exchange's relay on a pseudo-terminal, on a fast clock.
#include "link/RemoteConnect.h"
#include "link/PbxPacket.h"
#include "platform/core/Profile.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr char kCode[] = "470318265";
constexpr char kPrefix[] = "VZBRLOGIN";

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// A request as it goes on the line: length, address, command, parameters, checksum.
Bytes Request(uint8_t address, uint8_t command, const Bytes& params) {
  Bytes b{static_cast<uint8_t>((params.size() + 3) >> 8), static_cast<uint8_t>(params.size() + 3),
          address, command};
  unsigned sum = address + command;
  for (uint8_t p : params) {
    b.push_back(p);
    sum += p;
  }
  b.push_back(static_cast<uint8_t>(sum));
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// ----- The requests -----

struct WireCase {
  const char* name;
  std::function<CPbxPacket()> build;
  Bytes expected;
};

std::string Seventy() {
  std::string s;
  for (int i = 0; i < 70; ++i)
    s += static_cast<char>('0' + i % 10);
  return s;
}

const WireCase kWire[] = {
    {"connect with seven digits before the at sign",
     [] { return CRemoteConnect::ConnectRequest("0123456@9", "123456789"); },
     {0x00, 0x15, 0x00, 0x0F, 0x07, '0', '1', '2', '3', '4', '5', '6',
      0x09, '1',  '2',  '3',  '4',  '5', '6', '7', '8', '9', 0x61}},
    {"connect with seventy characters sends the first sixty-four",
     [] { return CRemoteConnect::ConnectRequest(Seventy(), kCode); },
     Request(0, 15, Cat({{64}, Text(Seventy().substr(0, 64)), {9}, Text(kCode)}))},
    {"connect with an at sign first sends no digits",
     [] { return CRemoteConnect::ConnectRequest("@123", kCode); },
     Request(0, 15, Cat({{0}, {9}, Text(kCode)}))},
    {"password after the prefix",
     [] { return CRemoteConnect::PasswordRequest("ABCDEFGHI", "4711"); },
     {0x00, 0x11, 0x02, 0x11, 0x0D, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', '4', '7', '1', '1',
      0x5A}},
    {"a password of 246 characters fills the length byte",
     [] { return CRemoteConnect::PasswordRequest(kPrefix, std::string(246, 'x')); },
     Request(2, 17, Cat({{255}, Text(kPrefix), Text(std::string(246, 'x'))}))},
    {"a longer password never wraps the length byte",
     [] { return CRemoteConnect::PasswordRequest(kPrefix, std::string(300, 'x')); },
     Request(2, 17, Cat({{255}, Text(kPrefix), Text(std::string(246, 'x'))}))},
    {"release", [] { return CRemoteConnect::ReleaseRequest(); }, {0x00, 0x03, 0x00, 0x10, 0x10}},
};

class RemoteWire : public ::testing::TestWithParam<WireCase> {
protected:
  // Packets follow the connection kind: keep it plain.
  void SetUp() override { SetFrameState(&m_state); }
  void TearDown() override { SetFrameState(nullptr); }
  CFrameState m_state;
};

TEST_P(RemoteWire, RequestBytes) {
  EXPECT_EQ(GetParam().build().Serialise(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Golden, RemoteWire, ::testing::ValuesIn(kWire), zbtest::CaseName());

// ----- The dialog's machine against the relay -----

// What the dialog does for the machine, recorded.
class RemoteView : public CRemoteConnect::IView {
public:
  void EndDialog(int result) override { ended = result; }
  void EnableInput(bool enable) override { inputEnabled = enable; }
  void FocusNumber() override { ++numberFocus; }
  void FocusPassword() override { ++passwordFocus; }
  int ended = 0;
  bool inputEnabled = true;
  int numberFocus = 0;
  int passwordFocus = 0;
};

// Hands the frames the main frame dispatches to the machine, as the dialog does.
class MachineListener : public CPbxListener {
public:
  explicit MachineListener(CRemoteConnect& m) : m_machine(m) {}
  void OnFrame(CPbxFrame& f) override { m_machine.OnFrame(f); }

private:
  CRemoteConnect& m_machine;
};

class RemoteConnectTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // Each test starts from a profile without the relayed connection's saved values.
    zb::profile().deleteKey("Main", "PhoneNumber");
    zb::profile().deleteKey("Main", "TelPwd");
    zb::profile().writeString("Main", "RemoteConnectCode", kCode);
    zb::profile().writeString("Main", "LoginPrefix", kPrefix);
    relay.enabled = true;
    relay.code = kCode;
    relay.prefix = kPrefix;
    relay.password = "5678";
    relay.refused = {"999"};
    relay.silent = {"000"};
    sim.SetRelay(relay);
    ASSERT_NE(Link(), nullptr);
    frame.current = frame.requested = CONN_LOCAL;
    frame.localVersion = "Q301ZB470  /1.00";
    // The time limits run five times as fast: the password's 10 s are 2 s, long enough for an
    // answer on a loaded machine.
    Fast(5);
  }
  // Runs the frame's message loop and the dialog's timers until done() or the limit.
  bool RunUntil(const std::function<bool()>& done, int realMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (std::chrono::steady_clock::now() < end) {
      PumpLinkNotices();
      machine.RunDueTimers();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // The requests that reached the exchange with this command, at any address.
  int Sent(uint8_t command) {
    int n = 0;
    for (const Bytes& r : sim.Requests())
      n += r.size() > 3 && r[3] == command;
    return n;
  }
  bool Idle() { return machine.GetState() == CRemoteConnect::STATE_IDLE; }
  // The line has carried everything the exchange will answer.
  void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

  SimRelay relay;
  RemoteView view;
  CRemoteConnect machine{&view};
  MachineListener listener{machine};
};

TEST_F(RemoteConnectTest, TheRightPasswordEndsWithOkAndKeepsTheNumber) {
  machine.OnInitDialog();
  ASSERT_TRUE(machine.OnOK("0301234@5", "5678", true));
  EXPECT_FALSE(view.inputEnabled);
  EXPECT_EQ(frame.blink, "<9>");
  EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_BLINK, 0));
  ASSERT_TRUE(RunUntil([&] { return machine.Ended(); }));
  EXPECT_EQ(view.ended, ID_OK);
  EXPECT_TRUE(sim.RelayLoggedIn());
  EXPECT_EQ(sim.RelayNumber(), "0301234");
  EXPECT_EQ(ConnectionMemory().PhoneNumber(), "0301234@5") << "as entered";
  auto remote = sim.RequestsTo(ADDR_REMOTE);
  ASSERT_EQ(remote.size(), 1u);
  EXPECT_EQ(remote[0], CRemoteConnect::PasswordRequest(kPrefix, "5678").Serialise());
  EXPECT_EQ(Sent(CMD_RELEASE_RELAYED), 0);
  EXPECT_TRUE(ui.boxes.empty());
}

// Every way the connect can fail, and what each leaves: the message, whether the release went
// out, and the dialog idle with its input enabled for another try.
struct FailureCase {
  const char* name;
  const char* number;
  std::function<void(SimRelay&)> setUp;
  const char* message;
  int releases;
};

const FailureCase kFailures[] = {
    {"refused connect", "999", nullptr, "<10098>", 0},
    {"wrong code", "0301234", [](SimRelay& r) { r.code = "111111111"; }, "<10098>", 0},
    {"wrong password", "0301234", [](SimRelay& r) { r.password = "other"; }, "<30502>", 1},
    {"another terminal", "0301234", [](SimRelay& r) { r.anotherTerminal = true; }, "<30501>", 1},
    {"other status", "0301234", [](SimRelay& r) { r.status = 3; }, "<31004>", 1},
    {"status without a text", "0301234", [](SimRelay& r) { r.status = 99; }, "<10098>", 1},
    {"silence after OK", "000", nullptr, "<10099>", 1},
};

class RemoteFailures : public RemoteConnectTest,
                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteFailures, StateMessageAndRelease) {
  const FailureCase& c = GetParam();
  if (c.setUp) {
    c.setUp(relay);
    sim.SetRelay(relay);
  }
  machine.OnInitDialog();
  ASSERT_TRUE(machine.OnOK(c.number, "5678", false));
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }, 8000));
  // The release goes out with the message: waited for until the exchange has taken it.
  ASSERT_TRUE(RunUntil(
      [&] { return Sent(CMD_RELEASE_RELAYED) >= c.releases && !sim.RelayStands(); }, 8000));
  PumpLinkNotices();
  EXPECT_EQ(ui.boxes, std::vector<std::string>{c.message});
  EXPECT_EQ(ui.icons.back(), MsgIcon::None);
  EXPECT_EQ(Sent(CMD_RELEASE_RELAYED), c.releases);
  EXPECT_FALSE(sim.RelayStands());
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(machine.Ended());
  EXPECT_TRUE(view.inputEnabled);
  EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_STOP_BLINK, 0));
  EXPECT_FALSE(machine.IsTimerArmed(CRemoteConnect::TIMER_CONNECT));
  EXPECT_FALSE(machine.IsTimerArmed(CRemoteConnect::TIMER_PASSWORD));
  EXPECT_EQ(frame.current, CONN_LOCAL);

  // OK again asks the local exchange anew; this time everything is right.
  relay.refused.clear();
  relay.code = kCode;
  relay.password = "5678";
  relay.anotherTerminal = false;
  relay.status = -1;
  sim.SetRelay(relay);
  ui.boxes.clear();
  const int connects = Sent(CMD_RELAYED_CONNECT);
  ASSERT_TRUE(machine.OnOK("0301234", "5678", false));
  ASSERT_TRUE(RunUntil([&] { return machine.Ended(); }));
  EXPECT_EQ(Sent(CMD_RELAYED_CONNECT), connects + 1);
  EXPECT_EQ(view.ended, ID_OK);
  EXPECT_TRUE(ui.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteFailures, ::testing::ValuesIn(kFailures), zbtest::CaseName());

// An answer that comes after its time limit released the call must not count: the local
// exchange no longer relays to the remote one.
TEST_F(RemoteConnectTest, AnswersThatComeLateAreIgnored) {
  relay.status = 0;
  sim.SetRelay(relay);
  machine.OnInitDialog();
  sim.SetFault(2, SIM_FAULT_SILENCE); // the password's answer
  ASSERT_TRUE(machine.OnOK("0301234", "5678", false));
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }, 8000));
  EXPECT_EQ(ui.boxes.back(), "<10099>");
  ASSERT_TRUE(Idle());
  for (uint8_t command : {CMD_PASSWORD, CMD_RELAYED_CONNECT}) {
    sim.SendRaw(CZbSim::MakeFrame(1, command, 0, {}));
    Settle();
    PumpLinkNotices();
  }
  EXPECT_FALSE(machine.Ended()) << "a late status 0 does not end the dialog with OK";
  EXPECT_TRUE(Idle());
  EXPECT_EQ(sim.RequestsTo(ADDR_REMOTE).size(), 1u) << "no password sent for a late connect";
  EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(RemoteConnectTest, CancelAfterARefusedConnectStillReleases) {
  machine.OnInitDialog();
  ASSERT_TRUE(machine.OnOK("999", "5678", false));
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }));
  ASSERT_EQ(Sent(CMD_RELEASE_RELAYED), 0);
  machine.OnCancel("999", false);
  EXPECT_EQ(view.ended, ID_CANCEL);
  ASSERT_TRUE(RunUntil([&] { return Sent(CMD_RELEASE_RELAYED) == 1; }));
  EXPECT_EQ(ConnectionMemory().PhoneNumber(), "999");
}

TEST_F(RemoteConnectTest, CancelWithoutAConnectSendsNothing) {
  machine.OnInitDialog();
  machine.OnCancel("0301234", true);
  Settle();
  EXPECT_EQ(view.ended, ID_CANCEL);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

// The password typed with "Save Password" unticked is kept at every change and forgotten again
// by OK and by Cancel; ticked, it stays.
TEST_F(RemoteConnectTest, AnUntickedPasswordIsNotKept) {
  CConnectionMemory& memory = ConnectionMemory();
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    CRemoteConnect m(&view);
    m.OnInitDialog();
    m.OnPasswordChange("56");
    m.OnPasswordChange("5678");
    EXPECT_EQ(memory.SavedRemotePassword(), "5678");
    if (ok) {
      ASSERT_TRUE(m.OnOK("999", "5678", false));
      m.OnCancel("999", false); // leave it before its answer
    } else {
      m.OnCancel("999", false);
    }
    EXPECT_EQ(memory.SavedRemotePassword(), "");
    memory.Write();
    EXPECT_EQ(zb::profile().getString("Main", "TelPwd"), "");
  }
  CRemoteConnect m(&view);
  m.OnInitDialog();
  m.OnPasswordChange("5678");
  m.OnCancel("999", true);
  EXPECT_EQ(memory.SavedRemotePassword(), "5678");
  memory.Write();
  EXPECT_EQ(zb::profile().getString("Main", "TelPwd").find("5678"), std::string::npos)
      << "kept encrypted";
}

struct CheckCase {
  const char* name;
  const char* number;
  const char* password;
  const char* code;
  const char* prefix;
  const char* message;
  MsgIcon icon;
};

const CheckCase kChecks[] = {
    {"empty password", "0301234", "", kCode, kPrefix, "<10001>", MsgIcon::Information},
    {"empty number", "", "5678", kCode, kPrefix, "<10111>", MsgIcon::Information},
    {"code of eight digits", "0301234", "5678", "47031826", kPrefix, "<10112>",
     MsgIcon::Exclamation},
    {"code with a letter", "0301234", "5678", "47031826A", kPrefix, "<10112>",
     MsgIcon::Exclamation},
    {"no code", "0301234", "5678", "", kPrefix, "<10112>", MsgIcon::Exclamation},
    {"prefix of ten characters", "0301234", "5678", kCode, "VZBRLOGIN1", "<10112>",
     MsgIcon::Exclamation},
};

class RemoteChecks : public RemoteConnectTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(RemoteChecks, OkStopsBeforeSendingAnything) {
  const CheckCase& c = GetParam();
  zb::profile().writeString("Main", "RemoteConnectCode", c.code);
  zb::profile().writeString("Main", "LoginPrefix", c.prefix);
  machine.OnInitDialog();
  EXPECT_FALSE(machine.OnOK(c.number, c.password, false));
  Settle();
  EXPECT_EQ(sim.RequestCount(), 0u);
  EXPECT_EQ(ui.boxes, std::vector<std::string>{c.message});
  EXPECT_EQ(ui.icons.back(), c.icon);
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(view.inputEnabled);
  EXPECT_FALSE(machine.IsTimerArmed(CRemoteConnect::TIMER_CONNECT));
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteChecks, ::testing::ValuesIn(kChecks), zbtest::CaseName());

// With the line gone there is no link to send on: the time limit and Cancel send nothing and
// do not open the port again.
TEST_F(RemoteConnectTest, SendsUseTheExistingLinkOnly) {
  machine.OnInitDialog();
  ASSERT_TRUE(machine.OnOK("000", "5678", false));
  ASSERT_TRUE(RunUntil([&] { return Sent(CMD_RELAYED_CONNECT) == 1; }));
  DeleteCommLink();
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }, 8000));
  EXPECT_EQ(ui.boxes.back(), "<10099>");
  machine.OnCancel("000", false);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  Settle();
  EXPECT_EQ(Sent(CMD_RELEASE_RELAYED), 0);
}

TEST_F(RemoteConnectTest, TheDialogOpensWithTheSavedValues) {
  EXPECT_EQ(CRemoteConnect::InitialNumber(), "Not Valid") << "a fresh profile";
  EXPECT_EQ(CRemoteConnect::InitialPassword(), "");
  frame.memory.SetSavedLocalPassword("4711");
  EXPECT_EQ(CRemoteConnect::InitialPassword(), "4711") << "the local one as a fall-back";
  ConnectionMemory().SetSavedRemotePassword("5678");
  EXPECT_EQ(CRemoteConnect::InitialPassword(), "5678");
}

// The installation's values file ships a code and a prefix that the dialog accepts.
TEST_F(RemoteConnectTest, TheShippedSettingsAreWellFormed) {
  zb::Profile shipped(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
  zb::profile().writeString("Main", "RemoteConnectCode",
                            shipped.getString("Main", "RemoteConnectCode"));
  zb::profile().writeString("Main", "LoginPrefix", shipped.getString("Main", "LoginPrefix"));
  std::string code, prefix;
  EXPECT_TRUE(CRemoteConnect::ReadSettings(code, prefix));
  EXPECT_EQ(code.size(), 9u);
  EXPECT_EQ(prefix.size(), 9u);
}

// The question after a relayed restart takes its label from the telephone book's texts.
TEST_F(RemoteConnectTest, TheRestartQuestionNamesTheNumber) {
  EXPECT_EQ(RestartQuestion("0301234"), "Tel Number : 0301234\n<10032>") << "no section";
  struct {
    const char* section;
    const char* expected;
  } cases[] = {
      {"BEGIN\tTelNumberSelect\r\n\tTelNumber\t\"Rufnummer\"\r\nEND\r\n",
       "Rufnummer : 0301234\n<10032>"},
      {"BEGIN\tTelNumberSelect\r\n\tTitle\t\"Telefonbuch\"\r\nEND\r\n", " : 0301234\n<10032>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    zbtest::TempFolder folder;
    ASSERT_EQ(frame.LoadLanguageFile(folder.write("German.LNG", c.section)), 0);
    EXPECT_EQ(RestartQuestion("0301234"), c.expected);
  }
}

} // namespace
