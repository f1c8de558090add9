// The in-place editors of the system-data grid, offscreen, in a child frame: the typing rules
// and the end-of-edit check of the edit box, pasted text under the same rules, Enter, Tab and
// the arrows, values stored through the items into the working image or refused with their
// message and the stored value shown again, check boxes and lists, dependent cells, and the
// wheel and scroll keys keeping the editor over the current cell.

#include "tests/screens/ui/GridUiSupport.h"

#include "screens/ChildFrame.h"
#include "shell/UiBridge.h"
#include "platform/core/Profile.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QTest>
#include <QWheelEvent>
#include <functional>

namespace {

const char* const kLimit = "adb_chglmt[D_MAX_EXTPHY]";

// Marks count from 1, so Mark(1) is OPT_MARK01 itself and Mark(12) is that bit shifted left by 11.
constexpr uint32_t Mark(int n) {
  return OPT_MARK01 << (n - 1);
}
// Packs both limits into one value, the upper one in the high 16 bits: Range(10, 99) is
// 0x0063000A. Each limit must fit 16 bits. The maximum lengths in the tests, such as 8u << 16, use
// the high half in the same way.
constexpr uint32_t Range(int lo, int hi) {
  return static_cast<uint32_t>(hi) << 16 | static_cast<uint32_t>(lo);
}

// The mapper stores what it is given, except for the keys it is told to refuse.
class EditDocument : public FakeDocument {
public:
  // The base is called first, so a refused attempt still shows in the recorded sets. A refusal
  // returns the message number and leaves the stored text as it was, which is what the grid reads
  // back when it restores the cell.
  int MapperSetText(std::string_view key, int row, const std::string& text) override {
    FakeDocument::MapperSetText(key, row, text);
    auto it = refusals.find(std::string(key));
    if (it != refusals.end())
      return it->second;
    mapperTexts[{std::string(key), row}] = text;
    return 0;
  }
  // Mapper key to the message number returned for it; a key that is not listed is accepted.
  std::map<std::string, int> refusals;
};

// Records what the grid would show and answers every box with OK at once, so no modal dialog holds
// up a test.
struct Bridge : IUiBridge {
  int MessageBox(const std::string& text, MsgIcon icon, int) override {
    messages.push_back(text);
    icons.push_back(icon);
    return ID_OK;
  }
  void Beep() override { ++beeps; }
  void PostCommand(int) override {}
  void SetStatusText(const std::string& t) override { status = t; }
  std::vector<std::string> messages;
  std::vector<MsgIcon> icons;
  int beeps = 0;
  std::string status;
};

class GridEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    zbtest::qtApp();
    // One message per line: the number, a tab, the text. The numbers are the codes that the edit's
    // check and the refusing document return, so tests can compare the texts shown. The file has
    // to be in place before the paths point to it.
    folder.write("M/L/Message.txt", "20301\tThis item cannot be set in this row.\r\n"
                                    "21001\tEnter a value.\r\n"
                                    "21002\tOut of range.\r\n"
                                    "21003\tNot a time.\r\n"
                                    "20005\tRefused.\r\n");
    AppPaths().Set(folder.path(), "M", "L");
    SetUiBridge(&bridge);
    area = std::make_unique<QMdiArea>();
    area->resize(800, 600);
    frame = new CChildFrame;
    auto* host = new QWidget;
    host->resize(700, 420);
    ctrl = NewGridCtrl(host, QRect(0, 40, 600, 300));
    next = new QLineEdit(host); // the form's next control
    next->setGeometry(610, 40, 60, 20);
    frame->setWidget(host);
    area->addSubWindow(frame);
    grid = std::make_unique<CSysDataGrid>();
    grid->Attach(ctrl, ctrl);
    area->show();
    frame->show();
    area->activateWindow();
    // The tests find the editor through the focus widget, and Qt gives focus only within an active
    // window, so nothing may start before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    // Showing sized the control: let the re-placing that this arms pass before the grid is set
    // up, so that it does not end an edit in the middle of a test.
    QCoreApplication::processEvents();
    // The result of the wait is not looked at, because the timers are killed afterwards in either
    // case.
    QTest::qWaitFor([this] { return !grid->IsTimerSet(TIMER_REPLACE); }, 10000);
    grid->KillTimer(TIMER_REPLACE);
    grid->KillTimer(TIMER_HEADERS);
  }
  // The grid goes before the area, whose destruction takes the frame and the control the grid is
  // attached to. The bridge is detached while it still exists, and the debug switch is deleted
  // because the profile outlives the fixture.
  void TearDown() override {
    grid.reset();
    area.reset();
    SetUiBridge(nullptr);
    zb::profile().deleteKey("Systemdata", "SystemdataDebug");
  }

  // The document owns the section. The reference stays good after the move, since only the pointer
  // moves, but a second section under the same title would replace this one and end the reference.
  CScreenSection& NewSection(const std::string& title, int rows) {
    auto s = std::make_unique<CScreenSection>();
    CScreenSection& ref = *s;
    for (int r = 0; r < rows; ++r)
      ref.m_rowCaptions.push_back(std::to_string(r));
    doc.screens.m_sections[title] = std::move(s);
    return ref;
  }
  // The section must be complete by now, as the grid builds its cells from it and opens the editor
  // on the first input cell. The format object is kept in func because it holds the cursor that
  // the tests read and set.
  void Setup(const std::string& title) {
    func = new CFuncFormat;
    grid->Setup(title, &doc, func, nullptr, nullptr, nullptr);
  }

  // Section "Ed": Name (16-byte name, max 8) | Num (mapper, 0-15, input row 0) | On (check of a
  // word) | Mode (list over a word) | Time (mapper, a time of day); four rows.
  void BuildEd() {
    CScreenSection& s = NewSection("Ed", 4);
    AddItem<CScreenItem>(s, "No.");
    AddItem<CEditItem>(s, "Name", kName16).m_maxLimit = 8u << 16;
    CEditItem& num = AddItem<CEditItem>(s, "Num", "", "Num");
    num.m_minMax = Range(0, 15);
    // In row 0 an empty value is refused; in the other rows it is accepted.
    num.m_inputRows = {0};
    AddItem<CCheckItem>(s, "On", kWord);
    CComboItem& mode = AddItem<CComboItem>(s, "Mode", kLimit);
    mode.m_list = {{"Off", 0}, {"On", 1}, {"Auto", 2}};
    AddItem<CEditItem>(s, "Time", "", "Time").m_options = Mark(12);
    // This item belongs to no section. It only serves to put the names into the working image in
    // the item's own coding.
    CEditItem names;
    names.m_dbName = kName16;
    const char* texts[4] = {"Ann", "Bob", "Cid", "Dan"};
    for (int r = 0; r < 4; ++r) {
      names.SetText(nullptr, r, 1, texts[r]);
      // Each row of Num starts with its own number, so row 1 shows "1" and a restored value is
      // easy to tell from a typed one.
      doc.mapperTexts[{"Num", r}] = std::to_string(r);
      doc.mapperTexts[{"Time", r}] = "08:00";
      doc.work.SetValue(kLimit, r, 0);
      doc.work.SetValue(kWord, r, 0);
    }
    // Forgets any writes made while building, so that the sets hold only what the edits of a test
    // stored.
    doc.sets.clear();
  }

  // Reads the name from the working image and not from the cell, so it proves that the value was
  // stored and not merely displayed.
  std::string Name(int row) {
    CEditItem names;
    names.m_dbName = kName16;
    int error = 0;
    return names.GetText(nullptr, row, 1, error);
  }
  int Word(const char* name, int row) {
    // A read that delivers nothing shows up as -1, a value that no test here stores.
    int v = -1;
    doc.work.GetValue(name, row, &v);
    return v;
  }
  // Data rows count from 0 without the header, whereas SetRow counts the header as row 0. Data row
  // 0 is therefore grid row 1.
  std::string Cell(int dataRow, int col) { return grid->GetCellText(dataRow, col); }
  std::pair<int, int> Cursor() const { return {func->m_currow, func->m_curcol}; }
  // Moves the grid's own row and column to the cell as a side effect; the editing cursor in func
  // is not touched.
  zb::PictureRef Pict(int dataRow, int col) {
    grid->SetRow(dataRow + 1);
    grid->SetCol(col);
    return grid->GetCellPicture();
  }
  // The middle of a cell of the unscrolled grid, in the control's coordinates.
  QPoint CellCenter(int dataRow, int col) {
    // Adds up the columns to the left and, with r running up to and including dataRow, the header
    // and the data rows above. For data row 2 and column 1 that is the width of column 0 plus half
    // of column 1, and the heights of grid rows 0 to 2 plus half of row 3.
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c)
      x += grid->GetColWidthPixels(c);
    for (int r = 0; r <= dataRow; ++r)
      y += grid->GetRowHeightPixels(r);
    return {x + grid->GetColWidthPixels(col) / 2, y + grid->GetRowHeightPixels(dataRow + 1) / 2};
  }
  // Makes (row, col) current with its editor open, as a key move does.
  void GoTo(int row, int col) {
    // The open edit has to end while the cursor still names its cell, or its text would go to the
    // new one. The result is ignored, so a test must not leave a text here that will be refused.
    // The key code 0 moves nothing and just opens the editor on the cell set above.
    grid->EndEdit(1, 0);
    func->m_currow = row;
    func->m_curcol = col;
    grid->OnKeyDown(0);
  }
  // Sends the press to the widget and the release to whatever has the focus afterwards, as on a
  // real keyboard. The press may close or replace the editor, so the release cannot simply go to
  // the same widget; the edit also acts on the release of Enter.
  void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyPress(w, key, mods);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyRelease(focus ? focus : w, key, mods);
  }
  // Runs the work that is queued during a key or click, so that the checks see its outcome.
  void Settle() { QCoreApplication::processEvents(); }

  TempFolder folder;
  EditDocument doc;
  Bridge bridge;
  std::unique_ptr<QMdiArea> area;
  CChildFrame* frame = nullptr;
  CZevGridCtrl* ctrl = nullptr;
  QLineEdit* next = nullptr;
  std::unique_ptr<CSysDataGrid> grid;
  CFuncFormat* func = nullptr;
};

