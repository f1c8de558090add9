// Row copy and paste on a fixture section whose items store through a mapper table: the copy
// mark, the rules that keep a row or a column out of a paste, check links after a paste, the
// port test of keyed columns, refusals, a sorted grid, and the form's modified mark.

#include "tests/screens/ui/GridUiSupport.h"

#include "screens/ChildFrame.h"
#include "shell/UiBridge.h"

#include <set>

namespace {

// A document whose mapper stores what is written, refuses chosen cells and tells which rows'
// ports cannot be chosen.
class StoringDocument : public FakeDocument {
public:
  // The base call comes first, so it sees refused writes as well. A refused cell returns its
  // message number and keeps its old text; 0 means stored.
  int MapperSetText(std::string_view key, int row, const std::string& text) override {
    FakeDocument::MapperSetText(key, row, text);
    auto it = refused.find({std::string(key), row});
    if (it != refused.end())
      return it->second;
    mapperTexts[{std::string(key), row}] = text;
    return 0;
  }
  // An unreadable cell still passes through the base call, so the caller has to go by the returned
  // message number and not by the text.
  int MapperGetText(std::string_view key, int row, std::string& text) override {
    FakeDocument::MapperGetText(key, row, text);
    auto it = unreadable.find({std::string(key), row});
    return it == unreadable.end() ? 0 : it->second;
  }
  int IsPortSelectable(int row) override { return unselectable.count(row) ? 0 : 1; }

  std::map<std::pair<std::string, int>, int> refused;    // (key, row) -> message number
  std::map<std::pair<std::string, int>, int> unreadable; // (key, row) -> message number
  std::set<int> unselectable;
};

class KeyedEditItem : public CEditItem {
public:
  // The key is the same for each row; the fixture labels it "Trunk", the text the port test
  // compares with the Kind column.
  std::string GetKey(IColumnFunc*, int) override { return "KeyT"; }
};

class Messages : public IUiBridge {
public:
  // Records the message and answers at once, so that no dialog holds up a test.
  int MessageBox(const std::string& text, MsgIcon icon, int) override {
    shown.push_back(text);
    icons.push_back(icon);
    return ID_OK;
  }
  void Beep() override { ++beeps; }
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
  std::vector<std::string> shown;
  std::vector<MsgIcon> icons;
  int beeps = 0;
};

// The index is the column number; entry 0 is blank because column 0 holds the row captions.
const char* const kKeys[] = {"", "Kind", "Name", "On", "Val", "Port"};

// Section "Cp": No. | Kind | Name | On (check, links the next column) | Val | Port (keyed),
// rows R0 to R4; row R4 cannot be copied.
class GridCopyTest : public GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    // Replaces the base fixture's file, adding the texts of the numbers that the tests use for
    // refusals.
    folder.write("M/L/Message.txt", "20301\t\tThis item cannot be set in this row.\r\n"
                                    "21002\t\tThe value is out of range.\r\n"
                                    "20099\t\tThis item cannot be set here.\r\n");
    // The store is a member and outlives TearDown. The paste rule test runs SetUp several times on
    // one object, so what the case before left must go.
    store.mapperTexts.clear();
    store.refused.clear();
    store.unreadable.clear();
    store.unselectable.clear();
    store.sets.clear();
    messages = Messages();
    // The document and the bridge are registered as plain pointers to members; TearDown has to
    // take them back before this object ends.
    SetScreenDocument(&store);
    SetUiBridge(&messages);
    store.screens.m_sections["Cp"] = std::make_unique<CScreenSection>();
    CScreenSection& s = *store.screens.m_sections["Cp"];
    section = &s;
    AddItem<CScreenItem>(s, "No.");
    AddItem<CEditItem>(s, "Kind", "", "Kind");
    AddItem<CEditItem>(s, "Name", "", "Name");
    AddItem<CCheckItem>(s, "On", "", "On").m_checkedRow = 1;
    AddItem<CEditItem>(s, "Val", "", "Val");
    auto port = std::make_unique<KeyedEditItem>();
    port->m_caption = "Port";
    port->m_type = "Port";
    s.m_items.push_back(std::move(port));
    s.m_noCopyRows = {4};
    // Each text names its column and row, such as "Name3", so that a pasted value shows where it
    // came from.
    for (int r = 0; r < 5; ++r) {
      s.m_rowCaptions.push_back("R" + std::to_string(r));
      for (int c = 1; c < 6; ++c)
        store.mapperTexts[{kKeys[c], r}] = std::string(kKeys[c]) + std::to_string(r);
      // All boxes start ticked, which leaves the linked Val column enabled.
      store.mapperTexts[{"On", r}] = "1";
    }
    store.labels[{"Cp", "KeyT"}] = "Trunk";
  }
  // The skip column is a global and would carry over into the next test. The document is
  // unregistered last, when the base class has already destroyed the grid.
  void TearDown() override {
    thePasteSkipColumn = 0;
    SetUiBridge(nullptr);
    GridFixture::TearDown();
    SetScreenDocument(nullptr);
  }
  // Kept apart from SetUp so that a test can change the section first; setup works out row states
  // such as the check links.
  void Build(int sortCols = 0) {
    section->m_sortCols = sortCols;
    func = new CFuncFormat;
    grid->Setup("Cp", &store, func, nullptr, nullptr, nullptr);
  }
  // Sets the position that copy and paste work on. The row is the displayed one, which in a sorted
  // grid differs from the document's row.
  void SetCurrent(int dataRow, int col = 1) {
    func->m_currow = dataRow;
    func->m_curcol = col;
  }
  // Reads the document by its own row number, whereas Cell reads what the grid shows.
  std::string Text(int c, int row) { return store.mapperTexts[{kKeys[c], row}]; }
  // Takes a control row, one more than the data row, and leaves out the caption column. Reading
  // the colours moves the control's current cell.
  bool MarkedRow(int controlRow) {
    for (int c = 1; c < grid->GetCols(); ++c)
      if (Back(controlRow, c) != COLOR_COPYMARK)
        return false;
    return true;
  }

