// The tool bar's To PC and From PC commands against the simulated exchange over a
// pseudo-terminal: Local to PC logging in and loading, the refusal with a form open, PC to Local
// saving without a discard question, and Remote to PC (Direct) with the PC's own call through
// the simulated modem line.
#include "app/MainFrame.h"
#include "app/ProgrammingApp.h"
#include "app/SysMainTree.h"
#include "app/ToolBarPanel.h"
#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "link/PbxListener.h"
#include "link/ui/ConnectDlg.h"
#include "link/ui/ZbDialDialog.h"
#include "maintenance/diagnostics/ui/DiagnosticsDialogs.h"
#include "maintenance/messages/ui/MessageDialogs.h"
#include "maintenance/settings/ui/SettingsDialogs.h"
#include "maintenance/software/ui/SoftwareDialogs.h"
#include "platform/core/Clock.h"
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DialogRegistry.h"
#include "shell/MessageText.h"
#include "smdrmonitor/ui/SmdrMonitorCommands.h"
#include "tests/support/CommandTable.h"
#include "tests/support/SimModemLine.h"
#include "tests/support/TabControlLibrary.h"
#include "tests/ui/PostingBridge.h"
#include "tests/ui/UiTestUtil.h"
#include "tools/zbsim/ZbSim.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A frame with its tool bar and document, as start-up leaves it at the full level, with a watch
// that acts on each modal dialog the commands open.
class ToolBarLinkFixture : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(zbtest::RegisterTabControlLibrary());
    zb::profile().writeString("Main", "CapiLibrary", "libzb-test-no-capi.so");
    zb::profile().writeString("Main", "LoginPrefix", "VZBRLOGIN");
    zb::profile().writeInt("Main", "HistoryValid", 0);
    zb::profile().writeInt("Dialing Locations", "Count", 0);
    SetUiBridge(&forward);
    // The login's and the replies' waits, ten times faster.
    m_fast = std::make_unique<zb::ScaledClock>(10);
    zb::setClock(m_fast.get());
  }
  void TearDown() override {
    m_watch.reset();
    DeleteCommLink();
    forward.frame = nullptr;
    frame.reset();
    DeleteListenerList();
    SetLinkHost(nullptr);
    SetFrameState(nullptr);
    app.reset();
    SetUiBridge(&bridge);
    zb::setClock(nullptr);
  }
  void start() {
    app = std::make_unique<CProgrammingApp>();
    app->m_bInstallBridge = false;
    app->m_pUsedFiles = std::make_unique<CRecentFileList>("UsedFiles", "&%d ", 4, 30);
    frame = std::make_unique<CMainFrame>();
    forward.frame = frame.get();
    SetFrameState(frame.get());
    SetLinkHost(frame.get());
    ASSERT_EQ(frame->LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    frame->m_accessLevel = LEVEL_FULL;
    frame->m_strLevelText = "Dealer Version";
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    ASSERT_NE(frame->GetSysDataDoc(), nullptr);
    ASSERT_TRUE(frame->LoadMenus());
    ASSERT_TRUE(frame->CreateToolBar());
    frame->BuildMainMenu();
    frame->ApplyMenuTexts();
    frame->ApplyToolBarTexts();
    frame->SetShortTitle();
    frame->resize(1024, 768);
    frame->show();
    frame->RecalcLayout();
    m_watch = std::make_unique<QTimer>();
    m_watch->setInterval(5);
    QObject::connect(m_watch.get(), &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr && onModal)
        onModal(modal);
    });
    m_watch->start();
  }
  // Presses a tool-bar button as the user does: it must be enabled; its command runs.
  void press(int page, int button, int command) {
    QAbstractButton* b = frame->ToolBarPanel()->Page(page)->Button(button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << button;
    ASSERT_TRUE(frame->OnCommand(command));
  }
  bool TransferEnded() {
    return uitest::soon(
        [&] { return !frame->IsTimerActive(5) && !frame->m_progressDlg.isVisible(); }, 60000);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const uitest::Shown& s : forward.shown)
      out.push_back(s.text);
    return out;
  }
  static std::vector<std::string> Texts(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers)
      out.push_back(GetMessageText(n));
    return out;
  }
  // Item reads among the requests an exchange received.
  static size_t ItemReads(const std::vector<Bytes>& requests) {
    size_t n = 0;
    for (const Bytes& r : requests)
      n += r.size() > 3 && r[3] == CMD_READ_ITEM;
    return n;
  }
  CPC470Doc& Doc() { return *frame->GetSysDataDoc(); }
  std::string Title() const { return frame->windowTitle().toStdString(); }
  // Answers the login dialog with the password and OK; counts the logins shown.
  void answerLogins(const std::string& password) {
    onModal = [this, password](QWidget* w) {
      auto* dlg = dynamic_cast<CConnectDlg*>(w);
      if (dlg == nullptr || dlg == m_handled)
        return;
      m_handled = dlg;
      ++logins;
      dlg->Controls()
          .lineEdit(CConnectDlg::IDC_PASSWORD)
          ->setText(QString::fromStdString(password));
      dlg->Controls().button(CConnectDlg::IDC_OK)->click();
    };
  }

  uitest::PostingBridge forward;
  std::unique_ptr<CProgrammingApp> app;
  std::unique_ptr<CMainFrame> frame;
  std::function<void(QWidget*)> onModal;
  QPointer<QWidget> m_handled;
  int logins = 0;

