// Fields of the TXT import and export: quoting, splitting, unquoting, dial strings.

#include "shell/TextFields.h"
#include "platform/core/Profile.h"
#include "tests/support/SeparatorProfile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using zbtest::TempFolder;

namespace {

// The fields of line as texts (each span's bytes, then unquoted), or "<null>" for a field
// without a start.
std::vector<std::string> Fields(const std::string& line, bool unescape = false) {
  std::vector<CsvFieldSpan> spans{{line.data(), 99}}; // replaced, not appended to
  int count = -1;
  EXPECT_EQ(SplitCsvFields(line, spans, count), 0);
  EXPECT_EQ(count, static_cast<int>(spans.size()));
  std::vector<std::string> out;
  for (const CsvFieldSpan& s : spans) {
    // A null start marks an empty field without quotes. A quoted empty field has a start and
    // length 0, so it comes out as "" and not as "<null>".
    if (s.start == nullptr) {
      EXPECT_EQ(s.length, 0);
      out.push_back("<null>");
      continue;
    }
    std::string text(s.start, static_cast<size_t>(s.length));
    if (unescape) {
      EXPECT_EQ(UnescapeCsvQuotes(text), 0);
    }
    out.push_back(text);
  }
  return out;
}

using V = std::vector<std::string>;

using zbtest::SeparatorProfile;

} // namespace

TEST(TextFields, ListSeparatorComesFromTheProfile) {
  {
    SeparatorProfile p(nullptr);
    EXPECT_EQ(ListSeparator(), ',');
  }
  {
    SeparatorProfile p("");
    EXPECT_EQ(ListSeparator(), ',');
  }
  SeparatorProfile p(";x");
  EXPECT_EQ(ListSeparator(), ';');
  // Just the first character of the profile's text separates, so the comma is content here and,
  // further down, needs no quotes either.
  EXPECT_EQ(Fields("a;b,c"), (V{"a", "b,c"}));
  int quote = -1;
  std::string text = "b,c";
  EXPECT_EQ(EscapeCsvQuotes(quote, text), 0);
  EXPECT_EQ(quote, 0);
  text = "b;c";
  EXPECT_EQ(EscapeCsvQuotes(quote, text), 0);
  EXPECT_EQ(quote, 1);
}

// EscapeCsvQuotes doubles the inner quotes and reports whether outer ones are needed, but leaves
// adding them to the caller. Tabs and line breaks do not call for quotes.
TEST(TextFields, EscapeMarksFieldsThatNeedQuotes) {
  SeparatorProfile p(",");
  struct Case {
    const char* in;
    int quote;
    const char* out;
  } cases[] = {
      {"Smith, John", 1, "Smith, John"},
      {"say \"hi\"", 1, "say \"\"hi\"\""},
      {"Plain text\twith\nbreaks", 0, "Plain text\twith\nbreaks"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    int quote = -1;
    std::string text = c.in;
    EXPECT_EQ(EscapeCsvQuotes(quote, text), 0);
    EXPECT_EQ(quote, c.quote) << c.in;
    EXPECT_EQ(text, c.out);
    // What is written reads back as it was.
    const std::string line = (quote ? "\"" + text + "\"" : text) + ",x";
    // An empty text is written without quotes, so it reads back as a field without a start.
    EXPECT_EQ(Fields(line, true), (V{*c.in ? c.in : "<null>", "x"})) << line;
  }
}

// Splitting leaves doubled quotes doubled; making them single is a separate step. An empty line
// still has one field, a trailing separator adds an empty one, and a quote left open runs to the
// end of the line.
TEST(TextFields, SplitLines) {
  SeparatorProfile p(",");
  struct Case {
    const char* line;
    V fields;
  } cases[] = {
      {"a", {"a"}},
      {"", {"<null>"}},
      {"a,,b", {"a", "<null>", "b"}},
      {"a,", {"a", "<null>"}},
      {"\"x,\"\"y\",z", {"x,\"\"y", "z"}},
      {"\"a\"b\",c", {"a\"b", "c"}}, // a quote followed by another byte is content
      {"\"\",1", {"", "1"}},
      {"ab\"cd,e", {"ab\"cd", "e"}}, // a quote inside an unquoted field stays content
      {"12\"", {"12\""}},
      {"\"open,end", {"open,end"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Fields(c.line), c.fields) << c.line;
  EXPECT_EQ(Fields("\"x,\"\"y\"", true), (V{"x,\"y"}));
}

TEST(TextFields, UnescapeLeavesSingleQuotes) {
  std::string text = "a\"\"b\"c\"\"\"";
  EXPECT_EQ(UnescapeCsvQuotes(text), 0);
  // Pairs are replaced from the left: the three quotes at the end are one pair, which becomes a
  // single quote, and one left over, so two remain.
  EXPECT_EQ(text, "a\"b\"c\"\"");
}

// Spaces are dropped, while a character that cannot be dialled becomes a dash, so its place stays
// visible.
TEST(TextFields, FilterDialString) {
  EXPECT_EQ(FilterDialString("0123 456#*p?"), "0123456#*p-");
  EXPECT_EQ(FilterDialString("FPSfps-9"), "FPSfps-9");
  EXPECT_EQ(FilterDialString("   "), "");
  // The replacement works byte by byte, and a tab is not dropped as a space is.
  EXPECT_EQ(FilterDialString("a\xE9\t"), "---");
}
