// The telephone book dialogs offscreen, over the grid control library: texts, the book read at
// opening and written at closing, the entry dialog, Add, Edit, Delete, sorting, Import and
// Export, and the chosen number.

#include "link/ui/TelNumberSelectDlg.h"

#include "shell/FrameState.h"
#include "tests/support/CaseName.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// Declared by hand with C linkage, so that the name matches the library's unmangled symbol.
extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

using zbtest::readFile;
using zbtest::writeFile;
using Rows = std::vector<std::string>;

const std::string kShipped = std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English";

// Gives each test a folder, a profile and a message bridge of its own. The bridge records the
// boxes shown and the beeps, and hands out the queued answers. Nested dialogs are replaced through
// the hooks m_runEntry and m_fileDialog, so a test can call OnAdd or OnImport directly without
// blocking on a modal window.
class TelBookDlgTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    // A static local registers the control library once per process; later tests check the stored
    // result again.
    static const int32_t registered = DllRegisterServer();
    ASSERT_EQ(registered, 0);
    // The shipped texts in a folder of the test's own, which is the install folder: the default
    // book lies there, never in the repository.
    dir.write("M/L/Message.txt", readFile(kShipped + "/Message.txt"));
    // "M" and "L" name the folders Message.txt was just written to, so the paths must stay in step
    // with that line.
    AppPaths().Set(dir.path(), "M", "L");
    SetFrameState(&state);
    ASSERT_EQ(state.LoadLanguageFile(kShipped + "/English.LNG"), 0);
  }
  // The global pointer refers to a member of this fixture, so it is cleared before the member is
  // destroyed.
  void TearDown() override { SetFrameState(nullptr); }

  std::string Book() const { return dir.file("telbook.txt"); }
  static std::string Msg(int n) { return GetMessageText(n); }

  // The dialog opened on the default book holding text (none when null).
  std::unique_ptr<CTelNumberSelectDlg> Open(const char* text) {
    // With null the file is left as it is, so a second Open in the same test reads what the first
    // dialog wrote.
    if (text)
      writeFile(Book(), text);
    auto dlg = std::make_unique<CTelNumberSelectDlg>();
    // The dialog is initialised but not shown. Tests that look at isVisible must call show()
    // themselves.
    dlg->OnInitDialog();
    return dlg;
  }
  // The rows of the list as "name|number".
  static Rows List(CTelNumberSelectDlg& dlg) {
    // An empty list still has one blank row, so it comes out as {"|"} and not as an empty vector.
    Rows rows;
    for (const BookEntry& e : dlg.Entries())
      rows.push_back(e.name + "|" + e.number);
    return rows;
  }
  // Current cell and selection as "row,col-rowSel,colSel".
  static std::string Cursor(CTelNumberSelectDlg& dlg) {
    // Row 0 is the heading, so "1,0-1,1" means the first entry selected across both columns.
    CMyGrid& g = dlg.Grid();
    return std::to_string(g.GetRow()) + "," + std::to_string(g.GetCol()) + "-" +
           std::to_string(g.GetRowSel()) + "," + std::to_string(g.GetColSel());
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> t;
    for (const uitest::Shown& s : bridge.shown)
      t.push_back(s.text);
    return t;
  }
  // Makes the entry dialog answer OK with name and number, recording the section it used.
  void AnswerEntry(CTelNumberSelectDlg& dlg, std::string name, std::string number) {
    // Name and number are captured by value because the hook runs after this call has returned. It
    // stays installed until replaced, so one call can serve several Adds or Edits.
    dlg.m_runEntry = [this, name, number](CTelNumberEditDlg& e) {
      e.OnInitDialog();
      entrySections.push_back(e.SectionName());
      entryTitles.push_back(e.windowTitle().toStdString());
      // Recorded before the texts are overwritten below, so it holds what the list passed to the
      // dialog.
      entryGiven.push_back(e.m_name + "|" + e.m_number);
      e.Controls().lineEdit(CTelNumberEditDlg::IDC_NAME)->setText(QString::fromStdString(name));
      e.Controls().lineEdit(CTelNumberEditDlg::IDC_NUMBER)->setText(QString::fromStdString(number));
      e.OnOK();
      // Returns the dialog's own result, so a refused OK would not be reported as accepted.
      return e.Result();
    };
  }

  CFrameState state;
  std::vector<std::string> entrySections, entryTitles, entryGiven;
};

