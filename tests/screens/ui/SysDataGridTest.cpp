// The system-data grid built from a fixture section over a working image: captions, widths,
// cell texts, grey and "-------" cells, check pictures, stripes and the highlight, a vertical
// section, the cursor moves over editable cells, the description line, sorting, rebuilds.

#include "tests/screens/ui/GridUiSupport.h"

#include "shell/UiBridge.h"

#include <QFontMetrics>
#include <QTest>

namespace {

// Section "Fix": No. | Name (edit, max 10) | On (check) | Val (mapper edit; row 2 disabled)
// | Next (edit), five rows.
class SysDataGridTest : public GridFixture {
protected:
  void BuildFixture(int sortCols = 0) {
    CScreenSection& s = NewSection("Fix");
    s.m_sortCols = sortCols;
    AddItem<CScreenItem>(s, "No.");
    AddItem<CEditItem>(s, "Name", kName16).m_maxLimit = 10u << 16; // <maxlimit=10>
    AddItem<CCheckItem>(s, "On", kWord);
    CEditItem& val = AddItem<CEditItem>(s, "Val", "", "Val");
    val.m_disableRows = {2};
    val.m_grayRows = {2};
    AddItem<CEditItem>(s, "Two<__CR__>Lines", "", "Next").m_caption = "Two\nLines";
    for (int r = 0; r < 5; ++r)
      s.m_rowCaptions.push_back("R" + std::to_string(r));
    doc.labels[{"Fix", "No."}] = "Number";
    doc.labels[{"Fix", "R3"}] = "Row three";
    const char* names[5] = {"Ann", "Bob   ", "Cid", "Dan", "Eve"};
    CEditItem writer;
    writer.m_dbName = kName16;
    for (int r = 0; r < 5; ++r) {
      writer.SetText(nullptr, r, 1, names[r]);
      doc.mapperTexts[{"Val", r}] = r == 2 ? "" : std::to_string(10 * r);
      doc.mapperTexts[{"Next", r}] = "n" + std::to_string(r);
    }
    doc.work.SetValue(kWord, 1, 1);
  }
};

} // namespace

TEST_F(SysDataGridTest, BuildShowsCaptionsTextsAndWidths) {
  BuildFixture();
  Setup("Fix");
  EXPECT_EQ(grid->GetRows(), 6);
  EXPECT_EQ(grid->GetCols(), 5);
  EXPECT_EQ(Cell(0, 0), "Number");
  EXPECT_EQ(Cell(0, 1), "Name");
  EXPECT_EQ(Cell(0, 4), "Two\nLines");
  EXPECT_TRUE(grid->GetWordWrap());
  EXPECT_EQ(Cell(4, 0), "Row three");
  EXPECT_EQ(Cell(1, 1), "Ann");
  EXPECT_EQ(Cell(2, 1), "Bob"); // trailing blanks cut
  EXPECT_EQ(Cell(2, 3), "10");
  EXPECT_EQ(Cell(1, 4), "n0");
  EXPECT_EQ(grid->m_rowKeys, (std::vector<std::string>{"R0", "R1", "R2", "Row three", "R4"}));
  const QFontMetrics fm(CreateCellFont());
  EXPECT_GE(grid->GetColWidthPixels(1), 10 * fm.horizontalAdvance('a') + 28);
  EXPECT_GE(grid->GetColWidthPixels(0), fm.horizontalAdvance("Row three") + 28);
  // Two-line header: twice the taller line; every data row at least one line plus 2.
  EXPECT_GE(grid->GetRowHeightPixels(0), 2 * fm.height());
  EXPECT_GE(grid->GetRowHeightPixels(3), fm.height() + 2);
  EXPECT_EQ(grid->GetFixedRows(), 1);
  EXPECT_EQ(grid->GetFixedCols(), 1);
}

TEST_F(SysDataGridTest, DisabledEmptyCellsAndCheckPictures) {
  BuildFixture();
  Setup("Fix");
  EXPECT_EQ(Cell(3, 3), kNoValueCellText);
  EXPECT_EQ(Fore(3, 3), COLOR_GREY);
  grid->SetRow(3);
  grid->SetCol(3);
  EXPECT_EQ(grid->GetCellAlignment(), 4);
  EXPECT_NE(Fore(2, 3), COLOR_GREY);
  EXPECT_EQ(Pict(2, 2), CSysDataGrid::Picture(PICT_CHECKED));
  EXPECT_EQ(Pict(1, 2), CSysDataGrid::Picture(PICT_UNCHECKED));
  EXPECT_EQ(Cell(2, 2), ""); // a check cell's value is its picture
  EXPECT_TRUE(func->IsCellUnchecked(1, 2));
  EXPECT_FALSE(func->IsCellUnchecked(2, 2));
}

