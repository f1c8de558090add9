// The exchange setting dialogs offscreen against the simulated exchange over a pseudo-terminal:
// the system clock dialog opened through its class in the registry, its texts, the answer shown,
// the kill-focus reformat as the keyboard focus moves, Save and Cancel, and its picture.
#include "link/PbxFrame.h"
#include "link/ui/ConnectDlg.h"
#include "link/ui/LinkCommands.h"
#include "maintenance/settings/ui/IsdnConfigDlg.h"
#include "maintenance/settings/ui/LangSelDlg.h"
#include "maintenance/settings/ui/SettingsDialogs.h"
#include "maintenance/settings/ui/SystemClockDlg.h"
#include "platform/qt/TextEdge.h"
#include "shell/AppPaths.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/MessageText.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/support/CaseName.h"
#include "tests/support/CommandTable.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace zbtest;
using zbtest::CaseName;

// Runs the clock, ISDN and country dialogs as real Qt widgets on the link to the simulated
// exchange. The tests type into the controls and click the buttons, then wait in the Qt event loop
// until the answer has come through the link. They check the controls, the message boxes recorded
// by gui and the values the exchange holds. RunCommand takes the longer way through the command
// registry and answers the modal dialogs as they open. The profile is set before the link is
// built, and the dialogs held by the fixture are destroyed before it is taken down.
class SettingsDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    // The profile lies in a temporary folder, so tests neither read nor change a user's settings
    // and do not influence one another.
    m_profile = std::make_unique<zb::Profile>(dir.file("ZB470PC.ini"));
    zb::setProfile(m_profile.get());
    FrameFixture::SetUp();
    // Questions are answered with Yes unless a test says otherwise, so a click on Save or OK goes
    // on to the write.
    gui.yesNoAnswer = ID_YES;
    SetUiBridge(&gui);
    SetMessageTextSource(&NumberedMessage);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    // The paths must be set before LanguageFilePath is asked for in the next line. The texts
    // loaded from that file are the ones the tests compare, such as "System Clock".
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    ASSERT_EQ(frame.LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
  }
  void TearDown() override {
    // The dialogs work on the link, so they go before FrameFixture takes it down.
    clockDlg.reset();
    isdnDlg.reset();
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
    // A line loss the closing link reported still waits in the queue: it must not reach the
    // next test's link.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The profile was handed over as a raw pointer, and its object dies with the fixture's members
    // after TearDown, so the pointer is withdrawn here.
    zb::setProfile(nullptr);
  }
  // Opens the clock dialog, active, and waits for the exchange's clock to be shown.
  CSystemClockDlg& OpenClock() {
    // The new dialog is built before the assignment deletes an earlier one, which matters when a
    // test calls OpenClock more than once.
    clockDlg = std::make_unique<CSystemClockDlg>();
    clockDlg->OnInitDialog();
    clockDlg->show();
    clockDlg->activateWindow();
    // Qt moves the keyboard focus only within an active window, and the reformatting of a field
    // depends on that. EXPECT is used because the ASSERT macros need a function returning void.
    EXPECT_TRUE(QTest::qWaitForWindowActive(clockDlg.get()));
    // Awaiting gives -1 when no request is outstanding. An error answer gets there too, so the
    // error test can open the dialog through this method as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clockDlg->Clock().Awaiting() == -1; }, 20000));
    return *clockDlg;
  }
  // Takes a field index of CSystemClock, from 0 to FIELD_COUNT - 1, and finds its edit control in
  // the open clock dialog.
  QLineEdit* Field(int field) {
    return clockDlg->Controls().lineEdit(CSystemClockDlg::FieldId(field));
  }
  std::string Text(int id) { return zb::fromQString(clockDlg->Controls().controlText(id)); }
  // Runs the registered command with the connection given; without one the exchange asks for
  // the password. The Connect dialog, when it comes, gets the password and OK (Cancel when
  // loginOk is false); the command's own dialog Dlg, named name, is cancelled. The names of the
  // dialogs that came, in order.
  template <class Dlg>
  std::vector<std::string> RunCommand(int command, int connection, const char* name,
                                      bool loginOk = true) {
    Fast(20);
    // Registers the dialogs anew, so the lookup below does not depend on what earlier tests left
    // in the registry.
    zbtest::RegisterAfresh(RegisterSettingsDialogs);
    // The link's row of the local connect, which the command runs when nothing is connected.
    RegisterHandlerCommand(ID_CONNECT_LOCAL, RunLocalConnect);
    const CCommandRow* row = FindCommandRow(command);
    if (row == nullptr) {
      ADD_FAILURE() << "no command " << command;
      return {};
    }
    if (connection == CONN_NONE) {
      // Drops the link that SetUp made, so the command has to connect by itself. The login is set
      // before the command runs because the connection it makes will ask for it.
      DeleteCommLink();
      SimLogin login;
      login.enabled = true;
      login.password = "4711";
      sim.SetLogin(login);
    }
    // Both values are set together; a current connection that differs from the requested one would
    // not be a settled state.
    frame.current = frame.requested = connection;
    std::vector<std::string> seen;
    // The handler called below blocks while a modal dialog is open, so the driver must exist
    // beforehand and answer each dialog from inside that loop.
    ModalDriver driver([&](QWidget* w) {
      if (auto* connect = dynamic_cast<CConnectDlg*>(w)) {
        seen.push_back("CConnectDlg");
        // The same password as given to the simulated exchange above. It is typed in even when
        // Cancel follows, so a cancelled login does not fail for lack of a password.
        connect->Controls().lineEdit(CConnectDlg::IDC_PASSWORD)->setText("4711");
        connect->Controls()
            .button(loginOk ? CConnectDlg::IDC_OK : CConnectDlg::IDC_CANCEL)
            ->click();
      } else if (auto* dlg = dynamic_cast<Dlg*>(w)) {
        seen.push_back(name);
        dlg->Controls().button(Dlg::IDC_CANCEL)->click();
      }
    });
    row->handler();
    return seen;
  }

  // Declared first and so destroyed last among these members, because Qt widgets may not outlive
  // the application object.
  WithQtApp m_app;
  TempFolder dir;
  // Comes after dir, so the profile is destroyed while its folder still exists.
  std::unique_ptr<zb::Profile> m_profile;
  FrameBridge gui;
  std::unique_ptr<CSystemClockDlg> clockDlg;
  std::unique_ptr<CIsdnConfigDlg> isdnDlg;
};

