// The step machine of Load from PBX and Save to PBX against the simulated exchange over a
// pseudo-terminal, without the frame's window: the whole image both ways, the request address by
// the connection, every failure end, Cancel, and what keeps a transfer from starting.
#include "app/core/SysDataTransfer.h"

#include "app/core/TransferPlan.h"
#include "link/ItemTransfer.h"
#include "link/PbxFrame.h"
#include "shell/ProgressStep.h"
#include "sysdata/SysData.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// The frame's part, recorded: the progress window, its bar and Cancel, the loaded data's title.
class RecordingView : public CSysDataTransfer::IView, public CProgressStep {
public:
  void OpenProgress(bool load, const std::string& text, int bar) override {
    ++opened;
    withCancel = load;
    status = text;
    total = bar;
    open = true;
  }
  CProgressStep* ProgressBar() override { return this; }
  void StepIt() override { ++steps; }
  bool TakeCancel() override { return cancelAt > 0 && steps >= cancelAt; }
  void CloseProgress() override {
    open = false;
    ++closed;
  }
  void ShowLoadedData(const std::string& name) override { loadedName = name; }
  void EndInteractiveMode() override { ++interactiveEnds; }

  int opened = 0, closed = 0, steps = 0, total = -1, interactiveEnds = 0;
  bool open = false, withCancel = false;
  std::string status, loadedName;
  int cancelAt = 0; // Cancel is pressed once this many blocks went
};

class SysDataTransferTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // The 10 ms between items pass sooner; a reply still has 6 s of real time.
    Fast(5);
    committed = std::make_unique<CSysData>();
    work = std::make_unique<CSysData>();
  }
  // The link open and the local exchange connected, as after the local login.
  void ConnectLocally() {
    CCommLink* link = Link();
    ASSERT_NE(link, nullptr);
    link->LockMailbox(); // the login leaves the mailbox locked for the version read
    ASSERT_EQ(CompleteLocalConnect(false), 0);
    ASSERT_EQ(frame.current, CONN_LOCAL);
    // The connection was set up by the test: its messages and panes are not the transfer's.
    ui.boxes.clear();
    frame.panes.clear();
    frame.timers.clear();
    sim.ClearRequests();
  }
  // Takes the connection to kind as the connect commands leave it (the relayed exchange is the
  // simulated one too).
  void SetConnection(int kind) {
    frame.current = frame.requested = kind;
    frame.remoteVersion = kind == CONN_LOCAL ? "" : frame.localVersion;
  }
  bool Begin(bool load) { return transfer.Begin(load, *committed, *work); }
  // Fires the machine's timers as the frame does until the transfer has ended.
  bool RunToEnd() {
    return RunFrameUntil([&] { return transfer.GetOutcome() != CSysDataTransfer::RUNNING; },
                         [&] { transfer.RunDueTimers(); });
  }
  int LockCount() {
    CCommLink* link = CurrentCommLink();
    return link ? link->LockCount() : -1;
  }

  RecordingView view;
  CSysDataTransfer transfer{&view};
  std::unique_ptr<CSysData> committed, work;
};

TEST_F(SysDataTransferTest, ALoadBringsTheWholeImageAndASaveSendsItBack) {
  sim.FillRandom(4711);
  ConnectLocally();
  ASSERT_TRUE(Begin(true));
  EXPECT_EQ(transfer.GetOutcome(), CSysDataTransfer::RUNNING);
  EXPECT_EQ(view.status, "<10024>");
  EXPECT_TRUE(view.withCancel);
  EXPECT_EQ(view.total, TransferProgressTotal(*committed, false));
  EXPECT_EQ(LockCount(), 1) << "the mailbox is the transfer's";
  EXPECT_EQ(transfer.NextDueMs(), 0) << "the first step is due at once";
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(transfer.GetOutcome(), CSysDataTransfer::SUCCEEDED);
  EXPECT_EQ(transfer.Item(), CSysDataTransfer::kEndItemId);
  EXPECT_EQ(committed->m_dataArea, sim.Image());
  EXPECT_EQ(work->m_dataArea, sim.Image());
  EXPECT_EQ(frame.m_bDataLoaded, 1);
  EXPECT_EQ(view.loadedName, "Local PBX");
  EXPECT_EQ(view.steps, view.total) << "the bar reaches its end with the last block";
  EXPECT_FALSE(view.open);
  EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_STOP_BLINK, 0));
  EXPECT_TRUE(ui.boxes.empty()) << ::testing::PrintToString(ui.boxes);
  EXPECT_EQ(LockCount(), 0);
  EXPECT_EQ(transfer.NextDueMs(), -1) << "no step after the end";

  for (int id : {1, 10, 146, 241})
    if (CSysItemInfo* item = committed->GetItem(id))
      for (size_t i = 0; i < item->Bytes(); i += 7)
        item->m_data[i] ^= 0x5A;
  ASSERT_NE(committed->m_dataArea, sim.Image());
  view = RecordingView();
  ASSERT_TRUE(Begin(false));
  EXPECT_EQ(view.status, "<10027>");
  EXPECT_FALSE(view.withCancel);
  EXPECT_EQ(view.total, TransferProgressTotal(*committed, true));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(transfer.GetOutcome(), CSysDataTransfer::SUCCEEDED);
  EXPECT_EQ(sim.Image(), committed->m_dataArea);
  EXPECT_EQ(view.loadedName, "") << "a save leaves the title";
  EXPECT_EQ(view.steps, view.total);
  EXPECT_EQ(LockCount(), 0);
}