public:
  // The lambdas in the paste rule cases reach these through a GridCopyTest reference, which C++
  // does not allow a derived test class for protected members.
  StoringDocument store;
  Messages messages;
  CScreenSection* section = nullptr;
};

} // namespace

TEST_F(GridCopyTest, CopyMarksTheRowUnlessItIsANoCopyLine) {
  section->m_items[2]->m_grayRows = {1};
  Build();
  SetCurrent(1);
  EXPECT_EQ(grid->CopyRow(), 1);
  // The mark is kept as the row's caption and not as a number, so it can be found again after a
  // rebuild or a sort.
  EXPECT_EQ(grid->m_copyKey, "R1");
  EXPECT_TRUE(MarkedRow(2));
  EXPECT_EQ(Fore(2, 4), COLOR_WHITE_TEXT);
  EXPECT_EQ(Fore(2, 2), COLOR_GREY) << "grey text stays grey on the mark";
  EXPECT_FALSE(MarkedRow(1));

  // A no-copy line: refused without a word; the earlier mark stays.
  SetCurrent(4);
  EXPECT_EQ(grid->CopyRow(), 0);
  EXPECT_EQ(grid->m_copyKey, "R1");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(grid->IsNoCopyRow(4), 1);
  EXPECT_EQ(grid->IsNoCopyRow(1), 0);

  // A rebuild drops the colours; ShowCopyMark paints them again.
  grid->Reload("Cp", 0, 0, 0, 0);
  EXPECT_FALSE(MarkedRow(2));
  EXPECT_EQ(grid->ShowCopyMark(), 1);
  EXPECT_TRUE(MarkedRow(2));
}

TEST_F(GridCopyTest, ARowWithAnUnreadableValueIsNotCopied) {
  Build();
  SetCurrent(0);
  ASSERT_EQ(grid->CopyRow(), 1);
  // Unlike a no-copy line, which is passed over silently, a value that cannot be read brings up
  // its message.
  store.unreadable[{"Name", 2}] = 21002;
  SetCurrent(2);
  EXPECT_EQ(grid->CopyRow(), 0);
  EXPECT_EQ(messages.shown, std::vector<std::string>{"The value is out of range."});
  EXPECT_EQ(messages.icons, std::vector<MsgIcon>{MsgIcon::Exclamation});
  EXPECT_EQ(messages.beeps, 1);
  EXPECT_TRUE(grid->m_copyKey.empty()) << "the earlier mark is dropped too";
}

