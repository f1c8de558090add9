// Forms in child frames: open or activate by caption, the System Program Menu, the question
// before edits are dropped, and the minimum size.
#include "screens/ChildFrame.h"
#include "app/MainFrame.h"
#include "tests/ui/UiTestUtil.h"

#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

// Stand-ins of form views, named as the design's classes are (the System Program Menu is the
// real one, which the main frame registers).
class CViewTestForm : public QWidget {
  Q_OBJECT
public:
  // The frame's minimum size is worked out from this property; the minimum size test relies on 300
  // x 200.
  CViewTestForm() { setProperty("templateSize", QSize(300, 200)); }
  // Invokable, so it can be called by name through Qt's meta-object without knowing this class.
  Q_INVOKABLE void SaveWindowSize() { ++saved; }
  // Static, so the count can still be read once the form is gone. It carries over between tests; a
  // test that checks it sets it to 0 first.
  static int saved;
};
int CViewTestForm::saved = 0;
class CViewHelpEdit : public QWidget {
  Q_OBJECT
public:
  CViewHelpEdit() {
    auto* e = new QPlainTextEdit(this);
    // The object name is the control id as text; the help editor test finds the box by it.
    e->setObjectName("1184");
  }
};

namespace {

class ChildFrameTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  ChildFrameTest() {
    RegisterViewClass("CViewTestForm", [](CPC470Doc*) { return new CViewTestForm; });
    RegisterViewClass("CViewHelpEdit", [](CPC470Doc*) { return new CViewHelpEdit; });
    frame = std::make_unique<CMainFrame>();
    frame->LoadLanguageFile(AppPaths().LanguageFilePath());
    SetFrameState(frame.get());
    // Set before GetSysDataDoc is called below, so that the document comes from this factory.
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    // A child widget counts as visible only while its parents are, so the isVisible checks on
    // child frames need the main frame shown.
    frame->show();
    doc = frame->GetSysDataDoc();
  }
  ~ChildFrameTest() override {
    frame.reset();
    SetFrameState(nullptr);
  }
  // Hidden frames count too: the System Program Menu stays in the list after it is hidden.
  size_t frames() { return frame->ChildFrames().size(); }

  std::unique_ptr<CMainFrame> frame;
  // Borrowed from the frame and not deleted here; not to be used once the frame is reset.
  CPC470Doc* doc = nullptr;
};

} // namespace

TEST_F(ChildFrameTest, SameClassAndCaptionActivatesTheOpenForm) {
  ASSERT_EQ(doc->OpenView("CChildFrame", "CViewTestForm", "Timers"), 0);
  EXPECT_EQ(frames(), 1u);
  ASSERT_EQ(doc->OpenView("CChildFrame", "CViewTestForm", "Counters"), 0);
  EXPECT_EQ(frames(), 2u);
  EXPECT_EQ(frame->ActiveChildFrame()->windowTitle(), "Counters");
  // Counters is active at this point, so the reopened Timers must come to the front while the
  // count stays at 2.
  ASSERT_EQ(doc->OpenView("CChildFrame", "CViewTestForm", "Timers"), 0);
  EXPECT_EQ(frames(), 2u);
  EXPECT_EQ(frame->ActiveChildFrame()->windowTitle(), "Timers");
  // Captions compare exactly.
  ASSERT_EQ(doc->OpenView("CChildFrame", "CViewTestForm", "timers"), 0);
  EXPECT_EQ(frames(), 3u);
  // An unregistered view class gives a nonzero result and leaves no empty frame behind.
  EXPECT_NE(doc->OpenView("CChildFrame", "CNoSuchView", "x"), 0);
  EXPECT_EQ(frames(), 3u);
}