// Where the requests go: the local exchange on a local connection, else the remote one (over
// the PC's own call the packets carry the dialled exchange's own address); the status line says
// which.
TEST_F(SysDataTransferTest, TheRequestsGoToTheExchangeOfTheConnection) {
  struct Case {
    const char* name;
    int conn;
    bool load;
    int address; // the request address
    int wire;    // the address byte the packets carry
    const char* status;
  } const cases[] = {
      {"load local", CONN_LOCAL, true, ADDR_LOCAL, ADDR_LOCAL, "<10024>"},
      {"load relayed", CONN_REMOTE, true, ADDR_REMOTE, ADDR_REMOTE, "<10025>"},
      {"load dialled", CONN_DIRECT, true, ADDR_REMOTE, ADDR_DIRECT, "<10025>"},
      {"save local", CONN_LOCAL, false, ADDR_LOCAL, ADDR_LOCAL, "<10027>"},
      {"save relayed", CONN_REMOTE, false, ADDR_REMOTE, ADDR_REMOTE, "<10028>"},
      {"save dialled", CONN_DIRECT, false, ADDR_REMOTE, ADDR_DIRECT, "<10028>"},
  };
  sim.FillRandom(5);
  ConnectLocally();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetConnection(c.conn);
    sim.ClearRequests();
    view = RecordingView();
    view.cancelAt = 20; // the first items tell
    ASSERT_TRUE(Begin(c.load));
    EXPECT_EQ(transfer.Address(), c.address);
    EXPECT_EQ(view.status, c.status);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(transfer.GetOutcome(), CSysDataTransfer::CANCELLED);
    const std::vector<Bytes> requests = sim.Requests();
    ASSERT_FALSE(requests.empty());
    for (const Bytes& r : requests)
      ASSERT_EQ(r[2], c.wire);
  }
}

