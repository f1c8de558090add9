// The telephone book file: the field codec, the reading of lines and the writing of the file,
// with a comma and a semicolon as list separator.

#include "link/TelBook.h"

#include "tests/support/CaseName.h"
#include "tests/support/SeparatorProfile.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using zbtest::TempFolder;

namespace {

using zbtest::SeparatorProfile;

// Both limits are tested from the side that breaks them: a name may have 256 characters and this
// one has 300, so a read keeps the first 256 and counts the line as faulty.
const std::string kName300(300, 'n');
// One character over the limit of 32. A number that is too long is dropped whole, not cut as a
// name is, since a shortened number would be a different number.
const std::string kNumber33 = "123456789012345678901234567890123";
const std::string kNumber32 = "12345678901234567890123456789012";

// ---- SplitBookLine ---------------------------------------------------------------------------

struct SplitCase {
  const char* name;
  // Given to SeparatorProfile, which must be in place before the codec runs, as the codec
  // functions take no separator argument.
  const char* sep;
  std::string line;
  std::vector<std::string> fields; // the raw field texts, doubled quotes still doubled
};
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SplitBookLineTest : public ::testing::TestWithParam<SplitCase> {};

// The spans are turned into strings before they are compared, so that a failure prints the fields
// themselves. Quotes around a field are expected to be gone, while doubled quotes within it stay,
// because undoubling is a separate step.
TEST_P(SplitBookLineTest, GivesTheFields) {
  const SplitCase& c = GetParam();
  SeparatorProfile profile(c.sep);
  std::vector<CsvFieldSpan> spans;
  // Starts at -1, a value no vector size can equal, so a call that leaves count unset fails at the
  // check below.
  int count = -1;
  EXPECT_EQ(SplitBookLine(c.line, spans, count), 0);
  ASSERT_EQ(count, static_cast<int>(spans.size()));
  std::vector<std::string> fields;
  // A span is a start and a length, not a terminated string, so the text is copied by length. A
  // null start is taken as an empty field, as a string must not be built from a null pointer.
  for (const CsvFieldSpan& f : spans)
    fields.push_back(f.start ? std::string(f.start, static_cast<size_t>(f.length)) : "");
  EXPECT_EQ(fields, c.fields);
}

// A quote closes a quoted field only directly before the separator or at the end. In "a"b,1 with
// its leading quote, the second quote is followed by b, so the field runs on over the comma and
// one field a"b,1 results. A quote that does not open the field is plain text, as in Ab"c. The
// line of 2000 commas has 2001 empty fields, of which 1024 are given, still with result 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitBookLineTest,
    ::testing::Values(
        SplitCase{"an empty line is one empty field", ",", "", {""}},
        SplitCase{"name and number", ",", "Alpha,123", {"Alpha", "123"}},
        SplitCase{"a comma inside quotes", ",", "\"Smith, John\",0123", {"Smith, John", "0123"}},
        SplitCase{
            "a semicolon inside quotes", ";", "\"Smith; John\";0123", {"Smith; John", "0123"}},
        SplitCase{"a comma is no separator for a semicolon",
                  ";",
                  "Smith, John;0123",
                  {"Smith, John", "0123"}},
        SplitCase{"a doubled quote stays doubled",
                  ",",
                  "\"Say \"\"Hi\"\"\",55",
                  {"Say \"\"Hi\"\"", "55"}},
        SplitCase{"a quote in a plain field", ",", "Ab\"c,12", {"Ab\"c", "12"}},
        SplitCase{"a quote inside quotes not before the separator", ",", "\"a\"b,1", {"a\"b,1"}},
        SplitCase{"a separator only", ",", ",", {"", ""}},
        SplitCase{"a separator only, semicolon", ";", ";", {"", ""}},
        SplitCase{"an empty middle field", ";", "a;;b", {"a", "", "b"}},
        SplitCase{"at most 1024 fields", ",", std::string(2000, ','),
                  std::vector<std::string>(1024, "")}),
    zbtest::CaseName());

