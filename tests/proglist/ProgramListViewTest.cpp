// The program list form: its rows from the model/language folder's systemdata.txt, the search
// with its start row and messages, and View, which opens the item's form through the main
// frame's command and moves the form to the item.
#include "app/MainFrame.h"
#include "forms/base/SettingForm.h"
#include "proglist/ui/ProgramListViews.h"
#include "proglist/ui/ViewProgramList.h"
#include "screens/ChildFrame.h"
#include "screens/ColumnFuncGrid.h"
#include "screens/model/PC470Doc.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameState.h"
#include "tests/ui/ToolBarFixture.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <filesystem>
#include <gtest/gtest.h>

extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

// A test calls Open first and then List, and works on the view's own grid and buttons. Messages do
// not stop the test; they collect in bridge.shown, where their text and icon can be checked.
class ProgramListViewTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  // The list's grid is a registered control, so the registration has to succeed before a form is
  // opened.
  void SetUp() override { ASSERT_EQ(DllRegisterServer(), 0); }
  // The main frame over folder M/L with this systemdata.txt, or over the shipped folder when
  // null; full access level, data loaded.
  void Open(const char* systemdata, int level = LEVEL_FULL) {
    // The paths have to point at the test's folder before the main frame is made and loads its
    // language file from them.
    if (systemdata != nullptr) {
      folder.write("M/L/test.dat", "");
      // The two texts are those the search shows for an empty keyword and for no hit; tests
      // compare them word for word.
      folder.write("M/L/Message.txt", "21101\t\tEnter a key word.\r\n21102\t\tNo match.\r\n");
      folder.write("M/L/L.LNG", "");
      folder.write("M/L/SYSTEMDATA.TXT", systemdata);
      AppPaths().Set(folder.path(), "M", "L");
    }
    main = std::make_unique<CMainFrame>();
    main->LoadLanguageFile(AppPaths().LanguageFilePath());
    // A global pointer to the frame, which is why the destructor clears it again.
    SetFrameState(main.get());
    // The factory has to be in place before GetSysDataDoc is called, since that must return a
    // document.
    main->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    main->resize(1000, 700);
    main->show();
    doc = main->GetSysDataDoc();
    // A failure here leaves only Open; the test body itself would go on.
    ASSERT_NE(doc, nullptr);
    main->m_accessLevel = level;
    main->m_bDataLoaded = 1;
  }
  ~ProgramListViewTest() override {
    // The frame goes first, while the folder and the fixture's base parts still exist; afterwards
    // the global pointer to it is cleared.
    main.reset();
    SetFrameState(nullptr);
  }
  // The list's section of the installation's values: its texts and its size.
  void WriteShippedProfile() {
    // The callers write these values before Open, so that the list finds its button texts and size
    // when it is created.
    const char* const section = "Systemdata\\Program List";
    profile->writeString(section, "ButtonSearch", "Search");
    profile->writeString(section, "ButtonView", "View");
    profile->writeString(section, "ButtonExit", "Exit");
    profile->writeString(section, "FrameKeyWord", "Key Word");
    profile->writeInt(section, "WindowWidth", 760);
    profile->writeInt(section, "WindowHeight", 520);
  }
  // Opens the list through the System Data menu's command.
  CViewProgramList* List() {
    EXPECT_TRUE(main->OnCommand(2108)) << "the command ran through the main frame";
    // Null when the command opened nothing or another form is active, so callers check the result
    // before using it.
    return Active<CViewProgramList>();
  }
  template <class T> T* Active() {
    // Opening, closing and activating may still have events queued; they are handled first so that
    // the frame asked for is the current one.
    QApplication::processEvents();
    CChildFrame* f = main->ActiveChildFrame();
    return f != nullptr ? qobject_cast<T*>(f->widget()) : nullptr;
  }
  size_t Frames() {
    QApplication::processEvents();
    return main->ChildFrames().size();
  }
  static std::vector<std::string> Rows(CViewProgramList* list) {
    std::vector<std::string> out;
    // Row 0 is the caption row, so the items start at row 1.
    for (int r = 1; r < list->m_grid.GetRows(); ++r)
      out.push_back(list->m_grid.GetTextMatrix(r, 0) + "|" + list->m_grid.GetTextMatrix(r, 1));
    return out;
  }
  static void Search(CViewProgramList* list, const char* keyword) {
    // Goes through the edit field and the button, so the click handler is tested along with the
    // search.
    list->m_keyword->setText(keyword);
    list->m_btnsearch->click();
  }

  TempFolder folder;
  std::unique_ptr<CMainFrame> main;
  // Not owned here; the fixture never deletes it.
  CPC470Doc* doc = nullptr;
};

