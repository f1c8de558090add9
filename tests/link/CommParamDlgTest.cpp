// The port settings dialog against the simulated exchange on pseudo-terminals: its lists and
// texts, OK opening the chosen port with the chosen line settings, saved values the lists lack,
// and the hidden access code that runs the emergency download (a stand-in registered under its
// class name) on a fast clock.
#include "link/ui/CommParamDlg.h"

#include "link/CommParam.h"
#include "platform/core/Secrets.h"
#include "shell/DialogRegistry.h"
#include "shell/ServiceCode.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <termios.h>

using zbtest::TempFolder;

namespace {

// The code the shipped installation values hold the hash of.
const char kShippedCode[] = "HGASLB847";

// The defaults double as the "no line" value: LineOf returns them untouched when there is no open
// port to read, so a comparison with a real setting fails instead of matching by accident.
struct Line {
  speed_t speed = 0;
  int dataBits = 0;
  bool twoStopBits = false;
  char parity = '?'; // 'N', 'O', 'E', 'M', 'S'

  bool operator==(const Line&) const = default;
};

// The line settings of a link: speed and stop bits as the driver holds them; data bits and
// parity as the link set them (a pseudo-terminal's driver always reports 8 bits, no parity).
Line LineOf(const CCommLink* link) {
  Line line;
  termios t{};
  // The order of the tests matters: the pointer is checked before it is used, and the descriptor
  // before it is handed to tcgetattr.
  if (link == nullptr || link->Fd() < 0 || tcgetattr(link->Fd(), &t) != 0)
    return line;
  line.speed = cfgetospeed(&t);
  line.twoStopBits = (t.c_cflag & CSTOPB) != 0;
  line.dataBits = link->ActiveLineSettings().dataBits;
  // The parity code is an index into the letters: 2 gives 'E'. The clamp keeps the index inside
  // the string, so an unknown code such as 7 becomes 5 and gives '?'.
  line.parity = "NOEMS?"[std::min(std::max(link->ActiveLineSettings().parity, 0), 5)];
  return line;
}

// GoogleTest prints a failed comparison through this. The speed appears as the termios constant,
// which need not equal the number of bits per second.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << l.speed << " " << l.dataBits << l.parity << (l.twoStopBits ? 2 : 1);
}

// The speeds are termios constants because LineOf takes its speed from cfgetospeed.
const Line kLine9600_8N1{B9600, 8, false, 'N'};
const Line kLine4800_7E2{B4800, 7, true, 'E'};

// The settings as raw stored codes, not as list positions. For example {1, 4800, 7, 2, 2, 1} means
// COM2, 4800 bit/s, 7 data bits, two stop bits (code 2), even parity (code 2) and CR.
struct Saved {
  int port = -1, speed = -1, dbits = -1, sbits = -1, parity = -1, crcode = -1;
  bool operator==(const Saved&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Saved& s) {
  return os << s.port << "," << s.speed << "," << s.dbits << "," << s.sbits << "," << s.parity
            << "," << s.crcode;
}

// The port settings of profile section "CommParam".
Saved ProfileSaved() {
  // No list holds the value -1, so a key that is missing from the profile cannot pass for a valid
  // code such as port 0.
  auto get = [](const char* key) { return zb::profile().getInt("CommParam", key, -1); };
  return {get("port"), get("speed"), get("dbits"), get("sbits"), get("parity"), get("crcode")};
}

// Reads the settings through the link's own accessor, so that a test can check that it agrees with
// what ProfileSaved finds in the profile.
Saved LinkSaved() {
  Saved s;
  GetCommParam(s.port, s.speed, s.dbits, s.sbits, s.parity, s.crcode);
  return s;
}

// What the stand-in emergency download dialog saw while it ran.
struct DownloadSeen {
  int runs = 0;
  int lockCount = -1;
  bool parentStillOpen = false;
  bool ranModally = false;
  Line line;
  Saved saved;
  std::string devicePath;
};

class CommParamDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // The installation's value of the service code, as zbinstall merges it.
    zb::Profile shipped(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
    // Typed keys are checked against the hash stored here, so a test can install another code by
    // overwriting this entry after SetUp.
    zb::profile().writeString(kServiceCodeSection, kServiceCodeKey,
                              shipped.getString(kServiceCodeSection, kServiceCodeKey));
  }
  void TearDown() override {
    dlg.reset();
    RegisterDialogClass(kEmergencyDownloadClass, nullptr);
    sim2.Stop();
    FrameFixture::TearDown();
  }

