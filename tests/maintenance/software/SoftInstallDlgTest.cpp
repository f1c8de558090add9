// The software install dialog offscreen: its built-in texts, the keys that never close it, the
// file kept for the next dialog, a complete install through its buttons against the simulated
// exchange, ended by Start with the OK result, and its connect step through the command table.
#include "maintenance/software/ui/SoftInstallDlg.h"
#include "link/ZbTelephonyApi.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "shell/AppPaths.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/maintenance/RomFileBuilder.h"
#include "tests/maintenance/software/InstallView.h"
#include "tests/maintenance/software/NewLine.h"
#include "tests/support/QtApp.h"
#include "tests/support/SimModemLine.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace zbtest;
using D = CSoftInstallDlg;

// Fixture for the install dialog: a simulated exchange with a known configuration, a program file
// of another version, and the reader and image that outlive the single dialogs. The configuration
// is kept aside because an install has to bring it back after the system change. Connect stands in
// for a login, both at the start and after the exchange has restarted.
class SoftInstallDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    Fast(50);
    // Points the program's folders into the temp folder; the language folder has to exist before
    // an install uses it.
    AppPaths().Set(dir.path(), "M", "L");
    std::filesystem::create_directories(AppPaths().ModelLanguageFolder());
    // Both systems start with the same version, so the file's version can reach the exchange only
    // through an install.
    sim.SetSystemVersion(1, kExchangeVersion);
    sim.SetSystemVersion(2, kExchangeVersion);
    sim.FillZero();
    // This second simulator only generates the random configuration that is copied into the one
    // under test.
    CZbSim other;
    other.FillRandom(3);
    configuration = other.Image();
    sim.SetImage(configuration);
    file = dir.file("soft.s");
    RomFileBuilder b;
    b.Run(0x010000, Bytes(3000, 9, 5)).Record(kRomVersionAddress, TextBytes(kFileVersion));
    writeFile(file, b.Text());
    Connect();
    // Start asks before it goes on; this answer lets the install proceed.
    gui.yesNoAnswer = ID_YES;
  }
  void Connect() {
    frame.current = frame.requested = CONN_LOCAL;
    // As a login would read it: system 1 keeps the old software, while system 2 is the one the
    // install writes and switches to.
    frame.localVersion = sim.ActiveSystem() == 1 ? kExchangeVersion : kFileVersion;
    ASSERT_NE(Link(), nullptr);
  }
  bool Enabled(D& dlg, int id) { return dlg.Controls().button(id)->isEnabled(); }
  void Click(D& dlg, int id) { dlg.Controls().button(id)->click(); }
  bool LoadFile(D& dlg) {
    dlg.m_chooseFile = [this] { return file; };
    Click(dlg, D::IDC_FILE_LOAD);
    // Reading switches the button off and its end switches it on again; true therefore means
    // finished, not that the file was accepted.
    return QTest::qWaitFor([&] { return Enabled(dlg, D::IDC_FILE_LOAD); }, 10000);
  }

  WithQtApp m_app;
  FrameBridge gui;
  CRomSoftReader reader;
  CRomImage image;
  TempFolder dir;
  std::string file;
  std::vector<uint8_t> configuration;
};

TEST_F(SoftInstallDlgTest, BuiltInTextsKeysThatNeverCloseAndTheFileKeptForTheNextDialog) {
  {
    D first(reader, image);
    first.OnInitDialog();
    EXPECT_EQ(first.windowTitle(), "Software Install");
    EXPECT_FALSE(Enabled(first, D::IDC_START)) << "no file yet";
    // With a local connection standing, the direct choice is not offered.
    EXPECT_FALSE(first.Controls().radio(D::IDC_DIRECT)->isEnabled());
    EXPECT_TRUE(first.Controls().radio(D::IDC_LOCAL)->isChecked());
    first.show();
    ASSERT_TRUE(LoadFile(first));
    EXPECT_EQ(first.Controls().controlText(D::IDC_VERSION),
              QString::fromStdString("QM-ZB470 Software Version:" + kFileVersion));
    // Here no install is running, and still neither Escape nor the close box may close the dialog.
    QTest::keyClick(&first, Qt::Key_Escape);
    first.close();
    EXPECT_TRUE(first.isVisible());
  }
  // Nothing is loaded into this dialog: the path, the enabled Start and the status come from the
  // reader and image filled by the first.
  D second(reader, image);
  second.OnInitDialog();
  EXPECT_EQ(second.Controls().controlText(D::IDC_FILE_NAME), QString::fromStdString(file));
  EXPECT_TRUE(Enabled(second, D::IDC_START));
  EXPECT_EQ(second.Controls().controlText(D::IDC_STATUS), "<10072>");
}

