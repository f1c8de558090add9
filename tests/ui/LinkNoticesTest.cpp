// The link's notices reach the running program: the main frame, connected with its Local command
// and login to the simulated exchange over a pseudo-terminal, hears a line that drops (idle, in
// the middle of Load or Save, after their last block, during a Cancel) and an error notice
// between requests. The bridge hands the notices the reader posts to the frame as the program's
// own bridge does.
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "app/MainFrame.h"
#include "app/core/TransferPlan.h"
#include "app/ProgrammingApp.h"
#include "link/CommLink.h"
#include "link/ui/ConnectDlg.h"
#include "link/PbxFrame.h"
#include "link/PbxListener.h"
#include "platform/core/Clock.h"
#include "tests/ui/DataTestSupport.h"
#include "tests/ui/UiTestUtil.h"
#include "tools/zbsim/ZbSim.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QProgressBar>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Message boxes recorded and answered as the shell tests do; posted notices (from the reader
// thread too) and status texts go to the frame.
class NoticeBridge : public uitest::RecordingBridge {
public:
  void PostCommand(int id) override {
    if (CMainFrame* f = frame.load())
      f->PostCommand(id);
  }
  void SetStatusText(const std::string& text) override {
    if (CMainFrame* f = frame.load())
      f->SetStatusText(text);
  }
  std::atomic<CMainFrame*> frame{nullptr};
};

using datatest::waitUntil;

// Runs the event loop for ms.
void settle(int ms) {
  waitUntil([] { return false; }, ms);
}

class LinkNoticesTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    SetUiBridge(&ui);
    m_fast = std::make_unique<zb::ScaledClock>(20);
    zb::setClock(m_fast.get());
    SimLogin login;
    login.enabled = true;
    login.password = "4711";
    sim.SetLogin(login);
    ASSERT_NO_FATAL_FAILURE(ComeBack());
    SaveCommParam(0, 9600, 8, 0, 0, 0);
    app = std::make_unique<CProgrammingApp>();
    app->m_bInstallBridge = false;
    app->m_pUsedFiles = std::make_unique<CRecentFileList>("UsedFiles", "&%d ", 4, 30);
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    SetLinkHost(frame.get());
    ASSERT_EQ(frame->LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    frame->m_strLevelText = "Dealer Version";
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    ASSERT_NE(frame->GetSysDataDoc(), nullptr);
    frame->show();
    ui.frame = frame.get();
  }
  void TearDown() override {
    ui.frame = nullptr;
    DeleteCommLink();
    sim.Stop();
    frame.reset();
    DeleteListenerList();
    SetLinkHost(nullptr);
    SetFrameState(nullptr);
    app.reset();
    zb::setClock(nullptr);
  }
  // The exchange (back) on a new device end, COM1 mapped to it.
  void ComeBack() {
    sim.Stop();
    ASSERT_EQ(sim.Start(), 0);
    profile->writeString("CommDevices", "COM1", sim.DevicePath());
  }
  // The Local command with its login; the connection is made at the first try.
  void ConnectLocal() {
    uitest::whenModal<QDialog>([](QDialog* d) {
      auto* dlg = dynamic_cast<CConnectDlg*>(d);
      ASSERT_NE(dlg, nullptr);
      dlg->Controls().lineEdit(CConnectDlg::IDC_PASSWORD)->setText("4711");
      dlg->Controls().button(CConnectDlg::IDC_OK)->click();
    });
    ui.shown.clear();
    ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
    ASSERT_EQ(frame->m_connKind, CONN_LOCAL) << ::testing::PrintToString(Shown());
    EXPECT_EQ(Shown(), std::vector<std::string>{GetMessageText(10005)});
    // The login's blinking in the message pane ends.
    ASSERT_TRUE(waitUntil([&] { return !frame->IsTimerActive(FRAME_TIMER_STOP_BLINK); }, 5000));
    EXPECT_FALSE(frame->IsTimerActive(FRAME_TIMER_BLINK));
    ui.shown.clear();
    sim.ClearRequests();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const uitest::Shown& s : ui.shown)
      out.push_back(s.text);
    return out;
  }
  bool TransferEnded() {
    return waitUntil([&] { return !frame->IsTimerActive(5) && !frame->m_progressDlg.isVisible(); });
  }
  void ClickCancel() {
    for (QAbstractButton* b : frame->m_progressDlg.findChildren<QAbstractButton*>())
      if (b->isVisible())
        b->click();
  }
  // The frame after a lost line: off-line in every pane, no Interactive mode, no link.
  void ExpectOffLine() {
    EXPECT_EQ(frame->m_connKind, CONN_NONE);
    EXPECT_EQ(frame->m_connRequested, CONN_NONE);
    EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(4));
    EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_VERSION), "");
    EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_TIME), "");
    EXPECT_FALSE(frame->IsTimerActive(FRAME_TIMER_CLOCK)) << "the connected time stops";
    EXPECT_EQ(frame->m_bInteractive, 0);
    EXPECT_EQ(frame->m_localVersion, "");
    EXPECT_EQ(CurrentCommLink(), nullptr);
  }

  NoticeBridge ui;
  CZbSim sim;
  std::unique_ptr<zb::ScaledClock> m_fast;
  std::unique_ptr<CProgrammingApp> app;
  std::unique_ptr<CMainFrame> frame;
};

