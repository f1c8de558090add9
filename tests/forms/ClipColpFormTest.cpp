// The CLIP/COLP number forms as an installer uses them: the pages of the twelve jack ports and
// of the two ISDN extension ports, jumps from the program list, commits that keep to their own
// port rows, and the exchange of the whole table with a text file in both directions.

#include "tests/forms/FormTestSupport.h"

#include "app/FormOpeners.h"
#include "fieldmap/FieldMapper.h"
#include "forms/base/TxtFileSelect.h"
#include "forms/extension/ClipColpForms.h"
#include "platform/core/Profile.h"
#include "shell/MessageText.h"
#include "sysdata/SysDataFile.h"

#include <QLabel>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using formtest::FormFixture;

namespace {

constexpr int kItem = 146;
// A record is one byte that the stores leave alone, one count byte and 16 bytes with two digits
// each, which gives the limit of 32 digits.
constexpr int kRecordBytes = 18;

// Jacks 5 to 8 have port 1 only. The element is 2 * (jack - 1) + (port - 1): "6-1" gives 10 and
// "8-1" gives 14, which is why the list below skips 9, 11 and 13.
const char* const kJackFields[] = {"1-1", "1-2", "2-1", "2-2", "3-1", "3-2",
                                   "4-1", "4-2", "5-1", "6-1", "7-1", "8-1"};
// The element of item 146 that holds each page's port.
const int kJackPhys[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14};
const int kIsdnPhys[] = {18, 20};

std::string JackTitle(int page) {
  return page == 0 ? "Ext. Jack CLIP/COLP Number"
                   : std::string("Ext. Jack CLIP/COLP Number ") + kJackFields[page];
}
std::string IsdnTitle(int page) {
  return page == 0 ? "Ext. ISDN CLIP/COLP Number" : "Ext. ISDN CLIP/COLP Number Port3";
}

// A page's section as the shipped one: entries 0 to rows - 1, the four numbers through the
// CLIP/COLP keys of its port, the CLIP cells of entries 5 and 6 disabled.
std::string PageSection(const std::string& title, const std::string& port, int rows) {
  std::string s = "<Section " + title + ">\n<header>\n<staticitem>\n=No\n</staticitem>\n";
  for (const char* kind : {"CLIP Business", "CLIP Private", "COLP Business", "COLP Private"}) {
    s += std::string("<edititem>\n=") + kind + "\n<type=clipcolp " + port + " " + kind + "\">\n";
    // The second and third letters tell "CLIP" from "COLP", so the rows are disabled in the first
    // two columns only.
    if (kind[1] == 'L' && kind[2] == 'I')
      s += "<disablerows 5,6>\n";
    s += "<opt num1>\n<maxlimit=32>\n</edititem>\n";
  }
  return s + "</header>\n<item>\nM,0," + std::to_string(rows - 1) +
         ",\"%d\"\n</item>\n</Section>\n";
}

std::string ClipColpScreens(int rows) {
  std::string text;
  for (int p = 0; p < 12; ++p)
    text += PageSection(JackTitle(p), std::string("JACK") + kJackFields[p], rows);
  for (int p = 0; p < 2; ++p)
    text += PageSection(IsdnTitle(p), "ISDN" + std::to_string(p + 2), rows);
  return text;
}

// CR LF after every line.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines)
    text += l + "\r\n";
  return text;
}

