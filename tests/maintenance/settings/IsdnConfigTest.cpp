// The ISDN automatic configuration's state machine against the simulated exchange over a
// pseudo-terminal, on a scaled clock: the request's bytes, the input refused, the records shown,
// the restart that follows, and the ends (error answer, refused answer, silence); the result
// texts and the records' reader on hand-made frames.
#include "maintenance/settings/IsdnConfig.h"
#include "link/PbxFrame.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace {

using zbtest::CaseName;

// Plays the dialog's part: the machine reads ticks and numbers from here and leaves its texts and
// button states in the fields for the tests to look at. Ports are 0 to 2 and index the arrays
// unchecked.
class PortView : public CIsdnConfig::IView {
public:
  bool PortTicked(int port) const override { return ticked[static_cast<size_t>(port)]; }
  std::string DialNumber(int port) const override { return numbers[static_cast<size_t>(port)]; }
  void SetResultText(int port, const std::string& text) override {
    results[static_cast<size_t>(port)] = text;
  }
  void SetProgressText(const std::string& text) override { progress = text; }
  void EnableOk(bool e) override { ok = e; }
  void EnableCancel(bool e) override { cancel = e; }
  // The machine gives Cancel back instead of closing the view. A call here marks the test as
  // failed but lets it run on.
  void EndDialog(int) override { ADD_FAILURE() << "only Cancel ends the dialog"; }

  std::array<bool, 3> ticked{};
  std::array<std::string, 3> numbers;
  std::array<std::string, 3> results;
  std::string progress;
  // Both start enabled, so a refused input can be seen to leave them alone. After an accepted one,
  // cancel turning true again is the sign the tests wait for.
  bool ok = true, cancel = true;
};

class IsdnConfigTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // Messages from the table then appear as their number in angle brackets, such as <10099>,
    // whatever the language.
    SetMessageTextSource(&NumberedMessage);
    // Speeds up the clock the machine waits on; without it the 360-second time-out could not be
    // waited for in a test.
    Fast(1000);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    // The section looked up below comes from this file, so it has to be loaded first; 0 means
    // success.
    ASSERT_EQ(
        frame.LoadLanguageFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/English.LNG"), 0);
    const CLngSection* s = FindLngSection("IsdnConfig");
    ASSERT_NE(s, nullptr);
    config.SetTexts(IsdnConfigTexts::FromSection(*s));
  }
  void TearDown() override {
    // The source is global, so it is taken back before the next test can inherit it.
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
  }
  // The machine has no timer of its own running here: its time-outs fire only because RunDueTimers
  // is called while the loop waits. This serves the fixture's config and no other machine.
  bool RunUntil(const std::function<bool()>& pred) {
    return RunFrameUntil(pred, [this] { config.RunDueTimers(); });
  }
  void Tick(int port, const std::string& number) {
    view.ticked[static_cast<size_t>(port)] = true;
    view.numbers[static_cast<size_t>(port)] = number;
  }
  // The parameters of the first request (after address and command, before the checksum).
  std::vector<uint8_t> FirstParams() const {
    const auto requests = sim.Requests();
    // Without a request the result is empty, and the caller's comparison fails instead of an index
    // running off the end.
    if (requests.empty())
      return {};
    return std::vector<uint8_t>(requests[0].begin() + 4, requests[0].end() - 1);
  }

  PortView view;
  // Takes the address of view, so it must stay declared after it: built later and destroyed
  // earlier.
  CIsdnConfig config{&view};
};

// Each ticked port adds its number, the count of digits and the digits in ASCII: port 0 with "123"
// gives 00 03 31 32 33. Port 1 is not ticked and leaves no gap, so port 2 follows at once.
TEST_F(IsdnConfigTest, TheTickedPortsAreSentWithTheirNumbersThenTheExchangeRestarts) {
  Tick(0, "123");
  Tick(2, "4567");
  config.OnOkButton();
  // Checked before the event loop turns: the buttons are locked by the click itself, not by the
  // answer.
  EXPECT_FALSE(view.ok);
  EXPECT_FALSE(view.cancel);
  EXPECT_EQ(view.progress, "Configuring...");
  ASSERT_TRUE(RunUntil([&] { return view.cancel; }));
  EXPECT_EQ(FirstParams(), (std::vector<uint8_t>{0x00, 0x03, 0x31, 0x32, 0x33, 0x02, 0x04, 0x34,
                                                 0x35, 0x36, 0x37}));
  EXPECT_EQ(sim.Requests()[0][2], ADDR_LOCAL);
  EXPECT_EQ(view.results[0], "ISDN Configuration : Point-Multipoint\nLayer 1 Mode : Permanent\n"
                             "Layer 2 Mode : Call\nTEI Mode : Auto\n");
  EXPECT_EQ(view.results[1], "");
  EXPECT_EQ(view.results[2], view.results[0]);
  EXPECT_EQ(view.progress, "");
  EXPECT_FALSE(view.ok) << "OK stays disabled";
  EXPECT_TRUE(config.RestartSent());
  // The restart with reset, and the line drops.
  ASSERT_TRUE(RunUntil([&] { return sim.Restarts() == 1; }));
  EXPECT_EQ(sim.LastRestartCode(), 1);
  // Either sign of the lost line will do: the link object gone, or the link-lost message.
  ASSERT_TRUE(
      RunUntil([&] { return CurrentCommLink() == nullptr || ui.Count(CMD_LINK_LOST) > 0; }));
  for (const std::string& box : ui.boxes)
    EXPECT_EQ(box.find("<31017>"), std::string::npos) << "nothing after the restart: " << box;
}