  // The shipped language file's sections.
  void LoadShippedTexts() {
    ASSERT_EQ(
        frame.LoadLanguageFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/English.LNG"), 0);
  }
  // COM2 names a second simulated exchange.
  void StartCom2() {
    // A failed ASSERT leaves only this helper, not the calling test. The device path is written
    // after a successful start, and tests call this before Open so that the port list shows that
    // path.
    ASSERT_EQ(sim2.Start(), 0);
    zb::profile().writeString("CommDevices", "COM2", sim2.DevicePath());
  }
  // The dialog, initialised and shown, without a modal loop of its own.
  void Open() {
    // Calling this again replaces the dialog: the new one is constructed before the old one is
    // destroyed. Since show() returns at once, the test keeps control and can click and then read
    // Result().
    dlg = std::make_unique<CCommParamDlg>();
    dlg->OnInitDialog();
    dlg->show();
  }
  // Selects the items of the lists, in CommParamList order.
  void Choose(std::initializer_list<int> indexes) {
    // The numbers are positions in each list, not stored codes. Giving fewer than six leaves the
    // remaining lists as they are.
    int list = 0;
    for (int index : indexes)
      dlg->List(list++)->setCurrentIndex(index);
  }
  // Position 5 of the speeds is 4800, position 0 of the data bits is 7, and position 1 of the stop
  // bits is "2", which is stored as code 2. After OK the profile therefore holds {1, 4800, 7, 2,
  // 2, 1}.
  void ChooseCom2At4800_7E2_CR() { Choose({1, 5, 0, 1, 2, 1}); }
  QString Shown(int list) const { return dlg->List(list)->currentText(); }

  // A stand-in for the emergency download dialog: a modal dialog that records what it finds and
  // closes itself.
  void RegisterStandIn() {
    RegisterDialogClass(kEmergencyDownloadClass, [this] {
      QDialog standIn;
      QTimer::singleShot(0, &standIn, [this, &standIn] {
        ++seen.runs;
        CCommLink* link = CurrentCommLink();
        seen.lockCount = link ? link->LockCount() : -1;
        seen.line = LineOf(link);
        seen.devicePath = link ? link->DevicePath() : "";
        // Taken during the run because the settings differ then: the dialog writes the lists'
        // settings back once the download has ended.
        seen.saved = ProfileSaved();
        seen.parentStillOpen = dlg && dlg->isVisible();
        seen.ranModally = QApplication::activeModalWidget() == &standIn;
        standIn.accept();
      });
      standIn.setModal(true);
      return standIn.exec() == QDialog::Accepted ? ID_OK : ID_CANCEL;
    });
  }
  // Waits (on the fast clock) until the pause has cleared the typed keys.
  bool WaitForPause() {
    // The wait processes events, so the dialog can act on its pause meanwhile. The limit of 5000
    // ms is real time, not the fast clock. With no keys typed it returns true at once, and on a
    // timeout it returns false, which callers must assert.
    return QTest::qWaitFor([&] { return dlg->Keys().Typed().empty(); }, 5000);
  }

  // Declared before dlg, so it is constructed earlier and destroyed later: Qt widgets need the
  // application object for as long as they live.
  zbtest::WithQtApp m_app;
  CZbSim sim2;
  std::unique_ptr<CCommParamDlg> dlg;
  DownloadSeen seen;
};

// --- The value lists, as the dialog's design gives them -------------------------------------

struct ListRow {
  const char* name;
  int list;
  // The three vectors run in parallel and must have equal lengths: the test compares the item
  // count with values alone and then uses the same index in all of them.
  std::vector<std::string> texts;
  std::vector<std::string> keys; // "" where the item has no language key
  std::vector<int> values;
};

void PrintTo(const ListRow& row, std::ostream* os) {
  *os << row.name;
}

// Position and value are different things here. Stop bits show it best: position 1 has the value
// 2, because 1 is the code for one and a half, which the list does not offer.
const ListRow kListRows[] = {
    {.name = "port: COM1 to COM4 are indexes 0 to 3",
     .list = COMM_LIST_PORT,
     .texts = {"COM1", "COM2", "COM3", "COM4"},
     .keys = {"COM1", "COM2", "COM3", "COM4"},
     .values = {0, 1, 2, 3}},
    {.name = "speed: 150 to 9600 bit/s",
     .list = COMM_LIST_SPEED,
     .texts = {"150", "300", "600", "1200", "2400", "4800", "9600"},
     .keys = {"", "", "", "", "", "", ""},
     .values = {150, 300, 600, 1200, 2400, 4800, 9600}},
    {.name = "data bits: 7 and 8",
     .list = COMM_LIST_DBITS,
     .texts = {"7", "8"},
     .keys = {"", ""},
     .values = {7, 8}},
    {.name = "stop bits: codes 0 and 2 for one and two",
     .list = COMM_LIST_SBITS,
     .texts = {"1", "2"},
     .keys = {"", ""},
     .values = {0, 2}},
    {.name = "parity: none, odd, even, mark, space are 0 to 4",
     .list = COMM_LIST_PARITY,
     .texts = {"None", "Odd", "Even", "Mark", "Space"},
     .keys = {"Parity_None", "Parity_Odd", "Parity_Even", "Parity_Mark", "Parity_Space"},
     .values = {0, 1, 2, 3, 4}},
    {.name = "newline: CR+LF 0 and CR 1",
     .list = COMM_LIST_NEWLINE,
     .texts = {"CR+LF", "CR"},
     .keys = {"NewLine_CRLF", "NewLine_CR"},
     .values = {0, 1}},
};

class CommParamListTest : public CommParamDlgTest, public ::testing::WithParamInterface<ListRow> {};

TEST_P(CommParamListTest, ItemsTextsKeysAndValuesInOrder) {
  const ListRow& row = GetParam();
  const auto items = CommParamItems(row.list);
  // Must end the test on a mismatch, since the loop below indexes the row's vectors by item
  // number.
  ASSERT_EQ(items.size(), row.values.size());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].text, row.texts[i]) << i;
    // Items without a language key may hold a null pointer, which must not be turned into a
    // string, so it is compared as "".
    EXPECT_EQ(items[i].key ? items[i].key : "", row.keys[i]) << i;
    EXPECT_EQ(items[i].value, row.values[i]) << i;
    // The lookup is the inverse of the list: the value 4800 has to lead back to position 5.
    EXPECT_EQ(FindCommParamItem(row.list, row.values[i]), static_cast<int>(i));
  }

  // The dialog shows them in that order, with the shipped texts; ports with their device path.
  LoadShippedTexts();
  const CLngSection* section = frame.FindLngSection("ParameterSet");
  ASSERT_NE(section, nullptr);
  Open();
  QComboBox* box = dlg->List(row.list);
  ASSERT_EQ(box->count(), static_cast<int>(row.values.size()));
  for (int i = 0; i < box->count(); ++i) {
    std::string text = row.texts[i];
    if (!row.keys[i].empty()) {
      // The fallback text matches no item, so a key missing from the shipped file fails here with
      // a readable message.
      EXPECT_EQ(section->GetValue(row.keys[i], "(missing)"), row.texts[i])
          << "the shipped key " << row.keys[i];
    }
    // The language file supplies only the port's name; the device path is added after it in
    // brackets.
    if (row.list == COMM_LIST_PORT)
      text += " (" + CommDevicePath(i) + ")";
    EXPECT_EQ(box->itemText(i).toStdString(), text);
    EXPECT_EQ(box->itemData(i).toInt(), row.values[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, CommParamListTest, ::testing::ValuesIn(kListRows),
                         zbtest::CaseName());

// The result -1 for an unlisted value is also QComboBox's index for "no selection", which is the
// state CommParamUnlistedTest expects of the list.
TEST_F(CommParamDlgTest, OutsideTheRangeThereIsNoList) {
  EXPECT_TRUE(CommParamItems(COMM_LIST_COUNT).empty());
  EXPECT_EQ(FindCommParamItem(COMM_LIST_SPEED, 19200), -1);
}

// --- Texts -----------------------------------------------------------------------------------

TEST_F(CommParamDlgTest, TheDialogHasItsOwnClass) {
  Open();
  // The meta-object names the nearest class that has Q_OBJECT, so without that macro in the dialog
  // this would give the name of its base class.
  EXPECT_STREQ(dlg->metaObject()->className(), "CCommParamDlg");
}

TEST_F(CommParamDlgTest, TextsComeFromTheSectionAMissingKeyIsBlankAndItemsKeepTheirNames) {
  // Without the section: the template's texts.
  Open();
  EXPECT_EQ(dlg->windowTitle(), "comm param");
  EXPECT_EQ(dlg->Controls().controlText(CCommParamDlg::IDC_PORT_LABEL), "Port");
  EXPECT_EQ(dlg->Controls().controlText(CCommParamDlg::IDC_SBITS_LABEL), "Stop bits");
  EXPECT_EQ(dlg->Controls().controlText(CCommParamDlg::IDC_CANCEL), "Cancel");
  EXPECT_EQ(dlg->List(COMM_LIST_PARITY)->itemText(4), "Space");

  TempFolder folder;
  // The section is deliberately incomplete. It has no text for the port label, OK, COM1 or mark
  // parity, which separates the two rules checked below: a label without a key goes blank, while a
  // list item without one keeps its built-in name.
  ASSERT_EQ(frame.LoadLanguageFile(folder.write("German.LNG", "BEGIN\tParameterSet\r\n"
                                                              "\tTitle\t\"Anschluss\"\r\n"
                                                              "\tSpeed\t\"Tempo\"\r\n"
                                                              "\tCOM2\t\"Zweiter\"\r\n"
                                                              "\tParity_Even\t\"Gerade\"\r\n"
                                                              "\tNewLine_CR\t\"Nur CR\"\r\n"
                                                              "END\r\n")),
            0);
  Open();
  EXPECT_EQ(dlg->windowTitle(), "Anschluss");
  EXPECT_EQ(dlg->Controls().controlText(CCommParamDlg::IDC_SPEED_LABEL), "Tempo");
  EXPECT_EQ(dlg->Controls().controlText(CCommParamDlg::IDC_PORT_LABEL), "");
  EXPECT_EQ(dlg->Controls().controlText(CCommParamDlg::IDC_OK), "");
  EXPECT_EQ(dlg->List(COMM_LIST_PORT)->itemText(0).toStdString(),
            "COM1 (" + CommDevicePath(0) + ")");
  EXPECT_EQ(dlg->List(COMM_LIST_PORT)->itemText(1).toStdString(),
            "Zweiter (" + CommDevicePath(1) + ")");
  EXPECT_EQ(dlg->List(COMM_LIST_PARITY)->itemText(2), "Gerade");
  EXPECT_EQ(dlg->List(COMM_LIST_PARITY)->itemText(3), "Mark");
  EXPECT_EQ(dlg->List(COMM_LIST_NEWLINE)->itemText(1), "Nur CR");
}

TEST_F(CommParamDlgTest, ShippedTextsAndPicture) {
  LoadShippedTexts();
  StartCom2();
  Open();
  EXPECT_EQ(dlg->windowTitle(), "Port Settings");
  EXPECT_EQ(dlg->Controls().controlText(CCommParamDlg::IDC_DBITS_LABEL), "Data Bits");
  EXPECT_EQ(dlg->Controls().controlText(CCommParamDlg::IDC_OK), "OK");
  EXPECT_EQ(dlg->List(COMM_LIST_PORT)->itemText(1).toStdString(),
            "COM2 (" + sim2.DevicePath() + ")");

  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  // QPixmap::save does not create folders, and an existing folder is no error here. Only the
  // saving is checked, not what the picture shows.
  std::filesystem::create_directories(out);
  // Lets pending layout and paint events run before the dialog is drawn into the picture.
  QApplication::processEvents();
  EXPECT_TRUE(dlg->grab().save(QString::fromStdString((out / "CCommParamDlg.png").string())));
}

// --- Saved settings and OK -------------------------------------------------------------------

TEST_F(CommParamDlgTest, AFirstRunShowsTheDefaultsAndWritesThem) {
  // Without this, a link left from the set-up could satisfy the last check, which is meant to show
  // that the dialog itself opens the port.
  DeleteCommLink();
  for (const char* key : {"port", "speed", "dbits", "sbits", "parity", "crcode"})
    zb::profile().writeString("CommParam", key, "");
  Open();
  EXPECT_EQ(Shown(COMM_LIST_PORT).toStdString(), "COM1 (" + sim.DevicePath() + ")");
  EXPECT_EQ(Shown(COMM_LIST_SPEED), "9600");
  EXPECT_EQ(Shown(COMM_LIST_DBITS), "8");
  EXPECT_EQ(Shown(COMM_LIST_SBITS), "1");
  EXPECT_EQ(Shown(COMM_LIST_PARITY), "None");
  EXPECT_EQ(Shown(COMM_LIST_NEWLINE), "CR+LF");
  // No button has been pressed: opening the dialog is enough to write the defaults.
  EXPECT_EQ(ProfileSaved(), (Saved{0, 9600, 8, 0, 0, 0}));
  EXPECT_NE(CurrentCommLink(), nullptr) << "opening the dialog opens the port";
}

TEST_F(CommParamDlgTest, OkStoresTheChosenValuesAndOpensThatPortWithThem) {
  StartCom2();
  Open();
  // The first port's opening must be counted before another port is chosen. Otherwise the final
  // count of 1 could not tell a single opening from one that is still on its way.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim.DtrRises() == 1; }, 5000)) << "COM1 opened";
  ChooseCom2At4800_7E2_CR();
  dlg->Controls().button(CCommParamDlg::IDC_OK)->click();
  EXPECT_EQ(dlg->Result(), ID_OK);
  EXPECT_FALSE(dlg->isVisible());

  EXPECT_EQ(ProfileSaved(), (Saved{1, 4800, 7, 2, 2, 1}));
  EXPECT_EQ(LinkSaved(), (Saved{1, 4800, 7, 2, 2, 1}));
  CCommLink* link = CurrentCommLink();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->DevicePath(), sim2.DevicePath());
  EXPECT_EQ(LineOf(link), kLine4800_7E2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return sim2.DtrRises() == 1; }, 5000));
  EXPECT_EQ(sim.DtrRises(), 1);
}

