// The text-edit grid of the editors, driven by keys, the wheel and the mouse in the message
// editor over a Message.txt of 40 messages: where the cell edit goes for each key by the widget
// that has the focus, what typing and Enter write, and what the cell edit refuses.
#include "editors/ui/EditScreen.h"
#include "editors/ui/ScreenList.h"
#include "editors/ui/ViewMessageEdit.h"
#include "shell/CommandIds.h"
#include "tests/editors/EditorTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

using edittest::EditorFixture;

// Data rows run from 0 to 39. The count must stay larger than the view can show, because the wheel
// test needs something to scroll.
constexpr int kRows = 40;

// Row n reads "Text n" under number 10000 + n, so the last line is 10039 with "Text 39". The tests
// compare against these texts. The leading comment line yields no row, which SetUp checks by
// expecting exactly kRows.
std::string Messages() {
  std::string text = "// the grid's test messages\r\n";
  for (int n = 0; n < kRows; ++n)
    text += std::to_string(10000 + n) + "\t\tText " + std::to_string(n) + "\r\n";
  return text;
}

class TextEditGridTest : public EditorFixture {
protected:
  // The order matters: the base copies the shipped Message.txt, the write then replaces it, and
  // only after that is the editor opened on it. A failed assertion here makes gtest skip the test
  // body, so the tests use the view and its cell edit without checking them again.
  void SetUp() override {
    EditorFixture::SetUp();
    Write("Message.txt", Messages());
    OpenFrame();
    view = Command<CViewMessageEdit>(ID_EDITOR_SUB_MESSAGE);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Grid().Edit(), nullptr);
    ASSERT_EQ(Grid().GetDataRowCount(), kRows);
  }
  CTextEditGrid& Grid() { return view->m_grid; }
  QWidget* Control() { return Grid().GetSafeWidget(); }
  void FocusGrid() {
    Control()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  // A key pressed and released where the focus is, with the text it produces.
  static void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  const QString& text = QString()) {
    // The key goes to whichever widget has the focus, so the same call reaches either the grid or
    // its cell edit.
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(to, &press);
    // The press may have moved the focus, as typing into the grid does, so the release goes to the
    // new holder, or to the old one if nothing has the focus now.
    QWidget* now = QApplication::focusWidget() ? QApplication::focusWidget() : to;
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(now, &release);
    QApplication::processEvents();
  }
  // Moves the edit down to data row r from the grid.
  void ToRow(int r) {
    // Only moves downwards: from row 0, ToRow(4) sends four Downs. With the edit already below r
    // no key is sent and the assertion fails.
    FocusGrid();
    for (int i = Grid().EditRow(); i < r; ++i)
      Key(Qt::Key_Down);
    ASSERT_EQ(Grid().EditRow(), r);
  }
  // The cell edit is a descendant of the control, so focus in either of them counts as being in
  // the grid.
  bool FocusInGrid() {
    QWidget* f = QApplication::focusWidget();
    return f != nullptr && (f == Control() || Control()->isAncestorOf(f));
  }

  CViewMessageEdit* view = nullptr;
};

struct KeyCase {
  const char* name;
  int start;      // data row of the edit before the key
  bool editFocus; // the edit has the focus, else the grid
  int key;
  Qt::KeyboardModifiers mods;
  int row;     // data row of the edit after it
  bool leaves; // the focus left the grid
  // The beeps this one key adds, not a running total.
  int beeps;
};

