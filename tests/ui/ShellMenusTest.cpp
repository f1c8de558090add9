// The menu bar by access level, its texts from the language file or the built-in ones, the
// enabling of menu items and posted commands, the form openers and closing the program with
// unsaved edits.
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "app/core/FormOpeners.h"
#include "app/MainFrame.h"
#include "tests/ui/UiTestUtil.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

// A form of the test, in place of the real one of command 1805.
class CViewLcrExcpDigit : public QWidget {
  Q_OBJECT
public:
  CViewLcrExcpDigit() { ++made; }
  static int made;
};
int CViewLcrExcpDigit::made = 0;

namespace {

// A language file of the test whose menu texts differ from the built-in ones.
const char kLanguage[] = "BEGIN\tMainMenu\r\n"
                         "\tA\t\"&Daten\"\r\n\tB\t\"&Verbinden\"\r\n\tC\t\"&Ansicht\"\r\n"
                         "\tD\t\"&Software\"\r\n\tE\t\"&Wartung\"\r\n\tF\t\"&Editor\"\r\n"
                         "\tG\t\"&Fenster\"\r\n\tH\t\"&Hilfe\"\r\nEND\r\n"
                         "BEGIN\tPopupConnect\r\n\tA\t\"Verbindung\"\r\n\tB\t\"Trennen\"\r\nEND\r\n"
                         "BEGIN\tPopupConnectSub\r\n\tA\t\"Lokal\"\r\nEND\r\n"
                         "BEGIN\tPopupSoftwareUpdate\r\n\tA\t\"1\"\r\n\tB\t\"2\"\r\n\tC\t\"3\"\r\n"
                         "\tD\t\"4\"\r\n\tE\t\"5\"\r\n\tF\t\"6\"\r\n\tG\t\"Loeschen\"\r\nEND\r\n"
                         "BEGIN\tPopupSystemData\r\n\tNew\t\"Neu\"\r\nEND\r\n"
                         "BEGIN\tSystem\r\n\tA\t\"Verschiedenes\"\r\nEND\r\n";

class ShellMenusTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  ~ShellMenusTest() override {
    frame.reset();
    SetFrameState(nullptr);
  }
  // A frame at the level with the given language file (empty: the shipped one), its menus
  // built as start-up builds them.
  void make(int level, const std::string& language = std::string()) {
    frame = std::make_unique<CMainFrame>();
    // After the frame has registered the program's forms: the test's form takes 1805's place.
    RegisterViewClass("CViewLcrExcpDigit", [](CPC470Doc*) { return new CViewLcrExcpDigit; });
    SetFrameState(frame.get());
    std::string path = AppPaths().LanguageFilePath();
    if (!language.empty())
      path = dir.write("L.LNG", language);
    ASSERT_EQ(frame->LoadLanguageFile(path), 0);
    frame->m_accessLevel = level;
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    ASSERT_TRUE(frame->LoadMenus());
    frame->BuildMainMenu();
    frame->ApplyMenuTexts();
  }
  std::vector<std::string> barTitles() {
    std::vector<std::string> out;
    for (QMenu* m : frame->MenuBarEntries())
      out.push_back(m->title().toStdString());
    return out;
  }
  std::string itemText(int id) { return frame->MenuAction(id)->text().toStdString(); }
  bool itemEnabled(int id) {
    QAction* a = frame->MenuAction(id);
    for (QMenu* m :
         {frame->MenuOf(CMainFrame::MENU_SYSTEM_DATA), frame->MenuOf(CMainFrame::MENU_CONNECT),
          frame->ConnectSubMenu(), frame->MenuOf(CMainFrame::MENU_SOFTWARE_UPDATE)})
      frame->UpdateMenu(m);
    return a->isEnabled();
  }

  std::unique_ptr<CMainFrame> frame;
};

