// The Local connect and Disconnect commands of the main frame against the simulated exchange
// on a pseudo-terminal.
#include "app/MainFrame.h"
#include "link/CommLink.h"
#include "link/PbxListener.h"
#include "link/ui/CommParamDlg.h"
#include "link/ui/ConnectDlg.h"
#include "maintenance/diagnostics/ui/DiagnosticDlg.h"
#include "maintenance/settings/ui/SystemClockDlg.h"
#include "maintenance/software/ui/Pc2PbxDlg.h"
#include "platform/core/Clock.h"
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DialogRegistry.h"
#include "tests/ui/UiTestUtil.h"
#include "tools/zbsim/ZbSim.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the connection commands of a real main frame against a simulated exchange that is reached
// through the profile's COM1 entry. SetUp starts the exchange, saves the port settings and makes
// the frame, which also serves as the link's host. A test registers its reply to the modal dialog
// first and then calls OnCommand, which blocks until that dialog has closed; afterwards it looks
// at the connection kind, the panes, the message boxes and the requests the exchange received.
// TearDown takes the parts down in the reverse direction, frame first.
class ShellConnectTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    // The clock is global and holds no ownership, so m_fast has to live until TearDown has removed
    // it.
    m_fast = std::make_unique<zb::ScaledClock>(20);
    zb::setClock(m_fast.get());
    ASSERT_EQ(sim.Start(), 0);
    // The device path is known only once the exchange has started, and it has to be in the profile
    // before a command opens the port.
    profile->writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, 9600, 8, 0, 0, 0);
    SimLogin login;
    login.enabled = true;
    login.password = "4711";
    sim.SetLogin(login);
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    // The link reports to its host through this pointer; without it the frame would not hear from
    // the link.
    SetLinkHost(frame.get());
    ASSERT_EQ(frame->LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    frame->show();
  }
  void TearDown() override {
    // The frame goes first, while the link, the exchange and the global pointers it may still use
    // exist. Then follow the link and its listeners, and the exchange only when nobody talks to it
    // any more. The clock is reset last.
    frame.reset();
    DeleteCommLink();
    DeleteListenerList();
    sim.Stop();
    SetLinkHost(nullptr);
    SetFrameState(nullptr);
    zb::setClock(nullptr);
  }
  // Types the password into the login dialog once it shows, and presses OK or Cancel.
  void answerLogin(const char* password, bool ok) {
    // This has to be set up before the command, because the command does not return while the
    // dialog is open. The lambda keeps only the pointer to the password, so the text must live
    // until then; the tests pass literals.
    uitest::whenModal<QDialog>([password, ok](QDialog* d) {
      auto* dlg = dynamic_cast<CConnectDlg*>(d);
      ASSERT_NE(dlg, nullptr);
      dlg->Controls().lineEdit(CConnectDlg::IDC_PASSWORD)->setText(password);
      dlg->Controls().button(ok ? CConnectDlg::IDC_OK : CConnectDlg::IDC_CANCEL)->click();
    });
  }

  CZbSim sim;
  std::unique_ptr<zb::ScaledClock> m_fast;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(ShellConnectTest, LocalConnectSetsTheConnectionAndDisconnectEndsIt) {
  answerLogin("4711", true);
  // The result says that the command ran, not that a connection was made; a cancelled login
  // returns true as well.
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
  EXPECT_EQ(frame->m_connRequested, CONN_LOCAL);
  EXPECT_EQ(frame->m_localVersion, "Q301ZB470  /1.00");
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(5));
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_VERSION), "Q301ZB470  /1.00");
  ASSERT_FALSE(bridge.shown.empty());
  EXPECT_EQ(bridge.shown.back().text, GetMessageText(10005));
  EXPECT_EQ(sim.LoginsCompleted(), 1);
  // Now Local is refused and Disconnect allowed.
  EXPECT_FALSE(frame->IsCommandEnabled(ID_CONNECT_LOCAL));
  // Local and Disconnect exclude each other, so their state follows the connection kind.
  EXPECT_TRUE(frame->IsCommandEnabled(ID_DISCONNECT));

  // Disconnect asks first; No keeps the connection.
  bridge.answers = {ID_NO};
  ASSERT_TRUE(frame->OnCommand(ID_DISCONNECT));
  EXPECT_EQ(bridge.shown.back().text, GetMessageText(10006));
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
  // Data loaded from a file stays loaded across a disconnect.
  frame->m_bDataLoaded = 1;
  bridge.answers = {ID_YES};
  ASSERT_TRUE(frame->OnCommand(ID_DISCONNECT));
  EXPECT_EQ(frame->m_connKind, CONN_NONE);
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  // Disconnecting also deletes the link, so no later code may keep a pointer to it.
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(4));
}

