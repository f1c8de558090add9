// What a user reaches from the menus of the frame as start-up builds them: View ▸ System
// Program Main (2302) and View ▸ Display Init Password (2305), and the recent files of the
// System Data menu.
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "app/MainFrame.h"
#include "app/ProgrammingApp.h"
#include "app/RecentFiles.h"
#include "sysdata/SysDataFile.h"
#include "tests/ui/UiTestUtil.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

class ViewCommandsTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    app = std::make_unique<CProgrammingApp>();
    app->m_bInstallBridge = false;
    app->m_pUsedFiles = std::make_unique<CRecentFileList>("UsedFiles", "&%d ", 4, 30);
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    ASSERT_EQ(frame->LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    frame->m_accessLevel = LEVEL_FULL;
    frame->m_strLevelText = "Dealer Version";
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    ASSERT_TRUE(frame->LoadMenus());
    frame->BuildMainMenu();
    frame->ApplyMenuTexts();
    frame->resize(1280, 1024);
    frame->show();
    ASSERT_NE(frame->GetSysDataDoc(), nullptr);
  }
  void TearDown() override {
    frame.reset();
    SetFrameState(nullptr);
    app.reset();
  }
  // The action of a command in the menu of entry, as the menu shows it when opened.
  QAction* shownAction(int entry, int id) {
    QMenu* menu = frame->MenuOf(entry);
    frame->UpdateMenu(menu);
    for (QAction* a : menu->actions())
      if (a->data().toInt() == id)
        return a;
    return nullptr;
  }
  // Chooses a command's item in the menu of entry the way a user does.
  void choose(int entry, int id) {
    QAction* a = shownAction(entry, id);
    ASSERT_NE(a, nullptr) << id;
    ASSERT_TRUE(a->isEnabled()) << id << " is greyed";
    a->trigger();
    QApplication::processEvents();
  }

  std::unique_ptr<CProgrammingApp> app;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(ViewCommandsTest, DisplayInitPasswordTogglesTheLoginBoxAndItsMark) {
  frame->m_bPasswdDialogDisplay = 1; // the login box is switched off
  QAction* item = shownAction(CMainFrame::MENU_VIEW, ID_VIEW_DISPLAY_INIT_PASSWORD);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isChecked());
  choose(CMainFrame::MENU_VIEW, ID_VIEW_DISPLAY_INIT_PASSWORD);
  EXPECT_EQ(frame->m_bPasswdDialogDisplay, 0);
  EXPECT_TRUE(shownAction(CMainFrame::MENU_VIEW, ID_VIEW_DISPLAY_INIT_PASSWORD)->isChecked());
  choose(CMainFrame::MENU_VIEW, ID_VIEW_DISPLAY_INIT_PASSWORD);
  EXPECT_EQ(frame->m_bPasswdDialogDisplay, 1);
  EXPECT_FALSE(shownAction(CMainFrame::MENU_VIEW, ID_VIEW_DISPLAY_INIT_PASSWORD)->isChecked());
}

TEST_F(ViewCommandsTest, SystemProgramMainHidesShowsAndReopensTheTree) {
  // Greyed without data and without Interactive mode.
  EXPECT_FALSE(shownAction(CMainFrame::MENU_VIEW, ID_VIEW_SYSTEM_PROGRAM_MAIN)->isEnabled());
  ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_NEW)); // the default data opens the tree
  QApplication::processEvents();
  CChildFrame* tree = frame->SysMainTreeFrame();
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->isVisible());
  EXPECT_TRUE(shownAction(CMainFrame::MENU_VIEW, ID_VIEW_SYSTEM_PROGRAM_MAIN)->isChecked());

  choose(CMainFrame::MENU_VIEW, ID_VIEW_SYSTEM_PROGRAM_MAIN);
  EXPECT_EQ(frame->SysMainTreeFrame(), tree);
  EXPECT_FALSE(tree->isVisible());
  EXPECT_EQ(frame->m_bDataLoaded, 1) << "hiding the tree keeps the data";
  EXPECT_FALSE(shownAction(CMainFrame::MENU_VIEW, ID_VIEW_SYSTEM_PROGRAM_MAIN)->isChecked());
  choose(CMainFrame::MENU_VIEW, ID_VIEW_SYSTEM_PROGRAM_MAIN);
  EXPECT_TRUE(tree->isVisible());
  EXPECT_EQ(frame->ChildFrames().size(), 1u) << "no second tree";

  // Closed, the tree opens again under its caption.
  tree->CloseWithoutQuestion();
  QApplication::processEvents();
  ASSERT_EQ(frame->SysMainTreeFrame(), nullptr);
  choose(CMainFrame::MENU_VIEW, ID_VIEW_SYSTEM_PROGRAM_MAIN);
  tree = frame->SysMainTreeFrame();
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->isVisible());
  EXPECT_EQ(tree->windowTitle().toStdString(), "System Program Menu");
}