// ---- EscapeBookField, UnescapeBookField ------------------------------------------------------

struct EscapeCase {
  const char* name;
  const char* sep;
  std::string text;
  std::string escaped;
  // 1 when the field has to stand in quotes in the file, 0 when it can be written bare.
  int needsQuotes;
};
void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << c.name;
}

class EscapeBookFieldTest : public ::testing::TestWithParam<EscapeCase> {};

// The text is changed in place and then changed back, so one variable shows both directions: Say
// "Hi" has 8 characters, becomes 10 with its two quotes doubled, and must be 8 again at the end.
// EscapeBookField adds no surrounding quotes; it reports the need for them through its second
// argument.
TEST_P(EscapeBookFieldTest, DoublesQuotesAndTellsWhetherToQuote) {
  const EscapeCase& c = GetParam();
  SeparatorProfile profile(c.sep);
  std::string text = c.text;
  int quote = -1;
  EXPECT_EQ(EscapeBookField(text, quote), 0);
  EXPECT_EQ(text, c.escaped);
  EXPECT_EQ(quote, c.needsQuotes);
  EXPECT_EQ(UnescapeBookField(text), 0);
  EXPECT_EQ(text, c.text);
}

// Whether a comma or a semicolon forces quotes depends on the separator in force, while a quote
// character does so in the comma case shown. With ";;" one semicolon is enough, since only the
// first character of the separator text counts.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeBookFieldTest,
    ::testing::Values(
        EscapeCase{"plain", ",", "Alpha", "Alpha", 0}, EscapeCase{"empty", ",", "", "", 0},
        EscapeCase{"a comma", ",", "Smith, John", "Smith, John", 1},
        EscapeCase{"a comma with a semicolon separator", ";", "Smith, John", "Smith, John", 0},
        EscapeCase{"a semicolon", ";", "a;b", "a;b", 1},
        EscapeCase{"quotes", ",", "Say \"Hi\"", "Say \"\"Hi\"\"", 1},
        EscapeCase{"the first character of a longer separator", ";;", "a;b", "a;b", 1}),
    zbtest::CaseName());

// ---- reading lines ---------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  const char* sep;
  std::string line;
  std::vector<BookEntry> entries;
  // The expected number of faulty lines, so 0 or 1 here, whatever the number of faults in the
  // line.
  int faulty;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadBookLineTest : public ::testing::TestWithParam<ReadCase> {};

// A faulty line is no failure of the call: AddBookLine returns 0 for it as well, and the fault
// shows only in faultyLines. What can be used of the line is still added.
TEST_P(ReadBookLineTest, TakesTheEntry) {
  const ReadCase& c = GetParam();
  SeparatorProfile profile(c.sep);
  BookContents contents;
  EXPECT_EQ(AddBookLine(c.line, contents), 0);
  EXPECT_EQ(contents.entries, c.entries);
  EXPECT_EQ(contents.faultyLines, c.faulty);
}

