// The tool bar at the main frame's left edge: its pages and tabs by access level, the buttons'
// commands, their enabling with no data and with data loaded while connected, the tab switch,
// View > Tool Bar, and a picture of the main window.
#include "app/ToolBarPanel.h"
#include "app/MainFrame.h"
#include "app/ProgrammingApp.h"
#include "app/core/CommandEnabling.h"
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "tests/ui/ToolBarFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

using ToolBarPanelTest = uitest::ToolBarFixture;

TEST_F(ToolBarPanelTest, FullLevelShowsAutoConfigInFrontWithFromPcGreyUntilDataIsLoaded) {
  start(LEVEL_FULL);
  EXPECT_EQ(frame->DialogBar()->windowTitle(), "Tool Bar");
  EXPECT_EQ(frame->dockWidgetArea(frame->DialogBar()), Qt::LeftDockWidgetArea);
  // Tabs are addressed by a fixed number: 0 Auto Config, 1 To PC, 2 From PC, 3 Basic Setting. The
  // pages use the same numbers.
  EXPECT_EQ(panel->Tab().GetTabs(), 4);
  EXPECT_EQ(panel->Tab().GetTab(), 0);
  // isVisible() is true only when every parent is shown too, so this also proves that the bar and
  // the panel are on screen.
  EXPECT_TRUE(panel->Page(0)->isVisible());
  for (int i = 1; i < 4; ++i)
    EXPECT_FALSE(panel->Page(i)->isVisible()) << i;
  EXPECT_FALSE(tabEnabled(2));
  EXPECT_TRUE(tabEnabled(1));
  savePicture("ToolBarFull.png");
}

TEST_F(ToolBarPanelTest, LimitedLevelHidesAutoConfigAndBringsBasicSettingToTheFront) {
  start(LEVEL_LIMITED);
  // Hiding Auto Config does not renumber the tabs: Basic Setting is still 3 and not 2, so code may
  // use the same indices at both levels.
  EXPECT_EQ(panel->Tab().GetTab(), 3);
  EXPECT_TRUE(panel->Page(3)->isVisible());
  EXPECT_FALSE(panel->Page(0)->isVisible());
  // The first Basic Setting button is the Connect button at this level.
  EXPECT_EQ(panel->Page(3)->Rows()[0].action, CToolBarPage::kActionConnectMenu);
  savePicture("ToolBarLimited.png");
}

TEST_F(ToolBarPanelTest, ButtonsPostTheirCommands) {
  start(LEVEL_FULL);
  struct Case {
    int page;
    int button;
    std::vector<int> posted;
  };
  // A button's number and the command it posts are separate: 1204 posts 1261, while 1265 posts
  // 1265. The lists are compared as a whole, so for 1317 the order of the three forms counts as
  // well as their number.
  const Case cases[] = {
      {0, 1274, {1269}},
      {0, 1276, {111}},
      {1, 1204, {1261}},
      {1, 1205, {1262}},
      {1, 1206, {1263}},
      {1, 1207, {1264}},
      {2, 1265, {1265}},
      {2, 1266, {1266}},
      {2, 1267, {1267}},
      {2, 1268, {1268}},
      {3, 1316, {1302}},
      {3, 1028, {1508}},
      {3, 1317, {1702, 1701, 1703}},
      {3, 1318, {1507}},
  };
  std::vector<int> posted;
  QObject::connect(frame.get(), &CMainFrame::commandPosted,
                   [&posted](int id) { posted.push_back(id); });
  for (const Case& c : cases) {
    // Starts each case with an empty list, so a command left from the previous click cannot count
    // for this one.
    posted.clear();
    QAbstractButton* b = panel->Page(c.page)->Button(c.button);
    ASSERT_NE(b, nullptr) << c.button;
    // With no data and no connection several of these buttons are disabled, such as 1207, 1268 and
    // the Basic Setting ones, and click() does nothing on a disabled button. Enabling them by
    // force tests the posting apart from the enabling rules.
    b->setEnabled(true);
    b->click();
    EXPECT_EQ(posted, c.posted) << c.button;
  }
}

