// The data lint: every message number and language section the sources ask for is in the
// shipped model/language folder.

#include "tests/data/DataLint.h"
#include "proglist/ProgramList.h"
#include "screens/model/ScreenDefs.h"
#include "shell/AppPaths.h"
#include "shell/LngTable.h"
#include "shell/TextFile.h"
#include "tests/data/ShippedModel.h"
#include "tests/screens/ScreenTestUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using zbtest::TempFolder;

namespace {

const char* const kInstallDir = ZB_DATA_DIR;

const char* const kFixture = R"src(
  // messages: 20000-20002, 31001
  // sections: "About" "Language/Model"
  void f() {
    Show(GetMessageText(10019));
    ShowMessage( 10021, MsgIcon::Stop);
    GetMessageText(code);            // computed: not taken
    MyGetMessageText(555);           // another function: not taken
    FindLngSection("MainFrame");
    frame.GetLngSectionValueAt("PopupConnect", id - 2201);
    FindLngSection(name);            // computed: not taken
  }
)src";

TEST(DataLintScannerTest, FindsCallsAndMarkers) {
  TextUses uses;
  ScanSourceText(kFixture, "x.cpp", uses);
  std::vector<int> numbers;
  for (const auto& [n, at] : uses.messages)
    numbers.push_back(n);
  EXPECT_EQ((std::vector<int>{10019, 10021, 20000, 20001, 20002, 31001}), numbers);
  std::vector<std::string> names;
  for (const auto& [name, at] : uses.sections)
    names.push_back(name);
  EXPECT_EQ((std::vector<std::string>{"About", "Language/Model", "MainFrame", "PopupConnect"}),
            names);
  EXPECT_EQ("x.cpp:5", uses.messages.at(10019));
  EXPECT_EQ("x.cpp:2", uses.messages.at(20001));
  EXPECT_EQ("x.cpp:3", uses.sections.at("About"));
}

TEST(DataLintScannerTest, ReportsWhatTheFolderLacks) {
  TempFolder tmp;
  tmp.write("M/L/L.LNG", "BEGIN About\nEND\nBEGIN MainFrame\nEND\n");
  tmp.write("M/L/convert.txt", "@PopupConnect\nk=v\n");
  tmp.write("M/L/Message.txt", "10019\t\tOne\r\n10021\t\tTwo\r\n20000\t\tE0\r\n20001\t\tE1\r\n");
  TextUses uses;
  ScanSourceText(kFixture, "x.cpp", uses);
  EXPECT_EQ((std::vector<std::string>{"section \"Language/Model\" (asked for at x.cpp:3)",
                                      "message 20002 (asked for at x.cpp:2)",
                                      "message 31001 (asked for at x.cpp:2)"}),
            MissingTexts(uses, tmp.path(), "M", "L"));

  tmp.write("M/L/Message.txt", "10019\t\tOne\r\n");
  TextUses one;
  ScanSourceText("GetMessageText(10019);", "y.cpp", one);
  EXPECT_TRUE(MissingTexts(one, tmp.path(), "M", "L").empty());
}

// Keys read by a literal through a variable bound to a literal lookup in the same function.
const char* const kKeyFixture = R"src(void f() {
  if (const CLngSection* s = FindLngSection("About")) {
    title = s->GetValue("Title", "");
    version = s->GetValue( "Version", "");
    other.GetValue("Stray", "");       // no lookup bound to it: not taken
    s->GetValue(key, "");              // computed: not taken
  }
}
void g(const CLngSection& s) {
  s.GetValue("Elsewhere", "");         // the lookup of another function: not taken
  const CLngSection* t = frame.FindLngSection("MainFrame");
  t->GetValue("Level", "");
}
)src";

// A dialog's table of control texts names the section's keys, the caption among them; the section
// it returns reads keys as a lookup does.
const char* const kTextTableFixture = R"src(void CDlg::OnInitDialog() {
  if (const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("PBX2PC"),
                                               {{IDC_START, "Start"},
                                                {IDC_CANCEL, "Cancel"}})) {
    m_done = s->GetValue("Done", "");
  }
  ApplySectionTexts(this, m_controls, FindLngSection(m_section), {{IDC_X, "Computed"}});
  ApplySectionTexts(this, m_controls, FindLngSection("Monitor"), {});
}
)src";