// Repairs go field by field. A name of 300 characters with a number of 33 gives the cut name, an
// empty number and one faulty line. When nothing is left after the repair, as with a bad number
// alone, no entry is added but the line still counts. The literal ending in \x7F is split before
// the 3, which would otherwise belong to the hex escape. The text with the NUL is built with its
// length of 7, as it would end at the NUL without it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadBookLineTest,
    ::testing::Values(
        ReadCase{"an empty line adds nothing", ",", "", {}, 0},
        ReadCase{"blanks only add nothing", ",", "  \t ", {}, 0},
        ReadCase{"name and number", ",", "Alpha,123", {{"Alpha", "123"}}, 0},
        ReadCase{"name and number, semicolon", ";", "Alpha;123", {{"Alpha", "123"}}, 0},
        ReadCase{
            "a comma in a quoted name", ",", "\"Smith, John\",0123", {{"Smith, John", "0123"}}, 0},
        ReadCase{"a semicolon in a quoted name",
                 ";",
                 "\"Smith; John\";0123",
                 {{"Smith; John", "0123"}},
                 0},
        ReadCase{"a doubled quote reads as one",
                 ",",
                 "\"Say \"\"Hi\"\"\",55",
                 {{"Say \"Hi\"", "55"}},
                 0},
        ReadCase{"a doubled quote reads as one, semicolon",
                 ";",
                 "\"Say \"\"Hi\"\"\";55",
                 {{"Say \"Hi\"", "55"}},
                 0},
        ReadCase{"a quote in a plain field is kept", ",", "Ab\"c,12", {{"Ab\"c", "12"}}, 0},
        ReadCase{
            "a quote in a plain field is kept, semicolon", ";", "Ab\"c;12", {{"Ab\"c", "12"}}, 0},
        ReadCase{"a separator only adds nothing", ",", ",", {}, 0},
        ReadCase{"a separator only adds nothing, semicolon", ";", ";", {}, 0},
        ReadCase{"blanks around the line and the fields go",
                 ",",
                 "  Alpha  ,  12  ",
                 {{"Alpha", "12"}},
                 0},
        ReadCase{"a name without a number", ",", "Alpha", {{"Alpha", ""}}, 0},
        ReadCase{"a number without a name", ",", ",123", {{"", "123"}}, 0},
        ReadCase{"further fields are ignored", ";", "a;1;x;y", {{"a", "1"}}, 0},
        ReadCase{
            "a 32-character number is kept", ",", "Alpha," + kNumber32, {{"Alpha", kNumber32}}, 0},
        ReadCase{"a 33-character number is dropped, the name kept",
                 ",",
                 "Alpha," + kNumber33,
                 {{"Alpha", ""}},
                 1},
        ReadCase{"a 33-character number alone adds nothing", ";", ";" + kNumber33, {}, 1},
        ReadCase{"a 300-character name is cut to 256",
                 ",",
                 kName300 + ",12",
                 {{std::string(256, 'n'), "12"}},
                 1},
        ReadCase{"a 300-character name is cut to 256, semicolon",
                 ";",
                 kName300 + ";12",
                 {{std::string(256, 'n'), "12"}},
                 1},
        ReadCase{"control characters inside a field are taken out and counted",
                 ",",
                 std::string("Ann\x01Lee\tX,12\x7F"
                             "3"),
                 {{"AnnLeeX", "123"}},
                 1},
        ReadCase{"a NUL inside a quoted name is taken out and counted",
                 ",",
                 std::string("\"A\0B\",1", 7),
                 {{"AB", "1"}},
                 1},
        ReadCase{"a line faulty twice counts once",
                 ",",
                 kName300 + "," + kNumber33,
                 {{std::string(256, 'n'), ""}},
                 1}),
    zbtest::CaseName());

// ---- files -----------------------------------------------------------------------------------

TEST(TelBookFile, ReadingCountsEntriesAndFaultyLines) {
  SeparatorProfile profile(",");
  TempFolder dir;
  BookContents c;
  EXPECT_EQ(ReadBookFile(dir.file("missing.txt"), c), BOOK_READ_OPEN_ERROR);
  EXPECT_EQ(ReadBookFile(dir.write("empty.txt", ""), c), BOOK_READ_EMPTY);
  // A file with lines but no entries reads as OK, which sets it apart from the file of zero bytes
  // above.
  EXPECT_EQ(ReadBookFile(dir.write("seps.txt", ",\r\n,\r\n"), c), BOOK_READ_OK);
  EXPECT_TRUE(c.entries.empty());
  EXPECT_EQ(c.faultyLines, 0);
  // Four lines: A, an empty one that is skipped without being counted, B whose 33-character number
  // is dropped, and C without a line end. That makes three entries and one faulty line, and shows
  // that the last line needs no line break.
  EXPECT_EQ(ReadBookFile(dir.write("book.txt", "A,1\r\n\r\nB," + kNumber33 + "\r\nC,3"), c),
            BOOK_READ_OK);
  EXPECT_EQ(c.entries, (std::vector<BookEntry>{{"A", "1"}, {"B", ""}, {"C", "3"}}));
  EXPECT_EQ(c.faultyLines, 1);
}

