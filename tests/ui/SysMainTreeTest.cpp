// The System Program Menu: the dealer and limited trees by model, their texts, the commands the
// leaves post, and the hidden key sequences.
#include "app/SysMainTree.h"
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "app/MainFrame.h"
#include "tests/ui/UiTestUtil.h"

#include <QKeyEvent>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Builds the menu tree inside a real main frame and checks its structure, then drives it with key
// and mouse events. Every test starts with open, which makes a new frame, loads the texts, sets
// the level and model and returns the tree. The static helpers turn the children of an item into
// plain lists for comparison. Commands sent by the tree end up in the bridge's posted list; only
// the last test makes the frame itself the bridge, so that a form really opens.
class SysMainTreeTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  ~SysMainTreeTest() override {
    // The frame goes while the frame state still points to it. The model is reset because AppPaths
    // is shared with the tests that follow.
    frame.reset();
    AppPaths().m_strModel = "QM-ZB470NE(G)";
    SetFrameState(nullptr);
  }
  // The System Program Menu of a frame at the level, with the model and language file given.
  CZbSysMainTree* open(int level, const std::string& model = "QM-ZB470NE(G)",
                       const std::string& language = std::string()) {
    // A second call in the same test replaces the frame, so a tree pointer from an earlier call
    // must not be used any more.
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    // The language file is looked up under this model whatever model is being tested, so
    // differences between the trees come from the model and not from the texts.
    AppPaths().m_strModel = "QM-ZB470NE(G)";
    std::string path =
        language.empty() ? AppPaths().LanguageFilePath() : dir.write("T.LNG", language);
    // An EXPECT, since the function returns a value and the ASSERT macros can only leave a void
    // one.
    EXPECT_EQ(frame->LoadLanguageFile(path), 0);
    frame->m_accessLevel = level;
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    frame->show();
    // Must come after the language file is loaded and before the menu is shown, as the tree is
    // built for the model set at that moment.
    AppPaths().m_strModel = model;
    frame->ShowSystemProgramMenu(true);
    CChildFrame* f = frame->SysMainTreeFrame();
    // Null when no menu frame exists or it holds another widget, which is why callers check the
    // result before using it.
    return f != nullptr ? qobject_cast<CZbSysMainTree*>(f->widget()) : nullptr;
  }
  static std::vector<std::string> texts(const QTreeWidgetItem* parent) {
    std::vector<std::string> out;
    for (int i = 0; i < parent->childCount(); ++i)
      out.push_back(parent->child(i)->text(0).toStdString());
    return out;
  }
  // Direct children only. A folder has no command and appears as 0, so the ISDN topic reads 1401,
  // 0, 0: one leaf and two folders.
  static std::vector<int> commands(const QTreeWidgetItem* parent) {
    std::vector<int> out;
    for (int i = 0; i < parent->childCount(); ++i)
      out.push_back(CZbSysMainTree::CommandOf(parent->child(i)));
    return out;
  }
  static std::vector<std::string> topTexts(CZbSysMainTree* t) {
    return texts(t->Tree()->invisibleRootItem());
  }
  // Letters typed while Ctrl and Alt are held down (no further presses of the modifier keys
  // come between them, as on a keyboard).
  void keys(CZbSysMainTree* t, const char* letters, bool ctrlAlt = true) {
    for (const char* c = letters; *c; ++c) {
      // Qt's key codes for A to Z equal the capital ASCII letters, so a character can serve as the
      // key code, but only in upper case.
      QKeyEvent press(QEvent::KeyPress, *c,
                      ctrlAlt ? Qt::ControlModifier | Qt::AltModifier : Qt::NoModifier);
      // sendEvent returns after the event was handled, so the posted list can be read straight
      // after the call.
      QApplication::sendEvent(t->Tree(), &press);
    }
  }

  std::unique_ptr<CMainFrame> frame;
};

TEST_F(SysMainTreeTest, TopicsOfTheDealerTreeByModel) {
  struct Case {
    const char* model;
    std::vector<std::string> topics;
  } cases[] = {
      {"QM-ZB470NE(G)", {"System", "ISDN", "Extension", "Hunting Group", "ARS", "TRS"}},
      {"QM-ZB470E(E)",
       {"System", "ISDN", "Analog CO Line", "Extension", "Hunting Group", "LCR", "TRS"}},
      {"QM-ZB470SP(SP)",
       {"System", "ISDN", "Analog CO Line", "Extension", "Hunting Group", "ARS", "TRS"}},
      {"QM-ZB470SP(X)", {"System", "ISDN", "Extension", "Hunting Group", "ARS", "TRS"}},
      {"QM-ZB470E", {"System", "ISDN", "Extension", "Hunting Group", "ARS", "TRS"}},
  };
  // The suffix in brackets decides: among these models only (E) and (SP) have the analog topic,
  // and only (E) shows LCR in place of ARS.
  for (const Case& c : cases) {
    CZbSysMainTree* t = open(LEVEL_FULL, c.model);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(topTexts(t), c.topics) << c.model;
  }
}

