// The system speed-dial form: its text files (export, import and their faults), the entries a
// commit records as changed and writes online to the simulated exchange, and the Handling button.

#include "tests/forms/FormTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include "fieldmap/FieldMapper.h"
#include "forms/base/TxtFileSelect.h"
#include "forms/system/SpeedDialForm.h"
#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "tools/zbsim/ZbSim.h"

using formtest::FormFixture;
using zbtest::readFile;

namespace {

// One message per line: number, two tabs, text. Several are only parts of a message. The count
// goes before 20401 and 20420, the file name before 20402, and 20406 and 20407 stand on either
// side of the file name, so the expected texts in the tests depend on this wording.
const char* const kSpeedDialMessages =
    "20099\t\tThis item cannot be set here.\r\n"
    "20401\t\tline(s) of the file could not be read and were skipped.\r\n"
    "20402\t\twas not found.\r\n"
    "20406\t\tThere is not enough disk space to write\r\n"
    "20407\t\t(the disk is full).\r\n"
    "20420\t\tentries held a value that could not be read.\r\n";
const char* const kNight = "adb_numhand[D_MAX_SPDDIAL].m_nighndno";
// Must stay the same as the text of message 20401, since the tests compare the whole message,
// count included.
const char* const kFaulty = "line(s) of the file could not be read and were skipped.";

class SpeedDialTest : public FormFixture {
protected:
  void SetUp() override {
    Open(formtest::FixtureSection("System Speed Dial Page3", kNight, kNight), kSpeedDialMessages);
    // Takes the place of the file dialog. It records whether a file was to be opened or saved and
    // the first filter, then returns the fixture's current path as if the user had confirmed it.
    SetTxtFileChooser([this](std::string& path, bool open, const std::vector<TxtFileFilter>& f) {
      chosen.push_back({open, f.empty() ? std::string() : f.front().text});
      path = file;
      return true;
    });
    form = dynamic_cast<CViewSysSpeedDial*>(OpenForm("CViewSysSpeedDial"));
    ASSERT_NE(form, nullptr);
  }
  // The chooser holds a pointer to this fixture, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { SetTxtFileChooser({}); }

  // The texts of entry e in the working image: name, number, day, night.
  std::vector<std::string> Entry(int e) { return formtest::SpeedDialEntry(*doc, e); }
  // Writes through the mapper into the working image only. It neither marks the form as modified
  // nor repaints the grid, so tests that apply the change set the mark themselves.
  void SetEntry(int e, const char* name, const char* number, const char* day, const char* night) {
    CFieldMapper& m = *doc->m_mapper;
    ASSERT_EQ(m.SetSpdName(e, name), 0) << e;
    ASSERT_EQ(m.SetSpdDial(e, number), 0) << e;
    ASSERT_EQ(m.SetText("numhand.day1", e, day), 0) << e;
    ASSERT_EQ(m.SetText("numhand.nig1", e, night), 0) << e;
  }
  void Export() { Click(form->m_btnexport); }
  // Points the chooser's path at the new file, so a later export would write to that file as well.
  // The modified mark is cleared first, so that a 1 afterwards was set by the import.
  void Import(const std::string& content) {
    file = folder.write("in.txt", content);
    form->GetParentFrame()->m_bModified = 0;
    Click(form->m_btnimport);
  }
  std::vector<std::string> ExportedLines() {
    std::vector<std::string> lines;
    EXPECT_EQ(ReadTxtFileLines(file, lines), 0);
    return lines;
  }
  // The items of the table in the working image.
  std::vector<uint8_t> Table() {
    std::vector<uint8_t> out;
    // One entry is spread over three items, with 18, 16 and 2 bytes in each. The result is ordered
    // by item and then by entry, 700 times 36 or 25,200 bytes in all.
    for (int id : {1, 2, 153})
      for (int e = 0; e < 700; ++e) {
        const uint8_t* p = doc->m_workData.ElementData(id, e);
        out.insert(out.end(), p, p + (id == 1 ? 18 : id == 2 ? 16 : 2));
      }
    return out;
  }
  void ClearTable() {
    for (int e = 0; e < 700; ++e)
      SetEntry(e, "", "", "", "");
  }

