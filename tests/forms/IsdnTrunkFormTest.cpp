// The ISDN trunk forms as a new user meets them: the commands open the ISDN port form, the CO
// port settings and the call handling table; the call handling table shows each jack's
// extension number under its caption and refuses a commit its checks find wrong; a paste on the
// CO port settings keeps each port's name; the trunk-group form, which only its class name
// creates, commits nothing anywhere.

#include "tests/forms/FormTestSupport.h"

#include "app/core/FormOpeners.h"
#include "forms/extension/ExtensionFormDef.h"
#include "forms/extension/ExtensionForms.h"
#include "forms/extension/IsdnTrunkForms.h"
#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "platform/core/Profile.h"
#include "tools/zbsim/ZbSim.h"

#include <QLabel>
#include <algorithm>
#include <set>

using formtest::FormFixture;

namespace {

// The port forms find a field by such a name plus a record number. The hook time, pause and
// disconnect fields belong to one array, and the CO port settings and the trunk-group form both
// show the first two, so a record set for one form is visible to the other.
const char* const kTei = "adb_isdnstart[D_MAX_SOPORT].m_teidt";
const char* const kHookTime = "adb_lvrtime[D_MAX_TRGRPNO*2].m_hktime";
const char* const kPause = "adb_lvrtime[D_MAX_TRGRPNO*2].m_pause";
const char* const kDisconnect = "adb_lvrtime[D_MAX_TRGRPNO*2].m_discnct";
const char* const kCoRing = "adb_corscday[D_MAX_ICPTLOC].m_dial";
const char* const kFlex = "adb_flxno[DDB_SZFLXNO].m_feno1";
const char* const kOwnDigits = "adb_phystn[D_MAX_EXTPHY].m_extno";

// The order is that of grid columns 1 to 12 and the names complete the keys "comsnday_1-1" and so
// on. Groups 1 to 4 give two jacks and groups 5 to 8 give one, which is why
// JackCaptionTest::Extension needs two rules.
const char* const kJacks[] = {"1-1", "1-2", "2-1", "2-2", "3-1", "3-2",
                              "4-1", "4-2", "5-1", "6-1", "7-1", "8-1"};

// The last line of the section makes the data rows: numbers 1 to rows, each row labelled with its
// number. A call with 62 gives the call handling table its 62 entries.
std::string TrunkSection(const std::string& title, const std::vector<std::string>& items,
                         int rows) {
  std::string text = "<Section " + title + ">\n<header>\n<staticitem>\n=No.\n</staticitem>\n";
  for (const std::string& item : items)
    text += item;
  return text + "</header>\n<item>\nM,1," + std::to_string(rows) + ",\"%d\"\n</item>\n</Section>\n";
}

std::string JackItem(const std::string& caption, const std::string& key) {
  return formtest::KeyItem(caption, key, "num2");
}

// Three ports on the port forms; the call handling table's twelve jack columns (captions "J1"
// to "J12") and its CO ring destination as a plain field.
std::string TrunkScreens() {
  using formtest::EditItem;
  // The jacks must go in first and in the order of kJacks, because column k + 1 then shows jack k.
  // The CO ring destination comes after them as column 13, the item the jump tests use for a
  // column that is no jack.
  std::vector<std::string> jacks;
  for (int k = 0; k < 12; ++k)
    jacks.push_back(JackItem("J" + std::to_string(k + 1), std::string("comsnday_") + kJacks[k]));
  jacks.push_back(EditItem("D", kCoRing));
  // All three columns of the ISDN port form show the same field, so a value typed in column 2 can
  // be checked through kTei. The last section belongs to the extension settings form, which the
  // caption refresh test opens with command 1501.
  return TrunkSection("Isdn Port", {EditItem("A", kTei), EditItem("B", kTei), EditItem("C", kTei)},
                      3) +
         TrunkSection("CO ISDN Port Settings",
                      {EditItem("A", kHookTime), EditItem("B", kPause), EditItem("C", kDisconnect)},
                      3) +
         TrunkSection("Isdn Co Trg", {EditItem("A", kHookTime), EditItem("B", kPause)}, 3) +
         TrunkSection("CO ISDN Call Handling Table", jacks, 62) +
         formtest::FixtureSection("Ext. Jack Extension Settings Page1", kOwnDigits, kOwnDigits);
}

// A view that records the update hints the document sends.
struct HintSpy : IDocView {
  // The sender is dropped; the tests compare just the hint numbers and their order.
  void OnUpdate(IDocView*, int hint) override { hints.push_back(hint); }
  std::vector<int> hints;
};

// An image in which the call handling table passes its checks: no destinations, no entry
// active, entries 60 and 61 ringing jack 1-1.
void PassingTable(CSysData& image) {
  // 0xFFFF marks a destination as empty. The ring ports of an entry take four words of item 88,
  // four bits an extension, starting at bits 12-15 of word 0.
  for (int e = 0; e < 62; ++e) {
    image.WriteWord(140, e, 0, 0xFFFF);
    image.WriteWord(142, e, 0, 0xFFFF);
    image.WriteWord(142, e, 2, 0xFFFF);
    image.WriteWord(25, e, 2, 0xFFFF);
    for (int w = 0; w < 4; ++w)
      image.WriteWord(88, e, 2 * w, 0);
  }
  // Item 144 packs two entries in a word, so 31 words cover the 62 entries.
  for (int w = 0; w < 31; ++w)
    image.WriteWord(144, w, 0, 0);
  // Entries 60 and 61 must ring a port even when inactive, so an all-zero table would be refused.
  // 0x8000 puts port value 8 in bits 12-15, the place of extension 0, which is jack 1-1.
  image.WriteWord(88, 60, 0, 0x8000);
  image.WriteWord(88, 61, 0, 0x8000);
}

// Entry e's day activation byte (two entries a word, even entries in the low byte).
void SetActivation(CSysData& image, int e, uint8_t value) {
  // Entry 3 goes to word 1, byte 1, and entry 4 to word 2, byte 0. The whole byte is replaced, so
  // a second call for the same entry drops the bits of the first.
  image.WriteByte(144, e / 2, e % 2, value);
}

// The message texts given to Open are what a refused check shows, and TableCheckTest compares
// against them word for word; a change here needs the same change in kTableChecks.
class IsdnTrunkTest : public FormFixture {
protected:
  void SetUp() override {
    RegisterExtensionForms();
    Open(TrunkScreens(), "20130\t\tThe setting is incomplete.\r\n"
                         "20161\t\tNo CO ring destination.\r\n"
                         "20162\t\tAn active entry must ring at least one port.\r\n"
                         "20163\t\tA phantom station.\r\n");
    main->m_bDataLoaded = 1;
    // Both images get the passing table. A form opened by command shows the committed values,
    // while the checks of OK and Apply judge the working image, so a test starts from a table that
    // commits and spoils one thing.
    PassingTable(doc->m_sysData);
    PassingTable(doc->m_workData);
  }
  CViewIsdnCoDDIMSN* OpenTable() { return qobject_cast<CViewIsdnCoDDIMSN*>(Command(1403)); }
  CViewIsdnCoTrg* OpenTrunkGroup() {
    // No command leads to this form, so it is opened by its class name. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value; callers test the
    // returned pointer instead.
    EXPECT_EQ(doc->OpenView("CChildFrame", "CViewIsdnCoTrg", "ISDN CO TRG"), 0);
    QApplication::processEvents();
    return qobject_cast<CViewIsdnCoTrg*>(FormOf("CViewIsdnCoTrg"));
  }
  // Row 0 of the grid control holds the captions, so data row n is row n + 1 here, while Cell and
  // the cursor count data rows from 0.
  static std::string Caption(CSettingForm* form, int col) {
    return form->m_grid.GetTextMatrix(0, col);
  }
};

// ---- Commands ----

struct TrunkCommandCase {
  int command;
  const char* viewClass;
  // Null skips the look into the committed image; the reopened form's cell is then the sole proof
  // of the commit.
  const char* field; // shown in grid column 2
};

void PrintTo(const TrunkCommandCase& c, std::ostream* os) {
  *os << c.viewClass;
}

const TrunkCommandCase kTrunkCommands[] = {
    {1401, "CViewIsdnPort", kTei},
    {1402, "CViewIsdnCoPort", kPause},
    {1403, "CViewIsdnCoDDIMSN", nullptr}, // column 2 is jack 1-2
};

class IsdnCommandTest : public IsdnTrunkTest,
                        public ::testing::WithParamInterface<TrunkCommandCase> {};

} // namespace