// ---- typing rules -------------------------------------------------------------------------------

class EditRulesTest : public GridEditTest {
protected:
  // Section "Rules": one column per rule, twenty rows.
  void BuildRules() {
    CScreenSection& s = NewSection("Rules", 20);
    AddItem<CScreenItem>(s, "No.");
    // Adds one column and lets the caller set its rule. The trailing numbers below are the column
    // numbers that the case tables use, so a new rule belongs at the end. The columns share one
    // mapper key, as these tests look at the edit and not at what is stored.
    auto edit = [&](const std::function<void(CEditItem&)>& set) {
      CEditItem& item = AddItem<CEditItem>(s, "C", "", "K");
      set(item);
    };
    edit([](CEditItem&) {});                                // 1 no rules
    edit([](CEditItem& i) { i.m_maxLimit = 4u << 16; });    // 2 at most 4
    edit([](CEditItem& i) { i.m_minMax = Range(0, 15); });  // 3
    edit([](CEditItem& i) { i.m_minMax = Range(1, 8); });   // 4
    edit([](CEditItem& i) { i.m_minMax = Range(10, 99); }); // 5
    // Two digits up to 63: after "6" a 3 passes and a 4 does not, "7" takes no 0, and "12" takes
    // no third digit. A single 9 is fine.
    edit([](CEditItem& i) { i.m_options = OPT_NUM2; });     // 6
    // The rule depends on the row: in row 15 a '#' after the digits is refused, in row 16 "12#" is
    // accepted and nothing may follow it. Twenty rows are needed to reach both.
    edit([](CEditItem& i) { i.m_options = OPT_FLEXNO; });   // 7
    // Digits with a single '.': "1" takes one, "1.5" does not take another.
    edit([](CEditItem& i) { i.m_options = Mark(6); });      // 8
    edit([](CEditItem& i) { i.m_options = Mark(12); });     // 9
    // Accepts a capital C, but neither the small letter nor a digit.
    edit([](CEditItem& i) { i.m_options = Mark(10); });     // 10
    edit([](CEditItem& i) {                                 // 11 one '*'
      i.m_charLimitChar = '*';
      i.m_charLimit = 1;
    });
    edit([](CEditItem& i) { i.m_options = OPT_NUM1; }); // 12
    edit([](CEditItem& i) { i.m_options = Mark(1); });  // 13
    edit([](CEditItem& i) { i.m_inputRows = {0}; });    // 14
    edit([](CEditItem& i) {                             // 15 padded to 8 with F
      i.m_maxLimit = 8u << 16;
      i.m_addChar = 'F';
    });
    // With two mark bits set at once neither single rule applies, so even an 'x' passes.
    edit([](CEditItem& i) { i.m_options = Mark(6) | Mark(12); }); // 16 several bits
    Setup("Rules");
  }
  // Opens an edit with the given text on a cell. The cursor is set first because the rules look up
  // the item and the row through it. With selLen above 0 the text from sel on is selected;
  // otherwise the caret goes to sel, or to the end when sel is -1.
  CSysDataCellEdit& EditAt(int row, int col, const std::string& text, int sel = -1,
                           int selLen = 0) {
    func->m_currow = row;
    func->m_curcol = col;
    grid->CreateEdit(QRect(0, 0, 80, 20), text);
    grid->ShowOpenEditor();
    if (selLen > 0)
      grid->m_edit->setSelection(sel, selLen);
    else
      grid->m_edit->setCursorPosition(sel < 0 ? static_cast<int>(text.size()) : sel);
    return *grid->m_edit;
  }
};

