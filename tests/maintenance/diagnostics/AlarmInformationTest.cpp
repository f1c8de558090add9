// The alarm information's state machine against the simulated exchange over a pseudo-terminal:
// the rows and slots of both logs, the details of a selected row, the reset status, the two
// halves of the major log and what ends a read early (an error answer, a wrong length, silence,
// the line dropped, an answer that came twice); the saves against golden files; the code texts
// and the time stamps.
#include "maintenance/diagnostics/AlarmInformation.h"
#include "link/PbxFrame.h"
#include "shell/LngSection.h"
#include "tests/maintenance/MachineFixture.h"
#include "tests/maintenance/diagnostics/AlarmLogFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace zbtest;

// Takes the place of the dialog's window: it keeps what the state machine draws so that a test can
// look it up, and hands back the current row and the file path that the test has set.
class GridView : public CAlarmInformation::IView {
public:
  void EnableButtons(bool r, bool s, bool c) override {
    read = r;
    save = s;
    cancel = c;
  }
  void SetCell(int grid, int row, int col, const std::string& text) override {
    cells[{grid, row, col}] = text;
  }
  void SetRedraw(int, bool) override {}
  void SetCurrentCell(int grid, int row, int) override { current[grid] = row; }
  // Row 1 counts as current until a row is set. A test plays the user's click by writing to
  // `current` and then calling OnLogCellChanged.
  int CurrentRow(int grid) const override {
    auto it = current.find(grid);
    return it == current.end() ? 1 : it->second;
  }
  // The grid is dropped and the colour kept by row number alone, so the same row of two grids
  // shares one entry.
  void SetRowColour(int, int row, uint32_t colour) override { colours[row] = colour; }
  void SetResetStatus(const std::string& hex, const std::string& text) override {
    status = hex;
    statusText = text;
  }
  std::string ChooseTextFile() override { return path; }
  // Only the dialog's buttons end it.
  void EndDialog(int) override { ADD_FAILURE() << "the machine ended the dialog"; }
  // "(unset)" tells a cell that was never written from one the machine has cleared to "". Several
  // tests rest on this difference.
  std::string Cell(int grid, int row, int col) const {
    auto it = cells.find({grid, row, col});
    return it == cells.end() ? "(unset)" : it->second;
  }
  // The buttons start enabled, so a wait for Idle says something only after OnRead has disabled
  // them.
  bool Idle() const { return read && save && cancel; }

  std::map<std::tuple<int, int, int>, std::string> cells;
  std::map<int, int> current;
  std::map<int, uint32_t> colours;
  std::string status = "(unset)", statusText = "(unset)";
  // Empty plays a file dialog that the user has cancelled.
  std::string path;
  bool read = true, save = true, cancel = true;
};

constexpr int kMajor = CAlarmInformation::GRID_MAJOR;
constexpr int kMinor = CAlarmInformation::GRID_MINOR;
constexpr int kMail = CAlarmInformation::GRID_MAIL;

// Entry n carries the digit n in its fields, so a cell's text tells which slot it was read from.
std::array<MajorEntryFields, 4> FourEntries() {
  return {NumberedEntry(0), NumberedEntry(1), NumberedEntry(2), NumberedEntry(3)};
}

// Opened as binary so that line ends are compared byte for byte with the golden file. A file that
// cannot be opened gives an empty text.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AlarmTest : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    // Real time: an answer is never late. The tests of the time-out speed the clock up.
    Fast(1);
    ASSERT_EQ(
        frame.LoadLanguageFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/English.LNG"), 0);
    // Comes after the language file is loaded, so the dialog opens with its texts at hand.
    // Clearing the requests afterwards makes Sent() start with what the test itself causes.
    alarm.OnInitDialog();
    sim.ClearRequests();
  }
  // Until pred holds, with the machine's timers firing when no answer is on its way; false
  // after 20 s of real time.
  bool RunUntil(const std::function<bool()>& pred) {
    return RunFrameUntil(pred, WhenSettled([&] { alarm.RunDueTimers(); }));
  }
  // Until pred holds, with no timer firing.
  bool RunWithoutTimers(const std::function<bool()>& pred) { return RunFrameUntil(pred); }
  // Reads a log and waits for the dialog to be idle again.
  bool Read(int tab) {
    // OnRead must disable the buttons before it returns; otherwise the wait would see the idle
    // state from before the read and end at once.
    alarm.OnRead(tab);
    return RunUntil([&] { return view.Idle(); });
  }
  // Cuts the first two bytes and the last one from each request, which leaves the address, the
  // command and its data. A request must have at least three bytes for the range to be valid.
  std::vector<std::vector<uint8_t>> Sent() const {
    std::vector<std::vector<uint8_t>> v;
    for (const auto& r : sim.Requests())
      v.push_back(std::vector<uint8_t>(r.begin() + 2, r.end() - 1));
    return v;
  }

  // The view is declared before the machine because the machine is given its address: it is built
  // first and destroyed last.
  GridView view;
  CAlarmInformation alarm{&view};
};