  struct Chosen {
    bool open;
    std::string firstFilter;
  };
  std::vector<Chosen> chosen;
  std::string file = folder.file("table.txt");
  CViewSysSpeedDial* form = nullptr;
};

using Lines = std::vector<std::string>;

std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += text;
  return out;
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

TEST_F(SpeedDialTest, ExportWritesEveryEntryAndQuotesWhatNeedsIt) {
  profile->writeString("Systemdata", "TxtFileName", "Text File");
  // Each of the three entries covers a case: a separator inside a name needs quotes, a quote
  // inside a name is doubled, and entry 699 is the last of the table.
  SetEntry(0, "Smith, J", "0123", "5", "");
  SetEntry(105, "say \"hi\"", "*#9", "", "60");
  SetEntry(699, "", "12", "1", "2");
  Export();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_FALSE(chosen[0].open);
  EXPECT_EQ(chosen[0].firstFilter, "Text File (*.TXT)");
  const std::string bytes = readFile(file);
  // The raw bytes are compared because reading the file as lines would hide the line ends. The
  // empty night still has its separator, so a line has five fields.
  EXPECT_EQ(bytes.substr(0, 24), "0,\"Smith, J\",0123,5,\r\n0,");
  const Lines lines = ExportedLines();
  ASSERT_EQ(lines.size(), 700u) << "the fixture's page has 4 rows; the table has 700 entries";
  EXPECT_EQ(lines[1], "0,,,,");
  // The first field is the page, the entry number divided by 100: entry 105 is on page 1 and entry
  // 699 on page 6.
  EXPECT_EQ(lines[105], "1,\"say \"\"hi\"\"\",*#9,,60");
  EXPECT_EQ(lines[699], "6,,12,1,2");
  EXPECT_TRUE(bridge.shown.empty());

  // The table is emptied first, so whatever is found afterwards must have come from the file.
  ClearTable();
  Import(bytes);
  EXPECT_EQ(Entry(0), (Lines{"Smith, J", "0123", "5", ""}));
  EXPECT_EQ(Cell(form, 0, 1), "5") << "the page shown shows the imported day of entry 0";
  EXPECT_EQ(Entry(105), (Lines{"say \"hi\"", "*#9", "", "60"}));
  EXPECT_EQ(Entry(699), (Lines{"", "12", "1", "2"}));
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
}

// Import files and what they leave in the table: the entries they give, the faulty lines
// counted and reported.
TEST_F(SpeedDialTest, ImportPlacesLinesByPageAndCountsTheFaultyOnes) {
  struct Case {
    const char* name;
    std::string file;
    // Lines with a bad page count as faulty, and so does a line of blanks, but an entirely empty
    // line does not. In the case with 4 these are the pages 7, 10 and none, and the blank line.
    int faulty;                                 // 0: no message
    // A line rejected as a whole takes up no entry: after the line with the NUL byte, B lands in
    // entry 0. A line with one bad value keeps its entry and loses only that value: 50 lines fill
    // 500 to 549, so the next one is entry 550, which loses its name but keeps its number, day and
    // night.
    std::vector<std::pair<int, Lines>> entries; // entries after the import
  } cases[] = {
      {"empty file clears every entry", "", 0, {{0, {"", "", "", ""}}, {550, {"", "", "", ""}}}},
      {"page digit alone clears its entry",
       "3\r\n",
       0,
       {{300, {"", "", "", ""}}, {301, {"", "", "", ""}}}},
      {"lines of one page spread over the file keep their order",
       "2,A,1,,\r\n0,Z,9\r\n2,B,2,3,4,extra\r\n",
       0,
       {{0, {"Z", "9", "", ""}}, {200, {"A", "1", "", ""}}, {201, {"B", "2", "3", "4"}}}},
      {"faulty first fields, blanks; an empty line passes silently",
       "7,A\r\n10,B\r\n,C\r\n   \t\r\n\r\n\"1\",Q,5\r\n 4,  lead and trail  , 7 8 ,  9 ,\r\n",
       4,
       {{100, {"Q", "5", "", ""}}, {400, {"  lead and trail", "78", "9", ""}}}},
      {"a name at entry 550 and day values 0 and 61 are emptied, the rest stored",
       Repeat("5\r\n", 50) + "5,Name,555,1,2\r\n0,A,1,0,3\r\n0,B,2,61,4\r\n",
       3,
       {{550, {"", "555", "1", "2"}}, {0, {"A", "1", "", "3"}}, {1, {"B", "2", "", "4"}}}},
      {"a number is filtered", "0,N,(0123) 456\r\n", 0, {{0, {"N", "-0123-456", "", ""}}}},
      {"a name too long for the exchange",
       "0,12345678901234567,1\r\n",
       1,
       {{0, {"", "1", "", ""}}}},
      {"a NUL byte inside a name makes its line faulty",
       std::string("0,Ann\0Lee,1,2,3\r\n0,B,2\r\n", 23),
       1,
       {{0, {"B", "2", "", ""}}, {1, {"", "", "", ""}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Old values are placed in the entries to be checked, so an entry found empty was really
    // cleared by the import. The name stays empty because entries 500 and 550 are among them,
    // where the import accepts none.
    for (int e : {0, 1, 100, 200, 201, 300, 301, 400, 500, 550})
      SetEntry(e, "", "77", "9", "9");
    bridge.shown.clear();
    bridge.beeps = 0;
    Import(c.file);
    for (const auto& [e, texts] : c.entries)
      EXPECT_EQ(Entry(e), texts) << "entry " << e;
    EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
    if (c.faulty == 0) {
      EXPECT_TRUE(bridge.shown.empty());
      EXPECT_EQ(bridge.beeps, 0);
    } else {
      ASSERT_EQ(bridge.shown.size(), 1u);
      EXPECT_EQ(bridge.shown[0].text, std::to_string(c.faulty) + " " + kFaulty);
      EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Exclamation);
      EXPECT_EQ(bridge.beeps, 1);
    }
  }
}

TEST_F(SpeedDialTest, A101stLineOfAPageIsRejected) {
  std::string text;
  // Page 2 has room for E0 to E99 in entries 200 to 299. E100 is the line too many, and it must
  // not spill over into entry 300, which belongs to page 3.
  for (int i = 0; i < 101; ++i)
    text += "2,E" + std::to_string(i) + ",1\r\n";
  Import(text);
  EXPECT_EQ(Entry(299), (Lines{"E99", "1", "", ""}));
  EXPECT_EQ(Entry(300), (Lines{"", "", "", ""}));
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, std::string("1 ") + kFaulty);
}

TEST_F(SpeedDialTest, ARoundTripGivesBackTheImageWithItsTypesAndByteZero) {
  CFieldMapper& m = *doc->m_mapper;
  for (int e = 0; e < 700; ++e) {
    // Names are given only to entries below 500. Every seventh one has a leading blank, a comma
    // and a quote, so the round trip also tests the quoting.
    std::string name = e < 500 ? "N" + std::to_string(e) : "";
    if (e < 500 && e % 7 == 0)
      name = " a,b\"c" + std::to_string(e);
    const std::string number = e % 13 == 0 ? "" : std::to_string(e * 7919) + "*#P" + "F";
    // The remainder runs from 0 to 60, and 0 becomes an empty text because a day or night value
    // starts at 1: entry 61 gets no day, entry 62 gets day 1. The temporary strings live until the
    // call has returned, so their pointers stay valid during it.
    SetEntry(e, name.c_str(), number.c_str(), e % 61 ? std::to_string(e % 61).c_str() : "",
             (e * 7) % 61 ? std::to_string((e * 7) % 61).c_str() : "");
    ASSERT_EQ(m.SetText("numhand.type1", e, e % 3 ? "1" : "0"), 0);
    // The text file has no field for this byte, so the import has to leave it as it is. The cast
    // keeps the low 8 bits, which makes it 44 for entry 300.
    doc->m_workData.ElementData(1, e)[0] = static_cast<uint8_t>(e);
  }
  const std::vector<uint8_t> before = Table();
  Export();
  for (int e = 0; e < 700; ++e) {
    SetEntry(e, "", "", "", "");
    // The handling type is not in the file either. It is set again after the clearing, and the
    // import must then keep it.
    ASSERT_EQ(m.SetText("numhand.type1", e, e % 3 ? "1" : "0"), 0);
  }
  Import(readFile(file));
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown[0].text;
  // Comparing inside EXPECT_TRUE keeps a failure from printing both images byte by byte.
  EXPECT_TRUE(Table() == before);
}

// The export writes a value it cannot read as an empty field: the later entries of the page keep
// their places when the file is read back, and the count is shown.
TEST_F(SpeedDialTest, UnreadableValuesAreWrittenEmptyAndCounted) {
  for (int e = 100; e < 110; ++e)
    SetEntry(e, ("E" + std::to_string(e)).c_str(), "1", "2", "3");
  doc->m_workData.ElementData(1, 103)[1] = 33;         // a digit count the exchange cannot have
  // The day sits above the low 7 bits and the night within them: 70 times 128 plus 3 is 8963. The
  // night remains a valid 3.
  doc->m_workData.WriteWord(153, 105, 0, 70 << 7 | 3); // day 70
  Export();
  const Lines lines = ExportedLines();
  ASSERT_EQ(lines.size(), 700u);
  // Only the unreadable number is left out; the name, day and night of the same entry are still
  // written.
  EXPECT_EQ(lines[103], "1,E103,,2,3");
  EXPECT_EQ(lines[105], "1,E105,1,,3");
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "2 entries held a value that could not be read.");
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Exclamation);