TEST_F(GridCopyTest, PasteRulesKeepColumnsOfTheDestination) {
  // Copy R0 into R2; which of columns 1 to 5 take R0's value.
  struct Case {
    const char* what;
    std::function<void(GridCopyTest&)> arrange;
    std::vector<bool> pasted; // columns 1 to 5
  } cases[] = {
      {"every column", [](GridCopyTest&) {}, {true, true, true, true, true}},
      {"destination disabled",
       [](GridCopyTest& t) { t.section->m_items[2]->m_disableRows = {2}; },
       {true, false, true, true, true}},
      {"destination in nopaste",
       [](GridCopyTest& t) { t.section->m_items[4]->m_noPasteRows = {2}; },
       {true, true, true, false, true}},
      {"skip column 2",
       [](GridCopyTest&) { thePasteSkipColumn = 2; },
       {true, false, true, true, true}},
      {"source shows no value in a disabled row",
       [](GridCopyTest& t) {
         // Both conditions are set here: row 0 of Name is disabled and its text is empty. The
         // destination keeps "Name2".
         t.section->m_items[2]->m_disableRows = {0};
         t.store.mapperTexts[{"Name", 0}] = "";
       },
       {true, false, true, true, true}},
      {"port of a trunk row cannot be chosen",
       [](GridCopyTest& t) {
         // The source's Kind matches the label of the port's key, and row 2, the destination, is
         // the one whose port cannot be chosen.
         t.store.mapperTexts[{"Kind", 0}] = "Trunk";
         t.store.unselectable = {2};
       },
       {true, true, true, true, false}},
      {"port cannot be chosen, but the source is no trunk",
       [](GridCopyTest& t) { t.store.unselectable = {2}; },
       {true, true, true, true, true}},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) {
      // Each further case gets a fresh fixture by hand; the framework does this only around the
      // whole test.
      TearDown();
      SetUp();
    }
    first = false;
    // The case has to change the section before Build, which sets the grid up from it.
    c.arrange(*this);
    Build();
    SetCurrent(0);
    ASSERT_EQ(grid->CopyRow(), 1);
    // The blank first entry lets the column number serve as index, while the pasted list starts at
    // column 1 and needs col - 1.
    const std::vector<std::string> before = {"",         Text(1, 2), Text(2, 2),
                                             Text(3, 2), Text(4, 2), Text(5, 2)};
    SetCurrent(2);
    grid->PasteRow();
    for (int col = 1; col <= 5; ++col)
      EXPECT_EQ(Text(col, 2), c.pasted[col - 1] ? Text(col, 0) : before[col]) << "column " << col;
    // Columns held back by a rule are skipped silently; only refused or unreadable values are
    // reported.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Text(2, 1), "Name1") << "no other row is written";
  }
}

TEST_F(GridCopyTest, PasteKeepsTheMarkAndPasteAllDropsIt) {
  Build();
  SetCurrent(1);
  ASSERT_EQ(grid->CopyRow(), 1);
  grid->PasteRow(); // onto the marked row itself: nothing
  EXPECT_TRUE(store.sets.empty());

  SetCurrent(3);
  grid->PasteRow();
  EXPECT_EQ(Text(2, 3), "Name1");
  EXPECT_EQ(grid->m_copyKey, "R1");
  EXPECT_TRUE(MarkedRow(2));

  store.sets.clear();
  // Row 4 is pasted into as well: being a no-copy line keeps it from being a source, not a
  // destination.
  grid->PasteAllRows();
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ(Text(2, r), "Name1") << r;
  // Row 1 would read "Name1" either way, so only the list of writes can tell that it was left
  // alone.
  for (const FakeDocument::Set& s : store.sets)
    EXPECT_NE(s.row, 1) << "the source is not written";
  EXPECT_TRUE(grid->m_copyKey.empty());
  EXPECT_FALSE(MarkedRow(2));

  // Without a mark nothing happens.
  store.sets.clear();
  grid->PasteRow();
  grid->PasteAllRows();
  EXPECT_TRUE(store.sets.empty());
}

TEST_F(GridCopyTest, ARefusedPasteIsReportedOnceAfterThePaste) {
  Build();
  SetCurrent(0);
  ASSERT_EQ(grid->CopyRow(), 1);
  // Two cells of row 2 are refused with different numbers. Only the first in column order is
  // shown, the one for Name.
  store.refused[{"Name", 2}] = 21002;
  store.refused[{"Val", 2}] = 20099;
  store.refused[{"Name", 3}] = 21002;
  SetCurrent(2);
  grid->PasteRow();
  EXPECT_EQ(Text(2, 2), "Name2") << "the refused cell keeps its value";
  EXPECT_EQ(Text(5, 2), "Port0") << "the columns after it are still pasted";
  EXPECT_EQ(messages.shown, std::vector<std::string>{"The value is out of range."});
  EXPECT_EQ(messages.beeps, 1);
  EXPECT_EQ(Cell(3, 2), "Name2") << "the grid shows what the image holds";

  messages.shown.clear();
  // Rows 2 and 3 both refuse Name now, and the whole run still gives a single message.
  grid->PasteAllRows();
  EXPECT_EQ(messages.shown, std::vector<std::string>{"The value is out of range."});
}