// The failure ends, by the connection and the fault of the 30th reply.
struct FailureCase {
  const char* name;
  int conn; // CONN_LOCAL, CONN_REMOTE relayed by the local exchange, or CONN_DIRECT
  bool load;
  SimFault fault;
  int param;
  CSysDataTransfer::Outcome outcome;
  int result;
  int connAfter;
  bool linkAfter;
  int command30To; // the address command 30 went to; -1: not sent
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class SysDataTransferFailureTest : public SysDataTransferTest,
                                   public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SysDataTransferFailureTest, EndsAsItsFaultRequires) {
  const FailureCase& c = GetParam();
  sim.FillRandom(30);
  ConnectLocally();
  SetConnection(c.conn);
  frame.m_bDataLoaded = c.load ? 0 : 1;
  sim.SetFault(30, c.fault, c.param);
  // The reply's time limit passes on a faster clock, yet slowly enough that the replies before
  // it are in on a loaded machine.
  if (c.fault == SIM_FAULT_SILENCE)
    Fast(20);
  ASSERT_TRUE(Begin(c.load));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(transfer.GetOutcome(), c.outcome);
  EXPECT_EQ(transfer.Result(), c.result);
  EXPECT_LT(transfer.Item(), CSysDataTransfer::kEndItemId);
  EXPECT_EQ(transfer.NextDueMs(), -1) << "no step after the end";
  EXPECT_FALSE(view.open);
  EXPECT_EQ(view.closed, 1);
  EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_STOP_BLINK, 0));
  EXPECT_EQ(view.loadedName, "");
  EXPECT_EQ(frame.m_bDataLoaded, c.load ? 0 : 1) << "a failed load leaves no data loaded";
  EXPECT_EQ(frame.current, c.connAfter);
  EXPECT_EQ(frame.requested, c.connAfter);
  EXPECT_EQ(CurrentCommLink() != nullptr, c.linkAfter);
  if (c.linkAfter) {
    EXPECT_EQ(LockCount(), 0);
  }

  // The one message of the end.
  std::string text;
  switch (c.outcome) {
  case CSysDataTransfer::LINE_LOST:
    text = "<10>";
    break;
  case CSysDataTransfer::REMOTE_LOST:
    text = "<11>";
    break;
  default:
    text = c.result == LINK_NO_REPLY ? "<10098>" : ItemTransferErrorText(c.result);
    break;
  }
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{text}));

  // The ends that change the connection say so in the panes, stop the connection clock and end
  // Interactive mode; the others leave the connection alone.
  const bool changed = c.connAfter != c.conn;
  EXPECT_EQ(view.interactiveEnds, changed ? 1 : 0);
  EXPECT_EQ(frame.TimerArmed(FRAME_TIMER_CLOCK, -1), changed);
  if (changed) {
    EXPECT_EQ(frame.panes[PANE_CONN_STATE], ConnStateText(c.connAfter));
    EXPECT_EQ(frame.panes[PANE_VERSION], frame.localVersion);
    EXPECT_EQ(frame.panes[PANE_TIME], "");
    EXPECT_EQ(frame.remoteVersion, "");
    EXPECT_EQ(frame.localVersion == "", c.connAfter == CONN_NONE);
  } else {
    EXPECT_TRUE(frame.panes.empty());
  }

  // Command 30 resets the relayed step after a relayed request had no reply.
  bool sent30 = false;
  if (c.linkAfter) {
    if (c.command30To >= 0)
      RunFrameUntil([&] { return sim.RequestCount() > 0 && sim.Requests().back()[3] == 30; });
    const std::vector<Bytes> requests = sim.Requests();
    sent30 = !requests.empty() && requests.back()[3] == 30;
    if (sent30) {
      EXPECT_EQ(requests.back()[2], c.command30To);
    }
  }
  EXPECT_EQ(sent30, c.command30To >= 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SysDataTransferFailureTest,
    ::testing::Values(
        FailureCase{"no reply", CONN_LOCAL, true, SIM_FAULT_SILENCE, 0, CSysDataTransfer::FAILED,
                    LINK_NO_REPLY, CONN_LOCAL, true, -1},
        FailureCase{"no reply relayed", CONN_REMOTE, true, SIM_FAULT_SILENCE, 0,
                    CSysDataTransfer::FAILED, LINK_NO_REPLY, CONN_REMOTE, true, ADDR_LOCAL},
        FailureCase{"no reply relayed save", CONN_REMOTE, false, SIM_FAULT_SILENCE, 0,
                    CSysDataTransfer::FAILED, LINK_NO_REPLY, CONN_REMOTE, true, ADDR_LOCAL},
        FailureCase{"refused item", CONN_LOCAL, true, SIM_FAULT_ERROR_ANSWER, 2,
                    CSysDataTransfer::FAILED, LINK_ERROR_ANSWER, CONN_LOCAL, true, -1},
        FailureCase{"refused item on save", CONN_LOCAL, false, SIM_FAULT_ERROR_ANSWER, 130,
                    CSysDataTransfer::FAILED, LINK_ERROR_ANSWER, CONN_LOCAL, true, -1},
        FailureCase{"refused by the relayed exchange", CONN_REMOTE, true, SIM_FAULT_ERROR_ANSWER,
                    2, CSysDataTransfer::REMOTE_LOST, LINK_ERROR_ANSWER, CONN_LOCAL, true, -1},
        FailureCase{"refused over the PC's own call", CONN_DIRECT, true, SIM_FAULT_ERROR_ANSWER,
                    2, CSysDataTransfer::FAILED, LINK_ERROR_ANSWER, CONN_DIRECT, true, -1},
        FailureCase{"no reply over the PC's own call", CONN_DIRECT, true, SIM_FAULT_SILENCE, 0,
                    CSysDataTransfer::FAILED, LINK_NO_REPLY, CONN_DIRECT, true, ADDR_DIRECT},
        FailureCase{"reply of the wrong length", CONN_LOCAL, true, SIM_FAULT_WRONG_LENGTH, 0,
                    CSysDataTransfer::FAILED, 1, CONN_LOCAL, true, -1},
        FailureCase{"line lost", CONN_LOCAL, true, SIM_FAULT_DROP_LINE, 0,
                    CSysDataTransfer::LINE_LOST, LINK_LOST, CONN_NONE, false, -1},
        FailureCase{"line lost on save", CONN_LOCAL, false, SIM_FAULT_DROP_LINE, 0,
                    CSysDataTransfer::LINE_LOST, LINK_LOST, CONN_NONE, false, -1}),
    zbtest::CaseName());

