// The dialled connection against the simulated exchange behind its modem front over a
// pseudo-terminal: the dial dialog (offscreen) and the telephony manager from Indirect Remote to
// the connected exchange and back, a modem's result line in pieces, the hang-up through the
// escape, a call the modem does not end, the far end hanging up during a Load, the failures of
// a call, the password's answers, the numbers, the line check (a line another program holds,
// an init string that acts), dialling in parts, the restart of a dialled exchange.

#include "link/CapiClient.h"
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/DialCall.h"
#include "link/PbxPacket.h"
#include "link/ZbTelephonyApi.h"
#include "link/ui/ZbDialDialog.h"
#include "platform/core/LineLock.h"
#include "platform/core/Profile.h"
#include "shell/DialogRegistry.h"
#include "sysdata/SysData.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/DialledLine.h"
#include "tests/support/KeptProfileSection.h"
#include "tests/support/QtApp.h"
#include "tests/support/SimModemLine.h"
#include "tools/zbsim/capisim/CapiSimControl.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zb::modem;

namespace {

// What the test does in the dialog once it is open; the dialog runs without its own modal loop,
// the test's loop dispatching the link's notices until it ended.
using DialScript = std::function<void(CDialDlg&)>;

class DialTest : public ::testing::Test, protected zbtest::DialledLine {
protected:
  void SetUp() override {
    SetUiBridge(&ui);
    frame.Install();
    frame.current = frame.requested = CONN_NONE;
    zb::profile().writeString("Main", "LoginPrefix", "VZBRLOGIN");
    zb::profile().writeInt("Main", "HistoryValid", 0);
    // The dial dialog's own wiring (its pump and wake) with the test's script in its place; no
    // ISDN here: the modem road only.
    InstallDialDialog();
    OpenLine(20, -1, [this](CTelephonyApi& a) { return RunScripted(a); });
  }
  void TearDown() override {
    CloseLine();
    TestHost::Uninstall();
    SetUiBridge(nullptr);
  }

  // A manager made anew, reading the modem lines again.
  void RecreateManager() {
    api->Shutdown();
    SetTelephonyApi(nullptr);
    api = std::make_unique<CTelephonyApi>(0, -1);
    SetTelephonyApi(api.get());
  }

  int RunScripted(CTelephonyApi& a) {
    CDialDlg dlg(a);
    dlg.OnInitDialog();
    if (script)
      script(dlg);
    const bool ended = Until([&] { return dlg.Machine().Ended(); });
    EXPECT_TRUE(ended) << "the dial dialog did not end";
    if (!ended)
      dlg.Machine().OnCancelDial();
    lastBoxesInDialog = ui.boxes;
    return dlg.Result();
  }
  // The frame's message loop: posted events, the link's notices.
  bool Until(const std::function<bool()>& done, int ms = 10000) {
    return QTest::qWaitFor(
        [&] {
          PumpNotices();
          return done();
        },
        ms);
  }
  void PumpNotices() { PumpLineNotices(ui.Count(CMD_LINK_LOST), ui.Count(CMD_CALL_ENDED)); }
  static void Fill(CDialDlg& dlg, const std::string& number, const std::string& password) {
    dlg.Machine().OnPhoneNumberChange(number);
    dlg.Machine().OnPasswordChange(password);
  }
  static DialScript Dial(const std::string& number, const std::string& password = "1234") {
    return [number, password](CDialDlg& dlg) {
      Fill(dlg, number, password);
      dlg.Machine().OnDial();
    };
  }
  // A slower test clock for a test whose steps meet the program's own time limits (the modem's
  // OK to the line check, a password answer) on a loaded machine: those limits are the
  // program's, not the test's, and a 20-fold clock leaves them a few hundred milliseconds.
  void Slower() { ScaleClock(5); }
  // Indirect Remote as the frame runs it.
  int ConnectIndirect() {
    frame.requested = CONN_DIRECT;
    const int placed = api->PlaceCall();
    if (placed == 1)
      CompleteDirectConnect();
    else
      SetNotConnected();
    return placed;
  }
  bool Shown(int message) const {
    const std::string tag = "<" + std::to_string(message) + ">";
    for (const std::string& b : ui.boxes)
      if (b.find(tag) != std::string::npos)
        return true;
    return false;
  }
  std::vector<std::vector<uint8_t>> Passwords() const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& r : modem->sim.RequestsTo(ADDR_DIRECT))
      if (r.size() > 3 && r[3] == CMD_PASSWORD)
        out.push_back(r);
    return out;
  }
  bool Dialled(const std::string& command) const {
    const auto c = modem->sim.ModemCommands();
    return std::find(c.begin(), c.end(), command) != c.end();
  }

  zbtest::WithQtApp m_app;
  // What SetUp and the tests write into the profile goes back as it was.
  zbtest::KeptProfileSection m_main{"Main"};
  zbtest::KeptProfileSection m_locations{"Dialing Locations"};
  BoxBridge ui;
  TestFrame frame;
  DialScript script;
  std::vector<std::string> lastBoxesInDialog;
};