TEST_F(TextEditGridTest, TheKeyTableMovesTheEditByFocusAndRow) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  // Column 1 is the only one the edit visits here, so Right from row 2 lands in row 3 and Left
  // from row 2 in row 1. Data row 0 is control row 1, below the caption; there Shift+Tab has no
  // cell to go back to and gives up the focus, as Tab does in row 39.
  const KeyCase cases[] = {
      {"Tab in the last row leaves", kRows - 1, false, Qt::Key_Tab, none, kRows - 1, true, 0},
      {"Tab moves to the next cell", 3, false, Qt::Key_Tab, none, 4, false, 0},
      {"Tab from the edit moves too", 3, true, Qt::Key_Tab, none, 4, false, 0},
      {"Shift+Tab in control row 1 leaves", 0, false, Qt::Key_Backtab, Qt::ShiftModifier, 0, true,
       0},
      {"Shift+Tab moves back", 5, false, Qt::Key_Backtab, Qt::ShiftModifier, 4, false, 0},
      {"Right in the last column wraps", 2, false, Qt::Key_Right, none, 3, false, 0},
      {"Left in column 1 wraps back", 2, false, Qt::Key_Left, none, 1, false, 0},
      {"Left in the first cell stays", 0, false, Qt::Key_Left, none, 0, false, 0},
      {"Down in the last row stays", kRows - 1, false, Qt::Key_Down, none, kRows - 1, false, 0},
      {"Up in row 0 stays", 0, false, Qt::Key_Up, none, 0, false, 0},
      {"Up moves up", 6, false, Qt::Key_Up, none, 5, false, 0},
      {"Down from the edit", 6, true, Qt::Key_Down, none, 7, false, 0},
      {"Page Up beeps", 6, false, Qt::Key_PageUp, none, 6, false, 1},
      {"Page Down beeps", 6, true, Qt::Key_PageDown, none, 6, false, 1},
      {"Home beeps", 6, false, Qt::Key_Home, none, 6, false, 1},
      {"End beeps", 6, true, Qt::Key_End, none, 6, false, 1},
      {"Delete in the grid beeps", 6, false, Qt::Key_Delete, none, 6, false, 1},
      {"Left in the edit stays in the cell", 6, true, Qt::Key_Left, none, 6, false, 0},
      {"Right in the edit stays in the cell", 6, true, Qt::Key_Right, none, 6, false, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // From the top each time.
    FocusGrid();
    // ToRow cannot go up, so the edit returns to row 0 first. The first case ends in row 39, and
    // the second could not otherwise start from row 3.
    while (Grid().EditRow() > 0)
      Key(Qt::Key_Up);
    ToRow(c.start);
    if (c.editFocus)
      Grid().Edit()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Kept to compare identity: a key that stays in the row must leave the very same edit object
    // open, not a new one with equal text.
    const CCellEdit* before = Grid().Edit();
    const int beeps = bridge.beeps;
    Key(c.key, c.mods);
    EXPECT_EQ(Grid().EditRow(), c.row);
    EXPECT_EQ(Grid().EditCol(), 1);
    EXPECT_EQ(!FocusInGrid(), c.leaves);
    EXPECT_EQ(bridge.beeps - beeps, c.beeps);
    if (c.row == c.start)
      EXPECT_EQ(Grid().Edit(), before) << "the edit is not opened again";
    // The edit stands on the cell it edits and shows its text.
    ASSERT_NE(Grid().Edit(), nullptr);
    EXPECT_EQ(Grid().Edit()->text().toStdString(), Grid().GetCellText(c.row, 1));
  }
}

TEST_F(TextEditGridTest, TheEditsCaretMovesWithinItsText) {
  ToRow(2);
  CCellEdit* edit = Grid().Edit();
  edit->setFocus(Qt::OtherFocusReason);
  // From 3, Left gives 2 and two Rights give 4. All of these lie inside the six characters of
  // "Text 2", so neither end of the text is involved.
  edit->setCursorPosition(3);
  Key(Qt::Key_Left);
  EXPECT_EQ(edit->cursorPosition(), 2);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  EXPECT_EQ(edit->cursorPosition(), 4);
  EXPECT_EQ(Grid().Edit(), edit);
}