TEST_F(ShellMenusTest, TheBarDiffersByLevelWithTheLanguageTexts) {
  make(LEVEL_FULL, kLanguage);
  EXPECT_EQ(barTitles(), (std::vector<std::string>{"&Daten", "&Verbinden", "&Ansicht", "&Software",
                                                   "&Wartung", "&Fenster", "&Hilfe"}));
  // The hidden keyword releases the Screen Editor, just before Window, for the rest of the run.
  frame->m_bHideEditorMenu = 0;
  frame->BuildMainMenu();
  frame->ApplyMenuTexts();
  EXPECT_EQ(barTitles()[5], "&Editor");
  EXPECT_EQ(barTitles().size(), 8u);
  frame->BuildMainMenu(); // as each new form frame does: the same bar
  EXPECT_EQ(barTitles().size(), 8u);

  make(LEVEL_LIMITED, kLanguage);
  EXPECT_EQ(barTitles(),
            (std::vector<std::string>{"&Daten", "&Verbinden", "&Ansicht", "&Fenster", "&Hilfe"}));
  frame->m_bHideEditorMenu = 0;
  frame->BuildMainMenu();
  EXPECT_EQ(barTitles().size(), 5u) << "the limited level never shows the removed entries";
}

TEST_F(ShellMenusTest, MissingSectionsKeepTheBuiltInTexts) {
  make(LEVEL_FULL, "BEGIN\tPopupSystemData\r\n\tNew\t\"Neu\"\r\nEND\r\n");
  EXPECT_EQ(barTitles(),
            (std::vector<std::string>{"&System Data", "&Connect", "&View", "Software Up&date",
                                      "&Maintenance", "&Window", "&Help"}));
  EXPECT_EQ(frame->ConnectSubMenu()->title().toStdString(), "Connect(&C)");
  frame->UpdateMenu(frame->MenuOf(CMainFrame::MENU_VIEW));
  frame->UpdateMenu(frame->MenuOf(CMainFrame::MENU_SOFTWARE_UPDATE));
  frame->UpdateMenu(frame->MenuOf(CMainFrame::MENU_SYSTEM_DATA));
  EXPECT_EQ(itemText(ID_VIEW_DISPLAY_INIT_PASSWORD), "Display Init Passwaor");
  EXPECT_EQ(itemText(ID_SOFT_SYSTEM_CHANGE), "Software System Cahnge(&S)");
  // A section shorter than its menu gives the texts it has and keeps the others.
  EXPECT_EQ(itemText(ID_SYSDATA_NEW), "Neu");
  EXPECT_EQ(itemText(ID_SYSDATA_SAVE_AS), "Save as(&A)..");
  EXPECT_EQ(itemText(ID_FILE_MRU_FIRST), "Used File") << "the key's default";
  EXPECT_EQ(frame->PopupMenu(206)->actions()[9]->text().toStdString(), "Timers");
}

TEST_F(ShellMenusTest, ShippedTextsReachItemsSubmenusAndPopups) {
  make(LEVEL_FULL);
  frame->UpdateMenu(frame->MenuOf(CMainFrame::MENU_SYSTEM_DATA));
  frame->UpdateMenu(frame->MenuOf(CMainFrame::MENU_VIEW));
  EXPECT_EQ(itemText(ID_SYSDATA_SAVE_AS), "Save as(&A)...");
  EXPECT_EQ(itemText(ID_SYSDATA_CLOSE_ALL_FORMS), "Close All Forms(&F)");
  EXPECT_EQ(itemText(ID_SYSDATA_EXIT), "Exit(&X)");
  EXPECT_EQ(itemText(ID_VIEW_SYSTEM_PROGRAM_MAIN), "System Program Menu(&S)");
  EXPECT_EQ(itemText(ID_VIEW_DISPLAY_INIT_PASSWORD), "Display Init Password(&D)");
  // Popup 204 takes "ExtJack" pair by pair; 210 three pairs of "AnalogCo".
  QList<QAction*> ext = frame->PopupMenu(204)->actions();
  ASSERT_EQ(ext.size(), 7);
  EXPECT_EQ(ext[2]->text().toStdString(), "Flexible CO Button");
  EXPECT_EQ(ext[2]->data().toInt(), 1507);
  EXPECT_EQ(frame->PopupMenu(210)->actions()[2]->text().toStdString(), "Caller ID");
  // Popup 206 lists no UCD time table (1312): its last two items take the pairs of their own
  // commands in "System", which the tree and the form captions read by command.
  QList<QAction*> system = frame->PopupMenu(206)->actions();
  ASSERT_EQ(system.size(), 13);
  EXPECT_EQ(system[10]->text().toStdString(), "Flexible Numbering");
  EXPECT_EQ(system[11]->data().toInt(), 1313);
  EXPECT_EQ(system[11]->text().toStdString(), "Resource");
  EXPECT_EQ(system[12]->text().toStdString(), "Additional Function");
}

