// The lines of Message.txt and systemdata.txt as their editors read and write them: the rows
// shown, the kept lines in place, the whole file written, and what the message lookup finds in
// a file the editor wrote.
#include "shell/TextEditFiles.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Splits the lines of two text files into rows that can be edited and lines that are only kept,
// then writes them back in their old order. A message file holds a kind, a head and a text for
// every line, and Rows() returns just the texts of the message lines. A systemdata file holds
// references into a row list and a kept list, so one row can stand in several places. The writers
// expect the rows in the order in which the reader gave them.
TEST(MessageEditFile, CommentsAndEmptyLinesKeepTheirPlaces) {
  const CMessageEditFile file =
      ReadMessageEditLines({"//Comment", "", "10019\tText one", "10020  Text two"});
  EXPECT_EQ(file.m_lineKinds, (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(file.m_lineHeads, (Lines{"//Comment", "", "10019", "10020"}));
  EXPECT_EQ(file.Rows(), (Lines{"Text one", "Text two"}));
  // Only the two message texts are passed in; the comment and the empty line come from the file
  // object. The writer puts two tabs between number and text whatever stood there before.
  EXPECT_EQ(WriteMessageEditFile(file, {"Text one", "The new text"}),
            "//Comment\r\n\r\n10019\t\tText one\r\n10020\t\tThe new text\r\n");
}

TEST(MessageEditFile, LinesAreTrimmedAndClassified) {
  struct Case {
    const char* line;
    int kind;
    const char* head;
    const char* text;
  } cases[] = {
      {"  10001 \t  Text  \t", 0, "10001", "Text"},
      {" /* note */ ", 1, "/* note */", ""},
      {"# hash", 1, "# hash", ""},
      {"\t", 1, "", ""},
      {"10002", 0, "10002", ""},
      {"10003\tA\tB", 0, "10003", "A\tB"},
      {"10004\x81\x40"
       "Full",
       0,
       "10004\x81\x40"
       "Full",
       ""}, // the full-width blank is no separator
      {"/x y", 0, "/x", "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CMessageEditFile file = ReadMessageEditLines({c.line});
    ASSERT_EQ(file.m_lineKinds.size(), 1u);
    EXPECT_EQ(file.m_lineKinds[0], c.kind);
    EXPECT_EQ(file.m_lineHeads[0], c.head);
    EXPECT_EQ(file.m_lineTexts[0], c.text);
  }
}

TEST(MessageEditFile, WhatTheEditorWroteTheMessageLookupReads) {
  zbtest::TempFolder dir;
  const std::string path = dir.file("Message.txt");
  const std::string longText(300, 'x');
  const CMessageEditFile file = ReadMessageEditLines({"10019 old",
                                                      "10020\x81\x40"
                                                      "Fullwidth",
                                                      "10021 a", "10022 b"});
  ASSERT_EQ(WriteTextFileReplacing(path, TempPathFor(path),
                                   WriteMessageEditFile(file, {"Tab\there", "", longText, "b"})),
            TEXT_WRITE_OK);
  EXPECT_EQ(GetMessageTextFromFile(path, 10019), "Tab\there");
  // The editor sees the wide-blank line as a head without text and writes two tabs behind it. The
  // lookup does split at the wide blank and trims those tabs, so the text is still found.
  EXPECT_EQ(GetMessageTextFromFile(path, 10020), "Fullwidth");
  EXPECT_EQ(GetMessageTextFromFile(path, 10021), longText);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFileLines(path, lines));
  EXPECT_EQ(lines[1], "10020\x81\x40"
                      "Fullwidth\t\t");
  // Reading the file back gives the rows that were written, with the second one still empty
  // although the lookup finds a text there.
  EXPECT_EQ(ReadMessageEditLines(lines).Rows(), (Lines{"Tab\there", "", longText, "b"}));
}

TEST(SysDataEditFile, SharedDescriptionsAreOneRowWrittenInEveryPlace) {
  const CSysDataEditFile file = ReadSysDataEditLines({"@T1", "[A]", "(B)", "", "@T2", "[A]"});
  EXPECT_EQ(file.m_rows, (Lines{"[A]", "(B)"}));
  EXPECT_EQ(file.m_keptLines, (Lines{"@T1", "", "@T2"}));
  using R = CSysDataEditFile::LineRef;
  // The first number of a reference chooses the list, 0 for kept lines and 1 for rows, and the
  // second is the index in it. [A] appears twice as {1, 0}, so one edit changes both places.
  EXPECT_EQ(file.m_lineRefs, (std::vector<R>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 0}}));
  EXPECT_EQ(WriteSysDataEditFile(file, {"[A new]", "(B)"}),
            "@T1\r\n[A new]\r\n(B)\r\n\r\n@T2\r\n[A new]\r\n");
}

TEST(SysDataEditFile, TrailingBlanksGoAndLeadingBlanksMakeAKeptLine) {
  const CSysDataEditFile file = ReadSysDataEditLines({"[A]  \t", "  [B]", "free text "});
  EXPECT_EQ(file.m_rows, (Lines{"[A]"}));
  EXPECT_EQ(file.m_keptLines, (Lines{"  [B]", "free text"}));
  EXPECT_EQ(WriteSysDataEditFile(file, file.m_rows), "[A]\r\n  [B]\r\nfree text\r\n");
}

// Whether a line is a row is decided from its text at each reading, so a row that loses its
// brackets can no longer be edited the next time.
TEST(SysDataEditFile, ADescriptionEditedIntoOtherTextIsAKeptLineNextTime) {
  const CSysDataEditFile file = ReadSysDataEditLines({"@T", "[A]"});
  const std::string written = WriteSysDataEditFile(file, {"plain"});
  EXPECT_EQ(written, "@T\r\nplain\r\n");
  const CSysDataEditFile again = ReadSysDataEditLines(SplitTextLines(written));
  EXPECT_TRUE(again.m_rows.empty());
  EXPECT_EQ(again.m_keptLines, (Lines{"@T", "plain"}));
}

TEST(CellText, OnlyTheTabOfTheControlCharactersIsAllowed) {
  EXPECT_TRUE(CellTextAllowed("plain text"));
  EXPECT_TRUE(CellTextAllowed("a\tb"));
  // Bytes from 80 up are negative where char is signed; a plain comparison with the blank would
  // take them for control characters.
  EXPECT_TRUE(CellTextAllowed("\x81\x40 and \xE9"));
  for (const char* bad : {"a\nb", "a\rb", "\x01", "x\x7F", "\v"})
    EXPECT_FALSE(CellTextAllowed(bad)) << bad;
  // The explicit length is needed because a C string would end at the zero byte and only the a
  // would be checked.
  EXPECT_FALSE(CellTextAllowed(std::string_view("a\0b", 3)));
}

} // namespace