// The filter judges the text as it would read after the key. In column 3 (0-15) "1" takes a 5 but
// not a 6. In column 5 (10-99) a first 5 passes although 5 is too small, because another digit may
// follow; "99" takes no 1, as 991 can no longer become valid. In column 4 (1-8) a 0 is refused at
// once. The lower limit is finally checked by CheckText.
TEST_F(EditRulesTest, FilterCharByTheItemsRules) {
  BuildRules();
  struct Case {
    int col, row;
    const char* text;
    int sel, selLen;
    char ch;
    int accept;
  } cases[] = {
      {1, 0, "", -1, 0, '~', 0},     {1, 0, "", -1, 0, '"', 1},    // the exchange's set decides
      {2, 0, "abcd", -1, 0, 'e', 0}, {2, 0, "abcd", 0, 4, 'e', 1}, // a full selection is replaced
      {2, 0, "abc", -1, 0, 'd', 1},  {3, 0, "1", -1, 0, '5', 1},    {3, 0, "1", -1, 0, '6', 0},
      {3, 0, "", -1, 0, 'a', 0},     {4, 0, "", -1, 0, '0', 0},     {4, 0, "", -1, 0, '8', 1},
      {4, 0, "", -1, 0, '9', 0},     {5, 0, "", -1, 0, '5', 1},     {5, 0, "99", -1, 0, '1', 0},
      {6, 0, "6", -1, 0, '3', 1},    {6, 0, "6", -1, 0, '4', 0},    {6, 0, "7", -1, 0, '0', 0},
      {6, 0, "12", -1, 0, '3', 0},   {6, 0, "", -1, 0, '9', 1},     {7, 15, "12", -1, 0, '3', 0},
      {7, 15, "1", -1, 0, '#', 0},   {7, 16, "12", -1, 0, '#', 1},  {7, 16, "12#", -1, 0, '4', 0},
      {8, 0, "1", -1, 0, '.', 1},    {8, 0, "1.5", -1, 0, '.', 0},  {9, 0, "12", -1, 0, ':', 1},
      {9, 0, "12:3", -1, 0, ':', 0}, {9, 0, "12:3", -1, 0, '0', 1}, {10, 0, "", -1, 0, 'C', 1},
      {10, 0, "", -1, 0, 'c', 0},    {10, 0, "", -1, 0, '1', 0},    {11, 0, "", -1, 0, '*', 1},
      {11, 0, "1*", -1, 0, '*', 0},  {11, 0, "12", -1, 0, '*', 1},  {12, 0, "", -1, 0, 'a', 0},
      {12, 0, "", -1, 0, '7', 1},    {13, 0, "", -1, 0, 's', 1},    {13, 0, "", -1, 0, 'x', 0},
      {16, 0, "", -1, 0, 'x', 1},
  };
  for (const Case& c : cases) {
    CSysDataCellEdit& edit = EditAt(c.row, c.col, c.text, c.sel, c.selLen);
    EXPECT_EQ(edit.FilterChar(c.ch), c.accept)
        << "column " << c.col << " row " << c.row << " text '" << c.text << "' + " << c.ch;
  }
}

// The same character can belong to one variant and not to another: 228 is in variant 2 but not in
// 0, and 163 is in 1 but not in 0.
TEST_F(EditRulesTest, ModelVariantsHoldTheirOwnCharacters) {
  struct Case {
    int variant;
    // Unsigned, so that 163 and 228 can be written as they are; the cast below turns them into the
    // char that the function takes, which may be signed.
    unsigned char ch;
    int in;
  } cases[] = {{0, '@', 1}, {0, 228, 0}, {2, 228, 1}, {2, '<', 0}, {1, 163, 1},  {0, 163, 0},
               {1, '>', 1}, {0, '"', 0}, {0, '_', 0}, {0, '~', 0}, {0, '\\', 0}, {0, 'z', 1},
               {2, '?', 1}, {2, ' ', 1}, {0, '[', 0}, {0, '|', 0}};
  for (const Case& c : cases)
    EXPECT_EQ(IsModelVariantChar(c.variant, static_cast<char>(c.ch)), c.in)
        << c.variant << " " << int(c.ch);
}