// The last reply of a load comes again a little later: the end check of the run sees it, and the
// load fails with nothing loaded.
TEST_F(SysDataTransferTest, AReplySentTwiceAtTheEndFailsTheLoad) {
  zb::setClock(nullptr); // the end check's quiet time in full
  sim.FillRandom(58);
  ConnectLocally();
  sim.SetCommandFault(CMD_READ_ITEM, TransferProgressTotal(*committed, false), SIM_FAULT_DUPLICATE,
                      30);
  ASSERT_TRUE(Begin(true));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(transfer.GetOutcome(), CSysDataTransfer::FAILED);
  EXPECT_EQ(transfer.Result(), LINK_ANSWERED_TWICE);
  EXPECT_EQ(transfer.Item(), CSysDataTransfer::kEndItemId) << "found by the end check";
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{ItemTransferErrorText(LINK_ANSWERED_TWICE)}));
  EXPECT_EQ(frame.m_bDataLoaded, 0);
  EXPECT_EQ(view.loadedName, "");
  EXPECT_FALSE(view.open);
  EXPECT_EQ(frame.current, CONN_LOCAL);
  EXPECT_EQ(LockCount(), 0);
}

TEST_F(SysDataTransferTest, CancelEndsALoadBetweenItems) {
  sim.FillRandom(7);
  ConnectLocally();
  frame.m_bDataLoaded = 1;
  view.cancelAt = 40;
  ASSERT_TRUE(Begin(true));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(transfer.GetOutcome(), CSysDataTransfer::CANCELLED);
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<10055>"}));
  EXPECT_EQ(frame.m_bDataLoaded, 0);
  EXPECT_GT(transfer.Item(), CSysDataTransfer::kFirstItemId);
  EXPECT_LT(transfer.Item(), CSysDataTransfer::kEndItemId);
  EXPECT_FALSE(view.open);
  EXPECT_EQ(frame.current, CONN_LOCAL);
  EXPECT_EQ(LockCount(), 0);
  EXPECT_EQ(transfer.NextDueMs(), -1);
  const size_t sent = sim.RequestCount();
  transfer.RunDueTimers();
  EXPECT_EQ(sim.RequestCount(), sent) << "nothing more is transferred";
}

// What keeps a transfer from starting: nothing is sent, no window opens, the mailbox is free.
TEST_F(SysDataTransferTest, NothingStartsWithoutAVersionALayoutOrALink) {
  struct Case {
    const char* name;
    const char* version; // the exchange's; null: a connection without a known version
    bool link;
    std::string shown;
  } const cases[] = {
      {"version not known", nullptr, true, "<10092>"},
      {"no layout for the version", "Q999ZB470  /0.50", true, "Q999ZB470  /0.50 Not Supported"},
      {"no link", "Q301ZB470  /1.00", false, ItemTransferErrorText(LINK_LOST)},
  };
  ConnectLocally();
  const std::string known = frame.localVersion;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.boxes.clear();
    frame.localVersion = c.version ? c.version : "";
    if (!c.link)
      DeleteCommLink();
    for (bool load : {true, false}) {
      EXPECT_FALSE(Begin(load));
      EXPECT_EQ(transfer.GetOutcome(), CSysDataTransfer::NONE);
      EXPECT_EQ(transfer.NextDueMs(), -1);
    }
    EXPECT_EQ(ui.boxes, (std::vector<std::string>{c.shown, c.shown}));
    EXPECT_EQ(view.opened, 0);
    EXPECT_EQ(sim.RequestCount(), 0u);
    if (c.link) {
      EXPECT_EQ(LockCount(), 0);
    }
  }
  frame.localVersion = known;
}

} // namespace
