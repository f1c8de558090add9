// The diagnostics' texts: the command and log texts of the command rows and the log lines of
// the exchange's answers, with the built-in English texts.
#include "maintenance/diagnostics/DiagnosticText.h"
#include "maintenance/GridDefinition.h"
#include "shell/LngSection.h"
#include "shell/LngTable.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// One answer and the log line it must give; the row id matters because the same digit reads
// differently from row to row.
struct JudgeCase {
  const char* name;
  int rowId;
  const char* answer;
  const char* line;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) {
  *os << c.name;
}

// An OK line is "OK ", the detail and " :" with the success text, so an empty detail leaves two
// blanks before the colon. For row 215 the answer "OK 2,1" is split in two: 2 gives "Tone2" and 1
// gives "Enable". A digit without a meaning gives question marks, and an ER number without a text,
// such as 0009, leaves the answer as it came.
const JudgeCase kJudgeCases[] = {
    {"OK 0 to row 205", 205, "OK 0", "OK Exist :This Command Succeed"},
    {"OK 1 to row 208", 208, "OK 1", "OK Not Exist :This Command Succeed"},
    {"OK 7 to row 209", 209, "OK 7", "OK ??? :This Command Succeed"},
    {"OK 1 to row 101", 101, "OK 1", "OK NG :This Command Succeed"},
    {"OK 0 to row 214", 214, "OK 0", "OK OK :This Command Succeed"},
    {"OK 5 to row 212", 212, "OK 5", "OK ?? :This Command Succeed"},
    {"a short OK to row 101", 101, "OK", "OK  :This Command Succeed"},
    {"OK to row 106 gives its digit", 106, "OK 4", "OK 4 :This Command Succeed"},
    {"OK to row 112 gives the rest", 112, "OK 1.23 ab", "OK 1.23 ab :This Command Succeed"},
    {"OK 2,1 to row 215", 215, "OK 2,1", "OK Tone2, Enable :This Command Succeed"},
    {"OK 3,0 to row 215", 215, "OK 3,0", "OK Tone3, Disable :This Command Succeed"},
    {"OK 3,x to row 215", 215, "OK 3,x", "OK Tone3, ?? :This Command Succeed"},
    {"a short OK to row 215", 215, "OK 3", "OK  :This Command Succeed"},
    {"OK to row 108 has no detail", 108, "OK 1", "OK  :This Command Succeed"},
    {"ER 0001", 101, "ER 0001", "ER 0001:Parameter Error"},
    {"ER 0006", 205, "ER 0006", "ER 0006:I/O Error"},
    {"ER 0000", 304, "ER 0000", "ER 0000:Command Error"},
    {"ER 0009 stays as it is", 101, "ER 0009", "ER 0009"},
    {"XY is no format", 101, "XY", "Recive Format Error! [XY]"},
    {"an empty answer", 101, "", "Recive Format Error! []"},
};

class DiagnosticJudgeTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(DiagnosticJudgeTest, Judges) {
  const JudgeCase& c = GetParam();
  // The text for an unknown row is passed each time but appears in none of the expected lines, so
  // a known row that was taken for an unknown one would show.
  EXPECT_EQ(c.line,
            JudgeDiagnosticAnswer(c.rowId, c.answer, DiagnosticTexts::BuiltIn(), "<10902>"));
}

INSTANTIATE_TEST_SUITE_P(Table, DiagnosticJudgeTest, ::testing::ValuesIn(kJudgeCases),
                         zbtest::CaseName());

// A plain TEST may share the suite's name, because the parameterised cases are registered under
// the prefix "Table/".
TEST(DiagnosticJudgeTest, ARowOutsideTheTableGetsMessage10902) {
  const DiagnosticTexts t = DiagnosticTexts::BuiltIn();
  // For an unknown row the detail is the whole answer followed by the bracketed message; a bare
  // "OK" gives the bracketed message alone.
  EXPECT_EQ("OK OK 5:[<10902>] :This Command Succeed",
            JudgeDiagnosticAnswer(150, "OK 5", t, "<10902>"));
  EXPECT_EQ("OK [<10902>] :This Command Succeed", JudgeDiagnosticAnswer(150, "OK", t, "<10902>"));
}

