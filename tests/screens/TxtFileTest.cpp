// The text-file step of Import and Export: the export beside its target, reading lines, the
// fields of a line with the profile's separator, and the reports.

#include "screens/model/TxtFile.h"
#include "platform/core/Profile.h"
#include "screens/model/SpeedDialTxt.h"
#include "shell/AppPaths.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using zbtest::readFile;
using zbtest::TempFolder;

namespace {

// A message box as the code under test asked for it, kept for checking after the call.
struct Box {
  std::string text;
  MsgIcon icon;
};

// Stands in for the user interface. events holds beeps and boxes in one sequence, so their order
// can be checked, which boxes alone would not show.
class Recorder : public IUiBridge {
public:
  // Answers OK at once, so a report does not wait for a user.
  int MessageBox(const std::string& text, MsgIcon icon, int) override {
    events.push_back("box");
    boxes.push_back({text, icon});
    return ID_OK;
  }
  void Beep() override { events.push_back("beep"); }
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
  std::vector<Box> boxes;
  std::vector<std::string> events;
};

class TxtFileTest : public ::testing::Test {
protected:
  // Installs the profile and the bridge globally and writes a message file with the texts the
  // reports are built from. The path of that file must agree with the folder names given to
  // AppPaths below.
  TxtFileTest() : profile(folder.file("p.ini")) {
    zb::setProfile(&profile);
    SetUiBridge(&bridge);
    folder.write("M/L/Message.txt", "20099\t\tNot here.\r\n20401\t\tline(s) were skipped.\r\n"
                                    "20402\t\twas not found.\r\n20403\t\tAccess to\r\n"
                                    "20404\t\twas denied.\r\n20406\t\tNo room for\r\n"
                                    "20407\t\t(disk full).\r\n20420\t\tentries unread.\r\n");
    AppPaths().Set(folder.path(), "M", "L");
  }
  // Both globals point at members of this fixture, so they are reset before the members are
  // destroyed.
  ~TxtFileTest() override {
    SetUiBridge(nullptr);
    zb::setProfile(nullptr);
  }
  // The names in the folder of path.
  std::vector<std::string> FilesBeside(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
      names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared before profile, whose constructor takes a path from it; members are built in this
  // order and destroyed in reverse.
  TempFolder folder;
  zb::Profile profile;
  Recorder bridge;
};

} // namespace

TEST_F(TxtFileTest, ExportReplacesTheTargetWithCrLfLines) {
  const std::string target = folder.write("out/table.txt", "the earlier file\r\n");
  ::chmod(target.c_str(), 0640);
  CTxtFileWriter w;
  ASSERT_EQ(w.Create(target), 0);
  ASSERT_EQ(w.WriteLine("0,ABC,0123,5,"), 0);
  ASSERT_EQ(w.WriteLine(""), 0);
  // Lines go to a temporary file, so until Finish the target still has its earlier content.
  EXPECT_EQ(readFile(target), "the earlier file\r\n") << "replaced before it was complete";
  ASSERT_EQ(w.Finish(), 0);
  // The empty line gives a bare CR LF, hence two line ends in a row.
  EXPECT_EQ(readFile(target), "0,ABC,0123,5,\r\n\r\n");
  // Finish must leave no temporary file beside the target.
  EXPECT_EQ(FilesBeside(target), (std::vector<std::string>{"table.txt"}));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the target keeps its permissions";
}

TEST_F(TxtFileTest, AnExportThatStopsLeavesTheEarlierFile) {
  const std::string target = folder.write("out/table.txt", "the earlier file\r\n");
  {
    CTxtFileWriter w;
    ASSERT_EQ(w.Create(target), 0);
    ASSERT_EQ(w.WriteLine("half"), 0);
    w.Abandon();
  }
  { // given up without Abandon: the writer goes with its temporary file
    CTxtFileWriter w;
    ASSERT_EQ(w.Create(target), 0);
    ASSERT_EQ(w.WriteLine("half"), 0);
  }
  // Checked after both ways of giving up: neither may touch the target or leave a temporary file
  // in its folder.
  EXPECT_EQ(readFile(target), "the earlier file\r\n");
  EXPECT_EQ(FilesBeside(target), (std::vector<std::string>{"table.txt"}));
}

TEST_F(TxtFileTest, AFullDiskPartWayLeavesTheEarlierFileAndTellsWhy) {
  const std::string target = folder.write("out/table.txt", "the earlier file\r\n");
  // The file system refuses the file's growth past the fourth line of ten bytes.
  CTxtFileWriter w;
  int cause = 0;
  int failedAt = 0;
  {
    // The limit holds for this block only, so the cleanup and the report below run without it.
    zbtest::FileSizeLimit full(35);
    cause = w.Create(target);
    for (int i = 1; i <= 10 && cause == 0; ++i) {
      // Eight characters and CR LF make ten bytes: three lines come to 30, within the limit of 35,
      // and the fourth would reach 40. The failure has to show in that WriteLine, not later in
      // Finish.
      cause = w.WriteLine("12345678");
      if (cause != 0)
        failedAt = i;
    }
  }
  EXPECT_EQ(failedAt, 4);
  EXPECT_EQ(cause, FILE_ERR_DISK_FULL);
  w.Abandon();
  EXPECT_EQ(readFile(target), "the earlier file\r\n");
  EXPECT_EQ(FilesBeside(target), (std::vector<std::string>{"table.txt"}));
  ReportTxtFileError(cause, target);
  ASSERT_EQ(bridge.boxes.size(), 1u);
  // The report puts the file name between two message texts, 20406 and 20407, and ends with a full
  // stop.
  EXPECT_EQ(bridge.boxes[0].text, "No room for " + target + " (disk full).");
  EXPECT_EQ(bridge.boxes[0].icon, MsgIcon::Exclamation);
}

TEST_F(TxtFileTest, FilesThatCannotBeCreatedOrOpenedGiveTheirCause) {
  const std::string missingFolder = folder.file("none/table.txt");
  const std::string readOnly = folder.write("ro/table.txt", "kept\r\n");
  ::chmod(readOnly.c_str(), 0444);
  // A missing parent folder counts as not found even when writing, and a folder given in place of
  // a file counts as access denied. Both causes are the same for reading and writing.
  struct Case {
    std::string path;
    bool write;
    int cause;
    std::string text;
  } cases[] = {
      {missingFolder, true, FILE_ERR_NOT_FOUND, missingFolder + " was not found."},
      {missingFolder, false, FILE_ERR_NOT_FOUND, missingFolder + " was not found."},
      {folder.path(), true, FILE_ERR_ACCESS_DENIED, "Access to " + folder.path() + " was denied."},
      {folder.path(), false, FILE_ERR_ACCESS_DENIED, "Access to " + folder.path() + " was denied."},
  };
  for (const Case& c : cases) {
    bridge.boxes.clear();
    int cause = 0;
    if (c.write) {
      CTxtFileWriter w;
      cause = w.Create(c.path);
    } else {
      // A line from before the call shows that a failed read empties the list instead of leaving
      // old content in it.
      std::vector<std::string> lines{"old"};
      cause = ReadTxtFileLines(c.path, lines);
      EXPECT_TRUE(lines.empty());
    }
    EXPECT_EQ(cause, c.cause) << c.path;
    ReportTxtFileError(cause, c.path);
    ASSERT_EQ(bridge.boxes.size(), 1u);
    EXPECT_EQ(bridge.boxes[0].text, c.text);
  }
  if (::geteuid() != 0) { // root writes anything
    CTxtFileWriter w;
    // Replacing a file by renaming needs write permission on the folder alone, so the writer has
    // to refuse a read-only target itself.
    EXPECT_EQ(w.Create(readOnly), FILE_ERR_ACCESS_DENIED);
    EXPECT_EQ(readFile(readOnly), "kept\r\n");
  }
}

TEST_F(TxtFileTest, LinesAreReadWholeWithoutTheirEnds) {
  const std::string longLine(100000, 'x');
  const std::string path = folder.write("in.txt", "a,b\r\n\r\nc\rd\n" + longLine + "\r\n \t\nlast");
  std::vector<std::string> lines;
  ASSERT_EQ(ReadTxtFileLines(path, lines), 0);
  // A line ends at LF, and a CR is removed just where it stands directly before that LF, so "c\rd"
  // stays one line. Blanks are kept, and a last line without an end still counts.
  EXPECT_EQ(lines, (std::vector<std::string>{"a,b", "", "c\rd", longLine, " \t", "last"}));
  // lines still holds the result of the read above, so an empty file must clear it.
  ASSERT_EQ(ReadTxtFileLines(folder.write("empty.txt", ""), lines), 0);
  EXPECT_TRUE(lines.empty());
}

TEST_F(TxtFileTest, FieldsUseTheSeparatorsFirstCharacterBothWays) {
  struct Case {
    const char* separator;
    std::vector<std::string> fields;
    const char* line;
  } cases[] = {
      {",", {"1", "Smith, J", "say \"hi\"", ""}, "1,\"Smith, J\",\"say \"\"hi\"\"\","},
      {";;", {"1", "a;b", "c,d", ";"}, "1;\"a;b\";c,d;\";\""},
      {"\t|", {"0", "", "x|y"}, "0\t\tx|y"},
  };
  for (const Case& c : cases) {
    // The separator is changed between passes in the same profile, so it has to be looked up again
    // and not remembered from the first use.
    profile.writeString("Main", "ListSeparator", c.separator);
    std::string line;
    for (size_t i = 0; i < c.fields.size(); ++i)
      ASSERT_EQ(AppendCsvField(line, c.fields[i], i == 0), 0);
    EXPECT_EQ(line, c.line) << c.separator;
    std::vector<CsvFieldSpan> spans;
    int count = 0;
    ASSERT_EQ(SplitCsvFields(line, spans, count), 0);
    std::vector<std::string> back;
    for (const CsvFieldSpan& s : spans) {
      std::string text;
      ASSERT_EQ(CsvFieldText(s, text), 0);
      back.push_back(text);
    }
    // An empty field is written as nothing between separators, and CsvFieldText turns it back into
    // an empty text.
    EXPECT_EQ(back, c.fields) << c.separator;
  }
}

TEST_F(TxtFileTest, FieldTextsAreCutTo255Bytes) {
  const std::string line = "\"" + std::string(300, '"') + "\"," + std::string(300, 'n');
  std::vector<CsvFieldSpan> spans;
  int count = 0;
  ASSERT_EQ(SplitCsvFields(line, spans, count), 0);
  ASSERT_EQ(count, 2);
  std::string text;
  ASSERT_EQ(CsvFieldText(spans[0], text), 0);
  // The cut comes before the quotes are made single: 255 bytes are 127 pairs and one quote left
  // over, which gives 127 + 1 = 128.
  EXPECT_EQ(text, std::string(128, '"')) << "255 bytes of doubled quotes, then made single";
  ASSERT_EQ(CsvFieldText(spans[1], text), 0);
  EXPECT_EQ(text, std::string(255, 'n'));
  // A span without a start is accepted and gives an empty text.
  ASSERT_EQ(CsvFieldText(CsvFieldSpan(), text), 0);
  EXPECT_EQ(text, "");
}

TEST_F(TxtFileTest, Reports) {
  // A count of zero means there is nothing to tell, so neither a box nor a beep may appear.
  ReportFaultyLines(0);
  ReportUnreadEntries(0);
  EXPECT_TRUE(bridge.events.empty());
  ReportFaultyLines(3);
  ReportUnreadEntries(2);
  ReportCsvQuoteFailure();
  // The faulty lines beep before their box, the unread entries do not beep, and the quote failure
  // beeps after its box.
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"beep", "box", "box", "box", "beep"}));
  ASSERT_EQ(bridge.boxes.size(), 3u);
  EXPECT_EQ(bridge.boxes[0].text, "3 line(s) were skipped.");
  EXPECT_EQ(bridge.boxes[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(bridge.boxes[1].text, "2 entries unread.");
  EXPECT_EQ(bridge.boxes[1].icon, MsgIcon::Exclamation);
  EXPECT_EQ(bridge.boxes[2].text, "Not here.");
  EXPECT_EQ(bridge.boxes[2].icon, MsgIcon::Information);
}

TEST_F(TxtFileTest, TheWholeStepsReportTheirFailureWithTheName) {
  const std::string target = folder.file("t.txt");
  EXPECT_EQ(ExportTxtLines(target, {"a", "b"}), 0);
  EXPECT_EQ(readFile(target), "a\r\nb\r\n");
  std::vector<std::string> lines;
  EXPECT_EQ(ImportTxtLines(target, lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
  // Success is silent; the boxes counted below come from the two failures alone.
  EXPECT_TRUE(bridge.boxes.empty());
  const std::string missing = folder.file("no/t.txt");
  // The whole steps both show the message and return the cause, so a caller that reported the
  // returned value again would show it twice.
  EXPECT_EQ(ExportTxtLines(missing, {"a"}), FILE_ERR_NOT_FOUND);
  EXPECT_EQ(ImportTxtLines(missing, lines), FILE_ERR_NOT_FOUND);
  ASSERT_EQ(bridge.boxes.size(), 2u);
  EXPECT_EQ(bridge.boxes[0].text, missing + " was not found.");
  EXPECT_EQ(bridge.boxes[1].text, missing + " was not found.");
}

// Lines no export writes: quotes left open, a line of separators, a line of 100000 bytes.
TEST_F(TxtFileTest, SpeedDialLinesOfAnyShapeAreTakenOrCounted) {
  const std::vector<std::string> lines = {"\"",
                                          "1,\"",
                                          "\"1",
                                          "\"\"",
                                          std::string(5000, ','),
                                          "2," + std::string(100000, 'x'),
                                          "3,\"a\"\"",
                                          "0,\"b,c\"\"\",5",
                                          ""};
  SpeedDialColumns c;
  int faulty = -1;
  ASSERT_EQ(SpeedDialImportLines(lines, kSpeedDialEntries, c, faulty), 0);
  // The empty line at the end is neither taken nor counted as faulty.
  EXPECT_EQ(faulty, 3); // the lone quote, the empty quotes, the separators; "1 is page 1
  // The number at the start of a line picks the page, and page n begins at entry n * 100, so lines
  // starting with 1, 2 and 3 fill entries 100, 200 and 300. The name on page 1 is an open quote
  // with nothing after it, which gives an empty text.
  EXPECT_EQ(c.names[100], "");
  EXPECT_EQ(c.names[200], std::string(255, 'x'));
  // The two quotes after a are content, so the field has no closing quote and runs to the end of
  // the line; the pair then becomes one quote.
  EXPECT_EQ(c.names[300], "a\"");
  EXPECT_EQ(c.names[0], "b,c\"");
  EXPECT_EQ(c.numbers[0], "5");
}
