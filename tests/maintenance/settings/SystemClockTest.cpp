// The system clock's state machine against the simulated exchange over a pseudo-terminal: the
// answer shown in the fields and the time line, the hour on the 12-hour dial both ways, the
// bytes written, the field checks and their messages, the kill-focus reformat, and the ends
// (acknowledged, refused, error answer, silence); the answer's reader on hand-made frames.
#include "maintenance/settings/SystemClock.h"
#include "link/PbxFrame.h"
#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace {

using zbtest::CaseName;

// Stands in for the dialog window: what the clock writes lands in plain members that the tests
// read, and the tests type by setting the fields. Assigning a new FieldView resets it in place, so
// the pointer the clock was built with stays valid.
class FieldView : public CSystemClock::IView {
public:
  std::string FieldText(int field) const override { return fields[static_cast<size_t>(field)]; }
  void SetFieldText(int field, const std::string& text) override {
    fields[static_cast<size_t>(field)] = text;
  }
  // Counts the calls besides keeping the text, so a test can tell one shown answer from two, even
  // when the second overwrote the first.
  void SetTimeLine(const std::string& text) override {
    timeLine = text;
    ++shown;
  }
  void EnableSave(bool enable) override { save = enable; }
  void EndDialog(int r) override { result = r; }
  // Takes exactly one text per field in the order year, month, day, hour, minute, second, which is
  // also the index order of the FieldText numbers.
  void Fill(const std::array<const char*, 6>& values) {
    for (size_t i = 0; i < values.size(); ++i)
      fields[i] = values[i];
  }

  std::array<std::string, CSystemClock::FIELD_COUNT> fields;
  std::string timeLine;
  int shown = 0;
  // Starts enabled, so a test that waits for false waits for the EnableSave(false) that follows an
  // error answer.
  bool save = true;
  // Zero means that EndDialog was not called: the dialog is still open.
  int result = 0;
};

class SystemClockTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    boxes.yesNoAnswer = ID_YES;
    SetUiBridge(&boxes);
    // Message n comes out as "<n>", so the expected texts name message numbers and do not depend
    // on wording.
    SetMessageTextSource(&NumberedMessage);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    ASSERT_EQ(
        frame.LoadLanguageFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/English.LNG"), 0);
  }
  void TearDown() override {
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
  }
  bool RunUntil(const std::function<bool()>& pred) { return RunFrameUntil(pred); }
  // Opens and waits for the answer to command 3 to be taken.
  bool OpenAndRead() {
    // Awaiting() holds the command whose answer is outstanding, or -1 for none. Reaching -1 says
    // that the read is settled, not that it went well: an error answer ends the waiting too.
    clock.OnInitDialog();
    return RunUntil([&] { return clock.Awaiting() == -1; });
  }
  // Gives an empty vector when nothing was sent, so a comparison fails with a message instead of
  // reading past the end. In a request, byte 2 is the address and byte 3 the command.
  std::vector<uint8_t> LastRequest() const {
    const auto requests = sim.Requests();
    return requests.empty() ? std::vector<uint8_t>{} : requests.back();
  }

  BoxBridge boxes;
  // Declared before the clock, which keeps its address: members are destroyed in reverse order, so
  // the view outlives the clock.
  FieldView view;
  CSystemClock clock{&view};
};

TEST_F(SystemClockTest, TheAnswerFillsTheFieldsAndTheTimeLine) {
  // The bytes are year, month, day, weekday, hour, minute, second and afternoon flag. Hour 1 with
  // flag 1 becomes 13. March 7, 2005 was a Monday, yet the line below says Tuesday: the weekday
  // shown is the exchange's byte 2 and is not worked out from the date.
  sim.SetClockBytes({5, 3, 7, 2, 1, 5, 9, 1});
  ASSERT_TRUE(OpenAndRead());
  EXPECT_EQ(view.fields, (std::array<std::string, 6>{"05", "03", "07", "13", "05", "09"}));
  EXPECT_EQ(view.timeLine, "13:05:09  Tuesday, March 07, '05");
  EXPECT_EQ(LastRequest(), (std::vector<uint8_t>{0, 3, ADDR_LOCAL, CMD_READ_CLOCK, 3}));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SystemClockTest, AnotherConnectionThanTheLocalOneAsksTheRemoteExchange) {
  // Changed after SetUp has opened the link and before the dialog opens, so the address has to
  // come from the connection in force when the request is made.
  frame.current = CONN_REMOTE;
  clock.OnInitDialog();
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 1; }));
  EXPECT_EQ(LastRequest().at(2), ADDR_REMOTE);
}