TEST_F(CommParamDlgTest, CancelStoresNothing) {
  // These values differ both from the defaults and from the choices made below, so a cancel that
  // wrote either set would be noticed.
  SaveCommParam(0, 2400, 8, 0, 1, 0);
  Open();
  ChooseCom2At4800_7E2_CR();
  dlg->Controls().button(CCommParamDlg::IDC_CANCEL)->click();
  EXPECT_EQ(dlg->Result(), ID_CANCEL);
  EXPECT_EQ(ProfileSaved(), (Saved{0, 2400, 8, 0, 1, 0}));
}

TEST_F(CommParamDlgTest, CancelLeavesNoPortOpenThatWasNotOpen) {
  DeleteCommLink();
  Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim.DtrRises() == 1; }, 5000)) << "COM1 opened";
  dlg->Controls().button(CCommParamDlg::IDC_CANCEL)->click();
  EXPECT_EQ(CurrentCommLink(), nullptr) << "the port stays open";
  // The next connection opens the device that COM1 names now: here one that does not exist.
  const std::string gone = "/nonexistent/zb470pc-test-port";
  // Renaming COM1 shows whether the old link was really dropped: a link that had been kept would
  // still report the simulated exchange's path.
  zb::profile().writeString("CommDevices", "COM1", gone);
  CCommLink* link = GetCommLink(LINK_SERIAL, -1);
  // A link object is expected even though its device does not exist; it still reports the path it
  // was meant to open.
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->DevicePath(), gone);
}

