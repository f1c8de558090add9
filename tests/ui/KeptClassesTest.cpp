// Classes the program keeps though nothing creates them yet, as units: the name and number
// dialog, the indexed name label, the click list, the simple progress dialog, the maintenance
// child frame, the second column function and the frame's acted-out transfers.
#include "app/MainFrame.h"
#include "app/PbxNameNumberDlg.h"
#include "app/ProgressWaitDlg.h"
#include "app/SysDataProgressDlg.h"
#include "platform/core/Clock.h"
#include "screens/FuncFormat.h"
#include "screens/FuncOrderMade.h"
#include "screens/MaintenanceFrame.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds each dialog, label, list and child frame directly, works it through its own controls and
// checks what it leaves behind. The tests that need a main frame share a fixture that makes one,
// loads its language file and registers it as the frame state; the others need only a Qt
// application. The transfer tests install a scaled clock and reach the progress dialog from a
// timer, because the call that shows it returns only when the transfer is over.
class KeptClassesTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  KeptClassesTest() {
    frame = std::make_unique<CMainFrame>();
    frame->LoadLanguageFile(AppPaths().LanguageFilePath());
    SetFrameState(frame.get());
  }
  ~KeptClassesTest() override {
    // A test's scaled clock is a local of its body and already gone here, so the pointer is
    // cleared before anything in the teardown can ask for the time. The dialog's main window is
    // cleared while the frame still exists, and the frame state only after the frame's destructor
    // has run.
    zb::setClock(nullptr);
    CSysDataProgressDlg::SetMainWindow(nullptr);
    frame.reset();
    SetFrameState(nullptr);
  }
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(KeptClassesTest, NameNumberDialogTextsAndFocusRules) {
  CPbxNameNumberDlg dlg(*frame);
  dlg.OnInitDialog();
  const zb::DialogBuilder& c = dlg.Controls();
  // The shipped section has a title and the buttons' texts but no field labels.
  EXPECT_EQ(dlg.windowTitle(), "from PBX to PC");
  EXPECT_EQ(c.controlText(CPbxNameNumberDlg::IDC_OK), "OK");
  EXPECT_EQ(c.controlText(CPbxNameNumberDlg::IDC_CANCEL), "Cancel");
  EXPECT_EQ(c.controlText(CPbxNameNumberDlg::IDC_NAME_LABEL), "");
  EXPECT_EQ(c.controlText(CPbxNameNumberDlg::IDC_NUMBER_LABEL), "");
  EXPECT_EQ(c.lineEdit(CPbxNameNumberDlg::IDC_NAME)->text(), "");

  struct Case {
    const char* name;
    const char* number;
    int focus; // the field that gets the focus, 0 when the dialog closes
  };
  // The name is checked before the number: with both empty the focus goes to the name. Only the
  // last case closes the dialog, so it stays open for the focus checks before it.
  const Case cases[] = {
      {"", "", CPbxNameNumberDlg::IDC_NAME},
      {"", "0123", CPbxNameNumberDlg::IDC_NAME},
      {"Office", "", CPbxNameNumberDlg::IDC_NUMBER},
      {"Office", "0123", 0},
  };
  dlg.show();
  for (const Case& k : cases) {
    // -1 is neither Accepted nor Rejected, so finding it unchanged after the click proves that the
    // dialog did not close.
    dlg.setResult(-1);
    c.lineEdit(CPbxNameNumberDlg::IDC_NAME)->setText(k.name);
    c.lineEdit(CPbxNameNumberDlg::IDC_NUMBER)->setText(k.number);
    // Moving the focus to OK first makes sure that a field found with the focus got it from this
    // click and not from the case before.
    c.button(CPbxNameNumberDlg::IDC_OK)->setFocus();
    c.button(CPbxNameNumberDlg::IDC_OK)->click();
    // The members take the field texts even when the entry is refused.
    EXPECT_EQ(dlg.m_strName, k.name);
    EXPECT_EQ(dlg.m_strNumber, k.number);
    if (k.focus != 0) {
      EXPECT_EQ(dlg.focusWidget(), c.control(k.focus)) << k.name << "/" << k.number;
      EXPECT_EQ(dlg.result(), -1) << "stays open";
    } else {
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
  }
  CPbxNameNumberDlg cancelled(*frame);
  cancelled.show();
  cancelled.Controls().button(CPbxNameNumberDlg::IDC_CANCEL)->click();
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST(IndexedNameLabel, ShowsNumberAndNameOrNothing) {
  zbtest::qtApp();
  QLabel label(QStringLiteral("before"));
  CIndexedNameLabel shown(&label);
  shown.m_names = {"Name", "Front Desk", "Gone", "Big"};
  shown.m_numbers = {7, 0, -1, 1234};
  // Numbers are padded to three digits, so 7 gives [007], while 1234 keeps all four. Zero is a
  // valid number, but -1 blanks the entry although it has a name. Index 4 is one past the four
  // entries and, like -1, gives an empty text.
  const struct {
    int index;
    const char* text;
  } cases[] = {
      {0, "[007] Name "}, {1, "[000] Front Desk "}, {2, ""}, {3, "[1234] Big "}, {4, ""}, {-1, ""}};
  for (const auto& c : cases) {
    // The old text is put back each time, so an empty label shows that ShowIndex cleared it.
    label.setText(QStringLiteral("before"));
    shown.ShowIndex(c.index);
    EXPECT_EQ(label.text(), c.text) << c.index;
  }
}

TEST(ClickListCtrl, AReleaseIsHandledAsByAnyList) {
  zbtest::qtApp();
  CClickListCtrl list;
  list.setColumnCount(1);
  list.setRootIsDecorated(false);
  for (const char* t : {"one", "two", "three"})
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{t}));
  list.resize(200, 200);
  list.show();
  QTreeWidgetItem* two = list.topLevelItem(1);
  // The item's rectangle is in viewport coordinates, which is why the click is sent to the
  // viewport and not to the list itself.
  const QPoint at = list.visualItemRect(two).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(list.currentItem(), two);
  EXPECT_TRUE(two->isSelected());
}