TEST_F(SystemClockTest, TheTwelveHourDialIsReadAsTheDaysHour) {
  struct Case {
    uint8_t hour, pm;
    const char* shown;
  };
  // Both 12 and 0 stand for the top of the dial: with flag 0 either is midnight, "00", and with
  // flag 1 either is noon, "12". Other hours gain 12 in the afternoon, so 11 with flag 1 is "23".
  for (Case c : {Case{12, 0, "00"}, Case{12, 1, "12"}, Case{0, 1, "12"}, Case{0, 0, "00"},
                 Case{11, 1, "23"}, Case{11, 0, "11"}}) {
    sim.SetClockBytes({26, 12, 17, 4, c.hour, 0, 0, c.pm});
    ASSERT_TRUE(OpenAndRead());
    EXPECT_EQ(view.fields[CSystemClock::HOUR], c.shown)
        << "hour " << int(c.hour) << " flag " << int(c.pm);
  }
}

struct SaveCase {
  const char* name;
  std::array<const char*, 6> fields; // year, month, day, hour, minute, second
  // Same order as the fields, with the weekday put in fourth and the afternoon flag last. Hours go
  // out as 0 to 11, so noon is 0 with flag 1 and 23 is 11 with flag 1, though a read accepts 12 as
  // well.
  std::array<uint8_t, 8> sent;
  const char* line;
};

class SystemClockSave : public SystemClockTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SystemClockSave, SendsTheBytesOfTheDateWithItsWeekday) {
  const SaveCase& c = GetParam();
  ASSERT_TRUE(OpenAndRead());
  // Has to follow the read, whose answer writes all six fields and would overwrite these.
  view.Fill(c.fields);
  clock.OnSave();
  // The question is asked and answered inside OnSave, so its box is there before any reply to the
  // write can be handled.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0], std::string(c.line) + "\n<10301>");
  // The dialog ends only on the acknowledgement, so from here on the exchange holds the new time
  // and the second box has been shown.
  ASSERT_TRUE(RunUntil([&] { return view.result != 0; }));
  EXPECT_EQ(view.result, ID_OK);
  const CSimClock::Bytes sent = sim.ClockBytes();
  EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.end()),
            std::vector<uint8_t>(c.sent.begin(), c.sent.end()));
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1], std::string(c.line) + "\n<10302>");
  EXPECT_EQ(boxes.icons[1], MsgIcon::None);
}

// Years 0 to 99 are 2000 to 2099, and the weekdays prove it: December 31 is a Thursday in 2099 but
// was a Friday in 1999, and February 29 exists in 2000 but not in 1900. Single digits are accepted
// and padded in the line, as "0", "2", "29" gives "February 29, '00".
INSTANTIATE_TEST_SUITE_P(Fields, SystemClockSave,
                         ::testing::Values(SaveCase{"HalfPastNoon",
                                                    {"26", "12", "17", "12", "30", "00"},
                                                    {26, 12, 17, 4, 0, 30, 0, 1},
                                                    "12:30:00  Thursday, December 17, '26"},
                                           SaveCase{"HalfPastMidnight",
                                                    {"26", "12", "17", "00", "30", "00"},
                                                    {26, 12, 17, 4, 0, 30, 0, 0},
                                                    "00:30:00  Thursday, December 17, '26"},
                                           SaveCase{"LastSecond",
                                                    {"26", "12", "31", "23", "59", "59"},
                                                    {26, 12, 31, 4, 11, 59, 59, 1},
                                                    "23:59:59  Thursday, December 31, '26"},
                                           SaveCase{"Year2000",
                                                    {"0", "2", "29", "1", "2", "3"},
                                                    {0, 2, 29, 2, 1, 2, 3, 0},
                                                    "01:02:03  Tuesday, February 29, '00"},
                                           SaveCase{"Year2099",
                                                    {"99", "12", "31", "13", "0", "0"},
                                                    {99, 12, 31, 4, 1, 0, 0, 1},
                                                    "13:00:00  Thursday, December 31, '99"},
                                           SaveCase{"NewYear2001IsAMonday",
                                                    {"01", "01", "01", "00", "00", "00"},
                                                    {1, 1, 1, 1, 0, 0, 0, 0},
                                                    "00:00:00  Monday, January 01, '01"}),
                         CaseName());