TEST_F(SysMainTreeTest, DealerLeavesCarryTheFormCommands) {
  // This model has all seven topics of the table above, and the child indexes 0 to 6 below rely on
  // that.
  CZbSysMainTree* t = open(LEVEL_FULL, "QM-ZB470E(E)");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(frame->SysMainTreeFrame()->windowTitle().toStdString(), "System Program Menu");
  QTreeWidgetItem* root = t->Tree()->invisibleRootItem();
  QTreeWidgetItem* system = root->child(0);
  // Every pair but the last ("WindowCaption"), commands from 1301.
  ASSERT_EQ(system->childCount(), 14);
  EXPECT_EQ(system->child(9)->text(0).toStdString(), "Timers");
  // Leaf 9 carries 1301 + 9 = 1310.
  EXPECT_EQ(CZbSysMainTree::CommandOf(system->child(9)), 1310);
  EXPECT_EQ(CZbSysMainTree::CommandOf(system), 0);
  EXPECT_TRUE(system->isExpanded());
  QTreeWidgetItem* isdn = root->child(1);
  EXPECT_FALSE(isdn->isExpanded());
  EXPECT_EQ(texts(isdn), (std::vector<std::string>{"ISDN Port", "ISDN CO", "ISDN EXT."}));
  EXPECT_EQ(commands(isdn), (std::vector<int>{1401, 0, 0}));
  // The folders carry on the numbering of the leaf before them: 1401, then 1402 and 1403, then
  // 1404 to 1406.
  EXPECT_EQ(commands(isdn->child(1)), (std::vector<int>{1402, 1403}));
  EXPECT_EQ(commands(isdn->child(2)), (std::vector<int>{1404, 1405, 1406}));
  EXPECT_EQ(commands(root->child(2)), (std::vector<int>{1901, 1902}));
  EXPECT_EQ(root->child(3)->childCount(), 11);
  EXPECT_EQ(commands(root->child(4)), (std::vector<int>{1601, 1602, 1603}));
  EXPECT_EQ(commands(root->child(5)), (std::vector<int>{1801, 1802, 1803, 1804, 1805}));
  EXPECT_EQ(commands(root->child(6)), (std::vector<int>{1704, 1705}));
}

TEST_F(SysMainTreeTest, TheLimitedTreeShowsEveryPair) {
  CZbSysMainTree* t = open(LEVEL_LIMITED);
  ASSERT_NE(t, nullptr);
  QTreeWidgetItem* root = t->Tree()->invisibleRootItem();
  EXPECT_EQ(topTexts(t), (std::vector<std::string>{"System", "Extension"}));
  EXPECT_EQ(commands(root->child(0)), (std::vector<int>{1231, 1232, 1233, 1234, 1235}));
  QTreeWidgetItem* ext = root->child(1);
  // Five leaves and then a folder, whose own leaves go on at 1241, so the numbers run from 1231 to
  // 1243 without a gap across both topics.
  EXPECT_EQ(commands(ext), (std::vector<int>{1236, 1237, 1238, 1239, 1240, 0}));
  QTreeWidgetItem* pt = ext->child(5);
  EXPECT_EQ(pt->text(0).toStdString(), "Proprietary Telephone");
  EXPECT_EQ(commands(pt), (std::vector<int>{1241, 1242, 1243}));
  EXPECT_TRUE(root->child(0)->isExpanded());
  EXPECT_TRUE(ext->isExpanded());
  // Unlike the dealer tree, where the ISDN topic starts closed, this one opens down to its inner
  // folder.
  EXPECT_TRUE(pt->isExpanded());
}

