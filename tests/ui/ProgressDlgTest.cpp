// The progress dialog: percentage, Cancel flag, owner window, Enter and Escape.
#include "app/SysDataProgressDlg.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Checks the progress dialog as a window without a modal loop: Create shows it and disables the
// owner, steps and positions change the percentage text, and DestroyWindow or the destructor gives
// the owner back its former state. Cancel and Escape do not close the dialog but set a flag, which
// CheckCancelButton reads and clears. The tests send keys and clicks straight to the widgets. The
// owner is a member of the fixture, so it outlives each dialog made in a test body.
class ProgressDlgTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  QWidget owner;
};

// A key pressed in the dialog.
void pressKey(QWidget& w, int key) {
  // sendEvent delivers the key at once and to this very widget, so the test needs neither keyboard
  // focus nor an active window.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(&w, &release);
}

QAbstractButton* cancelButton(CSysDataProgressDlg& dlg) {
  // Returns in the first pass, so it gives the first button found and relies on Cancel being the
  // dialog's only one; null if there is none.
  for (auto* b : dlg.findChildren<QAbstractButton*>())
    return b;
  return nullptr;
}

} // namespace

TEST(ProgressPercent, ValuesOfThePosition) {
  struct Case {
    int pos, lower, upper, percent;
  } cases[] = {
      {0, 0, 100, 0},   {50, 0, 100, 50}, {100, 0, 100, 100}, {150, 0, 100, 50},
      {200, 0, 100, 0}, {5, 0, 10, 50},   {125, 1, 249, 50},  {249, 1, 249, 100},
      {7, 7, 7, 100},   {6, 7, 7, 0}, // equal bounds: no division by zero
  };
  // The percentage counts from the lower bound: 125 in 1..249 is 124 of 248, so 50. The upper
  // bound itself gives 100, but beyond it the value wraps: 150 of 100 gives 50 and 200 gives 0.
  for (const Case& c : cases)
    EXPECT_EQ(CSysDataProgressDlg::PercentFor(c.pos, c.lower, c.upper), c.percent)
        << c.pos << " in " << c.lower << ".." << c.upper;
}

TEST_F(ProgressDlgTest, StepsShowThePercentageAndReturnThePreviousPosition) {
  CSysDataProgressDlg dlg;
  ASSERT_TRUE(dlg.Create(&owner, true));
  dlg.SetRange(0, 4);
  // The setters return the value they replace; the 1 is the step a new dialog starts with.
  EXPECT_EQ(dlg.SetStep(2), 1);
  dlg.StepIt();
  EXPECT_EQ(dlg.GetPos(), 2);
  EXPECT_EQ(dlg.PercentText(), "50%");
  dlg.StepIt();
  EXPECT_EQ(dlg.PercentText(), "100%");
  // Two steps of 2 have brought the position to 4, which is what SetPos returns.
  EXPECT_EQ(dlg.SetPos(1), 4);
  EXPECT_EQ(dlg.PercentText(), "25%");
  EXPECT_EQ(dlg.OffsetPos(5), 1);
  EXPECT_EQ(dlg.PercentText(), "50%"); // 6 of 4: 150 % wraps
  dlg.SetStatus("Loading");
  EXPECT_EQ(dlg.StatusText(), "Loading");
  dlg.SetRange(3, 3);
  dlg.SetPos(3); // equal bounds are survived
  EXPECT_EQ(dlg.PercentText(), "100%");
  dlg.DestroyWindow();
}

TEST_F(ProgressDlgTest, CancelIsCountedOnceAndTheOwnerIsDisabledMeanwhile) {
  CSysDataProgressDlg dlg;
  owner.show();
  ASSERT_TRUE(dlg.Create(&owner, true));
  EXPECT_FALSE(owner.isEnabled());
  QAbstractButton* cancel = cancelButton(dlg);
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(cancel->isVisible());
  // The section of the language file names the caption and the button.
  cancel->click();
  // The second click adds nothing: it is a flag and not a counter, and the first check below
  // clears it.
  cancel->click();
  EXPECT_TRUE(dlg.CheckCancelButton());
  EXPECT_FALSE(dlg.CheckCancelButton());
  // Enter does nothing; the window stays.
  pressKey(dlg, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(dlg.CheckCancelButton());
  dlg.DestroyWindow();
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ProgressDlgTest, HiddenCancelAndEscapeStillSetsTheFlag) {
  CSysDataProgressDlg dlg;
  ASSERT_TRUE(dlg.Create(&owner, false));
  EXPECT_FALSE(cancelButton(dlg)->isVisible());
  // Escape works as a cancel request even with the button hidden. A caller that offers no Cancel
  // can still find the flag set.
  pressKey(dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.CheckCancelButton());
  dlg.DestroyWindow();
}

TEST_F(ProgressDlgTest, AnOwnerDisabledBeforeStaysDisabled) {
  owner.setEnabled(false);
  {
    CSysDataProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner, true));
    // Create has to note whether the owner was enabled; enabling it without that knowledge would
    // free a window somebody else had blocked.
    dlg.DestroyWindow();
  }
  EXPECT_FALSE(owner.isEnabled());
  owner.setEnabled(true);
  {
    CSysDataProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner, true));
  } // the destructor ends the window and enables the owner
  EXPECT_TRUE(owner.isEnabled());
}
