// The clock IC dialog offscreen: its texts with and without the language sections, the fields
// of a packed time and of the PC's time, the weekday as the date changes, the checks on OK, and
// how Enter, Escape and the close box end it.
#include "maintenance/diagnostics/ui/ClockIcDlg.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

using namespace zbtest;

// Keeps the text of each message box instead of showing it and answers OK at once, so a refused
// field cannot block the test. The tests compare the whole vector, which pins the number and order
// of boxes as well as their wording.
class Boxes : public RecordingBridge {
public:
  int MessageBox(const std::string& text, MsgIcon, int) override {
    boxes.push_back(text);
    return ID_OK;
  }
  std::vector<std::string> boxes;
};

// Installs a frame state, a recording bridge and a numbered message source for each test. A
// message then starts with its number, as in "<10701>", so the expectations do not depend on the
// wording of the message table.
class ClockIcDlgTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetFrameState(&frame);
    SetUiBridge(&ui);
    SetMessageTextSource(&NumberedMessage);
  }
  // The pointers set in SetUp lead to members of this fixture, so they are withdrawn here, before
  // those members are destroyed.
  void TearDown() override {
    SetMessageTextSource(nullptr);
    SetUiBridge(nullptr);
    SetFrameState(nullptr);
  }
  // The ASSERT leaves only this helper when loading fails; the calling test goes on and then fails
  // on the texts.
  void LoadSections(const std::string& text) {
    ASSERT_EQ(0, frame.LoadLanguageFile(dir.write("Lang.LNG", text)));
  }
  // setText emits textChanged, so whatever the dialog hangs on a change of the field, such as the
  // weekday, runs before this returns.
  static void Type(CClockIcDlg& dlg, int id, const char* text) {
    dlg.Controls().lineEdit(id)->setText(QString::fromUtf8(text));
  }
  static std::string Text(CClockIcDlg& dlg, int id) {
    return dlg.Controls().controlText(id).toStdString();
  }
  // Presses OK; true when the dialog ended with OK.
  static bool PressOk(CClockIcDlg& dlg) {
    // A refused OK leaves the result alone, so it is first set to Rejected; an acceptance left
    // from earlier cannot pass for a new one.
    dlg.setResult(QDialog::Rejected);
    dlg.Controls().button(1)->click();
    return dlg.result() == QDialog::Accepted;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  WithQtApp m_app;
  TempFolder dir;
  CFrameState frame;
  Boxes ui;
};

// Months count from 0 in the packed fields, so month 11 is December, the last of the twelve list
// entries. The date is also the last day the year range accepts.
TEST_F(ClockIcDlgTest, TheTemplateTextsStayWithoutTheSections) {
  CClockIcDlg dlg(PackClockIcTime({31, 11, 2098, 23, 59, 58}));
  dlg.OnInitDialog();
  EXPECT_EQ("Clock IC Time Setting", dlg.windowTitle().toStdString());
  EXPECT_EQ("Minutes", Text(dlg, 1295));
  EXPECT_EQ("Cancel", Text(dlg, 2));
  QComboBox* months = dlg.Controls().comboBox(CClockIcDlg::IDC_MONTH);
  ASSERT_EQ(12, months->count());
  EXPECT_EQ("January", months->itemText(0).toStdString());
  EXPECT_EQ("December", months->currentText().toStdString());
  EXPECT_EQ("31", Text(dlg, CClockIcDlg::IDC_DAY));
  EXPECT_EQ("2098", Text(dlg, CClockIcDlg::IDC_YEAR));
  EXPECT_EQ("23", Text(dlg, CClockIcDlg::IDC_HOUR));
  EXPECT_EQ("59", Text(dlg, CClockIcDlg::IDC_MINUTE));
  EXPECT_EQ("58", Text(dlg, CClockIcDlg::IDC_SECOND));
  EXPECT_EQ("Wednesday", Text(dlg, CClockIcDlg::IDC_WEEKDAY));
}