TEST(DataLintScannerTest, FindsKeysOfADialogsTextTable) {
  TextUses uses;
  ScanSourceText(kTextTableFixture, "t.cpp", uses);
  using Key = std::pair<std::string, std::string>;
  std::vector<Key> keys;
  for (const auto& [key, at] : uses.keys)
    keys.push_back(key);
  EXPECT_EQ((std::vector<Key>{{"Monitor", "Title"},
                              {"PBX2PC", "Cancel"},
                              {"PBX2PC", "Done"},
                              {"PBX2PC", "Start"},
                              {"PBX2PC", "Title"}}),
            keys);
  EXPECT_EQ("t.cpp:2", uses.keys.at({"PBX2PC", "Start"}));
}

TEST(DataLintScannerTest, FindsKeysReadFromALookedUpSection) {
  TextUses uses;
  ScanSourceText(kKeyFixture, "k.cpp", uses);
  using Key = std::pair<std::string, std::string>;
  std::vector<Key> keys;
  for (const auto& [key, at] : uses.keys)
    keys.push_back(key);
  EXPECT_EQ((std::vector<Key>{{"About", "Title"}, {"About", "Version"}, {"MainFrame", "Level"}}),
            keys);
  EXPECT_EQ("k.cpp:4", uses.keys.at({"About", "Version"}));

  TempFolder tmp;
  tmp.write("M/L/L.LNG", "BEGIN About\n\tTitle\t\"About\"\nEND\nBEGIN MainFrame\nEND\n");
  tmp.write("M/L/Message.txt", "");
  EXPECT_EQ(
      (std::vector<std::string>{"key \"Version\" of section \"About\" (asked for at k.cpp:4)",
                                "key \"Level\" of section \"MainFrame\" (asked for at k.cpp:12)"}),
      MissingTexts(uses, tmp.path(), "M", "L"));
}

// Numbers that reach a message through helpers: a function that hands its parameter on to a
// message function (in another file too), and a function whose result one shows.
const char* const kGridFile = R"src(void Grid::ShowGridMessage(int number) {
  Beep();
  Box(GetMessageText(number));
}
static void Tell(const char* why, int message) { ShowGridMessage(message); }
constexpr int kFileMessage = 10602;
void Grid::OnEndEdit(int close) {
  int code = 0;
  if (close == 1)
    code = m_edit->CheckText();
  if (code != 0)
    ShowGridMessage(code);
  ShowGridMessage( 21002);
  Tell("why, (really)", 10500);
  GetMessageText(kFileMessage);
  // ShowGridMessage(11111) in a comment is no call, nor "ShowGridMessage(22222)" in a text.
  const char* s = "ShowGridMessage(22222)";
  Other(12345);
  ShowGridMessage(Lookup(3));
}
)src";
const char* const kEditFile = R"src(int Edit::CheckText() {
  if (t.empty())
    return item->IsRowInput(row) ? 21001 : 0;
  if (h > 23)
    return 21003;
  return 0;
}
int Table::Lookup(int i) const {
  return i > 2 ? 20130 : 20099;
}
int Unrelated() { return 33333; }
)src";

TEST(DataLintScannerTest, FollowsNumbersThroughHelpersAndResults) {
  TextUses uses;
  ScanSourceFiles({{"grid.cpp", kGridFile}, {"edit.cpp", kEditFile}}, uses);
  std::vector<int> numbers;
  for (const auto& [n, at] : uses.messages)
    numbers.push_back(n);
  EXPECT_EQ((std::vector<int>{10500, 10602, 20099, 20130, 21001, 21002, 21003}), numbers);
  EXPECT_EQ("grid.cpp:13", uses.messages.at(21002));
  EXPECT_EQ("edit.cpp:5", uses.messages.at(21003));
  // Within one file the same.
  TextUses one;
  ScanSourceText(std::string(kGridFile) + kEditFile, "both.cpp", one);
  EXPECT_EQ(uses.messages.size(), one.messages.size());
}