TEST_F(TelBookDlgTest, OpensOnTheDefaultBookWithTheShippedTexts) {
  auto dlg = Open("Alpha,123\r\nBeta,456\r\n");
  EXPECT_EQ(dlg->windowTitle().toStdString(), "Telephone Book-" + Book());
  // No book was stored in the profile, so opening has entered the default path there.
  EXPECT_EQ(profile->getString("Main", "TelephoneBook", ""), Book());
  EXPECT_EQ(dlg->Controls().controlText(CTelNumberSelectDlg::IDC_BOOK_GROUP), "TEL Book Data");
  EXPECT_EQ(dlg->Controls().controlText(CTelNumberSelectDlg::IDC_NUMBER_LABEL), "Tel Number");
  EXPECT_EQ(List(*dlg), (Rows{"Alpha|123", "Beta|456"}));
  EXPECT_EQ(Cursor(*dlg), "1,0-1,1");
  EXPECT_TRUE(dlg->m_selectedNumber.empty());
  EXPECT_TRUE(bridge.shown.empty());

  // The list grid as its template stores it and the dialog sets it up.
  CMyGrid& g = dlg->Grid();
  // The grid properties are compared as raw numbers, so a change in either the stored template or
  // the dialog's setup shows up here.
  EXPECT_EQ(g.GetCols(), 2);
  EXPECT_EQ(g.GetFixedRows(), 1);
  EXPECT_EQ(g.GetFixedCols(), 0);
  EXPECT_EQ(g.GetScrollBars(), 3);
  EXPECT_EQ(g.GetFocusRect(), 0);
  EXPECT_EQ(g.GetSelectionMode(), 1);
  EXPECT_EQ(g.GetAllowUserResizing(), 1);
  EXPECT_TRUE(g.GetAllowBigSelection());
  EXPECT_FALSE(g.GetWordWrap());
  EXPECT_EQ(g.GetTextMatrix(0, 0), "Name");
  EXPECT_EQ(g.GetTextMatrix(0, 1), "Tel Number");
  EXPECT_EQ(g.GetColWidth(0), 2400);
  EXPECT_EQ(g.GetColWidth(1), 3000);
  for (int col = 0; col < 2; ++col) {
    EXPECT_EQ(g.GetFixedAlignment(col), 4);
    EXPECT_EQ(g.GetColAlignment(col), 0);
  }

  // A picture of the dialog and of the entry dialog, as the user meets them.
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  dlg->show();
  // Lets pending layout and paint events run before the picture is taken.
  QCoreApplication::processEvents();
  EXPECT_TRUE(
      dlg->grab().save(QString::fromStdString((out / "CTelNumberSelectDlg.png").string()), "PNG"));
  CTelNumberEditDlg edit(nullptr, "", "");
  edit.OnInitDialog();
  edit.show();
  QTest::qWait(20);
  EXPECT_TRUE(
      edit.grab().save(QString::fromStdString((out / "CTelNumberEditDlg.png").string()), "PNG"));
}

// Covers two situations. With no language section at all, the texts of the template remain. With a
// section that lacks some keys, the button of a missing key goes blank: Edit becomes "" while Add
// becomes "Neu". The window title and the name heading are exceptions and fall back to their
// built-in texts.
TEST_F(TelBookDlgTest, WithoutTheSectionTheTemplateTextsStayAndASectionBlanksMissingKeys) {
  {
    CFrameState bare;
    SetFrameState(&bare);
    auto dlg = Open(nullptr);
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Telephone Number Select-" + Book());
    EXPECT_EQ(dlg->Controls().controlText(CTelNumberSelectDlg::IDC_ADD), "Add");
    EXPECT_EQ(dlg->Controls().controlText(CTelNumberSelectDlg::IDC_SORT_GROUP), "Sorting");
    EXPECT_EQ(dlg->Grid().GetTextMatrix(0, 0), "Name");
    EXPECT_EQ(dlg->Grid().GetTextMatrix(0, 1), "Tel Number");
    // The fixture's state goes back in before bare leaves its scope, otherwise the global pointer
    // would dangle.
    SetFrameState(&state);
  }
  CFrameState partial;
  SetFrameState(&partial);
  ASSERT_EQ(partial.LoadLanguageFile(dir.write("X.LNG", "BEGIN\tTelNumberSelect\r\n"
                                                        "\tAdd\t\"Neu\"\r\n"
                                                        "\tTelNumber\t\"Rufnummer\"\r\n"
                                                        "END\r\n")),
            0);
  // The texts are looked up while the dialog opens, so the partial state has to be in place and
  // loaded by now.
  auto dlg = Open(nullptr);
  EXPECT_EQ(dlg->windowTitle().toStdString(), "Telephone Number Select-" + Book());
  EXPECT_EQ(dlg->Controls().controlText(CTelNumberSelectDlg::IDC_ADD), "Neu");
  EXPECT_EQ(dlg->Controls().controlText(CTelNumberSelectDlg::IDC_EDIT), "");
  EXPECT_EQ(dlg->Grid().GetTextMatrix(0, 0), "Name");
  EXPECT_EQ(dlg->Grid().GetTextMatrix(0, 1), "Rufnummer");
  // partial is local to this test, so the pointer must leave it before the function returns.
  SetFrameState(&state);
}

