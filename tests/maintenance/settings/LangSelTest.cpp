// The country setting: its tables against the figures they were written from, the type texts,
// the answer handled for the PC types of the edge cases (answers handed to the listener), and
// the run against the simulated exchange over a pseudo-terminal (the answer, Yes on OK and the
// codes the exchange keeps, silence, an error answer).
#include "maintenance/settings/LangSel.h"
#include "link/PbxFrame.h"
#include "shell/MessageText.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using zbtest::CaseName;

// Feeds CLangSel a PC type and an exchange answer and checks what it tells its view and what it
// would write. The table tests loop over every byte value. The answer tests call Begin, then hand
// a built frame straight to OnFrame, with ListView recording each call. The fixture tests start
// with OnInitDialog instead and let the request, the answer and the write travel over the link to
// the simulated exchange, while RunUntil keeps the link and the timers of CLangSel going. In both
// ways Begin or OnInitDialog must come first, and OK becomes usable only through an accepted
// answer.
class ListView : public CLangSel::IView {
public:
  void SetPbxType(const std::string& t) override { pbxType = t; }
  void SetPcType(const std::string& t) override { pcType = t; }
  void SetErrorText(const std::string& t) override { error = t; }
  // Name and code go into two lists at the same index, which SelectedLanguageCode relies on when
  // it turns the selected row into a code.
  void AddLanguage(const std::string& t, uint8_t code) override {
    languages.push_back(t);
    codes.push_back(code);
  }
  // An empty list leaves nothing selected, marked by -1, so SelectedLanguageCode does not index
  // into empty codes.
  void SelectFirstLanguage() override { selected = languages.empty() ? -1 : 0; }
  int SelectedLanguageCode() const override {
    // The -1 for no selection has to stay apart from code 0, which is a real language: German in
    // the QM-ZB470NE(G) row.
    return selected < 0 ? -1 : codes[static_cast<size_t>(selected)];
  }
  void EnableOk(bool e) override { ok = e; }
  void EndDialog(int r) override { result = r; }

  std::string pbxType, pcType, error;
  std::vector<std::string> languages;
  std::vector<int> codes;
  int selected = -1;
  // Starts as true so that a test sees Begin switch OK off; starting with false would hide a
  // missing EnableOk call.
  bool ok = true;
  // Stays 0 until EndDialog is called, so 0 in a test means that the dialog is still open.
  int result = 0;
};

// Builds the answer to command 32 with status 0 and two data bytes, the model and then the
// country. The header is parsed here because OnFrame is given a frame that is ready to read.
CPbxFrame Answer(uint8_t model, uint8_t country) {
  const std::vector<uint8_t> bytes = CZbSim::MakeFrame(1, 32, 0, {model, country});
  CPbxFrame f;
  f.Append(bytes.size(), bytes.data());
  f.ParseHeader();
  return f;
}