TEST_F(ClockIcDlgTest, TextsComeFromTheSections) {
  // Once a section is loaded it supplies the texts alone: a key it lacks gives an empty text, not
  // the template's English one. Only January is named here, so list entry 1 is empty.
  LoadSections("BEGIN\tClockIC\r\n\tTitle\t\"Uhr\"\r\n\tDay\t\"Tag\"\r\n\tYear\t\"Jahr\"\r\n"
               "END\r\nBEGIN\tWeekName\r\n\tSaturday\t\"Samstag\"\r\nEND\r\n"
               "BEGIN\tMonthName\r\n\tJanuary\t\"Januar\"\r\nEND\r\n");
  CClockIcDlg dlg(PackClockIcTime({1, 0, 2000, 0, 0, 1}));
  dlg.OnInitDialog();
  EXPECT_EQ("Uhr", dlg.windowTitle().toStdString());
  EXPECT_EQ("Tag", Text(dlg, 1290));
  EXPECT_EQ("", Text(dlg, 1291)) << "a missing key gives an empty text";
  EXPECT_EQ("", Text(dlg, 1));
  EXPECT_EQ("Januar", dlg.Controls().comboBox(CClockIcDlg::IDC_MONTH)->itemText(0).toStdString());
  EXPECT_EQ("", dlg.Controls().comboBox(CClockIcDlg::IDC_MONTH)->itemText(1).toStdString());
  EXPECT_EQ("Samstag", Text(dlg, CClockIcDlg::IDC_WEEKDAY));
  // The label of a refused field is the section's value.
  Type(dlg, CClockIcDlg::IDC_YEAR, "2099");
  EXPECT_FALSE(PressOk(dlg));
  // The box joins the message number, a line break, the field's label and its range. The label
  // follows the language section, hence "Jahr" where the template would give "Year".
  EXPECT_EQ(std::vector<std::string>{"<10701>\nJahr (1999 - 2098)"}, ui.boxes);
}

TEST_F(ClockIcDlgTest, PackedZeroOpensWithThePcsTime) {
  // The dialog reads the PC's time while it is constructed. Only when the second is the same
  // before and after is it certain which time it read; otherwise the attempt is repeated, at most
  // three times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    CClockIcDlg dlg(0);
    const std::time_t after = std::time(nullptr);
    if (before != after)
      continue; // the second changed meanwhile
    std::tm local{};
    localtime_r(&before, &local);
    const ClockIcFields& f = dlg.Fields();
    // tm_year counts from 1900, while tm_mon counts from 0 just as the month field does, so only
    // the year is converted.
    EXPECT_EQ(local.tm_year + 1900, f.year);
    EXPECT_EQ(local.tm_mon, f.month);
    EXPECT_EQ(local.tm_mday, f.day);
    EXPECT_EQ(local.tm_hour, f.hour);
    EXPECT_EQ(local.tm_min, f.minute);
    EXPECT_EQ(local.tm_sec, f.second);
    EXPECT_EQ(local.tm_wday, dlg.Weekday());
    return;
  }
  FAIL() << "the clock never held still for a second";
}

// 31 January becomes 31 February, which does not exist, so the weekday turns to dashes. Day 29
// makes it valid again because 2024 is a leap year, and 2023 makes it invalid once more.
TEST_F(ClockIcDlgTest, TheWeekdayFollowsTheDate) {
  CClockIcDlg dlg(PackClockIcTime({31, 0, 2024, 8, 0, 0}));
  dlg.OnInitDialog();
  EXPECT_EQ("Wednesday", Text(dlg, CClockIcDlg::IDC_WEEKDAY));
  dlg.Controls().comboBox(CClockIcDlg::IDC_MONTH)->setCurrentIndex(1);
  EXPECT_EQ("--------", Text(dlg, CClockIcDlg::IDC_WEEKDAY));
  EXPECT_EQ(CClockIcDlg::kNoWeekday, dlg.Weekday());
  Type(dlg, CClockIcDlg::IDC_DAY, "29");
  EXPECT_EQ("Thursday", Text(dlg, CClockIcDlg::IDC_WEEKDAY));
  Type(dlg, CClockIcDlg::IDC_YEAR, "2023");
  EXPECT_EQ("--------", Text(dlg, CClockIcDlg::IDC_WEEKDAY));
}

