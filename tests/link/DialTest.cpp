// The dialled connection against the simulated exchange behind its modem front over a
// pseudo-terminal: the dial dialog (offscreen) and the telephony manager from Indirect Remote to
// the connected exchange and back, the failures of a call, the password's answers, the numbers,
// the line check, dialling in parts, the restart of a dialled exchange.

#include "link/CapiClient.h"
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/DialCall.h"
#include "link/PbxPacket.h"
#include "link/ZbTelephonyApi.h"
#include "link/ui/ZbDialDialog.h"
#include "platform/core/Profile.h"
#include "shell/DialogRegistry.h"
#include "sysdata/SysData.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/QtApp.h"
#include "tests/support/SimModemLine.h"
#include "tools/zbsim/capisim/CapiSimControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zb::modem;

namespace {

// What the test does in the dialog once it is open; the dialog runs without its own modal loop,
// the test's loop dispatching the link's notices until it ended.
using DialScript = std::function<void(CDialDlg&)>;

class DialTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUiBridge(&ui);
    frame.Install();
    frame.current = frame.requested = CONN_NONE;
    zb::profile().writeString("Main", "LoginPrefix", "VZBRLOGIN");
    zb::profile().writeInt("Main", "HistoryValid", 0);
    // No ISDN here: the modem road only.
    zb::profile().writeString("Main", "CapiLibrary", "libzb-test-no-capi.so");
    zb::profile().writeInt("Dialing Locations", "Count", 0);
    m_clock = std::make_unique<zb::ScaledClock>(50);
    zb::setClock(m_clock.get());
    modem = std::make_unique<zbtest::SimModemLine>();
    InstallDialDialog();
    api = std::make_unique<CTelephonyApi>(0, -1);
    SetTelephonyApi(api.get());
    RegisterDialogClass(kDialDialogClass, [this] { return RunScripted(*api); });
  }
  void TearDown() override {
    RegisterDialogClass(kDialDialogClass, nullptr);
    api->Shutdown();
    DeleteCommLink();
    SetTelephonyApi(nullptr);
    api.reset();
    modem.reset();
    DeleteListenerList();
    zb::setClock(nullptr);
    TestHost::Uninstall();
    SetUiBridge(nullptr);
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
  void PumpNotices() {
    const int lost = ui.Count(CMD_LINK_LOST);
    if (lost > m_lostSeen) {
      m_lostSeen = lost;
      OnLinkLost();
    }
    const int ended = ui.Count(CMD_CALL_ENDED);
    if (ended > m_endedSeen) {
      m_endedSeen = ended;
      OnLinkClosed();
    }
    CCommLink* link = CurrentCommLink();
    if (link && link->Mailbox().ByteCount() > 0)
      OnFrameReady();
  }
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
  BoxBridge ui;
  TestFrame frame;
  std::unique_ptr<zb::ScaledClock> m_clock;
  std::unique_ptr<zbtest::SimModemLine> modem;
  std::unique_ptr<CTelephonyApi> api;
  DialScript script;
  std::vector<std::string> lastBoxesInDialog;
  int m_lostSeen = 0;
  int m_endedSeen = 0;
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
  EXPECT_EQ(ConnectedAddress(), ADDR_DIRECT);
  EXPECT_EQ(api->m_usedDeviceId, 0);
  // The saved values of the dial.
  EXPECT_EQ(frame.PhoneNumber(), "555-1234");
  EXPECT_TRUE(frame.GetDialHistory().valid);
  // Load from PBX over the call: every item of the dialled exchange, at address 4.
  CSysData data;
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(data.ReadItem(nullptr, ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(data.m_dataArea, modem->sim.Image());
  for (const auto& r : modem->sim.Requests())
    EXPECT_EQ(r[2], ADDR_DIRECT);

  Disconnect();
  EXPECT_TRUE(Until([&] { return modem->sim.ModemHangUps() == 1; }));
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_FALSE(api->m_callInProgress);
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

TEST_F(DialTest, ALineHeldElsewhereShows32005AndIsNotKept) {
  const int other = ::open(modem->Path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  CDialDlg dlg(*api);
  dlg.OnInitDialog();
  EXPECT_TRUE(Shown(32005));
  EXPECT_EQ(api->m_usedDeviceId, -1);
  ::close(other);
  dlg.Machine().OnCancelDial();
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
  ui.boxes.clear();
  // The 200 ms between the restart and the hang-up must be long enough for the simulator to
  // read the request before the link goes: a slower clock.
  zb::ScaledClock slower(5);
  zb::setClock(&slower);
  RestartDirect(1);
  zb::setClock(m_clock.get());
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
  // The remote side clears the call: the connection ends.
  zbcapisim_remote_clear();
  EXPECT_TRUE(Until([&] { return frame.current == CONN_NONE; }));
  EXPECT_EQ(CurrentCommLink(), nullptr);
  api->Shutdown();
  CapiDisconnect();
  CapiUnload();
  zbcapisim_reset();
  isdn.Stop();
}

TEST_F(DialTest, PictureInAMainWindow) {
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
