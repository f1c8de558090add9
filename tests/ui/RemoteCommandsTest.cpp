// The Remote command, Disconnect of a relayed connection and the restarts of the connected
// exchange (2407 to 2409), through the main frame against the simulated exchange and its relay
// on a pseudo-terminal, on a fast clock.
#include "shell/CommandIds.h"
#include "link/RemoteConnect.h"
#include "link/ui/ConnectDlg.h"
#include "link/ui/ConnectRemoteDlg.h"
#include "tests/ui/DataTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

namespace {

using datatest::waitUntil;
using Bytes = std::vector<uint8_t>;

// These values go both into the profile the program reads and into the simulated relay. The two
// sides have to agree, or the relayed login cannot succeed.
constexpr char kCode[] = "470318265";
constexpr char kPrefix[] = "VZBRLOGIN";
constexpr char kRemoteVersion[] = "Q301ZB470R /1.00";

// Message boxes recorded with the clock's time; the link's notices go to the frame as its own
// bridge would post them.
class FrameBridge : public uitest::RecordingBridge {
public:
  int MessageBox(const std::string& text, MsgIcon icon, int buttons) override {
    // Keeps one time for each recorded box, at the same index as in the list of boxes. A test that
    // clears one list has to clear the other.
    times.push_back(zb::clock().now());
    return RecordingBridge::MessageBox(text, icon, buttons);
  }
  void PostCommand(int id) override {
    if (frame)
      frame->PostCommand(id);
  }
  CMainFrame* frame = nullptr;
  std::vector<zb::Clock::TimePoint> times;
};

// Adds to the data fixture a login, a relay with a second exchange behind it, a fast clock and a
// timer that fills in the modal dialogs. The commands block while a dialog is open, so the answers
// have to come from the timer inside the dialog's own event loop.
class RemoteCommandsTest : public datatest::DataFixture {
protected:
  void SetUp() override {
    DataFixture::SetUp();
    SetLinkHost(frame.get());
    frameBridge.frame = frame.get();
    SetUiBridge(&frameBridge);
    // At 20 times the speed the 10 s wait after a restart takes about half a second.
    m_fast = std::make_unique<zb::ScaledClock>(20);
    zb::setClock(m_fast.get());
    ASSERT_EQ(sim.Start(), 0);
    profile->writeString("CommDevices", "COM1", sim.DevicePath());
    profile->writeString("Main", "RemoteConnectCode", kCode);
    profile->writeString("Main", "LoginPrefix", kPrefix);
    SaveCommParam(0, 9600, 8, 0, 0, 0);
    SimLogin login;
    login.enabled = true;
    login.password = "4711";
    sim.SetLogin(login);
    SimRelay relay;
    relay.enabled = true;
    relay.code = kCode;
    relay.prefix = kPrefix;
    relay.password = "5678";
    relay.version = kRemoteVersion;
    sim.SetRelay(relay);
    sim.FillRandom(1);
    // A different seed from the local one, so that the two images differ and a load shows which
    // exchange it came from.
    sim.FillRemoteRandom(2);
    // Every modal dialog is answered as it shows: the login and the relayed connect.
    m_answer.setInterval(10);
    QObject::connect(&m_answer, &QTimer::timeout, [this] { AnswerModal(); });
    m_answer.start();
  }
  void TearDown() override {
    // The timer is stopped first so that it cannot press buttons while the fixture is taken down.
    // The bridge of the base class is put back because frameBridge belongs to this class and is
    // destroyed before the base members.
    m_answer.stop();
    SetUiBridge(&bridge);
    DataFixture::TearDown();
  }
  void AnswerModal() {
    // Asked anew at each tick, as the login and the remote dialog can follow each other within one
    // command.
    QWidget* w = QApplication::activeModalWidget();
    if (auto* login = dynamic_cast<CConnectDlg*>(w)) {
      // A disabled OK means this dialog was already answered; without the check each tick would
      // press it again and raise the count.
      if (!login->Controls().button(CConnectDlg::IDC_OK)->isEnabled())
        return; // the login runs
      ++logins;
      login->Controls().lineEdit(CConnectDlg::IDC_PASSWORD)->setText("4711");
      login->Controls().button(loginOk ? CConnectDlg::IDC_OK : CConnectDlg::IDC_CANCEL)->click();
    } else if (auto* remote = dynamic_cast<CConnectRemoteDlg*>(w)) {
      if (!remote->Controls().button(CConnectRemoteDlg::IDC_OK)->isEnabled())
        return; // waiting for the exchange
      ++remoteDialogs;
      // Read before the field is overwritten: this is the number the program itself offered.
      numberShown = remote->Controls().lineEdit(CConnectRemoteDlg::IDC_NUMBER)->text();
      remote->Controls().lineEdit(CConnectRemoteDlg::IDC_NUMBER)->setText("0301234");
      remote->Controls().lineEdit(CConnectRemoteDlg::IDC_PASSWORD)->setText("5678");
      remote->Controls().button(CConnectRemoteDlg::IDC_OK)->click();
    }
  }
  void ConnectRemotely() {
    // A failed ASSERT in a helper ends only the helper. The calling test goes on, so its later
    // checks may fail as a result.
    ASSERT_TRUE(frame->OnCommand(ID_CONNECT_REMOTE));
    ASSERT_EQ(frame->m_connKind, CONN_REMOTE);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const uitest::Shown& s : frameBridge.shown)
      out.push_back(s.text);
    return out;
  }
  bool Load() {
    // Replaces the queued answers with a single Yes for the question of the load, then waits for
    // the transfer to end, because the command returns before the data are there.
    frameBridge.answers = {ID_YES};
    return frame->OnCommand(2105) && TransferEnded();
  }