TEST_F(SystemClockTest, NoToTheQuestionSendsNothing) {
  ASSERT_TRUE(OpenAndRead());
  boxes.yesNoAnswer = ID_NO;
  clock.OnSave();
  // The one box is the question, and the one request counted below is the read.
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(clock.Awaiting(), -1);
  EXPECT_EQ(sim.RequestCount(), 1u);
}

struct CheckCase {
  const char* name;
  std::array<const char*, 6> fields;
  // A range message is put together from three texts around the two bounds; an empty field has a
  // message of its own, <20501>.
  const char* message;
};

class SystemClockCheck : public SystemClockTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SystemClockCheck, AFieldOutOfItsRangeOrADayTheMonthLacksSendsNothing) {
  const CheckCase& c = GetParam();
  ASSERT_TRUE(OpenAndRead());
  view.Fill(c.fields);
  clock.OnSave();
  // Comparing the whole list also shows that the check stops at its first message and that the
  // question is not asked after it.
  EXPECT_EQ(boxes.boxes, std::vector<std::string>{c.message});
  EXPECT_EQ(boxes.icons.back(), MsgIcon::Exclamation);
  EXPECT_EQ(clock.Awaiting(), -1);
  EXPECT_EQ(sim.RequestCount(), 1u) << "only the read";
}

// Fields are checked in order and the first bad one decides: with month 13 and an empty second,
// only the month is reported. The upper bound for the day follows the month and year, so it is 31
// for January, 30 for April and 28 for February 2026.
INSTANTIATE_TEST_SUITE_P(
    Fields, SystemClockCheck,
    ::testing::Values(
        CheckCase{"Month13", {"26", "13", "01", "00", "00", "00"}, "<20502> 1 <20503> 12 <20504>"},
        CheckCase{"Month0", {"26", "0", "01", "00", "00", "00"}, "<20502> 1 <20503> 12 <20504>"},
        CheckCase{"Day32", {"26", "1", "32", "00", "00", "00"}, "<20502> 1 <20503> 31 <20504>"},
        CheckCase{"Hour24", {"26", "01", "01", "24", "00", "00"}, "<20502> 0 <20503> 23 <20504>"},
        CheckCase{"Minute60", {"26", "01", "01", "0", "60", "00"}, "<20502> 0 <20503> 59 <20504>"},
        CheckCase{"Second60", {"26", "01", "01", "0", "0", "60"}, "<20502> 0 <20503> 59 <20504>"},
        CheckCase{"EmptyYear", {"", "01", "01", "0", "0", "0"}, "<20501>"},
        CheckCase{"EmptySecondAfterABadMonth",
                  {"1", "13", "01", "0", "0", ""},
                  "<20502> 1 <20503> 12 <20504>"},
        CheckCase{"April31", {"26", "04", "31", "0", "0", "0"}, "<20502> 1 <20503> 30 <20504>"},
        CheckCase{"February29OfACommonYear",
                  {"26", "02", "29", "0", "0", "0"},
                  "<20502> 1 <20503> 28 <20504>"}),
    CaseName());

TEST_F(SystemClockTest, LeavingAFieldForAnotherOrSaveRewritesItWithTwoDigits) {
  view.Fill({"26", "12", "17", "10", "7", "5"});
  // The second argument tells whether the focus went to another field or to Save. With false the
  // field is neither checked nor rewritten.
  clock.OnKillFocus(CSystemClock::MINUTE, false);
  EXPECT_EQ(view.fields[CSystemClock::MINUTE], "7") << "focus that went elsewhere";
  clock.OnKillFocus(CSystemClock::MINUTE, true);
  EXPECT_EQ(view.fields[CSystemClock::MINUTE], "07");
  EXPECT_EQ(view.fields[CSystemClock::SECOND], "5") << "only the field left";
  EXPECT_TRUE(boxes.boxes.empty());
  // Out of range: the message, and the text stays.
  view.fields[CSystemClock::MONTH] = "13";
  clock.OnKillFocus(CSystemClock::MONTH, true);
  EXPECT_EQ(view.fields[CSystemClock::MONTH], "13");
  EXPECT_EQ(boxes.boxes, std::vector<std::string>{"<20502> 1 <20503> 12 <20504>"});
  // Another field empty: the number prompt, and no reformat.
  boxes.boxes.clear();
  view.Fill({"26", "12", "17", "10", "7", ""});
  clock.OnKillFocus(CSystemClock::MINUTE, true);
  EXPECT_EQ(view.fields[CSystemClock::MINUTE], "7");
  // Leaving a field words an empty one differently from OnSave, which shows <20501>.
  EXPECT_EQ(boxes.boxes, std::vector<std::string>{"Enter an integer."});
}