TEST(DataLintTest, RefusesADuplicatedSection) {
  TempFolder tmp;
  tmp.write("M/L/L.LNG", "BEGIN\tAbout\r\n\tTitle\t\"One\"\r\nEND\r\nBEGIN\tHelpList\r\nEND\r\n"
                         "BEGIN\tAbout\r\n\tTitle\t\"Two\"\r\nEND\r\n");
  tmp.write("M/L/convert.txt", "@Screen\r\nA=a\r\n@Other\r\n@Screen\r\nB=b\r\n");
  AppPaths().Set(tmp.path(), "M", "L");
  CLngTable table;
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  EXPECT_EQ((std::vector<std::string>{
                "section \"About\" again in the language file: only the first is read",
                "section \"Screen\" again in convert.txt: only the first is read"}),
            DuplicatedSections(table));
}

TEST(DataLintTest, APopupsSectionHoldsThePairsOfItsItems) {
  TempFolder tmp;
  // "System" without the UCD time table's pair: one pair short of the leaf section of 1301 to
  // 1314; "ExtJack" one pair beyond popup 204's seven items; "TRS" without "WindowCaption" last.
  std::string system = "BEGIN\tSystem\r\n";
  for (int i = 0; i < 13; ++i)
    system += "\tK" + std::to_string(i) + "\t\"T\"\r\n";
  system += "\tWindowCaption\t\"SYSTEM\"\r\nEND\r\n";
  std::string extJack = "BEGIN\tExtJack\r\n";
  for (int i = 0; i < 8; ++i)
    extJack += "\tK" + std::to_string(i) + "\t\"T\"\r\n";
  extJack += "END\r\n";
  tmp.write("M/L/L.LNG",
            system + extJack + "BEGIN\tTRS\r\n\tA\t\"a\"\r\n\tB\t\"b\"\r\n\tC\t\"c\"\r\nEND\r\n");
  AppPaths().Set(tmp.path(), "M", "L");
  CLngTable table;
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  std::vector<std::string> faults;
  for (const std::string& line : PopupPairFaults(table))
    if (line.find("no such section") == std::string::npos)
      faults.push_back(line);
  EXPECT_EQ((std::vector<std::string>{
                "popup 204, section \"ExtJack\": 8 pairs for 7 items, 7 wanted",
                "popup 206, section \"System\": 14 pairs for 13 items, 15 wanted",
                "popup 208, section \"TRS\": the last pair is not \"WindowCaption\""}),
            faults);
}

TEST(DataLintTest, EveryRoutedTitleHasItsItemsOrIsDisplayOnly) {
  // Every title with a block of one item line.
  auto file = [](const std::string& noBlock, const std::string& noItems) {
    std::vector<std::string> lines;
    for (const ProgramListTitle& t : ProgramListTitles()) {
      if (t.title == noBlock)
        continue;
      lines.push_back(std::string("@") + t.title + "\r");
      if (t.title != noItems)
        lines.push_back("[1] Item\r");
    }
    return lines;
  };
  EXPECT_TRUE(ProgramListBlockFaults(file("", ""), {}).empty());
  // A title without a block, a block without item lines, a display-only title with items, and a
  // display-only name the list does not route.
  EXPECT_EQ((std::vector<std::string>{
                "\"Isdn Co Trg\" (command 1402) has no item lines in systemdata.txt",
                "\"Phantom\" is display-only but systemdata.txt lists its items",
                "\"Analog Ext\" (command 1902) has no item lines in systemdata.txt",
                "display-only \"No Such Title\" is no title of the program list"}),
            ProgramListBlockFaults(file("Isdn Co Trg", "Analog Ext"),
                                   {{"Phantom", "a reason"}, {"No Such Title", "a reason"}}));
}

