/*
 * Runs a dialog whose steps come from a small timer machine, and checks what may end it and with
 * which result. The dialog starts the machine when it is initialised; the machine sets a timer,
 * reports its steps through a view pointer and ends the dialog through that same pointer. Some
 * tests enter DoModal and let the timers bring the end, others only show the dialog and end it by
 * hand.
 */
#include "platform/qt/MachineDialog.h"

#include "platform/core/DueTimers.h"
#include "tests/support/QtApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace {

// A machine's view as machines declare theirs: the shared calls come from IMachineView.
class IStepView : public virtual IMachineView {
public:
  virtual void ShowStep(int step) = 0;
};

// A machine that counts its timer's steps and ends its dialog with OK after the third.
class StepMachine {
public:
  explicit StepMachine(IStepView* view) : m_view(view) {}
  void Start(int ms) {
    m_ms = ms;
    Arm();
  }
  long NextDueMs() const { return m_timers.NextDueMs(); }
  void RunDueTimers() { m_timers.RunDue(); }

private:
  // The view is told after the timer is set, so a view that asks NextDueMs in reply sees the new
  // due time.
  void Arm() {
    m_timers.Set(1, m_ms);
    m_view->TimersChanged();
  }
  // Counts before showing, so the view gets 1, 2, 3. Steps 1 and 2 set the timer again; step 3
  // ends the dialog instead.
  void OnTimer() {
    m_view->ShowStep(++m_step);
    if (m_step == 3)
      m_view->EndDialog(ID_OK);
    else
      Arm();
  }
  IStepView* m_view;
  CDueTimers m_timers{[this](int) { OnTimer(); }};
  int m_ms = 0;
  int m_step = 0;
};

enum { IDC_OK = 1, IDC_CANCEL = 2 };
const zb::DlgControl kStepControls[] = {
    {zb::DlgClass::DefButton, IDC_OK, 10, 10, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, IDC_CANCEL, 70, 10, 50, 14, "Cancel", zb::dlg::TabStop},
};
const zb::DlgTemplate kStepTemplate{"Steps", 130, 34, nullptr, 8, kStepControls};

class StepDlg : public CMachineDialog, public IStepView {
public:
  // The machine gets this dialog as its view while the dialog is still being built. That works
  // because its constructor only stores the pointer; the view is first called from Start.
  explicit StepDlg(Closing closing, int stepMs = 5)
      : CMachineDialog(nullptr, kStepTemplate, closing), m_machine(this), m_stepMs(stepMs) {
    PumpTimersOf(m_machine);
  }
  void OnInitDialog() override {
    ++inits;
    if (endAtOnce)
      EndDialog(ID_NO);
    else
      m_machine.Start(m_stepMs);
  }
  void ShowStep(int step) override { steps.push_back(step); }

  int inits = 0;
  bool endAtOnce = false; // the opening ends the dialog
  std::vector<int> steps;

private:
  StepMachine m_machine;
  int m_stepMs;
};

class MachineDialogTest : public ::testing::Test {
protected:
  zbtest::WithQtApp m_app;
};

TEST_F(MachineDialogTest, DoModalInitsAndTheMachinesTimersRunUntilItEndsTheDialog) {
  StepDlg dlg(CMachineDialog::Closing::MachineOnly);
  EXPECT_EQ(dlg.Controls().controlText(IDC_OK), "OK") << "the template is built";
  EXPECT_TRUE(dlg.HasWindow());
  EXPECT_EQ(dlg.DoModal(), ID_OK);
  EXPECT_EQ(dlg.inits, 1);
  EXPECT_EQ(dlg.steps, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(dlg.Ended());
  EXPECT_FALSE(dlg.HasWindow()) << "frames after the end are not the dialog's";
}

TEST_F(MachineDialogTest, ADialogEndedByItsOpeningRunsNoLoop) {
  StepDlg dlg(CMachineDialog::Closing::MachineOnly);
  dlg.endAtOnce = true;
  bool looped = false;
  // Were the loop to run, this would end it.
  QTimer::singleShot(0, &dlg, [&] {
    // Reached only if DoModal processes events. The qualified QDialog::done call goes past virtual
    // overrides, so even a MachineOnly dialog would close here.
    looped = dlg.isVisible();
    if (looped)
      dlg.QDialog::done(QDialog::Rejected);
  });
  EXPECT_EQ(dlg.DoModal(), ID_NO);
  EXPECT_FALSE(looped);
}

// Every way a dialog ends: its result, and the ended flag.
TEST_F(MachineDialogTest, EveryEndGivesItsResultOnce) {
  struct Case {
    const char* name;
    std::function<void(StepDlg&)> end;
    int result;
  };
  const Case cases[] = {
      {"the machine's OK", [](StepDlg& d) { d.EndDialog(ID_OK); }, ID_OK},
      {"the machine's Cancel", [](StepDlg& d) { d.EndDialog(ID_CANCEL); }, ID_CANCEL},
      {"another result of the machine", [](StepDlg& d) { d.EndDialog(ID_NO); }, ID_NO},
      {"Qt's accept", [](StepDlg& d) { d.accept(); }, ID_OK},
      {"Qt's reject", [](StepDlg& d) { d.reject(); }, ID_CANCEL},
      {"Escape", [](StepDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, ID_CANCEL},
      {"the close box", [](StepDlg& d) { d.close(); }, ID_CANCEL},
  };
  for (const Case& c : cases) {
    // At 60000 ms the machine's first step is a minute away and cannot end the dialog before the
    // case does.
    StepDlg dlg(CMachineDialog::Closing::Reject, 60000);
    dlg.show();
    // Cancel is the result even before the end, so in the Cancel cases only the ended flag, the
    // lost window and the visibility show that something happened.
    EXPECT_EQ(dlg.Result(), ID_CANCEL) << c.name << ": before the end";
    c.end(dlg);
    EXPECT_TRUE(dlg.Ended()) << c.name;
    EXPECT_FALSE(dlg.HasWindow()) << c.name;
    EXPECT_FALSE(dlg.isVisible()) << c.name;
    EXPECT_EQ(dlg.Result(), c.result) << c.name;
  }
}

TEST_F(MachineDialogTest, WhenOnlyTheMachineEndsItEnterEscapeAndTheCloseBoxDoNothing) {
  const std::pair<const char*, std::function<void(StepDlg&)>> attempts[] = {
      {"Enter", [](StepDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }},
      {"Escape", [](StepDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"the close box", [](StepDlg& d) { d.close(); }},
      {"Qt's accept", [](StepDlg& d) { d.accept(); }},
      {"Qt's reject", [](StepDlg& d) { d.reject(); }},
  };
  // One dialog takes all the attempts in turn, so each must leave it open for the next; the final
  // EndDialog shows that it could still be ended.
  StepDlg dlg(CMachineDialog::Closing::MachineOnly, 60000);
  dlg.show();
  for (const auto& [name, attempt] : attempts) {
    attempt(dlg);
    EXPECT_TRUE(dlg.isVisible()) << name;
    EXPECT_FALSE(dlg.Ended()) << name;
  }
  dlg.EndDialog(ID_OK);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Result(), ID_OK);
}

} // namespace
