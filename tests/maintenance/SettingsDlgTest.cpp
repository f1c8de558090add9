// The exchange setting dialogs offscreen against the simulated exchange over a pseudo-terminal:
// the system clock dialog opened through its class in the registry, its texts, the answer shown,
// the kill-focus reformat as the keyboard focus moves, Save and Cancel, and its picture.
#include "link/PbxFrame.h"
#include "maintenance/ui/MaintenanceDialogs.h"
#include "maintenance/ui/SystemClockDlg.h"
#include "platform/qt/TextEdge.h"
#include "shell/AppPaths.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "shell/MessageText.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace zbtest;

// Gives each message its number as text, 10302 becoming "<10302>", so the tests compare message
// numbers and do not depend on the wording of a language.
std::string NumberedText(int n) {
  return "<" + std::to_string(n) + ">";
}

// Records the boxes and answers a question with `answer`.
class AnsweringBridge : public FrameBridge {
public:
  // The base class does the recording and its return value is dropped. A box with other buttons
  // than MB_YES_NO gets ID_OK, whatever `answer` holds.
  int MessageBox(const std::string& text, MsgIcon icon, int buttons) override {
    FrameBridge::MessageBox(text, icon, buttons);
    return buttons == MB_YES_NO ? answer : ID_OK;
  }
  int answer = ID_YES;
};

class SettingsDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    // The profile is set before the base SetUp and taken away after the base TearDown, so both run
    // with a profile in place.
    m_profile = std::make_unique<zb::Profile>(dir.file("ZB470PC.ini"));
    zb::setProfile(m_profile.get());
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    SetMessageTextSource(&NumberedText);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    ASSERT_EQ(frame.LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
  }
  // Takes things down in the reverse order of SetUp. The dialog goes first, while the frame, the
  // message texts and the profile it was opened with are still there.
  void TearDown() override {
    clockDlg.reset();
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
    zb::setProfile(nullptr);
  }
  // Opens the clock dialog, active, and waits for the exchange's clock to be shown.
  CSystemClockDlg& OpenClock() {
    clockDlg = std::make_unique<CSystemClockDlg>();
    clockDlg->OnInitDialog();
    clockDlg->show();
    clockDlg->activateWindow();
    // Qt gives the keyboard focus to a widget only in the active window, so the focus tests depend
    // on this wait. The checks here are EXPECT because an ASSERT returns without a value, which a
    // function returning a reference cannot do.
    EXPECT_TRUE(QTest::qWaitForWindowActive(clockDlg.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clockDlg->Clock().Awaiting() == -1; }, 20000));
    return *clockDlg;
  }
  QLineEdit* Field(int field) {
    return clockDlg->Controls().lineEdit(CSystemClockDlg::FieldId(field));
  }
  std::string Text(int id) { return zb::fromQString(clockDlg->Controls().controlText(id)); }

  // Members are destroyed from the last to the first: the application object, declared before the
  // dialog, outlives it, as Qt requires of widgets.
  WithQtApp m_app;
  TempFolder dir;
  std::unique_ptr<zb::Profile> m_profile;
  AnsweringBridge gui;
  std::unique_ptr<CSystemClockDlg> clockDlg;
};