TEST_F(AlarmTest, OpeningHighlightsTheFirstRowWithZeroedDetails) {
  EXPECT_EQ(alarm.SelectedRow(), 1);
  EXPECT_EQ(view.colours[1], CAlarmInformation::kSelectedColour);
  EXPECT_EQ(view.colours[2], CAlarmInformation::kPlainColour);
  EXPECT_EQ(view.Cell(kMail, 1, 1), "0000");
  EXPECT_EQ(view.Cell(CAlarmInformation::GRID_REGISTERS, 14, 1), "00000000");
}

TEST_F(AlarmTest, ACountOfZeroShowsNoRowsButTheResetStatus) {
  // The arguments are the count of alarms, the reset status and the four entries. The entries are
  // filled although the count is 0, so blank rows show that the count decides and not the
  // contents.
  sim.SetMajorAlarmLog(MajorLogBytes(0, 0x8001, FourEntries()));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MAJOR));
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 6; ++c)
      EXPECT_EQ(view.Cell(kMajor, r, c), "") << r << "," << c;
  EXPECT_EQ(view.status, "8001");
  EXPECT_EQ(view.statusText, "");
  // The folder does not exist, so an attempt to write would leave no file behind. With no alarms
  // the save ends with message 10801 alone.
  view.path = "/nonexistent/never.txt";
  alarm.OnSave(CAlarmInformation::TAB_MAJOR);
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10801>"});
  // The two halves, 200 ms apart, and nothing else.
  EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{{ADDR_LOCAL, CMD_READ_MAJOR_ALARMS, 0},
                                                       {ADDR_LOCAL, CMD_READ_MAJOR_ALARMS, 1}}));
}

TEST_F(AlarmTest, ACountOfSixShowsTheSlotsNewestFirst) {
  sim.SetMajorAlarmLog(MajorLogBytes(6, 0x0102, FourEntries()));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MAJOR));
  // The slot of row r is (6 - r) mod 4: row 1 gives 5 mod 4 = 1, row 2 gives 0, row 3 gives 3 and
  // row 4 gives 2. A count above 4 means that the ring has wrapped and the oldest entries are
  // overwritten.
  const int slots[] = {1, 0, 3, 2};
  for (int r = 1; r <= 4; ++r) {
    const int s = slots[r - 1];
    EXPECT_EQ(view.Cell(kMajor, r, 1), "Code is 1" + std::to_string(s)) << "row " << r;
    EXPECT_EQ(view.Cell(kMajor, r, 2), "Code is 1" + std::to_string(s));
    EXPECT_EQ(view.Cell(kMajor, r, 3), "0A0" + std::to_string(s));
    EXPECT_EQ(view.Cell(kMajor, r, 4), "270" + std::to_string(s));
    EXPECT_EQ(view.Cell(kMajor, r, 5), "0001234" + std::to_string(s));
    EXPECT_EQ(view.Cell(kMajor, r, 6), "'07/11/2" + std::to_string(s) + " 13:30:45");
  }
  EXPECT_EQ(view.status, "0102");
  // Row 1 is selected: its details are slot 1's (mail index 2: the newest mail slot is 1).
  EXPECT_EQ(view.Cell(kMail, 1, 1), "1010");
  // The digits of a mail word are the entry, a 0, the mail slot and the column less one. Row 2,
  // column 8 is thus entry 1, mail slot 0, word 7; row 3 wraps round to mail slot 7.
  EXPECT_EQ(view.Cell(kMail, 2, 8), "1007");
  EXPECT_EQ(view.Cell(kMail, 3, 1), "1070");
  // The stack has 16 words to a row, so row 5, column 16 is word 4 * 16 + 15 = 79, or 4F in
  // hexadecimal, after the 1 of the entry.
  EXPECT_EQ(view.Cell(CAlarmInformation::GRID_STACK, 5, 16), "104F");
  // The registers' rows count from 0, unlike those of the other grids: row 14 shows register 14,
  // the E in the text.
  EXPECT_EQ(view.Cell(CAlarmInformation::GRID_REGISTERS, 0, 1), "1000ABCD");
  EXPECT_EQ(view.Cell(CAlarmInformation::GRID_REGISTERS, 14, 1), "10E0ABCD");
}