// The check at the end of an edit catches what the filter had to let through: a 5 in the 10-99
// column is out of range now. "7:5" becomes "07:05", and "123" is filled up to eight characters as
// "123FFFFF". An empty text is not padded and passes, except in a time column and in an input row.
// A refused text is left exactly as typed, so that the user can correct it.
TEST_F(EditRulesTest, CheckTextGivesTheMessageAndNormalises) {
  BuildRules();
  struct Case {
    int col, row;
    const char* text;
    int code;
    const char* after;
  } cases[] = {
      {9, 0, "7:5", 0, "07:05"},   {9, 0, "24:00", 21003, "24:00"},
      {9, 0, "930", 21003, "930"}, {9, 0, "", 21003, ""},
      {5, 0, "5", 21002, "5"},     {5, 0, "", 0, ""},
      {5, 0, "50", 0, "50"},       {14, 0, "", 21001, ""},
      {14, 1, "", 0, ""},          {15, 0, "123", 0, "123FFFFF"},
      {15, 0, "", 0, ""},          {1, 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    CSysDataCellEdit& edit = EditAt(c.row, c.col, c.text);
    EXPECT_EQ(edit.CheckText(), c.code) << c.col << " '" << c.text << "'";
    EXPECT_EQ(edit.text().toStdString(), c.after) << c.col << " '" << c.text << "'";
  }
}

TEST_F(EditRulesTest, TypedAndPastedTextObeyTheSameRules) {
  BuildRules();
  // Typing: refused keys beep and leave the text; backspace always works.
  CSysDataCellEdit& digits = EditAt(0, 12, "");
  // Of the three keys the filter refuses the 'a' alone, which gives one beep and leaves "12".
  digits.setFocus();
  QTest::keyClicks(&digits, "1a2");
  EXPECT_EQ(digits.text(), "12");
  EXPECT_EQ(bridge.beeps, 1);
  QTest::keyClick(&digits, Qt::Key_Backspace);
  EXPECT_EQ(digits.text(), "1");
  // Paste is one edit: a text with any refused character is refused whole, with one beep and
  // the grid's message, and the text stays as it was; one that passes goes in whole.
  bridge.beeps = 0;
  bridge.messages.clear();
  QApplication::clipboard()->setText("9x8y7");
  QTest::keyClick(&digits, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(digits.text(), "1");
  EXPECT_EQ(bridge.beeps, 1);
  EXPECT_EQ(bridge.messages, std::vector<std::string>{"Out of range."});
  QApplication::clipboard()->setText("987");
  QTest::keyClick(&digits, Qt::Key_V, Qt::ControlModifier);
  // The caret stood behind the "1", so the pasted digits follow it.
  EXPECT_EQ(digits.text(), "1987");
  EXPECT_EQ(bridge.messages.size(), 1u);
  // The maximum length holds for pasted text too: a paste that would pass it is refused.
  CSysDataCellEdit& four = EditAt(0, 2, "ab");
  four.setFocus();
  // "ab" and "cdef" would make six characters where four are allowed. The paste is refused whole
  // and not cut to fit, while "cd" just fills the cell.
  QApplication::clipboard()->setText("cdef");
  QTest::keyClick(&four, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(four.text(), "ab");
  QApplication::clipboard()->setText("cd");
  QTest::keyClick(&four, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(four.text(), "abcd");
  // Composed text goes in under the rules as well.
  CSysDataCellEdit& range = EditAt(0, 3, "");
  QInputMethodEvent composed;
  // Unlike a paste, composed text is judged character by character: the 1 goes in, z is refused,
  // and the 6 is refused because it would make 16. What has passed stays.
  composed.setCommitString("1z6");
  QCoreApplication::sendEvent(&range, &composed);
  EXPECT_EQ(range.text(), "1"); // z is no digit, 16 is out of range
}

TEST_F(EditRulesTest, MoveKeysMoveTheCaretAndDeleteClearsRuledCells) {
  BuildRules();
  CSysDataCellEdit& edit = EditAt(0, 1, "abcd", 2);
  // The caret goes from 2 to 1. Right with selection then marks "b" between 1 and 2, and Left with
  // selection extends that mark at its left end to "ab" instead of shrinking it back.
  edit.OnMoveKey(CELL_VK_LEFT, false);
  EXPECT_EQ(edit.cursorPosition(), 1);
  edit.OnMoveKey(CELL_VK_RIGHT, true);
  EXPECT_EQ(edit.selectedText(), "b");
  edit.OnMoveKey(CELL_VK_LEFT, true);
  EXPECT_EQ(edit.selectedText(), "ab");
  edit.OnMoveKey(CELL_VK_DELETE, false); // no rules: nothing
  EXPECT_EQ(edit.text(), "abcd");
  CSysDataCellEdit& ranged = EditAt(0, 3, "12");
  // In a cell with a rule, Delete clears the whole text wherever the caret is; here it stands at
  // the end.
  ranged.OnMoveKey(CELL_VK_DELETE, false);
  EXPECT_EQ(ranged.text(), "");
}

// ---- keys and the end of edit -------------------------------------------------------------------

TEST_F(GridEditTest, EnterStoresAtOnceAndReopensOnTheSameCell) {
  BuildEd();
  Setup("Ed");
  // Setup has already opened the editor on the first input cell, row 0 and column 1.
  ASSERT_TRUE(grid->m_edit);
  grid->m_edit->setText("Zed");
  // The edit stores on the release of Enter, which Key sends after the press.
  Key(grid->m_edit, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Name(0), "Zed");
  EXPECT_EQ(Cell(0, 1), "Zed");
  EXPECT_EQ(Cursor(), std::make_pair(0, 1));
  // The editor must be open again, and with the stored text, because the next key of the user goes
  // into it.
  ASSERT_TRUE(grid->m_edit);
  EXPECT_TRUE(grid->m_edit->isVisible());
  EXPECT_EQ(grid->m_edit->text(), "Zed");
  EXPECT_EQ(frame->m_bModified, 1);
  EXPECT_TRUE(bridge.messages.empty());
}

TEST_F(GridEditTest, TabShiftTabAndArrowsMoveTheCursor) {
  BuildEd();
  Setup("Ed");
  // The steps run on from one another: each starts in the cell where the one before ended, so
  // their order is part of the test.
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::pair<int, int> to;
  } steps[] = {
      {Qt::Key_Tab, Qt::NoModifier, {0, 2}},  {Qt::Key_Backtab, Qt::ShiftModifier, {0, 1}},
      {Qt::Key_Down, Qt::NoModifier, {1, 1}}, {Qt::Key_Right, Qt::NoModifier, {1, 1}},
      {Qt::Key_Up, Qt::NoModifier, {0, 1}},   {Qt::Key_Tab, Qt::NoModifier, {0, 2}},
  };
  for (const Step& st : steps) {
    ASSERT_TRUE(grid->m_edit) << st.key;
    Key(grid->m_edit, st.key, st.mods);
    Settle();
    EXPECT_EQ(Cursor(), st.to) << st.key;
  }
  // Right in the edit moved its caret, not the cursor.
  EXPECT_TRUE(bridge.messages.empty());
  // From the grid itself the arrows move too.
  Key(ctrl, Qt::Key_Right);
  // The steps ended in column 2, so Right leads to the check box column and Left back again.
  EXPECT_EQ(Cursor(), std::make_pair(0, 3));
  Key(ctrl, Qt::Key_Left);
  EXPECT_EQ(Cursor(), std::make_pair(0, 2));
  // Home and End beep and stay.
  const int beeps = bridge.beeps;
  Key(ctrl, Qt::Key_Home);
  EXPECT_EQ(bridge.beeps, beeps + 1);
  EXPECT_EQ(Cursor(), std::make_pair(0, 2));
}

TEST_F(GridEditTest, TabLeavesTheGridOnlyAtItsEnds) {
  BuildEd();
  Setup("Ed");
  // Shift+Tab at row 0, column 1 ends the edit and passes on to the form.
  QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  // False means that the key was not used up and goes on to the form, which moves the focus to its
  // next control; true means that the grid has handled it.
  EXPECT_FALSE(grid->PreTranslateMessage(&backtab, grid->m_edit));
  EXPECT_EQ(Cursor(), std::make_pair(0, 1));
  EXPECT_FALSE(grid->m_edit);
  GoTo(3, 4); // the list of the last row
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  EXPECT_TRUE(grid->PreTranslateMessage(&tab, ctrl));
  EXPECT_EQ(Cursor(), std::make_pair(3, 5));
  ASSERT_TRUE(grid->m_edit);
  // The same key that moved from column 4 to column 5 is passed on here, because no cell follows
  // row 3, column 5. The cursor stays where it is.
  EXPECT_FALSE(grid->PreTranslateMessage(&tab, grid->m_edit)); // the last cell
  EXPECT_EQ(Cursor(), std::make_pair(3, 5));
  // Through the real key path the focus leaves the grid.
  GoTo(3, 5);
  Key(grid->m_edit, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), ctrl);
  EXPECT_FALSE(grid->m_edit);
}

TEST_F(GridEditTest, TypingInTheGridGoesIntoTheOpenEdit) {
  BuildEd();
  Setup("Ed");
  // The caret goes behind "Ann", so the letter typed into the grid has to arrive at the end of the
  // text, and the focus has to follow it into the edit.
  grid->m_edit->setCursorPosition(3);
  Key(ctrl, Qt::Key_X);
  ASSERT_TRUE(grid->m_edit);
  EXPECT_EQ(grid->m_edit->text(), "Annx");
  EXPECT_EQ(QApplication::focusWidget(), grid->m_edit.data());
}

TEST_F(GridEditTest, AnUnchangedValueWritesNothing) {
  BuildEd();
  Setup("Ed");
  GoTo(1, 2);
  Key(grid->m_edit, Qt::Key_Tab);
  EXPECT_EQ(Cursor(), std::make_pair(1, 3));
  // Leaving the cell with the text it was opened with must not reach the mapper, or just tabbing
  // through a screen would mark the form as modified.
  EXPECT_TRUE(doc.sets.empty());
  EXPECT_EQ(frame->m_bModified, 0);
  // The editor now open is the check box of column 3. Ending it without a change counts as
  // success, which lets callers go on.
  EXPECT_EQ(grid->EndEdit(1, 0), 1);
}

// The four ways out of a cell all meet the 16 that is not in 0-15, and none may move the cursor or
// store. They differ in what follows: Tab closes the edit, shows the message at once and puts the
// stored "1" back, while Down, a click and Enter beep, keep the edit open and select the bad text.
TEST_F(GridEditTest, TheEditsOwnCheckRefusesEveryMove) {
  BuildEd();
  Setup("Ed");
  enum Input { Tab, Down, Click, Enter };
  struct Case {
    Input input;
    bool message;  // 21002 shown at once
    bool editOpen; // the edit stays with its text selected
  } cases[] = {{Tab, true, false}, {Down, false, true}, {Click, false, true}, {Enter, false, true}};
  for (const Case& c : cases) {
    // GoTo ends the open edit first. With the refused "16" still in it that would be refused
    // again, and would add its own beep and message.
    if (grid->m_edit) // the refused text of the last case goes
      grid->m_edit->setText(QString::fromStdString(grid->m_textBeforeEdit));
    GoTo(1, 2);
    ASSERT_TRUE(grid->m_edit) << c.input;
    bridge.messages.clear();
    bridge.beeps = 0;
    grid->m_edit->setText("16"); // out of 0-15
    switch (c.input) {
    case Tab:
      Key(grid->m_edit, Qt::Key_Tab);
      break;
    case Down:
      Key(grid->m_edit, Qt::Key_Down);
      break;
    case Click:
      QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, CellCenter(2, 1));
      break;
    case Enter:
      Key(grid->m_edit, Qt::Key_Return);
      break;
    }
    Settle();
    EXPECT_EQ(Cursor(), std::make_pair(1, 2)) << c.input;
    // At least one beep, as the way through focus changes may ask the edit more than once.
    EXPECT_GE(bridge.beeps, 1) << c.input;
    EXPECT_EQ(bridge.messages,
              c.message ? std::vector<std::string>{"Out of range."} : std::vector<std::string>{})
        << c.input;
    EXPECT_EQ(static_cast<bool>(grid->m_edit), c.editOpen) << c.input;
    if (c.editOpen) {
      EXPECT_EQ(grid->m_edit->selectedText(), "16") << c.input;
    } else {
      EXPECT_EQ(Cell(1, 2), "1") << c.input; // the stored value again
    }
    EXPECT_TRUE(doc.sets.empty()) << c.input;
  }
  // Enter's refusal makes the edit ignore the Enter release: nothing is stored.
  EXPECT_EQ(grid->m_skipEnter, 0);
}

TEST_F(GridEditTest, ARefusalWhileTheEditStaysOpenIsShownTenMillisecondsLater) {
  BuildEd();
  // Here the document refuses and not the edit: "9" lies within 0-15, so it passes the edit's own
  // check and fails only when it is stored.
  doc.refusals["Num"] = 20005;
  Setup("Ed");
  GoTo(1, 2);
  grid->m_edit->setText("9");
  grid->m_edit->setFocus();
  // Only the release is sent, as that is what makes the edit ask for a store; the edit stays open
  // meanwhile.
  QTest::keyRelease(grid->m_edit, Qt::Key_Return); // the edit asks for a store
  Settle();
  ASSERT_EQ(doc.sets.size(), 1u);
  EXPECT_EQ(doc.sets[0], (FakeDocument::Set{"Num", 1, "9"}));
  EXPECT_TRUE(bridge.messages.empty()); // not yet
  // The message waits for a timer, so the box does not come up while the edit is still handling
  // its key. Until then the recorded set is the sole sign of the attempt.
  EXPECT_TRUE(grid->IsTimerSet(TIMER_REFUSAL));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !bridge.messages.empty(); }, 10000));
  EXPECT_EQ(bridge.messages, std::vector<std::string>{"Refused."});
  ASSERT_FALSE(bridge.icons.empty());
  EXPECT_EQ(bridge.icons.back(), MsgIcon::Exclamation);
  ASSERT_TRUE(grid->m_edit);
  // After the refusal the edit, the cell and the remembered text all hold the stored value again.
  // If the remembered text kept the "9", a second try with "9" would pass as unchanged.
  EXPECT_EQ(grid->m_edit->text(), "1");
  EXPECT_EQ(Cell(1, 2), "1");
  EXPECT_EQ(grid->m_textBeforeEdit, "1");
  EXPECT_EQ(frame->m_bModified, 0);
}

