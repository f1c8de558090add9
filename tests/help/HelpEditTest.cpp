// The help list and the help editor: the entries by number, saving one entry's body into the
// file through a temporary file, and what a failed or refused save leaves.
#include "help/ui/EditHelp.h"
#include "help/ui/HelpList.h"
#include "help/ui/HelpViews.h"
#include "shell/CommandRegistry.h"
#include "tests/help/HelpTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <filesystem>
#include <sys/stat.h>

// Drives the help list and the editor through a real main frame and compares the bytes left in
// easyhelp.txt. A test first calls Open, which writes the folder and shows the frame; List then
// sends the command, Edit picks a grid row and presses the button, Type puts in a text, and the
// test clicks Save or Cancel. Message boxes are collected in bridge.shown, and the replies they
// get are set beforehand in bridge.answers.
extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

using helptest::HelpFixture;
using zbtest::readFile;

// The first line stands before any header and belongs to no entry, so grid row n is the n-th '@'
// line. Saved files are compared byte for byte, line ends included.
const char kFile[] = "leading line\r\n"
                     "@First\r\n"
                     "one\r\n"
                     "@Second\r\n"
                     "two a\r\n"
                     "two b\r\n"
                     "@Third\r\n"
                     "three\r\n";

class HelpEditTest : public HelpFixture {
protected:
  // The list form needs the grid control registered before it opens. A fatal failure here keeps
  // the test body from running.
  void SetUp() override { ASSERT_EQ(DllRegisterServer(), 0); }
  // Opens the list through the Screen Editor's help command.
  CZbHelpList* List() {
    // EXPECT, since ASSERT cannot be used in a function that returns a value. Callers check the
    // result: Active gives null when the active frame holds another view.
    EXPECT_TRUE(main->OnCommand(2602)) << "the command ran through the main frame";
    return Active<CZbHelpList>();
  }
  // Selects the entry of help number n in the list and presses Edit.
  CZbEditHelp* Edit(CZbHelpList* list, int n) {
    // Row 0 is the caption row, so help number n is grid row n. The row and the end of the
    // selection are both set, which selects this one row.
    list->m_grid.SetRow(n);
    list->m_grid.SetRowSel(n);
    list->m_btnEdit->click();
    return Active<CZbEditHelp>();
  }
  static void Type(CZbEditHelp* editor, const QString& text) {
    editor->m_edit->setPlainText(text);
    // setPlainText leaves the document unmodified, and Save writes nothing for an unmodified
    // document, so the flag is set by hand as typing would set it.
    editor->m_edit->document()->setModified(true);
  }
  std::string TempFile() const { return folder.file("M/L/easyhelp.tmp"); }
};

TEST_F(HelpEditTest, TheListNumbersTheEntriesAfterTheLeadingLines) {
  Open(kFile);
  CZbHelpList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(main->ActiveChildFrame()->windowTitle(), "HELP Edit") << "no section HelpList";
  // The caption row and three entries; the leading line gets no row.
  ASSERT_EQ(list->m_grid.GetRows(), 4);
  EXPECT_EQ(list->m_grid.GetTextMatrix(0, 0), "Screen ID");
  EXPECT_EQ(list->m_grid.GetTextMatrix(0, 1), "Description");
  const char* numbers[] = {"0001", "0002", "0003"};
  const char* names[] = {"First", "Second", "Third"};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(list->m_grid.GetTextMatrix(r, 0), numbers[r - 1]);
    EXPECT_EQ(list->m_grid.GetTextMatrix(r, 1), names[r - 1]);
  }
  EXPECT_EQ(list->m_grid.GetRowSel(), 1);
  EXPECT_EQ(list->m_section, "Systemdata\\Help List");
}

TEST_F(HelpEditTest, TheListCaptionFollowsTheLanguageSection) {
  // A section that lacks its Title gives "Help List", while no section at all gives "HELP Edit",
  // as the test above expects.
  Open(kFile, "BEGIN\tHelpList\r\n\tEdit\t\"Change\"\r\nEND\r\n");
  EXPECT_EQ(HelpListCaption(), "Help List") << "the section without its Title";
  CZbHelpList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(main->ActiveChildFrame()->windowTitle(), "Help List");
  EXPECT_EQ(list->m_btnEdit->text(), "Change");
  ASSERT_EQ(Frames(), 1u);
  List(); // a second command activates the open list
  EXPECT_EQ(Frames(), 1u);
}

TEST_F(HelpEditTest, AFileWithoutHeadersListsOnlyTheCaptionRowAndEditDoesNothing) {
  Open("no\r\nheaders\r\n");
  CZbHelpList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_grid.GetRows(), 1);
  // With no entry row to select, the button opens no editor, and the list stays the only frame.
  list->m_btnEdit->click();
  EXPECT_EQ(Frames(), 1u);
}