// The count byte is 0x20, that is 32, and agrees with the digits that follow; the last one sent is
// the '2' at position 32 of the forty.
TEST_F(IsdnConfigTest, ANumberLongerThan32DigitsSendsItsFirst32) {
  const std::string forty = "1234567890123456789012345678901234567890";
  Tick(1, forty);
  config.OnOkButton();
  ASSERT_TRUE(RunUntil([&] { return view.cancel; }));
  std::vector<uint8_t> expected{0x01, 0x20};
  expected.insert(expected.end(), forty.begin(), forty.begin() + 32);
  EXPECT_EQ(FirstParams(), expected);
}

struct InputCase {
  const char* name;
  std::array<bool, 3> ticked;
  std::array<const char*, 3> numbers;
  const char* message;
};

class IsdnConfigInput : public IsdnConfigTest, public ::testing::WithParamInterface<InputCase> {};

// The refusal happens within the click, so everything is checked without running the loop. A
// NextDueMs of -1 shows that no time-out was armed.
TEST_P(IsdnConfigInput, IsRefusedWithItsTextAndNothingIsSent) {
  const InputCase& c = GetParam();
  for (size_t p = 0; p < 3; ++p) {
    view.ticked[p] = c.ticked[p];
    view.numbers[p] = c.numbers[p];
  }
  config.OnOkButton();
  EXPECT_EQ(ui.boxes, std::vector<std::string>{c.message});
  EXPECT_TRUE(view.ok);
  EXPECT_TRUE(view.cancel);
  EXPECT_FALSE(config.Awaiting());
  EXPECT_EQ(config.NextDueMs(), -1);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

// In the last case port 1 holds "x" but is not ticked. The message is about port 2's missing
// number and not about digits, which shows that the "x" was passed over.
INSTANTIATE_TEST_SUITE_P(
    Input, IsdnConfigInput,
    ::testing::Values(InputCase{"NothingTicked",
                                {false, false, false},
                                {"1", "2", "3"},
                                "Select at least one port."},
                      InputCase{"Blank",
                                {true, false, false},
                                {"12 3", "", ""},
                                "A dial number may hold only the digits 0 to 9."},
                      InputCase{"Plus",
                                {false, true, false},
                                {"", "+4930", ""},
                                "A dial number may hold only the digits 0 to 9."},
                      InputCase{"EmptyNumber",
                                {true, false, true},
                                {"1", "", ""},
                                "Enter the dial number of each selected port."},
                      InputCase{"UntickedPortsAreNotChecked",
                                {true, false, true},
                                {"1", "x", ""},
                                "Enter the dial number of each selected port."}),
    CaseName());

TEST_F(IsdnConfigTest, RecordsFillTheirPortsInAnyOrderAndAPortAbove2IsSkipped) {
  // The first byte of a record is 0 for success, the second the port, then come the settings, and
  // the last is the failure cause. So {1, 2, 0, 0, 0, 0, 2} is a failure on port 2 with cause 2,
  // "DL Setting NG".
  sim.SetIsdnAnswerRecords({{0, 1, 0, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1, 0}, {1, 2, 0, 0, 0, 0, 2}});
  // Only port 0 is ticked, yet three ports get a text: the results follow the records in the
  // answer, not the ticks.
  Tick(0, "1");
  config.OnOkButton();
  ASSERT_TRUE(RunUntil([&] { return view.cancel; }));
  EXPECT_EQ(view.results[1], "ISDN Configuration : Point-Point\nLayer 1 Mode : Call\n"
                             "Layer 2 Mode : Permanent\nTEI Mode : Fixed\n");
  EXPECT_EQ(view.results[0], "ISDN Configuration : Point-Multipoint\nLayer 1 Mode : Permanent\n"
                             "Layer 2 Mode : Call\nTEI Mode : Auto\n");
  EXPECT_EQ(view.results[2], "Auto Config Error : DL Setting NG\n");
  sim.SetIsdnAnswerRecords({});
}

TEST_F(IsdnConfigTest, SilenceGives10099After360Seconds) {
  sim.SetSilent(true);
  Tick(0, "1");
  // Taken from the same scaled clock the machine uses; real time would be far shorter than the
  // limit.
  const auto start = zb::clock().now();
  config.OnOkButton();
  ASSERT_TRUE(RunUntil([&] { return view.cancel; }));
  EXPECT_GE(zb::clock().now() - start, std::chrono::milliseconds(CIsdnConfig::kConfigMs));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10099>"});
  EXPECT_FALSE(view.ok);
  EXPECT_EQ(view.progress, "");
  EXPECT_FALSE(config.RestartSent());
}

TEST_F(IsdnConfigTest, AnErrorOrRefusedAnswerIsShownEnablesCancelAndRestartsNothing) {
  for (SimFault fault : {SIM_FAULT_ERROR_ANSWER, SIM_FAULT_REFUSE}) {
    SCOPED_TRACE(fault);
    // A new view and machine for each fault, because OK stays disabled once a run has ended.
    PortView fresh;
    CIsdnConfig run(&fresh);
    ui.boxes.clear();
    sim.SetFault(1, fault, 2);
    fresh.ticked[0] = true;
    fresh.numbers[0] = "1";
    run.OnOkButton();
    // The loop fires the timers of config, not those of run, so it is the answer that enables
    // Cancel here and not the time-out.
    ASSERT_TRUE(RunUntil([&] { return fresh.cancel; }));
    EXPECT_FALSE(fresh.ok);
    ASSERT_FALSE(ui.boxes.empty());
    // Only the last message is looked at, since others may come before it.
    EXPECT_NE(ui.boxes.back().find("<31003>"), std::string::npos) << ui.boxes.back();
    EXPECT_FALSE(run.RestartSent());
    EXPECT_EQ(sim.Restarts(), 0);
    EXPECT_GT(run.NextDueMs(), 0) << "the time-out still runs";
    sim.ClearFaults();
  }
}

// --- texts and the records' reader -----------------------------------------------------------

TEST(IsdnConfigText, TheBuiltInLabelsAndTheFailureCauses) {
  const IsdnConfigTexts t = IsdnConfigTexts::BuiltIn();
  EXPECT_EQ(IsdnResultText({0, 0, 1, 1, 0, 1, 0}, t),
            "ISDN Configration : Point-Multipoint\nLayer 1 Mode : Permanent\nLayer 2 Mode : Call\n"
            "TEI Mode : Auto\n");
  const char* const causes[] = {"OK", "L1 Stoped", "DL Setting NG", "Network NG", ""};
  // A first byte other than 0 makes the record a failure, and its settings are not shown. Causes 0
  // to 3 have texts; 4 gives an empty one, as does 200 below, so a large value must not index past
  // the table.
  for (uint8_t cause = 0; cause < 5; ++cause)
    EXPECT_EQ(IsdnResultText({3, 0, 0, 0, 0, 0, cause}, t),
              std::string("Auto Config Error : ") + causes[cause] + "\n");
  EXPECT_EQ(IsdnResultText({1, 0, 0, 0, 0, 0, 200}, t), "Auto Config Error : \n");
}

TEST(IsdnConfigRecords, AreReadWithinTheFramesOwnData) {
  // Two records and 3 bytes of a third, then the next frame: only the two are read, and the
  // cursor ends on the next frame.
  std::vector<uint8_t> data{0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 3, 9, 9, 9};
  std::vector<uint8_t> bytes = CZbSim::MakeFrame(1, 23, 0, data);
  const size_t first = bytes.size();
  // Puts more bytes right behind the incomplete record. A reader that went by the end of the
  // buffer instead of the frame's length would find a third record here.
  const std::vector<uint8_t> next = CZbSim::MakeFrame(1, 23, 0, {0, 2, 1, 1, 1, 1, 0});
  bytes.insert(bytes.end(), next.begin(), next.end());
  CPbxFrame f;
  f.Append(bytes.size(), bytes.data());
  f.ParseHeader();
  const std::vector<IsdnConfigRecord> records = ReadIsdnConfigRecords(f);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].port, 1);
  EXPECT_EQ(records[1].cause, 3);
  // The three leftover bytes and the end of the frame are passed over as well; otherwise the next
  // header would be read from the wrong place.
  EXPECT_EQ(f.m_cursor, first);
}

} // namespace