TEST_F(GridEditTest, ARefusalThatClosesTheEditIsShownAtOnce) {
  BuildEd();
  doc.refusals["Num"] = 20005;
  Setup("Ed");
  GoTo(1, 2);
  grid->m_edit->setText("9");
  // Tab closes the edit, so the message need not wait for the timer. The cursor stays on the
  // refused cell all the same.
  Key(grid->m_edit, Qt::Key_Tab);
  EXPECT_EQ(bridge.messages, std::vector<std::string>{"Refused."});
  EXPECT_EQ(Cursor(), std::make_pair(1, 2));
  EXPECT_EQ(Cell(1, 2), "1");
  EXPECT_EQ(frame->m_bModified, 0);
  // A form asking to end the edit hears of the refusal.
  GoTo(1, 2);
  grid->m_edit->setText("7");
  // The 0 tells the caller that the value was refused and that it should not go on with what it
  // wanted to do; the edit is closed nonetheless.
  EXPECT_EQ(grid->EndEdit(1, 0), 0);
  EXPECT_FALSE(grid->m_edit);
}

TEST_F(GridEditTest, TheDebugSwitchAcceptsRefusedValuesSilently) {
  BuildEd();
  doc.refusals["Num"] = 20005;
  // Written before Setup, so that the switch is in the profile when the grid is set up.
  zb::profile().writeInt("Systemdata", "SystemdataDebug", 1);
  Setup("Ed");
  GoTo(1, 2);
  grid->m_edit->setText("9");
  Key(grid->m_edit, Qt::Key_Tab);
  EXPECT_TRUE(bridge.messages.empty());
  EXPECT_EQ(Cursor(), std::make_pair(1, 3));
  EXPECT_EQ(Cell(1, 2), "9");
  // The switch only silences the refusal: the cell shows "9" and the cursor moves on, but the
  // document keeps "1".
  EXPECT_EQ(doc.mapperTexts[std::make_pair(std::string("Num"), 1)], "1");
}

TEST_F(GridEditTest, TheNormalisedTimeIsWhatGetsStored) {
  BuildEd();
  Setup("Ed");
  GoTo(2, 5);
  ASSERT_TRUE(grid->m_edit);
  // The check rewrites the edit's text before the value is taken, so the mapper and the cell get
  // "07:05" and never the typed form.
  grid->m_edit->setText("7:5");
  EXPECT_EQ(grid->EndEdit(1, 0), 1);
  EXPECT_EQ(doc.mapperTexts[std::make_pair(std::string("Time"), 2)], "07:05");
  EXPECT_EQ(Cell(2, 5), "07:05");
}

// ---- check boxes and lists ----------------------------------------------------------------------