TEST_F(DialTest, IndirectRemoteConnectsReadsTheVersionAndDisconnectHangsUp) {
  ASSERT_TRUE(api->TelephonyAvailable());
  script = Dial("555-1234");
  ASSERT_EQ(ConnectIndirect(), 1);
  EXPECT_TRUE(Dialled("ATDT5551234"));
  const auto commands = modem->sim.ModemCommands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front(), kDefaultInit);
  // Command 17 to address 4: prefix and password, accepted.
  const auto passwords = Passwords();
  ASSERT_EQ(passwords.size(), 1u);
  EXPECT_EQ(std::string(passwords[0].begin() + 5, passwords[0].end() - 1), "VZBRLOGIN1234");
  EXPECT_TRUE(modem->sim.DialledAccepted());
  EXPECT_EQ(frame.current, CONN_DIRECT);
  EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<7>");
  EXPECT_EQ(frame.panes[PANE_VERSION], "Q301ZB470  /1.00");
  EXPECT_EQ(RequestAddress(), ADDR_REMOTE);
  EXPECT_EQ(api->m_usedDeviceId, 0);
  // The saved values of the dial.
  EXPECT_EQ(ConnectionMemory().PhoneNumber(), "555-1234");
  EXPECT_TRUE(ConnectionMemory().GetDialHistory().valid);
  // Load from PBX over the call: every item of the dialled exchange, at address 4.
  CSysData data;
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(data.ReadItem(nullptr, ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(data.m_dataArea, modem->sim.Image());
  for (const auto& r : modem->sim.Requests())
    EXPECT_EQ(r[2], ADDR_DIRECT);

  // The hang-up: the escape taken as one, "ATH", and nothing of it reached the exchange.
  ui.boxes.clear();
  Disconnect();
  EXPECT_TRUE(Until([&] { return modem->sim.ModemHangUps() == 1; }));
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_FALSE(api->m_callInProgress);
  EXPECT_EQ(modem->sim.ModemEscapes(), 1);
  EXPECT_EQ(modem->sim.ModemCommands().back(), "ATH");
  EXPECT_EQ(modem->sim.NoiseBytes(), 0u);
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10007>"}));
}

// The modem's "CONNECT" line handed over in two pieces, cut at every byte position, or paced at
// a line rate: the password goes out and is answered whatever the cut.
TEST_F(DialTest, AConnectLineInPiecesLogsIn) {
  const std::string result = "\r\nCONNECT 57600\r\n";
  std::vector<SimModem> ways;
  for (size_t split = 1; split < result.size(); ++split) {
    SimModem m = modem->sim.ModemSettings();
    m.resultSplit = static_cast<int>(split);
    m.resultGapMs = 500;
    ways.push_back(m);
  }
  SimModem paced = modem->sim.ModemSettings();
  paced.resultRate = 38400;
  ways.push_back(paced);
  int call = 0;
  for (const SimModem& way : ways) {
    SCOPED_TRACE(::testing::Message()
                 << "cut at " << way.resultSplit << ", paced " << way.resultRate);
    modem->sim.SetModem(way);
    script = Dial("555");
    ASSERT_EQ(ConnectIndirect(), 1) << ::testing::PrintToString(ui.boxes);
    EXPECT_TRUE(modem->sim.DialledAccepted());
    Disconnect();
    ASSERT_TRUE(Until([&] { return modem->sim.ModemHangUps() == call + 1; }));
    ++call;
  }
}

// The far end hangs up while a Load waits for a reply: the modem's "NO CARRIER" is no reply, the
// wait ends as for a lost line, and the hang-up that follows does not wait out its time limit
// for an IDLE state that came already.
TEST_F(DialTest, AFarEndHangUpDuringALoadEndsAtOnce) {
  zb::ScaledClock slower(5); // the 30-s limit of the wait for IDLE is 6 s here
  zb::setClock(&slower);
  script = Dial("1");
  ASSERT_EQ(ConnectIndirect(), 1);
  CCommLink* link = CurrentCommLink();
  ASSERT_NE(link, nullptr);
  ui.boxes.clear();
  modem->sim.SetFault(20, SIM_FAULT_DROP_LINE); // in place of a reply: the call ends
  link->LockMailbox();                          // as the frame's Load holds it
  CSysData data;
  int result = LINK_OK;
  for (int id = 1; id <= 249 && result == LINK_OK; ++id)
    result = data.ReadItem(nullptr, ADDR_REMOTE, id, nullptr);
  EXPECT_EQ(result, LINK_LOST);
  // The frame ends the Load: not connected, the link and with it the call gone.
  const auto start = zb::clock().now();
  frame.current = frame.requested = CONN_NONE;
  DeleteCommLink();
  const auto took = zb::clock().now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(CTelephonyApi::kCallStateLimitMs));
  EXPECT_FALSE(api->m_callInProgress);
  EXPECT_GE(ui.Count(CMD_CALL_ENDED), 1);
  PumpNotices();
  // At most the notice of the far end's hang-up; the frame tells of the line.
  for (const std::string& b : ui.boxes)
    EXPECT_EQ(b.rfind("<32018>", 0), 0u) << ::testing::PrintToString(ui.boxes);
  zb::setClock(clock.get());
}