private:
  std::unique_ptr<QTimer> m_watch;
  std::unique_ptr<zb::ScaledClock> m_fast;
};

// --- The local exchange on the cable ---

class ToolBarLocalTest : public ToolBarLinkFixture {
protected:
  void SetUp() override {
    ToolBarLinkFixture::SetUp();
    ASSERT_EQ(sim.Start(), 0);
    profile->writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, 9600, 8, 0, 0, 0);
    SimLogin login;
    login.enabled = true;
    login.password = "4711";
    sim.SetLogin(login);
    sim.FillRandom(48);
    start();
    answerLogins("4711");
  }
  void TearDown() override {
    ToolBarLinkFixture::TearDown();
    sim.Stop();
  }
  CZbSim sim;
};

TEST_F(ToolBarLocalTest, LocalToPcLogsInAndLoadsThenAsksBeforeDroppingTheLoadedData) {
  // Not connected, nothing loaded: the login, the connection, the load.
  press(1, 1205, 1262);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(Shown(), Texts({10005, 10023}));
  EXPECT_EQ(sim.LoginsCompleted(), 1);
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(Doc().m_sysData.m_dataArea, sim.Image());
  EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE - Local PBX");
  ASSERT_NE(frame->SysMainTreeFrame(), nullptr);
  EXPECT_TRUE(frame->SysMainTreeFrame()->isVisible());

  // Disconnected with the data set kept, only the System Program Menu open, Interactive mode
  // on: No keeps all of it and connects nothing.
  ASSERT_TRUE(frame->OnCommand(ID_DISCONNECT));
  ASSERT_EQ(frame->m_connKind, CONN_NONE);
  ASSERT_EQ(frame->m_bDataLoaded, 1);
  frame->m_bInteractive = 1;
  forward.shown.clear();
  forward.answers = {ID_NO};
  sim.ClearRequests();
  press(1, 1205, 1262);
  EXPECT_EQ(Shown(), Texts({10019}));
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(frame->m_bInteractive, 1);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(frame->m_connKind, CONN_NONE);

  // Yes drops the data set first (the tree hidden, the title without data, Interactive mode
  // off), then logs in again and loads.
  sim.FillRandom(4711);
  forward.shown.clear();
  forward.answers = {ID_YES};
  bool treeHidden = false, titleReset = false;
  QObject::connect(frame.get(), &QWidget::windowTitleChanged, frame.get(), [&](const QString& t) {
    if (t == "Dealer Version - QM-ZB470NE" && logins == 1) {
      titleReset = true;
      treeHidden = !frame->SysMainTreeFrame()->isVisible();
    }
  });
  press(1, 1205, 1262);
  EXPECT_EQ(frame->m_bInteractive, 0);
  EXPECT_EQ(logins, 2);
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(Shown(), Texts({10019, 10005, 10023}));
  EXPECT_TRUE(titleReset);
  EXPECT_TRUE(treeHidden);
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(Doc().m_sysData.m_dataArea, sim.Image());
  EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE - Local PBX");
}