TEST_F(TelBookDlgTest, AStoredBookThatIsGoneGivesWayToTheDefault) {
  // The folder "gone" is not created, so the stored path leads nowhere and opening has to replace
  // it in the profile.
  profile->writeString("Main", "TelephoneBook", dir.file("gone/book.txt"));
  writeFile(Book(), "Alpha,1\r\n");
  auto dlg = Open(nullptr);
  EXPECT_EQ(profile->getString("Main", "TelephoneBook", ""), Book());
  EXPECT_EQ(List(*dlg), Rows{"Alpha|1"});
  // Another book that exists stays the book.
  const std::string other = dir.write("other.txt", "Other,2\r\n");
  // Stored while the first dialog still exists; the second one reads the profile afresh when it
  // opens.
  profile->writeString("Main", "TelephoneBook", other);
  auto second = Open(nullptr);
  EXPECT_EQ(List(*second), Rows{"Other|2"});
  EXPECT_EQ(second->windowTitle().toStdString(), "Telephone Book-" + other);
}

// ---- reading the book at opening and by Import ----------------------------------------------

struct ReadCase {
  // Printed by PrintTo to identify the case when a check fails.
  const char* name;
  const char* file;          // null: no file
  // For an import this holds only if becomesTheBook is set; otherwise the previous list must
  // remain.
  Rows rows;                 // the list afterwards
  std::vector<int> opening;  // messages shown when the dialog opens on it (0: the faulty-line
                             // text of 1 line)
  std::vector<int> imported; // messages shown when it is imported
  // True when the file gives at least one entry, even if one of its lines is faulty.
  bool becomesTheBook;       // Import: the file is the book afterwards
};

// GoogleTest finds this through argument-dependent lookup; without it a failure would print the
// struct as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from TelBookDlgTest.
class TelBookReadTest : public TelBookDlgTest, public ::testing::WithParamInterface<ReadCase> {
protected:
  // Turns message numbers into the texts the bridge records. {10225} gives that message, while {0}
  // gives "1 " followed by message 20401, the count standing for the single faulty line.
  static std::vector<std::string> Texts(const std::vector<int>& boxes) {
    std::vector<std::string> texts;
    for (int n : boxes)
      texts.push_back(n == 0 ? "1 " + Msg(20401) : Msg(n));
    return texts;
  }
};

// Each case runs both at opening and by Import. The two oversized cases differ in what survives: a
// number of 33 characters is dropped and its name kept, giving "Alpha|", while an overlong name is
// cut to 256 characters and its number 7 kept. Either way the other line of the file is read
// normally, and one faulty line is reported.
const ReadCase kReadCases[] = {
    {"two entries", "Alpha,123\r\nBeta,456\r\n", {"Alpha|123", "Beta|456"}, {}, {}, true},
    // A book that is missing or empty at opening shows nothing.
    {"no file", nullptr, {"|"}, {}, {10223}, false},
    {"an empty file", "", {"|"}, {}, {10225}, false},
    // At opening, a book that gives no entry is an empty book (an earlier version wrote one
    // for an empty list); chosen by Import, it is reported.
    {"separator-only lines", ",\r\n,\r\n\r\n", {"|"}, {}, {10225}, false},
    {"a 33-character number",
     "Alpha,123456789012345678901234567890123\r\nBeta,2\r\n",
     {"Alpha|", "Beta|2"},
     {0},
     {0},
     true},
    {"a 300-character name",
     "Beta,2\r\n"
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn,7\r\n",
     {"Beta|2", std::string(256, 'n') + "|7"},
     {0},
     {0},
     true},
};

TEST_P(TelBookReadTest, AtOpening) {
  const ReadCase& c = GetParam();
  // Set before the dialog opens, because the separator decides how the lines are split.
  profile->writeString("Main", "ListSeparator", ",");
  if (c.file)
    writeFile(Book(), c.file);
  auto dlg = Open(nullptr);
  EXPECT_EQ(List(*dlg), c.rows);
  EXPECT_EQ(Shown(), Texts(c.opening));
  // A faulty line beeps once; a quiet opening does not beep.
  EXPECT_EQ(bridge.beeps, c.opening == std::vector<int>{0} ? 1 : 0);
  if (!bridge.shown.empty()) {
    EXPECT_EQ(bridge.shown[0].icon,
              c.opening[0] == 0 ? MsgIcon::Exclamation : MsgIcon::Information);
  }
}