TEST_F(SettingsDlgTest, TheClockCommandRunsTheRegisteredDialog) {
  zbtest::RegisterAfresh(RegisterSettingsDialogs);
  const CCommandRow* row = FindCommandRow(2205);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->kind, CommandKind::RunDialog);
  EXPECT_EQ(row->className, "CSystemClockDlg");
  ASSERT_TRUE(IsDialogClassRegistered("CSystemClockDlg"));
  // Year 5, month 3, day 7, weekday 2, hour 1, minute 5, second 9 and 1 for the afternoon, which
  // makes 13:05:09. The weekday is shown as the exchange sends it: 7 March 2005 was a Monday, yet
  // byte 2 gives Tuesday.
  sim.SetClockBytes({5, 3, 7, 2, 1, 5, 9, 1});
  // The modal dialog, once it shows the exchange's clock, is cancelled.
  std::string shown;
  // RunDialogClass does not return until the dialog is closed, so a timer started before it looks
  // in from the dialog's own event loop.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<CSystemClockDlg*>(QApplication::activeModalWidget());
    // Either no clock dialog is open yet or its answer is still due; the timer simply tries again
    // 5 ms later.
    if (dlg == nullptr || dlg->Clock().Awaiting() != -1)
      return;
    // The text is copied before the click, since the dialog belongs to RunDialogClass and may be
    // gone afterwards.
    shown = zb::fromQString(dlg->Controls().controlText(CSystemClockDlg::IDC_TIME_LINE));
    dlg->Controls().button(CSystemClockDlg::IDC_CANCEL)->click();
  });
  poll.start(5);
  EXPECT_EQ(RunDialogClass("CSystemClockDlg"), ID_CANCEL);
  EXPECT_EQ(shown, "13:05:09  Tuesday, March 07, '05");
}