TEST_F(HelpEditTest, NoFileTellsOpenError) {
  // A null text makes Open leave out easyhelp.txt. The list view still opens, and the message
  // comes once.
  Open(nullptr);
  ASSERT_NE(List(), nullptr);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "Open Error");
}

TEST_F(HelpEditTest, SavingTheSecondEntryKeepsEverythingElse) {
  Open(kFile);
  CZbEditHelp* editor = Edit(List(), 2);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(main->ActiveChildFrame()->windowTitle(), "Help Edit - Second");
  // The body comes without its header line, and the CRLF ends of the file are plain LF in the
  // editor.
  EXPECT_EQ(editor->m_edit->toPlainText(), "two a\ntwo b\n");
  EXPECT_FALSE(editor->m_edit->document()->isModified());
  Type(editor, "new a\nnew b\n");
  editor->m_btnSave->click();
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_FALSE(editor->m_edit->document()->isModified());
  // The LF breaks of the editor are written as CRLF again, and the header and the other entries
  // keep their bytes.
  EXPECT_EQ(readFile(HelpFile()), "leading line\r\n@First\r\none\r\n@Second\r\nnew a\r\nnew b\r\n"
                                  "@Third\r\nthree\r\n");
  EXPECT_FALSE(std::filesystem::exists(TempFile()));
  EXPECT_EQ(Frames(), 2u) << "the editor stays open";
}

TEST_F(HelpEditTest, ABodyWithoutFinalBreakEndsWithLfAndAnAtLineMakesANewEntry) {
  Open(kFile);
  CZbEditHelp* editor = Edit(List(), 1);
  ASSERT_NE(editor, nullptr);
  // The breaks inside the text become CRLF, but the missing last one is added as a bare LF.
  // Without it "dos@Second" would be one line, and the second entry would lose its header.
  Type(editor, "uno\n@Inserted\ndos");
  editor->m_btnSave->click();
  EXPECT_EQ(readFile(HelpFile()), "leading line\r\n@First\r\nuno\r\n@Inserted\r\ndos\n@Second\r\n"
                                  "two a\r\ntwo b\r\n@Third\r\nthree\r\n");
  // With the frames closed, the next command builds a new list from the saved file instead of
  // activating the open one.
  main->CloseAllFrames();
  CZbHelpList* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->m_grid.GetRows(), 5);
  EXPECT_EQ(list->m_grid.GetTextMatrix(2, 1), "Inserted");
  EXPECT_EQ(list->m_grid.GetTextMatrix(3, 0), "0003");
  EXPECT_EQ(list->m_grid.GetTextMatrix(3, 1), "Second");
}

TEST_F(HelpEditTest, SavingWithoutAChangeWritesNothing) {
  Open(kFile);
  CZbEditHelp* editor = Edit(List(), 3);
  ASSERT_NE(editor, nullptr);
  // The read-only file serves as a probe: an attempt to write it would bring up the
  // write-protected message.
  std::filesystem::permissions(HelpFile(), std::filesystem::perms::owner_read);
  editor->m_btnSave->click();
  EXPECT_TRUE(bridge.shown.empty()) << "nothing written, so no read-only message";
  EXPECT_EQ(readFile(HelpFile()), kFile);
}

TEST_F(HelpEditTest, TwoEntriesOfOneDescriptionShareTheirEditor) {
  Open("@Same\r\na\r\n@Same\r\nb\r\n");
  CZbHelpList* list = List();
  CZbEditHelp* first = Edit(list, 1);
  ASSERT_NE(first, nullptr);
  // Row 2 is selected, yet the editor of row 1 comes back, still holding the body "a".
  CZbEditHelp* second = Edit(list, 2);
  EXPECT_EQ(second, first);
  EXPECT_EQ(Frames(), 2u);
  EXPECT_EQ(first->m_edit->toPlainText(), "a\n");
}

TEST_F(HelpEditTest, AReadOnlyFileNamesItselfKeepsTheTemporaryFileAndTheEdit) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes a read-only file";
  Open(kFile);
  CZbEditHelp* editor = Edit(List(), 2);
  ASSERT_NE(editor, nullptr);
  // Protected only now, after the editor has read its entry, so that just the save meets the
  // read-only file.
  std::filesystem::permissions(HelpFile(), std::filesystem::perms::owner_read);
  Type(editor, "changed\n");
  editor->m_btnSave->click();
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, HelpFile() + "\nThe file is write-protected.");
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Information);
  EXPECT_EQ(readFile(HelpFile()), kFile);
  // The temporary file holds the complete new text, so the edit also survives on disk when the
  // help file cannot be written.
  EXPECT_EQ(readFile(TempFile()), "leading line\r\n@First\r\none\r\n@Second\r\nchanged\r\n"
                                  "@Third\r\nthree\r\n");
  EXPECT_TRUE(editor->m_edit->document()->isModified());
}