  bridge.shown.clear();
  Import(readFile(file));
  EXPECT_TRUE(bridge.shown.empty());
  // Entry 103 returns without its number and 104 is still in its place. Had the export skipped the
  // line, every later entry of page 1 would have moved down by one.
  EXPECT_EQ(Entry(103), (Lines{"E103", "", "2", "3"}));
  EXPECT_EQ(Entry(104), (Lines{"E104", "1", "2", "3"}));
  EXPECT_EQ(Entry(106), (Lines{"E106", "1", "2", "3"}));
  EXPECT_EQ(Entry(109), (Lines{"E109", "1", "2", "3"}));
}

TEST_F(SpeedDialTest, ASeparatorOfSeveralCharactersRoundTripsByItsFirst) {
  profile->writeString("Main", "ListSeparator", ";;");
  SetEntry(0, "a;b", "1", "2", "");
  SetEntry(1, "c,d", "", "", "3");
  Export();
  const Lines lines = ExportedLines();
  // Only the first character of the setting separates fields, so a name with a semicolon needs
  // quotes while the comma in the next line is ordinary text.
  EXPECT_EQ(lines[0], "0;\"a;b\";1;2;");
  EXPECT_EQ(lines[1], "0;c,d;;;3");
  ClearTable();
  Import(readFile(file));
  EXPECT_EQ(Entry(0), (Lines{"a;b", "1", "2", ""}));
  EXPECT_EQ(Entry(1), (Lines{"c,d", "", "", "3"}));
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(SpeedDialTest, AnExportFailingPartWayLeavesTheEarlierFile) {
  const std::string earlier = "0,kept,1,,\r\n";
  folder.write("table.txt", earlier);
  {
    // An empty entry takes 7 bytes, so the whole table needs about 4,900 and the limit of 700
    // stops the export after roughly a seventh. The limit ends with the block, before the results
    // are read.
    zbtest::FileSizeLimit full(100 * 7); // some 100 lines of "0,,,,\r\n"
    Export();
  }
  // The old content can only survive if the export writes to another file first and replaces the
  // chosen one after everything has been written.
  EXPECT_EQ(readFile(file), earlier);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text,
            "There is not enough disk space to write " + file + " (the disk is full).");
  EXPECT_EQ(Names(folder.path()), (Lines{"M", "table.txt"})) << "a temporary file was left";
}