TEST_F(ShellMenusTest, DefaultClearIsGreyAfterTheTextsAndFollowsItsRuleWhenShown) {
  make(LEVEL_FULL, kLanguage);
  QAction* clear = frame->DefaultClearSubMenu()->menuAction();
  EXPECT_EQ(clear->text().toStdString(), "Loeschen");
  EXPECT_FALSE(clear->isEnabled());
  frame->m_connKind = CONN_LOCAL;
  frame->UpdateMenu(frame->MenuOf(CMainFrame::MENU_SOFTWARE_UPDATE));
  EXPECT_TRUE(clear->isEnabled());
  frame->ApplyMenuTexts();
  EXPECT_FALSE(clear->isEnabled());
}

TEST_F(ShellMenusTest, RulesApplyToCommandsRegisteredElsewhere) {
  make(LEVEL_FULL);
  int loads = 0;
  frame->m_connKind = CONN_LOCAL;
  // The frame's own Load from PBX is replaced by a counting one; the rule still applies.
  ReplaceCommand({ID_SYSDATA_LOAD_FROM_PBX, CommandKind::Call, {}, [&] { ++loads; }, {}});
  EXPECT_TRUE(itemEnabled(ID_SYSDATA_LOAD_FROM_PBX));
  EXPECT_FALSE(itemEnabled(ID_CONNECT_LOCAL));
  EXPECT_TRUE(itemEnabled(ID_DISCONNECT));
  frame->m_connKind = CONN_NONE;
  EXPECT_FALSE(itemEnabled(ID_SYSDATA_LOAD_FROM_PBX));
  EXPECT_TRUE(itemEnabled(ID_CONNECT_LOCAL));
  EXPECT_FALSE(itemEnabled(ID_DISCONNECT));
  // Remote runs the local login first; Indirect Remote needs a modem line or an ISDN card, and
  // this frame has no telephony.
  EXPECT_TRUE(itemEnabled(ID_CONNECT_REMOTE));
  EXPECT_FALSE(itemEnabled(ID_CONNECT_INDIRECT));

  // A posted command that its rule disables is dropped without a message.
  frame->PostCommand(ID_SYSDATA_LOAD_FROM_PBX);
  QTest::qWait(30);
  EXPECT_EQ(loads, 0);
  frame->m_connKind = CONN_LOCAL;
  frame->PostCommand(ID_SYSDATA_LOAD_FROM_PBX);
  ASSERT_TRUE(uitest::soon([&] { return loads == 1; }));
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(ShellMenusTest, TheHiddenDisplayModeToggles) {
  make(LEVEL_FULL);
  EXPECT_TRUE(frame->OnCommand(ID_TOGGLE_UNMASK_CELLS));
  EXPECT_EQ(frame->m_bUnmaskCells, 1);
  EXPECT_TRUE(frame->OnCommand(ID_TOGGLE_UNMASK_CELLS));
  EXPECT_EQ(frame->m_bUnmaskCells, 0);
}

TEST_F(ShellMenusTest, AFormCommandOpensOnceAndThenActivatesItsFrame) {
  make(LEVEL_FULL);
  frame->show();
  CViewLcrExcpDigit::made = 0;
  // A form command whose class is not built yet is disabled and opens nothing.
  for (const CFormCommand& c : FormCommands())
    if (c.viewClass != nullptr && !IsViewClassRegistered(c.viewClass)) {
      EXPECT_FALSE(frame->IsCommandEnabled(c.id)) << c.id << " a form not built is disabled";
      EXPECT_FALSE(frame->OnCommand(c.id)) << c.id;
      break;
    }
  ASSERT_TRUE(frame->ChildFrames().empty());
  ASSERT_TRUE(frame->OnCommand(1805));
  ASSERT_EQ(frame->ChildFrames().size(), 1u);
  EXPECT_EQ(frame->ChildFrames()[0]->windowTitle().toStdString(), "LCR - EXCP Digit");
  ASSERT_TRUE(frame->OnCommand(ID_TOGGLE_UNMASK_CELLS)); // something else in between
  frame->GetSysDataDoc()->OpenView("CChildFrame", "CZB470PCView", "other");
  ASSERT_TRUE(frame->OnCommand(1805));
  EXPECT_EQ(frame->ChildFrames().size(), 2u);
  EXPECT_EQ(CViewLcrExcpDigit::made, 1);
  EXPECT_EQ(frame->ActiveChildFrame()->windowTitle().toStdString(), "LCR - EXCP Digit");
  // 1902 belongs to an opener but opens nothing.
  EXPECT_TRUE(frame->OnCommand(ID_FORM_PAUSE_INSERTION));
  EXPECT_EQ(frame->ChildFrames().size(), 2u);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no wait cursor left behind";
}

TEST_F(ShellMenusTest, ClosingWithUnsavedEditsAsksFirst) {
  make(LEVEL_FULL);
  frame->show();
  ASSERT_TRUE(frame->OnCommand(1805));
  frame->ActiveChildFrame()->m_bModified = 1;
  bridge.answers = {ID_NO};
  EXPECT_FALSE(frame->close());
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, GetMessageText(21601));
  EXPECT_EQ(frame->ChildFrames().size(), 1u) << "the form and the program stay";
  EXPECT_TRUE(frame->isVisible());
  bridge.answers = {ID_YES};
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(bridge.shown.size(), 2u);
}