TEST_F(SysDataGridTest, CheckCellsLinkAndGreyTheirColumns) {
  CScreenSection& s = NewSection("Chk");
  AddItem<CScreenItem>(s, "No.");
  AddItem<CEditItem>(s, "A", "", "A");
  AddItem<CEditItem>(s, "B", "", "B");
  CCheckItem& check = AddItem<CCheckItem>(s, "On", kWord);
  check.m_checkedRow = -2;
  check.m_disableRows = {3};
  for (int r = 0; r < 4; ++r)
    s.m_rowCaptions.push_back(std::to_string(r));
  doc.work.SetValue(kWord, 1, 1);
  doc.work.SetValue(kWord, 3, 1);
  Setup("Chk");
  // Unchecked row 0: the two cells to the left are grey and disabled.
  EXPECT_EQ(Fore(1, 1), COLOR_GREY);
  EXPECT_EQ(Fore(1, 2), COLOR_GREY);
  EXPECT_TRUE(s.m_items[1]->IsRowDisabled(0));
  EXPECT_FALSE(s.m_items[1]->IsRowDisabled(1));
  // A checked row that is itself disabled shows the grey tick.
  EXPECT_EQ(Pict(4, 3), CSysDataGrid::Picture(PICT_CHECKED_GREY));
  EXPECT_EQ(Pict(2, 3), CSysDataGrid::Picture(PICT_CHECKED));
  // Ticking the box of row 0 enables the two cells again.
  func->m_currow = 0;
  func->m_curcol = 3;
  func->CreateCheck({0, 0, 12, 12}, "", true);
  EXPECT_EQ(func->ApplyCheckState(), 1);
  EXPECT_EQ(Pict(1, 3), CSysDataGrid::Picture(PICT_CHECKED));
  EXPECT_FALSE(s.m_items[1]->IsRowDisabled(0));
  EXPECT_FALSE(s.m_items[2]->IsRowGray(0));
  EXPECT_EQ(Fore(1, 1), 0u);
  grid->m_check->setChecked(false);
  func->ApplyCheckState();
  EXPECT_TRUE(s.m_items[2]->IsRowDisabled(0));
  EXPECT_EQ(Fore(1, 2), COLOR_GREY);
}

TEST_F(SysDataGridTest, SpecialTypeKeysBecomeTranslatedTexts) {
  CScreenSection& s = NewSection("Sp");
  AddItem<CScreenItem>(s, "No.");
  AddItem<CEditItem>(s, "Lock", "", "extprg.stlock");
  AddItem<CEditItem>(s, "Log", "", "loglock");
  AddItem<CEditItem>(s, "Tam", "", "tamcod");
  for (int r = 0; r < 3; ++r)
    s.m_rowCaptions.push_back(std::to_string(r));
  doc.labels[{"Sp", "Locked"}] = "LOCK";
  doc.mapperTexts[{"extprg.stlock", 0}] = "0";
  doc.mapperTexts[{"extprg.stlock", 1}] = "123";
  doc.mapperTexts[{"extprg.stlock", 2}] = "";
  doc.mapperTexts[{"loglock", 0}] = "456";
  doc.mapperTexts[{"loglock", 1}] = "7";
  doc.mapperTexts[{"tamcod", 0}] = "5";
  doc.mapperTexts[{"tamcod", 1}] = "";
  Setup("Sp");
  EXPECT_EQ(Cell(1, 1), "Unlocked");
  EXPECT_EQ(Cell(2, 1), "LOCK[123]");
  EXPECT_EQ(Cell(3, 1), "LOCK[]");
  EXPECT_EQ(Cell(1, 2), "Log Locked[456]");
  EXPECT_EQ(Cell(2, 2), "Unlocked");
  EXPECT_EQ(Cell(1, 3), "Set[5]");
  EXPECT_EQ(Cell(2, 3), "Cleared");
}