struct WriteCase {
  const char* name;
  const char* sep;
  std::string file; // what the entries below are written as
};
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

// Each entry needs its own treatment: a comma, quotes, a semicolon, no name, no number. An entry
// with both fields empty must not be added here, because the writer leaves it out and the
// comparison after reading back would fail.
const std::vector<BookEntry> kEntries = {
    {"Smith, John", "0123"}, {"Say \"Hi\"", "55"}, {"a;b", "7"}, {"", "99"}, {"Name only", ""}};

class WriteBookFileTest : public ::testing::TestWithParam<WriteCase> {};

// The exact bytes are compared before the book is read back, since a writer and a reader with the
// same mistake would still agree with each other.
TEST_P(WriteBookFileTest, WritesTheLinesAndReadsThemBack) {
  const WriteCase& c = GetParam();
  SeparatorProfile profile(c.sep);
  TempFolder dir;
  const std::string path = dir.file("telbook.txt");
  ASSERT_EQ(WriteBookFile(path, kEntries), BOOK_WRITE_OK);
  EXPECT_EQ(zbtest::readFile(path), c.file);
  EXPECT_FALSE(std::filesystem::exists(BookTempPath(path)));
  BookContents back;
  ASSERT_EQ(ReadBookFile(path, back), BOOK_READ_OK);
  EXPECT_EQ(back.entries, kEntries);
  EXPECT_EQ(back.faultyLines, 0);
}

// The same entries need different quotes: with a comma it is Smith, John that is quoted, with a
// semicolon it is a;b. The separator is written even when the number is empty, so Name only ends
// in a bare separator.
INSTANTIATE_TEST_SUITE_P(
    Separators, WriteBookFileTest,
    ::testing::Values(WriteCase{"comma", ",",
                                "\"Smith, John\",0123\r\n\"Say \"\"Hi\"\"\",55\r\na;b,7\r\n"
                                ",99\r\nName only,\r\n"},
                      WriteCase{"semicolon", ";",
                                "Smith, John;0123\r\n\"Say \"\"Hi\"\"\";55\r\n\"a;b\";7\r\n"
                                ";99\r\nName only;\r\n"},
                      // A longer separator text: its first character is written, as it is read.
                      WriteCase{"two semicolons", ";;",
                                "Smith, John;0123\r\n\"Say \"\"Hi\"\"\";55\r\n\"a;b\";7\r\n"
                                ";99\r\nName only;\r\n"}),
    zbtest::CaseName());

TEST(TelBookFile, AFieldWithAControlCharacterIsRefusedAndNothingIsWritten) {
  SeparatorProfile profile(",");
  // A known text in the output argument shows that a refusal leaves it as it was.
  std::string line = "unchanged";
  // A line break within a field would split the entry into two lines on reading. The tab and the
  // NUL are refused too, the NUL again in a string built with its length.
  for (const BookEntry& e : std::vector<BookEntry>{
           {"Ann\r\nLee", "1"}, {"Ann", "1\n2"}, {std::string("A\0B", 3), "1"}, {"A\tB", ""}}) {
    SCOPED_TRACE(e.name + "|" + e.number);
    EXPECT_EQ(FormatBookLine(e, line), kBookControlCharacter);
    EXPECT_EQ(line, "unchanged");
  }
  TempFolder dir;
  const std::string path = dir.write("telbook.txt", "Old,1\r\n");
  // The good entry comes first on purpose: the refusal of the second must not leave a book that
  // holds only New, so the old content has to survive complete.
  EXPECT_EQ(WriteBookFile(path, {{"New", "2"}, {"Ann\r\nLee", "3"}}), BOOK_WRITE_CONTROL);
  EXPECT_EQ(TempFolder::read(path), "Old,1\r\n");
  EXPECT_FALSE(std::filesystem::exists(BookTempPath(path)));
}