TEST_F(ShellMenusTest, TheWindowCommandsArrangeTheForms) {
  make(LEVEL_FULL);
  frame->resize(800, 600);
  frame->show();
  EXPECT_FALSE(frame->OnCommand(ID_WINDOW_TILE_VERT)) << "no form";
  CPC470Doc* doc = frame->GetSysDataDoc();
  doc->OpenView("CChildFrame", "CZB470PCView", "a");
  doc->OpenView("CChildFrame", "CZB470PCView", "b");
  ASSERT_TRUE(frame->OnCommand(ID_WINDOW_TILE_VERT));
  auto frames = frame->ChildFrames();
  EXPECT_EQ(frames[0]->y(), frames[1]->y());
  EXPECT_NE(frames[0]->x(), frames[1]->x());
  ASSERT_TRUE(frame->OnCommand(ID_WINDOW_TILE_HORZ));
  EXPECT_EQ(frames[0]->x(), frames[1]->x());
  EXPECT_NE(frames[0]->y(), frames[1]->y());
}

} // namespace

TEST_F(ShellMenusTest, TheSystemSettingFormsAreRegisteredByTheFrame) {
  make(LEVEL_FULL);
  for (int id = 1301; id <= 1314; ++id) {
    EXPECT_TRUE(frame->IsCommandEnabled(id)) << id;
    EXPECT_TRUE(IsViewClassRegistered(FindFormCommand(id)->viewClass)) << id;
  }
  // The quick setup form is registered and opened by no command.
  EXPECT_TRUE(IsViewClassRegistered("CViewQuickSetup"));
  for (const CFormCommand& c : FormCommands())
    EXPECT_TRUE(c.viewClass == nullptr || std::string(c.viewClass) != "CViewQuickSetup") << c.id;
}

#include "ShellMenusTest.moc"