TEST_F(TextEditGridTest, TypingIntoTheGridGoesBeforeTheTextAsTheKeyboardMadeIt) {
  ToRow(1);
  Key(Qt::Key_A, Qt::NoModifier, "a");
  CCellEdit* edit = Grid().Edit();
  EXPECT_EQ(edit->text(), "aText 1");
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_EQ(main->ActiveChildFrame()->m_bModified, 1);
  // Shift with 2 is what the layout makes of it: '@' on one keyboard, '"' on another.
  FocusGrid();
  // The typed character comes from the event's text, not from the key code: Key_2 with "@" must
  // give "@". The grid is focused again beforehand because the first character passed the focus to
  // the edit.
  Key(Qt::Key_2, Qt::ShiftModifier, "@");
  EXPECT_EQ(Grid().Edit()->text(), "@aText 1");
  FocusGrid();
  Key(Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"");
  EXPECT_EQ(Grid().Edit()->text(), "\"@aText 1");
}

TEST_F(TextEditGridTest, EnterWritesTheTextAlsoUnchangedAndLeavesTheGrid) {
  ToRow(4);
  CCellEdit* edit = Grid().Edit();
  edit->setFocus(Qt::OtherFocusReason);
  // Makes cell and edit differ without touching the edit. If Enter skipped an unmodified text, the
  // cell would keep this value.
  Grid().SetCellText(4, 1, "changed behind the edit");
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid().GetCellText(4, 1), "Text 4") << "the edit's unchanged text is written";
  EXPECT_FALSE(FocusInGrid());
  // Enter took the focus out of the grid but left the edit open, so the same pointer is used
  // again, this time with the keypad's Enter.
  edit->setFocus(Qt::OtherFocusReason);
  edit->setText("New four");
  Key(Qt::Key_Enter);
  EXPECT_EQ(Grid().GetCellText(4, 1), "New four");
}

TEST_F(TextEditGridTest, ALineBreakOrAControlCharacterIsRefused) {
  ToRow(3);
  CCellEdit* edit = Grid().Edit();
  edit->setFocus(Qt::OtherFocusReason);
  // The caret stands after "Text", which is where the tab is expected further down, so the
  // refusals must not move it.
  edit->setCursorPosition(4);
  QGuiApplication::clipboard()->setText("one\ntwo");
  const int beeps = bridge.beeps;
  view->OnEditPaste();
  // The whole paste is refused; not even "one" gets in.
  EXPECT_EQ(edit->text(), "Text 3");
  EXPECT_EQ(bridge.beeps, beeps + 1);
  QGuiApplication::clipboard()->setText("\x01");
  view->OnEditPaste();
  EXPECT_EQ(edit->text(), "Text 3");
  // A character the folder's code page cannot hold.
  edit->insert(QString::fromUtf8("\xE6\x97\xA5"));
  EXPECT_EQ(edit->text(), "Text 3");
  // One beep for each refusal: two pastes and the direct insert, which bypasses the view and so
  // shows that the edit itself refuses.
  EXPECT_EQ(bridge.beeps, beeps + 3);
  // A tab by Ctrl+Tab is taken.
  view->OnInsertTab();
  EXPECT_EQ(edit->text(), "Text\t 3");
  view->OnEditUndo();
  EXPECT_EQ(edit->text(), "Text 3");
}

TEST_F(TextEditGridTest, AWheelTurnMovesWholeLines) {
  FocusGrid();
  QScrollBar* bar = Grid().ScrollBar(false);
  ASSERT_NE(bar, nullptr);
  ASSERT_GT(bar->maximum(), bar->minimum()) << "more rows than the view shows";
  // GetTopRow counts control rows, with the caption as row 0, so data row r is compared as r + 1.
  const int top = Grid().GetTopRow();
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(50, 60), Control()->mapToGlobal(QPointF(50, 60)), QPoint(),
                  QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Control(), &e);
    QApplication::processEvents();
  };
  // Qt reports 120 for one wheel notch, and a negative value turns down, so -240 is two notches
  // and two lines.
  wheel(-240);
  EXPECT_EQ(Grid().GetTopRow(), top + 2);
  // Less than a notch moves nothing. It is not held against the later turn back either: -100 + 240
  // would leave 140, just one line, yet the view returns by two.
  wheel(-100);
  EXPECT_EQ(Grid().GetTopRow(), top + 2);
  // The edit went along into the rows shown.
  EXPECT_GE(Grid().EditRow() + 1, Grid().GetTopRow());
  ASSERT_NE(Grid().Edit(), nullptr);
  EXPECT_EQ(Grid().Edit()->text().toStdString(), Grid().GetCellText(Grid().EditRow(), 1));
  wheel(240);
  EXPECT_EQ(Grid().GetTopRow(), top);
}