TEST_F(SysDataGridTest, StripesAndTheCurrentCellAfterSetup) {
  BuildFixture();
  Setup("Fix");
  EXPECT_EQ(func->m_currow, 0);
  EXPECT_EQ(func->m_curcol, 1);
  EXPECT_EQ(Back(1, 1), COLOR_CURRENT);
  EXPECT_EQ(Back(1, 3), COLOR_STRIPE_ODD);
  EXPECT_EQ(Back(2, 3), COLOR_STRIPE_EVEN);
  EXPECT_EQ(Back(3, 4), COLOR_STRIPE_ODD);
  ASSERT_TRUE(grid->m_edit); // the first cell's editor is open over it
  EXPECT_EQ(grid->m_edit->text().toStdString(), "Ann");
  EXPECT_TRUE(grid->m_edit->isVisible());
}

TEST_F(SysDataGridTest, VerticalSectionSwapsRowsAndColumns) {
  CScreenSection& s = NewSection("Vert");
  s.m_direction = 1;
  AddItem<CScreenItem>(s, "Item");
  AddItem<CVertEditItem>(s, "First", "", "K1");
  AddItem<CVertEditItem>(s, "Second", "", "K2").m_disableRows = {1};
  s.m_rowCaptions = {" Day ", "Night", "Eve"};
  for (int e = 0; e < 3; ++e)
    doc.mapperTexts[{"K1", e}] = "a" + std::to_string(e);
  doc.mapperTexts[{"K2", 0}] = "b0";
  Setup("Vert");
  EXPECT_EQ(grid->GetCols(), 4);
  EXPECT_EQ(grid->GetRows(), 3);
  EXPECT_EQ(Cell(0, 0), "Item");
  EXPECT_EQ(Cell(0, 1), "Day");
  EXPECT_EQ(Cell(0, 3), "Eve");
  EXPECT_EQ(Cell(1, 0), "First");
  EXPECT_EQ(Cell(2, 0), "Second");
  EXPECT_EQ(Cell(1, 2), "a1");
  EXPECT_EQ(Cell(2, 1), "b0");
  EXPECT_EQ(Cell(2, 2), kNoValueCellText); // element 1 of the second item is disabled
  EXPECT_EQ(Fore(2, 2), COLOR_GREY);
}

TEST_F(SysDataGridTest, CursorStepsOverTheCells) {
  CScreenSection& s = NewSection("Wide");
  AddItem<CScreenItem>(s, "No.");
  for (int c = 1; c < 12; ++c) // wide columns: the grid scrolls
    AddItem<CEditItem>(s, "C" + std::to_string(c), "", "K").m_maxLimit = 10u << 16;
  for (int r = 0; r < 4; ++r)
    s.m_rowCaptions.push_back(std::to_string(r));
  Setup("Wide");
  const int last = func->m_cols - 1;
  ASSERT_EQ(last, 11);
  struct Step {
    int key;
    int fromRow, fromCol;
    int result, row, col;
  } steps[] = {
      {37, 0, 1, 1, 0, 1},        // Left at the first cell stays
      {39, 0, 1, 1, 0, 2},        // Right
      {177, 0, last, 1, 1, 1},    // Tab at the end of a row: the next row's first cell
      {176, 1, 1, 1, 0, last},    // Shift+Tab at a row's start: the last cell above
      {37, 3, 1, 1, 2, last},     // Left at a row's start
      {40, 3, 5, 1, 3, 5},        // Down in the last row stays
      {38, 2, 5, 1, 1, 5},        // Up
      {177, 3, last, 1, 3, last}, // Tab at the last cell stays
      {65, 2, 3, 0, 2, 3},        // any other key is refused
      {0, 2, 3, 1, 2, 3},         // 0 only recomputes
  };
  for (const Step& st : steps) {
    func->m_currow = st.fromRow;
    func->m_curcol = st.fromCol;
    EXPECT_EQ(func->StepCursor(st.key), st.result) << st.key;
    EXPECT_EQ(func->m_currow, st.row) << st.key << " from " << st.fromRow << "," << st.fromCol;
    EXPECT_EQ(func->m_curcol, st.col) << st.key << " from " << st.fromRow << "," << st.fromCol;
  }
  // Tab at a row's end scrolls fully left; Shift+Tab at a row's start fully right.
  func->m_currow = 0;
  func->m_curcol = last;
  func->StepCursor(177);
  EXPECT_EQ(grid->GetLeftCol(), grid->GetFixedCols());
  func->StepCursor(176);
  EXPECT_EQ(grid->GetLeftCol(), grid->GetHScrollMax());
  EXPECT_GT(grid->GetLeftCol(), 1);
  // The rectangles of the current cell, 2 pixels in from the control's edge.
  func->m_currow = 1;
  func->m_curcol = 1;
  grid->SetLeftCol(1);
  func->StepCursor(0);
  const int l = grid->GetColWidthPixels(0), w = grid->GetColWidthPixels(1);
  const int t = grid->GetRowHeightPixels(0) + grid->GetRowHeightPixels(1);
  const int h = grid->GetRowHeightPixels(2);
  EXPECT_EQ(func->m_cellrect.left, l + 2);
  EXPECT_EQ(func->m_cellrect.right, l + w + 2);
  EXPECT_EQ(func->m_cellrect.top, t + 2);
  EXPECT_EQ(func->m_cellrect.bottom, t + h + 2);
  EXPECT_EQ(func->m_editrect.right, l + w + 1);
  EXPECT_EQ(func->m_checkrect.left, l + (w - 12) / 2 + 2);
  EXPECT_EQ(func->m_checkrect.right - func->m_checkrect.left, 12);
  EXPECT_EQ(grid->m_cursorPoint, QPoint(l + w - w / 2, t + h - h / 2));
}

