// The editors of the language texts, Message.txt and systemdata.txt opened by their commands in
// a main window over a folder of their own: the rows they show, the whole file written by Apply
// and OK with the other lines in place, the refusals, a file without write access, a write that
// fails part-way, and pictures of each in the main window.
#include "editors/ui/EditScreen.h"
#include "editors/ui/ScreenList.h"
#include "editors/ui/ViewMessageEdit.h"
#include "editors/ui/ViewSysDataEdit.h"
#include "shell/CommandIds.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "tests/editors/EditorTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include <unistd.h>

#include <QFontInfo>
#include <QMenuBar>
#include <filesystem>
#include <sys/stat.h>

namespace {

using edittest::EditorFixture;

// Drives the text editors through the main window the way a user would. A test first writes the
// files it needs, then calls OpenFrame, gets the editor with Command or Active, fills cells with
// Type and clicks Apply or OK. Afterwards it compares whole files byte for byte, the message boxes
// collected in bridge.shown, and the texts the running program now holds in its language table or
// message list. Grid rows passed to Type and GetCellText count data rows from 0, while
// GetTextMatrix and SetRow also count the heading row.
class TextEditorsTest : public EditorFixture {
protected:
  // Types text into the cell edit on data row r of a grid and commits it with Enter.
  static void Type(CTextEditGrid& grid, int r, const std::string& text) {
    // The arrow keys below are sent to the grid's own widget, so the focus is taken back from a
    // cell edit that an earlier call left focused.
    grid.GetSafeWidget()->setFocus(Qt::OtherFocusReason);
    // The edit moves one row per key: from row 0 to row 2 takes two Down keys. Row r must be one
    // the edit can reach, because the loops end only when EditRow gets there.
    while (grid.EditRow() < r)
      QTest::keyClick(grid.GetSafeWidget(), Qt::Key_Down);
    while (grid.EditRow() > r)
      QTest::keyClick(grid.GetSafeWidget(), Qt::Key_Up);
    // A failed ASSERT returns from this helper alone; the calling test goes on with its next
    // statement.
    ASSERT_EQ(grid.EditRow(), r);
    CCellEdit* edit = grid.Edit();
    edit->setFocus(Qt::OtherFocusReason);
    // insert replaces the selected text, so without this step the new text would be added to the
    // old one.
    edit->selectAll();
    edit->insert(QString::fromStdString(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Mode 0444 takes the write permission from the owner too. Root is not bound by it, which is why
  // the tests that call this skip themselves for user id 0. The folder stays writable, so new
  // files can still be made beside this one.
  void MakeReadOnly(const std::string& name) { ::chmod(File(name).c_str(), 0444); }
  bool Exists(const std::string& name) { return std::filesystem::exists(File(name)); }
};

// ---- Message.txt --------------------------------------------------------------------------------

TEST_F(TextEditorsTest, TheMessageEditorKeepsCommentsAndWritesTwoTabs) {
  // The two rows separate code and text differently, by one tab and by blanks with more blanks
  // around them, to show that the write brings both to one form.
  Write("Message.txt", "//Comment\r\n\r\n10019\tText one\r\n  10020  Text two  \r\n");
  OpenFrame();
  auto* view = Command<CViewMessageEdit>(ID_EDITOR_SUB_MESSAGE);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(main->ActiveChildFrame()->windowTitle(), "Sub-Message Edit");
  CTextEditGrid& grid = view->m_grid;
  // Four lines give two rows: the comment and the empty line are kept for the write but not shown.
  ASSERT_EQ(grid.GetDataRowCount(), 2);
  // Row 0 is the heading here, while row 0 of GetCellText below is the first message.
  EXPECT_EQ(grid.GetTextMatrix(0, 0), "Code");
  EXPECT_EQ(grid.GetCellText(0, 0), "10019");
  EXPECT_EQ(grid.GetCellText(0, 1), "Text one");
  EXPECT_EQ(grid.GetCellText(1, 0), "10020");
  EXPECT_EQ(grid.GetCellText(1, 1), "Text two");
  SavePicture("CViewMessageEdit");
  Type(grid, 1, "The new text");
  view->m_btnApply->click();
  // Row 10019 was not edited and still changes from one tab to two, because Apply writes the rows
  // anew. The blanks around 10020 are gone, and the comment and the empty line stay in front.
  EXPECT_EQ(Read("Message.txt"), "//Comment\r\n\r\n10019\t\tText one\r\n10020\t\tThe new text\r\n");
  EXPECT_FALSE(Exists("Message.txt.tmp"));
  EXPECT_EQ(GetMessageText(10020), "The new text") << "shown at once";
  // Apply leaves the editor open, so the modified flag has to be cleared by the write itself.
  EXPECT_EQ(main->ActiveChildFrame()->m_bModified, 0);
}

TEST_F(TextEditorsTest, TheMessageEditorWritesTabsFullWidthLinesAndLongTextsWhole) {
  // 300 characters make a cut at a fixed buffer length such as 256 visible.
  const std::string longText(300, 'L');
  Write("Message.txt", "10030\x81\x40Wide\r\n10031 " + longText + "\r\n10032 x\r\n");
  OpenFrame();
  auto* view = Command<CViewMessageEdit>(ID_EDITOR_SUB_MESSAGE);
  ASSERT_NE(view, nullptr);
  CTextEditGrid& grid = view->m_grid;
  ASSERT_EQ(grid.GetDataRowCount(), 3);
  // The bytes 0x81 0x40 do not separate code and text for the editor, so the whole line lands in
  // the code column and its text column is empty.
  EXPECT_EQ(grid.GetCellText(0, 0), "10030\x81\x40Wide");
  EXPECT_EQ(grid.GetCellText(1, 1), longText);
  // A tab typed by Ctrl+Tab in row 2.
  Type(grid, 2, "a");
  // Going up and down again leaves row 2 and returns to it, so the edit is loaded afresh with the
  // committed "a".
  grid.GetSafeWidget()->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(grid.GetSafeWidget(), Qt::Key_Up);
  QTest::keyClick(grid.GetSafeWidget(), Qt::Key_Down);
  grid.Edit()->setFocus(Qt::OtherFocusReason);
  // Position 1 is just behind the single letter; the tab goes in there and the "b" after it, which
  // gives "a", tab, "b".
  grid.Edit()->setCursorPosition(1);
  ASSERT_TRUE(main->OnCommand(32790));
  grid.Edit()->insert("b");
  QTest::keyClick(grid.Edit(), Qt::Key_Return);
  view->m_btnOk->click();
  EXPECT_EQ(Frames(), 0u);
  // The first line gets its two tabs at the end, since its text column is empty. In the last line
  // the first two tabs are the separator and the third belongs to the text.
  EXPECT_EQ(Read("Message.txt"),
            "10030\x81\x40Wide\t\t\r\n10031\t\t" + longText + "\r\n10032\t\ta\tb\r\n");
  // The message lookup reads this line differently from the grid: it does take 10030 as the code
  // and skips the two bytes before the text.
  EXPECT_EQ(GetMessageText(10030), "Wide");
  EXPECT_EQ(GetMessageText(10032), "a\tb");
}

TEST_F(TextEditorsTest, OkWithoutAChangeWritesNothing) {
  // Both files hold blanks that a write would remove, for example "10019   spaced  " would become
  // the code, two tabs and "spaced". Unchanged bytes therefore prove that no write took place.
  Write("Message.txt", "10019   spaced  \r\n");
  Write("systemdata.txt", "@T  \r\n[A]  \r\n");
  OpenFrame();
  for (int id : {ID_EDITOR_SUB_MESSAGE, ID_EDITOR_SYSTEM_DATA}) {
    // Both editors are reached through their common base class, which holds the grid and the
    // buttons.
    auto* view = Command<CTextFileEditView>(id);
    ASSERT_NE(view, nullptr) << id;
    view->m_btnOk->click();
    EXPECT_EQ(Frames(), 0u);
  }
  EXPECT_EQ(Read("Message.txt"), "10019   spaced  \r\n");
  EXPECT_EQ(Read("systemdata.txt"), "@T  \r\n[A]  \r\n");
}

// Both editors of the shipped files in a main window of 800 x 600: the cell edit lies inside the
// grid's client area (never over its scroll bar or beyond the grid) and writes in the font the
// grid draws its cells with, also on a row further down.
TEST_F(TextEditorsTest, TheCellEditStaysInsideTheGridInItsFont) {
  // No file is written first, so the editors show the files that the fixture's folder already has.
  OpenFrame(QSize(800, 600));
  struct Case {
    int command;
    const char* picture;
  };
  for (const Case c : {Case{ID_EDITOR_SUB_MESSAGE, "CViewMessageEdit-800x600"},
                       Case{ID_EDITOR_SYSTEM_DATA, "CViewSysDataEdit-800x600"}}) {
    SCOPED_TRACE(c.picture);
    ASSERT_TRUE(main->OnCommand(c.command));
    CChildFrame* frame = main->ActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    CTextEditGrid* grid = c.command == ID_EDITOR_SUB_MESSAGE
                              ? &qobject_cast<CViewMessageEdit*>(frame->widget())->m_grid
                              : &qobject_cast<CViewSysDataEdit*>(frame->widget())->m_grid;
    // More than 100 rows cannot fit into a window 600 pixels high, so the grid has to scroll and
    // the check against its client area means something.
    ASSERT_GT(grid->GetDataRowCount(), 100);
    for (int row : {0, 5}) {
      // The row's own text is typed back, which moves and commits the edit without changing the
      // content.
      Type(*grid, row, grid->GetCellText(row, 1));
      // Pending layout and resize events are handled first; otherwise the geometry read below
      // could still be the old one.
      QApplication::processEvents();
      CCellEdit* edit = grid->Edit();
      ASSERT_NE(edit, nullptr);
      // contains needs the whole edit inside the area, so an overhang of one pixel on any side
      // fails.
      EXPECT_TRUE(grid->ClientRect().contains(edit->geometry()))
          << "edit " << edit->x() << "," << edit->y() << " " << edit->width() << "x"
          << edit->height() << " in " << grid->ClientRect().width() << "x"
          << grid->ClientRect().height();
      // QFontInfo tells which font is really used after matching, so two different requests that
      // end in the same font count as equal.
      EXPECT_EQ(QFontInfo(edit->font()).pixelSize(), QFontInfo(grid->DrawnCellFont()).pixelSize());
      EXPECT_EQ(QFontInfo(edit->font()).family(), QFontInfo(grid->DrawnCellFont()).family());
    }
    SavePicture(c.picture);
    // The round ends with its editor closed, before the next command opens another one.
    frame->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

// ---- systemdata.txt -----------------------------------------------------------------------------

TEST_F(TextEditorsTest, TheSysDataEditorWritesASharedRowInEveryPlace) {
  // [A] stands under both titles, (B) has blanks behind it and [C] has blanks in front of it; each
  // of the three is treated differently below.
  Write("systemdata.txt", "@Title one\r\n[A]\r\n(B)  \r\n\r\n@Title two\r\n[A]\r\n  [C]\r\n");
  OpenFrame();
  auto* view = Command<CViewSysDataEdit>(ID_EDITOR_SYSTEM_DATA);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(main->ActiveChildFrame()->windowTitle(), "SystemData Edit");
  CTextEditGrid& grid = view->m_grid;
  // Seven lines give two rows. The second [A] shares the row of the first, and titles, the empty
  // line and the indented [C] are kept lines without a row.
  ASSERT_EQ(grid.GetDataRowCount(), 2);
  EXPECT_EQ(grid.GetCellText(0, 0), "00001");
  EXPECT_EQ(grid.GetCellText(0, 1), "[A]");
  EXPECT_EQ(grid.GetCellText(1, 0), "00002");
  EXPECT_EQ(grid.GetCellText(1, 1), "(B)");
  SavePicture("CViewSysDataEdit");
  Type(grid, 0, "[A new]");
  view->m_btnApply->click();
  // One edited row changes both [A] lines. (B) loses its trailing blanks because it is a row,
  // while the kept line with [C] keeps its leading ones.
  EXPECT_EQ(Read("systemdata.txt"),
            "@Title one\r\n[A new]\r\n(B)\r\n\r\n@Title two\r\n[A new]\r\n  [C]\r\n");
  // Edited into plain text, it is written and is a kept line the next time.
  Type(grid, 1, "plain");
  view->m_btnOk->click();
  EXPECT_EQ(Frames(), 0u);
  // OK closed the earlier editor, so the old pointer must not be used again and the command
  // supplies a new view.
  view = Command<CViewSysDataEdit>(ID_EDITOR_SYSTEM_DATA);
  ASSERT_NE(view, nullptr);
  // "plain" no longer starts with a bracket, which leaves [A new] as the single row.
  EXPECT_EQ(view->m_grid.GetDataRowCount(), 1);
  EXPECT_EQ(Read("systemdata.txt"),
            "@Title one\r\n[A new]\r\nplain\r\n\r\n@Title two\r\n[A new]\r\n  [C]\r\n");
}

TEST_F(TextEditorsTest, AFileWithoutWriteAccessKeepsTheEditorOpenWithItsEdits) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes a read-only file";
  Write("systemdata.txt", "@T\r\n[A]\r\n");
  OpenFrame();
  // The access is taken away after the file was written and before the editor opens, so this also
  // shows that opening needs no write access.
  MakeReadOnly("systemdata.txt");
  auto* view = Command<CViewSysDataEdit>(ID_EDITOR_SYSTEM_DATA);
  ASSERT_NE(view, nullptr);
  Type(view->m_grid, 0, "[B]");
  // Clearing the list here makes the count below cover the boxes raised by the OK click and
  // nothing earlier.
  bridge.shown.clear();
  view->m_btnOk->click();
  EXPECT_EQ(Frames(), 1u) << "the editor stays open";
  ASSERT_EQ(bridge.shown.size(), 1u);
  // The box names the full path on its first line and the text of message 10601 on the second.
  EXPECT_EQ(bridge.shown[0].text, view->m_filePath + "\n" + GetMessageText(10601));
  EXPECT_EQ(Read("systemdata.txt"), "@T\r\n[A]\r\n");
  // The new content was complete in the temporary file before the original could not be replaced,
  // so that file stays and holds the edits.
  EXPECT_EQ(TempFolder::read(view->m_filePath + ".tmp"), "@T\r\n[B]\r\n") << "the edits kept";
}

// ---- a write that fails part-way ----------------------------------------------------------------

TEST_F(TextEditorsTest, AWriteThatFailsPartWayLeavesEachFileAsItWas) {
  std::string messages, descriptions;
  // The content has to be large enough to be cut in the middle. Message.txt comes to 16690 bytes,
  // so the limit set below stops its write at 8345.
  for (int n = 0; n < 400; ++n) {
    messages += std::to_string(10000 + n) + "\t\tA message text of some length " +
                std::to_string(n) + "\r\n";
    descriptions += "[Item " + std::to_string(n) + "] a description of some length\r\n";
  }
  Write("Message.txt", messages);
  Write("systemdata.txt", descriptions);
  OpenFrame();
  const std::string lng = Read("English.LNG");
  // The temporary name differs by editor: the two text files get .tmp appended, while the language
  // file has its extension replaced by .TMP.
  struct Case {
    int command;
    const char* file;
    const char* temp;
  } cases[] = {
      {ID_EDITOR_SUB_MESSAGE, "Message.txt", "Message.txt.tmp"},
      {ID_EDITOR_SYSTEM_DATA, "systemdata.txt", "systemdata.txt.tmp"},
      {ID_EDITOR_SCREEN, "English.LNG", "English.TMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = Read(c.file);
    CTextEditGrid* grid = nullptr;
    // The screen editor and the text file editors have no view type in common here, so each branch
    // supplies its grid and a function that clicks its Apply button. The captured pointers are
    // good until CloseAllFrames.
    std::function<void()> apply;
    if (c.command == ID_EDITOR_SCREEN) {
      auto* list = Command<CZbScreenList>(c.command);
      ASSERT_NE(list, nullptr);
      // No row is chosen first, so the section the list starts with is edited.
      list->m_btnEdit->click();
      auto* editor = Active<CZbEditScreen>();
      ASSERT_NE(editor, nullptr);
      grid = &editor->m_grid;
      apply = [editor] { editor->m_btnApply->click(); };
    } else {
      auto* view = Command<CTextFileEditView>(c.command);
      ASSERT_NE(view, nullptr);
      grid = &view->m_grid;
      apply = [view] { view->m_btnApply->click(); };
    }
    Type(*grid, 1, "changed");
    bridge.shown.clear();
    {
      // Half of the old size is less than any of the new contents, since just one cell changed.
      // The inner block ends the limit before the checks run.
      zbtest::FileSizeLimit limit(before.size() / 2);
      apply();
    }
    EXPECT_EQ(Read(c.file), before);
    // A partly written temporary file is removed, unlike the complete one that is left when the
    // original is read-only.
    EXPECT_FALSE(Exists(c.temp));
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, FileErrorText(FILE_ERR_DISK_FULL, File(c.file)));
    // The failed edits are still open at this point and must be gone before the next file's turn.
    main->CloseAllFrames();
  }
  EXPECT_EQ(Read("English.LNG"), lng);
}

// ---- the screen list and the screen text editor -------------------------------------------------

TEST_F(TextEditorsTest, EditingALanguageSectionRewritesTheLanguageFileAndShowsTheTexts) {
  OpenFrame();
  const std::string convert = Read("convert.txt");
  // A reference to the window's own table, so the checks after OK see what the editor stored
  // there.
  CLngTable& table = main->m_lngTable;
  auto* list = Command<CZbScreenList>(ID_EDITOR_SCREEN);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(main->ActiveChildFrame()->windowTitle(), "Screen List");
  // The extra row is the heading, which makes the list row of a section its index plus 1.
  ASSERT_EQ(list->m_grid.GetRows(), table.GetLngSectionCount() + 1);
  EXPECT_EQ(list->m_grid.GetTextMatrix(1, 0), "0001");
  // A convert.txt section shows its name.
  const int firstConvert = table.GetLngFileSectionCount();
  EXPECT_EQ(list->m_grid.GetTextMatrix(firstConvert + 1, 1),
            table.GetLngSection(firstConvert)->m_strName);
  SavePicture("CZbScreenList");

  // The section of the main menu: its first text is the first menu's title.
  int menuSection = -1;
  // The search stops at the first match, and the test does not depend on where the shipped file
  // places the section.
  for (int i = 0; i < firstConvert && menuSection < 0; ++i)
    if (table.GetLngSection(i)->m_strName == "MainMenu")
      menuSection = i;
  ASSERT_GE(menuSection, 0);
  // The current row and the end of the selection are both set, so the selection covers one row.
  list->m_grid.SetRow(menuSection + 1);
  list->m_grid.SetRowSel(menuSection + 1);
  list->m_btnEdit->click();
  auto* editor = Active<CZbEditScreen>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->m_grid.GetTextMatrix(0, 0), "Tag Name");
  EXPECT_EQ(editor->m_grid.GetTextMatrix(1, 0), "Description");
  EXPECT_EQ(editor->m_grid.EditRow(), 0) << "the title row is editable";
  SavePicture("CZbEditScreen");
  // Data row 0 is the title of the section, so data row 1 is its first text, m_values[0].
  Type(editor->m_grid, 1, "&Data");
  editor->m_btnOk->click();
  EXPECT_EQ(Frames(), 1u) << "the editor closed, the list stays";
  EXPECT_EQ(table.GetLngSection(menuSection)->m_values[0], "&Data");
  EXPECT_EQ(main->menuBar()->actions().value(0)->text(), "&Data") << "at once";
  EXPECT_EQ(Read("convert.txt"), convert);
  const std::string lng = Read("English.LNG");
  // This section has no title, so the line ends right after its name and the first key follows on
  // a tabbed line.
  EXPECT_NE(lng.find("BEGIN\tMainMenu\r\n\t"), std::string::npos);
  EXPECT_NE(lng.find("\"&Data\"\r\n"), std::string::npos);
  EXPECT_EQ(lng.find('#'), std::string::npos) << "comments are not kept";
  // Read back, the table is the same.
  CLngTable reread;
  ASSERT_EQ(reread.LoadLanguageFile(File("English.LNG")), 0);
  EXPECT_EQ(reread.GetLngSectionCount(), table.GetLngSectionCount());
  EXPECT_EQ(reread.GetLngSection(menuSection)->m_values,
            table.GetLngSection(menuSection)->m_values);
}

TEST_F(TextEditorsTest, TheWindowTitleTakesANewLevelText) {
  OpenFrame();
  CLngTable& table = main->m_lngTable;
  int frameSection = -1;
  for (int i = 0; i < table.GetLngFileSectionCount() && frameSection < 0; ++i)
    if (table.GetLngSection(i)->m_strName == "MainFrame")
      frameSection = i;
  ASSERT_GE(frameSection, 0);
  const std::string title = main->windowTitle().toStdString();
  const std::string level = main->m_strLevelText;
  // The window title must begin with the level text, because the expected title is built by
  // cutting off that many characters and putting the new text in front.
  ASSERT_EQ(title.compare(0, level.size(), level), 0);
  // The editor takes its section from this index when it is opened, so it is set before OpenView.
  // This does the job of the list's Edit button.
  main->m_editScreenIndex = frameSection;
  doc->OpenView("CChildFrame", "CZbEditScreen", "Screen Edit - MainFrame");
  auto* editor = Active<CZbEditScreen>();
  ASSERT_NE(editor, nullptr);
  Type(editor->m_grid, 1, "Installer Version");
  editor->m_btnApply->click();
  EXPECT_EQ(main->windowTitle().toStdString(), "Installer Version" + title.substr(level.size()));
}

TEST_F(TextEditorsTest, AConvertSectionRewritesConvertTxtOnlyAndKeepsItsTitleRowFixed) {
  OpenFrame();
  const std::string lng = Read("English.LNG");
  CLngTable& table = main->m_lngTable;
  const int index = table.GetLngFileSectionCount();
  // The test edits the first pair and reads m_keys[0], so the section must have at least one.
  ASSERT_GT(table.GetLngSection(index)->m_nPairs, 0);
  auto* list = Command<CZbScreenList>(ID_EDITOR_SCREEN);
  ASSERT_NE(list, nullptr);
  list->m_grid.SetRow(index + 1);
  list->m_grid.SetRowSel(index + 1);
  list->m_btnEdit->click();
  auto* editor = Active<CZbEditScreen>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(main->ActiveChildFrame()->windowTitle().toStdString(),
            "Screen Edit - " + table.GetLngSection(index)->m_strName);
  // The heading and the title row are both fixed, so editing starts at data row 1. A section of
  // the language file has one fixed row and starts at 0.
  EXPECT_EQ(editor->m_grid.GetFixedRows(), 2);
  EXPECT_EQ(editor->m_grid.EditRow(), 1);
  Type(editor->m_grid, 1, "converted");
  editor->m_btnApply->click();
  EXPECT_EQ(Read("English.LNG"), lng);
  const std::string convert = Read("convert.txt");
  // The search text spans two lines, so it also checks that the first pair directly follows the
  // section's name.
  EXPECT_NE(convert.find("@" + table.GetLngSection(index)->m_strName + "\r\n" +
                         table.GetLngSection(index)->m_keys[0] + "=converted\r\n"),
            std::string::npos);
}

TEST_F(TextEditorsTest, ADoubleQuoteIsRefusedAndNothingChanges) {
  Write("English.LNG", "BEGIN\tFirst\t\"One\"\r\n\tKey\t\"Value\"\r\nEND\r\n\r\n"
                       "BEGIN\tSecond\r\n\tA\t\"a\"\r\n\tB\t\"b\"\r\nEND\r\n");
  OpenFrame();
  const std::string lng = Read("English.LNG");
  main->m_editScreenIndex = 1;
  doc->OpenView("CChildFrame", "CZbEditScreen", "Screen Edit - Second");
  auto* editor = Active<CZbEditScreen>();
  ASSERT_NE(editor, nullptr);
  // Data row 2 is the second text, key B: row 0 is the title and row 1 is key A.
  Type(editor->m_grid, 2, "say \"b\"");
  bridge.shown.clear();
  editor->m_btnOk->click();
  EXPECT_EQ(Frames(), 1u);
  ASSERT_EQ(bridge.shown.size(), 1u);
  std::string expected = GetMessageText(10603);
  // The box counts rows from 1 with the title included, so data row 2 is reported as 3. The
  // message text must contain %d, or replace throws for a position past the end.
  expected.replace(expected.find("%d"), 2, "3");
  EXPECT_EQ(bridge.shown[0].text, expected);
  // The refusal comes before anything is stored, so the table in memory keeps the old text as
  // well.
  EXPECT_EQ(main->m_lngTable.GetLngSection(1)->m_values[1], "b");
  EXPECT_EQ(Read("English.LNG"), lng);
  // Corrected, it is written; a section without a title is BEGIN, a tab and its name.
  Type(editor->m_grid, 2, "say 'b'");
  editor->m_btnOk->click();
  EXPECT_EQ(Frames(), 0u);
  // The whole file is written anew with an empty line after every END, also after the last one,
  // where the file had none before.
  EXPECT_EQ(Read("English.LNG"), "BEGIN\tFirst\t\"One\"\r\n\tKey\t\"Value\"\r\nEND\r\n\r\n"
                                 "BEGIN\tSecond\r\n\tA\t\"a\"\r\n\tB\t\"say 'b'\"\r\nEND\r\n\r\n");
}

TEST_F(TextEditorsTest, AReadOnlyLanguageFileKeepsTheEditorOpenAndTheNewTexts) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes a read-only file";
  Write("English.LNG", "BEGIN\tFirst\t\"One\"\r\n\tKey\t\"Value\"\r\nEND\r\n");
  OpenFrame();
  MakeReadOnly("English.LNG");
  main->m_editScreenIndex = 0;
  doc->OpenView("CChildFrame", "CZbEditScreen", "Screen Edit - One");
  auto* editor = Active<CZbEditScreen>();
  ASSERT_NE(editor, nullptr);
  Type(editor->m_grid, 1, "Changed");
  bridge.shown.clear();
  editor->m_btnOk->click();
  EXPECT_EQ(Frames(), 1u);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, AppPaths().LanguageFilePath() + "\n" + GetMessageText(10601));
  // Here the table does take the new text although the file could not be replaced, unlike the
  // refused double quote, which changes neither.
  EXPECT_EQ(FindLngSection("First")->GetValue("Key", ""), "Changed") << "forms built later";
  EXPECT_TRUE(Exists("English.TMP"));
  EXPECT_EQ(Read("English.LNG"), "BEGIN\tFirst\t\"One\"\r\n\tKey\t\"Value\"\r\nEND\r\n");
}

TEST_F(TextEditorsTest, TheTitleOfASectionBeyondThe69thStaysReachable) {
  std::string lng;
  // Sections S0 to S71, each with a title and two texts, which makes data rows 0 to 2 in the
  // editor.
  for (int n = 0; n < 72; ++n)
    lng += "BEGIN\tS" + std::to_string(n) + "\t\"Title " + std::to_string(n) +
           "\"\r\n\tK\t\"v\"\r\n"
           "\tL\t\"w\"\r\nEND\r\n";
  Write("English.LNG", lng);
  OpenFrame();
  ASSERT_EQ(main->m_lngTable.GetLngFileSectionCount(), 72);
  // Index 71 is the 72nd and last section.
  main->m_editScreenIndex = 71;
  doc->OpenView("CChildFrame", "CZbEditScreen", "Screen Edit - Title 71");
  auto* editor = Active<CZbEditScreen>();
  ASSERT_NE(editor, nullptr);
  CTextEditGrid& grid = editor->m_grid;
  EXPECT_EQ(grid.GetFixedRows(), 1);
  QWidget* control = grid.GetSafeWidget();
  control->setFocus(Qt::OtherFocusReason);
  // The keys are sent directly, without Type, because the way back up to row 0 is what is tested:
  // with a fixed title row the edit would stop at row 1.
  QTest::keyClick(control, Qt::Key_Down);
  QTest::keyClick(control, Qt::Key_Down);
  EXPECT_EQ(grid.EditRow(), 2);
  QTest::keyClick(control, Qt::Key_Up);
  QTest::keyClick(control, Qt::Key_Up);
  EXPECT_EQ(grid.EditRow(), 0);
  EXPECT_EQ(grid.Edit()->text(), "Title 71");
}

TEST_F(TextEditorsTest, TheCommandsOpenTheEditorsOnceWithTheirCaptions) {
  // A and B share one title on purpose, so that their editors would have the same caption.
  Write("English.LNG", "BEGIN\tA\t\"Same\"\r\nEND\r\nBEGIN\tB\t\"Same\"\r\nEND\r\n"
                       "BEGIN\tSysDataEdit\r\nEND\r\n");
  OpenFrame();
  struct Case {
    int command;
    const char* caption;
  } cases[] = {{ID_EDITOR_SCREEN, "Screen List"},
               {ID_EDITOR_SUB_MESSAGE, "Sub-Message Edit"},
               {ID_EDITOR_SYSTEM_DATA, "SystemData Edit"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(main->OnCommand(c.command));
    EXPECT_EQ(main->ActiveChildFrame()->windowTitle().toStdString(), c.caption);
  }
  EXPECT_EQ(Frames(), 3u);
  // The second round must change the active frame and leave the number of frames at three.
  for (const Case& c : cases) {
    ASSERT_TRUE(main->OnCommand(c.command));
    EXPECT_EQ(main->ActiveChildFrame()->windowTitle().toStdString(), c.caption);
  }
  EXPECT_EQ(Frames(), 3u) << "a second command activates the open editor";
  // Two sections of the same title: Edit on the second activates the first one's editor.
  auto* list = Command<CZbScreenList>(ID_EDITOR_SCREEN);
  ASSERT_NE(list, nullptr);
  list->m_btnEdit->click();
  auto* first = Active<CZbEditScreen>();
  ASSERT_NE(first, nullptr);
  // The new editor is the active frame now, so the list is brought to the front again before its
  // next Edit.
  ASSERT_TRUE(main->OnCommand(ID_EDITOR_SCREEN));
  // Row 2 is section B, index 1, because row 0 is the heading.
  list->m_grid.SetRow(2);
  list->m_grid.SetRowSel(2);
  list->m_btnEdit->click();
  EXPECT_EQ(Active<CZbEditScreen>(), first);
  // The editor that was activated still edits section A, although B was the chosen row.
  EXPECT_EQ(first->m_sectionIndex, 0);
  // Three editors from the commands and one screen editor.
  EXPECT_EQ(Frames(), 4u);
}

} // namespace