// A row with code, tick and parameters (values and texts), as the definition file gives them.
void AddCommandRow(CGridDefinition& def, int id, const char* code, int ticked, int v1 = -1,
                   const char* t1 = nullptr, int v2 = -1, const char* t2 = nullptr) {
  def.AddRow("row", id);
  def.AddTextItem(id, code);
  // The code is looked up as item 0, so the item just added is renumbered. This must come before
  // the next item is added, while it is still the last.
  def.FindRow(id)->items.back().id = 0;
  def.AddNumberItem(id, 9, ticked, GRID_CHECK, 1, 0);
  if (t1)
    def.AddCustomItem(id, 1, v1, t1);
  if (t2)
    def.AddCustomItem(id, 2, v2, t2);
}

// Shows how each row writes its parameters. Row 108 sends 31 as hexadecimal 1F, row 103 sends 10
// and 255 as two digits, 0A and FF, while row 207 sends 12 in decimal. Row 111 sends the
// parameter's text and not its value, and row 304 drops its parameter from both texts. The log
// takes the parameter texts in place of the values.
TEST(DiagnosticCommandTest, CommandAndLogTexts) {
  CGridDefinition def;
  AddCommandRow(def, 108, "M8", 1, 3, "port 3", 31, "slot 31");
  AddCommandRow(def, 103, "M3", 1, 10, "ten", 255, "max");
  AddCommandRow(def, 101, "M1", 1, 2, "two");
  AddCommandRow(def, 111, "MB", 1, 0, "17-12-26-04-10-30-00");
  AddCommandRow(def, 102, "M2", 1);
  AddCommandRow(def, 207, "I7", 1, 1, "a", 12, "b");
  AddCommandRow(def, 304, "F4", 1, 99, "ignored");
  struct Expect {
    int kind;
    const char* command;
    const char* log;
  };
  // In the order the rows were added, since the loop pairs them by position.
  const Expect expected[] = {
      {DIAG_ROW_SEND, "M8 3,1F", "M8 port 3, slot 31"},
      {DIAG_ROW_SEND, "M3 0A,FF", "M3 ten, max"},
      {DIAG_ROW_SEND, "M1 2", "M1 two"},
      {DIAG_ROW_SEND, "MB 17-12-26-04-10-30-00", "MB 17-12-26-04-10-30-00"},
      {DIAG_ROW_SEND, "M2", "M2"},
      {DIAG_ROW_SEND, "I7 1,12", "I7 a, b"},
      {DIAG_ROW_SEND, "F4", "F4"},
  };
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    std::string code, command, log;
    // Rows are counted from 1 here, hence i + 1.
    EXPECT_EQ(expected[i].kind, FormDiagnosticCommand(def, i + 1, code, command, log));
    EXPECT_EQ(expected[i].command, command);
    EXPECT_EQ(expected[i].log, log);
  }
}

TEST(DiagnosticCommandTest, RowsThatDoNotFitAreSkippedOrUnknown) {
  CGridDefinition def;
  AddCommandRow(def, 102, "M", 1);   // one character
  AddCommandRow(def, 106, "M6x", 1); // three characters
  AddCommandRow(def, 112, "MC", 0);  // not ticked
  def.AddRow("no id", -1);
  AddCommandRow(def, 150, "ZZ", 1); // an id outside the table
  def.AddRow("no items", 205);
  std::string code, command, log;
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(DIAG_ROW_SKIP, FormDiagnosticCommand(def, i, code, command, log)) << i;
  // An unknown row still hands back its code, which the run needs for its log line "<10901> [ZZ]".
  EXPECT_EQ(DIAG_ROW_UNKNOWN, FormDiagnosticCommand(def, 5, code, command, log));
  EXPECT_EQ("ZZ", code);
  EXPECT_EQ(DIAG_ROW_SKIP, FormDiagnosticCommand(def, 6, code, command, log));
  // Only six rows exist, so row 7 is one past the end and is skipped like a row that does not fit.
  EXPECT_EQ(DIAG_ROW_SKIP, FormDiagnosticCommand(def, 7, code, command, log));
}