TEST_F(HelpEditTest, AWriteFailingMidwayLeavesTheFileAndNoTemporaryFile) {
  Open(kFile);
  CZbEditHelp* editor = Edit(List(), 2);
  ASSERT_NE(editor, nullptr);
  // 4000 characters against a limit of 1024 bytes make the write of the temporary file fail before
  // its end.
  Type(editor, QString(4000, 'x'));
  {
    zbtest::FileSizeLimit full(1024); // the disk fills up part-way through the write
    editor->m_btnSave->click();
  }
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "Write Error");
  EXPECT_EQ(readFile(HelpFile()), kFile);
  EXPECT_FALSE(std::filesystem::exists(TempFile()));
  EXPECT_TRUE(editor->m_edit->document()->isModified());
}

TEST_F(HelpEditTest, AHeaderInsertedBeforeTheEntryByAnotherSaveIsRefused) {
  Open(kFile);
  CZbHelpList* list = List();
  // Opened before the first entry is saved, so this editor still knows its entry as number 3.
  CZbEditHelp* third = Edit(list, 3);
  CZbEditHelp* first = Edit(list, 1);
  ASSERT_NE(third, nullptr);
  ASSERT_NE(first, nullptr);
  Type(first, "one\n@Added\nmore\n");
  first->m_btnSave->click();
  const std::string afterFirst = readFile(HelpFile());
  // The order is now First, Added, Second, Third. Saved under its old number, this text would
  // replace the body of Second.
  Type(third, "lost?\n");
  third->m_btnSave->click();
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "The help file has changed: the entry was not saved.");
  EXPECT_EQ(readFile(HelpFile()), afterFirst);
  EXPECT_TRUE(third->m_edit->document()->isModified());
}

TEST_F(HelpEditTest, CancelWithChangesAsksAndNoKeepsTheEditor) {
  Open(kFile);
  CZbEditHelp* editor = Edit(List(), 1);
  ASSERT_NE(editor, nullptr);
  Type(editor, "changed\n");
  bridge.answers = {ID_NO};
  editor->m_btnCancel->click();
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "Discard the changes?");
  EXPECT_EQ(bridge.beeps, 1);
  EXPECT_EQ(Frames(), 2u);
  bridge.answers = {ID_YES};
  editor->m_btnCancel->click();
  EXPECT_EQ(Frames(), 1u);
  // One question for each press of Cancel. After the Yes the text still differs from the file, so
  // a frame asking on its own would make it three.
  EXPECT_EQ(bridge.shown.size(), 2u) << "the frame does not ask a second time";
  EXPECT_EQ(readFile(HelpFile()), kFile);
}

TEST_F(HelpEditTest, TheEditCommandsReachTheActiveEditor) {
  Open(kFile);
  CZbEditHelp* editor = Edit(List(), 1);
  ASSERT_NE(editor, nullptr);
  // The TAB goes in at the cursor, so it must stand before "one".
  editor->m_edit->moveCursor(QTextCursor::Start);
  EXPECT_TRUE(main->OnCommand(32790));
  EXPECT_EQ(editor->m_edit->toPlainText(), "\tone\n");
  EXPECT_TRUE(main->OnCommand(57643));
  EXPECT_EQ(editor->m_edit->toPlainText(), "one\n");
  // The cut takes the whole text to the clipboard, from where the paste below brings it back.
  editor->m_edit->selectAll();
  EXPECT_TRUE(main->OnCommand(57635));
  EXPECT_EQ(editor->m_edit->toPlainText(), "");
  EXPECT_TRUE(main->OnCommand(57637));
  EXPECT_EQ(editor->m_edit->toPlainText(), "one\n");
  main->CloseAllFrames();
  EXPECT_FALSE(main->OnCommand(57634)) << "disabled without an editor";
}

TEST_F(HelpEditTest, TypingStopsAtOneHundredThousandCharacters) {
  Open(kFile);
  CZbEditHelp* editor = Edit(List(), 1);
  ASSERT_NE(editor, nullptr);
  editor->m_edit->moveCursor(QTextCursor::End);
  // The four characters of "one\n" are already there, so this goes over the limit by four, and the
  // surplus is cut from the inserted text.
  editor->m_edit->insertPlainText(QString(CZbEditHelp::kMaxChars, 'y'));
  // characterCount includes the paragraph end that a Qt document has even when empty, hence the
  // minus one.
  EXPECT_EQ(editor->m_edit->document()->characterCount() - 1, CZbEditHelp::kMaxChars);
  EXPECT_TRUE(editor->m_edit->toPlainText().startsWith("one\n"));
}

} // namespace