TEST_F(SettingsDlgTest, TheClockDialogShowsTheSectionsTextsAndTheExchangesClock) {
  sim.SetClockBytes({5, 3, 7, 2, 1, 5, 9, 1});
  OpenClock();
  EXPECT_EQ(clockDlg->windowTitle(), "System Clock");
  EXPECT_EQ(Text(CSystemClockDlg::IDC_SAVE), "Save");
  EXPECT_EQ(Text(CSystemClockDlg::IDC_TIME_CAPTION), "PBX Time");
  // The captions have consecutive ids starting with the year, so adding 5 reaches the sixth, the
  // seconds.
  EXPECT_EQ(Text(CSystemClockDlg::IDC_YY + 5), "Sec");
  // The hour is shown on the 24-hour clock, so hour 1 with the afternoon mark becomes 13, and
  // single digits get a leading zero.
  const char* const expected[] = {"05", "03", "07", "13", "05", "09"};
  for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f) {
    EXPECT_EQ(zb::fromQString(Field(f)->text()), expected[f]) << "field " << f;
    EXPECT_EQ(Field(f)->maxLength(), 2);
  }
  EXPECT_EQ(Text(CSystemClockDlg::IDC_TIME_LINE), "13:05:09  Tuesday, March 07, '05");
  EXPECT_EQ(QApplication::focusWidget(), Field(CSystemClock::YEAR));

  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  // Lets pending layout and paint events run, so the picture shows the finished dialog.
  QApplication::processEvents();
  EXPECT_TRUE(
      clockDlg->grab().save(QString::fromStdString((out / "CSystemClockDlg.png").string())));
}

TEST_F(SettingsDlgTest, LeavingTheMinuteForTheSecondRewritesItAndACancelClickLeavesIt) {
  OpenClock();
  Field(CSystemClock::MINUTE)->setFocus();
  Field(CSystemClock::MINUTE)->setText("7");
  // Setting the text alone changes nothing else; it is the loss of focus to another field that
  // turns "7" into "07".
  Field(CSystemClock::SECOND)->setFocus();
  EXPECT_EQ(Field(CSystemClock::MINUTE)->text(), "07");

  Field(CSystemClock::MINUTE)->setFocus();
  Field(CSystemClock::MINUTE)->setText("7");
  // A simulated mouse click is needed here because it can move the focus as a user's click does,
  // whereas calling click() on the button leaves the focus where it is.
  QTest::mouseClick(clockDlg->Controls().button(CSystemClockDlg::IDC_CANCEL), Qt::LeftButton);
  // The dialog is hidden but not destroyed, so its fields can still be read. The "7" shows that
  // leaving for Cancel skips the reformatting.
  EXPECT_EQ(Field(CSystemClock::MINUTE)->text(), "7");
  EXPECT_FALSE(clockDlg->isVisible());
  EXPECT_EQ(clockDlg->Result(), ID_CANCEL);
  EXPECT_TRUE(gui.boxes.empty());
  EXPECT_EQ(sim.ClockWrites(), 0);
}

TEST_F(SettingsDlgTest, SaveWritesTheClockAndTheAcknowledgementEndsTheDialog) {
  OpenClock();
  // Typed without leading zeros and with 12 as the hour, which is the edge case of the 12-hour
  // form the exchange keeps.
  const char* const typed[] = {"1", "1", "1", "12", "30", "0"};
  for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f)
    Field(f)->setText(typed[f]);
  clockDlg->Controls().button(CSystemClockDlg::IDC_SAVE)->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !clockDlg->isVisible(); }, 20000));
  EXPECT_EQ(clockDlg->Result(), ID_OK);
  // Noon is stored as hour 0 with the afternoon mark 1, so 12:30:00 ends in 0, 30, 0, 1. The
  // fourth byte is the weekday, which no field asks for: 1 January 2001 was a Monday, code 1.
  EXPECT_EQ(sim.ClockBytes(), (CSimClock::Bytes{1, 1, 1, 1, 0, 30, 0, 1}));
  ASSERT_EQ(gui.boxes.size(), 2u);
  // Index 0 is the question asked before the write; this box follows the acknowledgement and names
  // the time that was set.
  EXPECT_EQ(gui.boxes[1], "12:30:00  Monday, January 01, '01\n<10302>");
}