TEST_F(GridCopyTest, ASourceValueThatCannotBeReadIsNotPasted) {
  Build();
  SetCurrent(0);
  ASSERT_EQ(grid->CopyRow(), 1);
  // The paste reads the source row again, since the copy kept only its caption and no values.
  store.unreadable[{"Val", 0}] = 20099; // the source went bad after the copy
  SetCurrent(2);
  grid->PasteRow();
  EXPECT_EQ(Text(4, 2), "Val2");
  EXPECT_EQ(Text(2, 2), "Name0");
  EXPECT_EQ(messages.shown, std::vector<std::string>{"This item cannot be set here."});
}

TEST_F(GridCopyTest, APastedCheckDisablesOrEnablesItsLinkedColumn) {
  // Has to be set before Build, which then disables Val in row 0 through the link.
  store.mapperTexts[{"On", 0}] = "0";
  Build();
  EXPECT_TRUE(section->m_items[4]->IsRowDisabled(0));
  SetCurrent(0);
  ASSERT_EQ(grid->CopyRow(), 1);
  SetCurrent(2);
  grid->PasteRow();
  EXPECT_EQ(Text(3, 2), "0");
  EXPECT_TRUE(section->m_items[4]->IsRowDisabled(2));
  EXPECT_TRUE(section->m_items[4]->IsRowGray(2));
  EXPECT_EQ(Fore(3, 4), COLOR_GREY);
  // On is column 3 and Val column 4, so the link takes effect before the paste gets to Val.
  EXPECT_EQ(Text(4, 2), "Val2") << "the column the pasted check disables is not pasted";

  // Pasting a ticked box enables the column again.
  store.mapperTexts[{"On", 1}] = "1";
  SetCurrent(1);
  ASSERT_EQ(grid->CopyRow(), 1);
  SetCurrent(2);
  grid->PasteRow();
  EXPECT_FALSE(section->m_items[4]->IsRowDisabled(2));
  EXPECT_FALSE(section->m_items[4]->IsRowGray(2));
  EXPECT_NE(Fore(3, 4), COLOR_GREY);
}

TEST_F(GridCopyTest, InASortedGridPasteGoesByCaption) {
  // Five rows in descending order: displayed row r shows R(4 - r), so 3 is R1 and 1 is R3.
  Build(1);
  grid->m_sortDir = 1; // descending: displayed row 0 is R4
  grid->SortByColumn();
  ASSERT_EQ(grid->GetCellText(0, 0), "R4");
  SetCurrent(3); // shows R1
  ASSERT_EQ(grid->CopyRow(), 1);
  EXPECT_EQ(grid->m_copyKey, "R1");
  SetCurrent(1); // shows R3
  grid->PasteRow();
  // Going by displayed positions would have written "Name3" into R1 instead, so both rows are
  // checked.
  EXPECT_EQ(Text(2, 3), "Name1");
  EXPECT_EQ(Text(2, 1), "Name1");
  EXPECT_EQ(Text(2, 2), "Name2");
  EXPECT_TRUE(MarkedRow(4)) << "the mark stays on R1's displayed row";
}

TEST_F(GridCopyTest, APasteMarksTheFormModified) {
  auto* frame = new CChildFrame;
  // The frame takes the host over, so the fixture lets go of it to avoid a second delete. TearDown
  // then finds a null pointer.
  frame->setWidget(host.release());
  Build();
  SetCurrent(0);
  ASSERT_EQ(grid->CopyRow(), 1);
  // Copying alone does not count as a change to the form.
  EXPECT_EQ(frame->m_bModified, 0);
  SetCurrent(1);
  grid->PasteRow();
  EXPECT_EQ(frame->m_bModified, 1);
  // The grid goes first because deleting the frame also destroys the control it is attached to.
  grid.reset();
  delete frame;
}