TEST_F(SpeedDialTest, AFileThatCannotBeOpenedChangesNothing) {
  SetEntry(0, "Keep", "1", "", "");
  // The button is clicked directly here because the Import helper would create the file.
  file = folder.file("missing.txt");
  Click(form->m_btnimport);
  EXPECT_EQ(Entry(0), (Lines{"Keep", "1", "", ""}));
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, file + " was not found.");
  // The import has to open the file before it clears the table; a failure then leaves both the
  // entries and the modified mark alone.
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 0);
}

TEST_F(SpeedDialTest, ChangedEntriesBecomeRunsThatOutliveAnOfflineApply) {
  for (int e : {5, 7, 10, 11, 12})
    SetEntry(e, "X", "1", "", "");
  // SetEntry goes past the grid, so the mark that a user's edit would have set is set by hand.
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnapply);
  std::vector<std::pair<int, int>> records;
  for (const auto& r : form->m_changes)
    records.emplace_back(r->m_first, r->m_count);
  // Neighbouring entries are joined into runs given as first entry and count: 10, 11 and 12 become
  // {10, 3}, while 5 and 7 stay apart because 6 did not change.
  EXPECT_EQ(records, (std::vector<std::pair<int, int>>{{5, 1}, {7, 1}, {10, 3}}));
  // Only the handling type changes: still a change of the entry.
  ASSERT_EQ(doc->m_mapper->SetText("numhand.type1", 13, "1"), 0);
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnapply);
  records.clear();
  for (const auto& r : form->m_changes)
    records.emplace_back(r->m_first, r->m_count);
  // The second Apply finds only entry 13 changed, as the others are already committed. Its record
  // is merged with those still waiting, so {10, 3} grows to {10, 4} and nothing recorded offline
  // is lost.
  EXPECT_EQ(records, (std::vector<std::pair<int, int>>{{5, 1}, {7, 1}, {10, 4}}));
}