TEST_F(ShellConnectTest, ACancelledLoginLeavesNoConnection) {
  answerLogin("", false);
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  EXPECT_EQ(frame->m_connKind, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  // The exchange was contacted but never completed a login.
  EXPECT_EQ(sim.LoginsCompleted(), 0);
}

TEST_F(ShellConnectTest, ParameterSetRunsThePortSettingsDialogModally) {
  ASSERT_TRUE(frame->IsCommandEnabled(ID_PARAMETER_SET));
  int shown = 0;
  // The reply runs inside the dialog's event loop. The counter proves that it ran, since without a
  // dialog its checks would never be reached.
  uitest::whenModal<QDialog>([&shown](QDialog* d) {
    auto* dlg = dynamic_cast<CCommParamDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    ++shown;
    EXPECT_EQ(dlg->windowTitle(), "Port Settings");
    // The sixth entry of the speed list is 4800, which the checks below look for in place of the
    // 9600 from SetUp.
    dlg->List(COMM_LIST_SPEED)->setCurrentIndex(5);
    dlg->Controls().button(CCommParamDlg::IDC_OK)->click();
  });
  ASSERT_TRUE(frame->OnCommand(ID_PARAMETER_SET));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(profile->getInt("CommParam", "speed", -1), 4800);
  // Setting the port parameters leaves a link with the new speed in place, although there is no
  // connection yet.
  ASSERT_NE(CurrentCommLink(), nullptr);
  EXPECT_EQ(CurrentCommLink()->ActiveLineSettings().speed, 4800);
  EXPECT_EQ(frame->m_connKind, CONN_NONE);
}

TEST_F(ShellConnectTest, DisconnectInInteractiveModeWithAFormOpenRefuses) {
  answerLogin("4711", true);
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  ASSERT_EQ(frame->m_connKind, CONN_LOCAL);
  // The two flags are set by hand to stand for data edited directly on the connected exchange,
  // without a transfer.
  frame->m_bInteractive = 1;
  frame->m_bDataLoaded = 1;
  frame->GetSysDataDoc()->OpenView("CChildFrame", "CZB470PCView", "form");
  bridge.answers = {ID_YES};
  ASSERT_TRUE(frame->OnCommand(ID_DISCONNECT));
  // The question was answered Yes, yet the last box is the refusal: open forms still use the data,
  // so the connection has to stay.
  EXPECT_EQ(bridge.shown.back().text, GetMessageText(10021));
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
  // Without the form the data of Interactive mode goes with the connection.
  for (CChildFrame* f : frame->ChildFrames())
    f->close();
  // A closed form does not leave the frame's list at once, so the event loop has to run before
  // Disconnect is tried again.
  ASSERT_TRUE(uitest::soon([&] { return !frame->AreFormsOpen(); }));
  bridge.answers = {ID_YES};
  ASSERT_TRUE(frame->OnCommand(ID_DISCONNECT));
  EXPECT_EQ(frame->m_connKind, CONN_NONE);
  EXPECT_EQ(frame->m_bInteractive, 0);
  // In Interactive mode the data are dropped with the connection, unlike data from a file, which
  // stay loaded.
  EXPECT_EQ(frame->m_bDataLoaded, 0);
}

TEST_F(ShellConnectTest, TheLoginPasswordIsKeptByTheFrameAndSavedEncrypted) {
  // Without this switch the password typed at the login would not be kept.
  frame->m_connection.SetPasswordSave(true);
  answerLogin("4711", true);
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  ASSERT_EQ(frame->m_connKind, CONN_LOCAL);
  EXPECT_EQ(frame->m_connection.SavedLocalPassword(), "4711");
  // The password reaches the profile when the frame is destroyed. TearDown resets the pointer
  // again, which does nothing once it is empty.
  frame.reset(); // writes "Main" back
  std::string stored = profile->getString("Main", "LclPwd");
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("4711"), std::string::npos);
  // The constructor alone reads the section; neither the language file nor the global frame state
  // is needed for it.
  CMainFrame again;
  EXPECT_EQ(again.m_connection.SavedLocalPassword(), "4711");
}