TEST(IsdnTrunkFormTable, RowsOfTheTrunkForms) {
  struct Row {
    const char* viewClass;
    const char* title;
    int headerId;
    ScreenCheck check;
    int pasteSkipColumn;
  };
  const Row rows[] = {
      {"CViewIsdnPort", "Isdn Port", 0, ScreenCheck::None, 0},
      {"CViewIsdnCoPort", "CO ISDN Port Settings", 1152, ScreenCheck::None, 1},
      {"CViewIsdnCoDDIMSN", "CO ISDN Call Handling Table", 1155, ScreenCheck::DdiMsnTable, 0},
  };
  for (const Row& r : rows) {
    const ExtensionFormDef* def = FindExtensionFormDef(r.viewClass);
    ASSERT_NE(def, nullptr) << r.viewClass;
    EXPECT_STREQ(def->form.title, r.title);
    EXPECT_EQ(def->form.headerId, r.headerId) << r.viewClass;
    EXPECT_EQ(def->form.copy, CopyButtons::Shown) << r.viewClass;
    EXPECT_EQ(def->check, r.check) << r.viewClass;
    EXPECT_EQ(def->form.pasteSkipColumn, r.pasteSkipColumn) << r.viewClass;
  }
  // The trunk-group form has no row: no command opens it.
  EXPECT_EQ(FindExtensionFormDef("CViewIsdnCoTrg"), nullptr);
  // The definition comes from a function of its own. Its title gives the profile section and the
  // help topic, while the grid carries the differently written title "Isdn Co Trg"; the tests
  // further down check both spellings.
  EXPECT_STREQ(IsdnCoTrgDef().title, "ISDN CO TRG");
  EXPECT_EQ(IsdnCoTrgDef().screen, 3);
}