TEST_F(SysDataGridTest, MovingOntoADisabledCellShowsTheMessageAndOpensNoEditor) {
  BuildFixture();
  Setup("Fix");
  struct Bridge : IUiBridge {
    int MessageBox(const std::string&, MsgIcon, int) override { return ID_OK; }
    void Beep() override {}
    void PostCommand(int) override {}
    void SetStatusText(const std::string& t) override { status = t; }
    std::string status = "(none)";
  } bridge;
  SetUiBridge(&bridge);
  func->m_currow = 2;
  func->m_curcol = 2;
  grid->DestroyEditors();
  func->MoveByKey(39); // onto row 2, column 3: disabled
  EXPECT_EQ(bridge.status, "This item cannot be set in this row.");
  EXPECT_FALSE(grid->m_edit);
  EXPECT_EQ(Back(3, 3), COLOR_CURRENT);
  EXPECT_EQ(Fore(3, 3), COLOR_GREY);
  func->MoveByKey(39);
  EXPECT_EQ(bridge.status, "");
  EXPECT_TRUE(grid->m_edit);
  EXPECT_EQ(Back(3, 3), COLOR_STRIPE_ODD); // the old cell's colours came back
  EXPECT_EQ(Fore(3, 3), COLOR_GREY);
  // A click on the disabled cell: the message again, no cell.
  const QPoint p((func->m_cellrect.left + func->m_cellrect.right) / 2 - grid->GetColWidthPixels(3) -
                     2,
                 (func->m_cellrect.top + func->m_cellrect.bottom) / 2 - 2);
  EXPECT_EQ(func->LocateCursor(p), 0);
  EXPECT_EQ(func->m_curcol, 3);
  EXPECT_EQ(bridge.status, "This item cannot be set in this row.");
  SetUiBridge(nullptr);
}

TEST_F(SysDataGridTest, DescriptionLinesFollowTheColumn) {
  BuildFixture();
  folder.write("M/L/systemdata.txt", "@Other\n[1] other\n@fIX\n  [1] first  \n(2) second\n"
                                     "plain\n[3] third\n@Next\n[4] not ours\n");
  QLabel desc(host.get());
  Setup("Fix", nullptr, nullptr, &desc);
  EXPECT_EQ(grid->m_descLines, (std::vector<std::string>{"[1] first", "(2) second", "[3] third"}));
  EXPECT_EQ(desc.text(), "[1] first");
  for (auto [col, text] : std::vector<std::pair<int, QString>>{{3, "[3] third"}, {4, ""}}) {
    func->m_curcol = col;
    grid->ShowDescription();
    EXPECT_EQ(desc.text(), text);
  }
}