TEST_F(KeptClassesTest, ProgressWaitDialogButtonsCloseItAndActivateTheMainWindow) {
  CSysDataProgressDlg::SetMainWindow(frame.get());
  frame->show();
  {
    CProgressWaitDlg dlg;
    EXPECT_FALSE(dlg.Controls().button(CProgressWaitDlg::IDC_OK)->isEnabled());
    EXPECT_EQ(dlg.Progress()->minimum(), 0);
    EXPECT_EQ(dlg.Progress()->maximum(), 100);
    dlg.show();
    dlg.activateWindow();
    // The dialog must really be active before Cancel; otherwise an active main window afterwards
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.Controls().button(CProgressWaitDlg::IDC_CANCEL)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame.get(); }));
  }
  // OK, once enabled, closes the same way with Accepted; Esc counts as Cancel.
  CProgressWaitDlg ok;
  ok.show();
  // The button starts disabled, and click() does nothing on a disabled button.
  ok.Controls().button(CProgressWaitDlg::IDC_OK)->setEnabled(true);
  ok.Controls().button(CProgressWaitDlg::IDC_OK)->click();
  EXPECT_FALSE(ok.isVisible());
  EXPECT_EQ(ok.result(), QDialog::Accepted);
  CProgressWaitDlg esc;
  esc.show();
  QTest::keyClick(&esc, Qt::Key_Escape);
  EXPECT_FALSE(esc.isVisible());
  EXPECT_EQ(esc.result(), QDialog::Rejected);
}

TEST(MaintenanceFrame, StaysAtLeastAsLargeAsItsForm) {
  zbtest::qtApp();
  QMdiArea area;
  area.resize(800, 600);
  auto* view = new QWidget;
  view->setProperty("templateSize", QSize(300, 200));
  auto* child = new CMaintenanceFrame;
  child->setWidget(view);
  area.addSubWindow(child);
  area.show();
  child->show();
  child->resize(500, 400);
  // The border depends on the widget style, so it is measured and not written as a number.
  const QSize border = child->size() - child->contentsRect().size();
  // The form's 300 x 200 grows by the border and by 4 each way. Even with no border that is 304 x
  // 204, the least size accepted below after the attempt to shrink to 10 x 10.
  EXPECT_EQ(child->minimumSize(), QSize(300, 200) + border + QSize(4, 4));
  child->resize(10, 10);
  EXPECT_GE(child->width(), 304);
  EXPECT_GE(child->height(), 204);
}