TEST_P(IsdnCommandTest, CommandOpensEditOkCommitsCancelDiscards) {
  const TrunkCommandCase& c = GetParam();
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetParentFrame()->windowTitle().toStdString(), FormCaption(c.command));
  Command(c.command);
  EXPECT_EQ(Frames(), 1u) << "a second command activates the open form";

  // Data row 1 is record 1 on the port forms. On the call handling table it is entry 1, which
  // stays inactive, so ringing jack 1-2 with value 6 leaves all checks passing and OK can commit.
  Type(form, 1, 2, "6");
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  // The streamed text is evaluated when the check fails, and then the list has a first element; on
  // success front() is not called on the empty list.
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, 1, 2), "6") << "reopening shows the committed value";
  if (c.field != nullptr) {
    EXPECT_EQ(Committed(c.field, 1), 6);
  }

  // The value differs from the committed 6, so the reopened cell tells a discarded edit from one
  // that was kept.
  Type(form, 1, 2, "4");
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, 1, 2), "6") << "Cancel discarded the edit";
}

INSTANTIATE_TEST_SUITE_P(Commands, IsdnCommandTest, ::testing::ValuesIn(kTrunkCommands),
                         [](const auto& info) { return std::string(info.param.viewClass); });

// ---- Jack numbers under the captions ----

namespace {

// A numbering case: the prefix entry's word (item 8) and the extension's word (item 3), placed
// on the extension of one jack column.
struct JackCase {
  const char* name;
  int column;
  uint16_t prefix; // digit count in bits 12-15, digits in bits 8-11, 4-7, 0-3
  int count;       // own-digit count
  int own;         // own digit codes, the first in bits 4-7
  // This is the second caption line alone; Expected puts the column's own caption and a line break
  // before it.
  const char* shown;
};

void PrintTo(const JackCase& c, std::ostream* os) {
  *os << c.name;
}

// 0x2210 with own digits 0x50 and count 1 reads as prefix count 2, digits 2 and 1, then 5: "215".
// A prefix count of 5 is cut to 3, so 0x5456 gives "456" before the own digit. Code 10 shows as
// "0" and code 0 as a space, so 0x2A00 with 0xA0 gives "0 0". Codes 11 to 15 show as *, #, F, -
// and S. An own count of 0 shows both own digits.
const JackCase kJackCases[] = {
    {"NoPrefixOneDigit", 1, 0x0000, 1, 0x50, "5"},
    {"OnePrefixDigitTwoOwn", 2, 0x1200, 2, 0x34, "234"},
    {"TwoPrefixDigitsOneOwn", 3, 0x2210, 1, 0x50, "215"},
    {"ThreePrefixDigits", 4, 0x3987, 2, 0x12, "98712"},
    {"PrefixCountAboveThreeGivesThree", 5, 0x5456, 1, 0x10, "4561"},
    {"CodesZeroAndTen", 6, 0x2A00, 1, 0xA0, "0 0"},
    {"CodesElevenToFifteen", 7, 0x3BCD, 2, 0xEF, "*#F-S"},
    {"OwnCountZeroShowsTwoDigits", 8, 0x1200, 0, 0x34, "234"},
    {"Jack5-1IsExtension8", 9, 0x1300, 1, 0x70, "37"},
    {"Jack8-1IsExtension14", 12, 0x1400, 2, 0x99, "499"},
};

class JackCaptionTest : public IsdnTrunkTest, public ::testing::WithParamInterface<JackCase> {
protected:
  // Columns 1 to 8 are extensions 0 to 7. From column 9 on, one jack of each pair is shown, so the
  // number goes up by two: 9 gives 8, 10 gives 10 and 12 gives 14.
  static int Extension(int column) { return column <= 8 ? column - 1 : 2 * column - 10; }
  // Numbering entry 5 holds the case's prefix.
  void Place(CSysData& image, const JackCase& c) {
    image.WriteWord(8, 5, 0, c.prefix);
    // The extension's word holds the number of its prefix entry in bits 12-15, the own-digit count
    // in bits 8-11 and the two digit codes below. Count 2 with digits 0x34 gives 0x5234.
    image.WriteWord(3, Extension(c.column), 0,
                    static_cast<uint16_t>(5 << 12 | c.count << 8 | c.own));
  }
  std::string Expected(const JackCase& c) {
    return "J" + std::to_string(c.column) + "\n" + c.shown;
  }
};

} // namespace