TEST_F(SysDataGridTest, HeaderClicksSortAndKeepGreyCellsOnTheirRows) {
  BuildFixture(2);
  Setup("Fix");
  EXPECT_EQ(Pict(0, 0), CSysDataGrid::Picture(PICT_SORT_UP));
  auto click = [&](int x) {
    QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
  };
  const int w0 = grid->GetColWidthPixels(0);
  click(w0 / 2); // column 0 again: descending
  EXPECT_EQ(grid->m_sortDir, 1);
  EXPECT_EQ(Pict(0, 0), CSysDataGrid::Picture(PICT_SORT_DOWN));
  EXPECT_EQ(Cell(1, 0), "Row three");
  EXPECT_EQ(Cell(5, 0), "R0");
  // The disabled cell of image row 2 stays grey on its row.
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(Fore(r, 3), Cell(r, 0) == "R2" ? COLOR_GREY : 0u) << r;
  click(w0 + 5); // column 1: ascending by name
  EXPECT_EQ(grid->m_sortCol, 1);
  EXPECT_EQ(grid->m_sortDir, 0);
  EXPECT_EQ(Pict(0, 1), CSysDataGrid::Picture(PICT_SORT_UP));
  EXPECT_EQ(Pict(0, 0), CSysDataGrid::Picture(PICT_SORT_NONE));
  EXPECT_EQ(Cell(1, 1), "Ann");
  EXPECT_EQ(Cell(5, 1), "Eve");
  EXPECT_EQ(grid->RowKeyIndex("Row three"), 3);
  EXPECT_EQ(grid->RowKeyIndex("nothing"), -1);
  // Right of the sortable columns: nothing changes.
  click(w0 + grid->GetColWidthPixels(1) + 5);
  EXPECT_EQ(grid->m_sortCol, 1);
  EXPECT_EQ(grid->ResetSort(), 2);
  EXPECT_EQ(grid->m_arrowCol, 0);
}

TEST_F(SysDataGridTest, ColumnWidthSnapshotTellsAResizeFromAClick) {
  BuildFixture();
  Setup("Fix");
  EXPECT_EQ(grid->SnapshotColumnWidths(1), 0); // none kept
  EXPECT_EQ(grid->SnapshotColumnWidths(0), 1);
  EXPECT_EQ(grid->SnapshotColumnWidths(1), 1);
  EXPECT_EQ(grid->SnapshotColumnWidths(1), 0); // discarded
  grid->SnapshotColumnWidths(0);
  grid->SetColWidthPixels(2, grid->GetColWidthPixels(2) + 7);
  EXPECT_EQ(grid->SnapshotColumnWidths(1), 0);
}

TEST_F(SysDataGridTest, RebuildKeepsOrResetsTheCursor) {
  BuildFixture();
  Setup("Fix");
  func->m_currow = 3;
  func->m_curcol = 4;
  grid->Reload("Fix", 0, 0, 0, 0);
  EXPECT_EQ(func->m_currow, 3);
  EXPECT_EQ(func->m_curcol, 4);
  EXPECT_EQ(Back(4, 4), COLOR_CURRENT);
  doc.screens.Lookup("Fix")->m_rowCaptions.resize(2); // the section lost rows
  grid->Reload("Fix", 0, 0, 0, 0);
  EXPECT_EQ(func->m_currow, 0);
  EXPECT_EQ(func->m_curcol, 1);
  EXPECT_EQ(grid->GetRows(), 3);
  grid->Reload("Fix", 1, 0, 0, 0);
  EXPECT_EQ(func->m_currow, 0);
  EXPECT_EQ(func->m_curcol, 1);
  EXPECT_EQ(Cell(2, 1), "Bob");
  EXPECT_EQ(grid->m_busy, 0);
}

TEST(SysDataGridShared, PicturesLiveWhileAGridExists) {
  zbtest::qtApp();
  const int before = CSysDataGrid::PictureUsers();
  ASSERT_EQ(before, 0);
  auto first = std::make_unique<CSysDataGrid>();
  const zb::PictureRef checked = CSysDataGrid::Picture(PICT_CHECKED);
  ASSERT_TRUE(checked);
  auto second = std::make_unique<CSysDataGrid>();
  EXPECT_EQ(CSysDataGrid::Picture(PICT_CHECKED), checked);
  first.reset();
  EXPECT_EQ(CSysDataGrid::Picture(PICT_CHECKED), checked);
  second.reset();
  EXPECT_FALSE(CSysDataGrid::Picture(PICT_CHECKED));
}

TEST(SysDataGridShared, ModelVariantByTheBeginningOfTheFolderName) {
  EXPECT_EQ(ModelVariant("QM-ZB470NE(G)"), 2);
  EXPECT_EQ(ModelVariant("QM-ZB470E"), 1);
  EXPECT_EQ(ModelVariant("XQM-ZB470NE"), 0);
  EXPECT_EQ(ModelVariant(""), 0);
}