// The write has no time-out: an exchange that never acknowledges it leaves the dialog open
// and waiting, and Cancel still ends it.
TEST_F(SettingsDlgTest, CancelEndsAWriteThatASilentExchangeNeverAcknowledges) {
  OpenClock();
  // Silenced only after OpenClock, because reading the clock must still succeed before Save can be
  // pressed.
  sim.SetSilentFrom(CMD_WRITE_CLOCK);
  clockDlg->Controls().button(CSystemClockDlg::IDC_SAVE)->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return clockDlg->Clock().Awaiting() == CMD_WRITE_CLOCK; },
                              20000));
  // The read and the write make two requests. Waiting for the second makes sure that the exchange
  // has received the write and merely does not answer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() == 2u; }, 20000));
  QApplication::processEvents();
  EXPECT_TRUE(clockDlg->isVisible());
  clockDlg->Controls().button(CSystemClockDlg::IDC_CANCEL)->click();
  EXPECT_FALSE(clockDlg->isVisible());
  EXPECT_EQ(clockDlg->Result(), ID_CANCEL);
  EXPECT_EQ(gui.boxes.size(), 1u) << "only the question before the write";
}

TEST_F(SettingsDlgTest, AnErrorAnswerDisablesSaveAndCancelStillCloses) {
  // Set before the dialog opens, so that the error meets its first request, the reading of the
  // clock.
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 2);
  OpenClock();
  EXPECT_FALSE(clockDlg->Controls().button(CSystemClockDlg::IDC_SAVE)->isEnabled());
  // The frame's own notice of the error answer comes beside the dialog's.
  EXPECT_THAT(gui.boxes, ::testing::Contains(std::string("<31017>: <31003>")));
  clockDlg->Controls().button(CSystemClockDlg::IDC_CANCEL)->click();
  EXPECT_EQ(clockDlg->Result(), ID_CANCEL);
}

// --- ISDN automatic configuration ------------------------------------------------------------

TEST_F(SettingsDlgTest, TheIsdnDialogHasNoCloseBoxAndEscapeDoesNothingWhileItConfigures) {
  // The clock runs 1000 times as fast, so the 360 s time-out passes in about 0.36 s, well within
  // the 20 s that the test waits.
  Fast(1000);
  sim.SetSilent(true);
  isdnDlg = std::make_unique<CIsdnConfigDlg>();
  isdnDlg->OnInitDialog();
  isdnDlg->show();
  EXPECT_EQ(isdnDlg->windowTitle(), "ISDN Auto Configuration");
  EXPECT_FALSE(isdnDlg->windowFlags() & Qt::WindowCloseButtonHint);
  isdnDlg->Controls().checkBox(CIsdnConfigDlg::IDC_PORT1)->setChecked(true);
  isdnDlg->Controls().lineEdit(CIsdnConfigDlg::IDC_DIAL1)->setText("123");
  isdnDlg->Controls().button(CIsdnConfigDlg::IDC_OK)->click();
  // The text is there as soon as click() returns, which shows that the run has begun before Escape
  // and close() are tried.
  EXPECT_EQ(isdnDlg->Controls().controlText(CIsdnConfigDlg::IDC_PROGRESS), "Configuring...");
  QTest::keyClick(isdnDlg.get(), Qt::Key_Escape);
  isdnDlg->close();
  EXPECT_TRUE(isdnDlg->isVisible());
  // The scaled clock's 360 s: the time-out, then Cancel closes.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return isdnDlg->Controls().button(CIsdnConfigDlg::IDC_CANCEL)->isEnabled(); }, 20000));
  // The time-out is reported by a single message, and Cancel is enabled again.
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<10099>"});
  // Escape has no effect after the time-out either; the Cancel button remains the way out.
  QTest::keyClick(isdnDlg.get(), Qt::Key_Escape);
  EXPECT_TRUE(isdnDlg->isVisible());
  isdnDlg->Controls().button(CIsdnConfigDlg::IDC_CANCEL)->click();
  EXPECT_FALSE(isdnDlg->isVisible());
  EXPECT_EQ(isdnDlg->Result(), ID_CANCEL);
}