TEST_F(ToolBarPanelTest, EnablingWithNoDataAndWithDataLoadedWhileConnected) {
  start(LEVEL_FULL);
  // No data, no connection, no telephony line.
  for (int b : {1274, 1276})
    EXPECT_TRUE(enabled(0, b)) << b;
  EXPECT_TRUE(enabled(1, 1205));
  EXPECT_TRUE(enabled(1, 1206));
  EXPECT_FALSE(enabled(1, 1207));
  EXPECT_FALSE(enabled(2, 1268));
  for (int b : {1316, 1028, 1317, 1318})
    EXPECT_FALSE(enabled(3, b)) << b;
  EXPECT_FALSE(tabEnabled(2));

  // Data loaded, connected to a relayed remote exchange.
  frame->m_bDataLoaded = 1;
  frame->m_connKind = CONN_REMOTE;
  // Setting the frame's fields changes nothing on screen by itself; the buttons and tabs take
  // their new state in RecalcLayout(). A test that skips this call would read the state of the
  // previous layout.
  frame->RecalcLayout();
  EXPECT_FALSE(enabled(0, 1274));
  EXPECT_FALSE(enabled(1, 1205));
  EXPECT_TRUE(enabled(1, 1206));
  EXPECT_FALSE(enabled(1, 1207));
  EXPECT_TRUE(enabled(2, 1267));
  EXPECT_FALSE(enabled(2, 1266));
  for (int b : {1316, 1028, 1317, 1318})
    EXPECT_TRUE(enabled(3, b)) << b;
  EXPECT_TRUE(tabEnabled(2));

  // The From PC tab in front, then the data set closed: back to Auto Config.
  panel->Tab().SetTab(2);
  EXPECT_TRUE(panel->Page(2)->isVisible());
  frame->m_bDataLoaded = 0;
  // The connection kind is still remote here, so the change of tab comes from the data flag alone.
  frame->RecalcLayout();
  EXPECT_EQ(panel->Tab().GetTab(), 0);
  EXPECT_FALSE(panel->Page(2)->isVisible());
  EXPECT_TRUE(panel->Page(0)->isVisible());
}

// The Basic Setting buttons follow "data loaded or Interactive" at both levels, but for the
// limited level's Connect button; the From PC tab "data loaded and not Interactive"; a From PC
// tab in front that loses its enabling gives way to To PC at the limited level.
TEST_F(ToolBarPanelTest, BasicSettingAndFromPcByDataAndInteractiveModeAtBothLevels) {
  struct Case {
    int loaded;
    int interactive;
  };
  // The cases run on one frame, so each also tests the step from the one before. The last repeats
  // the first to show that everything turns off again after both flags were on. In {1, 1} the two
  // rules part: Basic Setting is enabled, From PC is not.
  const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}};
  for (int level : {LEVEL_FULL, LEVEL_LIMITED}) {
    SCOPED_TRACE(level);
    start(level);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "L " << c.loaded << " I " << c.interactive);
      frame->m_bDataLoaded = c.loaded;
      frame->m_bInteractive = c.interactive;
      frame->RecalcLayout();
      const bool basic = c.loaded != 0 || c.interactive != 0;
      for (int b : {1028, 1317, 1318})
        EXPECT_EQ(enabled(3, b), basic) << b;
      // At the limited level 1316 is the Connect button, which has to work before there is any
      // data, so it is expected enabled even for {0, 0}.
      EXPECT_EQ(enabled(3, 1316), level == LEVEL_FULL ? basic : true);
      EXPECT_EQ(tabEnabled(2), c.loaded != 0 && c.interactive == 0);
    }
    // Relies on the last case having left m_bInteractive at 0. With it at 1 the From PC tab would
    // stay disabled despite the loaded data, and could not be the enabled front tab that this part
    // needs.
    frame->m_bDataLoaded = 1;
    frame->RecalcLayout();
    panel->Tab().SetTab(2);
    ASSERT_TRUE(panel->Page(2)->isVisible());
    frame->m_bDataLoaded = 0;
    frame->RecalcLayout();
    // Auto Config (0) is hidden at the limited level, so the first tab left to fall back on there
    // is To PC (1).
    const int16_t fallback = level == LEVEL_FULL ? 0 : 1;
    EXPECT_EQ(panel->Tab().GetTab(), fallback);
    EXPECT_TRUE(panel->Page(fallback)->isVisible());
    EXPECT_FALSE(panel->Page(2)->isVisible());
    // Called by hand so that the next level starts with a new frame. The test framework calls
    // TearDown() once more after the test, so the fixture's version has to bear a second call.
    TearDown();
  }
}