// A modem that takes no escape and ignores DTR keeps the call up: Disconnect says so instead of
// "ended", and the next Indirect Remote finds the line busy and writes nothing into the call;
// once the far end ended the call, the line is used again.
TEST_F(DialTest, ACallTheModemDoesNotEndIsNotReportedAsEnded) {
  zb::profile().writeString("Modem Lines", "Init1", "ATE0V1Q0X4&D0S2=128");
  RecreateManager();
  script = Dial("1");
  ASSERT_EQ(ConnectIndirect(), 1);
  ui.boxes.clear();
  Disconnect();
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_TRUE(Shown(32047));
  EXPECT_FALSE(Shown(10007)) << "the call was not ended";
  EXPECT_TRUE(modem->sim.ModemInCall());

  const size_t commands = modem->sim.ModemCommands().size();
  ui.boxes.clear();
  script = [](CDialDlg& dlg) {
    Dial("1")(dlg);
    EXPECT_FALSE(dlg.Machine().Dialling());
    dlg.Machine().OnCancelDial();
  };
  EXPECT_EQ(ConnectIndirect(), 0);
  EXPECT_TRUE(Shown(32006)) << ::testing::PrintToString(ui.boxes);
  EXPECT_EQ(modem->sim.ModemCommands().size(), commands) << "nothing written as a command";
  EXPECT_TRUE(modem->sim.ModemInCall());

  modem->sim.ModemRemoteHangUp();
  modem->Reopen();
  script = Dial("1");
  EXPECT_EQ(ConnectIndirect(), 1);
  zb::profile().deleteKey("Modem Lines", "Init1");
}