  FrameBridge frameBridge;
  std::unique_ptr<zb::ScaledClock> m_fast;
  QTimer m_answer;
  bool loginOk = true;
  int logins = 0;
  int remoteDialogs = 0;
  QString numberShown;
};

TEST_F(RemoteCommandsTest, RemoteWhileNotConnectedRunsTheLoginFirst) {
  loginOk = false;
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_REMOTE));
  EXPECT_EQ(logins, 1);
  // The remote connection is built on top of the local one, so without a login there is nothing to
  // relay through.
  EXPECT_EQ(remoteDialogs, 0) << "a cancelled login opens no remote dialog";
  EXPECT_EQ(frame->m_connKind, CONN_NONE);
  EXPECT_TRUE(sim.RequestsTo(ADDR_REMOTE).empty());

  loginOk = true;
  ConnectRemotely();
  // The count runs over the whole test: the cancelled login and this one.
  EXPECT_EQ(logins, 2);
  EXPECT_EQ(remoteDialogs, 1);
  // No number was saved, so the dialog offers the profile's default text. The number typed over it
  // is then kept by the frame.
  EXPECT_EQ(numberShown, "Not Valid");
  EXPECT_EQ(frame->m_connection.PhoneNumber(), "0301234");
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(6));
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_VERSION), kRemoteVersion);
  EXPECT_EQ(frame->m_remoteVersion, kRemoteVersion);
  EXPECT_EQ(Texts().back(), GetMessageText(10091));
  EXPECT_FALSE(frame->IsCommandEnabled(ID_CONNECT_REMOTE));
}

TEST_F(RemoteCommandsTest, LoadGivesTheRemoteImageAndDisconnectGoesBackToTheLocalExchange) {
  ConnectRemotely();
  // Without this the comparison after the load would prove nothing.
  ASSERT_NE(sim.Image(), sim.RemoteImage());
  ASSERT_TRUE(Load());
  EXPECT_EQ(Doc().m_sysData.m_dataArea, sim.RemoteImage());

  sim.ClearRequests();
  frameBridge.answers = {ID_YES};
  ASSERT_TRUE(frame->OnCommand(ID_DISCONNECT));
  // The request may reach the exchange after the command has returned, hence the wait. The time is
  // real and allows for a slow machine.
  ASSERT_TRUE(waitUntil([&] { return sim.RequestCount() == 1; }, 5000));
  EXPECT_EQ(sim.Requests()[0], (Bytes{0x00, 0x03, 0x00, 0x10, 0x10}));
  EXPECT_FALSE(sim.RelayStands());
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(5));
  // The pane goes back to the version noted at the login, without asking the exchange again: the
  // one request above ended the relay.
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_VERSION), frame->m_localVersion);
  // The local exchange still answers: its own image comes now.
  ASSERT_TRUE(Load());
  EXPECT_EQ(Doc().m_sysData.m_dataArea, sim.Image());
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
}