TEST_F(CommParamDlgTest, CancelKeepsAPortThatWasOpen) {
  CCommLink* before = Link();
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim.DtrRises() == 1; }, 5000)) << "COM1 opened";
  Open();
  dlg->Controls().button(CCommParamDlg::IDC_CANCEL)->click();
  // The pointer alone would not prove much, because a new link could land at the same address. The
  // unchanged DTR count shows that the port was not opened a second time.
  EXPECT_EQ(CurrentCommLink(), before);
  EXPECT_EQ(sim.DtrRises(), 1);
}

// A saved value that its list lacks (written by hand) leaves the list without a selection, and
// OK keeps it while storing the other lists' choices.
struct UnlistedRow {
  const char* name;
  int list;
  const char* key;
  int value;
};

void PrintTo(const UnlistedRow& row, std::ostream* os) {
  *os << row.name;
}

// Each value is absent from its list in kListRows. The stop bits code 1 even lies between the two
// listed codes, 0 and 2.
const UnlistedRow kUnlistedRows[] = {
    {"a speed of 19200", COMM_LIST_SPEED, "speed", 19200},
    {"6 data bits", COMM_LIST_DBITS, "dbits", 6},
    {"one and a half stop bits", COMM_LIST_SBITS, "sbits", 1},
    {"parity code 7", COMM_LIST_PARITY, "parity", 7},
    {"newline code 2", COMM_LIST_NEWLINE, "crcode", 2},
};

