// The maintenance grid offscreen on a grid control: what a definition shows, the text edit's
// character checks and stores, the check cells under mouse and keys, the moves of Enter, Left
// and Right, the choice boxes and the action cells.
#include "maintenance/ui/MaintGrid.h"
#include "controls/grid/ZevGridCtrl.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/QtApp.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

// Drives a CMaintGrid on a real grid control with mouse and key events, then compares the value
// stored in the definition with what the cell shows. SetUp attaches the grid to the control, shows
// the window and builds the grid from FillDefinition's three rows. Edits go straight into that
// definition, so tests read results from it and sometimes change an item's type there to reach
// another path. Refused keys are seen through the count of beeps, and action cells through the
// calls that the derived grid records.
class BeepBridge : public RecordingBridge {
public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

// A grid whose action cells append "!" to their text and count up their value.
class ActionGrid : public CMaintGrid {
public:
  // Text and value are references: what is changed here ends up in the definition's item and, for
  // the text, in the cell.
  void OnCustomCell(int rowId, int itemId, std::string& text, int& value) override {
    calls.push_back({rowId, itemId});
    text += "!";
    ++value;
  }
  // Holds row and item ids, not grid positions: the cell at row 3, column 4 is recorded as {13,
  // 2}.
  std::vector<std::pair<int, int>> calls;
};

// Positions in the grid, where row 0 is the heading; the row ids in the definition are these plus
// 10.
enum { ROW_HEX = 1, ROW_DEC = 2, ROW_LIST = 3 };

// Columns: caption, code, flag, first and second parameter.
void FillDefinition(CGridDefinition& def) {
  const int widths[] = {80, 40, 40, 70, 70};
  const char* captions[] = {"Command", "Code", "Run", "Para 1", "Para 2"};
  for (int c = 0; c < 5; ++c)
    def.AddColumn(captions[c], widths[c]);
  def.AddRow("hex", 11);
  // Text items get the id -1, by which a later test finds them again.
  def.AddTextItem(11, "H1");
  def.AddNumberItem(11, 9, 0, GRID_CHECK, 1, 0);
  def.AddNumberItem(11, 1, 0x1A, GRID_HEX, 0xFFF, 0);
  def.AddNumberItem(11, 2, 7, GRID_DECIMAL, 31, 1);
  def.AddRow("decimal", 12);
  def.AddTextItem(12, "D1");
  def.AddNumberItem(12, 9, 1, GRID_CHECK, 1, 0);
  def.AddNumberItem(12, 1, 5, GRID_DECIMAL, 31, 1);
  def.AddItem(12, 2, "entry", GRID_ENTRY, 16, -1, nullptr, -1, nullptr);
  def.AddRow("list", 13);
  def.AddTextItem(13, "L1");
  // The three check items start with 0, 1 and 2; the 2 lies above the maximum and tests how such a
  // value is shown and toggled.
  def.AddNumberItem(13, 9, 2, GRID_CHECK, 1, 0);
  // AddNumberItem refuses lists, so the item is filled by hand and added as a record. Its value 9
  // matches neither choice, so the cell starts empty.
  CGridItem list;
  list.id = 1;
  list.type = GRID_LIST;
  list.value = 9;
  list.choices = {{1, "one"}, {2, "two"}};
  def.AddItemRecord(13, list);
  def.AddCustomItem(13, 2, 0, "act");
}

class MaintGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUiBridge(&ui);
    host = std::make_unique<QWidget>();
    host->resize(500, 300);
    ctrl = new CZevGridCtrl(host.get());
    ctrl->setGeometry(0, 0, 480, 200);
    ctrl->InitNew();
    grid = std::make_unique<ActionGrid>();
    grid->Attach(ctrl, ctrl);
    grid->RouteControlEvents();
    host->show();
    host->activateWindow();
    // The focus checks and the key events need an active window, so SetUp waits for it before the
    // grid is built.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    FillDefinition(def);
    grid->Build(&def);
  }
  // The grid goes before the host and its control, and also before the definition, which as a
  // later member would otherwise be destroyed ahead of it.
  void TearDown() override {
    grid.reset();
    host.reset();
    SetUiBridge(nullptr);
  }

  std::string Cell(int row, int col) { return grid->GetTextMatrix(row, col); }
  zb::PictureRef Picture(int row, int col) {
    // The picture can only be asked of the current cell, so the position is moved there and put
    // back afterwards.
    const int r = grid->GetRow(), c = grid->GetCol();
    grid->SetRow(row);
    grid->SetCol(col);
    zb::PictureRef p = grid->GetCellPicture();
    grid->SetRow(r);
    grid->SetCol(c);
    return p;
  }
  QPoint CellPoint(int row, int col) {
    // Adds up the widths of the columns to the left and the heights of the rows above, then goes 5
    // pixels into the cell. This holds only while the grid is not scrolled.
    int x = 0;
    for (int c = 0; c < col; ++c)
      x += grid->GetColWidthPixels(c);
    int y = 0;
    for (int r = 0; r < row; ++r)
      y += grid->GetRowHeightPixels(r);
    return {x + 5, y + 5};
  }
  // A click as the mouse makes it: it moves onto the cell first.
  void Click(int row, int col) {
    const QPoint p = CellPoint(row, col);
    QMouseEvent move(QEvent::MouseMove, p, ctrl->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(ctrl, &move);
    QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, p);
  }
  void GoTo(int row, int col) {
    // An open editor is closed first, so that its text is stored in its own cell and not lost or
    // misplaced by the move.
    grid->EndEdit(0);
    grid->SetRow(row);
    grid->SetCol(col);
  }
  // Opens the editor at (row, col) as a click on the current cell does.
  CMaintGridEdit* Open(int row, int col) {
    GoTo(row, col);
    ctrl->setFocus();
    grid->BeginEdit(row, col, 1);
    return grid->Edit();
  }
  void TypeInto(QWidget* w, const char* keys) {
    // Real key events pass through the editor's character checks, which setText would bypass.
    for (const char* k = keys; *k; ++k)
      QTest::keyClick(w, *k);
  }

  // First member, so the Qt application exists before any widget is made and outlives them all.
  WithQtApp m_app;
  BeepBridge ui;
  std::unique_ptr<QWidget> host;
  CZevGridCtrl* ctrl = nullptr;
  std::unique_ptr<ActionGrid> grid;
  CGridDefinition def;
};