TEST_F(SystemClockTest, ARefusedWriteIsReportedAndSaveStaysEnabled) {
  ASSERT_TRUE(OpenAndRead());
  // Faults count requests from the moment they are set. The read is already answered, so number 1
  // is the write.
  sim.SetFault(1, SIM_FAULT_REFUSE, 5);
  view.Fill({"26", "12", "17", "10", "07", "05"});
  clock.OnSave();
  // A refusal leaves the result at 0, so the end of the waiting is the only sign that the answer
  // was handled.
  ASSERT_TRUE(RunUntil([&] { return clock.Awaiting() == -1; }));
  EXPECT_EQ(boxes.boxes.back(), "<10098>");
  EXPECT_TRUE(view.save);
  EXPECT_EQ(view.result, 0) << "the dialog stays open";
}

TEST_F(SystemClockTest, AnErrorAnswerIsShownAndDisablesSave) {
  for (bool toTheWrite : {false, true}) {
    SCOPED_TRACE(toTheWrite ? "the write" : "the read");
    // Save must be enabled again here: the first round left it disabled, and the wait for
    // !view.save would end at once in the second.
    view = FieldView();
    boxes.boxes.clear();
    // Set before the read this time, so the read is request 1 and the write request 2.
    sim.SetFault(toTheWrite ? 2 : 1, SIM_FAULT_ERROR_ANSWER, 2);
    clock.OnInitDialog();
    if (toTheWrite) {
      ASSERT_TRUE(RunUntil([&] { return clock.Awaiting() == -1; }));
      clock.OnSave();
    }
    ASSERT_TRUE(RunUntil([&] { return !view.save; }));
    EXPECT_EQ(clock.Awaiting(), -1);
    EXPECT_EQ(view.result, 0);
    ASSERT_FALSE(boxes.boxes.empty());
    // Makes sure that status 2 has a message of its own, on which the text expected below is
    // built.
    ASSERT_NE(CPbxFrame::StatusMessage(2), 0);
    EXPECT_EQ(boxes.boxes.back(), "<31017>: " + NumberedMessage(CPbxFrame::StatusMessage(2)));
    sim.ClearFaults();
  }
}

TEST_F(SystemClockTest, AnAnswerThatIsNotEightSoundBytesIsNotShown) {
  for (SimFault fault : {SIM_FAULT_WRONG_LENGTH, SIM_FAULT_REFUSE, SIM_FAULT_BAD_CHECKSUM}) {
    SCOPED_TRACE(fault);
    view = FieldView();
    // Differs from the sound answer in every field but the hour and the flag, so a bad answer that
    // got through would show in the time line.
    sim.SetClockBytes({1, 1, 1, 1, 1, 1, 1, 1});
    sim.SetFault(1, fault, 3);
    clock.OnInitDialog();
    // The exchange must have received the first request before its clock is set anew, or that
    // request could be answered with the second set of bytes.
    ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 1; }));
    // A second read answered soundly: the answers come in order, so once it is shown the first
    // has passed the dialog.
    sim.SetClockBytes({5, 3, 7, 2, 1, 5, 9, 1});
    clock.OnInitDialog();
    ASSERT_TRUE(RunUntil([&] { return clock.Awaiting() == -1; }));
    EXPECT_EQ(view.shown, 1) << "only the sound answer is shown";
    EXPECT_EQ(view.timeLine, "13:05:09  Tuesday, March 07, '05");
    sim.ClearFaults();
    // Each round sends two requests; without this the wait for a count of 1 would fail in the next
    // round.
    sim.ClearRequests();
  }
}

TEST_F(SystemClockTest, SilenceLeavesTheDialogWaiting) {
  sim.SetSilent(true);
  clock.OnInitDialog();
  ASSERT_TRUE(RunUntil([&] { return sim.RequestCount() == 1; }));
  // Handles whatever has arrived, so the checks below do not pass merely because a notice was
  // still queued.
  PumpLinkNotices();
  EXPECT_EQ(clock.Awaiting(), CMD_READ_CLOCK);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(view.save);
}