TEST_F(SoftInstallDlgTest, ACompleteInstallThroughTheButtons) {
  D dlg(reader, image);
  // Stands in for the connect step behind Reconnect: a new line to the restarted exchange, then
  // the login's result. It ignores the choice, and without a line it reports false.
  dlg.m_connect = [this](int, bool) {
    if (!NewLineToTheExchange(sim))
      return false;
    Connect();
    return true;
  };
  dlg.OnInitDialog();
  dlg.show();
  ASSERT_TRUE(LoadFile(dlg));
  Click(dlg, D::IDC_START);
  EXPECT_FALSE(dlg.Controls().radio(D::IDC_LOCAL)->isEnabled());
  QTest::keyClick(&dlg, Qt::Key_Escape);
  // Reconnect is offered once the backup, the writing and the system change are done; the install
  // then waits for the user.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(dlg, D::IDC_RECONNECT); }, 60000));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.Controls().controlText(D::IDC_STATUS), "<10032>");
  EXPECT_EQ(sim.ActiveSystem(), 2);

  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  // Lets pending layout and paint events through, so the picture shows the state just checked.
  QApplication::processEvents();
  EXPECT_TRUE(dlg.grab().save(QString::fromStdString((out / "CSoftInstallDlg.png").string())));

  Click(dlg, D::IDC_RECONNECT);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Install().IsCompleted(); }, 60000));
  // The system change cleared the exchange's data, so equality here proves that the restore wrote
  // the backup.
  EXPECT_EQ(sim.Image(), configuration);
  EXPECT_EQ(dlg.Controls().controlText(D::IDC_START), "OK");
  EXPECT_EQ(dlg.Controls().controlText(D::IDC_STATUS), "<10040>");
  EXPECT_FALSE(Enabled(dlg, D::IDC_CANCEL));
  // After completion Start serves as OK: the click closes the dialog with ID_OK instead of
  // beginning another install.
  Click(dlg, D::IDC_START);
  EXPECT_EQ(dlg.Result(), ID_OK);
  EXPECT_FALSE(dlg.isVisible());
}

// Without a stand-in of the connect step, the chosen connection is made by the Connect command's
// row of the command table; the step tells whether a connection stands afterwards.
TEST_F(SoftInstallDlgTest, TheConnectStepRunsTheChosenConnectCommand) {
  struct Case {
    const char* name;
    int choice;
    int command;  // the row that runs
    int connects; // what it leaves connected
  };
  const Case cases[] = {{"local", 0, ID_CONNECT_LOCAL, CONN_LOCAL},
                        {"relayed", 1, ID_CONNECT_REMOTE, CONN_REMOTE},
                        {"login_cancelled", 0, ID_CONNECT_LOCAL, CONN_NONE}};
  for (const Case& c : cases) {
    std::vector<int> ran;
    for (int id : {ID_CONNECT_LOCAL, ID_CONNECT_REMOTE})
      ReplaceCommand({id, CommandKind::Call, {}, [&, id] {
                        ran.push_back(id);
                        frame.current = c.connects;
                      }});
    // Starts without a connection, so a true result can come only from the row that ran.
    frame.current = CONN_NONE;
    D dlg(reader, image);
    // In login_cancelled the command does run but leaves CONN_NONE, and the step must report
    // false.
    EXPECT_EQ(dlg.Connect(c.choice, false), c.connects != CONN_NONE) << c.name;
    EXPECT_EQ(ran, std::vector<int>{c.command}) << c.name;
  }
  // The rows refer to locals of the loop above and must not stay in the table after the test.
  UnregisterCommand(ID_CONNECT_LOCAL);
  UnregisterCommand(ID_CONNECT_REMOTE);
}

// The connection choice the dialog opens with: by the connection that stands, and with none by
// the telephony interface.
struct ChoiceCase {
  const char* name;
  int connKind;
  bool telephony; // a modem line the telephony manager can call on
  int checked;    // 0 local, 1 remote, 2 direct
  // In the order local, remote, direct, as in the radios array of the test.
  bool enabled[3];
};

