// The seam between the main frame and the features: a feature registers a dialog class and its
// command from its own registration function and the frame enables and runs it with no code of
// its own; and every command a menu or the System Program Menu posts is served, inert on
// purpose, or listed as not built yet.
#include "app/MainFrame.h"
#include "app/SysMainTree.h"
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "tests/ui/UiTestUtil.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace {

// A feature of the test: a stand-in dialog registered the way a feature folder registers its
// own, and its command's row put in the place of the program's.
int standInRuns = 0;
void RegisterStandInFeature() {
  RegisterDialogClass("CStandInDlg", [] {
    ++standInRuns;
    return ID_OK;
  });
  ReplaceCommand({ID_SOFT_PBX_TO_PC, CommandKind::RunDialog, "CStandInDlg", {}, {}});
}

// Commands that a menu or the tree posts and that do nothing on purpose.
const std::map<int, const char*> kInert = {
    {ID_FORM_PAUSE_INSERTION, "the analog line's pause insertion leaf opens no form"},
    {ID_FORM_CALLER_ID, "listed on the analog line popup only; nothing handles it"},
};

// Commands that a menu or the tree posts and that no feature serves yet. Each comes with the
// feature that brings it; the list only shrinks.
const std::set<int> kNotBuiltYet = {
};

class CommandSeamTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  ~CommandSeamTest() override {
    frame.reset();
    SetFrameState(nullptr);
  }
  void make(int level) {
    frame.reset();
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    ASSERT_EQ(frame->LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    frame->m_accessLevel = level;
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    ASSERT_TRUE(frame->LoadMenus());
    frame->BuildMainMenu();
    frame->ApplyMenuTexts();
  }
  static void collect(const QMenu* menu, std::set<int>& ids) {
    if (menu == nullptr)
      return;
    for (const QAction* a : menu->actions()) {
      if (a->menu() != nullptr)
        collect(a->menu(), ids);
      bool ok = false;
      const int id = a->data().toInt(&ok);
      if (ok && id != 0)
        ids.insert(id);
    }
  }
  static void collect(const QTreeWidgetItem* item, std::set<int>& ids) {
    const int id = CZbSysMainTree::CommandOf(item);
    if (id != 0)
      ids.insert(id);
    for (int i = 0; i < item->childCount(); ++i)
      collect(item->child(i), ids);
  }
  // Every command the menus, the popups and the System Program Menu of a level post.
  std::set<int> postedCommands(int level) {
    make(level);
    std::set<int> ids;
    for (int entry = 0; entry < CMainFrame::MENU_ENTRIES; ++entry)
      collect(frame->MenuOf(entry), ids);
    for (int resource = 202; resource <= 210; ++resource)
      collect(frame->PopupMenu(resource), ids);
    frame->show();
    frame->ShowSystemProgramMenu(true);
    CChildFrame* tree = frame->SysMainTreeFrame();
    EXPECT_NE(tree, nullptr);
    if (auto* t = tree != nullptr ? qobject_cast<CZbSysMainTree*>(tree->widget()) : nullptr)
      collect(t->Tree()->invisibleRootItem(), ids);
    return ids;
  }

  std::unique_ptr<CMainFrame> frame;
};

TEST_F(CommandSeamTest, AFeatureCommandIsEnabledByItsRuleAndRunsItsDialog) {
  make(LEVEL_FULL);
  // The stand-in takes the place of whatever serves the command, which comes back after.
  std::optional<CCommandRow> before;
  if (const CCommandRow* row = FindCommandRow(ID_SOFT_PBX_TO_PC))
    before = *row;
  RegisterStandInFeature();
  standInRuns = 0;
  frame->m_connKind = CONN_NONE;
  EXPECT_FALSE(frame->IsCommandEnabled(ID_SOFT_PBX_TO_PC)) << "the rule wants a connection";
  EXPECT_FALSE(frame->OnCommand(ID_SOFT_PBX_TO_PC));
  EXPECT_EQ(standInRuns, 0);
  frame->m_connKind = CONN_LOCAL;
  EXPECT_TRUE(frame->IsCommandEnabled(ID_SOFT_PBX_TO_PC));
  EXPECT_TRUE(frame->OnCommand(ID_SOFT_PBX_TO_PC));
  EXPECT_EQ(standInRuns, 1);
  // Without its class the command is disabled, never faked.
  RegisterDialogClass("CStandInDlg", nullptr);
  EXPECT_FALSE(frame->IsCommandEnabled(ID_SOFT_PBX_TO_PC));
  EXPECT_FALSE(frame->OnCommand(ID_SOFT_PBX_TO_PC));
  EXPECT_EQ(standInRuns, 1);
  if (before)
    ReplaceCommand(*before);
  else
    UnregisterCommand(ID_SOFT_PBX_TO_PC);
  frame->m_connKind = CONN_NONE;
}

TEST_F(CommandSeamTest, ThePbxToPbxCopyOpensItsDialogOnlyOnARelayedConnection) {
  make(LEVEL_FULL);
  const CCommandRow* row = FindCommandRow(ID_SOFT_PBX_TO_PBX);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->kind, CommandKind::RunDialog);
  EXPECT_EQ(row->className, "CPbx2PbxDlg");
  EXPECT_TRUE(IsDialogClassRegistered("CPbx2PbxDlg"));
  for (int kind : {CONN_NONE, CONN_LOCAL, CONN_DIRECT, CONN_REMOTE}) {
    frame->m_connKind = kind;
    EXPECT_EQ(frame->IsCommandEnabled(ID_SOFT_PBX_TO_PBX), kind == CONN_REMOTE) << kind;
  }
  frame->m_connKind = CONN_NONE;
}

TEST_F(CommandSeamTest, AHandlerRowRunsOnlyWhileItsConditionHolds) {
  make(LEVEL_FULL);
  // A command of the test's own, without a rule of the frame.
  constexpr int kTestCommand = 9051;
  int calls = 0;
  bool ready = false;
  RegisterHandlerCommand(
      kTestCommand, [&calls] { ++calls; }, [&ready] { return ready; });
  EXPECT_FALSE(frame->OnCommand(kTestCommand));
  ready = true;
  EXPECT_TRUE(frame->OnCommand(kTestCommand));
  EXPECT_EQ(calls, 1);
  UnregisterCommand(kTestCommand);
  EXPECT_FALSE(frame->OnCommand(kTestCommand));
}

TEST_F(CommandSeamTest, EveryPostedCommandIsServedInertOrNotBuiltYet) {
  std::set<int> posted = postedCommands(LEVEL_FULL);
  const std::set<int> limited = postedCommands(LEVEL_LIMITED);
  posted.insert(limited.begin(), limited.end());
  ASSERT_GT(posted.size(), 50u);
  for (int id : posted) {
    const bool served = frame->HasCommand(id);
    const bool inert = kInert.count(id) != 0; // served by a handler that does nothing, or not
    const bool notYet = kNotBuiltYet.count(id) != 0;
    EXPECT_TRUE(served || inert || notYet) << "command " << id << " is served by nothing";
    EXPECT_FALSE(served && notYet) << "command " << id << " is served now: strike it from the list";
    EXPECT_FALSE(inert && notYet) << "command " << id << " is listed twice";
  }
  for (int id : kNotBuiltYet)
    EXPECT_TRUE(posted.count(id) != 0) << "command " << id << " is posted by nothing";
  for (const auto& [id, why] : kInert)
    EXPECT_TRUE(posted.count(id) != 0) << "command " << id << " is posted by nothing";
}

} // namespace