TEST(LangSelTables, HoldTheCodesAndTypesTheyWereWrittenFrom) {
  int models = 0;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  // Counting over all 256 codes also catches a surplus entry, which the single lookups below would
  // miss.
  for (int code = 0; code < 256; ++code)
    models += LangSelModelName(static_cast<uint8_t>(code)).empty() ? 0 : 1;
  EXPECT_EQ(models, 7);
  EXPECT_EQ(LangSelModelName(15), "QM-ZB470NE");
  EXPECT_EQ(LangSelModelName(3), "QM-ZB470E");
  // A code without a model gives an empty name, which is what the count above treats as unknown.
  EXPECT_EQ(LangSelModelName(7), "");
  int countries = 0;
  for (int code = 0; code < 256; ++code)
    countries += IsLangSelCountry(static_cast<uint8_t>(code)) ? 1 : 0;
  EXPECT_EQ(countries, 18);
  EXPECT_EQ(LangSelShortForm(0x0F), "(G)");
  EXPECT_EQ(LangSelShortForm(0x42), "(A2)");
  // A country code that is not in the table gets the placeholder "(xx)" instead of an empty text,
  // so a type line still ends in parentheses.
  EXPECT_EQ(LangSelShortForm(0x08), "(xx)");
  ASSERT_EQ(LangSelRows().size(), 18u);
  size_t languages = 0;
  for (const LangSelRow& row : LangSelRows()) {
    languages += row.languages.size();
    // SelectFirstLanguage picks index 0, so keeping English at the front of each row makes it the
    // preselected language whatever the PC type is.
    EXPECT_EQ(row.languages.front().code, 1) << row.pcType << ": English first, code 1";
    EXPECT_TRUE(IsLangSelCountry(row.country)) << row.pcType;
    // Each row's type carries the short form of the country it writes.
    EXPECT_EQ(std::string(row.pcType).find(LangSelShortForm(row.country)),
              std::string(row.pcType).find('('))
        << row.pcType;
  }
  // The sum over all rows notices a language lost from or added to any row, even one whose entries
  // are not compared singly.
  EXPECT_EQ(languages, 36u);
  const LangSelRow* a2 = FindLangSelRow("QM-ZB470CE(A2)");
  ASSERT_NE(a2, nullptr);
  EXPECT_EQ(a2->country, 0x42);
  // Fatal on purpose: the next lines read index 3, which exists only if the row has four
  // languages.
  ASSERT_EQ(a2->languages.size(), 4u);
  EXPECT_STREQ(a2->languages[3].name, "Slovak");
  EXPECT_EQ(a2->languages[3].code, 3);
  EXPECT_EQ(FindLangSelRow("qm-zb470ne(g)"), nullptr) << "compared case-sensitively";
}

TEST(LangSelTables, ExpandCountryPutsTheCountrysNameInPlaceOfItsShortForm) {
  // The text from the first parenthesis to the end is taken as the short form. "A(G)(G)" therefore
  // looks up "(G)(G)", finds nothing and becomes "A(xx)". Without a parenthesis the model is
  // dropped as well, so "QM-ZB470NE" gives just "(xx)".
  const std::pair<const char*, const char*> cases[] = {
      {"QM-ZB470NE(JT)", "QM-ZB470NE(Italy)"},
      {"QM-ZB470E(E)", "QM-ZB470E(United Kingdom)"},
      {"QM-ZB470NZ(NZ)", "QM-ZB470NZ(New Zealand)"},
      {"QM-ZB470NE(xx)", "QM-ZB470NE(xx)"},
      {"QM-ZB470NE(Q)", "QM-ZB470NE(xx)"},
      {"QM-ZB470NE", "(xx)"},
      {"(G)", "(Germany)"},
      {"", "(xx)"},
      {"A(G)(G)", "A(xx)"},
  };
  for (auto [in, out] : cases)
    EXPECT_EQ(CLangSel::ExpandCountry(in), out) << in;
}

// One row holds the input, which is the PC type and the two bytes of the answer, followed by the
// state expected in the view. The entries of languages and codes belong together by index.
struct AnswerCase {
  const char* name;
  const char* pcType;
  uint8_t model, country;
  const char* pbxLine;
  const char* pcLine;
  std::vector<std::string> languages;
  std::vector<int> codes;
  // Expected both of the OK button and of WriteCodes, which must have a value exactly when OK is
  // enabled.
  bool ok;
  const char* error;
};

class LangSelAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(LangSelAnswer, ShowsBothTypesTheLanguagesAndWhetherOkMayWrite) {
  const AnswerCase& c = GetParam();
  // The view is declared before sel, which gets its address, so it is destroyed after it.
  ListView view;
  CLangSel sel(&view);
  sel.Begin(c.pcType);
  EXPECT_FALSE(view.ok) << "nothing to write before the answer";
  CPbxFrame f = Answer(c.model, c.country);
  sel.OnFrame(f);
  // An accepted answer has to be read to its end, leaving the cursor at the frame's size.
  EXPECT_EQ(f.m_cursor, f.Size());
  EXPECT_EQ(view.pbxType, c.pbxLine);
  EXPECT_EQ(view.pcType, c.pcLine);
  EXPECT_EQ(view.languages, c.languages);
  EXPECT_EQ(view.codes, c.codes);
  EXPECT_EQ(view.ok, c.ok);
  EXPECT_EQ(view.error, c.error);
  // Ties the button to the data: an enabled OK without codes, or codes behind a disabled OK, would
  // fail here.
  EXPECT_EQ(sel.WriteCodes().has_value(), c.ok);
}