// An init string that would act (here: dial) is refused before anything reaches the modem, with
// a message that names it; Dial stays off.
TEST_F(DialTest, AnInitStringThatActsIsRefusedBeforeAnythingIsWritten) {
  zb::profile().writeString("Modem Lines", "Init1", "ATE0DT5551234");
  RecreateManager();
  CDialDlg dlg(*api);
  dlg.OnInitDialog();
  dlg.Machine().OnPhoneNumberChange("42");
  dlg.Machine().OnPasswordChange("1234");
  EXPECT_FALSE(dlg.Machine().GetFields().dialEnabled);
  EXPECT_NE(std::find(ui.boxes.begin(), ui.boxes.end(), InitRefusedText("ATE0DT5551234")),
            ui.boxes.end())
      << ::testing::PrintToString(ui.boxes);
  EXPECT_NE(InitRefusedText("ATE0DT5551234").find("\"ATE0DT5551234\""), std::string::npos);
  dlg.Machine().OnDial();
  EXPECT_EQ(modem->sim.DtrRises(), 0) << "the device was not even opened";
  EXPECT_TRUE(modem->sim.ModemCommands().empty());
  dlg.Machine().OnCancelDial();
  zb::profile().deleteKey("Modem Lines", "Init1");
}

// Configure Line keeps its dialog open on an init string that acts, naming it, and takes one
// that holds settings only.
TEST_F(DialTest, ConfigureLineRefusesAnInitStringThatActs) {
  DevConfig config;
  config.init = "ATE0V1";
  bool refusedKeptOpen = false;
  // The test's steps run inside the dialog's own loop, once it is shown.
  QTimer steps;
  QObject::connect(&steps, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg)
      return;
    steps.stop();
    auto* init = dlg->findChild<QLineEdit*>();
    auto* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    init->setText("ATE0DT5551234");
    ok->click();
    refusedKeptOpen =
        dlg->isVisible() && ui.boxes == std::vector<std::string>{InitRefusedText("ATE0DT5551234")};
    init->setText("AT&FE0");
    ok->click();
  });
  steps.start(10);
  EXPECT_TRUE(EditModemConfig(nullptr, config));
  EXPECT_TRUE(refusedKeptOpen) << ::testing::PrintToString(ui.boxes);
  EXPECT_EQ(config.init, "AT&FE0");
}

struct FailCase {
  const char* name;
  SimModemOutcome outcome;
  int message;
};

TEST_F(DialTest, AFailedCallShowsOneMessageAndLeavesNoConnection) {
  const FailCase cases[] = {
      {"Busy", SIM_MODEM_BUSY, 32016},
      {"NoDialtone", SIM_MODEM_NO_DIALTONE, 32030},
      {"NoAnswer", SIM_MODEM_NO_ANSWER, 32024},
      {"Error", SIM_MODEM_ERROR, 32025},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui.boxes.clear();
    modem->SetOutcome("777", c.outcome);
    script = Dial("777");
    EXPECT_EQ(ConnectIndirect(), 0);
    EXPECT_TRUE(Shown(c.message));
    int failures = 0;
    for (const std::string& b : ui.boxes)
      failures += b.find("<320") != std::string::npos;
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(frame.current, CONN_NONE);
    EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<4>");
    EXPECT_EQ(CurrentCommLink(), nullptr);
    EXPECT_FALSE(api->m_callInProgress);
    EXPECT_EQ(api->m_hLine, 0u);
  }
}

struct AnswerCase {
  const char* name;
  int status;
  int message;
};

TEST_F(DialTest, RefusedPasswordsEndTheCall) {
  Slower();
  const AnswerCase cases[] = {{"Wrong", 5, 30502}, {"Another", 7, 30501}, {"Damaged", 18, 30202}};
  int hangUps = 0;
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui.boxes.clear();
    SimDialled d;
    d.enabled = true;
    d.prefix = "VZBRLOGIN";
    d.status = c.status;
    modem->sim.SetDialled(d);
    script = Dial("1");
    EXPECT_EQ(ConnectIndirect(), 0);
    EXPECT_TRUE(Shown(c.message));
    EXPECT_EQ(CurrentCommLink(), nullptr);
    EXPECT_EQ(frame.current, CONN_NONE);
    EXPECT_TRUE(Until([&] { return modem->sim.ModemHangUps() == hangUps + 1; }));
    hangUps = modem->sim.ModemHangUps();
  }
}