// With a data set and a setting form open, the To PC buttons refuse with 10021 whether
// connected or not: no login, no request to the exchange, the data set kept.
TEST_F(ToolBarLocalTest, AFormOpenRefusesWith10021AndNeitherConnectsNorLoads) {
  RegisterViewClass("CToolBarTestForm", [](CPC470Doc*) { return new QWidget; });
  ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_NEW));
  ASSERT_EQ(frame->m_bDataLoaded, 1);
  frame->OpenView(Doc(), "CChildFrame", "CToolBarTestForm", "Form");
  ASSERT_TRUE(frame->AreFormsOpen());
  for (bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "connected" : "not connected");
    if (connected) {
      ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
      ASSERT_EQ(frame->m_connKind, CONN_LOCAL);
    }
    const int loginsBefore = logins;
    sim.ClearRequests();
    forward.shown.clear();
    press(1, 1205, 1262);
    EXPECT_EQ(Shown(), Texts({10021}));
    EXPECT_EQ(logins, loginsBefore);
    EXPECT_EQ(frame->m_connKind, connected ? CONN_LOCAL : CONN_NONE);
    EXPECT_FALSE(frame->IsTimerActive(5));
    EXPECT_EQ(frame->m_bDataLoaded, 1);
    EXPECT_TRUE(frame->AreFormsOpen());
    EXPECT_EQ(sim.RequestCount(), 0u);
  }
  RegisterViewClass("CToolBarTestForm", nullptr);
}

TEST_F(ToolBarLocalTest, PcToLocalLogsInAndSavesWithoutADiscardQuestion) {
  ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_NEW)); // the model's default data
  ASSERT_EQ(frame->m_bDataLoaded, 1);
  frame->RecalcLayout();
  ASSERT_NE(Doc().m_sysData.m_dataArea, sim.Image());
  forward.shown.clear();
  press(2, 1266, 1266);
  EXPECT_EQ(logins, 1);
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(Shown(), Texts({10005, 10026}));
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(sim.Image(), Doc().m_sysData.m_dataArea);
}

// The ISDN configuration of the Auto Config page is the frame's: with a data set and a form open
// it refuses with 10021 like the To PC buttons; without a connection it logs in locally first;
// then it runs the dialog class, and not at all when the login is cancelled.
TEST_F(ToolBarLocalTest, IsdnAutoConfigChecksTheDataConnectsFirstThenRunsTheDialog) {
  int runs = 0;
  RegisterDialogClass("CIsdnConfigDlg", [&runs] {
    ++runs;
    return ID_CANCEL;
  });
  bool loginOk = true;
  onModal = [&](QWidget* w) {
    auto* dlg = dynamic_cast<CConnectDlg*>(w);
    if (dlg == nullptr || dlg == m_handled)
      return;
    m_handled = dlg;
    ++logins;
    dlg->Controls().lineEdit(CConnectDlg::IDC_PASSWORD)->setText("4711");
    dlg->Controls().button(loginOk ? CConnectDlg::IDC_OK : CConnectDlg::IDC_CANCEL)->click();
  };
  struct Case {
    const char* name;
    bool connected; // connected locally before the button
    bool loginOk;   // the answer to the login, when it comes
    int logins;
    int runs;
    int connKind; // after the command
  };
  const Case cases[] = {
      {"connected", true, true, 0, 1, CONN_LOCAL},
      {"not connected", false, true, 1, 1, CONN_LOCAL},
      {"login cancelled", false, false, 1, 0, CONN_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loginOk = true;
    if (c.connected && frame->m_connKind == CONN_NONE)
      ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
    if (!c.connected && frame->m_connKind != CONN_NONE)
      ASSERT_TRUE(frame->OnCommand(ID_DISCONNECT));
    frame->RecalcLayout();
    loginOk = c.loginOk;
    logins = runs = 0;
    press(0, 1274, ID_TOOLBAR_ISDN_AUTO_CONFIG);
    EXPECT_EQ(logins, c.logins);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(frame->m_connKind, c.connKind);
  }

  RegisterViewClass("CToolBarTestForm", [](CPC470Doc*) { return new QWidget; });
  ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_NEW));
  frame->OpenView(Doc(), "CChildFrame", "CToolBarTestForm", "Form");
  ASSERT_TRUE(frame->AreFormsOpen());
  frame->RecalcLayout();
  logins = runs = 0;
  forward.shown.clear();
  press(0, 1274, ID_TOOLBAR_ISDN_AUTO_CONFIG);
  EXPECT_EQ(Shown(), Texts({10021}));
  EXPECT_EQ(logins, 0);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(frame->m_connKind, CONN_NONE);
  RegisterViewClass("CToolBarTestForm", nullptr);
}