// Found by googletest through argument-dependent lookup; a failure then prints the case's name
// instead of its raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.name;
}

class SoftInstallChoice : public SoftInstallDlgTest,
                          public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SoftInstallChoice, IsPresetByTheConnectionAndTheTelephony) {
  const ChoiceCase& c = GetParam();
  // Declared before api, so that the line is destroyed after the interface that uses it.
  std::unique_ptr<SimModemLine> line;
  std::unique_ptr<CTelephonyApi> api;
  if (c.telephony) {
    // Names a library that is not meant to be found, so that the modem line alone provides the
    // telephony.
    zb::profile().writeString("Main", "CapiLibrary", "libzb-test-no-capi.so");
    line = std::make_unique<SimModemLine>();
    api = std::make_unique<CTelephonyApi>(0, 0);
    ASSERT_TRUE(api->TelephonyAvailable());
    SetTelephonyApi(api.get());
  }
  // Overrides the local connection from SetUp; it must be set before OnInitDialog, which picks the
  // preset from it.
  frame.current = c.connKind;
  D dlg(reader, image);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.Choice(), c.checked);
  const int radios[] = {D::IDC_LOCAL, D::IDC_REMOTE, D::IDC_DIRECT};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(dlg.Controls().radio(radios[i])->isEnabled(), c.enabled[i]) << "radio " << i;
  // The registered pointer is a raw one into api, so it is taken back before api is shut down and
  // destroyed.
  SetTelephonyApi(nullptr);
  if (api)
    api->Shutdown();
}

// The first case has a modem line and still keeps direct disabled: a standing connection outranks
// the telephony. In the last the line enables direct, yet local stays the preset.
INSTANTIATE_TEST_SUITE_P(
    Connections, SoftInstallChoice,
    ::testing::Values(ChoiceCase{"local", CONN_LOCAL, true, 0, {true, true, false}},
                      ChoiceCase{"relayed", CONN_REMOTE, false, 1, {false, true, false}},
                      ChoiceCase{"dialled", CONN_DIRECT, false, 2, {false, false, true}},
                      ChoiceCase{"none_no_telephony", CONN_NONE, false, 0, {true, true, false}},
                      ChoiceCase{"none_modem_line", CONN_NONE, true, 0, {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoftInstallDlgTest, TheSectionsTextsReplaceTheTemplates) {
  const std::string lng = dir.file("test.LNG");
  writeFile(lng, "BEGIN SoftInstall \"x\"\n"
                 "Title \"Installation\"\n"
                 "FileLoad \"Laden\"\n"
                 "Start \"Los\"\n"
                 "Reconnect \"Neu verbinden\"\n"
                 "Cancel \"Abbruch\"\n"
                 "connect \"Verbindung\"\n"
                 "local \"Lokal\"\n"
                 "Remote \"Fern\"\n"
                 "Version \"Softwarestand:\"\n"
                 "END\n");
  ASSERT_EQ(frame.m_lngTable.LoadLanguageFile(lng), 0);
  // The file read before the dialog opens: its version line shows at once.
  ASSERT_TRUE(CDownloadMachine::OpenRomFile(nullptr, reader, image, file));
  // Each call reads a further part of the file and returns false at its end, so the empty body is
  // enough. The dialog spreads the same steps over a timer.
  while (CDownloadMachine::ReadRomLines(nullptr, reader, image)) {
  }
  D dlg(reader, image);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "Installation");
  // The version line joins the translated label and the version from the image without a
  // separator; the other entries are the section's texts alone.
  const std::pair<int, const char*> texts[] = {
      {D::IDC_FILE_LOAD, "Laden"},
      {D::IDC_START, "Los"},
      {D::IDC_RECONNECT, "Neu verbinden"},
      {D::IDC_CANCEL, "Abbruch"},
      {D::IDC_CONNECT_GROUP, "Verbindung"},
      {D::IDC_LOCAL, "Lokal"},
      {D::IDC_REMOTE, "Fern"},
      {D::IDC_DIRECT, ""}, // a present section without the key: empty
      {D::IDC_VERSION, "Softwarestand:Q301ZB470  /1.05"}};
  for (const auto& [id, text] : texts)
    EXPECT_EQ(dlg.Controls().controlText(id), QString::fromUtf8(text)) << id;
}

} // namespace