TEST_F(DialTest, AnIgnoredAnswerTimesOutWith10099) {
  SimDialled d;
  d.enabled = true;
  d.prefix = "VZBRLOGIN";
  d.status = 3;
  modem->sim.SetDialled(d);
  script = Dial("1");
  EXPECT_EQ(ConnectIndirect(), 0);
  EXPECT_TRUE(Shown(10099)) << ::testing::PrintToString(ui.boxes);
  EXPECT_EQ(CurrentCommLink(), nullptr);
}

TEST_F(DialTest, MalformedLoginPrefixShows10112AndSendsNothing) {
  zb::profile().writeString("Main", "LoginPrefix", "SHORT");
  script = Dial("1");
  EXPECT_EQ(ConnectIndirect(), 0);
  EXPECT_TRUE(Shown(10112));
  EXPECT_TRUE(Passwords().empty());
  EXPECT_EQ(CurrentCommLink(), nullptr);
}

TEST_F(DialTest, EscapeWhileThePasswordAnswerIsDueLeavesNoLink) {
  SimDialled d;
  d.enabled = true;
  d.prefix = "VZBRLOGIN";
  d.status = 3; // ignored: the answer stays due
  modem->sim.SetDialled(d);
  script = [this](CDialDlg& dlg) {
    Dial("1")(dlg);
    ASSERT_TRUE(Until([&] { return dlg.Machine().IsTimerArmed(CDialCall::TIMER_PASSWORD); }));
    ASSERT_NE(CurrentCommLink(), nullptr);
    dlg.reject();
  };
  EXPECT_EQ(ConnectIndirect(), 0);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_FALSE(api->m_callInProgress);
  EXPECT_TRUE(Until([&] { return modem->sim.ModemHangUps() == 1; }));
}

TEST_F(DialTest, FarEndHangingUpEndsTheConnection) {
  script = Dial("1");
  ASSERT_EQ(ConnectIndirect(), 1);
  ui.boxes.clear();
  modem->sim.ModemRemoteHangUp();
  EXPECT_TRUE(Until([&] { return frame.current == CONN_NONE && !api->m_callInProgress; }));
  EXPECT_TRUE(Shown(32018));
  EXPECT_GE(ui.Count(CMD_CALL_ENDED), 1);
  EXPECT_EQ(CurrentCommLink(), nullptr);
}

TEST_F(DialTest, DialNeedsAPasswordAndANumber) {
  CDialDlg dlg(*api);
  dlg.OnInitDialog();
  const CDialCall::Fields& f = dlg.Machine().GetFields();
  EXPECT_EQ(f.displayable, "No Phone Number");
  EXPECT_FALSE(f.dialEnabled);
  dlg.Machine().OnPhoneNumberChange("123");
  EXPECT_FALSE(f.dialEnabled); // no password yet
  dlg.Machine().OnPasswordChange("1234");
  EXPECT_TRUE(f.dialEnabled);
  dlg.Machine().OnPasswordChange("");
  EXPECT_FALSE(f.dialEnabled);
  // A usable line does not enable Dial without a password.
  dlg.Machine().OnLineSelected(0);
  EXPECT_FALSE(f.dialEnabled);
  EXPECT_FALSE(dlg.Controls().control(CDialDlg::IDC_DIAL)->isEnabled());
  // The password field takes 7 characters; the packet carries prefix and password.
  EXPECT_EQ(dlg.Controls().lineEdit(CDialDlg::IDC_PASSWORD)->maxLength(), 7);
  const CPbxPacket p = CDialCall::PasswordRequest("VZBRLOGIN", "12345678");
  const std::vector<uint8_t> bytes = p.Serialise();
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(bytes[2], ADDR_DIRECT);
  EXPECT_EQ(bytes[3], CMD_PASSWORD);
  EXPECT_EQ(bytes[4], 16);
  EXPECT_EQ(bytes.size(), 5u + 16u + 1u);
  dlg.Machine().OnCancelDial();
}