TEST_F(ShellConnectTest, SoftwarePcToPbxOpensTheDownloadDialogWhileConnected) {
  EXPECT_TRUE(IsDialogClassRegistered("CPc2PbxDlg")) << "the frame registers it";
  EXPECT_FALSE(frame->IsCommandEnabled(ID_SOFT_PC_TO_PBX)) << "not connected";
  answerLogin("4711", true);
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  ASSERT_EQ(frame->m_connKind, CONN_LOCAL);
  EXPECT_TRUE(frame->IsCommandEnabled(ID_SOFT_PC_TO_PBX));
  QString title;
  // Starts with the opposite of the expected value, so the check fails if the dialog never opens.
  bool startEnabled = true;
  uitest::whenModal<CPc2PbxDlg>([&](CPc2PbxDlg* dlg) {
    title = dlg->windowTitle();
    startEnabled = dlg->Controls().button(CPc2PbxDlg::IDC_START)->isEnabled();
    dlg->Controls().button(CPc2PbxDlg::IDC_CANCEL)->click();
  });
  ASSERT_TRUE(frame->OnCommand(ID_SOFT_PC_TO_PBX));
  EXPECT_FALSE(title.isEmpty()) << "the dialog was shown";
  EXPECT_FALSE(startEnabled) << "no file read yet";
}

TEST_F(ShellConnectTest, DiagnosticOpensTheDiagnosticsDialogWhileConnected) {
  EXPECT_TRUE(IsDialogClassRegistered("CDiagnosticDlg")) << "the frame registers it";
  EXPECT_FALSE(frame->IsCommandEnabled(ID_MAINT_DIAGNOSTIC)) << "not connected";
  answerLogin("4711", true);
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  ASSERT_EQ(frame->m_connKind, CONN_LOCAL);
  EXPECT_TRUE(frame->IsCommandEnabled(ID_MAINT_DIAGNOSTIC));
  QString title;
  int rows = 0;
  bool startEnabled = false;
  // Counted after the connection is made, because the link may have listeners of its own; only the
  // difference made by the dialog matters.
  const size_t listeners = GetListenerList().GetCount();
  size_t listenersOpen = 0;
  uitest::whenModal<CDiagnosticDlg>([&](CDiagnosticDlg* dlg) {
    listenersOpen = GetListenerList().GetCount();
    title = dlg->windowTitle();
    rows = dlg->Definition().RowCount();
    startEnabled = dlg->Controls().button(CDiagnosticDlg::IDC_START)->isEnabled();
    dlg->Controls().button(CDiagnosticDlg::IDC_CANCEL)->click();
  });
  ASSERT_TRUE(frame->OnCommand(ID_MAINT_DIAGNOSTIC));
  EXPECT_EQ(title, "Diagnostic");
  EXPECT_EQ(rows, 19) << "the shipped list of the model/language folder";
  EXPECT_TRUE(startEnabled);
  EXPECT_EQ(listenersOpen, listeners + 1) << "it listens while open";
  // A listener left behind would be called for a dialog that no longer exists.
  EXPECT_EQ(GetListenerList().GetCount(), listeners) << "and no longer once closed";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is gone";
}

TEST_F(ShellConnectTest, SystemClockRunsThroughTheFrameWhileConnected) {
  EXPECT_FALSE(frame->IsCommandEnabled(ID_SYSTEM_CLOCK)) << "not connected";
  EXPECT_TRUE(frame->IsCommandEnabled(ID_SMDR_MONITOR)) << "the monitor needs no connection";
  answerLogin("4711", true);
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  ASSERT_EQ(frame->m_connKind, CONN_LOCAL);
  EXPECT_TRUE(frame->IsCommandEnabled(ID_SYSTEM_CLOCK));
  // The monitor is the opposite case to the clock: allowed without a connection and barred while
  // one stands.
  EXPECT_FALSE(frame->IsCommandEnabled(ID_SMDR_MONITOR));
  QString title;
  // The login has already sent requests, so only a rise above this count can come from the dialog.
  const size_t requests = sim.RequestCount();
  uitest::whenModal<CSystemClockDlg>([&](CSystemClockDlg* dlg) {
    title = dlg->windowTitle();
    dlg->Controls().button(CSystemClockDlg::IDC_CANCEL)->click();
  });
  ASSERT_TRUE(frame->OnCommand(ID_SYSTEM_CLOCK));
  EXPECT_EQ(title, "System Clock") << "the dialog was shown with the section's caption";
  // The dialog is closed as soon as it shows, so its request may arrive later; the wait keeps the
  // event loop running for up to 20 s of real time.
  EXPECT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() > requests; }, 20000))
      << "it asked the exchange for its clock";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is gone";
}

} // namespace
