// The help texts file: finding an entry by name for the view, listing and numbering the entries,
// and writing one entry's body back into the file.
#include "help/HelpTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the help text functions on lines in memory, without a window or a file on disk. Each text
// is split into lines first. The view looks an entry up by name and gets display lines, while the
// list and the editor address an entry by its index from 0 in file order. Replacing a body yields
// the whole new file text, which some tests split and read again to show that the entries survive.
std::vector<std::string> Lines(const std::string& text) {
  return SplitTextLines(text);
}

// The view's lines as "text" with a "*" before headings.
std::vector<std::string> Shown(const std::string& file, const std::string& topic) {
  std::vector<std::string> out;
  for (const HelpDisplayLine& l : HelpViewLines(Lines(file), topic))
    out.push_back((l.heading ? "*" : "") + l.text);
  return out;
}

const char kThree[] = "leading line\r\n"
                      "\r\n"
                      "@First\r\n"
                      "one\r\n"
                      "@Second entry \r\n"
                      "two a\r\n"
                      "\r\n"
                      "two b\r\n"
                      "@Third\r\n"
                      "three\r\n";

TEST(HelpTextsLines, LfAndCrLfEndALineAndALastLineWithoutAnEndCounts) {
  EXPECT_EQ(Lines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  // A line end closes its line and opens no further one, so two line ends make two lines, not
  // three.
  EXPECT_EQ(Lines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(Lines("a\rb\n"), (std::vector<std::string>{"a\rb"})) << "a lone CR is text";
  EXPECT_TRUE(Lines("").empty());
}

// One lookup: shown holds the expected display lines in the form Shown gives them, with "*" before
// a heading.
struct TopicCase {
  const char* name;
  const char* file;
  const char* topic;
  std::vector<std::string> shown;
};

TEST(HelpTextsView, EntriesFoundByNameAsTheViewShowsThem) {
  // Each expected list ends with a blank line, even when no entry is found, so the view has at
  // least one line. In the nine-line case the five body lines gain a blank after "[Heading]", one
  // before and one after "(Note)", and the closing one.
  const std::vector<TopicCase> cases = {
      {"case of letters ignored", "@System Timers\r\nbody\r\n", "SYSTEM timers", {"body", ""}},
      {"a blank after '@' is part of the name",
       "@ System Timers\r\nbody\r\n",
       "System Timers",
       {""}},
      {"trailing blanks of the header dropped", "@Timers  \t\r\nbody\r\n", "Timers", {"body", ""}},
      {"the first of two entries of one name",
       "@A\r\nfirst\r\n@a\r\nsecond\r\n",
       "A",
       {"first", ""}},
      {"nine lines of the five-line body",
       "@T\r\nTitle\r\n[Heading]\r\ntext\r\n(Note)\r\nmore\r\n",
       "T",
       {"Title", "*[Heading]", "", "text", "", "*(Note)", "", "more", ""}},
      {"a first heading stands on the first line",
       "@T\r\n[H]\r\nx\r\n",
       "T",
       {"*[H]", "", "x", ""}},
      {"blank lines and lines of blanks dropped",
       "@T\r\na\r\n\r\n   \r\nb  \r\n",
       "T",
       {"a", "b", ""}},
      {"a missing entry shows one blank line", "@T\r\na\r\n", "U", {""}},
      {"no file text at all", "", "T", {""}},
      {"the next header ends the entry", "@T\r\na\r\n@U\r\nb\r\n", "T", {"a", ""}},
      {"an empty name", "@\r\nx\r\n", "", {"x", ""}},
  };
  for (const TopicCase& c : cases)
    EXPECT_EQ(Shown(c.file, c.topic), c.shown) << c.name;
}

TEST(HelpTextsView, TheFoundEntryStartsAtItsHeader) {
  // Neither a line number nor the -1 for "not found", so the checks show that the call sets the
  // value.
  long header = -2;
  HelpViewLines(Lines(kThree), "second ENTRY", &header);
  EXPECT_EQ(header, 4);
  HelpViewLines(Lines(kThree), "Fourth", &header);
  EXPECT_EQ(header, -1);
}

TEST(HelpTextsList, HeadersNumberedInFileOrderAfterTheLeadingLines) {
  const std::vector<HelpHeader> headers = ListHelpHeaders(Lines(kThree));
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[0].description, "First");
  EXPECT_EQ(headers[1].description, "Second entry ") << "the list shows the header untrimmed";
  EXPECT_EQ(headers[2].line, 8u);
  EXPECT_EQ(HelpHeaderLine(Lines(kThree), 1), 4);
  EXPECT_EQ(HelpHeaderLine(Lines(kThree), 3), -1);
  EXPECT_EQ(HelpHeaderLine(Lines(kThree), -1), -1);
  EXPECT_TRUE(ListHelpHeaders(Lines("no header\r\nat all\r\n")).empty());
}

TEST(HelpTextsEdit, TheBodyWithItsBlankLinesEachEndedByCrLf) {
  EXPECT_EQ(HelpEntryBodyText(Lines(kThree), 1), "two a\r\n\r\ntwo b\r\n");
  EXPECT_EQ(HelpEntryBodyText(Lines(kThree), 2), "three\r\n");
  // An index without an entry gives an empty text.
  EXPECT_EQ(HelpEntryBodyText(Lines(kThree), 5), "");
}

// One replacement in kThree: index counts entries from 0, and file is the whole expected text, so
// a change to any other line shows up.
struct ReplaceCase {
  const char* name;
  int index;
  const char* body;
  const char* file;
};

TEST(HelpTextsEdit, ReplacingOneBodyKeepsEveryOtherLine) {
  const std::vector<ReplaceCase> cases = {
      {"the middle entry", 1, "new\r\n",
       "leading line\r\n\r\n@First\r\none\r\n@Second entry \r\nnew\r\n@Third\r\nthree\r\n"},
      {"a body without a final line break gets an LF", 1, "new",
       "leading line\r\n\r\n@First\r\none\r\n@Second entry \r\nnew\n@Third\r\nthree\r\n"},
      {"the last entry", 2, "x\r\ny\r\n",
       "leading line\r\n\r\n@First\r\none\r\n@Second entry \r\ntwo a\r\n\r\ntwo b\r\n@Third\r\n"
       "x\r\ny\r\n"},
      {"an '@' line typed into the body", 0, "a\r\n@Inserted\r\nb\r\n",
       "leading line\r\n\r\n@First\r\na\r\n@Inserted\r\nb\r\n@Second entry \r\ntwo a\r\n\r\n"
       "two b\r\n@Third\r\nthree\r\n"},
  };
  const std::vector<std::string> lines = Lines(kThree);
  for (const ReplaceCase& c : cases) {
    std::string out;
    // The header argument is the line the caller believes the entry has; here it is taken from the
    // same lines, so it matches. The index must exist, since HelpHeaderLine would otherwise return
    // -1 as the subscript.
    ASSERT_EQ(
        ReplaceHelpEntryBody(lines, c.index, lines[HelpHeaderLine(lines, c.index)], c.body, out),
        HelpReplaceResult::Ok)
        << c.name;
    EXPECT_EQ(out, c.file) << c.name;
  }
}

TEST(HelpTextsEdit, ABodyWithoutLineBreakReadsBackTheSame) {
  const std::vector<std::string> lines = Lines(kThree);
  std::string out;
  // The file gets "q" with a bare LF. Splitting accepts both line ends, so the body reads back
  // with CRLF after each line. Without that LF, "q@Third" would be one line and only two headers
  // would be left.
  ASSERT_EQ(ReplaceHelpEntryBody(lines, 1, "@Second entry ", "p\r\nq", out), HelpReplaceResult::Ok);
  EXPECT_EQ(HelpEntryBodyText(Lines(out), 1), "p\r\nq\r\n");
  EXPECT_EQ(ListHelpHeaders(Lines(out)).size(), 3u);
}

TEST(HelpTextsEdit, AFileChangedBehindTheEditorIsNotWritten) {
  const std::vector<std::string> lines = Lines(kThree);
  // Not empty at the start, so the last check shows that a refused call clears the output.
  std::string out = "untouched";
  // Another save put an entry before the edited one: index 1 is now "@First".
  const std::vector<std::string> moved = Lines("@New\r\nn\r\n" + std::string(kThree));
  // In moved, index 2 is "@Second entry ", not the "@Third" the caller expects, so nothing is
  // replaced.
  EXPECT_EQ(ReplaceHelpEntryBody(moved, 2, "@Third", "x", out), HelpReplaceResult::EntryMoved);
  // Three entries have the indexes 0 to 2, so index 3 finds no header to compare.
  EXPECT_EQ(ReplaceHelpEntryBody(lines, 3, "@Third", "x", out), HelpReplaceResult::EntryMoved)
      << "the entry is gone";
  EXPECT_TRUE(out.empty());
}

} // namespace