TEST_P(JackCaptionTest, CaptionShowsTheNumberAfterOpeningAJumpAndAnUpdate) {
  const JackCase& c = GetParam();
  // The numbering goes into the committed image alone, so the first caption check also proves that
  // opening brings it into the form.
  Place(doc->m_sysData, c);
  CViewIsdnCoDDIMSN* form = OpenTable();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Caption(form, c.column), Expected(c)) << "after opening";
  // Writing the captions must leave the grid control's current cell on the first data cell, not in
  // the caption row.
  EXPECT_EQ(form->m_grid.GetRow(), 1);
  EXPECT_EQ(form->m_grid.GetCol(), 1);

  // Item 13 lies past the jacks, so the jump itself touches no jack column. The comparison is
  // exact: a number added a second time below the caption would fail it.
  form->GoToItem("CO ISDN Call Handling Table", 13);
  EXPECT_EQ(Caption(form, c.column), Expected(c)) << "after a jump";

  // An update from a form that shares the screen's items.
  form->OnUpdate(nullptr, 10032);
  EXPECT_EQ(Caption(form, c.column), Expected(c)) << "after an update";
}

INSTANTIATE_TEST_SUITE_P(Numbering, JackCaptionTest, ::testing::ValuesIn(kJackCases),
                         [](const auto& info) {
                           // GoogleTest accepts letters, digits and underscores in a parameter
                           // name, so "Jack5-1IsExtension8" becomes "Jack5_1IsExtension8".
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST_F(IsdnTrunkTest, AJackWithoutANumberHasAnEmptySecondLine) {
  // Prefix entry 0 is valid, so the missing number of jack 1-1 comes from its own word and not
  // from an empty prefix. All three words below have 15 in the count bits 8-11. The line break
  // stays in the caption even without a number.
  doc->m_sysData.WriteWord(8, 0, 0, 0x1200);
  doc->m_sysData.WriteWord(3, 0, 0, 0x0FFF);
  doc->m_sysData.WriteWord(3, 1, 0, 0xFFFF);
  doc->m_sysData.WriteWord(3, 2, 0, 0x2F45); // a prefix pointer, but count 15: no number
  CViewIsdnCoDDIMSN* form = OpenTable();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Caption(form, 1), "J1\n");
  EXPECT_EQ(Caption(form, 2), "J2\n");
  EXPECT_EQ(Caption(form, 3), "J3\n");
  EXPECT_EQ(Caption(form, 13), "D") << "the captions past the jacks are not touched";
}

TEST_F(IsdnTrunkTest, ACommitOfTheNumberingOnAnotherFormRefreshesTheCaptions) {
  // Prefix 2 in entry 0, and an extension word with pointer 0, count 1 and digit 5: together "25".
  doc->m_sysData.WriteWord(8, 0, 0, 0x1200);
  doc->m_sysData.WriteWord(3, 0, 0, 0x0150);
  CViewIsdnCoDDIMSN* table = OpenTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(Caption(table, 1), "J1\n25");

  // A form that shares nothing with the table: no reload.
  CSettingForm* timers = OpenForm("CViewSysTimers");
  ASSERT_NE(timers, nullptr);
  // The own digit is now 6 in the working image, but the caption may follow only when the table
  // reloads. The timers' commit below must not cause that.
  doc->m_workData.WriteWord(3, 0, 0, 0x0160); // behind the table's grid
  Store(timers, "adb_systime.m_trnscal", 0, 7);
  Click(timers->m_btnok);
  EXPECT_EQ(Caption(table, 1), "J1\n25");

  // The flexible numbering form commits a new prefix digit of entry 0.
  CSettingForm* flex = OpenForm("CViewSysFlexNum");
  ASSERT_NE(flex, nullptr);
  // Digit 3 replaces the prefix 2 of entry 0. The reload then picks up the 6 written earlier as
  // well, which gives "36".
  Store(flex, kFlex, 0, 3);
  Click(flex->m_btnok);
  EXPECT_EQ(Caption(table, 1), "J1\n36") << "the new prefix and the working image's own digit";
  EXPECT_EQ(table->m_grid.GetRow(), 1);
  EXPECT_EQ(table->m_grid.GetCol(), 1);

  // The extension settings form commits a new own digit of jack 1-1.
  CSettingForm* jacks = Command(1501);
  ASSERT_NE(jacks, nullptr);
  // 0x70 holds digit 7 in bits 4-7, the place of the first own digit. The count stays 1, so the
  // caption becomes prefix 3 and digit 7.
  Store(jacks, kOwnDigits, 0, 0x70);
  Click(jacks->m_btnok);
  EXPECT_EQ(Caption(table, 1), "J1\n37");
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
}

TEST_F(IsdnTrunkTest, TheHeaderGridLiesAboveTheDataGridWithTwoCaptionLines) {
  CSettingForm* form = OpenTable();
  ASSERT_NE(form, nullptr);
  // A data row shows one line of text. Twice its height, less two pixels a line, is the least the
  // caption row needs for the caption and the number below it.
  EXPECT_GE(form->m_grid.GetRowHeightPixels(0), 2 * (form->m_grid.GetRowHeightPixels(1) - 2))
      << "the caption row shows the jack numbers";
  // The empty QSize is invalid and stands for the size the form opened with; the second pass
  // checks that a resize keeps the same rules.
  for (QSize size : {QSize(), QSize(700, 450)}) {
    if (size.isValid()) {
      form->GetParentFrame()->resize(size);
      QApplication::processEvents();
    }
    // With h = 20 the header grid starts at 50 and is 70 high, so it reaches down to 119, while
    // the data grid starts at 71 and runs to the bottom of the form. The overlap is part of the
    // expected layout.
    const int h = form->m_grid.GetRowHeightPixels(1);
    EXPECT_EQ(form->m_hdrgrid.GetSafeWidget()->geometry(), QRect(0, 50, form->width(), h + 50));
    EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(),
              QRect(0, h + 51, form->width(), form->height() - h - 51));
  }
}