TEST_F(SysMainTreeTest, BuiltInTextsStandForMissingOrEmptyOnes) {
  CZbSysMainTree* t =
      open(LEVEL_FULL, "QM-ZB470NE(G)",
           "BEGIN\tSystemDataTree\r\n\tSystem\t\"\"\r\n\tTRS\t\"Sperren\"\r\nEND\r\n"
           "BEGIN\tTRS\r\n\tA\t\"a\"\r\n\tB\t\"b\"\r\n\tC\t\"c\"\r\n\tD\t\"d\"\r\n"
           "END\r\n");
  ASSERT_NE(t, nullptr);
  // The empty text for System counts as missing and the built-in one is used; only TRS has a text
  // of its own in the file.
  EXPECT_EQ(topTexts(t), (std::vector<std::string>{"System", "ISDN", "Extension", "Hunting Group",
                                                   "ARS", "Sperren"}));
  QTreeWidgetItem* root = t->Tree()->invisibleRootItem();
  EXPECT_EQ(root->child(0)->childCount(), 0) << "no section System: no leaves";
  EXPECT_EQ(root->child(1)->childCount(), 0) << "no section ISDN: no leaf, no folders";
  // The section has four pairs and gives three leaves, because the last pair is not a leaf.
  EXPECT_EQ(texts(root->child(5)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(frame->SysMainTreeFrame()->windowTitle().toStdString(), "System Program Menu");
}

TEST_F(SysMainTreeTest, HiddenKeySequencesPostTheirCommands) {
  CZbSysMainTree* t = open(LEVEL_FULL);
  ASSERT_NE(t, nullptr);
  t->Tree()->setFocus();
  struct Case {
    const char* typed;
    std::vector<int> posted;
  } cases[] = {
      {"YVQ", {ID_TOGGLE_UNMASK_CELLS}},
      {"YYVQ", {}}, // the repeated letter resets the count and is not counted again
      {"WQJX", {ID_SOFT_LCD_SMDR_MESSAGES}},
      {"YVWQJX", {ID_SOFT_LCD_SMDR_MESSAGES}}, // both tracked on the same keys
      {"YVQYVQ", {ID_TOGGLE_UNMASK_CELLS, ID_TOGGLE_UNMASK_CELLS}},
  };
  for (const Case& c : cases) {
    bridge.posted.clear();
    // Z belongs to neither sequence, so it breaks off whatever the previous case left half typed.
    keys(t, "Z"); // start clean
    keys(t, c.typed);
    // In YVWQJX the W breaks the first sequence after two letters and begins the second, so the Q
    // counts only for WQJX and one command is posted.
    EXPECT_EQ(bridge.posted, c.posted) << c.typed;
  }
  bridge.posted.clear();
  keys(t, "YV");
  keys(t, "A", false); // any key without Ctrl and Alt starts over
  // Without the plain A this Q would have completed YVQ.
  keys(t, "Q");
  EXPECT_TRUE(bridge.posted.empty());
}

TEST_F(SysMainTreeTest, EnterPostsALeafAndTogglesAFolder) {
  CZbSysMainTree* t = open(LEVEL_FULL);
  ASSERT_NE(t, nullptr);
  QTreeWidgetItem* isdn = t->Tree()->invisibleRootItem()->child(1);
  t->Tree()->setCurrentItem(isdn);
  // Return on a folder only opens or closes it, and nothing is posted, as a folder has no command.
  QTest::keyClick(t->Tree(), Qt::Key_Return);
  EXPECT_TRUE(isdn->isExpanded());
  QTest::keyClick(t->Tree(), Qt::Key_Return);
  EXPECT_FALSE(isdn->isExpanded());
  EXPECT_TRUE(bridge.posted.empty());
  t->Tree()->setCurrentItem(isdn->child(0));
  // The keypad's Enter has a key code different from Return's and must work as well.
  QTest::keyClick(t->Tree(), Qt::Key_Enter);
  EXPECT_EQ(bridge.posted, std::vector<int>{1401});
}

TEST_F(SysMainTreeTest, DoubleClickOpensTheSelectedLeafAwayFromTheLeftEdge) {
  CZbSysMainTree* t = open(LEVEL_FULL);
  ASSERT_NE(t, nullptr);
  QTreeWidgetItem* timers = t->Tree()->invisibleRootItem()->child(0)->child(9);
  t->Tree()->setCurrentItem(timers);
  // The System topic starts expanded, so its leaf has a row on screen; Qt gives an empty rectangle
  // for an item that is not visible. The coordinates are those of the viewport, which is why the
  // clicks go there.
  QRect row = t->Tree()->visualItemRect(timers);
  // The leaf is already selected and the row is right, so the x position alone keeps this double
  // click from posting.
  QTest::mouseDClick(t->Tree()->viewport(), Qt::LeftButton, {}, QPoint(10, row.center().y()));
  EXPECT_TRUE(bridge.posted.empty());
  QTest::mouseDClick(t->Tree()->viewport(), Qt::LeftButton, {},
                     QPoint(int(CZbSysMainTree::kMinDblClickX) + 20, row.center().y()));
  EXPECT_EQ(bridge.posted, std::vector<int>{1310});
}

TEST_F(SysMainTreeTest, LeafCommandsReachTheFrameAndOpenTheirForms) {
  CZbSysMainTree* t = open(LEVEL_FULL);
  ASSERT_NE(t, nullptr);
  // A stand-in of the form of 1301 in place of the one the frame registered.
  RegisterViewClass("CViewSysMiscell", [](CPC470Doc*) { return new QWidget; });
  // The tree posts through the bridge, which is the frame in the program.
  SetUiBridge(frame.get());
  // The first leaf of the first topic, which carries 1301.
  t->Tree()->setCurrentItem(t->Tree()->invisibleRootItem()->child(0)->child(0));
  QTest::keyClick(t->Tree(), Qt::Key_Return);
  // The one child frame is the menu's own; the form can only appear once the event loop runs.
  EXPECT_EQ(frame->ChildFrames().size(), 1u) << "posted, not run at once";
  ASSERT_TRUE(uitest::soon([&] { return frame->ChildFrames().size() == size_t(2); }));
  EXPECT_EQ(frame->ActiveChildFrame()->windowTitle().toStdString(), "SYSTEM - Miscellaneous");
  // The fixture's bridge returns before the frame, which is the bridge until here, is destroyed.
  SetUiBridge(&bridge);
}

} // namespace