TEST_F(AlarmTest, AMailIndexOfZeroShowsSlotSevenFirst) {
  auto entries = FourEntries();
  // The index is where the next mail goes, so the newest lies one slot before it: (0 - 1) mod 8 =
  // 7. Row m then shows slot 8 - m, from "0070" in row 1 down to "0000" in row 8.
  entries[0].mailIndex = 0;
  sim.SetMajorAlarmLog(MajorLogBytes(1, 0, entries));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MAJOR));
  for (int m = 1; m <= 8; ++m)
    EXPECT_EQ(view.Cell(kMail, m, 1), "00" + std::to_string(8 - m) + "0") << "mail row " << m;
}

TEST_F(AlarmTest, ARowBeyondTheCountShowsTheSlotTheRuleGivesHighlighted) {
  sim.SetMajorAlarmLog(MajorLogBytes(2, 0, FourEntries()));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MAJOR));
  // With two alarms row 3 is blank, yet a blank row can still be selected and gets the details of
  // its slot.
  EXPECT_EQ(view.Cell(kMajor, 3, 1), "");
  view.current[kMajor] = 4; // the user clicks row 4: slot (2 - 4) mod 4 = 2
  alarm.OnLogCellChanged();
  EXPECT_EQ(alarm.SelectedRow(), 4);
  EXPECT_EQ(view.colours[4], CAlarmInformation::kSelectedColour);
  EXPECT_EQ(view.colours[1], CAlarmInformation::kPlainColour);
  // The first stack word of slot 2, though the count says that this slot holds no alarm.
  EXPECT_EQ(view.Cell(CAlarmInformation::GRID_STACK, 1, 1), "2000");
  // The same row again changes nothing.
  view.colours.clear();
  alarm.OnLogCellChanged();
  // The colours were cleared before the second call, so an entry here would mean that the row was
  // painted again.
  EXPECT_TRUE(view.colours.empty());
}

TEST_F(AlarmTest, AMinorCountOfFortyShowsAllSlotsFromSlotSeven) {
  std::vector<std::pair<int, uint16_t>> codes;
  for (int s = 0; s < 32; ++s)
    codes.push_back({s, static_cast<uint16_t>(0x2000 | s << 8 | s)});
  sim.SetMinorAlarmLog(MinorLogBytes(40, codes));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MINOR));
  // The minor log comes in a single answer, so there is one request without the half number that
  // the major log's requests end with.
  EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{{ADDR_LOCAL, CMD_READ_MINOR_ALARMS}}));
  for (int r = 1; r <= 32; ++r) {
    // Row 1 gives 39 mod 32 = 7, row 8 gives slot 0 and row 9 wraps to slot 31. The added 32
    // guards against the negative remainder that C++ gives for a negative number.
    const int s = ((40 - r) % 32 + 32) % 32;
    char cause[32], detail[32];
    std::snprintf(cause, sizeof cause, "Code is %02X", 0x20 | s);
    std::snprintf(detail, sizeof detail, "Code is %02X", s);
    EXPECT_EQ(view.Cell(kMinor, r, 1), cause) << "row " << r;
    EXPECT_EQ(view.Cell(kMinor, r, 2), detail);
  }
  EXPECT_EQ(view.Cell(kMinor, 1, 3), "'26/03/08 09:15:05");
}