TEST(TelBookFile, EmptyRowsAreLeftOutOfTheBook) {
  SeparatorProfile profile(",");
  TempFolder dir;
  const std::string path = dir.file("telbook.txt");
  // With no row left the write still succeeds and makes a file of zero bytes, which ReadBookFile
  // reports as BOOK_READ_EMPTY.
  EXPECT_EQ(WriteBookFile(path, {{"", ""}}), BOOK_WRITE_OK);
  EXPECT_EQ(TempFolder::read(path), "");
  // Only a row with both fields empty is dropped; a number without a name is kept as ",2".
  EXPECT_EQ(WriteBookFile(path, {{"A", "1"}, {"", ""}, {"", "2"}}), BOOK_WRITE_OK);
  EXPECT_EQ(TempFolder::read(path), "A,1\r\n,2\r\n");
}

// Formatting alone does not drop an empty row, so leaving it out is up to WriteBookFile. Read
// back, such a line adds no entry.
TEST(TelBookFile, AnEmptyRowIsWrittenAsASeparator) {
  SeparatorProfile profile(",");
  std::string line;
  EXPECT_EQ(FormatBookLine({"", ""}, line), 0);
  EXPECT_EQ(line, ",\r\n");
}

// Runs fn with the file rights of an ordinary user on this thread (the superuser's override of
// file permissions dropped), so that read-only files and folders bind also when the tests run
// as root.
int AsOrdinaryUser(const std::function<int()>& fn) {
  // An ordinary user is already bound by the permissions and may not switch to another id, so fn
  // runs directly.
  if (::geteuid() != 0)
    return fn();
  ::setfsuid(65534);
  ::setfsgid(65534);
  // On Linux a nonzero file system user id takes the override of file permissions from this thread
  // only, so fn must do its file work here and not on another thread. The result is held until
  // both ids are back at 0.
  const int r = fn();
  ::setfsgid(0);
  ::setfsuid(0);
  return r;
}

TEST(TelBookFile, AFailedWriteKeepsTheOldBookAndLeavesNoTemporaryFile) {
  SeparatorProfile profile(",");
  // The folder is opened to 0755 so that the other user id can pass through it. Otherwise the
  // write could fail at this level, and the read-only folder below would not be what is tested.
  TempFolder dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string folder = dir.file("ro");
  std::filesystem::create_directories(folder);
  const std::string path = dir.write("ro/telbook.txt", "Old,1\r\n");
  const std::vector<BookEntry> entries = {{"New", "2"}};
  // Counts what lies in the folder; the empty braces become the end iterator. A temporary file
  // left behind would make it 2 instead of 1.
  auto files = [&] { return std::distance(std::filesystem::directory_iterator(folder), {}); };

  // A folder without write access: no file can be made beside the book.
  ::chmod(path.c_str(), 0644);
  ::chmod(folder.c_str(), 0555);
  // The refusal has to come from the folder, as the new text goes to a file beside the book first.
  EXPECT_EQ(AsOrdinaryUser([&] { return WriteBookFile(path, entries); }), BOOK_WRITE_OPEN_ERROR);
  EXPECT_EQ(zbtest::readFile(path), "Old,1\r\n");
  EXPECT_EQ(files(), 1);

  // The book cannot be replaced (a folder stands at its path): the temporary file was made
  // and goes again.
  ::chmod(folder.c_str(), 0755);
  // A file cannot be renamed over a folder, so this write gets past opening its temporary file and
  // fails later, hence BOOK_WRITE_FAILED and not BOOK_WRITE_OPEN_ERROR. The file inside shows that
  // the folder is not cleared to make room.
  const std::string blocked = dir.write("ro/blocked/inside.txt", "x");
  const std::string blockedBook = folder + "/blocked";
  EXPECT_EQ(WriteBookFile(blockedBook, entries), BOOK_WRITE_FAILED);
  EXPECT_EQ(zbtest::readFile(blocked), "x");
  EXPECT_FALSE(std::filesystem::exists(BookTempPath(blockedBook))) << "the temporary file stayed";

  // A missing folder.
  EXPECT_EQ(WriteBookFile(dir.file("none/telbook.txt"), entries), BOOK_WRITE_OPEN_ERROR);
}

} // namespace