class ClipColpFormTest : public FormFixture {
protected:
  // The pages are built from m_rows here, so a derived fixture must set it before calling this.
  // The message file is loaded too, so that expected texts can be looked up by number.
  void SetUp() override {
    // The first page's descriptions differ from the second's: every page shows the first's.
    folder.write("M/L/systemdata.txt", "@Ext. Jack CLIP/COLP Number\r\n[A] first page\r\n"
                                       "[B] b\r\n[C] c\r\n[D] d\r\n"
                                       "@Ext. Jack CLIP/COLP Number 1-2\r\n[A] second page\r\n");
    Open(ClipColpScreens(m_rows),
         TempFolder::read(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/Message.txt"));
    main->m_bDataLoaded = 1;
    m_file = folder.file("numbers.txt");
    // Takes the place of the file dialog: it answers with m_file and notes the path it was
    // offered. It captures this, so the destructor has to remove it before the fixture is gone.
    SetTxtFileChooser([this](std::string& path, bool, const std::vector<TxtFileFilter>&) {
      ++m_chosen;
      m_offered = path;
      path = m_file;
      return true;
    });
  }
  ~ClipColpFormTest() override { SetTxtFileChooser({}); }

  // The cast gives null when the form is not open or has another type, so callers check the result
  // before using it.
  CClipColpForm* Command(int id) {
    EXPECT_TRUE(main->OnCommand(id)) << id;
    QApplication::processEvents();
    return qobject_cast<CClipColpForm*>(FormOf(FindFormCommand(id)->viewClass));
  }
  CClipColpForm* Isdn() { return Command(1405); }
  CClipColpForm* Jack() { return Command(1502); }

  // A number of the working image (record 4e + n of element phys), "?" when unreadable.
  std::string Number(int phys, int e, int n) {
    char text[64] = {};
    return doc->m_mapper->GetClipColp(doc->m_workData, phys, 4 * e + n, text) == 0 ? text : "?";
  }
  // Writes to the working image through the mapper, past the form: the grid keeps its old text and
  // m_bModified its old value. A failed assertion leaves this helper only, not the calling test.
  void SetNumber(int phys, int e, int n, const std::string& digits) {
    ASSERT_EQ(doc->m_mapper->SetClipColp(phys, 4 * e + n, digits.c_str()), 0) << digits;
  }
  // Copies all 40 records, 720 bytes, so comparing two elements also covers byte 0, the filler and
  // the records beyond 27 that no entry uses. The cast is needed to call ElementData; nothing is
  // written through it.
  std::vector<uint8_t> Element(const CSysData& image, int phys) {
    const uint8_t* el = const_cast<CSysData&>(image).ElementData(kItem, phys);
    return {el, el + 40 * kRecordBytes};
  }
  std::string Counted(int count, int message) const {
    return std::to_string(count) + " " + GetMessageText(message);
  }
  void ClickTab(CPagedForm* form, int index) {
    QTest::mouseClick(form->m_tab, Qt::LeftButton, {}, form->m_tab->tabRect(index).center());
    QApplication::processEvents();
  }
  std::string FileText() const { return TempFolder::read(m_file); }
  long FileLines() const {
    const std::string text = FileText();
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  }
  // The chooser answers with this same path, so the bytes written here are what the button then
  // reads.
  void Import(CClipColpForm* form, const std::string& bytes) {
    folder.write("numbers.txt", bytes);
    Click(form->m_btnimport);
  }

  int m_rows = 7;
  std::string m_file;
  std::string m_offered;
  int m_chosen = 0;
};

} // namespace

TEST_F(ClipColpFormTest, TheFormsShowTheirPortsPagesWithTheFileButtons) {
  struct Form {
    int command;
    const char* viewClass;
    size_t pages;
    std::string (*title)(int);
  };
  for (const Form& f : {Form{1405, "CViewIsdnExtCLIPCOLP", 2, IsdnTitle},
                        Form{1502, "CViewExtJackCLIPCOLP", 12, JackTitle}}) {
    SCOPED_TRACE(f.viewClass);
    EXPECT_TRUE(IsViewClassRegistered(f.viewClass));
    CClipColpForm* form = Command(f.command);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Pages().size(), f.pages);
    for (size_t p = 0; p < f.pages; ++p)
      EXPECT_EQ(form->Pages()[p], f.title(static_cast<int>(p)));
    EXPECT_EQ(form->m_tab->count(), static_cast<int>(f.pages));
    ASSERT_NE(form->m_btnimport, nullptr);
    ASSERT_NE(form->m_btnexport, nullptr);
    EXPECT_TRUE(form->m_btnimport->isVisible());
    EXPECT_TRUE(form->m_btnexport->isVisible());
    // Left to right after Paste All.
    EXPECT_LT(form->m_btnpasteall->x(), form->m_btnimport->x());
    EXPECT_LT(form->m_btnimport->x(), form->m_btnexport->x());
    EXPECT_EQ(form->m_grid.GetRows(), 8) << "the caption row and entries 0 to 6";
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

TEST_F(ClipColpFormTest, EveryPageShowsTheDescriptionsOfTheFirst) {
  CClipColpForm* form = Jack();
  ASSERT_NE(form, nullptr);
  // SetUp gives the section of page 1 a description of its own, so seeing "[A] first page" there
  // proves that the text is taken from page 0.
  ClickTab(form, 1);
  ASSERT_EQ(form->m_page, 1);
  form->m_grid.m_colFunc->m_curcol = 1;
  form->m_grid.ShowDescription();
  EXPECT_EQ(form->m_desc->text().toStdString(), "[A] first page");
}

// The section title picks the page and the item number picks the column, while the row stays: item
// 4 leads to column 4 with row 3 kept. For an unknown title the two forms differ: the jack form
// keeps its page, the ISDN form goes to page 1.
TEST_F(ClipColpFormTest, JumpsShowThePageOfTheirSectionAndTheItemsColumn) {
  struct Jump {
    int command;
    std::string section;
    int page; // from page 2 of the jack form, page 0 of the ISDN form
  };
  const Jump jumps[] = {
      {1502, JackTitle(7), 7},
      {1502, "Ext. Jack CLIP/COLP Number 9-1", 2}, // no page of the form: the page stays
      {1405, IsdnTitle(1), 1},
      {1405, "Ext. ISDN CLIP/COLP Number", 0},
      {1405, "Something Else", 1}, // any other section shows the second port
  };
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.section);
    CClipColpForm* form = Command(j.command);
    ASSERT_NE(form, nullptr);
    // Starting from page 2 tells a page that stays from one that falls back to the first.
    if (j.command == 1502)
      ClickTab(form, 2);
    CColumnFunc* f = form->m_grid.m_colFunc;
    f->m_currow = 3;
    f->m_curcol = 1;
    form->GoToItem(j.section, 4);
    EXPECT_EQ(form->m_page, j.page);
    EXPECT_EQ(form->m_tab->currentIndex(), j.page);
    EXPECT_EQ(form->m_grid.m_title, form->Pages()[j.page]);
    EXPECT_EQ(f->m_currow, 3);
    EXPECT_EQ(f->m_curcol, 4);
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

TEST_F(ClipColpFormTest, AJumpThatChangesThePageDropsTheCopyMark) {
  CClipColpForm* form = Jack();
  ASSERT_NE(form, nullptr);
  form->m_grid.m_colFunc->m_currow = 1;
  form->m_grid.m_colFunc->m_curcol = 1;
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled()) << "a row is marked";
  form->GoToItem(JackTitle(0), 2);
  EXPECT_TRUE(form->m_btnpaste->isEnabled()) << "a jump on the page keeps the mark";
  form->GoToItem("Not A Section Of The Form", 2);
  EXPECT_TRUE(form->m_btnpaste->isEnabled()) << "a jump that keeps the page keeps the mark";
  form->GoToItem(JackTitle(7), 2);
  EXPECT_EQ(form->m_page, 7);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  EXPECT_TRUE(form->m_grid.m_copyKey.empty());
}

// Both forms work on one working image, but each commits and cancels only its own elements. OK in
// the jack form commits element 0 and leaves element 18 alone, yet it makes the ISDN grid reload
// from the working image, so 4711 appears there.
TEST_F(ClipColpFormTest, ACommitKeepsToItsOwnPortRowsAndRefreshesTheOtherForm) {
  CClipColpForm* isdn = Isdn();
  CClipColpForm* jack = Jack();
  ASSERT_NE(isdn, nullptr);
  ASSERT_NE(jack, nullptr);
  // Behind the ISDN form's grid, not committed: only a reload shows it.
  SetNumber(18, 0, 0, "4711");
  EXPECT_EQ(Cell(isdn, 0, 1), "");
  SetNumber(kJackPhys[0], 0, 2, "123");
  // SetNumber bypasses the form, so the flag is set by hand to make the form count as edited.
  jack->GetParentFrame()->m_bModified = 1;
  Click(jack->m_btnok);
  ASSERT_EQ(Frames(), 1u);
  EXPECT_EQ(Element(doc->m_sysData, 0), Element(doc->m_workData, 0));
  EXPECT_NE(Element(doc->m_sysData, 18), Element(doc->m_workData, 18))
      << "the ISDN port's edit stays uncommitted";
  EXPECT_EQ(Cell(isdn, 0, 1), "4711") << "the ISDN form reloaded";

  // Cancel puts back the ISDN rows only.
  ASSERT_NE(Jack(), nullptr);
  SetNumber(kJackPhys[3], 1, 3, "55");
  Click(isdn->m_btncancel);
  // The committed image never received 4711, so cancelling brings back the empty number.
  EXPECT_EQ(Number(18, 0, 0), "");
  EXPECT_EQ(Number(kJackPhys[3], 1, 3), "55");
}

// ---- Export and import ----

TEST_F(ClipColpFormTest, AnEmptyIsdnTableExportsFourteenLines) {
  profile->writeString("Main", "ListSeparator", ";");
  CClipColpForm* form = Isdn();
  ASSERT_NE(form, nullptr);
  Click(form->m_btnexport);
  EXPECT_EQ(m_chosen, 1);
  // A line is the port, the entry and four numbers, so an empty entry ends in four separators. The
  // ports are written as 2 and 3, not as their elements 18 and 20.
  std::string expected;
  for (int port = 2; port <= 3; ++port)
    for (int e = 0; e <= 6; ++e)
      expected += std::to_string(port) + ";" + std::to_string(e) + ";;;;\r\n";
  EXPECT_EQ(FileText(), expected);
  EXPECT_TRUE(bridge.shown.empty());
  // The next dialog starts at the file chosen.
  Click(form->m_btnexport);
  EXPECT_EQ(m_offered, m_file);
}

TEST_F(ClipColpFormTest, ADigitOnlyTableRoundTripsThroughTheFile) {
  struct Way {
    int command;
    std::vector<int> phys;
  };
  for (const Way& w : {Way{1405, {18, 20}},
                       Way{1502, std::vector<int>(std::begin(kJackPhys), std::end(kJackPhys))}}) {
    SCOPED_TRACE(w.command);
    CClipColpForm* form = Command(w.command);
    ASSERT_NE(form, nullptr);
    // Numbers of up to 14 digits in two of three places (COLP only in entries 5 and 6), the
    // others in the empty form.
    for (size_t p = 0; p < w.phys.size(); ++p)
      for (int e = 0; e < 7; ++e)
        for (int n = 0; n < 4; ++n)
          SetNumber(w.phys[p], e, n,
                    (p + e + n) % 3 == 0 || (e >= 5 && n < 2)
                        ? ""
                        : std::to_string(p * 1000 + e * 10 + n) + "0123456789");
    // The pattern above leaves this place empty, as 0 + 0 + 0 is divisible by 3. Port index 1,
    // entry 0, number 1 becomes "1001" followed by the ten digits.
    SetNumber(w.phys[0], 0, 0, std::string(32, '9')); // the longest number
    std::vector<std::vector<uint8_t>> before;
    for (int phys : w.phys)
      before.push_back(Element(doc->m_workData, phys));
    Click(form->m_btnexport);
    // The file holds every entry once; importing it gives the same table.
    EXPECT_EQ(FileLines(), static_cast<long>(7 * w.phys.size()));
    // Each number is overwritten before the import, which must therefore restore the numbers and
    // also clear the empty places: a leftover "1" would show in the comparison.
    for (int phys : w.phys)
      for (int e = 0; e < 7; ++e)
        for (int n = 0; n < 4; ++n)
          SetNumber(phys, e, n, "1");
    Click(form->m_btnimport);
    for (size_t p = 0; p < w.phys.size(); ++p)
      EXPECT_EQ(Element(doc->m_workData, w.phys[p]), before[p]) << "port " << p;
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
    EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

TEST_F(ClipColpFormTest, TheShippedEmptyTableExportsAndImportsToTheSameImage) {
  CSysDataFile file(&doc->m_sysData);
  ASSERT_EQ(file.Load(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/default.dma"), 1);
  CClipColpForm* form = Jack();
  ASSERT_NE(form, nullptr);
  // Taken after the form has opened, so the comparison covers only what the export and import do.
  // It spans the whole data area, so a stray write into another item would show as well.
  const std::vector<uint8_t> before = doc->m_workData.m_dataArea;
  Click(form->m_btnexport);
  Click(form->m_btnimport);
  EXPECT_TRUE(doc->m_workData.m_dataArea == before);
  EXPECT_TRUE(bridge.shown.empty());
}

// An import replaces the form's whole table: an entry missing from the file is emptied, not left
// as it was. The 77s disappear, while the jack port's 66 lies outside the form's elements and
// stays.
TEST_F(ClipColpFormTest, AFileWithOneEntryEmptiesEveryOtherEntryOfBothPorts) {
  CClipColpForm* form = Isdn();
  ASSERT_NE(form, nullptr);
  for (int phys : kIsdnPhys)
    for (int e = 0; e < 7; ++e)
      SetNumber(phys, e, 3, "77");
  SetNumber(kJackPhys[0], 0, 0, "66"); // a jack port is none of the form's
  // An empty line is skipped without a word.
  Import(form, "\r\n3,2,1,2,3,4\r\n\r\n");
  EXPECT_TRUE(bridge.shown.empty());
  for (int p = 0; p < 2; ++p)
    for (int e = 0; e < 7; ++e)
      for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Number(kIsdnPhys[p], e, n), p == 1 && e == 2 ? std::to_string(n + 1) : "")
            << p << " " << e << " " << n;
  EXPECT_EQ(Number(kJackPhys[0], 0, 0), "66");
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
}

namespace {

// A file of one good line (ISDN port 3, entry 1, COLP Private 555, or jack 8-1, entry 1) and
// one other line: whether that line is faulty, and what one of its numbers is after the import.
struct LineCase {
  const char* name;
  int command;
  const char* line;
  int page, entry, number; // a number of the line, or page -1 for none
  const char* stored;
  bool faulty;
};

// googletest finds this function through the parameter's type and prints the name of a case
// instead of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

// The port and index must match exactly: "01" and a blank before the index are refused, though
// quotes are accepted, and so are blanks at the start of the line or around a number. A line of
// blanks is faulty, while an empty one is skipped. A refused number does not take its line along:
// "2,5,12,,34," loses the CLIP number 12, which entry 5 may not have, but stores 34. Missing
// fields count as empty, and fields after the fourth number are ignored.
const LineCase kLineCases[] = {
    {"IsdnPortFour", 1405, "4,0,1,,,", -1, 0, 0, "", true},
    {"JackNineOne", 1502, "9-1,0,1,,,", -1, 0, 0, "", true},
    {"BlankBeforeTheSeparator", 1502, "1-1 ,0,1,,,", 0, 0, 0, "", true},
    {"BlankBeforeTheIndex", 1502, "1-1, 0,1,,,", 0, 0, 0, "", true},
    {"IndexSeven", 1405, "2,7,1,,,", -1, 0, 0, "", true},
    {"IndexTwoDigits", 1405, "2,01,1,,,", 0, 1, 0, "", true},
    {"PortOnly", 1405, "2", -1, 0, 0, "", true},
    {"Blanks", 1405, "   ", -1, 0, 0, "", true},
    {"ClipInEntryFive", 1405, "2,5,12,,34,", 0, 5, 2, "34", true},
    {"ClipPrivateInEntrySix", 1405, "2,6,,12,,56", 0, 6, 3, "56", true},
    {"Star", 1405, "2,0,12*3,,9,", 0, 0, 0, "", true},
    {"Hash", 1405, "2,0,#1,,9,", 0, 0, 2, "9", true},
    {"ThirtyThreeDigits", 1405, "2,0,123456789012345678901234567890123,,,", 0, 0, 0, "", true},
    {"ThirtyTwoDigits", 1405, "2,0,12345678901234567890123456789012,,,", 0, 0, 0,
     "12345678901234567890123456789012", false},
    {"QuotedIndex", 1405, "2,\"0\",42,,,", 0, 0, 0, "42", false},
    {"QuotedJack", 1502, "\"1-2\",3,,,,8", 1, 3, 3, "8", false},
    {"BlanksAroundANumber", 1405, "  2,4, 42 ,,,  ", 0, 4, 0, "42", false},
    {"FewerFields", 1405, "2,4,42", 0, 4, 0, "42", false},
    {"FurtherFieldsIgnored", 1405, "2,4,,,,7,8,9", 0, 4, 3, "7", false},
    {"TwoRefusedNumbers", 1502, "1-1,0,111,222,A3,B4", 0, 0, 1, "222", true},
    {"TwoRefusedNumbersLast", 1502, "1-1,0,111,222,A3,B4", 0, 0, 3, "", true},
};

class ClipColpLineTest : public ClipColpFormTest, public ::testing::WithParamInterface<LineCase> {};

} // namespace

TEST_P(ClipColpLineTest, AFaultyLineIsCountedAndTheOthersAreStored) {
  const LineCase& c = GetParam();
  CClipColpForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  const bool jack = c.command == 1502;
  // The good line uses the form's last port, 8-1 or 3, which no case line names, so the tested
  // line cannot overwrite the 555.
  const std::string good = jack ? "8-1,1,,,,555" : "3,1,,,,555";
  Import(form, Lines({good, c.line}));
  const int goodPhys = jack ? kJackPhys[11] : kIsdnPhys[1];
  EXPECT_EQ(Number(goodPhys, 1, 3), "555");
  // Page -1 marks a line that leads to no entry, so only the message and the good line are checked
  // for it.
  if (c.page >= 0) {
    EXPECT_EQ(Number(jack ? kJackPhys[c.page] : kIsdnPhys[c.page], c.entry, c.number), c.stored);
  }
  // Lines are counted, not numbers: "1-1,0,111,222,A3,B4" has two refused numbers and still gives
  // 1.
  if (c.faulty) {
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, Counted(1, 20401));
    EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Exclamation);
  } else {
    EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  }
}

// googletest accepts only letters, digits and underscores in these names and refuses duplicates,
// so a line tested for two of its numbers needs two cases with different names.
INSTANTIATE_TEST_SUITE_P(Lines, ClipColpLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The mapper stores * and # and the export writes them, but the import takes digits only. A table
// holding such a number therefore does not survive the round trip: 12*34# ends up empty, while 99
// on the same line stays.
TEST_F(ClipColpFormTest, ANumberWithAStarIsExportedButRefusedOnImport) {
  CClipColpForm* form = Isdn();
  ASSERT_NE(form, nullptr);
  SetNumber(18, 1, 2, "12*34#");
  SetNumber(18, 1, 3, "99");
  Click(form->m_btnexport);
  EXPECT_NE(FileText().find("2,1,,,12*34#,99\r\n"), std::string::npos);
  Click(form->m_btnimport);
  EXPECT_EQ(Number(18, 1, 2), "");
  EXPECT_EQ(Number(18, 1, 3), "99");
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, Counted(1, 20401));
}

// Tab 5 is jack 3-2 and tab 6 is jack 4-1. The grid on show must take up 777 without a change of
// page; 888 is seen once its own tab is opened.
TEST_F(ClipColpFormTest, AnImportRefreshesThePageShown) {
  CClipColpForm* form = Jack();
  ASSERT_NE(form, nullptr);
  ClickTab(form, 5);
  ASSERT_EQ(form->m_grid.m_title, JackTitle(5));
  Import(form, Lines({"3-2,0,777,,,", "4-1,1,888,,,"}));
  EXPECT_EQ(Cell(form, 0, 1), "777");
  ClickTab(form, 6);
  EXPECT_EQ(Cell(form, 1, 1), "888");
}

TEST_F(ClipColpFormTest, AFileThatCannotBeOpenedIsReportedAndChangesNothing) {
  CClipColpForm* form = Isdn();
  ASSERT_NE(form, nullptr);
  SetNumber(18, 0, 0, "5");
  const std::vector<uint8_t> before = doc->m_workData.m_dataArea;
  Click(form->m_btnimport); // no such file
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_NE(bridge.shown[0].text.find(m_file), std::string::npos) << bridge.shown[0].text;
  EXPECT_TRUE(doc->m_workData.m_dataArea == before);
  // SetNumber does not set the flag, so 0 here means that the failed import left it alone too.
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 0);
}

TEST_F(ClipColpFormTest, AStoreThatRefusesIsReportedAndChangesNothing) {
  CClipColpForm* form = Isdn();
  ASSERT_NE(form, nullptr);
  SetNumber(18, 0, 0, "5");
  // The working image lacks the element of ISDN port 3: the store cannot write the table.
  CSysItemInfo* item = doc->m_workData.GetItem(kItem);
  // With the count lowered to 20 the item has elements 0 to 19: element 18 of port 2 still fits,
  // element 20 of port 3 does not. The old count is put back before the checks, which read the
  // image again.
  const int count = item->m_count;
  item->m_count = kIsdnPhys[1];
  const std::vector<uint8_t> before = doc->m_workData.m_dataArea;
  Import(form, Lines({"2,0,42,,,", "3,1,,,,555"}));
  item->m_count = count;
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, GetMessageText(20001));
  EXPECT_TRUE(doc->m_workData.m_dataArea == before);
  // The line for port 2 was good and its element was there, yet 5 stays: the store writes the
  // whole table or nothing.
  EXPECT_EQ(Number(18, 0, 0), "5");
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 0);
}