TEST_F(SettingsDlgTest, TheIsdnDialogShowsTheResultsAndIsRendered) {
  // Prepared before the run so that the second port fails while the first is left as the exchange
  // has it.
  sim.SetIsdnPortRecord(1, {1, 1, 0, 0, 0, 0, 2});
  isdnDlg = std::make_unique<CIsdnConfigDlg>();
  isdnDlg->OnInitDialog();
  isdnDlg->show();
  for (int port : {0, 1}) {
    // Check boxes are numbered in steps of 1 and dial fields in steps of 2, so port 1 uses
    // IDC_PORT1 + 1 and IDC_DIAL1 + 2.
    isdnDlg->Controls().checkBox(CIsdnConfigDlg::IDC_PORT1 + port)->setChecked(true);
    isdnDlg->Controls().lineEdit(CIsdnConfigDlg::IDC_DIAL1 + 2 * port)->setText("0301234");
  }
  isdnDlg->Controls().button(CIsdnConfigDlg::IDC_OK)->click();
  // The restart is sent at the end of the run, so the results can be read once it is reported.
  ASSERT_TRUE(QTest::qWaitFor([&] { return isdnDlg->Config().RestartSent(); }, 20000));
  EXPECT_EQ(isdnDlg->Controls().controlText(CIsdnConfigDlg::IDC_RESULT1 + 2),
            "Auto Config Error : DL Setting NG\n");
  // After a finished run OK stays disabled, so the configuration cannot be started a second time
  // from this dialog.
  EXPECT_FALSE(isdnDlg->Controls().button(CIsdnConfigDlg::IDC_OK)->isEnabled());
  EXPECT_TRUE(isdnDlg->Controls().button(CIsdnConfigDlg::IDC_CANCEL)->isEnabled());
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  QApplication::processEvents();
  EXPECT_TRUE(isdnDlg->grab().save(QString::fromStdString((out / "CIsdnConfigDlg.png").string())));
  // The restart drops the line, which the frame takes down.
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame.current == CONN_NONE; }, 20000));
}

// --- country setting ---------------------------------------------------------------------------

TEST_F(SettingsDlgTest, TheCountryDialogShowsTheShippedFoldersTypeAndIsRendered) {
  CLangSelDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Country Setting");
  // Checked before the event loop has had a chance to deliver the answer, so OK must still be off.
  EXPECT_FALSE(dlg.Controls().button(CLangSelDlg::IDC_OK)->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dlg.Controls().button(CLangSelDlg::IDC_OK)->isEnabled(); }, 20000));
  EXPECT_EQ(dlg.Controls().controlText(CLangSelDlg::IDC_PBX_TYPE), "QM-ZB470NE(Germany)");
  EXPECT_EQ(dlg.Controls().controlText(CLangSelDlg::IDC_PC_TYPE), "QM-ZB470NE(Germany)");
  EXPECT_EQ(dlg.Controls().controlText(CLangSelDlg::IDC_PBX_LABEL), "Current Type");
  // Fatal if it fails, because the next lines read the items 0 and 1.
  ASSERT_EQ(dlg.Languages()->count(), 2);
  EXPECT_EQ(dlg.Languages()->itemText(0), "English");
  EXPECT_EQ(dlg.Languages()->itemText(1), "German");
  EXPECT_EQ(dlg.Languages()->currentIndex(), 0);
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  QApplication::processEvents();
  EXPECT_TRUE(dlg.grab().save(QString::fromStdString((out / "CLangSelDlg.png").string())));
  dlg.Languages()->setCurrentIndex(1);
  dlg.Controls().button(CLangSelDlg::IDC_OK)->click();
  EXPECT_EQ(dlg.Result(), ID_OK);
  // The question before the write is the only box; a successful country write is not announced,
  // unlike that of the clock.
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<10009>"});
  // The dialog has already ended with ID_OK here, and the write reaches the exchange afterwards.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim.ModelCountry().writes == 1; }, 20000));
  // Index 1 in the list is German with code 0, so the code is written and not the list index,
  // which would give 1.
  EXPECT_EQ(sim.ModelCountry().language, 0);
}