// Button 1317 at the full level posts the five LCR forms for model "QM-ZB470E(E)" (Time & Fee
// last) and the three ARS forms for every other model (Routing Plans last).
TEST_F(ToolBarPanelTest, TheRoutingButtonPostsTheFormsOfTheModel) {
  start(LEVEL_FULL);
  const CToolBarPage* page = panel->Page(3);
  const CToolBarButtonRow& row = page->Rows()[2];
  // The row is taken by position, so this stops the test if the rows are reordered, before the
  // cases compare another button's commands.
  ASSERT_EQ(row.button, 1317);
  struct Case {
    const char* model;
    std::vector<int> posted;
  };
  // "QM-ZB470E(G)" differs from the LCR model only in its suffix, so a comparison of the name's
  // first part alone would fail here.
  const Case cases[] = {{"QM-ZB470E(E)", {1802, 1801, 1805, 1803, 1804}},
                        {"QM-ZB470NZ(NZ)", {1702, 1701, 1703}},
                        {"QM-ZB470E(G)", {1702, 1701, 1703}},
                        {"QM-ZB470NE(G)", {1702, 1701, 1703}}};
  for (const Case& c : cases) {
    // The page was made once, before the loop; PostedCommands() has to look at the model in use at
    // each call and not at the one the page started with.
    AppPaths().m_strModel = c.model;
    EXPECT_EQ(page->PostedCommands(row), c.posted) << c.model;
  }
  // The last case already leaves this model in place; the line keeps it so when cases are added or
  // reordered.
  AppPaths().m_strModel = "QM-ZB470NE(G)";
}

// ToolBarButtonStates() works from its inputs alone, so the rules are tested here without a frame
// or a window.
TEST(ToolBarButtonStates, ByConnectionKindAndTelephony) {
  struct Case {
    int kind;
    bool telephony;
    int button;
    bool enabled;
  };
  // Button 1207 shows both of its conditions: a dialled connection enables it even without
  // telephony, while with no connection it follows the telephony flag.
  const Case cases[] = {
      {CONN_NONE, true, 1207, true},    {CONN_NONE, false, 1207, false},
      {CONN_DIRECT, false, 1207, true}, {CONN_DIRECT, false, 1206, false},
      {CONN_LOCAL, false, 1268, false}, {CONN_LOCAL, false, 1274, true},
      {CONN_REMOTE, false, 1267, true}, {CONN_REMOTE, false, 1276, false},
  };
  for (const Case& c : cases) {
    CCommandInputs in;
    in.connKind = c.kind;
    in.telephony = c.telephony;
    // The loop checks nothing when the button is not in the result, so without this flag a missing
    // entry would pass unnoticed.
    bool found = false;
    for (const CToolBarButtonState::Entry& e : ToolBarButtonStates(in).buttons)
      if (e.button == c.button) {
        EXPECT_EQ(e.enabled, c.enabled) << c.kind << " " << c.button;
        found = true;
      }
    EXPECT_TRUE(found) << c.button;
  }
  CCommandInputs in;
  in.dataLoaded = true;
  in.interactive = true;
  const CToolBarButtonState st = ToolBarButtonStates(in);
  EXPECT_FALSE(st.fromPcTab);
  EXPECT_TRUE(st.basicSetting);
}