class CommParamUnlistedTest : public CommParamDlgTest,
                              public ::testing::WithParamInterface<UnlistedRow> {};

TEST_P(CommParamUnlistedTest, LeavesTheListEmptyAndOkKeepsIt) {
  const UnlistedRow& row = GetParam();
  DeleteCommLink();
  zb::profile().writeInt("CommParam", row.key, row.value);
  Open();
  EXPECT_EQ(dlg->List(row.list)->currentIndex(), -1);
  EXPECT_EQ(Shown(row.list), "");
  // Another list changes meanwhile: its choice is stored, the unlisted value stays.
  const int other = row.list == COMM_LIST_NEWLINE ? COMM_LIST_PARITY : COMM_LIST_NEWLINE;
  // Position 1 has the code 1 in both possible lists, CR for the newline and odd for parity, which
  // is why one expected value serves every row at the end.
  dlg->List(other)->setCurrentIndex(1);
  dlg->OnOK();
  EXPECT_EQ(dlg->Result(), ID_OK);
  EXPECT_EQ(zb::profile().getInt("CommParam", row.key, -1), row.value);
  EXPECT_EQ(zb::profile().getInt("CommParam", other == COMM_LIST_NEWLINE ? "crcode" : "parity", -1),
            1);
}

INSTANTIATE_TEST_SUITE_P(Saved, CommParamUnlistedTest, ::testing::ValuesIn(kUnlistedRows),
                         zbtest::CaseName());