// The languages follow the PC type, not the exchange: an exchange answering Germany still gets
// English and Italian for a (JT) type. A differing country leaves OK enabled, while a differing
// model name disables it with an error. "QM-ZB470NE(Q)" has the right model but no row, so OK is
// off without an error text. Language codes hold per row: Dutch is 6 for (BL) and 0 for (NL).
INSTANTIATE_TEST_SUITE_P(Types, LangSelAnswer,
                         ::testing::Values(AnswerCase{"SameType",
                                                      "QM-ZB470NE(JT)",
                                                      15,
                                                      0x00,
                                                      "QM-ZB470NE(Italy)",
                                                      "QM-ZB470NE(Italy)",
                                                      {"English", "Italian"},
                                                      {1, 9},
                                                      true,
                                                      ""},
                                           AnswerCase{"OtherCountry",
                                                      "QM-ZB470NE(JT)",
                                                      15,
                                                      0x0F,
                                                      "QM-ZB470NE(Germany)",
                                                      "QM-ZB470NE(Italy)",
                                                      {"English", "Italian"},
                                                      {1, 9},
                                                      true,
                                                      ""},
                                           AnswerCase{"OtherModel",
                                                      "QM-ZB470NE(G)",
                                                      3,
                                                      0x0F,
                                                      "QM-ZB470E(Germany)",
                                                      "QM-ZB470NE(Germany)",
                                                      {"English", "German"},
                                                      {1, 0},
                                                      false,
                                                      "Model name mismatch."},
                                           AnswerCase{"UnknownCountry",
                                                      "QM-ZB470NE(G)",
                                                      15,
                                                      0x08,
                                                      "QM-ZB470NE(xx)",
                                                      "QM-ZB470NE(Germany)",
                                                      {"English", "German"},
                                                      {1, 0},
                                                      true,
                                                      ""},
                                           AnswerCase{"UnknownModel",
                                                      "QM-ZB470NE(G)",
                                                      9,
                                                      0x0F,
                                                      "(Germany)",
                                                      "QM-ZB470NE(Germany)",
                                                      {"English", "German"},
                                                      {1, 0},
                                                      false,
                                                      "Model name mismatch."},
                                           AnswerCase{"PcTypeWithoutParenthesis",
                                                      "QM-ZB470NE",
                                                      15,
                                                      0x0F,
                                                      "QM-ZB470NE(Germany)",
                                                      "(xx)",
                                                      {},
                                                      {},
                                                      false,
                                                      "Model name mismatch."},
                                           AnswerCase{"PcTypeNotInTheTable",
                                                      "QM-ZB470NE(Q)",
                                                      15,
                                                      0x0F,
                                                      "QM-ZB470NE(Germany)",
                                                      "QM-ZB470NE(xx)",
                                                      {},
                                                      {},
                                                      false,
                                                      ""},
                                           AnswerCase{"DutchInBelgium",
                                                      "QM-ZB470NE(BL)",
                                                      15,
                                                      0x07,
                                                      "QM-ZB470NE(Belgium)",
                                                      "QM-ZB470NE(Belgium)",
                                                      {"English", "Dutch", "French"},
                                                      {1, 6, 2},
                                                      true,
                                                      ""},
                                           AnswerCase{"DutchInTheNetherlands",
                                                      "QM-ZB470NL(NL)",
                                                      2,
                                                      0x20,
                                                      "QM-ZB470NL(Netherlands)",
                                                      "QM-ZB470NL(Netherlands)",
                                                      {"English", "Dutch"},
                                                      {1, 0},
                                                      true,
                                                      ""}),
                         CaseName());