TEST_F(ClockIcDlgTest, OkChecksTheFieldsInOrder) {
  struct Case {
    const char* field;
    int id;
    const char* text;
    const char* box; // nullptr: accepted
  };
  // Each case spoils one field of a valid time, mostly by one step beyond its range. The last
  // shows that blanks and a plus sign around a number are accepted.
  const Case cases[] = {
      {"year", CClockIcDlg::IDC_YEAR, "2099", "<10701>\nYear (1999 - 2098)"},
      {"year", CClockIcDlg::IDC_YEAR, "1998", "<10701>\nYear (1999 - 2098)"},
      {"day", CClockIcDlg::IDC_DAY, "29", "<10701>\nDay (1 - 28)"}, // February 2097
      {"hour", CClockIcDlg::IDC_HOUR, "24", "<10701>\nHour (0 - 23)"},
      {"minute", CClockIcDlg::IDC_MINUTE, "60", "<10701>\nMinutes (0 - 59)"},
      {"second", CClockIcDlg::IDC_SECOND, "-1", "<10701>\nSecond (0 - 59)"},
      {"second", CClockIcDlg::IDC_SECOND, "x", "Enter an integer."},
      {"day", CClockIcDlg::IDC_DAY, " +28 ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    ui.boxes.clear();
    // A new dialog for each case keeps one refused text from reaching the next. 2097 is no leap
    // year, so February ends at 28 and the day 29 is refused.
    CClockIcDlg dlg(PackClockIcTime({28, 1, 2097, 10, 20, 30}));
    dlg.OnInitDialog();
    dlg.show();
    Type(dlg, c.id, c.text);
    EXPECT_EQ(c.box == nullptr, PressOk(dlg));
    EXPECT_EQ(c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}, ui.boxes);
    // A refusal must leave the dialog open with the focus on the faulty field, ready for
    // correction.
    if (c.box) {
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_EQ(dlg.Controls().control(c.id), dlg.focusWidget());
    }
  }
  // The first fault stops the checks: a refused year before a day that is no number.
  ui.boxes.clear();
  CClockIcDlg dlg(PackClockIcTime({28, 1, 2097, 10, 20, 30}));
  dlg.OnInitDialog();
  Type(dlg, CClockIcDlg::IDC_YEAR, "2099");
  Type(dlg, CClockIcDlg::IDC_DAY, "x");
  EXPECT_FALSE(PressOk(dlg));
  // Exactly one box is expected although the day is wrong too, which shows that the year is
  // checked before the day.
  EXPECT_EQ(std::vector<std::string>{"<10701>\nYear (1999 - 2098)"}, ui.boxes);
}

TEST_F(ClockIcDlgTest, OkHandsBackThePackedTimeAndTheFields) {
  CClockIcDlg dlg(PackClockIcTime({1, 0, 2000, 0, 0, 5}));
  dlg.OnInitDialog();
  // The month, day, year and hour are changed while minute 0 and second 5 stay, so the packed
  // result must combine edited and untouched fields. 2096 is a leap year, which makes 29 February
  // valid.
  dlg.Controls().comboBox(CClockIcDlg::IDC_MONTH)->setCurrentIndex(1);
  Type(dlg, CClockIcDlg::IDC_DAY, "29");
  Type(dlg, CClockIcDlg::IDC_YEAR, "2096");
  Type(dlg, CClockIcDlg::IDC_HOUR, "13");
  ASSERT_TRUE(PressOk(dlg));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(PackClockIcTime({29, 1, 2096, 13, 0, 5}), dlg.GetPackedTime());
  EXPECT_EQ(3, dlg.Weekday()); // 29 February 2096 is a Wednesday
  EXPECT_EQ("Wednesday", dlg.WeekdayText());
}

// Enter presses OK, whose checks pass here; Escape and the close box cancel.
TEST_F(ClockIcDlgTest, EnterAcceptsEscapeAndTheCloseBoxCancel) {
  const struct {
    const char* name;
    std::function<void(CClockIcDlg&)> press;
    int result;
  } cases[] = {
      {"Enter", [](CClockIcDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }, ID_OK},
      {"Escape", [](CClockIcDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, ID_CANCEL},
      {"close box", [](CClockIcDlg& d) { d.close(); }, ID_CANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CClockIcDlg dlg(PackClockIcTime({28, 1, 2097, 10, 20, 30}));
    dlg.OnInitDialog();
    dlg.show();
    c.press(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.Ended());
    // Result() gives the ID_OK or ID_CANCEL code the dialog ended with, unlike PressOk, which
    // looks at Qt's own result.
    EXPECT_EQ(dlg.Result(), c.result);
  }
  // The boxes are not cleared between the cases, so this covers all three ways of ending.
  EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