TEST_F(SystemClockTest, AnAnswerThatNoRequestAwaitsIsPassedOver) {
  // A write acknowledgement before any write: nothing ends.
  const std::vector<uint8_t> bytes = CZbSim::MakeFrame(0x01, CMD_WRITE_CLOCK, 0, {});
  CPbxFrame late;
  late.Append(bytes.size(), bytes.data());
  late.ParseHeader();
  // Handed straight to the listeners, so the answer arrives without any request having been sent.
  GetListenerList().Dispatch(late);
  EXPECT_EQ(view.result, 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

// --- the answer's reader ---------------------------------------------------------------------

CPbxFrame Parsed(std::vector<uint8_t> bytes) {
  CPbxFrame f;
  f.Append(bytes.size(), bytes.data());
  // ReadClockAnswer goes on from where the header ends, so the header has to be parsed first.
  f.ParseHeader();
  return f;
}

TEST(ClockAnswer, OnlyEightSoundDataBytesOfStatusZeroAreTaken) {
  const std::vector<uint8_t> eight{5, 3, 7, 2, 1, 5, 9, 1};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool taken;
  };
  std::vector<uint8_t> damaged = CZbSim::MakeFrame(1, 3, 0, eight);
  // Inverts the last byte only: length and data stay right, and the frame fails on its check
  // alone.
  damaged.back() ^= 0xFF;
  std::vector<uint8_t> cut = CZbSim::MakeFrame(1, 3, 0, eight);
  cut.resize(cut.size() - 3);
  const std::vector<uint8_t> nine{5, 3, 7, 2, 1, 5, 9, 1, 0};
  const Case cases[] = {
      {"sound", CZbSim::MakeFrame(1, 3, 0, eight), true},
      {"status 5", CZbSim::MakeFrame(1, 3, 5, eight), false},
      {"seven bytes", CZbSim::MakeFrame(1, 3, 0, {5, 3, 7, 2, 1, 5, 9}), false},
      {"nine bytes", CZbSim::MakeFrame(1, 3, 0, nine), false},
      {"no bytes", CZbSim::MakeFrame(1, 3, 0, {}), false},
      {"damaged", damaged, false},
      {"cut short", cut, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A second frame follows each answer, so a reader that trusts a wrong length has real bytes to
    // run into. A cut answer, for example, is followed at once by the start of the next frame.
    std::vector<uint8_t> two = c.bytes;
    const std::vector<uint8_t> next = CZbSim::MakeFrame(1, 2, 0, {});
    two.insert(two.end(), next.begin(), next.end());
    CPbxFrame f = Parsed(two);
    PbxClock clock;
    EXPECT_EQ(ReadClockAnswer(f, clock), c.taken);
    // Holds for refused answers too: wherever the reader stops, it stays within the received
    // bytes.
    EXPECT_LE(f.m_cursor, f.Size());
    if (c.taken) {
      EXPECT_EQ(clock.day, 7);
      EXPECT_EQ(clock.pm, 1);
      EXPECT_EQ(f.m_cursor, c.bytes.size()) << "on the next frame";
    }
  }
}

TEST(ClockAnswer, HoursAndDatesBothWays) {
  EXPECT_EQ(ClockHour24(12, 0), 0);
  EXPECT_EQ(ClockHour24(12, 1), 12);
  EXPECT_EQ(ClockHour24(0, 1), 12);
  EXPECT_EQ(ClockHour24(1, 1), 13);
  EXPECT_EQ(ClockHour24(11, 0), 11);
  PbxClock c;
  // An impossible date is refused, not carried over: April 31 does not become May 1. February 29
  // passes for 2024 and fails for 2026.
  EXPECT_FALSE(MakePbxClock(26, 4, 31, 0, 0, 0, c));
  EXPECT_FALSE(MakePbxClock(26, 2, 29, 0, 0, 0, c));
  EXPECT_TRUE(MakePbxClock(24, 2, 29, 0, 0, 0, c));
  EXPECT_EQ(c.weekday, 4); // Thursday
  EXPECT_FALSE(MakePbxClock(26, 13, 1, 0, 0, 0, c));
  EXPECT_FALSE(MakePbxClock(26, 1, 1, 24, 0, 0, c));
}

} // namespace