TEST_P(TelBookReadTest, ByImportIntoAListOfTen) {
  const ReadCase& c = GetParam();
  profile->writeString("Main", "ListSeparator", ",");
  // Builds "Old0,100" to "Old9,109". Ten rows are more than any case supplies, so a row left over
  // from the old list would show in the comparison.
  std::string ten;
  for (int i = 0; i < 10; ++i)
    ten += "Old" + std::to_string(i) + ",10" + std::to_string(i) + "\r\n";
  auto dlg = Open(ten.c_str());
  ASSERT_EQ(List(*dlg).size(), 10u);
  // Taken before the import, as the list that must remain when the file is refused.
  const Rows before = List(*dlg);
  const std::string imported = dir.file("imported.txt");
  if (c.file)
    writeFile(imported, c.file);
  // Stands in for the file dialog. Its argument tells saving from opening, and Import has to ask
  // for opening.
  dlg->m_fileDialog = [&](bool save) {
    EXPECT_FALSE(save);
    return imported;
  };
  dlg->OnImport();
  EXPECT_EQ(List(*dlg), c.becomesTheBook ? c.rows : before);
  EXPECT_EQ(Shown(), Texts(c.imported));
  // The profile and the window title must agree on the current book, whether it changed or not.
  EXPECT_EQ(profile->getString("Main", "TelephoneBook", ""), c.becomesTheBook ? imported : Book());
  EXPECT_EQ(dlg->windowTitle().toStdString(),
            "Telephone Book-" + (c.becomesTheBook ? imported : Book()));
  if (c.becomesTheBook) {
    // After a successful import the selection returns to the first entry.
    EXPECT_EQ(Cursor(*dlg), "1,0-1,1");
  }
}

// Six cases for two test bodies make twelve tests.
INSTANTIATE_TEST_SUITE_P(Books, TelBookReadTest, ::testing::ValuesIn(kReadCases),
                         zbtest::CaseName());

TEST_F(TelBookDlgTest, ImportOfThreeEntriesIntoAListOfTenLeavesThree) {
  std::string ten;
  for (int i = 0; i < 10; ++i)
    ten += "Old" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
  auto dlg = Open(ten.c_str());
  const std::string three = dir.write("three.txt", "A,1\r\nB,2\r\nC,3\r\n");
  dlg->m_fileDialog = [&](bool) { return three; };
  dlg->OnImport();
  EXPECT_EQ(List(*dlg), (Rows{"A|1", "B|2", "C|3"}));
  // Three entries and the heading row.
  EXPECT_EQ(dlg->Grid().GetRows(), 4);
  // Cancelling the file dialog changes nothing.
  dlg->m_fileDialog = [](bool) { return std::string(); };
  // An empty path stands for a cancelled file dialog, so neither the list nor the messages change.
  dlg->OnImport();
  EXPECT_EQ(List(*dlg), (Rows{"A|1", "B|2", "C|3"}));
  EXPECT_TRUE(bridge.shown.empty());
}

// ---- writing -------------------------------------------------------------------------------