// --- The PC's own call through the simulated modem line ---

class ToolBarDirectTest : public ToolBarLinkFixture {
protected:
  void SetUp() override {
    ToolBarLinkFixture::SetUp();
    modem = std::make_unique<zbtest::SimModemLine>();
    modem->sim.FillRandom(1264);
    start();
  }
  void TearDown() override {
    if (TelephonyApi() != nullptr)
      TelephonyApi()->Shutdown();
    ToolBarLinkFixture::TearDown();
    modem.reset();
  }
  bool Dialled(const std::string& command) const {
    const auto c = modem->sim.ModemCommands();
    return std::find(c.begin(), c.end(), command) != c.end();
  }
  // Dials number with the exchange's password in the dial dialog once it shows; with
  // cancelWhenDialled, presses Esc as soon as the modem has the number.
  void answerDial(const std::string& number, bool cancelWhenDialled) {
    dials = 0;
    onModal = [this, number, cancelWhenDialled](QWidget* w) {
      auto* dlg = dynamic_cast<CDialDlg*>(w);
      if (dlg == nullptr)
        return;
      if (dlg != m_handled) {
        m_handled = dlg;
        ++dials;
        dlg->Machine().OnPhoneNumberChange(number);
        dlg->Machine().OnPasswordChange("1234");
        dlg->Machine().OnDial();
        return;
      }
      if (cancelWhenDialled && Dialled("ATDT" + number) && dlg->isVisible())
        dlg->reject();
    };
  }
  std::unique_ptr<zbtest::SimModemLine> modem;
  int dials = 0;
};

// The button starts the call; a call that has not completed when the command returns brings no
// load (the dial dialog holds the command: a call it leaves unfinished is hung up). Once the call
// stands, the button loads over it.
TEST_F(ToolBarDirectTest, RemoteToPcDirectLoadsOnlyOverACallThatStands) {
  ASSERT_TRUE(frame->CommandInputs().telephony);
  frame->RecalcLayout();
  modem->SetOutcome("555", SIM_MODEM_SILENT); // the far end never answers
  answerDial("555", true);
  press(1, 1207, 1264);
  EXPECT_EQ(dials, 1);
  EXPECT_TRUE(Dialled("ATDT555"));
  for (const std::string& text : Shown())
    EXPECT_NE(text, GetMessageText(10023)) << "no load is asked for";
  EXPECT_EQ(frame->m_connKind, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_FALSE(frame->IsTimerActive(5));
  // The call is given up: the modem line is closed and nothing is read.
  ASSERT_TRUE(
      uitest::soon([&] { return modem->sim.DtrRises() >= 1 && !modem->sim.DtrOn(); }, 20000));
  EXPECT_EQ(ItemReads(modem->sim.Requests()), 0u);
  EXPECT_FALSE(frame->IsTimerActive(5));
  EXPECT_EQ(frame->m_bDataLoaded, 0);

  // Indirect Remote from the Connect menu: the call stands, and no load follows by itself.
  forward.shown.clear();
  answerDial("777", false);
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_INDIRECT));
  EXPECT_EQ(dials, 1);
  ASSERT_EQ(frame->m_connKind, CONN_DIRECT);
  ASSERT_TRUE(modem->sim.DialledAccepted());
  EXPECT_FALSE(frame->IsTimerActive(5));
  EXPECT_EQ(ItemReads(modem->sim.Requests()), 0u);

  // The button again on the standing call: the load, over the call.
  frame->RecalcLayout();
  forward.shown.clear();
  press(1, 1207, 1264);
  EXPECT_EQ(dials, 1) << "no second call";
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(Shown(), Texts({10023}));
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(Doc().m_sysData.m_dataArea, modem->sim.Image());
  EXPECT_GT(ItemReads(modem->sim.RequestsTo(ADDR_DIRECT)), 0u);
  EXPECT_EQ(ItemReads(modem->sim.Requests()), ItemReads(modem->sim.RequestsTo(ADDR_DIRECT)));
}