// ---- What the export used to get wrong ----

TEST_F(ClipColpFormTest, AnUnreadableNumberIsWrittenEmptyAndTheEntryKeepsItsLine) {
  CClipColpForm* form = Isdn();
  ASSERT_NE(form, nullptr);
  SetNumber(18, 1, 0, "11");
  SetNumber(18, 1, 2, "12");
  SetNumber(18, 2, 0, "21");
  SetNumber(18, 3, 3, "33");
  // Entry 1's CLIP Private says 40 digits: more than a number may have.
  doc->m_workData.ElementData(kItem, 18)[(4 * 1 + 1) * kRecordBytes + 1] = 40;
  // The byte changed above is the count of record 5, at offset 5 * 18 + 1 = 91. The export leaves
  // that place empty, so the numbers and lines after it keep their positions, and reports one such
  // number.
  Click(form->m_btnexport);
  EXPECT_NE(FileText().find("2,1,11,,12,\r\n2,2,21,,,\r\n"), std::string::npos) << FileText();
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, Counted(1, 20420));
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Exclamation);

  bridge.shown.clear();
  Click(form->m_btnimport);
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_EQ(Number(18, 1, 0), "11") << "the entry's readable numbers stay";
  // An empty text and not "?" shows that the import has made the record readable again.
  EXPECT_EQ(Number(18, 1, 1), "");
  EXPECT_EQ(Number(18, 1, 2), "12");
  EXPECT_EQ(Number(18, 2, 0), "21") << "the later entries keep their places";
  EXPECT_EQ(Number(18, 3, 3), "33");
}