TEST_F(SpeedDialTest, ButtonsAndHandling) {
  // OK, Apply, Cancel, Help, Handling, Import and Export from left to right; no row copy.
  std::vector<QAbstractButton*> band = {form->m_btnok,    form->m_btnapply,    form->m_btncancel,
                                        form->m_btnhelp,  form->m_btnhandling, form->m_btnimport,
                                        form->m_btnexport};
  for (size_t i = 0; i < band.size(); ++i) {
    ASSERT_NE(band[i], nullptr) << i;
    EXPECT_TRUE(band[i]->isVisible()) << i;
    if (i > 0) {
      EXPECT_GT(band[i]->x(), band[i - 1]->x()) << i;
    }
  }
  for (QAbstractButton* b :
       {form->m_btncopy.data(), form->m_btnpaste.data(), form->m_btnpasteall.data()})
    EXPECT_FALSE(b != nullptr && b->isVisible());
  // Commands posted while the form was opening are dropped, so that only the one from the Handling
  // button is compared.
  bridge.posted.clear();
  Click(form->m_btnhandling);
  EXPECT_EQ(bridge.posted, (std::vector<int>{1403}));
  EXPECT_TRUE(form->m_grid.GetSafeWidget()->hasFocus());
}

namespace {

// The form in Interactive mode with the simulated exchange on a pseudo-terminal.
class SpeedDialOnlineTest : public SpeedDialTest {
protected:
  void SetUp() override {
    // The simulator comes first because its device path exists only once it runs. The path and the
    // line parameters are then stored before the link is opened.
    ASSERT_EQ(sim.Start(), 0);
    SpeedDialTest::SetUp();
    profile->writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, 9600, 8, 0, 0, 0);
    ASSERT_NE(GetCommLink(LINK_SERIAL, -1), nullptr);
    main->m_connKind = CONN_LOCAL;
    main->m_localVersion = "Q101ZB470  /1.00";
    sim.SetVersion(main->m_localVersion);
  }
  void TearDown() override {
    SpeedDialTest::TearDown();
    // The order is the reverse of SetUp: forms, then the link, and last the simulator at the other
    // end of it.
    main.reset(); // the forms go before the link
    DeleteCommLink();
    sim.Stop();
  }