TEST_F(DialTest, CanonicalNumbersAndUntranslatableOnes) {
  CDialDlg dlg(*api);
  dlg.OnInitDialog();
  CDialCall& m = dlg.Machine();
  const CDialCall::Fields& f = m.GetFields();
  m.OnUseCountryArea(true);
  int germany = -1;
  for (size_t i = 0; i < f.countries.size(); ++i)
    if (f.countries[i] == "Germany (49)")
      germany = static_cast<int>(i);
  ASSERT_GE(germany, 0);
  m.OnCountrySelected(germany);
  m.OnAreaCodeChange("30");
  m.OnPhoneNumberChange("123");
  EXPECT_EQ(f.canonical, "+49 (30) 123");
  m.OnAreaCodeChange("");
  EXPECT_EQ(f.canonical, "+49 123");
  // A number with a character that is not dialled is refused, and nothing reaches the modem.
  ui.boxes.clear();
  m.OnUseCountryArea(false);
  m.OnPhoneNumberChange("123\rATZ");
  EXPECT_EQ(f.displayable, "Invalid Phone Number or Area Code");
  EXPECT_FALSE(f.dialEnabled);
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.back(), "Invalid Phone Number or Area Code");
  m.OnCancelDial();
}

// Another program holds the line by its flock or by its lock file: 32005, no line kept, and
// Dial dials nothing.
TEST_F(DialTest, ALineHeldElsewhereShows32005AndIsNotKept) {
  const std::string lock = zb::LineLock::PathFor(modem->Path());
  for (bool lockFile : {false, true}) {
    SCOPED_TRACE(lockFile ? "a live lock file" : "a flock");
    ui.boxes.clear();
    int other = -1;
    if (lockFile) {
      std::ofstream(lock) << "         1\n";
    } else {
      other = ::open(modem->Path().c_str(), O_RDWR | O_NOCTTY);
      ASSERT_GE(other, 0);
      ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    }
    CDialDlg dlg(*api);
    dlg.OnInitDialog();
    EXPECT_TRUE(Shown(32005));
    EXPECT_EQ(api->m_usedDeviceId, -1);
    dlg.Machine().OnPhoneNumberChange("42");
    dlg.Machine().OnPasswordChange("1234");
    dlg.Machine().OnDial();
    EXPECT_FALSE(dlg.Machine().Dialling());
    EXPECT_TRUE(modem->sim.ModemCommands().empty());
    dlg.Machine().OnCancelDial();
    if (other >= 0)
      ::close(other);
    ::unlink(lock.c_str());
  }
}

TEST_F(DialTest, UseCapiDisablesTheLineControls) {
  CDialDlg dlg(*api);
  dlg.OnInitDialog();
  dlg.Machine().OnUseCapi(true);
  EXPECT_FALSE(dlg.Controls().control(CDialDlg::IDC_LINE)->isEnabled());
  EXPECT_FALSE(dlg.Controls().control(CDialDlg::IDC_CONFIGURE_LINE)->isEnabled());
  EXPECT_FALSE(dlg.Machine().GetFields().iconVisible);
  EXPECT_EQ(api->m_capiSelect, 1);
  dlg.Machine().OnUseCapi(false);
  EXPECT_EQ(api->m_capiSelect, 0);
  dlg.Machine().OnCancelDial();
}

TEST_F(DialTest, AWaitCharacterDialsInPartsWithItsPrompt) {
  Slower();
  script = Dial("0W5551234");
  ASSERT_EQ(ConnectIndirect(), 1);
  EXPECT_TRUE(Dialled("ATDT0;"));
  EXPECT_TRUE(Dialled("ATDT5551234"));
  bool prompt = false;
  for (const std::string& b : ui.boxes)
    prompt |= b == "Wait for the second dial tone\n<32043>";
  EXPECT_TRUE(prompt);
  Disconnect();
}