TEST_F(TelBookDlgTest, ExportThenOkSavesIntoTheExportedFile) {
  // With ";" as separator, the name "Smith; John" contains the separator and must be quoted. The
  // export has to restore the quotes that reading removed.
  profile->writeString("Main", "ListSeparator", ";");
  auto dlg = Open("Alpha;1\r\n\"Smith; John\";2\r\n");
  const std::string exported = dir.file("export.txt");
  dlg->m_fileDialog = [&](bool save) {
    EXPECT_TRUE(save);
    return exported;
  };
  dlg->OnExport();
  EXPECT_EQ(readFile(exported), "Alpha;1\r\n\"Smith; John\";2\r\n");
  // Exporting also makes the new file the current book, which is why the OK below saves there.
  EXPECT_EQ(profile->getString("Main", "TelephoneBook", ""), exported);
  EXPECT_EQ(dlg->windowTitle().toStdString(), "Telephone Book-" + exported);

  AnswerEntry(*dlg, "Gamma", "3");
  dlg->OnAdd();
  // OK writes all three entries to the exported file; the comparison with the old book shows that
  // it was not written as well.
  dlg->OnOK();
  EXPECT_EQ(dlg->Result(), ID_OK);
  EXPECT_EQ(readFile(exported), "Alpha;1\r\n\"Smith; John\";2\r\nGamma;3\r\n");
  EXPECT_EQ(readFile(Book()), "Alpha;1\r\n\"Smith; John\";2\r\n") << "the old book changed";
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(TelBookDlgTest, AnExportThatCannotBeWrittenSays10223AndKeepsTheBook) {
  auto dlg = Open("Alpha,1\r\n");
  // The folder "none" does not exist, so the file cannot be created.
  dlg->m_fileDialog = [&](bool) { return dir.file("none/export.txt"); };
  dlg->OnExport();
  EXPECT_EQ(Shown(), std::vector<std::string>{Msg(10223)});
  EXPECT_EQ(profile->getString("Main", "TelephoneBook", ""), Book());
}

// Runs fn with the file rights of an ordinary user on this thread (the superuser's override of
// file permissions dropped), so that a read-only folder binds also when the tests run as root.
void AsOrdinaryUser(const std::function<void()>& fn) {
  // For an ordinary user nothing is switched, since the permission bits already apply to that
  // user.
  const bool root = ::geteuid() == 0;
  if (root) {
    ::setfsgid(65534);
    ::setfsuid(65534);
  }
  // The file system ids belong to the calling thread, so whatever fn does must happen on this
  // thread to be bound by the permissions.
  fn();
  if (root) {
    ::setfsuid(0);
    ::setfsgid(0);
  }
}

TEST_F(TelBookDlgTest, ClosingWithAnUnwritableFolderAsksAndKeepsTheOldBook) {
  // OK and Cancel both save the book, so both ask when it cannot be written.
  const std::pair<void (CTelNumberSelectDlg::*)(), int> closes[] = {
      {&CTelNumberSelectDlg::OnOK, ID_OK}, {&CTelNumberSelectDlg::OnCancelBook, ID_CANCEL}};
  // Both rounds use the same folder, which the first one leaves at mode 0555. It is therefore made
  // writable again before the book is written anew. The outer folder gets 0755 so that the
  // unprivileged id can pass through it.
  for (const auto& [close, result] : closes) {
    SCOPED_TRACE(result == ID_OK ? "OK" : "Cancel");
    ::chmod(dir.path().c_str(), 0755);
    const std::string folder = dir.file("ro");
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0755);
    const std::string book = dir.write("ro/telbook.txt", "Old,1\r\n");
    profile->writeString("Main", "TelephoneBook", book);
    auto dlg = Open(nullptr);
    AnswerEntry(*dlg, "New", "2");
    // The list now differs from the file, so a save that slipped through would be seen as a
    // changed book.
    dlg->OnAdd();
    dlg->show();
    ::chmod(book.c_str(), 0644);
    ::chmod(folder.c_str(), 0555);
    // Only the messages and beeps of closing are to be counted.
    bridge.shown.clear();
    bridge.beeps = 0;

    // Answers are used in order: OK for the error box 10223, then No for the question 21601.
    bridge.answers = {ID_OK, ID_NO};
    // A structured binding cannot be captured by default capture in C++17, hence close = close.
    // unique_ptr has no ->* operator, so the member pointer is applied to *dlg.
    AsOrdinaryUser([&, close = close] { ((*dlg).*close)(); });
    EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(10223), Msg(21601)}));
    ASSERT_EQ(bridge.shown.size(), 2u);
    EXPECT_EQ(bridge.shown[1].icon, MsgIcon::Question);
    EXPECT_EQ(bridge.shown[1].buttons, MB_YES_NO);
    EXPECT_EQ(bridge.beeps, 1);
    EXPECT_TRUE(dlg->isVisible()) << "No keeps the dialog open";

    bridge.answers = {ID_OK, ID_YES};
    // The second attempt repeats both boxes, and Yes gives up the changes. The result still
    // depends on the way of closing: ID_OK or ID_CANCEL.
    AsOrdinaryUser([&, close = close] { ((*dlg).*close)(); });
    EXPECT_FALSE(dlg->isVisible()) << "Yes closes it";
    EXPECT_EQ(dlg->Result(), result);
    EXPECT_EQ(readFile(book), "Old,1\r\n");
    // Counts the entries of the folder; the book alone makes 1, and a leftover temporary file
    // would make 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1)
        << "a temporary file remains";
  }
}