// --- The hidden access code ------------------------------------------------------------------

TEST_F(CommParamDlgTest, TheCodeRunsTheDownloadAt9600_8N1ThenTheListsSettingsAndOk) {
  RegisterStandIn();
  Fast();
  StartCom2();
  Open();
  // The choices differ from 9600 8N1 in speed, data bits, stop bits and parity, so the stages can
  // be told apart: {1, 9600, 8, 0, 0, 0} while the download runs and {1, 4800, 7, 2, 2, 1} after
  // it. The port stays the chosen one throughout.
  ChooseCom2At4800_7E2_CR();
  // Typed into three controls in turn; a key that a control leaves to the dialog counts once.
  QTest::keyClicks(dlg->List(COMM_LIST_PORT), "HGA");
  QTest::keyClicks(dlg->Controls().button(CCommParamDlg::IDC_OK), "SLB");
  QTest::keyClicks(dlg.get(), "847");
  // A key seen by both a control and the dialog would make this longer than nine characters.
  EXPECT_EQ(dlg->Keys().Typed(), "HGASLB847");
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.runs > 0 && !dlg->isVisible(); }, 5000));

  EXPECT_EQ(seen.runs, 1);
  EXPECT_TRUE(seen.ranModally);
  EXPECT_TRUE(seen.parentStillOpen);
  EXPECT_GE(seen.lockCount, 1) << "the mailbox is locked while it runs";
  EXPECT_EQ(seen.line, kLine9600_8N1);
  EXPECT_EQ(seen.devicePath, sim2.DevicePath()) << "on the chosen port";
  EXPECT_EQ(seen.saved, (Saved{1, 9600, 8, 0, 0, 0}));

  EXPECT_EQ(dlg->Result(), ID_OK);
  EXPECT_EQ(ProfileSaved(), (Saved{1, 4800, 7, 2, 2, 1})) << "the lists' settings again";
  CCommLink* link = CurrentCommLink();
  ASSERT_NE(link, nullptr);
  // The lock held during the download must be released again.
  EXPECT_EQ(link->LockCount(), 0);
  EXPECT_EQ(LineOf(link), kLine4800_7E2);
  EXPECT_EQ(link->DevicePath(), sim2.DevicePath());
}