// Serves both levels: the @LIMT block is for the limited one, the rest for the full one. "Ring"
// stands in two screens to get its -1 and -2, and the unknown title has to take its item out of
// the list.
const char kSystemdata[] = "@LIMT System\r\n"
                           "[1] Limited\r\n"
                           "@System Timers\r\n"
                           "[3] Ring\r\n"
                           "@System Quick Dial\r\n"
                           "[3] Ring\r\n"
                           "[1] Fish && Chips\r\n"
                           "@Unknown Screen\r\n"
                           "[7] Hidden\r\n";

TEST_F(ProgramListViewTest, ListsTheFullLevelsItemsSortedByLabel) {
  Open(kSystemdata);
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(main->ActiveChildFrame()->windowTitle(), "Program List");
  EXPECT_EQ(Rows(list),
            (std::vector<std::string>{"[1]|Fish & Chips", "[3]  -1|Ring", "[3]  -2|Ring"}));
  EXPECT_EQ(list->m_grid.GetTextMatrix(0, 0), "No.");
  EXPECT_EQ(list->m_grid.GetTextMatrix(0, 1), "Name");
  EXPECT_EQ(list->m_grid.GetSafeWidget()->geometry().top(), CViewProgramList::kGridTop);
  EXPECT_EQ(list->m_section, "Systemdata\\Program List");
  ASSERT_EQ(Frames(), 1u);
  List(); // a second command activates the open list
  EXPECT_EQ(Frames(), 1u);
}

TEST_F(ProgramListViewTest, TheCommandNeedsLoadedDataOrInteractiveMode) {
  Open(kSystemdata);
  // Open has set this flag, so clearing it is the only difference from the tests where the command
  // works.
  main->m_bDataLoaded = 0;
  EXPECT_FALSE(main->OnCommand(2108));
  EXPECT_EQ(Frames(), 0u);
}

TEST_F(ProgramListViewTest, TheLimitedLevelListsOnlyItsOwnScreens) {
  Open(kSystemdata, LEVEL_LIMITED);
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Rows(list), std::vector<std::string>{"[1]|Limited"});
}

TEST_F(ProgramListViewTest, WithoutTheFileOnlyTheCaptionRow) {
  Open("");
  // Removed after the frame has started but before the list is opened, so it is the list that
  // meets the absent file.
  std::filesystem::remove(folder.file("M/L/SYSTEMDATA.TXT"));
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_grid.GetRows(), 1);
  Search(list, "x");
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "No match.");
}

TEST_F(ProgramListViewTest, SearchStartsAtTheSelectedRowThenAfterItAndWraps) {
  std::string file = "@Floating\r\n";
  // Gives "(11)" to "(20)" in rows 1 to 10, with the target in row 10. The range lands in row 11,
  // because "(" sorts before "[".
  for (int i = 1; i <= 10; ++i)
    file += "(" + std::to_string(10 + i) + ") " + (i == 10 ? "Target" : "row") + "\r\n";
  file += "[1]-[8] Range\r\n";
  Open(file.c_str());
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->m_grid.GetDataRowCount(), 11);
  list->m_grid.SetRowSel(4);
  Search(list, "(14)");
  EXPECT_EQ(list->m_grid.GetRowSel(), 4) << "the first search starts at the selected row";
  // Row 4 was the last hit, so this search begins at row 5, runs to row 11 and comes back through
  // rows 1 to 3.
  Search(list, "(14)");
  EXPECT_EQ(list->m_grid.GetRowSel(), 4) << "the next one after it, round to row 4 again";
  Search(list, "target");
  EXPECT_EQ(list->m_grid.GetTextMatrix(list->m_grid.GetRowSel(), 1), "Target");
  // No cell contains "[5]" as written; the row is found because its label is a range from 1 to 8.
  Search(list, "[5]");
  EXPECT_EQ(list->m_grid.GetTextMatrix(list->m_grid.GetRowSel(), 0), "[1]-[8]");
  EXPECT_TRUE(bridge.shown.empty());
  Search(list, "");
  Search(list, "nowhere");
  ASSERT_EQ(bridge.shown.size(), 2u);
  EXPECT_EQ(bridge.shown[0].text, "Enter a key word.");
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(bridge.shown[1].text, "No match.");
  // One beep for each of the two messages; the successful searches made none.
  EXPECT_EQ(bridge.beeps, 2);
}