TEST_F(TelBookDlgTest, OkChoosesTheNumberOfTheCurrentRowAndSavesTheBook) {
  auto dlg = Open("Alpha,123\r\nBeta,456\r\nGamma,\r\n");
  // Row 2 is Beta, since the heading is row 0.
  dlg->Grid().SetRow(2);
  dlg->OnOK();
  EXPECT_EQ(dlg->Result(), ID_OK);
  EXPECT_EQ(dlg->m_selectedNumber, "456");
  // "Gamma," keeps its separator when written, so an entry without a number survives the round
  // trip.
  EXPECT_EQ(readFile(Book()), "Alpha,123\r\nBeta,456\r\nGamma,\r\n");

  auto second = Open(nullptr);
  // An entry without a number can be chosen too: OK closes the dialog and gives an empty number.
  second->Grid().SetRow(3);
  second->OnOK();
  EXPECT_EQ(second->Result(), ID_OK);
  EXPECT_EQ(second->m_selectedNumber, "");
}

TEST_F(TelBookDlgTest, CancelEscapeAndTheCloseBoxSaveTheBook) {
  auto dlg = Open("Alpha,1\r\n");
  AnswerEntry(*dlg, "Beta", "2");
  dlg->OnAdd();
  dlg->show();
  // Escape goes through the key event and not through a direct call, so the dialog's own key
  // handling is covered.
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->Result(), ID_CANCEL);
  EXPECT_EQ(readFile(Book()), "Alpha,1\r\nBeta,2\r\n");

  auto second = Open(nullptr);
  second->show();
  AnswerEntry(*second, "Gamma", "3");
  // The current row after opening is 1, so Alpha is replaced by Gamma and Beta stays.
  second->OnEdit();
  second->close();
  EXPECT_EQ(second->Result(), ID_CANCEL);
  EXPECT_EQ(readFile(Book()), "Gamma,3\r\nBeta,2\r\n");

  auto third = Open(nullptr);
  third->show();
  // One Yes for each of the two deletions. The second one removes the last entry and leaves the
  // blank row.
  bridge.answers = {ID_YES, ID_YES};
  third->OnDelete();
  third->OnDelete();
  EXPECT_EQ(List(*third), Rows{"|"});
  bridge.shown.clear();
  // The book had entries when it was opened, so the emptied list is written out as an empty file.
  third->OnCancelBook();
  EXPECT_FALSE(third->isVisible());
  EXPECT_EQ(third->Result(), ID_CANCEL);
  EXPECT_EQ(readFile(Book()), "") << "a book emptied by the user is written empty";
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(TelBookDlgTest, WithoutABookCancelWritesNoneAndEveryOpeningIsQuiet) {
  // The second round shows that cancelling the first left nothing behind that changes the next
  // opening.
  for (int i = 0; i < 2; ++i) {
    auto dlg = Open(nullptr);
    EXPECT_EQ(List(*dlg), Rows{"|"});
    dlg->OnCancelBook();
    EXPECT_FALSE(std::filesystem::exists(Book())) << "Cancel wrote a book";
  }
  // OK on the empty list writes an empty book, which opens quietly too.
  auto dlg = Open(nullptr);
  dlg->OnOK();
  EXPECT_EQ(readFile(Book()), "");
  auto again = Open(nullptr);
  EXPECT_EQ(List(*again), Rows{"|"});
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
}

TEST_F(TelBookDlgTest, TheNumberColumnFitsAGridOfSmallerMetrics) {
  // A font of smaller metrics makes the template's grid narrower than the two columns' twips.
  auto dlg = std::make_unique<CTelNumberSelectDlg>();
  QWidget* grid = dlg->Controls().control(CTelNumberSelectDlg::IDC_GRID);
  ASSERT_NE(grid, nullptr);
  // Resized before OnInitDialog, because that is where the column widths are set.
  grid->resize(320, grid->height());
  dlg->OnInitDialog();
  CMyGrid& g = dlg->Grid();
  const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
  // The room for the vertical scroll bar counts as well: with a bar of 16 pixels, 304 would be
  // left for the two columns.
  EXPECT_LE(g.GetColWidthPixels(0) + g.GetColWidthPixels(1) + bar, 320);
  EXPECT_EQ(g.GetColWidth(0), 2400) << "the name column keeps its width";
  // The number column gives up the width, but has to stay usable.
  EXPECT_GT(g.GetColWidthPixels(1), 100);
}

// ---- editing the list -------------------------------------------------------------------------

