// Numbered message texts from Message.txt.

#include "shell/MessageText.h"
#include "shell/AppPaths.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using zbtest::TempFolder;

namespace {

// Looks up message texts by number, through AppPaths with GetMessageText or by an explicit path
// with GetMessageTextFromFile. The sample text holds one line for each rule of the format, and the
// parameterized cases ask for these numbers one at a time. The bytes 81 40 are the full-width
// blank, which separates number and text just as a tab or blank does.
const std::string kMessages = "// Messages of the test\r\n"
                              "\r\n"
                              "10019\tTab text\r\n"
                              "10020 Blank text\r\n"
                              "10021\x81\x40Wide text\r\n"
                              "10022\t\t  Trimmed text  \r\n"
                              "10023\tInner\x81\x40wide and\ttab\r\n"
                              "10024abc Letters after the number\r\n"
                              "10025\tFirst\r\n"
                              "10025\tSecond\r\n"
                              "10026\r\n"
                              "-5\tNegative\r\n"
                              "+7\tPlus\n"
                              "10027\t\r\n"
                              "10028\tLast line without line end";

struct MessageCase {
  int number;
  std::string expected;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
  *os << c.number;
}

class MessageTextTest : public ::testing::TestWithParam<MessageCase> {
protected:
  void SetUp() override {
    tmp.write("M/L/Message.txt", kMessages);
    AppPaths().Set(tmp.path(), "M", "L");
  }
  TempFolder tmp;
};

TEST_P(MessageTextTest, FindsTheText) {
  EXPECT_EQ(GetParam().expected, GetMessageText(GetParam().number));
}

// The wide blank inside 10023 comes back as two plain blanks, while its tab stays. Of the two
// 10025 lines the first wins. 10026 has nothing behind the number and counts as not found, but
// 10027 has a tab and gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Lines, MessageTextTest,
    ::testing::Values(MessageCase{10019, "Tab text"}, MessageCase{10020, "Blank text"},
                      MessageCase{10021, "Wide text"}, MessageCase{10022, "Trimmed text"},
                      MessageCase{10023, "Inner  wide and\ttab"},
                      MessageCase{10024, "Letters after the number"}, MessageCase{10025, "First"},
                      MessageCase{10026, "Can't find the message"}, MessageCase{-5, "Negative"},
                      MessageCase{7, "Plus"}, MessageCase{10027, ""},
                      MessageCase{10028, "Last line without line end"},
                      MessageCase{99999, "Can't find the message"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) {
      const int n = info.param.number;
      // GoogleTest allows no minus sign in a test name, so -5 becomes Minus5.
      return (n < 0 ? "Minus" : "No") + std::to_string(n < 0 ? -n : n);
    });

TEST(MessageTextFileTest, LeadingBlankOrNoDigitsIsNumberZero) {
  TempFolder tmp;
  const std::string path = tmp.write("Message.txt", "10001\tOne\n 10002 Two\n");
  // The line that begins with a blank counts as number 0, so its own digits become part of the
  // text and 10002 cannot be found.
  EXPECT_EQ("10002 Two", GetMessageTextFromFile(path, 0));
  EXPECT_EQ(kMessageNotFound, GetMessageTextFromFile(path, 10002));
  const std::string comments = tmp.write("Other.txt", "// comment\n10001\tOne\n");
  // The slashes hold no digits, which makes the comment line number 0 as well; its text starts
  // after the first blank.
  EXPECT_EQ("comment", GetMessageTextFromFile(comments, 0));
}

TEST(MessageTextFileTest, MissingFileGivesTheEmptyText) {
  TempFolder tmp;
  AppPaths().Set(tmp.path(), "M", "L");
  // A missing file gives an empty text, unlike a missing number, which gives the not-found
  // message.
  EXPECT_EQ("", GetMessageText(10019));
}

TEST(MessageTextFileTest, FileNameIgnoresCaseAndEditsShowAtOnce) {
  TempFolder tmp;
  AppPaths().Set(tmp.path(), "M", "L");
  tmp.write("M/L/MESSAGE.TXT", "10019\tOld\n");
  EXPECT_EQ("Old", GetMessageText(10019));
  // The second lookup must read the file again; a text kept from the first call would still be
  // Old.
  tmp.write("M/L/MESSAGE.TXT", "10019\tNew\n");
  EXPECT_EQ("New", GetMessageText(10019));
}

} // namespace