// Each way of losing the line gives one message, leaves the frame off-line and lets the next
// Local connect at the first try.
TEST_F(LinkNoticesTest, ALostLineIsHeardOnceWhereverItHappens) {
  enum Moment { IDLE_INTERACTIVE, LOAD, SAVE, CANCEL };
  struct Case {
    const char* name;
    Moment moment;
    // On the nth reply of the transfer. SIM_FAULT_DROP_AFTER: the line drops once the transfer
    // has taken its last reply, while it still holds the mailbox.
    SimFault fault;
    int nth;
    std::vector<int> messages;
  } cases[] = {
      {"idle in Interactive mode", IDLE_INTERACTIVE, SIM_FAULT_NONE, 0, {10007}},
      {"Load, mid-way", LOAD, SIM_FAULT_DROP_LINE, 30, {10023, 10}},
      {"Load, after the last block", LOAD, SIM_FAULT_DROP_AFTER, 0, {10023, 10007}},
      {"Cancel of a Load", CANCEL, SIM_FAULT_NONE, 0, {10023, 10055, 10007}},
      {"Save, mid-way", SAVE, SIM_FAULT_DROP_LINE, 30, {10026, 10}},
      {"Save, after the last block", SAVE, SIM_FAULT_DROP_AFTER, 0, {10026, 10007}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(ConnectLocal());
    frame->m_bDataLoaded = 0; // a Load of an earlier case asks nothing more
    if (c.fault != SIM_FAULT_NONE && c.fault != SIM_FAULT_DROP_AFTER)
      sim.SetFault(c.nth, c.fault);
    // A line that drops at once takes the unread reply with it, so the drop waits for the event
    // that the last reply was taken: the bar's last step (one request a block, one step each),
    // made by the transfer before its next timer step ends it and lets the mailbox go. The drop is
    // complete before the transfer goes on.
    QMetaObject::Connection dropAtTheEnd;
    auto dropAfterTheLastReply = [&] {
      const int last = TransferProgressTotal(frame->GetSysDataDoc()->m_sysData, c.moment == SAVE);
      auto* bar = frame->m_progressDlg.findChild<QProgressBar*>();
      ASSERT_NE(bar, nullptr);
      ASSERT_EQ(bar->maximum(), last);
      dropAtTheEnd = QObject::connect(bar, &QProgressBar::valueChanged, [this, last](int value) {
        if (value != last)
          return;
        EXPECT_GE(CurrentCommLink()->LockCount(), 1) << "the transfer holds the mailbox";
        sim.DropLine();
        QElapsedTimer t;
        t.start();
        while (!sim.LineDown() && t.elapsed() < 30000)
          std::this_thread::yield();
      });
    };
    switch (c.moment) {
    case IDLE_INTERACTIVE:
      ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_INTERACTIVE));
      ASSERT_EQ(frame->m_bInteractive, 1);
      ASSERT_EQ(CurrentCommLink()->LockCount(), 0);
      sim.DropLine();
      break;
    case LOAD:
      ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_LOAD_FROM_PBX));
      if (c.fault == SIM_FAULT_DROP_AFTER) {
        ASSERT_NO_FATAL_FAILURE(dropAfterTheLastReply());
      }
      ASSERT_TRUE(TransferEnded());
      break;
    case SAVE:
      frame->m_bDataLoaded = 1;
      ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_SAVE_TO_PBX));
      if (c.fault == SIM_FAULT_DROP_AFTER) {
        ASSERT_NO_FATAL_FAILURE(dropAfterTheLastReply());
      }
      ASSERT_TRUE(TransferEnded());
      break;
    case CANCEL:
      ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_LOAD_FROM_PBX));
      ASSERT_TRUE(waitUntil([&] { return frame->m_transfer.Item() > 40; }));
      ClickCancel();
      sim.DropLine();
      ASSERT_TRUE(TransferEnded());
      break;
    }
    QObject::disconnect(dropAtTheEnd);
    EXPECT_TRUE(waitUntil([&] { return sim.LineDown(); }, 5000));
    EXPECT_TRUE(waitUntil([&] { return frame->m_connKind == CONN_NONE; }, 5000));
    settle(300); // a second notice would show by now
    std::vector<std::string> want;
    for (int m : c.messages)
      want.push_back(GetMessageText(m));
    EXPECT_EQ(Shown(), want);
    ExpectOffLine();
    ASSERT_NO_FATAL_FAILURE(ComeBack());
  }
  ASSERT_NO_FATAL_FAILURE(ConnectLocal());
}

// An error notice between requests shows its text in the status pane and is taken out of the
// mailbox, so the next request gets its own reply.
TEST_F(LinkNoticesTest, AnErrorNoticeWhileIdleShowsItsTextAndLeavesTheMailboxEmpty) {
  ASSERT_NO_FATAL_FAILURE(ConnectLocal());
  sim.SendErrorNotice(3);
  // The exchange's error and the text of status 3.
  const std::string text = GetMessageText(31017) + ": " + GetMessageText(31004);
  EXPECT_TRUE(waitUntil([&] { return frame->StatusPaneText(0) == text; }, 5000))
      << frame->StatusPaneText(0);
  EXPECT_TRUE(waitUntil([&] { return CurrentCommLink()->Mailbox().ByteCount() == 0; }, 5000));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
  // The next request takes its own reply.
  ASSERT_TRUE(frame->OnCommand(ID_SYSDATA_LOAD_FROM_PBX));
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(Shown(), std::vector<std::string>{GetMessageText(10023)});
  EXPECT_EQ(frame->GetSysDataDoc()->m_sysData.m_dataArea, sim.Image());
}

} // namespace