// The documented table of the buttons by connection kind: local, relayed remote, dialled, none
// ('T': as the telephony interface).
TEST(ToolBarButtonStates, TheWholeTableByConnectionKindAndTelephony) {
  struct Row {
    int button;
    const char* byKind; // local, remote, dialled, none
  };
  const Row table[] = {{1274, "1001"}, {1276, "1001"}, {1205, "1001"}, {1206, "1101"},
                       {1207, "001T"}, {1266, "1001"}, {1267, "1101"}, {1268, "001T"}};
  for (int kind : {CONN_LOCAL, CONN_REMOTE, CONN_DIRECT, CONN_NONE})
    for (bool telephony : {false, true}) {
      CCommandInputs in;
      in.connKind = kind;
      in.telephony = telephony;
      std::map<int, bool> got;
      for (const CToolBarButtonState::Entry& e : ToolBarButtonStates(in).buttons)
        got[e.button] = e.enabled;
      // The lookup got[r.button] below would add a missing button as false, which looks just like
      // a disabled one. The count, 8 for this table, is therefore checked first.
      ASSERT_EQ(got.size(), std::size(table));
      for (const Row& r : table) {
        // The connection kind is the index into the string, so the CONN_ constants must stay 0 to
        // 3 in the order local, remote, dialled, none. For 1206, "1101" means enabled in all but
        // the dialled state; for 1207, "001T" gives '1' when dialled and 'T' with no connection.
        const char want = r.byKind[kind];
        EXPECT_EQ(got[r.button], want == 'T' ? telephony : want == '1')
            << r.button << " kind " << kind << " telephony " << telephony;
      }
    }
}

// The buttons outside the table are never disabled by the frame.
TEST_F(ToolBarPanelTest, ButtonsOutsideTheTableStayEnabledInEveryState) {
  start(LEVEL_FULL);
  for (int kind : {CONN_LOCAL, CONN_REMOTE, CONN_DIRECT, CONN_NONE})
    for (int loaded : {0, 1}) {
      frame->m_connKind = kind;
      frame->m_bDataLoaded = loaded;
      frame->RecalcLayout();
      // Button 1265 counts as enabled even with no data, when the From PC tab itself is disabled:
      // the tab's state is not passed on to the buttons of its page.
      EXPECT_TRUE(enabled(0, 1275) && enabled(0, 1277) && enabled(1, 1204) && enabled(2, 1265))
          << kind << " " << loaded;
    }
  frame->m_connKind = CONN_NONE;
}

TEST_F(ToolBarPanelTest, ClickingTabsSwapsPagesAndResizingFollowsTheFrame) {
  start(LEVEL_FULL);
  QWidget* tab = panel->Tab().GetSafeWidget();
  panel->Tab().SetTab(0); // the front tab again: nothing changes
  EXPECT_TRUE(panel->Page(0)->isVisible());
  panel->Tab().SetTab(1);
  EXPECT_FALSE(panel->Page(0)->isVisible());
  EXPECT_TRUE(panel->Page(1)->isVisible());
  EXPECT_EQ(panel->Page(1)->pos(), QPoint(5, 80));
  // The front page leaves 40 pixels of the panel's width and 85 of its height free. In a panel of
  // 240 x 700 it would be 200 x 615.
  EXPECT_EQ(panel->Page(1)->size(), QSize(panel->width() - 40, panel->height() - 85));
  // Only the page in front follows a resize. The size of a hidden page is noted here to show below
  // that it is left alone.
  const QSize hidden = panel->Page(3)->size();
  frame->resize(1000, 700);
  QApplication::processEvents();
  EXPECT_EQ(tab->size(), QSize(panel->width() - 2, panel->height()));
  EXPECT_EQ(panel->Page(1)->size(), QSize(panel->width() - 40, panel->height() - 85));
  EXPECT_EQ(panel->Page(3)->size(), hidden);
  // Escape and Return by default close a dialog. Pressed in the front page they must leave both
  // the page and the panel standing.
  QTest::keyClick(panel->Page(1), Qt::Key_Escape);
  QTest::keyClick(panel->Page(1), Qt::Key_Return);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->Page(1)->isVisible());
}

TEST_F(ToolBarPanelTest, ViewToolBarHidesAndRestoresTheBarWithItsCheckMark) {
  start(LEVEL_FULL);
  auto checked = [this] {
    QMenu* menu = frame->MenuOf(CMainFrame::MENU_VIEW);
    // The check mark is brought up to date by UpdateMenu(), so it has to run before the item is
    // read. The item is found by its command number, which does not depend on the language.
    frame->UpdateMenu(menu);
    for (QAction* a : menu->actions())
      if (a->data().toInt() == ID_VIEW_TOOL_BAR)
        return a->isChecked();
    ADD_FAILURE() << "no Tool Bar item";
    return false;
  };
  EXPECT_TRUE(checked());
  // The same command hides and shows the bar, so the order of the two calls matters.
  ASSERT_TRUE(frame->OnCommand(ID_VIEW_TOOL_BAR));
  EXPECT_FALSE(frame->DialogBar()->isVisible());
  EXPECT_FALSE(checked());
  ASSERT_TRUE(frame->OnCommand(ID_VIEW_TOOL_BAR));
  QApplication::processEvents();
  EXPECT_TRUE(frame->DialogBar()->isVisible());
  EXPECT_TRUE(checked());
  EXPECT_EQ(panel->Page(0)->size(), QSize(panel->width() - 40, panel->height() - 85));
}