TEST_F(MaintGridTest, BuildShowsTheDefinition) {
  // Three rows of the definition plus the heading.
  EXPECT_EQ(4, grid->GetRows());
  EXPECT_EQ(5, grid->GetCols());
  EXPECT_EQ("Para 1", Cell(0, 3));
  EXPECT_EQ("hex", Cell(1, 0));
  EXPECT_EQ("H1", Cell(1, 1));
  EXPECT_EQ("01A", Cell(1, 3));
  EXPECT_EQ("7", Cell(1, 4));
  EXPECT_EQ("entry", Cell(2, 4));
  EXPECT_EQ("", Cell(3, 3)) << "a value that matches no choice shows nothing";
  EXPECT_EQ("act", Cell(3, 4));
  // A check cell has no text; its state shows only in the picture.
  EXPECT_EQ("", Cell(1, 2));
  EXPECT_EQ(CMaintGrid::CheckPicture(0), Picture(1, 2));
  EXPECT_EQ(CMaintGrid::CheckPicture(1), Picture(2, 2));
  EXPECT_EQ(CMaintGrid::CheckPicture(0), Picture(3, 2)) << "a value of 2 shows the empty box";
  EXPECT_NE(CMaintGrid::CheckPicture(0), CMaintGrid::CheckPicture(1));
  // The start cell is the first parameter column, behind caption, code and flag.
  EXPECT_EQ(1, grid->GetRow());
  EXPECT_EQ(3, grid->GetCol());
  EXPECT_EQ(ctrl, QApplication::focusWidget());
  CMaintGridCombo* box = grid->ComboAt(ROW_LIST, 3);
  ASSERT_NE(nullptr, box);
  // The box is filled when the grid is built but stays hidden until its cell is edited. Each entry
  // carries the value of its choice as item data.
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(2, box->count());
  EXPECT_EQ(-1, box->currentIndex());
  EXPECT_EQ(2, box->itemData(1).toInt());
}