TEST(LangSelAnswerShape, AnAnswerOfAnotherLengthStatusOrADamagedOneIsPassedOver) {
  // One data byte is too short, three are too long, and the third frame has the right length but
  // status 5. Each differs from an acceptable answer in a single respect, so one missing check
  // shows up by itself.
  std::vector<std::vector<uint8_t>> answers = {
      CZbSim::MakeFrame(1, 32, 0, {15}),
      CZbSim::MakeFrame(1, 32, 0, {15, 0x0F, 0}),
      CZbSim::MakeFrame(1, 32, 5, {15, 0x0F}),
  };
  answers.push_back(CZbSim::MakeFrame(1, 32, 0, {15, 0x0F}));
  // XOR with a nonzero value always changes the byte, so this frame differs from a good answer in
  // its last byte alone.
  answers.back().back() ^= 0x55; // the checksum
  for (const auto& bytes : answers) {
    ListView view;
    CLangSel sel(&view);
    sel.Begin("QM-ZB470NE(G)");
    CPbxFrame f;
    f.Append(bytes.size(), bytes.data());
    f.ParseHeader();
    sel.OnFrame(f);
    // A frame that is passed over need not be read to its end, hence the weaker check than for an
    // accepted answer; the cursor just may not run past the data.
    EXPECT_LE(f.m_cursor, f.Size());
    EXPECT_FALSE(view.ok);
    // Begin was given a type that has a row, so the empty list also shows that the languages are
    // filled in by the answer and not by Begin.
    EXPECT_TRUE(view.languages.empty());
    EXPECT_EQ(view.pbxType, "");
  }
}

// --- against the simulated exchange --------------------------------------------------------

class AnsweringBox : public BoxBridge {
public:
  // The base class is called first so that the text is still recorded in boxes; its return value
  // is dropped in favour of the answer chosen by the test. Boxes without Yes and No are answered
  // with OK.
  int MessageBox(const std::string& text, MsgIcon icon, int buttons) override {
    BoxBridge::MessageBox(text, icon, buttons);
    return buttons == MB_YES_NO ? answer : ID_OK;
  }
  int answer = ID_YES;
};

// Connects a CLangSel to the simulated exchange through the link of FrameFixture. The recording
// view and the answering message box take the place of the user.
class LangSelTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetUiBridge(&boxes);
    // Messages come out as their numbers, such as "<10009>", so the checks do not depend on the
    // wording of a language file.
    SetMessageTextSource(&NumberedMessage);
    Fast(100);
    frame.current = frame.requested = CONN_LOCAL;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
    // link.
    ASSERT_NE(Link(), nullptr);
  }
  void TearDown() override {
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
  }
  // Nothing else in these tests runs the timers of sel, so they are driven on each turn of the
  // frame loop. Without this the time-out in the silent case would not fire.
  bool RunUntil(const std::function<bool()>& pred) {
    return RunFrameUntil(pred, [this] { sel.RunDueTimers(); });
  }

  AnsweringBox boxes;
  ListView view;
  // Must stay below view: members are initialised in order of declaration and destroyed in
  // reverse, so the view is there for as long as sel points to it.
  CLangSel sel{&view};
};