TEST_F(RemoteCommandsTest, ResetOfTheLocalExchangeSendsTheRestartAlone) {
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  ASSERT_EQ(frame->m_connKind, CONN_LOCAL);
  sim.ClearRequests();
  frameBridge.shown.clear();
  frameBridge.answers = {ID_YES};
  ASSERT_TRUE(frame->OnCommand(ID_SOFT_PBX_RESET));
  ASSERT_EQ(frameBridge.shown.size(), 1u);
  EXPECT_EQ(frameBridge.shown[0].text, GetMessageText(10008));
  EXPECT_EQ(frameBridge.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(frameBridge.shown[0].buttons, MB_YES_NO);
  // The exchange restarts and the line drops: that closes the connection.
  ASSERT_TRUE(waitUntil([&] { return frame->m_connKind == CONN_NONE; }, 5000));
  // The whole list is compared, so no separate disconnect request may follow the restart; the
  // connection ends because the line drops.
  EXPECT_EQ(sim.Requests(), (std::vector<Bytes>{{0x00, 0x04, 0x00, 0x15, 0x01, 0x16}}));
}

TEST_F(RemoteCommandsTest, NoToClearAllSendsNothing) {
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  sim.ClearRequests();
  frameBridge.shown.clear();
  frameBridge.answers = {ID_NO};
  ASSERT_TRUE(frame->OnCommand(ID_SOFT_CLEAR_ALL));
  EXPECT_EQ(Texts(), std::vector<std::string>{GetMessageText(10009)});
  // A request could arrive late, so the test waits a little before it counts none.
  QTest::qWait(50);
  EXPECT_EQ(sim.RequestCount(), 0u);
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
}

// The relayed exchange restarts with code 3; 10 s later the program offers to connect to it
// again: No keeps the local connection, Yes and OK in the dialog make the remote one again.
TEST_F(RemoteCommandsTest, ClearExceptIsdnOnARelayedConnectionOffersToConnectAgain) {
  // The order matters: after No the local connection still stands, and the second pass starts from
  // it, so it connects remotely without a new login.
  for (bool again : {false, true}) {
    SCOPED_TRACE(again ? "Yes" : "No");
    ConnectRemotely();
    // The dialog count runs on over both passes, so the checks below compare with its value at
    // this point.
    const int dialogs = remoteDialogs;
    sim.ClearRequests();
    frameBridge.shown.clear();
    frameBridge.times.clear();
    // The first answer confirms the clearing, the second replies to the offer to connect again.
    frameBridge.answers = {ID_YES, again ? ID_YES : ID_NO};
    ASSERT_TRUE(frame->OnCommand(ID_SOFT_CLEAR_EXCEPT_ISDN));
    // At least two, since connecting again brings boxes of its own after the offer.
    ASSERT_GE(frameBridge.shown.size(), 2u);
    EXPECT_EQ(frameBridge.shown[0].text, GetMessageText(10010));
    EXPECT_EQ(frameBridge.shown[1].text, RestartQuestion("0301234"));
    EXPECT_EQ(frameBridge.shown[1].buttons, MB_YES_NO);
    // Both times come from the fast clock, so these are 10 s of the program's time and not of the
    // wall clock.
    EXPECT_GE(frameBridge.times[1] - frameBridge.times[0], std::chrono::milliseconds(10000));
    auto requests = sim.Requests();
    ASSERT_GE(requests.size(), 2u);
    // The third byte is 02 here and 00 in the restart of the local exchange, so the request goes
    // to the relayed one. The last byte is the sum of the three before it: 02 + 15 + 03 = 1A.
    EXPECT_EQ(requests[0], (Bytes{0x00, 0x04, 0x02, 0x15, 0x03, 0x1A}));
    // Then the same request as a plain Disconnect sends, which ends the relay while the local
    // connection stays.
    EXPECT_EQ(requests[1], (Bytes{0x00, 0x03, 0x00, 0x10, 0x10}));
    EXPECT_EQ(sim.LastRestartCode(), 3);
    EXPECT_TRUE(frame->isEnabled());
    if (again) {
      EXPECT_EQ(remoteDialogs, dialogs + 1);
      EXPECT_EQ(frame->m_connKind, CONN_REMOTE);
      EXPECT_TRUE(sim.RelayLoggedIn());
      EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(6));
    } else {
      // After No nothing more may be sent than the restart and the end of the relay.
      EXPECT_EQ(requests.size(), 2u);
      EXPECT_EQ(remoteDialogs, dialogs);
      EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
      EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(5));
    }
  }
}

} // namespace