TEST_F(MaintGridTest, TwoColumnsMakeTheLastColumnCurrentAndOneColumnShowsNothing) {
  CGridDefinition two;
  two.AddColumn("No.", 30);
  two.AddColumn("Text", 200);
  two.AddRow("1", 1);
  two.AddItem(1, 1, "abc", GRID_ENTRY, 16, -1, nullptr, -1, nullptr);
  grid->Build(&two);
  EXPECT_EQ(1, grid->GetCol());
  EXPECT_EQ(1, grid->GetRow());
  EXPECT_EQ(nullptr, grid->ComboAt(ROW_LIST, 3)) << "the boxes of the former definition are gone";
  CGridDefinition one;
  one.AddColumn("only", 30);
  one.AddRow("1", 1);
  grid->Build(&one);
  // The grid drops its definition when there is only one column, so it keeps no pointer to these
  // local objects when the test ends.
  EXPECT_EQ(nullptr, grid->Definition());
  EXPECT_EQ("", Cell(0, 0));
}

TEST_F(MaintGridTest, HexDigitsAreCheckedAsTheyAreTyped) {
  CMaintGridEdit* edit = Open(ROW_HEX, 3);
  ASSERT_NE(nullptr, edit);
  EXPECT_EQ("01A", edit->text().toStdString());
  EXPECT_TRUE(edit->hasSelectedText());
  // The editor opens with its whole text selected, so a digit would replace it; End removes the
  // selection and makes the '4' a fourth digit, one more than 0xFFF allows.
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, '4');
  EXPECT_EQ("01A", edit->text().toStdString()) << "a fourth digit without a selection";
  EXPECT_EQ(1, ui.beeps);
  edit->selectAll();
  QTest::keyClick(edit, 'f');
  EXPECT_EQ("f", edit->text().toStdString());
  TypeInto(edit, "xg");
  EXPECT_EQ("f", edit->text().toStdString());
  // One beep for the fourth digit and one each for 'x' and 'g'.
  EXPECT_EQ(3, ui.beeps);
  // The kept 'f' and these two digits make "f0e", which is stored as 0xF0E and shown in capitals.
  TypeInto(edit, "0e");
  grid->EndEdit(0);
  EXPECT_EQ(0xF0E, def.FindItem(11, 1)->value);
  EXPECT_EQ("F0E", Cell(ROW_HEX, 3));
}