TEST_F(GridEditTest, CheckClicksStoreAtOnce) {
  BuildEd();
  Setup("Ed");
  // One click does both: it moves the cursor to the cell and toggles the box, and the store does
  // not wait for the edit to end.
  QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, CellCenter(0, 3));
  EXPECT_EQ(Cursor(), std::make_pair(0, 3));
  EXPECT_EQ(Pict(0, 3), CSysDataGrid::Picture(PICT_CHECKED));
  EXPECT_EQ(Word(kWord, 0), 1);
  EXPECT_EQ(frame->m_bModified, 1);
  ASSERT_TRUE(grid->m_check);
  EXPECT_TRUE(grid->m_check->isVisible());
  // The second press of a double click is not another click.
  QTest::mouseDClick(ctrl, Qt::LeftButton, Qt::NoModifier, CellCenter(0, 3) + QPoint(10, 0));
  EXPECT_EQ(Word(kWord, 0), 1);
  // The second click lands on the box itself.
  QTest::mouseClick(grid->m_check, Qt::LeftButton);
  EXPECT_EQ(Pict(0, 3), CSysDataGrid::Picture(PICT_UNCHECKED));
  EXPECT_EQ(Word(kWord, 0), 0);
  // The remembered text follows every stored toggle; otherwise the next change would be compared
  // with an outdated state.
  EXPECT_EQ(grid->m_textBeforeEdit, "0");
}

TEST_F(GridEditTest, ARefusedCheckPutsTheOldStateBack) {
  CScreenSection& s = NewSection("Chk", 2);
  AddItem<CScreenItem>(s, "No.");
  AddItem<CEditItem>(s, "A", "", "A");
  AddItem<CCheckItem>(s, "On", "", "Chk");
  doc.mapperTexts[{"Chk", 0}] = "0";
  doc.mapperTexts[{"Chk", 1}] = "0";
  doc.refusals["Chk"] = 20005;
  Setup("Chk");
  // The click toggles the box first and then tries to store. On the refusal the picture in the
  // cell and the box over it both have to go back, or the screen would show a state that the
  // document does not hold.
  QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, CellCenter(0, 2));
  EXPECT_EQ(bridge.messages, std::vector<std::string>{"Refused."});
  EXPECT_EQ(Pict(0, 2), CSysDataGrid::Picture(PICT_UNCHECKED));
  ASSERT_TRUE(grid->m_check);
  EXPECT_FALSE(grid->m_check->isChecked());
  EXPECT_EQ(frame->m_bModified, 0);
}

TEST_F(GridEditTest, ListChoicesStoreThroughTheirItem) {
  BuildEd();
  Setup("Ed");
  QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, CellCenter(1, 4));
  EXPECT_EQ(Cursor(), std::make_pair(1, 4));
  ASSERT_TRUE(grid->m_combo);
  EXPECT_TRUE(grid->m_combo->isVisible());
  EXPECT_EQ(grid->m_combo->currentText(), "Off");
  Key(grid->m_combo, Qt::Key_Down);
  Settle();
  EXPECT_EQ(grid->m_combo->currentText(), "On");
  EXPECT_EQ(Cell(1, 4), "On");
  // The cell shows the caption while the item stores its value: "On" is 1 and "Auto" is 2.
  EXPECT_EQ(Word(kLimit, 1), 1);
  EXPECT_EQ(frame->m_bModified, 1);
  Key(grid->m_combo, Qt::Key_Down);
  // The second Down finds no further entry, so the value stays 2 and does not wrap round to "Off".
  Key(grid->m_combo, Qt::Key_Down); // stays on the last entry
  Settle();
  EXPECT_EQ(grid->m_combo->currentText(), "Auto");
  EXPECT_EQ(Word(kLimit, 1), 2);
  Key(grid->m_combo, Qt::Key_Up);
  Settle();
  EXPECT_EQ(Word(kLimit, 1), 1);
  // Enter released in the list closes it; the editor reopens 50 ms later.
  QTest::keyRelease(grid->m_combo, Qt::Key_Return);
  EXPECT_FALSE(grid->m_combo);
  // The list is reopened by a timer and not within the key event, which still belongs to the list
  // being closed.
  EXPECT_TRUE(grid->IsTimerSet(TIMER_COMBOCLOSED));
  ASSERT_TRUE(QTest::qWaitFor([this] { return grid->m_combo != nullptr; }, 10000));
  EXPECT_TRUE(grid->m_combo->isVisible());
  EXPECT_EQ(grid->m_combo->currentText(), "On");
}

TEST_F(GridEditTest, EnterInAnEditableListStoresWhatWasTyped) {
  CScreenSection& s = NewSection("Typed", 2);
  AddItem<CScreenItem>(s, "No.");
  CComboItem& list = AddItem<CComboItem>(s, "Mode", "", "Mode");
  list.m_options = OPT_EDITABLE_DROPDOWN;
  list.m_list = {{"10", 10}, {"20", 20}};
  doc.mapperTexts[{"Mode", 0}] = "10";
  Setup("Typed");
  ASSERT_TRUE(grid->m_combo);
  QLineEdit* field = grid->m_combo->lineEdit();
  ASSERT_TRUE(field);
  field->setFocus();
  field->selectAll();
  // Typing replaces the selected "10" and shows in the cell at once, but the document hears
  // nothing until Enter, so a half-typed value is not stored.
  QTest::keyClicks(field, "20");
  EXPECT_EQ(Cell(0, 1), "20"); // typing goes into the cell at once
  EXPECT_TRUE(doc.sets.empty());
  Key(field, Qt::Key_Return);
  Settle();
  ASSERT_EQ(doc.sets.size(), 1u);
  EXPECT_EQ(doc.sets[0], (FakeDocument::Set{"Mode", 0, "20"}));
  EXPECT_EQ(frame->m_bModified, 1);
  EXPECT_TRUE(grid->m_combo); // the list stays
  // The list stays open over the cell while the focus returns to the grid, where the arrow keys
  // move the cursor again.
  EXPECT_EQ(QApplication::focusWidget(), ctrl);
}

TEST_F(GridEditTest, ARefusedListChoiceSelectsThePreviousEntryAgain) {
  CScreenSection& s = NewSection("Lst", 2);
  AddItem<CScreenItem>(s, "No.");
  CComboItem& mode = AddItem<CComboItem>(s, "Mode", "", "Mode");
  mode.m_list = {{"Off", 0}, {"On", 1}};
  doc.mapperTexts[{"Mode", 0}] = "0";
  doc.refusals["Mode"] = 20005;
  Setup("Lst");
  ASSERT_TRUE(grid->m_combo);
  // Down chooses "On", which is refused. The list must select "Off" again by itself, without that
  // selection counting as another choice to store.
  Key(grid->m_combo, Qt::Key_Down);
  Settle();
  EXPECT_EQ(bridge.messages, std::vector<std::string>{"Refused."});
  ASSERT_TRUE(grid->m_combo);
  EXPECT_EQ(grid->m_combo->currentText(), "Off");
  EXPECT_EQ(Cell(0, 1), "Off");
}

// ---- dependent cells ----------------------------------------------------------------------------