// A call that completes inside the command (the dial dialog ends with the call standing) is
// loaded over at once.
TEST_F(ToolBarDirectTest, RemoteToPcDirectCallsAndLoadsInOneGo) {
  frame->RecalcLayout();
  answerDial("777", false);
  press(1, 1207, 1264);
  EXPECT_EQ(dials, 1);
  EXPECT_EQ(frame->m_connKind, CONN_DIRECT);
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(Doc().m_sysData.m_dataArea, modem->sim.Image());
}

// --- Buttons and hidden entries of the maintenance dialogs ---

class ToolBarRegistryTest : public ToolBarLinkFixture {
protected:
  void SetUp() override {
    ToolBarLinkFixture::SetUp();
    start();
    // Any modal dialog is noted and closed.
    onModal = [this](QWidget* w) {
      if (auto* dlg = qobject_cast<QDialog*>(w)) {
        modals.push_back(dlg->metaObject()->className());
        dlg->reject();
      }
    };
  }
  void TearDown() override {
    ToolBarLinkFixture::TearDown();
    // The program's own classes of the maintenance rooms and the call-record monitor again.
    zbtest::RegisterAfresh([] {
      RegisterSoftwareDialogs();
      RegisterDiagnosticsDialogs();
      RegisterMessageDialogs();
      RegisterSettingsDialogs();
      RegisterSmdrMonitor();
    });
  }
  // Clicks a button of the Auto Config page and lets the command it posted run.
  void click(int button) {
    QAbstractButton* b = frame->ToolBarPanel()->Page(0)->Button(button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
    QCoreApplication::processEvents();
  }
  std::vector<std::string> modals;
};

// The Auto Config buttons of the maintenance dialogs run the class registered under its name,
// and do nothing at all (no login, no message, no dialog) while it is not registered.
TEST_F(ToolBarRegistryTest, AutoConfigButtonsRunTheirRegisteredClassOrNothing) {
  struct Case {
    int button;
    const char* dialogClass;
  };
  const Case cases[] = {{1274, "CIsdnConfigDlg"}, {1275, "CSoftInstallDlg"}, {1276, "CLangSelDlg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialogClass);
    int runs = 0;
    RegisterDialogClass(c.dialogClass, [&runs] {
      ++runs;
      return 1;
    });
    frame->m_connKind = frame->m_connRequested = CONN_LOCAL;
    frame->RecalcLayout();
    click(c.button);
    EXPECT_EQ(runs, 1) << "the stand-in runs once";

    RegisterDialogClass(c.dialogClass, nullptr);
    frame->m_connKind = frame->m_connRequested = CONN_NONE;
    frame->RecalcLayout();
    forward.shown.clear();
    click(c.button);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(modals.empty()) << modals.front();
    EXPECT_TRUE(forward.shown.empty());
    EXPECT_EQ(frame->m_connKind, CONN_NONE);
  }
}

// The System Program Menu's key sequence posts the LCD/SMDR messages command: it runs the class
// registered for it while connected and is dropped while not.
TEST_F(ToolBarRegistryTest, TheTreesKeySequenceRunsTheMessagesDialogOnlyWhileConnected) {
  int runs = 0;
  RegisterDialogClass("CLcdSmdrDataDlg", [&runs] {
    ++runs;
    return 1;
  });
  ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_NEW));
  ASSERT_NE(frame->SysMainTreeFrame(), nullptr);
  auto* tree = qobject_cast<CZbSysMainTree*>(frame->SysMainTreeFrame()->widget());
  ASSERT_NE(tree, nullptr);
  auto type = [tree] {
    for (char c : std::string("WQJX")) {
      QKeyEvent press(QEvent::KeyPress, c, Qt::ControlModifier | Qt::AltModifier);
      QApplication::sendEvent(tree->Tree(), &press);
    }
    QCoreApplication::processEvents();
  };
  for (int kind : {CONN_NONE, CONN_LOCAL, CONN_REMOTE, CONN_NONE}) {
    SCOPED_TRACE(kind);
    const int before = runs;
    frame->m_connKind = frame->m_connRequested = kind;
    type();
    EXPECT_EQ(runs, before + (kind != CONN_NONE ? 1 : 0));
  }
  EXPECT_TRUE(modals.empty());
}