TEST_F(MaintGridTest, NumbersOutsideTheirLimitsAreDropped) {
  struct Case {
    int row, col;
    const char* typed;
    int value;
    const char* cell;
  };
  // The cases share one definition, so their order matters: the empty decimal text keeps the 7
  // stored just before. An empty hexadecimal text counts as 0, and the maximum 31 itself is
  // accepted.
  const Case cases[] = {
      {ROW_DEC, 3, "0", 5, "5"}, {ROW_DEC, 3, "32", 5, "5"}, {ROW_DEC, 3, "7", 7, "7"},
      {ROW_DEC, 3, "", 7, "7"},  {ROW_HEX, 3, "", 0, "000"}, {ROW_HEX, 4, "31", 31, "31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CMaintGridEdit* edit = Open(c.row, c.col);
    ASSERT_NE(nullptr, edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeInto(edit, c.typed);
    grid->EndEdit(0);
    EXPECT_EQ(c.value, def.GetItemAt(c.row, c.col)->value);
    EXPECT_EQ(c.cell, Cell(c.row, c.col));
    EXPECT_EQ(nullptr, grid->ActiveEditor());
  }
  CMaintGridEdit* edit = Open(ROW_DEC, 3);
  edit->selectAll();
  // Only the '-' is refused; the '1' after it is typed as usual.
  TypeInto(edit, "-1");
  EXPECT_EQ("1", edit->text().toStdString()) << "no sign can be typed";
}

TEST_F(MaintGridTest, EntryTextsAreCutAndCheckedByTheTables) {
  CMaintGridEdit* edit = Open(ROW_DEC, 4);
  ASSERT_NE(nullptr, edit);
  // No tables are set here, so characters from 0x7F up are refused, while '~' and the backspace
  // character 0x08 pass.
  EXPECT_EQ(0, edit->IsCharAllowed(0x7F));
  EXPECT_EQ(0, edit->IsCharAllowed(0xE9));
  EXPECT_EQ(1, edit->IsCharAllowed('~'));
  EXPECT_EQ(1, edit->IsCharAllowed(0x08));
  edit->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRST")); // pasted: no character checks
  // The cut to the item's maximum of 16 happens on storing: of the 20 letters, A to P remain.
  grid->EndEdit(0);
  EXPECT_EQ("ABCDEFGHIJKLMNOP", def.FindItem(12, 2)->text);
  EXPECT_EQ("ABCDEFGHIJKLMNOP", Cell(ROW_DEC, 4));
}

TEST_F(MaintGridTest, CheckCellsToggleOnClicksAndTheSpaceBarButNotOnArrows) {
  // A click on a check cell that is not current selects and ticks it.
  Click(ROW_HEX, 2);
  EXPECT_EQ(2, grid->GetCol());
  EXPECT_EQ(1, def.FindItem(11, 9)->value);
  EXPECT_EQ(CMaintGrid::CheckPicture(1), Picture(ROW_HEX, 2));
  // Again, now current with the grid focused: the tick goes.
  Click(ROW_HEX, 2);
  EXPECT_EQ(0, def.FindItem(11, 9)->value);
  EXPECT_EQ(CMaintGrid::CheckPicture(0), Picture(ROW_HEX, 2));
  // Moving onto a check cell with the arrow keys only selects it.
  QTest::keyClick(ctrl, Qt::Key_Down);
  EXPECT_EQ(ROW_DEC, grid->GetRow());
  EXPECT_EQ(1, def.FindItem(12, 9)->value);
  // The space bar acts on the current cell, so the 1 that the arrow key left alone now becomes 0.
  QTest::keyClick(ctrl, Qt::Key_Space);
  EXPECT_EQ(0, def.FindItem(12, 9)->value);
  // A value of 2 becomes 1 and then toggles as 0 and 1 do.
  QTest::keyClick(ctrl, Qt::Key_Down);
  QTest::keyClick(ctrl, Qt::Key_Space);
  EXPECT_EQ(1, def.FindItem(13, 9)->value);
}

TEST_F(MaintGridTest, EnterKeepsEditingAndLeftAndRightMoveAtTheEnds) {
  // Enter stores the value and edits the same cell again.
  CMaintGridEdit* edit = Open(ROW_HEX, 4);
  edit->selectAll();
  TypeInto(edit, "9");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(9, def.FindItem(11, 2)->value);
  // The editor is asked for again from here on, since Enter has closed and reopened it.
  ASSERT_NE(nullptr, grid->Edit());
  EXPECT_EQ(grid->Edit(), grid->ActiveEditor());
  EXPECT_EQ(ROW_HEX, grid->EditRow());
  EXPECT_EQ(4, grid->EditCol());
  // Right in the last column of a row that is not the last: column 1 of the next row, no editor.
  grid->Edit()->selectAll();
  TypeInto(grid->Edit(), "8");
  QTest::keyClick(grid->Edit(), Qt::Key_Right);
  EXPECT_EQ(8, def.FindItem(11, 2)->value);
  EXPECT_EQ(ROW_DEC, grid->GetRow());
  EXPECT_EQ(1, grid->GetCol());
  EXPECT_EQ(nullptr, grid->ActiveEditor());
  // Right in the last column of the last row stores and stays.
  CMaintGrid& g = *grid;
  // An action item has the limits 0 and 0, so the maximum must be raised too, or the 12 typed
  // below would be dropped.
  def.FindItem(13, 2)->type = GRID_DECIMAL; // the action cell as a number cell
  def.FindItem(13, 2)->min = 0;
  def.FindItem(13, 2)->max = 99;
  edit = Open(ROW_LIST, 4);
  edit->selectAll();
  TypeInto(edit, "12");
  QTest::keyClick(edit, Qt::Key_Right);
  EXPECT_EQ(12, def.FindItem(13, 2)->value);
  EXPECT_EQ(ROW_LIST, g.GetRow());
  EXPECT_EQ(4, g.GetCol());
  EXPECT_NE(nullptr, g.ActiveEditor());
  // Left in column 1 of row 1 stores and stays (column 1 as an entry cell for the test).
  def.FindItem(11, -1)->type = GRID_ENTRY;
  // A text item has the maximum 0; as an entry it needs room for the three letters of "new".
  def.FindItem(11, -1)->max = 4;
  edit = Open(ROW_HEX, 1);
  edit->setText(QStringLiteral("new"));
  // Left leaves the cell only from the start of the text, and setText puts the caret at the end.
  edit->setCursorPosition(0);
  QTest::keyClick(edit, Qt::Key_Left);
  EXPECT_EQ("new", def.FindItem(11, -1)->text);
  EXPECT_EQ(ROW_HEX, g.GetRow());
  EXPECT_EQ(1, g.GetCol());
  EXPECT_NE(nullptr, g.ActiveEditor());
  // Left in column 1 of another row: the last column of the row above.
  def.FindItem(12, -1)->type = GRID_ENTRY;
  def.FindItem(12, -1)->max = 4;
  edit = Open(ROW_DEC, 1);
  edit->setCursorPosition(0);
  QTest::keyClick(edit, Qt::Key_Left);
  EXPECT_EQ(ROW_HEX, g.GetRow());
  EXPECT_EQ(4, g.GetCol());
  EXPECT_EQ(nullptr, g.ActiveEditor());
}

TEST_F(MaintGridTest, AChoiceStoresItsValueAndText) {
  GoTo(ROW_LIST, 3);
  ctrl->setFocus();
  grid->BeginEdit(ROW_LIST, 3, 0);
  CMaintGridCombo* box = grid->ComboAt(ROW_LIST, 3);
  ASSERT_EQ(box, grid->ActiveEditor());
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(-1, box->currentIndex());
  box->setCurrentIndex(1);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand.
  emit box->activated(1);
  EXPECT_EQ(2, def.FindItem(13, 1)->value);
  EXPECT_EQ("two", def.FindItem(13, 1)->text);
  EXPECT_EQ("two", Cell(ROW_LIST, 3));
  EXPECT_EQ(box, grid->ActiveEditor()) << "the box shows again at the cell";
  // Leaving the cell is what hides the box again; the choice alone does not.
  grid->OnLeaveCell();
  EXPECT_FALSE(box->isVisible());
}

TEST_F(MaintGridTest, ActionCellsCallTheDerivedGrid) {
  Click(ROW_LIST, 4);
  EXPECT_EQ(4, grid->GetCol());
  EXPECT_TRUE(grid->calls.empty()) << "a click on another cell only selects an action cell";
  // The cell is current now, so this second click triggers the action.
  Click(ROW_LIST, 4);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{13, 2}}), grid->calls);
  QTest::keyClick(ctrl, Qt::Key_Space);
  ASSERT_EQ(2u, grid->calls.size());
  // One "!" from the click and one from the space bar, and the value has gone from 0 to 2 in the
  // same way.
  EXPECT_EQ("act!!", def.FindItem(13, 2)->text);
  EXPECT_EQ(2, def.FindItem(13, 2)->value);
  EXPECT_EQ("act!!", Cell(ROW_LIST, 4));
  QTest::keyClick(ctrl, Qt::Key_Up);
  QTest::keyClick(ctrl, Qt::Key_Down);
  EXPECT_EQ(2u, grid->calls.size()) << "the arrow keys never act";
}

TEST(MaintGridPictureTest, TheLastGridReleasesThePictures) {
  // There is no fixture here, so the test sets up the Qt application itself.
  qtApp();
  {
    CMaintGrid first;
    {
      // The check pictures are shared by all grids: the end of this inner one must not release
      // them while the outer grid lives.
      CMaintGrid second;
      EXPECT_NE(nullptr, CMaintGrid::CheckPicture(1));
    }
    EXPECT_NE(nullptr, CMaintGrid::CheckPicture(1));
  }
  // Holds only if no other grid is alive at this point, since the last one to go releases both
  // pictures.
  EXPECT_EQ(nullptr, CMaintGrid::CheckPicture(0));
  EXPECT_EQ(nullptr, CMaintGrid::CheckPicture(1));
}

} // namespace