TEST_F(LangSelTest, TheDefaultAnswerAndYesOnOkWriteTheCountryAndTheChosenLanguage) {
  sel.OnInitDialog("QM-ZB470NE(G)");
  ASSERT_TRUE(RunUntil([&] { return view.ok; }));
  EXPECT_EQ(view.pbxType, "QM-ZB470NE(Germany)");
  EXPECT_EQ(view.pcType, "QM-ZB470NE(Germany)");
  EXPECT_EQ(view.languages, (std::vector<std::string>{"English", "German"}));
  // The second byte counts the bytes after it, here 3. The last one is the sum of the bytes after
  // the address, here the command 32 alone.
  EXPECT_EQ(sim.Requests().at(0), (std::vector<uint8_t>{0, 3, ADDR_LOCAL, 32, 32}));
  // Row 1 is German, whose code is 0, so the write below also proves that 0 is sent as a language
  // and not taken for no choice.
  view.selected = 1;
  boxes.answer = ID_NO;
  sel.OnOK();
  // Answering No leaves the dialog open and the codes unsent, so OK can be pressed again.
  EXPECT_EQ(view.result, 0);
  EXPECT_EQ(boxes.boxes, std::vector<std::string>{"<10009>"});
  boxes.answer = ID_YES;
  sel.OnOK();
  EXPECT_EQ(view.result, ID_OK);
  // OnOK ends the dialog at once while the write is still on its way, so the frame has to keep
  // running until the exchange has counted it.
  ASSERT_TRUE(RunUntil([&] { return sim.ModelCountry().writes == 1; }));
  EXPECT_EQ(sim.ModelCountry().country, 0x0F);
  EXPECT_EQ(sim.ModelCountry().language, 0);
  // Five bytes follow the length, and the last is again the sum after the address: 33 + 15 + 0 =
  // 48, which is 0x30.
  EXPECT_EQ(sim.Requests().back(), (std::vector<uint8_t>{0, 5, ADDR_LOCAL, 33, 0x0F, 0, 0x30}));
}

TEST_F(LangSelTest, TheCountryOfThePcTypeIsWrittenOverTheExchanges) {
  // Model 15 matches the PC type, so OK is allowed, while the country is set to differ from (JT).
  sim.SetModelCountry(15, 0x0F);
  sel.OnInitDialog("QM-ZB470NE(JT)");
  ASSERT_TRUE(RunUntil([&] { return view.ok; }));
  view.selected = 1;
  sel.OnOK();
  ASSERT_TRUE(RunUntil([&] { return sim.ModelCountry().writes == 1; }));
  // The country comes from the row of the PC type, so the exchange changes from 0x0F to 0x00, and
  // the second language of that row is Italian, code 9.
  EXPECT_EQ(sim.ModelCountry().country, 0x00);
  EXPECT_EQ(sim.ModelCountry().language, 9);
}

TEST_F(LangSelTest, NoAnswerKeepsOkDisabledAndTheTimerEndsItself) {
  sim.SetSilent(true);
  sel.OnInitDialog("QM-ZB470NE(G)");
  // A value of 0 or more means that a timer is running, a negative one that none is.
  EXPECT_GE(sel.NextDueMs(), 0);
  ASSERT_TRUE(RunUntil([&] { return sel.NextDueMs() < 0; }));
  EXPECT_FALSE(view.ok);
  EXPECT_TRUE(boxes.boxes.empty());
  sel.OnOK();
  EXPECT_TRUE(boxes.boxes.empty()) << "no question: there is nothing to write";
  EXPECT_EQ(view.result, 0);
  // The exchange may take the request in only after the program gave up on its answer.
  EXPECT_TRUE(RunUntil([&] { return sim.RequestCount() >= 1u; }));
  // Exactly one request shows that the program did not repeat it while it waited.
  EXPECT_EQ(sim.RequestCount(), 1u);
}

TEST_F(LangSelTest, AnErrorAnswerIsShownAndOkStaysDisabled) {
  // The fault has to be in place before OnInitDialog, which starts the request it is meant for.
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 2);
  sel.OnInitDialog("QM-ZB470NE(G)");
  ASSERT_TRUE(RunUntil([&] { return !boxes.boxes.empty(); }));
  // Two numbered messages joined into one text. Unlike silence, which ends without a box, an error
  // answer is reported to the user.
  EXPECT_EQ(boxes.boxes.back(), "<31017>: <31003>");
  EXPECT_FALSE(view.ok);
  EXPECT_LT(sel.NextDueMs(), 0) << "the timer was killed";
}

} // namespace
