// The software update commands through the main frame against the simulated exchange: the
// system change runs its dialog from the command registry and the frame disconnects once the
// change was sent.
#include "maintenance/software/ui/SystemChangeDlg.h"
#include "shell/CommandIds.h"
#include "tests/ui/DataTestSupport.h"
#include "tests/ui/PostingBridge.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using datatest::waitUntil;

// Here a real command is driven through its modal dialog. SetUp connects to the simulated exchange
// and gives systems 1 and 2 different versions, and the test then runs the command from the frame.
// As the command waits for the dialog, a timer started beforehand finds the dialog, sets its
// options and presses its button. The results are read once the command has returned.
class SoftwareCommandsTest : public datatest::DataFixture {
protected:
  void SetUp() override {
    DataFixture::SetUp();
    posting.frame = frame.get();
    SetUiBridge(&posting);
    m_fast = std::make_unique<zb::ScaledClock>(20);
    zb::setClock(m_fast.get());
    ConnectLocally();
    sim.SetSystemVersion(1, "Q301ZB470  /1.00");
    sim.SetSystemVersion(2, "Q301ZB470  /1.10");
  }
  void TearDown() override {
    // The base bridge goes back first, since posting is a member here and is gone once the fixture
    // is destroyed.
    SetUiBridge(&bridge);
    DataFixture::TearDown();
  }

  uitest::PostingBridge posting;
  std::unique_ptr<zb::ScaledClock> m_fast;
};

TEST_F(SoftwareCommandsTest, TheSystemChangeCommandChangesAndDisconnects) {
  ASSERT_TRUE(frame->IsCommandEnabled(ID_SOFT_SYSTEM_CHANGE));
  bool changed = false;
  QTimer act;
  act.setInterval(5);
  QObject::connect(&act, &QTimer::timeout, [&] {
    auto* dlg = dynamic_cast<CSystemChangeDlg*>(QApplication::activeModalWidget());
    if (!dlg || changed)
      return;
    auto* change = dlg->Controls().button(CSystemChangeDlg::IDC_CHANGE_IMMEDIATELY);
    if (!change->isEnabled())
      return; // still reading
    // Set before the clicks, so that a tick arriving while they are still being handled does
    // nothing.
    changed = true;
    dlg->Controls().radio(CSystemChangeDlg::IDC_DEFAULT_CLEAR_ALL)->click();
    posting.answers = {ID_YES};
    change->click();
  });
  act.start();
  ASSERT_TRUE(frame->OnCommand(ID_SOFT_SYSTEM_CHANGE));
  act.stop();
  EXPECT_TRUE(changed);
  EXPECT_EQ(sim.LastSystemChange(), 0x12);
  EXPECT_EQ(sim.ActiveSystem(), 2);
  EXPECT_EQ(frame->m_connKind, CONN_NONE) << "disconnected after the change";
  EXPECT_FALSE(frame->IsCommandEnabled(ID_SOFT_SYSTEM_CHANGE));
}

} // namespace
