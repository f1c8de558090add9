// The shipped model/language folder: the fixed language sections, and files in the form the
// program's own editors write them.

#include "shell/AppPaths.h"
#include "shell/LngTable.h"
#include "shell/MessageText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using zbtest::TempFolder;

namespace {

// Checks the shipped language folder as plain data, in two ways. The fixture tests load the
// language file into a table, look sections up by name or position, and have the table format its
// files again for comparison with the bytes on disk. The message and encoding tests need no table:
// they read raw bytes through this folder path and, for messages, compare them with what the
// program's own lookup returns. The fixture gets its language file path from the shared AppPaths
// state instead, so both must name the same model and language.
const std::string kFolder = std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English";

// The sections the program looks up by a fixed name.
const char* const kFixedSections[] = {"About",
                                      "AlarmInformation",
                                      "AnalogCo",
                                      "AnalogCoLine",
                                      "ARS",
                                      "ClockIC",
                                      "ConnectDirectRemote",
                                      "ConnectLocal",
                                      "ConnectRemote",
                                      "EmergencyDownload",
                                      "Extension",
                                      "ExtJack",
                                      "FileSelect",
                                      "GainControlData",
                                      "HelpEdit",
                                      "HelpList",
                                      "HuntingGroup",
                                      "InitPassword",
                                      "ISDN",
                                      "ISDNCo",
                                      "ISDNExt",
                                      "IsdnConfig",
                                      "ISDNTraceData",
                                      "LangSel",
                                      "Language/Model",
                                      "LCD/SMDRData",
                                      "LCR",
                                      "LimitedPassword",
                                      "LIMTExtension",
                                      "LIMTProprietaryTelephone",
                                      "LIMTSystem",
                                      "LIMTSystemDataTree",
                                      "MainFrame",
                                      "MainMenu",
                                      "MemoryRead/Write",
                                      "MonthName",
                                      "OGMAllClear",
                                      "ParameterSet",
                                      "PBX2PBX",
                                      "PBX2PC",
                                      "PC2PBX",
                                      "PopupConnect",
                                      "PopupConnectSub",
                                      "PopupDefaultClear",
                                      "PopupHelp",
                                      "PopupMaintenance",
                                      "PopupScreenEditor",
                                      "PopupSoftwareUpdate",
                                      "PopupSystemData",
                                      "PopupView",
                                      "PopupWindow",
                                      "ProgramList",
                                      "ScreenEdit",
                                      "ScreenList",
                                      "SMDRMonitor",
                                      "SoftInstall",
                                      "SoftwareCopy",
                                      "SubMessage",
                                      "SysDataEdit",
                                      "SysDataProgressDlg",
                                      "System",
                                      "SystemChange",
                                      "SystemClock",
                                      "SystemDataTree",
                                      "TelNumberEdit",
                                      "TelNumberSelect",
                                      "ToolBarAutoConfig",
                                      "ToolBarBasicSetting",
                                      "ToolBarFromPC",
                                      "ToolBarToPC",
                                      "TRS",
                                      "WeekName"};

// GoogleTest builds a new fixture object for each test, so each one gets a freshly loaded table
// and cannot see another's changes.
class ShippedFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The paths must be set before the next line, which asks AppPaths for the language file's
    // location.
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    // Zero means success. A fatal failure in SetUp makes GoogleTest skip the test body, so no test
    // runs on a table that failed to load.
    ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  }
  CLngTable table;
};

TEST_F(ShippedFolderTest, HasEveryFixedSectionWithItsPositionalPairs) {
  // Pins the length of the list, so a name added or dropped by accident shows up; a deliberate
  // change must update this number too.
  EXPECT_EQ(72u, std::size(kFixedSections));
  for (const char* name : kFixedSections) {
    const CLngSection* s = table.FindLngSection(name);
    // Fatal, because the next line dereferences the section.
    ASSERT_NE(nullptr, s) << name;
    EXPECT_GT(s->m_nPairs, 0) << name;
  }
  // texts read by position: the two access levels, the eight menu-bar entries, the submenus
  EXPECT_EQ("Dealer Version", table.GetLngSectionValueAt("MainFrame", 0));
  EXPECT_EQ("User Version", table.GetLngSectionValueAt("MainFrame", 1));
  // A lower bound, unlike the form groups below: further entries are allowed here, but losing one
  // of the first eight is not.
  EXPECT_GE(table.FindLngSection("MainMenu")->m_nPairs, 8);
  EXPECT_GE(table.FindLngSection("PopupSoftwareUpdate")->m_nPairs, 7);
  // form groups: one pair per command, then the caption key last (the tree leaves it out)
  for (const auto& [name, commands] :
       std::vector<std::pair<std::string, int>>{{"System", 14},
                                                {"ISDN", 3},
                                                {"ISDNCo", 2},
                                                {"ISDNExt", 3},
                                                {"Extension", 11},
                                                {"HuntingGroup", 3},
                                                {"ARS", 3},
                                                {"TRS", 2},
                                                {"LCR", 5},
                                                {"AnalogCoLine", 2}}) {
    const CLngSection* s = table.FindLngSection(name);
    ASSERT_NE(nullptr, s) << name;
    // The caption key sits at the index equal to the command count. For "System", 14 commands take
    // indexes 0 to 13, "WindowCaption" is at index 14, and the section has 15 pairs. Adding a
    // command to the language file means raising its count here.
    EXPECT_EQ(commands + 1, s->m_nPairs) << name;
    EXPECT_EQ("WindowCaption", s->m_keys[commands]) << name;
  }
}