TEST_F(CommParamDlgTest, TheCodeTypedIntoADroppedListCounts) {
  RegisterStandIn();
  Fast();
  Open();
  QComboBox* ports = dlg->List(COMM_LIST_PORT);
  ports->showPopup();
  // A dropped list has its own view in a popup window, so these keys arrive by another route than
  // those typed on the closed box. The rest follows after the list is closed, so both routes must
  // fill the same buffer.
  QTest::keyClicks(ports->view(), "HGASLB");
  ports->hidePopup();
  QTest::keyClicks(ports, "847");
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.runs > 0 && !dlg->isVisible(); }, 5000));
  EXPECT_EQ(seen.runs, 1);
}

// Keys typed in runs; a run marked so comes after the 3 s pause (on the fast clock).
struct TypedRun {
  const char* keys;
  bool afterPause = false;
};

struct CodeRow {
  const char* name;
  std::vector<TypedRun> runs;
  bool opens;
};

void PrintTo(const CodeRow& row, std::ostream* os) {
  *os << row.name;
}

// The rows pin down one rule: the code counts only as the first nine keys since the opening or
// since the last pause, with upper and lower case distinct. One wrong key in front shifts the code
// by a place and spoils it until a pause, while a pause halfway discards the part already typed.
const CodeRow kCodeRows[] = {
    {"the code right after opening", {{"HGASLB847"}}, true},
    {"a wrong character first", {{"XHGASLB847"}}, false},
    {"a wrong character, then the code after a pause", {{"X"}, {"HGASLB847", true}}, true},
    {"the code after a run of other keys and a pause",
     {{"ABCDEFGHIJKL"}, {"HGASLB847", true}},
     true},
    {"lower case", {{"hgaslb847"}}, false},
    {"one letter in lower case", {{"HGASLb847"}}, false},
    {"a pause inside the code", {{"HGAS"}, {"LB847", true}}, false},
    {"eight characters of it", {{"HGASLB84"}}, false},
};

class CommParamCodeTest : public CommParamDlgTest, public ::testing::WithParamInterface<CodeRow> {};