TEST_F(ToolBarPanelTest, ModelsWithoutCountrySettingHideItsButton) {
  start(LEVEL_FULL, "QM-ZB470NZ(NZ)");
  EXPECT_FALSE(panel->Page(0)->Button(1276)->isVisible());
  EXPECT_TRUE(panel->Page(0)->Button(1275)->isVisible());
  // Setting the texts again must not bring the label back, even though the language file may well
  // have a text for it.
  frame->ApplyToolBarTexts();
  EXPECT_EQ(panel->Page(0)->Label(1276)->text(), "");
  EXPECT_FALSE(panel->Page(0)->Label(1276)->isVisible());
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  // The model in use now has Country Setting, yet the answer for the other model is still true:
  // the function goes by the name it is given.
  EXPECT_TRUE(CToolBarAutoConfigPage::IsModelWithoutCountrySetting("QM-ZB470NZ(NZ)"));
  EXPECT_FALSE(CToolBarAutoConfigPage::IsModelWithoutCountrySetting("QM-ZB470NE(G)"));
}

} // namespace

namespace {

// These tests send the command straight to the frame instead of clicking a button, so a button's
// disabled state does not protect the handler. The bridge supplies the answers to message boxes
// and records those shown.
class ToolBarCommandTest : public ToolBarPanelTest {
protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller runs on
  // with the failure recorded.
  void loadDefaultData() {
    ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_NEW)); // the default data opens the tree
    ASSERT_TRUE(frame->m_bDataLoaded);
    // Drops any messages from the loading, so that the tests count only those of their own
    // command.
    bridge.shown.clear();
  }
};

TEST_F(ToolBarCommandTest, LocalToPcWhileConnectedToARemoteExchangeDoesNothing) {
  start(LEVEL_FULL);
  frame->m_connKind = CONN_REMOTE;
  // 1262 is what button 1205 posts. That button is disabled in this state, but the handler has to
  // hold back by itself too; it still returns true, as the command counts as handled.
  ASSERT_TRUE(frame->OnCommand(1262));
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_EQ(frame->m_connKind, CONN_REMOTE);
}

TEST_F(ToolBarCommandTest, ToPcWithOnlyTheTreeOpenAsksBeforeDroppingTheData) {
  start(LEVEL_FULL);
  loadDefaultData();
  frame->m_connKind = CONN_REMOTE; // so that the local button connects nothing after the drop
  // Set so that the check after Yes can show that dropping the data also ends Interactive mode.
  frame->m_bInteractive = 1;
  bridge.answers = {ID_NO};
  ASSERT_TRUE(frame->OnCommand(1262));
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].buttons, MB_YES_NO);
  EXPECT_TRUE(frame->m_bDataLoaded) << "No keeps the data";
  bridge.shown.clear();
  bridge.answers = {ID_YES};
  // Since No kept the data, the same command has to ask again; this time Yes drops the data and
  // hides the tree.
  ASSERT_TRUE(frame->OnCommand(1262));
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_FALSE(frame->m_bDataLoaded);
  EXPECT_EQ(frame->m_bInteractive, 0);
  EXPECT_FALSE(frame->SysMainTreeFrame()->isVisible());
}

TEST_F(ToolBarCommandTest, PcToFileSavesWithoutADiscardQuestion) {
  start(LEVEL_FULL);
  loadDefaultData();
  int dialogs = 0;
  // Takes the place of the real file dialog, which would wait for a user. Its argument tells
  // saving from opening, and the counter shows that it is asked exactly once.
  frame->m_fileDialog = [&dialogs](bool save) {
    EXPECT_TRUE(save);
    ++dialogs;
    return std::string();
  };
  ASSERT_TRUE(frame->OnCommand(1265));
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_TRUE(frame->m_bDataLoaded);
}

} // namespace