TEST_F(GridEditTest, TextInACellDisablesItsListedColumns) {
  CScreenSection& s = NewSection("Dis", 2);
  AddItem<CScreenItem>(s, "No.");
  // The numbers in this list are columns, in spite of the name: a text in A switches off column 2
  // of the same row.
  AddItem<CEditItem>(s, "A", "", "A").m_onStrDisableRows = {2};
  AddItem<CEditItem>(s, "B", "", "B");
  for (int r = 0; r < 2; ++r) {
    doc.mapperTexts[{"A", r}] = "";
    doc.mapperTexts[{"B", r}] = "b" + std::to_string(r);
  }
  Setup("Dis");
  grid->m_edit->setText("x");
  EXPECT_EQ(grid->EndEdit(1, 0), 1);
  EXPECT_EQ(Cell(0, 2), kNoValueCellText);
  EXPECT_TRUE(s.m_items[2]->IsRowDisabled(0));
  // Disabled and gray are kept for single rows of the item, so row 1 stays usable while row 0 is
  // off.
  EXPECT_TRUE(s.m_items[2]->IsRowGray(0));
  EXPECT_FALSE(s.m_items[2]->IsRowDisabled(1));
  GoTo(0, 1);
  grid->m_edit->setText("");
  EXPECT_EQ(grid->EndEdit(1, 0), 1);
  // Emptying A gives the cell its value back by reading it again; the text it had was replaced by
  // the no-value text in between.
  EXPECT_EQ(Cell(0, 2), "b0");
  EXPECT_FALSE(s.m_items[2]->IsRowDisabled(0));
  EXPECT_FALSE(s.m_items[2]->IsRowGray(0));
  // Grid row 1 is data row 0. Colour 0 shows that the gray has gone from the cell as well as from
  // the item.
  grid->SetRow(1);
  grid->SetCol(2);
  EXPECT_EQ(grid->GetCellForeColor(), 0u);
}

TEST_F(GridEditTest, AnAcceptedValueRereadsTheCellsThatDependOnIt) {
  CScreenSection& s = NewSection("Dep", 2);
  AddItem<CScreenItem>(s, "No.");
  CEditItem& a = AddItem<CEditItem>(s, "A", "", "A");
  // An accepted value in A makes the grid read columns 2 and 3 of that row again.
  a.m_reloadItemRows = {2, 3};
  AddItem<CEditItem>(s, "B", "", "B");
  AddItem<CEditItem>(s, "T", "", "tamcod");
  CEditItem& key = AddItem<CEditItem>(s, "K", "", "K");
  key.m_reloadAllRows = 4; // its own column holds the key
  key.m_reloadKeys = {"ALL"};
  for (int r = 0; r < 2; ++r) {
    doc.mapperTexts[{"A", r}] = "a";
    doc.mapperTexts[{"B", r}] = "b";
    doc.mapperTexts[{"tamcod", r}] = "";
    doc.mapperTexts[{"K", r}] = "";
  }
  // The user types the label and the reload list holds the key: "All" stands for "ALL" in this
  // section and so starts the full reload.
  doc.labels[{"Dep", "ALL"}] = "All";
  Setup("Dep");
  // The tamcod column does not show its raw text: an empty one reads as "Cleared", and "5" later
  // as "Set[5]".
  EXPECT_EQ(Cell(0, 3), "Cleared");
  // What the exchange side made of the new value shows in the listed columns of the row.
  doc.mapperTexts[{"B", 0}] = "b2";
  doc.mapperTexts[{"tamcod", 0}] = "5";
  doc.mapperTexts[{"B", 1}] = "b3";
  grid->m_edit->setText("x");
  EXPECT_EQ(grid->EndEdit(1, 0), 1);
  EXPECT_EQ(Cell(0, 2), "b2");
  EXPECT_EQ(Cell(0, 3), "Set[5]");
  EXPECT_EQ(Cell(1, 2), "b"); // other rows only with a reload-all
  // A key value that names the entry's key reloads every cell.
  GoTo(0, 4);
  grid->m_edit->setText("All");
  EXPECT_EQ(grid->EndEdit(1, 0), 1);
  // The "b3" has waited in the document since the first part. It shows now because this reload
  // goes over all rows and not just the edited one.
  EXPECT_EQ(Cell(1, 2), "b3");
  // An unnamed value does not.
  doc.mapperTexts[{"B", 1}] = "b4";
  GoTo(0, 4);
  grid->m_edit->setText("None");
  EXPECT_EQ(grid->EndEdit(1, 0), 1);
  EXPECT_EQ(Cell(1, 2), "b3");
}

TEST_F(GridEditTest, ACellButtonWritesItsValue) {
  CScreenSection& s = NewSection("Btn", 2);
  AddItem<CScreenItem>(s, "No.");
  CButtonItem& button = AddItem<CButtonItem>(s, "Clear", "", "Code");
  button.m_buttonStr = "Clear";
  // The grid turns the "-1" into an empty text before it reaches the mapper, as the recorded set
  // below shows.
  button.m_value = "-1"; // the empty value
  button.m_reloadItemRows = {2};
  AddItem<CEditItem>(s, "Code", "", "Code");
  doc.mapperTexts[{"Code", 0}] = "1234";
  Setup("Btn");
  ASSERT_TRUE(grid->m_button);
  EXPECT_EQ(Cell(0, 2), "1234");
  QTest::mouseClick(grid->m_button, Qt::LeftButton);
  ASSERT_FALSE(doc.sets.empty());
  EXPECT_EQ(doc.sets.back(), (FakeDocument::Set{"Code", 0, ""}));
  EXPECT_EQ(Cell(0, 2), "");
  EXPECT_EQ(frame->m_bModified, 1);
  // The value waits here while the button's click is being stored. It must be gone afterwards, or
  // a later store could pick it up.
  EXPECT_TRUE(grid->m_pendingValue.empty());
}

// ---- wheel, scroll keys, size -------------------------------------------------------------------