// ---- The three checks ----

namespace {

struct TableCheck {
  const char* name;
  // Both images are passed because the phantom station case puts its numbering in the committed
  // one. A plain function pointer takes lambdas without captures, so a case must carry its values
  // in its body.
  void (*spoil)(CSysData& work, CSysData& committed);
  const char* message;
};

void PrintTo(const TableCheck& c, std::ostream* os) {
  *os << c.name;
}

// Busy handling 2 on entry 4 with a CO ring destination of the digit codes in dest.
void BusyTwo(CSysData& work, uint16_t dest) {
  // 0x40 selects the busy handling without making the entry active: entry 4 rings no jack, and
  // still the message expected is the one about the destination.
  work.WriteWord(140, 4, 0, dest);
  SetActivation(work, 4, 0x40);
}

// A case spoils one thing, except PortsAreCheckedBeforeNumbers, which breaks two rules to fix the
// order of the checks. In the phantom case prefix 2 and own digit 5 make station 25, and the
// destination 0x25FF is the same digits 2 and 5 followed by filler.
const TableCheck kTableChecks[] = {
    {"ActiveEntryRingingNoJack", [](CSysData& w, CSysData&) { SetActivation(w, 3, 0x81); },
     "An active entry must ring at least one port."},
    {"PortsAreCheckedBeforeNumbers",
     [](CSysData& w, CSysData&) {
       SetActivation(w, 3, 0x81);
       BusyTwo(w, 0xFFFF);
     },
     "An active entry must ring at least one port."},
    {"Entry60RingsEvenWhenInactive", [](CSysData& w, CSysData&) { w.WriteWord(88, 60, 0, 0); },
     "An active entry must ring at least one port."},
    {"Entry61RingsEvenWhenInactive", [](CSysData& w, CSysData&) { w.WriteWord(88, 61, 0, 0); },
     "An active entry must ring at least one port."},
    {"BusyTwoWithoutDestination", [](CSysData& w, CSysData&) { BusyTwo(w, 0xFFFF); },
     "No CO ring destination."},
    {"BusyTwoToAPhantomStation",
     [](CSysData& w, CSysData& c) {
       c.WriteWord(8, 0, 0, 0x1200);  // prefix 2
       c.WriteWord(90, 0, 0, 0x0150); // phantom station 25
       BusyTwo(w, 0x25FF);
     },
     "A phantom station."},
    {"InterceptToNoNumber",
     [](CSysData& w, CSysData&) {
       w.WriteByte(25, 7, 0, 0x40);
       w.WriteWord(25, 7, 2, 0xFFFF);
     },
     "The setting is incomplete."},
};

class TableCheckTest : public IsdnTrunkTest, public ::testing::WithParamInterface<TableCheck> {};

} // namespace

TEST_P(TableCheckTest, ARefusedCheckCommitsNothingAndKeepsTheFormOpen) {
  CSettingForm* form = OpenTable();
  ASSERT_NE(form, nullptr);
  // The spoiling follows the opening, since opening a form from a command shows the committed
  // values and would hide what was written to the working image before.
  GetParam().spoil(doc->m_workData, doc->m_sysData);
  // The values were written past the grid, so the flag that an edit would have set is set by hand.
  form->GetParentFrame()->m_bModified = 1;
  HintSpy spy;
  doc->AddView(&spy);
  // The snapshot is taken after spoil, because a case may itself write to the committed image.
  const std::vector<uint8_t> committed = doc->m_sysData.m_dataArea;
  // OK comes first and must leave the form open, otherwise there would be no Apply button left to
  // click in the second pass.
  for (QAbstractButton* button : {form->m_btnok.data(), form->m_btnapply.data()}) {
    // Emptying the list lets each click be checked for exactly one message of its own.
    bridge.shown.clear();
    Click(button);
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, GetParam().message);
    EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Frames(), 1u);
    EXPECT_EQ(form->m_closemode, CLOSE_FRAME);
    EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
    EXPECT_TRUE(doc->m_sysData.m_dataArea == committed) << "nothing committed";
    // The default of 0 comes back while the key is missing, so 0 means that the refused OK did not
    // get as far as saving the window.
    EXPECT_EQ(profile->getInt("Systemdata\\CO ISDN Call Handling Table", "BeforeWindowWidth", 0), 0)
        << "no window size saved";
  }
  EXPECT_TRUE(spy.hints.empty());
  // The spy is a local object and has to leave the document's views before the test function ends.
  doc->RemoveView(&spy);
}