// The titles of the program list that systemdata.txt leaves without items, and why: a jump to
// one of them would send a command that opens another form.
const std::map<std::string, std::string> kDisplayOnlyTitles = {
    {"Isdn Co Trg", "its form opens by no command and its screen owns no items; command 1402 "
                    "opens the CO port settings"},
    {"Ext. ISDN Voice Message", "its form opens by no command and its screen owns no items; "
                                "command 1404 opens the ISDN extension port settings"},
    {"QuickSetup Configuration", "the quick setup form opens by no command and has no screen; "
                                 "command 1505 opens the phantom extensions"},
    {"QuickSetup HandlingTable", "the quick setup form opens by no command and has no screen; "
                                 "command 1505 opens the phantom extensions"},
};

TEST(DataLintTest, ShippedLanguageSectionsAndBlocksAreComplete) {
  AppPaths().Set(kInstallDir, kModel, kLanguage);
  CLngTable table;
  ASSERT_EQ(0, table.LoadLanguageFile(AppPaths().LanguageFilePath()));
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFileLines(AppPaths().FolderFile("systemdata.txt"), lines));
  std::string report;
  for (const auto& faults : {DuplicatedSections(table), PopupPairFaults(table),
                             ProgramListBlockFaults(lines, kDisplayOnlyTitles)})
    for (const std::string& line : faults)
      report += line + "\n";
  EXPECT_EQ("", report);
}

// Keys a dialog asks for that the shipped folder leaves out on purpose, so that they show the
// empty text: the field labels of the name and number dialog, which the program keeps though
// nothing opens it.
const std::vector<std::pair<std::string, std::string>> kKeysLeftOut = {{"PBX2PC", "Name"},
                                                                       {"PBX2PC", "TelNumber"}};

TEST(DataLintTest, ShippedFolderHasEveryTextTheSourcesAskFor) {
  TextUses uses;
  ScanSourceTree(ZB_SOURCE_DIR,
                 {"app", "link", "sysdata", "fieldmap", "screens", "forms", "maintenance", "help",
                  "proglist", "platform", "controls", "shell", "features", "editors",
                  "smdrmonitor"},
                 uses);
  // The scanner sees the keys of the dialogs it is meant for.
  for (const auto& key : {std::pair<std::string, std::string>{"About", "Version"},
                          {"About", "Copyright"},
                          {"Language/Model", "ModelName"}})
    EXPECT_EQ(uses.keys.count(key), 1u) << key.first << " " << key.second;
  EXPECT_GT(uses.keys.size(), 50u);
  // The keys left out are asked for and still missing (a list that outlives them fails).
  TextUses leftOut;
  for (const auto& key : kKeysLeftOut) {
    EXPECT_EQ(uses.keys.erase(key), 1u) << key.first << " " << key.second << " is asked for no more";
    leftOut.keys.emplace(key, "the keys left out");
  }
  EXPECT_EQ(MissingTexts(leftOut, kInstallDir, kModel, kLanguage).size(), kKeysLeftOut.size());
  std::string report;
  for (const std::string& line : MissingTexts(uses, kInstallDir, kModel, kLanguage))
    report += line + "\n";
  EXPECT_EQ("", report) << "add these to data/" << kModel << "/" << kLanguage;
}