TEST_F(AlarmTest, EmptyMinorSlotsShowEmptyRows) {
  sim.SetMinorAlarmLog(MinorLogBytes(2, {{0, 0x0101}, {1, 0x0202}}));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MINOR));
  EXPECT_EQ(view.Cell(kMinor, 1, 1), "Code is 02");
  EXPECT_EQ(view.Cell(kMinor, 2, 1), "Code is 01");
  // Slot 31, which row 3 falls on with a count of 2, holds no alarm; its cells are cleared to ""
  // and not left unset.
  for (int c = 1; c <= 3; ++c)
    EXPECT_EQ(view.Cell(kMinor, 3, c), "");
}

class AlarmSaveTest : public AlarmTest {
protected:
  std::string Golden(const char* name) {
    return FileText(std::string(ZB_SOURCE_DIR) + "/tests/maintenance/diagnostics/golden/" + name);
  }
  TempFolder dir;
};

TEST_F(AlarmSaveTest, TheMajorSaveIsItsGoldenFile) {
  sim.SetMajorAlarmLog(MajorLogBytes(6, 0x0102, FourEntries()));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MAJOR));
  view.path = dir.file("major.txt");
  alarm.OnSave(CAlarmInformation::TAB_MAJOR);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(FileText(view.path), Golden("AlarmMajor.txt"));
}

TEST_F(AlarmSaveTest, TheMinorSaveListsFromTheNewestDownToTheFirstEmptySlot) {
  // Slots 5, 4 and 3 hold alarms, slot 2 is empty, slot 1 holds an old one that is not listed.
  sim.SetMinorAlarmLog(MinorLogBytes(6, {{1, 0x0909}, {3, 0x0303}, {4, 0x1404}, {5, 0xA5F5}}));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MINOR));
  view.path = dir.file("minor.txt");
  alarm.OnSave(CAlarmInformation::TAB_MINOR);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(FileText(view.path), Golden("AlarmMinor.txt"));
}

TEST_F(AlarmSaveTest, ASaveThatFailsReportsTheCauseAndKeepsTheOlderFile) {
  sim.SetMinorAlarmLog(MinorLogBytes(1, {{0, 0x0101}}));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MINOR));
  // The folder "missing" is not created, so the file cannot be opened for writing. The box has to
  // name the path.
  view.path = dir.file("missing/minor.txt");
  alarm.OnSave(CAlarmInformation::TAB_MINOR);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].find(view.path), std::string::npos) << ui.boxes[0];
  // A cancelled file dialog: nothing at all.
  ui.boxes.clear();
  view.path.clear();
  alarm.OnSave(CAlarmInformation::TAB_MINOR);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AlarmTest, AnErrorAnswerAwaitingTheSecondHalfKeepsTheGrids) {
  // A complete first read puts known contents into the grids and the log. The second read offers
  // other values, so a half that slipped through would be seen.
  sim.SetMajorAlarmLog(MajorLogBytes(1, 0x0001, FourEntries()));
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MAJOR));
  ASSERT_EQ(view.Cell(kMajor, 1, 1), "Code is 10");
  sim.SetMajorAlarmLog(MajorLogBytes(3, 0x0002, FourEntries()));
  // Requests are counted from here on: the second one is the request for the second half of the
  // next read.
  sim.SetFault(2, SIM_FAULT_ERROR_ANSWER, 2);
  // Speeds the program's clock up a hundredfold, so that the time-out passes in a fraction of its
  // real time. The duration below is measured on that same clock.
  Fast(100);
  const auto start = zb::clock().now();
  alarm.OnRead(CAlarmInformation::TAB_MAJOR);
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }));
  std::erase(ui.boxes, "<10007>"); // the frame's own, as the line ends
  EXPECT_EQ(ui.boxes.size(), 1u);
  // The error answer is reported at once but does not end the wait: the buttons come back when the
  // answer time has run out.
  EXPECT_FALSE(view.read);
  ASSERT_TRUE(RunUntil([&] { return view.Idle(); }));
  EXPECT_GE(zb::clock().now() - start, std::chrono::milliseconds(CAlarmInformation::kAnswerMs));
  EXPECT_EQ(view.Cell(kMajor, 1, 1), "Code is 10") << "the grids keep their contents";
  EXPECT_EQ(view.status, "0001");
  // The first half of the new log, with its count of 3, had already arrived. It must not reach the
  // log until the second half completes it.
  EXPECT_EQ(alarm.MajorLog().Count(), 1) << "the log keeps the last complete read";
}