TEST(FuncOrderMade, IsKnownByItsClassNameAndNoFormGridUsesIt) {
  zbtest::qtApp();
  CFuncOrderMade orderMade;
  CFuncFormat format;
  EXPECT_TRUE(IsFuncOrderMade(&orderMade));
  EXPECT_STREQ(orderMade.ClassName(), "CFuncOrderMade");
  EXPECT_FALSE(IsFuncOrderMade(&format));
  EXPECT_FALSE(IsFuncOrderMade(nullptr));
}

// The acted-out transfers' progress dialog, found while it runs.
CSysDataProgressDlg* ShownProgressDialog() {
  // Hidden progress dialogs are passed over; the result is null when none is visible, so callers
  // check it first.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<CSysDataProgressDlg*>(w); d != nullptr && d->isVisible())
      return d;
  return nullptr;
}

TEST_F(KeptClassesTest, SimulatedDownloadReachesTheEndInTenStepsOfATenthOfASecond) {
  zb::ScaledClock fast(50);
  zb::setClock(&fast);
  frame->show();
  std::vector<int> steps;
  QString title;
  // Starts as true so that the check at the end fails if the timer's function never gets to look
  // at the button.
  bool cancelShown = true;
  // Queued before the transfer starts and run by the event loop inside it. An ASSERT in here
  // leaves only this function; the test goes on and then fails on the empty list of steps.
  QTimer::singleShot(0, [&] {
    CSysDataProgressDlg* d = ShownProgressDialog();
    ASSERT_NE(d, nullptr);
    title = d->windowTitle();
    cancelShown = d->findChild<QAbstractButton*>() != nullptr &&
                  d->findChild<QAbstractButton*>()->isVisible();
    QObject::connect(d->findChild<QProgressBar*>(), &QProgressBar::valueChanged,
                     [&](int v) { steps.push_back(v); });
  });
  const auto start = fast.now();
  EXPECT_TRUE(frame->SimulateDownload("Receiving"));
  // Ten steps of 100 ms make 1000 ms. Both times are read from the scaled clock, the one the
  // transfer waits on, and not from real time.
  EXPECT_GE(fast.now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(steps, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(title, "SystemData Download");
  EXPECT_FALSE(cancelShown);
  EXPECT_TRUE(frame->isEnabled());
}

TEST_F(KeptClassesTest, SimulatedUploadStopsAtOnceOnCancel) {
  zb::ScaledClock fast(50);
  zb::setClock(&fast);
  frame->show();
  // The mode and the file name get values first, so that the zero and the empty string at the end
  // show that the upload cleared them, even though it was cancelled.
  frame->m_bInteractive = 1;
  frame->m_strDataFile = "/tmp/office.dma";
  std::vector<int> steps;
  QString title;
  QTimer::singleShot(0, [&] {
    CSysDataProgressDlg* d = ShownProgressDialog();
    ASSERT_NE(d, nullptr);
    title = d->windowTitle();
    QObject::connect(d->findChild<QProgressBar*>(), &QProgressBar::valueChanged,
                     [&](int v) { steps.push_back(v); });
    auto* cancel = d->findChild<QAbstractButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    // The click comes before the bar has made its first step, so the list must stay empty and the
    // upload return false.
    cancel->click();
  });
  EXPECT_FALSE(frame->SimulateUpload("Sending"));
  EXPECT_TRUE(steps.empty()) << "no step after Cancel";
  EXPECT_EQ(title, "SystemData Upload");
  EXPECT_EQ(frame->m_bInteractive, 0);
  EXPECT_EQ(frame->m_strDataFile, "");
  EXPECT_TRUE(frame->isEnabled());
}

} // namespace