TEST_F(ClipColpFormTest, ASeparatorOfSeveralCharactersRoundTrips) {
  profile->writeString("Main", "ListSeparator", ";;");
  CClipColpForm* form = Jack();
  ASSERT_NE(form, nullptr);
  for (int e = 0; e < 7; ++e)
    for (int n = 0; n < 4; ++n)
      SetNumber(kJackPhys[4], e, n, e == 3 && n == 1 ? "301" : "");
  const std::vector<uint8_t> before = Element(doc->m_workData, kJackPhys[4]);
  Click(form->m_btnexport);
  // Only the first character of ";;" is written between fields. The ten characters compared are
  // the whole first line up to its CR.
  EXPECT_EQ(FileText().substr(0, 10), "1-1;0;;;;\r");
  EXPECT_NE(FileText().find("3-1;3;;301;;\r\n"), std::string::npos);
  SetNumber(kJackPhys[4], 3, 1, "");
  Click(form->m_btnimport);
  EXPECT_EQ(Element(doc->m_workData, kJackPhys[4]), before);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
}

// The pages describe three entries only: the file still has every entry of every port.
class ClipColpShortPagesTest : public ClipColpFormTest {
protected:
  void SetUp() override {
    m_rows = 3;
    ClipColpFormTest::SetUp();
  }
};