// One fault of each kind, beside items that are in order.
const char* const kFaultyScreens = R"dat(
<Section Faulty>
<header>
<staticitem>
=No
</staticitem>
<edititem>
=Ok
<db:adb_emerdil[DDB_SZEMERDIL].m_emerlen">
</edititem>
<edititem>
=UnknownField
<db:adb_nosuch.m_field">
</edititem>
<edititem>
=UnknownKey
<type=no.such.key">
</edititem>
<comboitem>
=ChoiceTooBig
<db:adb_sysopt.m_pulsext">
S,"Off"=0
S,"On"=2
</comboitem>
<checkitem>
=ListBeyondRows
<db:adb_emerdil[DDB_SZEMERDIL].m_emerlen">
<disablerows 1,4>
</checkitem>
<buttonitem>
=ButtonWithoutKey
<db:adb_emerdil[DDB_SZEMERDIL].m_emerlen">
</buttonitem>
<edititem>
=KeyOk
<type=emerdil">
</edititem>
<comboitem>
=FlagBitOk
<db:adb_opext[DDB_SZOPEXT]">
<type=bit1">
S,"Off"=0
S,"On"=1
</comboitem>
</header>
<item>
M,1,3,"%d"
</item>
</Section>
<Section Too Many Rows>
<header>
<staticitem>
=No
</staticitem>
<edititem>
=Number
<db:adb_emerdil[DDB_SZEMERDIL].m_emerlen">
</edititem>
<checkitem>
=Port
<type=stnname_JACK">
</checkitem>
<buttonitem>
=Writes
<type=opext.mane">
</buttonitem>
<edititem>
=Names
<type=epfname1">
<nostrrows 10,11,12,13>
<disablerows 10,11,12,13,14>
</edititem>
</header>
<item>
M,1,15,"%d"
</item>
</Section>
<Section Vertical>
<direction vertical>
<header>
<staticitem>
=Item
</staticitem>
<comboitem>
=Language
<db:adb_sysopt.m_language">
M,0,16,"%d"=0
</comboitem>
</header>
<item>
S,"Value"
S,"Second"
</item>
</Section>
<Section Mixed>
<header>
<staticitem>
=Jack
</staticitem>
<comboitem>
=Kind
<db:adb_opext[DDB_SZOPEXT]">
S,"KindA"=0
S,"KindB"=1
</comboitem>
<mixeditem>
=Destination
<mixeditemno=1>
<selcomborows=1>
<mixededit>
<key=KindA>
<type=fwddnd.inf1.all">
</mixededit>
<mixededit>
<key=KindB>
</mixededit>
</mixeditem>
</header>
<item>
M,1,2,"%d"
</item>
</Section>
)dat";

TEST(ScreenLintTest, ReportsEachFaultOnce) {
  auto defs = LoadScreenText(kFaultyScreens);
  ASSERT_EQ(4u, defs->m_sections.size());
  const std::vector<std::string> expected{
      "Faulty: item 2 \"UnknownField\": field \"adb_nosuch.m_field\" is not in the field "
      "dictionary",
      "Faulty: item 3 \"UnknownKey\": key \"no.such.key\" has no entry of the key table for "
      "reading",
      "Faulty: item 3 \"UnknownKey\": key \"no.such.key\" has no entry of the key table for "
      "writing",
      "Faulty: item 4 \"ChoiceTooBig\": choice \"On\" = 2 lies outside the field's range 0 to 1",
      "Faulty: item 5 \"ListBeyondRows\": disablerows names row 4 of 3 data rows",
      "Faulty: item 6 \"ButtonWithoutKey\": a button item needs a key",
      // a mixed item reaches its fields through its sub-items only
      "Mixed: item 2 \"Destination\" sub-item 2: no field and no key",
      // ten emergency numbers; the jack station names end at screen port 13
      "Too Many Rows: item 1 \"Number\": data row 10 lies outside field "
      "\"adb_emerdil[DDB_SZEMERDIL].m_emerlen\"",
      "Too Many Rows: item 2 \"Port\": key \"stnname_JACK\" does not reach data row 14 for "
      "reading",
      "Too Many Rows: item 2 \"Port\": key \"stnname_JACK\" does not reach data row 14 for "
      "writing",
      // ten key names: the rows past them show no text and take none; row 14 shows one
      "Too Many Rows: item 4 \"Names\": key \"epfname1\" does not reach data row 14 for "
      "reading",
      // a vertical item reads one data row per row caption; a record of no dimension has them
      "Vertical: item 1 \"Language\": choice \"16\" = 16 lies outside the field's range 0 to 15",
  };
  EXPECT_EQ(expected, LintScreenDescription(*defs));
}

TEST(ScreenLintTest, ShippedDescriptionHasNoFault) {
  AppPaths().Set(kInstallDir, kModel, kLanguage);
  CScreenDefs defs;
  defs.LoadFile(AppPaths().FolderFile("test.dat"));
  ASSERT_FALSE(defs.m_sections.empty()) << "no sections in " << AppPaths().FolderFile("test.dat");
  std::string report;
  for (const std::string& line : LintScreenDescription(defs))
    report += line + "\n";
  EXPECT_EQ("", report);
}

} // namespace