TEST_F(TelBookDlgTest, AddFillsTheEmptyRowThenAppends) {
  auto dlg = Open(nullptr);
  ASSERT_EQ(List(*dlg), Rows{"|"});
  AnswerEntry(*dlg, "Alpha", "1");
  dlg->OnAdd();
  EXPECT_EQ(List(*dlg), Rows{"Alpha|1"});
  // The first Add reuses the blank row 1; the second one below creates row 2 and selects it.
  EXPECT_EQ(Cursor(*dlg), "1,0-1,1");
  AnswerEntry(*dlg, "Beta", "2");
  dlg->OnAdd();
  EXPECT_EQ(List(*dlg), (Rows{"Alpha|1", "Beta|2"}));
  EXPECT_EQ(Cursor(*dlg), "2,0-2,1");
  EXPECT_EQ(entrySections, (std::vector<std::string>{"TelNumberAdd", "TelNumberAdd"}));
  EXPECT_EQ(entryTitles[0], "Telephone Number Add");

  // A cancelled entry adds nothing.
  dlg->m_runEntry = [](CTelNumberEditDlg&) { return static_cast<int>(ID_CANCEL); };
  dlg->OnAdd();
  EXPECT_EQ(List(*dlg), (Rows{"Alpha|1", "Beta|2"}));
}

TEST_F(TelBookDlgTest, AddNeverOverwritesTheOnlyEntryWhenItHasANumberButNoName) {
  auto dlg = Open(",0123\r\n");
  // The row has no name but is not empty. Add must look at both columns before it reuses a row,
  // otherwise 0123 would be lost.
  ASSERT_EQ(List(*dlg), Rows{"|0123"});
  AnswerEntry(*dlg, "Alpha", "1");
  dlg->OnAdd();
  EXPECT_EQ(List(*dlg), (Rows{"|0123", "Alpha|1"}));
}

TEST_F(TelBookDlgTest, EditTakesTheTextsOfTheRowAndItsSection) {
  auto dlg = Open("Alpha,1\r\n,0123\r\n");
  // The same answer serves both edits below, so both rows end as "Named|0124".
  AnswerEntry(*dlg, "Named", "0124");
  dlg->Grid().SetRow(2);
  dlg->OnEdit();
  EXPECT_EQ(List(*dlg), (Rows{"Alpha|1", "Named|0124"}));
  EXPECT_EQ(Cursor(*dlg), "2,0-2,1");
  dlg->Grid().SetRow(1);
  dlg->OnEdit();
  // A row with a number but no name opens with the texts of "TelNumberAdd".
  EXPECT_EQ(entrySections, (std::vector<std::string>{"TelNumberAdd", "TelNumberEdit"}));
  EXPECT_EQ(entryTitles,
            (std::vector<std::string>{"Telephone Number Add", "Telephone Number Edit"}));
  // Each edit receives the texts of its own row: row 2 was edited first, then row 1.
  EXPECT_EQ(entryGiven, (std::vector<std::string>{"|0123", "Alpha|1"}));

  // Cancel keeps the row; an empty row is not edited at all.
  dlg->m_runEntry = [](CTelNumberEditDlg&) { return static_cast<int>(ID_CANCEL); };
  dlg->OnEdit();
  EXPECT_EQ(List(*dlg), (Rows{"Named|0124", "Named|0124"}));
  auto empty = Open("");
  int opened = 0;
  // Counts its calls, so that the zero below proves the entry dialog was not even opened for the
  // blank row.
  empty->m_runEntry = [&](CTelNumberEditDlg&) { return ++opened, static_cast<int>(ID_OK); };
  empty->OnEdit();
  EXPECT_EQ(opened, 0);
}

TEST_F(TelBookDlgTest, DeletingTheLastEntryKeepsOneEmptyRow) {
  auto dlg = Open("Alpha,1\r\nBeta,2\r\n");
  dlg->Grid().SetRow(2);
  // Only the first question gets a queued answer, and No keeps both rows. The two deletions that
  // follow go through with the queue empty.
  bridge.answers = {ID_NO};
  dlg->OnDelete();
  EXPECT_EQ(List(*dlg), (Rows{"Alpha|1", "Beta|2"}));
  // The row is set again, so the test does not depend on where the refused deletion left the
  // cursor.
  dlg->Grid().SetRow(2);
  dlg->OnDelete();
  EXPECT_EQ(List(*dlg), Rows{"Alpha|1"});
  dlg->OnDelete();
  EXPECT_EQ(List(*dlg), Rows{"|"});
  // The heading and one blank row remain; the grid does not shrink to the heading alone.
  EXPECT_EQ(dlg->Grid().GetRows(), 2);
  EXPECT_EQ(Cursor(*dlg), "1,0-1,1");
  EXPECT_EQ(Shown(), std::vector<std::string>(3, Msg(10201)));
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Question);
  // An empty last row is emptied without a question.
  dlg->OnDelete();
  EXPECT_EQ(List(*dlg), Rows{"|"});
  // Still three, the No and the two confirmed deletions: this last call asked nothing.
  EXPECT_EQ(bridge.shown.size(), 3u);
}