INSTANTIATE_TEST_SUITE_P(Checks, TableCheckTest, ::testing::ValuesIn(kTableChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IsdnTrunkTest, ApplyWithEveryCheckPassingCommitsAndSendsTheHint) {
  CSettingForm* form = OpenTable();
  ASSERT_NE(form, nullptr);
  HintSpy spy;
  doc->AddView(&spy);
  // Entry 3 active and ringing jack 2-1 (port value 8 of extension 2: bits 4-7 of word 0).
  SetActivation(doc->m_workData, 3, 0x81);
  doc->m_workData.WriteWord(88, 3, 0, 0x0080);
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnapply);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  uint16_t ports = 0;
  // The read is from the committed image; the value was written to the working image above, so it
  // can be here only through the commit.
  doc->m_sysData.ReadWord(88, 3, 0, &ports);
  EXPECT_EQ(ports, 0x0080);
  // Comparing the whole list also rules out a second hint from the same commit.
  EXPECT_EQ(spy.hints, std::vector<int>{10003});
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 0);
  EXPECT_EQ(Frames(), 1u);
  doc->RemoveView(&spy);
}

// ---- Paste ----

namespace {

struct TrunkPasteCase {
  int command;
  int skipColumn;
};

void PrintTo(const TrunkPasteCase& c, std::ostream* os) {
  *os << c.command;
}

const TrunkPasteCase kTrunkPastes[] = {{1401, 0}, {1402, 1}, {1403, 0}};

// The skip column of a case must agree with pasteSkipColumn in the form's table row: 1 for the CO
// port settings, 0, meaning none, for the other two.
class PasteTest : public IsdnTrunkTest, public ::testing::WithParamInterface<TrunkPasteCase> {
protected:
  // Rows 0, 1 and 2 differ in each of the columns 1 to 3.
  void Fill() {
    for (int row = 0; row < 3; ++row) {
      doc->m_sysData.SetValue(kTei, row, 10 + row);
      doc->m_sysData.SetValue(kHookTime, row, 20 + row);
      doc->m_sysData.SetValue(kPause, row, row + 1);
      doc->m_sysData.SetValue(kDisconnect, row, row);
      // Row 0 gets value 8 for the jacks of columns 1 to 3, where the other rows hold 0, so a
      // pasted row is recognised by these three columns.
      doc->m_sysData.WriteWord(88, row, 0, row == 0 ? 0x8889 : static_cast<uint16_t>(row));
    }
  }
  // The texts of columns 1 to 3 of a data row.
  static std::vector<std::string> Row(CSettingForm* form, int row) {
    return {Cell(form, row, 1), Cell(form, row, 2), Cell(form, row, 3)};
  }
  // What a paste of row 0 makes of row: row 0's texts but in the skip column.
  std::vector<std::string> Pasted(const std::vector<std::string>& source,
                                  const std::vector<std::string>& target) {
    std::vector<std::string> out = source;
    // Grid columns count from 1 and the vector from 0. With skip column 1, source 20, 1, 0 and
    // target 21, 2, 1 give 21, 1, 0. The test for 0 also keeps the index from becoming -1.
    if (GetParam().skipColumn != 0)
      out[GetParam().skipColumn - 1] = target[GetParam().skipColumn - 1];
    return out;
  }
};

} // namespace

TEST_P(PasteTest, PasteAndPasteAllLeaveOnlyTheSkipColumn) {
  Fill();
  CSettingForm* form = Command(GetParam().command);
  ASSERT_NE(form, nullptr);
  // The texts are kept from before the first paste, since the skip column must later be compared
  // with what the target row held then.
  const std::vector<std::string> source = Row(form, 0), row1 = Row(form, 1), row2 = Row(form, 2);
  // Without a difference between the rows a paste that does nothing would pass unseen.
  ASSERT_NE(source, row1);
  form->m_grid.m_colFunc->m_currow = 0;
  form->m_grid.m_colFunc->m_curcol = 1;
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled());

  form->m_grid.m_colFunc->m_currow = 1;
  Click(form->m_btnpaste);
  EXPECT_EQ(Row(form, 1), Pasted(source, row1));
  EXPECT_EQ(Row(form, 2), row2) << "Paste changes only the current row";
  // The skip column is a global shared by the forms' pastes; it has to be back at 0 or the next
  // form's paste would leave out a column too.
  EXPECT_EQ(thePasteSkipColumn, 0);

  // No new copy is made: Paste keeps the mark on row 0, and Paste All uses it and then drops it,
  // which disables both buttons.
  Click(form->m_btnpasteall);
  EXPECT_EQ(Row(form, 2), Pasted(source, row2));
  EXPECT_EQ(thePasteSkipColumn, 0);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Forms, PasteTest, ::testing::ValuesIn(kTrunkPastes),
                         [](const auto& info) { return std::to_string(info.param.command); });