TEST_F(DialTest, ASecondIndirectRemoteWhileACallIsPlacedDoesNothing) {
  script = [this](CDialDlg& dlg) {
    const size_t boxes = ui.boxes.size();
    EXPECT_EQ(api->PlaceCall(), 0);
    EXPECT_EQ(ui.boxes.size(), boxes);
    dlg.Machine().OnCancelDial();
  };
  EXPECT_EQ(ConnectIndirect(), 0);
}

TEST_F(DialTest, LineCreateRebuildsTheLineList) {
  CDialDlg dlg(*api);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.Machine().GetFields().lines.size(), 1u);
  LineConfig extra;
  extra.path = "/nonexistent/modem";
  extra.name = "Second modem";
  api->Lines().AddLine(extra);
  EXPECT_TRUE(Until([&] { return dlg.Machine().GetFields().lines.size() == 2; }));
  EXPECT_EQ(dlg.Machine().GetFields().lines[1], "Second modem");
  dlg.Machine().OnCancelDial();
}

TEST_F(DialTest, RestartOfADialledConnectionAsksAndCallsAgain) {
  script = Dial("42");
  ASSERT_EQ(ConnectIndirect(), 1);
  ui.yesNoAnswer = ID_YES;
  modem->SetOutcome("42", SIM_MODEM_BUSY); // the new call fails
  // The exchange drops the call as it restarts; it answers again by the time of the question.
  // The 200 ms between the restart and the hang-up must be long enough for the simulator to
  // read the request before the link goes: a slower clock.
  zb::ScaledClock slower(5);
  zb::setClock(&slower);
  const auto start = zb::clock().now();
  std::chrono::milliseconds untilQuestion{0};
  ui.onBox = [&](const std::string& text) {
    if (text.find("<10032>") != std::string::npos) {
      untilQuestion =
          std::chrono::duration_cast<std::chrono::milliseconds>(zb::clock().now() - start);
      modem->Reopen();
    }
  };
  ui.boxes.clear();
  RestartDirect(1);
  zb::setClock(clock.get());
  // The pause of the restart and a hang-up, not the time limit of a wait for the call's end.
  EXPECT_GE(untilQuestion.count(), kRestartPauseMs);
  EXPECT_LT(untilQuestion.count(), kRestartPauseMs + CTelephonyApi::kCallStateLimitMs / 3);
  // Command 21 to address 4 went out before the call ended.
  bool restart = false;
  for (const auto& r : modem->sim.RequestsTo(ADDR_DIRECT))
    restart |= r.size() > 4 && r[3] == CMD_RESTART && r[4] == 1;
  EXPECT_TRUE(restart) << ::testing::PrintToString(modem->sim.Requests())
                       << ::testing::PrintToString(ui.boxes);
  bool question = false;
  for (const std::string& b : ui.boxes)
    question |= b == "Tel Number : 42\n<10032>";
  EXPECT_TRUE(question);
  EXPECT_TRUE(Shown(32016));
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<4>");
  // The drop that the restart brings is expected: the end of the connection is told once, and
  // not as the far end's doing.
  EXPECT_EQ(std::count(ui.boxes.begin(), ui.boxes.end(), "<10007>"), 1)
      << ::testing::PrintToString(ui.boxes);
  EXPECT_FALSE(Shown(32018));
  ui.onBox = nullptr;
}