TEST_F(TelBookDlgTest, TheUpDownControlsSortAsTheGridDoes) {
  auto dlg = Open("Carl,300\r\nAnna,\r\nBert,100\r\n");
  QScrollBar* byName = dlg->Controls().scrollBar(CTelNumberSelectDlg::IDC_SORT_NAME);
  QScrollBar* byNumber = dlg->Controls().scrollBar(CTelNumberSelectDlg::IDC_SORT_NUMBER);
  ASSERT_NE(byName, nullptr);
  ASSERT_NE(byNumber, nullptr);
  // A range of 0 to 1 at value 0 is the resting state of the scroll bars that serve as up-down
  // controls.
  EXPECT_EQ(byName->maximum(), 1);
  EXPECT_EQ(byName->value(), 0);
  // The upper arrow sorts ascending: empty numbers last.
  byNumber->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(List(*dlg), (Rows{"Bert|100", "Carl|300", "Anna|"}));
  EXPECT_EQ(Cursor(*dlg), "1,0-1,1");
  byNumber->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // Descending reverses 100 and 300 but leaves the empty number at the end, so this is not simply
  // the ascending list turned round.
  EXPECT_EQ(List(*dlg), (Rows{"Carl|300", "Bert|100", "Anna|"}));
  byName->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(List(*dlg), (Rows{"Anna|", "Bert|100", "Carl|300"}));
  // Calls the handler directly: -1 sorts the names descending, like the lower arrow.
  EXPECT_EQ(dlg->OnSortName(-1), 0);
  EXPECT_EQ(List(*dlg), (Rows{"Carl|300", "Bert|100", "Anna|"}));
}

// ---- the entry dialog ------------------------------------------------------------------------

TEST_F(TelBookDlgTest, TheEntryDialogRefusesControlCharactersAndKeepsTheLimits) {
  CTelNumberEditDlg dlg(nullptr, "", "");
  dlg.OnInitDialog();
  dlg.show();
  QLineEdit* name = dlg.Controls().lineEdit(CTelNumberEditDlg::IDC_NAME);
  QLineEdit* number = dlg.Controls().lineEdit(CTelNumberEditDlg::IDC_NUMBER);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(number, nullptr);
  // Text with a line break or a tab is refused whole. "Ab" stays untouched instead of receiving a
  // trimmed paste, and each refusal beeps once, which makes two.
  for (const char* pasted : {"Smith\r\nJohn", "Smith\tJohn"}) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
    name->setText("Ab");
    name->paste();
    EXPECT_EQ(name->text(), "Ab") << pasted;
  }
  EXPECT_EQ(bridge.beeps, 2);
  QTest::keyClicks(name, QString(300, 'x'));
  // "Ab" is already there, so 254 of the 300 typed characters fit. The limits match those for
  // reading a book: 256 for the name and 32 for the number.
  EXPECT_EQ(name->text().size(), 256);
  QTest::keyClicks(number, QString(40, '1'));
  EXPECT_EQ(number->text().size(), 32);

  // OK takes both texts only when both are given.
  number->clear();
  // The name is still filled here and only the number is missing; the next attempt reverses this.
  // Both leave the dialog open without a message.
  dlg.OnOK();
  EXPECT_TRUE(dlg.isVisible());
  name->clear();
  number->setText("5");
  dlg.OnOK();
  EXPECT_TRUE(dlg.isVisible());
  name->setText("Anna");
  dlg.OnOK();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Result(), ID_OK);
  EXPECT_EQ(dlg.m_name, "Anna");
  EXPECT_EQ(dlg.m_number, "5");
  EXPECT_TRUE(bridge.shown.empty());
}

// ---- the TEL Book buttons' way in -------------------------------------------------------------

TEST_F(TelBookDlgTest, ChooseBookNumberRunsTheBookModally) {
  writeFile(Book(), "Alpha,123\r\nBeta,456\r\n");
  std::string number = "old";
  // Must be arranged before ChooseBookNumber, which does not return until the dialog is closed.
  // The callback acts as the user inside that modal loop.
  uitest::whenModal<CTelNumberSelectDlg>([](CTelNumberSelectDlg* d) {
    d->Grid().SetRow(2);
    d->Controls().button(CTelNumberSelectDlg::IDC_OK)->click();
  });
  EXPECT_TRUE(ChooseBookNumber(number));
  EXPECT_EQ(number, "456");

  uitest::whenModal<CTelNumberSelectDlg>([](CTelNumberSelectDlg* d) {
    d->Controls().button(CTelNumberSelectDlg::IDC_CANCEL)->click();
  });
  EXPECT_FALSE(ChooseBookNumber(number));
  // Cancel leaves the caller's string alone, so the number from the first choice is still there.
  EXPECT_EQ(number, "456");
}

} // namespace