TEST(DiagnosticCommandTest, TheCaptionKeysNameTheCodes) {
  for (const DiagnosticRowKeys& row : kDiagnosticRows) {
    EXPECT_EQ(row.id, FindDiagnosticRow(row.id)->id);
    // Six characters, of which the last two are the command code; the test of the shipped list
    // cuts them off with substr(4).
    EXPECT_EQ(6u, std::string(row.captionKey).size()) << row.captionKey;
  }
  EXPECT_EQ(nullptr, FindDiagnosticRow(150));
}

} // namespace

namespace {

const std::string kShippedFolder = std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/";

TEST(ShippedDiagnosticListTest, LoadsWithCommandRowsAndEveryKeyInTheSection) {
  CGridDefinition def;
  ASSERT_EQ(1, def.LoadFile(kShippedFolder + "Diagnostic.lst"));
  EXPECT_EQ(5, def.ColumnCount());
  CLngTable table;
  ASSERT_EQ(0, table.LoadLanguageFile(kShippedFolder + "English.LNG"));
  const CLngSection* section = table.FindLngSection("Diagnostic");
  ASSERT_NE(nullptr, section);
  // GetValue gives back its second argument for a key that is absent, so a key with an empty text
  // still counts as there. The escape \x01 ends before the "m", which is no hexadecimal digit.
  auto has = [&](const std::string& key) {
    return section->GetValue(key, "\x01missing") != "\x01missing";
  };
  for (const CGridRow& row : def.Rows()) {
    SCOPED_TRACE(row.id);
    const DiagnosticRowKeys* keys = FindDiagnosticRow(row.id);
    ASSERT_NE(nullptr, keys) << "a row id outside the 19";
    EXPECT_TRUE(has(keys->captionKey)) << keys->captionKey;
    std::string code;
    ASSERT_EQ(1, def.GetItemText(row.id, 0, code));
    // Ties the two shipped files together: the code in the list must be the end of the caption key
    // used for the language file.
    EXPECT_EQ(std::string(keys->captionKey).substr(4), code);
    ASSERT_NE(nullptr, def.FindItem(row.id, 9));
    EXPECT_EQ(GRID_CHECK, def.FindItem(row.id, 9)->type);
    const char* paramKeys[2] = {keys->param1Key, keys->param2Key};
    for (int p = 0; p < 2; ++p) {
      const CGridItem* item = def.FindItem(row.id, p + 1);
      // A row may have fewer than two parameters, and a parameter may have no key; neither has a
      // text to look up.
      if (item == nullptr || paramKeys[p] == nullptr)
        continue;
      // Row 111's parameter is an action and not a list, so its key is used as it stands, without
      // a choice number.
      if (row.id == 111) {
        EXPECT_EQ(GRID_ACTION, item->type);
        EXPECT_TRUE(has(paramKeys[p]));
        continue;
      }
      if (item->type != GRID_LIST)
        continue; // a number item in place of a list (row 113)
      for (size_t i = 0; i < item->choices.size(); ++i) {
        char key[32];
        // The key is a printf pattern filled with the choice's index from 0, so each choice in the
        // list needs its own text in the section.
        std::snprintf(key, sizeof key, paramKeys[p], static_cast<int>(i));
        EXPECT_TRUE(has(key)) << key;
      }
    }
  }
  // The texts that belong to no single row: title, buttons, headings and the parts of the answer
  // lines.
  const char* texts[] = {
      "Title",       "Start",          "Cancel",        "Diagnosis",    "Command",   "Parameter",
      "ResultOkMsg", "ResultNg0000",   "ResultNg0006",  "ResultFormat", "AnswerOk",  "AnswerNg",
      "AnswerExist", "AnswerNotExist", "AnswerDisable", "AnswerEnable", "AnswerTone"};
  for (const char* key : texts)
    EXPECT_TRUE(has(key)) << key;
}

} // namespace