TEST_F(ChildFrameTest, TheSystemProgramMenuIsNoOpenForm) {
  EXPECT_FALSE(frame->AreFormsOpen());
  // Set by hand so that the clearing can be seen.
  frame->m_bDataLoaded = 1;
  frame->ShowSystemProgramMenu(false);
  EXPECT_EQ(frame->m_bDataLoaded, 0) << "cleared although the tree was never opened";
  frame->ShowSystemProgramMenu(true);
  ASSERT_EQ(frames(), 1u);
  EXPECT_EQ(frame->ChildFrames()[0]->windowTitle(), "System Program Menu");
  // The tree is in the list of child frames, yet does not count as an open form; only Timers below
  // does.
  EXPECT_FALSE(frame->AreFormsOpen());
  frame->ShowSystemProgramMenu(false);
  EXPECT_FALSE(frame->ChildFrames()[0]->isVisible());
  frame->ShowSystemProgramMenu(true);
  EXPECT_EQ(frames(), 1u) << "the hidden tree is shown again";
  EXPECT_TRUE(frame->ChildFrames()[0]->isVisible());
  doc->OpenView("CChildFrame", "CViewTestForm", "Timers");
  EXPECT_TRUE(frame->AreFormsOpen());
}

// Answering No keeps the frame and saves nothing; answering Yes closes it and calls the form's
// SaveWindowSize once.
TEST_F(ChildFrameTest, UncommittedEditsAskBeforeTheFrameCloses) {
  doc->OpenView("CChildFrame", "CViewTestForm", "Timers");
  CChildFrame* child = frame->ActiveChildFrame();
  ASSERT_NE(child, nullptr);
  child->m_bModified = 1;
  CViewTestForm::saved = 0;
  bridge.answers = {ID_NO};
  EXPECT_FALSE(child->close());
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, GetMessageText(21601));
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(bridge.beeps, 1);
  EXPECT_EQ(frames(), 1u);
  EXPECT_EQ(CViewTestForm::saved, 0);
  bridge.answers = {ID_YES};
  EXPECT_TRUE(child->close());
  EXPECT_EQ(CViewTestForm::saved, 1);
  // The closed frame may leave the list only after events have run, so the count is polled.
  ASSERT_TRUE(uitest::soon([&] { return frames() == size_t(0); }));
}