// The grid has its caption row and three entries, but the export takes seven entries for each port
// from the image: 2 * 7 = 14 lines. Entry 6, which no grid row shows, therefore survives the round
// trip.
TEST_F(ClipColpShortPagesTest, TheExportWritesSevenEntriesAPort) {
  CClipColpForm* form = Isdn();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->m_grid.GetRows(), 4);
  SetNumber(20, 6, 3, "6");
  Click(form->m_btnexport);
  EXPECT_EQ(FileLines(), 14);
  SetNumber(20, 6, 3, "");
  Click(form->m_btnimport);
  EXPECT_EQ(Number(20, 6, 3), "6");
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(ClipColpFormTest, AnExportFailingPartWayLeavesTheEarlierFileAsItWas) {
  const std::string earlier = "an earlier file\r\n" + std::string(300, 'x') + "\r\n";
  folder.write("numbers.txt", earlier);
  CClipColpForm* form = Jack();
  ASSERT_NE(form, nullptr);
  // Files may grow to 100 bytes only: the export fails at its tenth line or so.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limit = old;
  // An empty line such as "1-1,0,,,," takes 11 bytes with its CR LF, so 100 bytes end within the
  // tenth of 84 lines. Only the soft limit is lowered, so it can be raised again afterwards.
  limit.rlim_cur = 100;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write fails with an error instead, and the export can report it.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  Click(form->m_btnexport);
  // The limit is lifted before the signal handling is restored, so no write can meet the low limit
  // with the default action in force. Both come before the checks, whose failure would otherwise
  // leave the limit set for later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(FileText(), earlier);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_NE(bridge.shown[0].text.find(m_file), std::string::npos) << bridge.shown[0].text;
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
    ++files;
  EXPECT_EQ(files, 2u) << "the model folder and the earlier file, no temporary file";
}