TEST_F(ViewCommandsTest, TheRecentFilesAreListedByNameAndEachOpens) {
  QAction* used = shownAction(CMainFrame::MENU_SYSTEM_DATA, ID_FILE_MRU_FIRST);
  ASSERT_NE(used, nullptr);
  EXPECT_FALSE(used->isEnabled()) << "no recent file yet";

  // Four data files, the last saved first in the list.
  std::vector<std::string> paths;
  CSysData data;
  for (const char* name : {"a.DMA", "b.DMA", "c.DMA", "a-file-with-a-long-name.DMA"}) {
    paths.push_back(dir.file(name));
    CSysDataFile file(&data);
    ASSERT_EQ(file.Save(paths.back()), 1);
    app->m_pUsedFiles->Add(paths.back());
  }
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    QAction* a = shownAction(CMainFrame::MENU_SYSTEM_DATA, ID_FILE_MRU_FIRST + i);
    ASSERT_NE(a, nullptr) << "entry " << i << " is not in the menu";
    EXPECT_TRUE(a->isEnabled());
    shown.push_back(a->text().toStdString());
  }
  EXPECT_EQ(shown[0].rfind("&1 ", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find("a-file-with-a-long-name.DMA"), std::string::npos) << shown[0];
  EXPECT_EQ(shown[3].rfind("&4 ", 0), 0u) << shown[3];
  EXPECT_NE(shown[3].find("a.DMA"), std::string::npos) << shown[3];
  for (const std::string& s : shown)
    EXPECT_LE(s.size(), 3u + 30u) << s;

  // The third entry opens its file and moves to the top.
  choose(CMainFrame::MENU_SYSTEM_DATA, ID_FILE_MRU_FIRST + 2);
  EXPECT_EQ(frame->m_strDataFile, paths[1]);
  EXPECT_EQ(app->m_pUsedFiles->m_arrNames[0], paths[1]);
  EXPECT_NE(shownAction(CMainFrame::MENU_SYSTEM_DATA, ID_FILE_MRU_FIRST)->text().toStdString().find(
                "b.DMA"),
            std::string::npos);
}

// The names a recent-file entry shows: the path when it fits the display length, else its
// start, "..." and as many of its last folders as fit with the file name.
struct DisplayCase {
  const char* path;
  int length;
  const char* shown;
};

class RecentFileDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(RecentFileDisplay, AbbreviatesToTheDisplayLength) {
  CRecentFileList list("UsedFiles", "&%d ", 4, GetParam().length);
  list.Add(GetParam().path);
  EXPECT_EQ(list.DisplayName(0), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RecentFileDisplay,
    ::testing::Values(DisplayCase{"/data/a.DMA", 30, "/data/a.DMA"},
                      DisplayCase{"/home/user/exchanges/shop/main.DMA", 30, "/home/.../shop/main.DMA"},
                      DisplayCase{"/home/user/exchanges/customer-one/main.DMA", 20,
                                  "/home/.../main.DMA"},
                      DisplayCase{"/x/a-file-name-longer-than-the-limit.DMA", 20,
                                  "a-file-name-longer-than-the-limit.DMA"},
                      DisplayCase{"relative/dir/file.DMA", 12, "file.DMA"}));

} // namespace