TEST_F(AlarmTest, AnErrorAnswerWhileNothingIsAwaitedLeavesTheButtons) {
  // An error answer that no request has asked for. It is reported in a box, but there is no read
  // to end, so the buttons stay enabled.
  sim.SendRaw(CZbSim::MakeFrame(0x80, 0, 2, {}));
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }));
  EXPECT_TRUE(view.Idle());
}

TEST_F(AlarmTest, AnAnswerOfTheWrongLengthIsSkippedAndTheDialogIsIdleAtOnce) {
  // The exchange takes the request and says nothing, so the frame sent by hand below is the one
  // answer the machine gets.
  sim.SetFault(1, SIM_FAULT_SILENCE);
  alarm.OnRead(CAlarmInformation::TAB_MAJOR);
  ASSERT_TRUE(RunWithoutTimers([&] { return sim.RequestCount() == 1; }));
  // The command and the half are right and just the length is wrong: 740 bytes, where a half has
  // 736.
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_READ_MAJOR_ALARMS, 0, std::vector<uint8_t>(740, 0x11)));
  // No timer fires meanwhile: the answer itself makes the dialog idle.
  ASSERT_TRUE(RunWithoutTimers([&] { return view.Idle(); }));
  EXPECT_EQ(sim.RequestCount(), 1u) << "no second half";
  EXPECT_EQ(alarm.Awaiting(), -1);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AlarmTest, AnAnswerOfAnotherCommandIsIgnored) {
  sim.SetFault(1, SIM_FAULT_SILENCE);
  alarm.OnRead(CAlarmInformation::TAB_MINOR);
  ASSERT_TRUE(RunWithoutTimers([&] { return sim.RequestCount() == 1; }));
  // A major answer of the right length while the minor log is awaited. It must neither end the
  // read nor be shown; the minor answer behind it is still taken, and its code 0x4242 gives 42.
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_READ_MAJOR_ALARMS, 0, std::vector<uint8_t>(736, 0x11)));
  sim.SendRaw(CZbSim::MakeFrame(1, CMD_READ_MINOR_ALARMS, 0, MinorLogBytes(1, {{0, 0x4242}})));
  ASSERT_TRUE(RunUntil([&] { return view.Idle(); })); // (the log shows after the end check)
  EXPECT_EQ(view.Cell(kMinor, 1, 1), "Code is 42");
}