TEST_F(ChildFrameTest, FormsWithoutEditsCloseWithoutAQuestion) {
  doc->OpenView("CChildFrame", "CViewTestForm", "Timers");
  EXPECT_TRUE(frame->ActiveChildFrame()->close());
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(ChildFrameTest, TheHelpEditorsTextBoxCountsAsAnEdit) {
  doc->OpenView("CChildFrame", "CViewHelpEdit", "Help");
  CChildFrame* child = frame->ActiveChildFrame();
  EXPECT_FALSE(child->HasUnsavedEdits());
  // Marks the document as changed without typing. The frame's own m_bModified is not touched, so
  // the question comes from the text box alone.
  child->widget()->findChild<QPlainTextEdit*>("1184")->document()->setModified(true);
  bridge.answers = {ID_NO};
  EXPECT_FALSE(child->close());
  EXPECT_EQ(bridge.shown.size(), 1u);
}

// Closing first ends an open cell edit with commit 1. A return of 0 means the value was refused
// and stops the close; 1 lets it go on.
TEST_F(ChildFrameTest, ARefusedCellValueKeepsTheFrameOpen) {
  doc->OpenView("CChildFrame", "CViewTestForm", "Timers");
  CChildFrame* child = frame->ActiveChildFrame();
  int ended = 0;
  child->m_hasCellEditor = [] { return true; };
  child->m_endCellEdit = [&](int commit) {
    ++ended;
    EXPECT_EQ(commit, 1);
    return 0;
  };
  EXPECT_FALSE(child->close());
  EXPECT_EQ(ended, 1);
  child->m_endCellEdit = [](int) { return 1; };
  EXPECT_TRUE(child->close());
}

TEST_F(ChildFrameTest, TheFrameStaysAtLeastAsLargeAsItsForm) {
  doc->OpenView("CChildFrame", "CViewTestForm", "Timers");
  CChildFrame* child = frame->ActiveChildFrame();
  // What the frame's decoration adds around its contents, measured because it depends on the
  // style.
  QSize border = child->size() - child->contentsRect().size();
  EXPECT_EQ(child->minimumSize(), QSize(300, 200) + border + QSize(4, 4));
  // Qt holds a resize to the minimum size, so 10 x 10 ends at no less than 300 + 4 by 200 + 4,
  // plus the border.
  child->resize(10, 10);
  EXPECT_GE(child->width(), 304);
  EXPECT_GE(child->height(), 204);
}

TEST_F(ChildFrameTest, TheDefaultViewRestoresAndSavesItsSize) {
  // The width is stored under WindowWidth and the height under BeforeWindowHeight, so both kinds
  // of key must be read. Closing writes the Before keys.
  profile->writeInt("Systemdata\\PC View", "WindowWidth", 333);
  profile->writeInt("Systemdata\\PC View", "BeforeWindowHeight", 277);
  ASSERT_EQ(doc->OpenView("CChildFrame", "CZB470PCView", "PC"), 0);
  CChildFrame* child = frame->ActiveChildFrame();
  EXPECT_EQ(child->size(), QSize(333, 277));
  child->resize(350, 290);
  EXPECT_TRUE(child->close());
  EXPECT_EQ(profile->getInt("Systemdata\\PC View", "BeforeWindowWidth", 0), 350);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(profile->getInt("Systemdata", "Maximized", -1), 0);
}

// A view that keeps its size in the profile (the program list, the help views, the editors) opens
// at that size where the MDI area has room for it, else as large as the area, inside it.
TEST_F(ChildFrameTest, AStoredSizeLargerThanTheAreaFitsIntoIt) {
  frame->resize(640, 480);
  const QWidget* area = frame->findChild<QMdiArea*>()->viewport();
  ASSERT_TRUE(uitest::soon([&] { return frame->width() == 640 && area->width() == 640; }))
      << "laid out";
  // Keeps the smallest stored size usable: the cases take off up to 120 and 40, which leaves more
  // than 240 x 200.
  ASSERT_GT(area->width(), 360);
  ASSERT_GT(area->height(), 240);
  // Stored sizes by how much they exceed the area.
  struct Case {
    int width, height;
  };
  // Too large both ways, too wide only, too high only, and fitting. With the area 640 wide, +40
  // stores 680 and must open at 640, while -120 stores 520 and stays 520.
  for (const Case c : {Case{160, 70}, Case{40, -20}, Case{-120, 30}, Case{-120, -40}}) {
    const QSize stored = area->size() + QSize(c.width, c.height);
    SCOPED_TRACE(std::to_string(stored.width()) + "x" + std::to_string(stored.height()));
    profile->writeInt("Systemdata\\PC View", "BeforeWindowWidth", stored.width());
    profile->writeInt("Systemdata\\PC View", "BeforeWindowHeight", stored.height());
    ASSERT_EQ(doc->OpenView("CChildFrame", "CZB470PCView", "PC"), 0);
    CChildFrame* child = frame->ActiveChildFrame();
    ASSERT_NE(child, nullptr);
    child->move(area->width() - 100, 50); // a frame placed partly outside comes back in
    // Runs the placing again from the new position. At x = 540 a frame 520 wide would reach 1060
    // in an area of 640, so it has to be moved as well as sized.
    child->OnInitialUpdate();
    EXPECT_EQ(child->size(), stored.boundedTo(area->size()));
    EXPECT_TRUE(area->rect().contains(child->geometry()))
        << child->x() << "," << child->y() << " " << child->width() << "x" << child->height()
        << " in " << area->width() << "x" << area->height();
    // The frame must be gone before the next case: OpenView with the same class and caption would
    // activate it instead of opening one at the new stored size.
    child->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

#include "ChildFrameTest.moc"