class GridScrollTest : public GridEditTest {
protected:
  // Forty rows are more than the control can show, so there is something to scroll. Column A holds
  // "a" and the row number, which lets the checks tell which row the editor belongs to.
  void BuildLong() {
    CScreenSection& s = NewSection("Long", 40);
    AddItem<CScreenItem>(s, "No.");
    AddItem<CEditItem>(s, "A", "", "A");
    AddItem<CEditItem>(s, "B", "", "B");
    for (int r = 0; r < 40; ++r)
      doc.mapperTexts[{"A", r}] = "a" + std::to_string(r);
    Setup("Long");
  }
  // The delta is in Qt's wheel units, 120 for one notch; a negative one scrolls down. The queued
  // events run afterwards, as the editor is placed again in them.
  void Wheel(int delta) {
    QWheelEvent e(QPointF(50, 100), ctrl->mapToGlobal(QPointF(50, 100)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(ctrl, &e);
    Settle();
  }
  // The edit lies over the current cell.
  void ExpectEditPlaced() {
    // A failed assertion leaves only this helper and not the test that calls it.
    ASSERT_TRUE(grid->m_edit);
    EXPECT_TRUE(grid->m_edit->isVisible());
    EXPECT_EQ(grid->m_edit->geometry().top(), func->m_editrect.top);
    CCellRect row;
    grid->GetDataRowRect(func->m_currow, row);
    // The editor sits two pixels below the top edge of its row. The text check after it holds for
    // column 1 only, so the cursor must be there.
    EXPECT_EQ(func->m_editrect.top, row.top + 2);
    EXPECT_EQ(grid->m_edit->text().toStdString(), "a" + std::to_string(func->m_currow));
  }
};

TEST_F(GridScrollTest, TheWheelScrollsByLinesAndKeepsTheEditorPlaced) {
  BuildLong();
  ASSERT_EQ(grid->GetTopRow(), 1);
  Wheel(60); // less than a notch
  EXPECT_EQ(grid->GetTopRow(), 1);
  // The half notch before this is not carried over against it: one full notch down still moves a
  // whole line.
  Wheel(-120);
  EXPECT_EQ(grid->GetTopRow(), 2);
  Wheel(-360);
  // Three notches take the top from 2 to 5. Top rows count the header, so grid row 5 is data row
  // 4, the one expected as current.
  EXPECT_EQ(grid->GetTopRow(), 5);
  // Row 0 went out of view: the first visible row became current.
  EXPECT_EQ(func->m_currow, 4);
  ExpectEditPlaced();
  Wheel(120);
  EXPECT_EQ(grid->GetTopRow(), 4);
  EXPECT_EQ(func->m_currow, 4); // still visible: it stays current
  ExpectEditPlaced();
}

TEST_F(GridScrollTest, PageKeysScrollAPageAndAWheelOverTheEditToo) {
  BuildLong();
  Key(ctrl, Qt::Key_PageDown);
  Settle();
  const int top = grid->GetTopRow();
  // More than what the wheel test reached, without fixing the page size, which depends on the row
  // height.
  EXPECT_GT(top, 5);
  EXPECT_EQ(func->m_currow, top - 1);
  ExpectEditPlaced();
  grid->m_edit->setFocus();
  // This event goes to the edit and not to the grid, as it does when the pointer is over the
  // editor. It still has to scroll the grid by one line, and the current row, which was the
  // topmost, moves on with it.
  QWheelEvent e(QPointF(5, 5), grid->m_edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(grid->m_edit, &e);
  Settle();
  EXPECT_EQ(grid->GetTopRow(), top + 1);
  ExpectEditPlaced();
}

TEST_F(GridScrollTest, AHorizontalScrollKeepsTheEditorOnAVisibleColumn) {
  CScreenSection& s = NewSection("Wide", 3);
  AddItem<CScreenItem>(s, "No.");
  for (int c = 1; c < 12; ++c) // wide columns: the grid scrolls sideways
    AddItem<CEditItem>(s, "C" + std::to_string(c), "", "W").m_maxLimit = 10u << 16;
  Setup("Wide");
  ASSERT_EQ(Cursor(), std::make_pair(0, 1));
  // A scroll comes as a line step followed by an end notice, and the editor is checked after both.
  ASSERT_TRUE(grid->OnHScroll(SCROLL_LINEDOWN, 0));
  ASSERT_TRUE(grid->OnHScroll(SCROLL_END, 0));
  // Column 0 with the row captions does not scroll, so the left column starts at 1 and one step
  // makes it 2.
  EXPECT_EQ(grid->GetLeftCol(), 2);
  // Column 1 went out of view: the first visible column became current.
  EXPECT_EQ(Cursor(), std::make_pair(0, 2));
  ASSERT_TRUE(grid->m_edit);
  EXPECT_TRUE(grid->m_edit->isVisible());
  // Column 2 now follows the caption column directly, and the editor keeps the same inset of two
  // pixels as it does from the top.
  EXPECT_EQ(grid->m_edit->geometry().left(), grid->GetColWidthPixels(0) + 2);
}

TEST_F(GridScrollTest, AScrollThatTheEditRefusesDoesNotHappen) {
  BuildLong();
  doc.refusals["A"] = 20005;
  // The scroll ends the edit before it moves anything. Since the store is refused, the call
  // returns false and the top row stays, so the user sees the cell that the message is about.
  grid->m_edit->setText("changed");
  EXPECT_FALSE(grid->OnVScroll(SCROLL_LINEDOWN, 0));
  EXPECT_EQ(grid->GetTopRow(), 1);
  EXPECT_EQ(bridge.messages, std::vector<std::string>{"Refused."});
}

TEST_F(GridScrollTest, ASizeChangeRePlacesTheEditorLater) {
  BuildLong();
  GoTo(3, 2);
  ctrl->resize(500, 260);
  // Resizing only arms the two timers. The editor is placed when they have run, so a window being
  // dragged does not rebuild it at every step.
  EXPECT_TRUE(grid->IsTimerSet(TIMER_REPLACE));
  EXPECT_TRUE(grid->IsTimerSet(TIMER_HEADERS));
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return !grid->IsTimerSet(TIMER_REPLACE) && !grid->IsTimerSet(TIMER_HEADERS); },
      10000));
  // A later placement must not move the cursor: row 3 still fits the smaller control.
  EXPECT_EQ(Cursor(), std::make_pair(3, 2));
  ASSERT_TRUE(grid->m_edit);
  EXPECT_TRUE(grid->m_edit->isVisible());
}

// ---- clicks that do nothing ---------------------------------------------------------------------

TEST_F(GridEditTest, ClicksBesideTheCellsDoNothing) {
  BuildEd();
  Setup("Ed");
  GoTo(1, 2);
  // One point lies in the caption column, at the height of a data row; the other is inside the
  // control but below the last of the four rows.
  const QPoint caption(5, CellCenter(2, 1).y());
  const QPoint below(CellCenter(0, 1).x(), 250);
  for (QPoint p : {caption, below}) {
    QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(Cursor(), std::make_pair(1, 2));
    ASSERT_TRUE(grid->m_edit);
  }
  // A click on another cell moves there.
  QTest::mouseClick(ctrl, Qt::LeftButton, Qt::NoModifier, CellCenter(2, 1));
  // The open edit held its original text, so it could end without objection and the click opened
  // the editor on the new cell.
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
  ASSERT_TRUE(grid->m_edit);
  EXPECT_EQ(grid->m_edit->text(), "Cid");
}

// The frame knows the grid only through two callbacks, one asking whether an editor is open and
// one ending it. A 0 from the second means that the value was refused, so the frame can stay open.
// The editor is closed even then, and asking again finds none.
TEST_F(GridEditTest, TheFrameEndsTheEditBeforeItCloses) {
  BuildEd();
  doc.refusals["Num"] = 20005;
  Setup("Ed");
  ASSERT_TRUE(frame->m_hasCellEditor);
  EXPECT_EQ(frame->m_pColumnFunc, func);
  GoTo(1, 2);
  grid->m_edit->setText("9");
  EXPECT_TRUE(frame->m_hasCellEditor());
  EXPECT_EQ(frame->m_endCellEdit(1), 0);
  EXPECT_FALSE(frame->m_hasCellEditor());
}

} // namespace