// Escape and the close box end the clock and the country dialogs as Cancel does, also once the
// exchange has answered: nothing is asked and nothing is written.
TEST_F(SettingsDlgTest, EscapeAndTheCloseBoxCancelTheClockAndTheCountryDialog) {
  struct Way {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*press)(QDialog*);
  };
  const Way ways[] = {{"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
                      {"close box", [](QDialog* d) { d->close(); }}};
  for (const Way& way : ways) {
    OpenClock();
    way.press(clockDlg.get());
    EXPECT_FALSE(clockDlg->isVisible()) << way.name;
    EXPECT_EQ(clockDlg->Result(), ID_CANCEL) << way.name;

    CLangSelDlg country;
    country.OnInitDialog();
    country.show();
    // Waits until OK could be pressed, so the check covers a dialog that has something to write
    // and not just one still waiting.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return country.Controls().button(CLangSelDlg::IDC_OK)->isEnabled(); }, 20000));
    way.press(&country);
    EXPECT_FALSE(country.isVisible()) << way.name;
    EXPECT_EQ(country.Result(), ID_CANCEL) << way.name;
  }
  // Checked after both rounds, so a question or a write caused by either way of closing is
  // noticed.
  EXPECT_TRUE(gui.boxes.empty());
  EXPECT_EQ(sim.ClockWrites(), 0);
  EXPECT_EQ(sim.ModelCountry().writes, 0);
}

// One row gives the connection before the command, the dialogs expected in order of appearance and
// the connection afterwards. An empty list of dialogs means that the command opens none.
struct CountryCommandCase {
  const char* name;
  int connection;
  std::vector<std::string> dialogs;
  int after;           // the connection after the command
  bool loginOk = true; // the Connect dialog, when it comes, is answered with OK (else cancelled)
};

// Combines the fixture with the parameter interface, so the cases share its set-up and RunCommand.
class SettingsDlgCountryCommand : public SettingsDlgTest,
                                  public ::testing::WithParamInterface<CountryCommandCase> {};

TEST_P(SettingsDlgCountryCommand, RunsOnlyOnALocalConnection) {
  const CountryCommandCase& c = GetParam();
  // RunCommand cancels the country dialog, so opening it must not lead to a write in any of the
  // cases.
  EXPECT_EQ(RunCommand<CLangSelDlg>(111, c.connection, "CLangSelDlg", c.loginOk), c.dialogs);
  EXPECT_EQ(sim.ModelCountry().writes, 0);
  EXPECT_EQ(frame.current, c.after);
}

// Without a connection the command connects first, and the new local connection stays after the
// dialog is cancelled. If the login is cancelled, the country dialog does not follow. A remote
// connection is neither used nor replaced: no dialog comes, and the connection stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Connections, SettingsDlgCountryCommand,
    ::testing::Values(
        CountryCommandCase{"Local", CONN_LOCAL, {"CLangSelDlg"}, CONN_LOCAL},
        CountryCommandCase{"NotConnected", CONN_NONE, {"CConnectDlg", "CLangSelDlg"}, CONN_LOCAL},
        CountryCommandCase{"LoginCancelled", CONN_NONE, {"CConnectDlg"}, CONN_NONE, false},
        CountryCommandCase{"Relayed", CONN_REMOTE, {}, CONN_REMOTE}),
    CaseName());

} // namespace