// ---- Jumps ----

TEST_F(IsdnTrunkTest, JumpsSelectTheItemsColumn) {
  struct Jump {
    int command; // 0: the trunk-group form
    const char* section;
    int item;
    int col; // the cursor's column after the jump, from row 2, column 1 (the row stays)
  };
  const Jump jumps[] = {
      {1401, "Isdn Port", 3, 3},
      {1402, "CO ISDN Port Settings", 2, 2},
      {1403, "CO ISDN Call Handling Table", 12, 12},
      {1403, "CO ISDN Call Handling Table", 13, 13},
      {1403, "Any Section", 4, 4},
      {0, "Isdn Co Trg", 2, 2},
  };
  doc->m_sysData.WriteWord(8, 0, 0, 0x1200);
  doc->m_sysData.WriteWord(3, 0, 0, 0x0150);
  for (const Jump& j : jumps) {
    SCOPED_TRACE(std::to_string(j.command) + " " + j.section + " " + std::to_string(j.item));
    CSettingForm* form = j.command != 0 ? Command(j.command) : OpenTrunkGroup();
    ASSERT_NE(form, nullptr);
    // The cursor starts on row 2 because a jump that wrongly reset the row would go unnoticed from
    // row 0.
    form->m_grid.m_colFunc->m_currow = 2;
    form->m_grid.m_colFunc->m_curcol = 1;
    form->GoToItem(j.section, j.item);
    EXPECT_EQ(form->m_grid.m_colFunc->m_currow, 2);
    EXPECT_EQ(form->m_grid.m_colFunc->m_curcol, j.col);
    if (j.command == 1403) {
      // The call handling table's own current cell is the target cell, and its captions
      // carry one number each.
      EXPECT_EQ(form->m_grid.GetRow(), 3) << "the grid control counts the caption row";
      EXPECT_EQ(form->m_grid.GetCol(), j.col);
      EXPECT_EQ(Caption(form, 1), "J1\n25");
    }
    // Closing without a question and running the events ends the form before the next case, which
    // then opens a fresh one instead of activating this one with its moved cursor.
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

// ---- The trunk-group form ----

TEST_F(IsdnTrunkTest, NoCommandOpensTheTrunkGroupForm) {
  formtest::ExpectOpenedByNoCommand("CViewIsdnCoTrg");
}

TEST_F(IsdnTrunkTest, TheTrunkGroupFormReloadsOnEveryHint) {
  // The form copies nothing between the images: it shows the working image as it is.
  doc->m_workData.SetValue(kHookTime, 0, 5);
  CViewIsdnCoTrg* form = OpenTrunkGroup();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->m_grid.m_title, "Isdn Co Trg");
  EXPECT_EQ(form->m_section, "Systemdata\\ISDN CO TRG");
  EXPECT_EQ(Cell(form, 0, 1), "5");
  // This form has no header grid, so the data grid takes all the space below the 50 pixels at the
  // top.
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(),
            QRect(0, 50, form->width(), form->height() - 50));
  // A hint of a screen that shares nothing with screen 2 still reloads it.
  doc->m_workData.SetValue(kHookTime, 0, 6);
  form->OnUpdate(nullptr, 10032);
  EXPECT_EQ(Cell(form, 0, 1), "6");
}

TEST_F(IsdnTrunkTest, TheTrunkGroupFormsOkAndApplyWriteNothingAndTellNoForm) {
  CViewIsdnCoTrg* form = OpenTrunkGroup();
  ASSERT_NE(form, nullptr);
  HintSpy spy;
  doc->AddView(&spy);
  const std::vector<uint8_t> committed = doc->m_sysData.m_dataArea;
  Store(form, kHookTime, 1, 9);
  Click(form->m_btnapply);
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 0);
  EXPECT_EQ(Frames(), 1u);
  // Apply has cleared the modified flag, so a second edit gives OK something to handle as well.
  Store(form, kHookTime, 1, 9);
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(spy.hints.empty());
  EXPECT_TRUE(doc->m_sysData.m_dataArea == committed) << "screen 3 commits nothing";
  EXPECT_TRUE(bridge.shown.empty());
  doc->RemoveView(&spy);
}