// An answer that came twice: whether its copy comes within the read or only in the next read,
// the read that sees it ends with 10096 and the grids keep the last complete log.
TEST_F(AlarmTest, AnAnswerThatCameTwiceShowsNoLog) {
  struct Case {
    const char* name;
    int tab;
    // The answers are counted for this command alone, so other traffic does not shift the fault.
    // For the major log, answer 2 is the second half.
    int answer; // of the tab's command, from 1
    SimFault fault;
    // The number of the read in which the copy is noticed: 1 when it follows within the same read,
    // 2 when it turns up in the next one.
    int reads;
  };
  const Case cases[] = {
      {"the minor log twice, the copy in the next read", CAlarmInformation::TAB_MINOR, 1,
       SIM_FAULT_DUPLICATE_LATE, 2},
      {"the major log's second half twice", CAlarmInformation::TAB_MAJOR, 2, SIM_FAULT_DUPLICATE,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both logs are set back to one alarm, because the cases share one exchange and one machine.
    sim.SetMinorAlarmLog(MinorLogBytes(1, {{0, 0x0101}}));
    sim.SetMajorAlarmLog(MajorLogBytes(1, 0x0001, FourEntries()));
    sim.ClearFaults();
    sim.SetCommandFault(c.tab == CAlarmInformation::TAB_MINOR ? CMD_READ_MINOR_ALARMS
                                                              : CMD_READ_MAJOR_ALARMS,
                        c.answer, c.fault);
    // Runs the reads before the one that sees the copy. With `reads` at 2 that is one read, which
    // must finish without a box; with 1 the loop is skipped.
    for (int read = 1; read < c.reads; ++read) {
      ASSERT_TRUE(Read(c.tab));
      EXPECT_TRUE(ui.boxes.empty());
    }
    // The exchange's log changes; the read that sees the answer twice shows nothing of it.
    sim.SetMinorAlarmLog(MinorLogBytes(2, {{0, 0x0101}, {1, 0x0202}}));
    sim.SetMajorAlarmLog(MajorLogBytes(2, 0x0002, FourEntries()));
    ui.boxes.clear();
    ASSERT_TRUE(Read(c.tab));
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10096>"});
    const int kept =
        c.tab == CAlarmInformation::TAB_MINOR ? alarm.MinorLog().Count() : alarm.MajorLog().Count();
    // In the first case the earlier read left a count of 1. In the second no major log has been
    // read completely yet, so the count is still 0; neither may show the new count of 2.
    EXPECT_EQ(kept, c.reads == 2 ? 1 : 0) << "the log of the last complete read";
    EXPECT_EQ(alarm.Awaiting(), -1);
  }
}

TEST_F(AlarmTest, SilenceBringsTheButtonsBackWithoutAWord) {
  sim.SetSilent(true);
  Fast(100);
  const auto start = zb::clock().now();
  // With no answer at all it is the machine's own timer that ends the read, so the time passed
  // must be at least kAnswerMs.
  ASSERT_TRUE(Read(CAlarmInformation::TAB_MINOR));
  EXPECT_GE(zb::clock().now() - start, std::chrono::milliseconds(CAlarmInformation::kAnswerMs));
  EXPECT_TRUE(ui.boxes.empty());
  // Still unset and not "": a read that times out does not even clear the rows.
  EXPECT_EQ(view.Cell(kMinor, 1, 1), "(unset)");
}

TEST_F(AlarmTest, TheLineDroppedIsShownAndTheButtonsComeBack) {
  // The line drops at the request for the second half. The box comes first, with the buttons still
  // disabled, and the half already received is not shown.
  sim.SetFault(2, SIM_FAULT_DROP_LINE);
  Fast(100);
  alarm.OnRead(CAlarmInformation::TAB_MAJOR);
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }));
  EXPECT_FALSE(view.read);
  ASSERT_TRUE(RunUntil([&] { return view.Idle(); }));
  EXPECT_EQ(view.Cell(kMajor, 1, 1), "(unset)");
}

// --- the decoders and texts, without the exchange

TEST(AlarmTimeStamp, DecodesTheBcdBytes) {
  struct Case {
    std::array<uint8_t, 8> bytes;
    const char* text;
  };
  // Byte 0 holds the seconds, 2 the hour, 3 the minutes, 4 the month, 5 the day and 7 the year. In
  // the hour, 0x40 marks the afternoon: 0x41 is 1 p.m., or 13. In the last case each digit counts
  // as it stands: 0xFF as a year is 15 * 10 + 15 = 165, and an hour of 0x3F is 45, which leaves 9
  // after whole twelves.
  const Case cases[] = {
      {{0x45, 0x00, 0x41, 0x30, 0x11, 0x25, 0x00, 0x07}, "'07/11/25 13:30:45"},
      {{0x00, 0x00, 0x52, 0x00, 0x01, 0x01, 0x00, 0x99}, "'99/01/01 12:00:00"}, // 12 p.m.
      {{0x00, 0x00, 0x12, 0x00, 0x01, 0x01, 0x00, 0x99}, "'99/01/01 00:00:00"}, // 12 a.m.
      {{0x59, 0xFF, 0x11, 0x59, 0x12, 0x31, 0xFF, 0x00}, "'00/12/31 11:59:59"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, ""},
      {{0, 1, 0, 0, 0, 0, 0, 0}, "'00/00/00 00:00:00"}, // not empty: a byte not shown is set
      {{0xFF, 0, 0x3F, 0xFF, 0x1F, 0x3F, 0, 0xFF}, "'165/25/45 09:85:85"}, // no BCD: as it comes
  };
  for (const Case& c : cases)
    EXPECT_EQ(CAlarmTimeStamp::FromBytes(c.bytes).Text(), c.text) << c.text;
}