TEST_F(SettingsDlgTest, TheClockCommandRunsTheRegisteredDialog) {
  RegisterMaintenanceDialogs();
  const CCommandRow* row = FindCommandRow(2205);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->kind, CommandKind::RunDialog);
  EXPECT_EQ(row->className, "CSystemClockDlg");
  ASSERT_TRUE(IsDialogClassRegistered("CSystemClockDlg"));
  // The bytes are year, month, day, weekday, hour, minute, second and the half of the day. Weekday
  // 2 shows as Tuesday, and hour 1 with a last byte of 1 shows as 13.
  sim.SetClockBytes({5, 3, 7, 2, 1, 5, 9, 1});
  // The modal dialog, once it shows the exchange's clock, is cancelled.
  std::string shown;
  // RunDialogClass does not return while the dialog is open, so the timer must be running before
  // the call. The dialog's own event loop then fires it, and early ticks return until the answer
  // has come.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<CSystemClockDlg*>(QApplication::activeModalWidget());
    if (dlg == nullptr || dlg->Clock().Awaiting() != -1)
      return;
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
  EXPECT_EQ(Text(CSystemClockDlg::IDC_YY + 5), "Sec");
  // The fields stand in the order year, month, day, hour, minute, second, each with two digits and
  // the hour in the 24-hour form.
  const char* const expected[] = {"05", "03", "07", "13", "05", "09"};
  for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f) {
    EXPECT_EQ(zb::fromQString(Field(f)->text()), expected[f]) << "field " << f;
    EXPECT_EQ(Field(f)->maxLength(), 2);
  }
  EXPECT_EQ(Text(CSystemClockDlg::IDC_TIME_LINE), "13:05:09  Tuesday, March 07, '05");
  EXPECT_EQ(QApplication::focusWidget(), Field(CSystemClock::YEAR));

  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  // Lets pending layout and paint events run before the picture is taken. The test checks that the
  // picture could be saved, not what it looks like.
  QApplication::processEvents();
  EXPECT_TRUE(
      clockDlg->grab().save(QString::fromStdString((out / "CSystemClockDlg.png").string())));
}

TEST_F(SettingsDlgTest, LeavingTheMinuteForTheSecondRewritesItAndACancelClickLeavesIt) {
  OpenClock();
  Field(CSystemClock::MINUTE)->setFocus();
  Field(CSystemClock::MINUTE)->setText("7");
  // Setting the text leaves "7" as it is; moving the focus away is what turns it into "07".
  Field(CSystemClock::SECOND)->setFocus();
  EXPECT_EQ(Field(CSystemClock::MINUTE)->text(), "07");

  Field(CSystemClock::MINUTE)->setFocus();
  Field(CSystemClock::MINUTE)->setText("7");
  // A simulated mouse press and release, unlike click(), goes through Qt's focus handling as a
  // user's click does, so this covers leaving the field for Cancel.
  QTest::mouseClick(clockDlg->Controls().button(CSystemClockDlg::IDC_CANCEL), Qt::LeftButton);
  EXPECT_EQ(Field(CSystemClock::MINUTE)->text(), "7");
  EXPECT_FALSE(clockDlg->isVisible());
  EXPECT_EQ(clockDlg->Result(), ID_CANCEL);
  EXPECT_TRUE(gui.boxes.empty());
  EXPECT_EQ(sim.ClockWrites(), 0);
}

TEST_F(SettingsDlgTest, SaveWritesTheClockAndTheAcknowledgementEndsTheDialog) {
  OpenClock();
  const char* const typed[] = {"1", "1", "1", "12", "30", "0"};
  for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f)
    Field(f)->setText(typed[f]);
  clockDlg->Controls().button(CSystemClockDlg::IDC_SAVE)->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !clockDlg->isVisible(); }, 20000));
  EXPECT_EQ(clockDlg->Result(), ID_OK);
  // 12:30 is sent as hour 0 with a last byte of 1: the exchange counts 0 to 11 in each half of the
  // day. The numbers are plain binary, 30 being decimal 30.
  EXPECT_EQ(sim.ClockBytes(), (CSimClock::Bytes{1, 1, 1, 1, 0, 30, 0, 1}));
  ASSERT_EQ(gui.boxes.size(), 2u);
  EXPECT_EQ(gui.boxes[1], "12:30:00  Monday, January 01, '01\n<10302>");
}

TEST_F(SettingsDlgTest, AnErrorAnswerDisablesSaveAndCancelStillCloses) {
  // Must be set before the dialog opens, because opening it sends the request that is to get the
  // error answer.
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 2);
  OpenClock();
  EXPECT_FALSE(clockDlg->Controls().button(CSystemClockDlg::IDC_SAVE)->isEnabled());
  // The frame's own notice of the error answer comes beside the dialog's.
  EXPECT_THAT(gui.boxes, ::testing::Contains(std::string("<31017>: <31003>")));
  clockDlg->Controls().button(CSystemClockDlg::IDC_CANCEL)->click();
  EXPECT_EQ(clockDlg->Result(), ID_CANCEL);
}

} // namespace