TEST_F(IsdnTrunkTest, TheTrunkGroupFormsCancelDropsTheOpenEdit) {
  doc->m_sysData.SetValue(kPause, 2, 3);
  CViewIsdnCoTrg* form = OpenTrunkGroup();
  ASSERT_NE(form, nullptr);
  // This form does not fill the working image from the committed one, so the starting value 3 must
  // be written to both by hand.
  doc->m_workData.SetValue(kPause, 2, 3);
  Type(form, 2, 2, "6");
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Work(kPause, 2), 3) << "the typed value never reached the working image";
}

TEST_F(IsdnTrunkTest, TheTrunkGroupFormsHelpShowsItsOwnTopic) {
  CViewIsdnCoTrg* form = OpenTrunkGroup();
  ASSERT_NE(form, nullptr);
  // A topic left by another form is put in first, so the check proves that the click replaces it.
  doc->m_helpTopic = "CO ISDN Call Handling Table"; // set by another form
  Click(form->m_btnhelp);
  EXPECT_EQ(doc->m_helpTopic, "ISDN CO TRG");
}

// ---- Interactive mode against the simulated exchange ----

namespace {

class IsdnOnlineTest : public IsdnTrunkTest {
protected:
  void SetUp() override {
    // The simulator must be running before GoOnline connects to it. The requests made while going
    // online are cleared at the end, so a test sees just the traffic it causes itself.
    ASSERT_EQ(sim.Start(), 0);
    IsdnTrunkTest::SetUp();
    formtest::GoOnline(*main, *profile, sim);
    sim.ClearRequests();
  }
  void TearDown() override {
    // The order is the reverse of the setup: the forms, then the link they talk through, then the
    // simulator at its other end.
    main.reset(); // the forms go before the link
    DeleteCommLink();
    sim.Stop();
  }
  // The items of the simulator's requests since the last call, by command (1 read, 0 write).
  std::set<int> Requested(int command) {
    std::set<int> items;
    // The command is in byte 3 and the item number in bytes 4 and 5, high byte first: 0 and 88
    // make item 88. Shorter frames are skipped because they have no item bytes. The set merges
    // repeated requests for one item.
    for (const std::vector<uint8_t>& f : sim.Requests())
      if (f.size() > 5 && f[3] == command)
        items.insert(f[4] << 8 | f[5]);
    return items;
  }
  static std::set<int> ScreenItems(int screenId) {
    int ids[64] = {};
    const int n = CPC470Doc::GetScreenItems(screenId, ids);
    return {ids, ids + n};
  }

  CZbSim sim;
};

} // namespace

TEST_F(IsdnOnlineTest, OpeningReadsTheScreensItemsAndOkWritesThem) {
  for (int command : {1401, 1402, 1403}) {
    SCOPED_TRACE(command);
    // The screen is looked up from the command through the view class, so the expected items
    // follow the form tables and are not repeated here.
    const int screenId = FindExtensionFormDef(FindFormCommand(command)->viewClass)->form.screenId;
    CSettingForm* form = Command(command);
    ASSERT_NE(form, nullptr);
    const std::set<int> items = ScreenItems(screenId);
    ASSERT_FALSE(items.empty());
    // The sets must be equal: an item of the screen that was not read fails the test just as a
    // foreign one does.
    EXPECT_EQ(Requested(1), items);
    sim.ClearRequests();
    // What the exchange gave is committed; the table still passes its checks.
    PassingTable(doc->m_workData);
    form->GetParentFrame()->m_bModified = 1;
    Click(form->m_btnok);
    EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
    EXPECT_EQ(Frames(), 0u);
    // The write is held to less than the read: at least one item must be written and none from
    // outside the screen, but an item of the screen may stay unwritten.
    const std::set<int> written = Requested(0);
    EXPECT_FALSE(written.empty());
    for (int item : written)
      EXPECT_TRUE(items.count(item)) << "item " << item << " is not of the screen";
    sim.ClearRequests();
  }
}

TEST_F(IsdnOnlineTest, ARefusedCheckWritesNothing) {
  CSettingForm* form = OpenTable();
  ASSERT_NE(form, nullptr);
  // The opening has read the table from the exchange; those requests are dropped so that the later
  // check covers the two clicks alone.
  sim.ClearRequests();
  SetActivation(doc->m_workData, 3, 0x81); // active, ringing no jack
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnok);
  Click(form->m_btnapply);
  EXPECT_EQ(bridge.shown.size(), 2u);
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(Frames(), 1u);
}

TEST_F(IsdnOnlineTest, TheTrunkGroupFormReadsAndWritesNothing) {
  CViewIsdnCoTrg* form = OpenTrunkGroup();
  ASSERT_NE(form, nullptr);
  Store(form, kHookTime, 0, 3);
  Click(form->m_btnapply);
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  // Nothing was cleared since the setup, so the empty list covers the opening, Apply and OK
  // together.
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_TRUE(bridge.shown.empty());
}