TEST_F(TextEditGridTest, AClickOnAPartlyShownRowDoesNotMoveTheEdit) {
  const int header = Grid().GetRowHeightPixels(0);
  const int rowHeight = Grid().GetRowHeightPixels(1);
  // The frame sized so that the last row shows in part.
  if ((Grid().ClientRect().height() - header) % rowHeight <= 2) {
    QWidget* frame = main->ActiveChildFrame();
    // Half a row more turns a remainder of 0 to 2 pixels into a clearly visible part. With rows of
    // 20 pixels, 1 becomes 11.
    frame->resize(frame->width(), frame->height() + rowHeight / 2);
    QApplication::processEvents();
  }
  const QRect client = Grid().ClientRect();
  // Rows shown in full below the caption. For a height of 211 with caption and rows of 20, 191 /
  // 20 gives 9 with 11 pixels over, and the click at 20 + 180 + 1 = 201 hits the tenth row.
  const int whole = (client.height() - header) / rowHeight;
  ASSERT_GT((client.height() - header) % rowHeight, 2) << "a row shows in part";
  const int x = Grid().GetColWidthPixels(0) + 10;
  auto click = [&](int y) {
    QTest::mouseClick(Control(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QApplication::processEvents();
  };
  // The middle of the third row below the caption, which is data row 2.
  click(header + 2 * rowHeight + rowHeight / 2);
  EXPECT_EQ(Grid().EditRow(), 2);
  click(header + whole * rowHeight + 1);
  EXPECT_EQ(Grid().EditRow(), 2) << "the partly shown row";
  click(header / 2);
  EXPECT_EQ(Grid().EditRow(), 2) << "the caption row";
}

// A convert.txt section: the title row is fixed, and the edit stops below it.
TEST_F(EditorFixture, WithAFixedTitleRowShiftTabAndUpLeaveTheFirstEditableRowAlone) {
  OpenFrame();
  CLngTable& table = main->m_lngTable;
  // The language file's own sections come first in the table, so their count is the index of the
  // first convert.txt section.
  const int convert = table.GetLngFileSectionCount();
  ASSERT_LT(convert, table.GetLngSectionCount()) << "the shipped convert.txt has sections";
  // Set before OpenView, whose arguments do not say which section to edit.
  main->m_editScreenIndex = convert;
  doc->OpenView("CChildFrame", "CZbEditScreen", "Screen Edit - convert");
  auto* editor = Active<CZbEditScreen>();
  ASSERT_NE(editor, nullptr);
  CTextEditGrid& grid = editor->m_grid;
  ASSERT_TRUE(grid.TwoFixedRows());
  EXPECT_EQ(grid.GetFixedRows(), 2);
  // The caption and the title are the two fixed rows. The title is data row 0, so editing begins
  // at data row 1.
  EXPECT_EQ(grid.EditRow(), 1);
  QWidget* control = grid.GetSafeWidget();
  control->setFocus(Qt::OtherFocusReason);
  for (int key : {int(Qt::Key_Up), int(Qt::Key_Backtab), int(Qt::Key_Left)}) {
    QTest::keyClick(control, static_cast<Qt::Key>(key),
                    key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(grid.EditRow(), 1) << key;
    // Shift+Tab may carry the focus out of the grid, and the next key has to start from there
    // again.
    control->setFocus(Qt::OtherFocusReason);
  }
}

} // namespace