  struct Range {
    int command, id, first, count;
    bool operator==(const Range&) const = default;
  };
  // The simulator's requests since the last call as element ranges of items: the blocks of one
  // item that follow each other make one range.
  std::vector<Range> Ranges() {
    std::vector<Range> out;
    // Requests shorter than 10 bytes cannot hold the fields read below and are skipped.
    for (const std::vector<uint8_t>& f : sim.Requests()) {
      if (f.size() < 10)
        continue;
      // The fields are 16-bit numbers with the high byte first: item, first element and length in
      // words.
      const int id = f[4] << 8 | f[5], first = f[6] << 8 | f[7], words = f[8] << 8 | f[9];
      // An element of item 1 is 18 bytes or 9 words, one of item 2 is 8 words and one of item 153
      // a single word. A block of 36 words of item 1 is therefore 4 entries.
      const int count = words / (id == 1 ? 9 : id == 2 ? 8 : 1);
      // A block is joined to the one before only if the command and item are the same and it
      // starts where that one ended: entries 10 to 11 followed by 12 to 13 give one range of 4
      // from entry 10.
      if (!out.empty() && out.back().id == id && out.back().command == f[3] &&
          out.back().first + out.back().count == first)
        out.back().count += count;
      else
        out.push_back({f[3], id, first, count});
    }
    sim.ClearRequests();
    return out;
  }

  CZbSim sim;
};

} // namespace

TEST_F(SpeedDialOnlineTest, AnOnlineApplyWritesTheRangesOfTheChangedEntriesOnly) {
  // The first Apply commits but sends nothing, so its records are still waiting when the mode
  // changes.
  main->m_bInteractive = 0;
  for (int e : {5, 7, 10, 11, 12})
    SetEntry(e, "X", "1", "", "");
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnapply);
  EXPECT_TRUE(Ranges().empty()) << "nothing goes to the exchange outside Interactive mode";

  main->m_bInteractive = 1;
  SetEntry(13, "Y", "2", "3", "4");
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnapply);
  const int W = CMD_WRITE_ITEM;
  // Each run is written to all three items before the next run starts. The last run covers 10 to
  // 13, joining the three entries applied earlier with the new one.
  EXPECT_EQ(Ranges(), (std::vector<Range>{{W, 1, 5, 1},
                                          {W, 2, 5, 1},
                                          {W, 153, 5, 1},
                                          {W, 1, 7, 1},
                                          {W, 2, 7, 1},
                                          {W, 153, 7, 1},
                                          {W, 1, 10, 4},
                                          {W, 2, 10, 4},
                                          {W, 153, 10, 4}}));
  // The records are dropped once the exchange has taken them, so the next Apply does not send them
  // again.
  EXPECT_TRUE(form->m_changes.empty());
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 0);
  EXPECT_TRUE(bridge.shown.empty());
  for (int id : {1, 2}) {
    const std::vector<uint8_t> item = sim.ItemBytes(id);
    const int size = id == 1 ? 18 : 16;
    // Entry 5 was applied before Interactive mode and entry 13 during it, so both kinds are
    // compared with the committed image. In item 1, entry 13 starts at byte 234.
    for (int e : {5, 13})
      EXPECT_TRUE(std::equal(item.begin() + e * size, item.begin() + (e + 1) * size,
                             doc->m_sysData.ElementData(id, e)))
          << "item " << id << " entry " << e;
  }
}

TEST_F(SpeedDialTest, AJumpSelectsThePageOfItsTitleAndTheItemsColumn) {
  CColumnFunc* f = form->m_grid.m_colFunc;
  ASSERT_NE(f, nullptr);
  f->m_currow = 2;
  f->m_curcol = 1;
  // The title selects the page and the position the column, while the cursor stays in its row.
  form->GoToItem("System Speed Dial Page3", 3);
  EXPECT_EQ(form->m_page, 3);
  EXPECT_EQ(form->m_tab->currentIndex(), 3);
  EXPECT_EQ(f->m_currow, 2);
  EXPECT_EQ(f->m_curcol, 3);
  ASSERT_TRUE(doc->m_workData.SetValue(kNight, 2, 9)); // the fixture page shows elements 0 to 3
  doc->UpdateAllViews(nullptr, 10023);
  EXPECT_EQ(Cell(form, 2, 1), "9") << "the refresh shows the page of the jump";
  form->GoToItem("No such section", 2);
  EXPECT_EQ(form->m_page, 3) << "a title of no page keeps the page";
  // The column still moves to 2, although the title matched no page.
  EXPECT_EQ(f->m_curcol, 2);
}