// A round trip: the text formatted from the loaded table must equal the shipped file byte for byte
// once its comment lines are taken out.
TEST_F(ShippedFolderTest, LanguageFileIsInTheEditorsForm) {
  std::string written;
  ASSERT_EQ(0, table.FormatLanguageFile(written));
  std::string shipped = TempFolder::read(AppPaths().LanguageFilePath());
  // the shipped file only adds its heading comment lines
  std::string body;
  size_t pos = 0;
  while (pos < shipped.size()) {
    size_t end = shipped.find('\n', pos);
    // Keeps the line feed in the line, so the bytes are compared with their original endings; a
    // last line without one runs to the end of the file.
    end = end == std::string::npos ? shipped.size() : end + 1;
    const std::string line = shipped.substr(pos, end - pos);
    // Lines starting with '#' are dropped wherever they stand, but blank lines only until the
    // first kept line. So "# note", a blank line and a section line leave just the section line,
    // while a later blank line stays and must match the writer's. The line holds at least one
    // character here, so reading its first is valid.
    if (!(line[0] == '#' || (body.empty() && line == "\r\n")))
      body += line;
    pos = end;
  }
  // Comparing inside EXPECT_TRUE keeps a failure from printing both whole files; the two sizes
  // give a first hint instead.
  EXPECT_TRUE(written == body) << "the shipped language file differs from the form its editor "
                                  "writes (the writer's output has "
                               << written.size() << " bytes, the file without comments "
                               << body.size() << ")";
}

// The fixture's single load must also have brought in the convert.txt sections, since nothing else
// here loads them. No lines are filtered out, so the match has to be exact.
TEST_F(ShippedFolderTest, ConvertFileIsInTheEditorsForm) {
  // The sections named with blanks (the screens' texts) live in convert.txt.
  ASSERT_GT(table.GetLngSectionCount(), table.GetLngFileSectionCount());
  std::string written;
  ASSERT_EQ(0, table.FormatConvertFile(written));
  EXPECT_TRUE(written == TempFolder::read(kFolder + "/convert.txt"))
      << "the shipped convert.txt differs from the form its editor writes";
}

TEST(ShippedMessagesTest, LinesAreNumberTwoTabsTextWithCrLf) {
  const std::string bytes = TempFolder::read(kFolder + "/Message.txt");
  ASSERT_FALSE(bytes.empty());
  // The text needs at least one character and cannot start with a tab, so a third tab is an error;
  // later tabs within the text are accepted.
  const std::regex line("(\\d+)\t\t([^\t\r\n][^\r\n]*)\r\n");
  std::set<int> numbers;
  auto it = bytes.cbegin();
  std::smatch m;
  while (it != bytes.cend()) {
    // match_continuous ties the match to the current position. Without it the search would skip
    // over a malformed line and find the next good one.
    ASSERT_TRUE(
        std::regex_search(it, bytes.cend(), m, line, std::regex_constants::match_continuous))
        << "malformed line at offset " << (it - bytes.cbegin());
    const int number = std::stoi(m[1].str());
    // Numbers are compared as integers, so "7" and "007" would count as the same one.
    EXPECT_TRUE(numbers.insert(number).second) << "number " << number << " twice";
    EXPECT_EQ(m[2].str(), GetMessageTextFromFile(kFolder + "/Message.txt", number));
    // Moves just past the CR LF. A match is at least six characters long, so the loop advances on
    // each pass.
    it = m[0].second;
  }
  for (int n = 20402; n <= 20416; ++n)
    EXPECT_TRUE(numbers.count(n)) << "file-error text " << n;
}

// The question before disconnecting is asked by the Disconnect command as well as on closing
// the program: it must not promise that the program ends.
TEST(ShippedMessagesTest, TheDisconnectQuestionHoldsForDisconnectAndForClosing) {
  const std::string text = GetMessageTextFromFile(kFolder + "/Message.txt", 10006);
  // An empty text would satisfy the absence checks below without proving anything.
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("Disconnect"), std::string::npos) << text;
  // These are case-sensitive substring searches: "send" fails because it contains "end", while
  // "Close" with a capital passes.
  for (const char* word : {"end", "program", "quit", "exit", "close"})
    EXPECT_EQ(text.find(word), std::string::npos) << text;
}

TEST(ShippedMessagesTest, FilesAreWindows1252WithoutUndefinedBytes) {
  for (const char* name :
       {"English.LNG", "Message.txt", "convert.txt", "test.dat", "systemdata.txt"}) {
    const std::string bytes = TempFolder::read(kFolder + "/" + name);
    ASSERT_FALSE(bytes.empty()) << name;
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Plain char may be signed, in which case byte 0x81 would read as -127 and match none of the
      // values below.
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      // The five byte values to which Windows-1252 assigns no character.
      const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
      const bool control = c < 0x20 && c != '\t' && c != '\r' && c != '\n';
      EXPECT_FALSE(undefined || control) << name << " byte " << i;
      if (c == '\n') {
        // The index test comes first, so a line feed at offset 0 is reported without reading
        // before the start of the buffer.
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " bare LF at " << i;
      }
    }
  }
}

} // namespace