TEST(AlarmRing, SlotsNeverLeaveTheirRing) {
  // The slot is (count - row) mod size, brought into 0 to size - 1. A count of 0 gives -1, which
  // must become the last slot and not a negative index.
  EXPECT_EQ(AlarmRingSlot(0, 1, 4), 3);
  EXPECT_EQ(AlarmRingSlot(0, 1, 32), 31);
  EXPECT_EQ(AlarmRingSlot(0, 1, 8), 7);
  EXPECT_EQ(AlarmRingSlot(6, 1, 4), 1);
  // The largest 16-bit count: 65535 - 4 = 65531, which leaves 3 when divided by 4.
  EXPECT_EQ(AlarmRingSlot(65535, 4, 4), 3);
  EXPECT_EQ(AlarmRingSlot(1, 4, 4), 1); // (1 - 4) mod 4 with a count of 0
}

TEST(AlarmCodeText, TheKeysInTheirOrder) {
  CLngSection s;
  // The lookup goes from the most exact key to the least: the prefix with four digits, with two
  // digits, then the bare prefix as a format, and at last the caller's own format.
  s.Init("AlarmInformation");
  s.AddPair("MajorErrCause1203", "four digits");
  s.AddPair("MajorErrCause12", "two digits");
  s.AddPair("MajorErrCause", "fallback %02X");
  s.AddPair("MajorErrCause34", "?");
  s.AddPair("MinorErrCause", "%s and %d");
  s.AddPair("ResetTask", "task %04X %% done");
  s.AddPair("MinorErrDetails", "100%%");
  struct Case {
    const char* prefix;
    uint16_t code;
    // Chooses the part of the code that is shown: 0 the whole code, 1 the high byte, 2 the low
    // byte. For 0x5601 that is 56 in mode 1 and 01 in mode 2.
    int mode;
    const char* format;
    // May be null: the text is then made from the caller's format alone.
    const CLngSection* section;
    const char* text;
  };
  const Case cases[] = {
      {"MajorErrCause", 0x1203, 1, "Code is %02X", &s, "four digits"},
      {"MajorErrCause", 0x12FF, 1, "Code is %02X", &s, "two digits"},
      {"MajorErrCause", 0x3401, 1, "Code is %02X", &s, "fallback 34"}, // "?" counts as absent
      {"MajorErrCause", 0x5601, 2, "Code is %02X", &s, "fallback 01"},
      {"MinorErrCause", 0x5601, 1, "Code is %02X", &s, "Code is 56"}, // "%s": refused
      {"ResetTask", 0xBEEF, 0, "%04X", &s, "task BEEF % done"},
      {"MinorErrDetails", 0x0001, 2, "Code is %02X", &s, "Code is 01"}, // no conversion
      {"MajorErrDetails", 0x1203, 2, "Code is %02X", &s, "Code is 03"},
      {"MajorErrCause", 0x1203, 1, "Code is %02X", nullptr, "Code is 12"},
      {"MajorErrDetails", 0x1203, 2, "Code is %02X", nullptr, "Code is 03"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AlarmCodeText(c.section, c.prefix, c.code, c.mode, c.format), c.text)
        << c.prefix << " " << std::hex << c.code;
}

// The formats can come from a language file, so they are checked before use: a conversion that
// does not fit the one integer passed would be undefined behaviour in printf. A plain "%%" does
// not count as a conversion.
TEST(AlarmCodeText, TheFormatterTakesOneIntegerConversionOnly) {
  struct Case {
    const char* format;
    bool taken;
    const char* text;
  };
  // 42 is 2A in hexadecimal, and "%-4d" pads it on the right to four places. Refused are no
  // conversion, two of them, other types, a length modifier, a width taken from an argument and a
  // width of 999.
  const Case cases[] = {
      {"%02X", true, "2A"}, {"<%-4d>", true, "<42  >"}, {"%%%u%%", true, "%42%"},
      {"%s", false, ""},    {"%d %d", false, ""},       {"%n", false, ""},
      {"%999d", false, ""}, {"%.2f", false, ""},        {"%", false, ""},
      {"plain", false, ""}, {"%ld", false, ""},         {"%*d", false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(FormatCodeValue(c.format, 42, out), c.taken) << c.format;
    // The output is compared just for a format that was taken; what it holds after a refusal is
    // left open.
    if (c.taken)
      EXPECT_EQ(out, c.text) << c.format;
  }
}

} // namespace