// The Software Update, Maintenance and Connect commands of the maintenance dialogs and the gain
// control form: each runs the stand-in registered under its class name, and with the class
// unregistered its menu item is grey and the command runs nothing.
TEST_F(ToolBarRegistryTest, MaintenanceCommandsRunTheirRegisteredClassOrNothing) {
  struct Case {
    int id;
    const char* className;
    int connKind;
    bool view;
  };
  const Case cases[] = {
      {ID_SOFT_PC_TO_PBX, "CPc2PbxDlg", CONN_LOCAL, false},
      {ID_SOFT_PBX_TO_PC, "CPbx2PcDlg", CONN_LOCAL, false},
      {ID_SOFT_PBX_TO_PBX, "CPbx2PbxDlg", CONN_REMOTE, false},
      {ID_SOFT_LCD_SMDR_MESSAGES, "CLcdSmdrDataDlg", CONN_LOCAL, false},
      {ID_SOFT_SYSTEM_CHANGE, "CSystemChangeDlg", CONN_LOCAL, false},
      {ID_SOFT_COPY, "CSoftwareCopyDlg", CONN_REMOTE, false},
      {ID_MAINT_MEMORY_READ_WRITE, "CMemoryReadWriteDlg", CONN_LOCAL, false},
      {ID_MAINT_ISDN_TRACE, "CIsdnTraceDataDlg", CONN_DIRECT, false},
      {ID_MAINT_ALARM_INFORMATION, "CAlarmInformationDlg", CONN_LOCAL, false},
      {ID_MAINT_DIAGNOSTIC, "CDiagnosticDlg", CONN_LOCAL, false},
      {ID_MAINT_OGM_ALL_CLEAR, "COGMAllClearDlg", CONN_LOCAL, false},
      {ID_SYSTEM_CLOCK, "CSystemClockDlg", CONN_LOCAL, false},
      {ID_MAINT_GAIN_CONTROL, "CZbGainCtrl", CONN_LOCAL, true},
  };
  auto itemEnabled = [this](int id) {
    for (int entry :
         {CMainFrame::MENU_CONNECT, CMainFrame::MENU_SOFTWARE_UPDATE, CMainFrame::MENU_MAINTENANCE})
      frame->UpdateMenu(frame->MenuOf(entry));
    QAction* a = frame->MenuAction(id);
    return a == nullptr || a->isEnabled(); // the memory dialog is on no menu
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    int runs = 0;
    if (c.view)
      RegisterViewClass(c.className, [&runs](CPC470Doc*) {
        ++runs;
        return new QWidget;
      });
    else
      RegisterDialogClass(c.className, [&runs] {
        ++runs;
        return ID_CANCEL;
      });
    frame->m_connKind = frame->m_connRequested = c.connKind;
    EXPECT_TRUE(frame->IsCommandEnabled(c.id));
    EXPECT_TRUE(itemEnabled(c.id));
    EXPECT_TRUE(frame->OnCommand(c.id));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(frame->m_connKind, c.connKind);

    if (c.view)
      RegisterViewClass(c.className, nullptr);
    else
      RegisterDialogClass(c.className, nullptr);
    EXPECT_FALSE(frame->IsCommandEnabled(c.id));
    if (frame->MenuAction(c.id) != nullptr)
      EXPECT_FALSE(itemEnabled(c.id));
    EXPECT_FALSE(frame->OnCommand(c.id));
    EXPECT_EQ(runs, 1);
  }
  frame->m_connKind = frame->m_connRequested = CONN_NONE;
  EXPECT_TRUE(modals.empty());
  EXPECT_TRUE(forward.shown.empty());
}

} // namespace