TEST_F(DialTest, IsdnCallThroughTheSimulatedController) {
  // The dialled exchange behind the simulated controller's B channel.
  CZbSim isdn;
  SimDialled d;
  d.enabled = true;
  d.prefix = "VZBRLOGIN";
  d.password = "1234";
  isdn.SetDialled(d);
  isdn.FillRandom(5);
  ASSERT_EQ(isdn.Start(), 0);
  zbcapisim_reset();
  zbcapisim_set_rate(0);
  zbcapisim_set_number("0301234", ZBCAPISIM_ANSWER, isdn.DevicePath().c_str());
  zb::profile().writeString("Main", "CapiLibrary", ZB_CAPISIM_PATH);
  api->Shutdown();
  SetTelephonyApi(nullptr);
  api = std::make_unique<CTelephonyApi>(1, -1);
  SetTelephonyApi(api.get());
  ASSERT_TRUE(api->CapiAvailable());
  script = [](CDialDlg& dlg) {
    EXPECT_TRUE(dlg.Machine().GetFields().useCapi);
    EXPECT_FALSE(dlg.Controls().control(CDialDlg::IDC_LINE)->isEnabled());
    Dial("030 1234")(dlg);
  };
  ASSERT_EQ(ConnectIndirect(), 1);
  EXPECT_EQ(frame.current, CONN_DIRECT);
  EXPECT_EQ(frame.panes[PANE_VERSION], "Q301ZB470  /1.00");
  EXPECT_TRUE(isdn.DialledAccepted());
  EXPECT_TRUE(modem->sim.ModemCommands().empty() ||
              !Dialled("ATDT0301234")); // the modem was not used
  CSysData data;
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(data.ReadItem(nullptr, ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(data.m_dataArea, isdn.Image());
  // The remote side clears the call while a Load waits for a reply: the wait ends as for a lost
  // line, not with the time-out; then the connection ends.
  const size_t asked = isdn.RequestCount() + 10;
  isdn.SetFault(10, SIM_FAULT_SILENCE);
  std::thread clearing([&] {
    for (int i = 0; i < 10000 && isdn.RequestCount() < asked; ++i)
      ::usleep(1000);
    zbcapisim_remote_clear();
  });
  CCommLink* link = CurrentCommLink();
  ASSERT_NE(link, nullptr);
  link->LockMailbox(); // as the frame's Load holds it
  int result = LINK_OK;
  for (int id = 1; id <= 249 && result == LINK_OK; ++id)
    result = data.ReadItem(nullptr, ADDR_REMOTE, id, nullptr);
  clearing.join();
  EXPECT_EQ(result, LINK_LOST);
  link->UnlockMailbox();
  EXPECT_TRUE(Until([&] { return frame.current == CONN_NONE; }));
  EXPECT_EQ(CurrentCommLink(), nullptr);
  api->Shutdown();
  CapiDisconnect();
  CapiUnload();
  zbcapisim_reset();
  isdn.Stop();
}

TEST_F(DialTest, PictureInAMainWindow) {
  Slower();
  QMainWindow window;
  window.resize(1024, 768);
  window.setWindowTitle("ZB470PC");
  window.show();
  CDialDlg dlg(*api, &window);
  dlg.OnInitDialog();
  dlg.Machine().OnPhoneNumberChange("030 1234567");
  dlg.Machine().OnPasswordChange("1234");
  dlg.show();
  QApplication::processEvents();
  QPixmap canvas = window.grab();
  {
    QPainter painter(&canvas);
    const QPixmap picture = dlg.grab();
    painter.drawPixmap((canvas.width() - picture.width()) / 2,
                       (canvas.height() - picture.height()) / 2, picture);
  }
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(canvas.save(QString::fromStdString((out / "CDialDlg.png").string())));
  EXPECT_TRUE(dlg.Controls().control(CDialDlg::IDC_DIAL)->isEnabled());
  dlg.Machine().OnCancelDial();
}

TEST_F(DialTest, ANestedWaitEndingMakesTheOuterOneEndAborted) {
  // The outer wait's pump runs an inner reply wait, which gets its reply and ends: the outer
  // one, whose reply never comes, ends aborted.
  api->m_callInProgress = true;
  int innerResult = -1;
  CTelephonyApi::SetPump([&](int) {
    if (innerResult == -1) {
      api->Lines().Notify({LINE_REPLY, 0, 0, 77, 0, 0});
      innerResult = api->WaitForReply(77);
    }
  });
  EXPECT_EQ(api->WaitForReply(0x7FFFFFF0), 1);
  EXPECT_EQ(innerResult, 0);
  InstallDialDialog();
  api->m_callInProgress = false;
}

} // namespace