TEST_P(CommParamCodeTest, OpensTheDownloadOnlyForTheFirstNineKeysAfterAPause) {
  const CodeRow& row = GetParam();
  RegisterStandIn();
  Fast();
  Open();
  for (const TypedRun& run : row.runs) {
    if (run.afterPause) {
      ASSERT_TRUE(WaitForPause());
    }
    QTest::keyClicks(dlg->List(COMM_LIST_PORT), run.keys);
  }
  if (row.opens) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.runs > 0 && !dlg->isVisible(); }, 5000));
    EXPECT_EQ(dlg->Result(), ID_OK);
  } else {
    // There is no event to wait for when nothing should happen, so the test waits until the pause
    // has cleared the keys and then handles events a little longer to catch a late start.
    ASSERT_TRUE(WaitForPause());
    QTest::qWait(50);
    EXPECT_EQ(seen.runs, 0);
    EXPECT_TRUE(dlg->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Typed, CommParamCodeTest, ::testing::ValuesIn(kCodeRows),
                         zbtest::CaseName());

// The dialog has to find out that there is nothing to run before it touches the line. Neither the
// temporary 9600 8N1 link nor the lists' choices may leave a trace, so the profile still holds the
// defaults for COM1.
TEST_F(CommParamDlgTest, WithNoDownloadDialogRegisteredTheCodeChangesNothing) {
  Fast();
  Open();
  CCommLink* before = CurrentCommLink();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim.DtrRises() == 1; }, 5000));
  ChooseCom2At4800_7E2_CR();
  QTest::keyClicks(dlg->List(COMM_LIST_PORT), kShippedCode);
  ASSERT_TRUE(WaitForPause());
  QTest::qWait(50);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(CurrentCommLink(), before) << "the link was not re-created";
  EXPECT_EQ(ProfileSaved(), (Saved{0, 9600, 8, 0, 0, 0}));
  EXPECT_EQ(sim.DtrRises(), 1);
}

TEST_F(CommParamDlgTest, TheStoredHashDecidesNotTheProgram) {
  // Another installed code: the shipped one no longer opens anything.
  std::string hash;
  // The replacement also has nine characters, and it is stored before the dialog opens.
  ASSERT_EQ(zb::hashPassword("Q7W8E9R0T", hash), zb::SECRET_OK);
  zb::profile().writeString(kServiceCodeSection, kServiceCodeKey, hash);
  RegisterStandIn();
  Fast();
  Open();
  QTest::keyClicks(dlg->List(COMM_LIST_PORT), kShippedCode);
  // Without the pause the second code would be added to the keys of the first and could not be the
  // first nine.
  ASSERT_TRUE(WaitForPause());
  EXPECT_EQ(seen.runs, 0);
  QTest::keyClicks(dlg->List(COMM_LIST_PORT), "Q7W8E9R0T");
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.runs == 1 && !dlg->isVisible(); }, 5000));
}

// --- The code is held only as a salted hash --------------------------------------------------

std::string FileBytes(const std::string& path) {
  // Binary mode keeps the bytes unchanged for the search. A file that cannot be opened gives an
  // empty string rather than an error.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ServiceCodeTest, TheInstallationValuesAndTheProgramHoldOnlyASaltedHash) {
  const std::string values = std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini";
  zb::Profile shipped(values);
  const std::string hash = shipped.getString(kServiceCodeSection, kServiceCodeKey);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_TRUE(zb::verifyPassword(hash, kShippedCode));
  EXPECT_EQ(FileBytes(values).find(kShippedCode), std::string::npos);

  const std::string program = FileBytes(ZB_PROGRAM_PATH);
  // An unreadable program file would give no bytes, and the search below would then pass without
  // having checked anything. The minimum size rules that out.
  ASSERT_GT(program.size(), 100000u) << ZB_PROGRAM_PATH;
  EXPECT_EQ(program.find(kShippedCode), std::string::npos);
}

} // namespace