TEST_F(ProgramListViewTest, TheMatchIsScrolledIntoView) {
  std::string file = "@Floating\r\n";
  // 300 items make "(100)" row 1 and "(350)" row 251, so the top row has to lie above 200 and not
  // beyond 251 for the hit to be in view.
  for (int i = 100; i < 400; ++i)
    file += "(" + std::to_string(i) + ") item\r\n";
  Open(file.c_str());
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  Search(list, "(350)");
  const int row = list->m_grid.GetRowSel();
  EXPECT_EQ(list->m_grid.GetTextMatrix(row, 0), "(350)");
  EXPECT_LE(list->m_grid.GetTopRow(), row);
  EXPECT_GT(list->m_grid.GetTopRow(), 200) << "scrolled down to it";
  // The search starts after row 251 and wraps to row 1, which then has to be the top row.
  Search(list, "(100)");
  EXPECT_EQ(list->m_grid.GetTopRow(), list->m_grid.GetRowSel()) << "and back up";
}

TEST_F(ProgramListViewTest, ViewOpensTheFormAndMovesItToTheItem) {
  Open(nullptr); // the shipped folder
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  // View on the caption row does nothing.
  list->m_grid.SetRowSel(0);
  list->m_btnview->click();
  EXPECT_EQ(Frames(), 1u);
  // The search selects the row it finds, and View then works on the selected row.
  Search(list, "intercept time: 0 to 51");
  list->m_btnview->click();
  auto* form = Active<CSettingForm>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Def().title, std::string("System Timers"));
  ASSERT_NE(form->m_grid.m_colFunc, nullptr);
  // The item number counts from 1 and m_currow from 0, so item 3 is row 2.
  EXPECT_EQ(form->m_grid.m_colFunc->m_currow, 2) << "the third timer";
}

TEST_F(ProgramListViewTest, ATitleWhoseCommandOpensNoFormLeavesTheListActive) {
  Open("@LIMT Dss Console\r\n[1] Exception\r\n", LEVEL_LIMITED);
  // A form the program does not have: its view class taken out of the registry.
  RegisterViewClass("CViewUsDssConsole", nullptr);
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  Search(list, "Exception");
  list->m_btnview->click();
  // Compares the pointer, so a list closed and opened anew would not pass.
  EXPECT_EQ(Active<CViewProgramList>(), list);
  EXPECT_EQ(Frames(), 1u);
}

TEST_F(ProgramListViewTest, ExitClosesTheListAndKeepsItsSize) {
  Open(kSystemdata);
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  list->m_btnexit->click();
  // The view may be gone after the click, so from here on only the frame count and the profile are
  // read.
  EXPECT_EQ(Frames(), 0u);
  // The default is 0, so a larger value shows that closing the list wrote its width.
  EXPECT_GT(profile->getInt("Systemdata\\Program List", "BeforeWindowWidth", 0), 0);
}

TEST_F(ProgramListViewTest, ThePictureOfTheShippedList) {
  WriteShippedProfile();
  Open(nullptr);
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->m_grid.GetDataRowCount(), 300);
  EXPECT_EQ(list->m_btnsearch->text(), "Search");
  Search(list, "ring");
  // Lets the selection and the scrolled grid be painted before the window is grabbed.
  QApplication::processEvents();
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "proglist-png";
  std::filesystem::create_directories(out);
  const std::filesystem::path png = out / "CViewProgramList-main.png";
  // Only the saving is checked; the picture is not compared with another one.
  EXPECT_TRUE(main->grab().save(QString::fromStdString(png.string()), "PNG")) << png;
}

// In a main window of 800 x 600 with its tool bar the shipped size of the list (760 x 520) is
// wider than the workspace: the list opens inside it, its close box in reach.
TEST_F(ProgramListViewTest, TheShippedSizeFitsTheWorkspaceOfASmallWindow) {
  // The control library has to be registered before the tool bar is added.
  ASSERT_TRUE(zbtest::RegisterTabControlLibrary());
  WriteShippedProfile();
  Open(nullptr);
  main->m_strLevelText = "Dealer Version";
  ASSERT_TRUE(uitest::AddMenusAndToolBar(*main));
  main->resize(800, 600);
  QApplication::processEvents();
  // The workspace needs its final size before the list opens, because the list is fitted to it at
  // that moment.
  main->RecalcLayout();
  CViewProgramList* list = List();
  ASSERT_NE(list, nullptr);
  CChildFrame* frame = main->ActiveChildFrame();
  const QWidget* area = frame->mdiArea()->viewport();
  // Guards the test itself: in a workspace of 760 or more the shipped width would fit anyway and
  // the next check would prove nothing.
  ASSERT_LT(area->width(), 760);
  // An MDI child's geometry is relative to the viewport, so it can be compared with the viewport's
  // own rectangle.
  EXPECT_TRUE(area->rect().contains(frame->geometry()))
      << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height()
      << " in " << area->width() << "x" << area->height();
  QApplication::processEvents();
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  const std::filesystem::path png = out / "CViewProgramList-800x600.png";
  EXPECT_TRUE(main->grab().save(QString::fromStdString(png.string()), "PNG")) << png;
}

} // namespace