// ---- Interactive mode ----

class ClipColpOnlineTest : public ClipColpFormTest {
protected:
  // The simulator must run before the link is made, and GoOnline needs the main frame and profile
  // that the base SetUp provides. If the start fails, the assertion ends SetUp and googletest
  // skips the test body.
  void SetUp() override {
    ASSERT_EQ(sim.Start(), 0);
    ClipColpFormTest::SetUp();
    formtest::GoOnline(*main, *profile, sim);
  }
  // The link is deleted while the simulator still runs; the simulator stops last.
  void TearDown() override {
    main.reset(); // the forms go before the link
    DeleteCommLink();
    sim.Stop();
  }

  CZbSim sim;
};

TEST_F(ClipColpOnlineTest, AnAppliedImportWritesTheFormsPortRowsOnly) {
  // The exchange holds a 17-digit number in every record of every port row.
  const size_t element = 40 * kRecordBytes;
  // The value 0x11 serves every byte of a record: as the count it means 17, and as a digit byte it
  // holds two 1s, so each record reads as seventeen 1s.
  std::vector<uint8_t> table(22 * element, 0x11);
  sim.SetItemBytes(kItem, table);
  CClipColpForm* form = Isdn();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, 0, 1), std::string(17, '1')) << "opening read the exchange's rows";
  // The single line leaves 42 in the first record of element 18 and empties the other entries of
  // both ISDN ports, so both rows differ from what the exchange holds.
  Import(form, "2,0,42,,,\r\n");
  Click(form->m_btnapply);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 0);
  const std::vector<uint8_t> after = sim.ItemBytes(kItem);
  ASSERT_EQ(after.size(), table.size());
  for (int row = 0; row < 22; ++row) {
    const auto at = [row, element](const std::vector<uint8_t>& v) {
      return std::vector<uint8_t>(v.begin() + row * element, v.begin() + (row + 1) * element);
    };
    // The two ISDN rows must equal the committed image, which shows that Apply both committed and
    // sent them. The other twenty rows must still hold the bytes set at the start.
    if (row == 18 || row == 20)
      EXPECT_EQ(at(after), Element(doc->m_sysData, row)) << "port row " << row;
    else
      EXPECT_EQ(at(after), at(table)) << "port row " << row << " is none of the form's";
  }
  EXPECT_EQ(Number(18, 0, 0), "42");
  EXPECT_EQ(Number(20, 0, 0), "");
  // Seven entries of four numbers fill records 0 to 27. The import must not clear the records
  // after them, although they share the element that is written to the exchange.
  EXPECT_EQ(Number(18, 7, 0), std::string(17, '1')) << "record 28 belongs to no entry";
}
