// Listeners, the answers to the link's notices, and the connection state against the simulated
// exchange.
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/PbxFrame.h"
#include "link/PbxListener.h"
#include "tests/link/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

// A listener that records the frames it sees and consumes those of its command.
class Recorder : public CPbxListener {
public:
  explicit Recorder(int command = -1) : m_command(command) {}
  void OnFrame(CPbxFrame& f) override {
    seen.push_back({f.m_kind, f.m_command, f.m_status});
    cursors.push_back(f.m_cursor);
    if (onFrame)
      onFrame();
    if (f.IsErrorAnswer() || f.m_command == m_command)
      CPbxListener::OnFrame(f);
  }
  struct Seen {
    uint8_t kind, command, status;
  };
  std::vector<Seen> seen;
  std::vector<uint32_t> cursors;
  std::function<void()> onFrame;
  int m_command;
};

bool WaitFor(const std::function<bool()>& cond, int ms = 3000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (cond())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return cond();
}

class ConnectTest : public FrameFixture {
protected:
  // The link open and the frame connected locally with a known version.
  void ConnectedLocally() {
    ASSERT_NE(Link(), nullptr);
    frame.current = frame.requested = CONN_LOCAL;
    frame.localVersion = "Q301ZB470  /1.00";
  }
  // Bytes sent by the exchange reach the mailbox.
  void Receive(const Bytes& bytes) {
    size_t before = Link()->Mailbox().ByteCount();
    sim.SendRaw(bytes);
    ASSERT_TRUE(WaitFor(
        [&] { return Link()->Mailbox().ByteCount() >= static_cast<int>(before + bytes.size()); }));
  }
  int Count(const std::string& box) const {
    return static_cast<int>(std::count(ui.boxes.begin(), ui.boxes.end(), box));
  }
};

TEST_F(ConnectTest, FramesOfOnePassReachTheListenersInOrderAndUnwantedOnesAreSkipped) {
  ConnectedLocally();
  Recorder first(1), second(5);
  Bytes a = CZbSim::MakeFrame(1, 9, 0, {1, 2, 3}); // nobody's
  Bytes b = CZbSim::MakeFrame(1, 5, 0, {7});
  Bytes both = a;
  both.insert(both.end(), b.begin(), b.end());
  Receive(both);
  OnFrameReady();
  ASSERT_EQ(first.seen.size(), 2u);
  ASSERT_EQ(second.seen.size(), 2u);
  EXPECT_EQ(first.seen[0].command, 9);
  EXPECT_EQ(first.seen[1].command, 5);
  // Each frame is handed over at its own first data byte.
  EXPECT_EQ(first.cursors[0], 5u);
  EXPECT_EQ(first.cursors[1], a.size() + 5);
  EXPECT_EQ(second.cursors[1], a.size() + 5);
  EXPECT_EQ(frame.current, CONN_LOCAL);
}

TEST_F(ConnectTest, ANoticeHandledWhileTheMailboxIsLockedLeavesTheBytesToTheLockHolder) {
  ConnectedLocally();
  Recorder r;
  Link()->LockMailbox();
  Receive(CZbSim::MakeFrame(1, 4, 0, {}));
  OnFrameReady();
  EXPECT_TRUE(r.seen.empty());
  EXPECT_EQ(Link()->Mailbox().ByteCount(), 6);
}

TEST_F(ConnectTest, AnErrorNoticeGoesToTheStatusTextOnly) {
  ConnectedLocally();
  Recorder r;
  Receive(CZbSim::MakeFrame(0x80, 1, 3, {}));
  OnFrameReady();
  EXPECT_TRUE(r.seen.empty());
  ASSERT_EQ(ui.Status().size(), 1u);
  EXPECT_EQ(ui.Status()[0], "<31017>: <31004>");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ConnectTest, AnErrorAnswerFallsBackToTheLocalExchangeThenReachesTheListeners) {
  ConnectedLocally();
  frame.current = frame.requested = CONN_REMOTE;
  frame.remoteVersion = "Q161ZB470  /0.90";
  frame.restartCode = 2;
  Recorder r;
  std::vector<std::string> boxesAtFrame;
  r.onFrame = [&] { boxesAtFrame = ui.boxes; };
  Receive(CZbSim::MakeFrame(0x80, 0, 4, {}));
  OnFrameReady();
  EXPECT_EQ(frame.current, CONN_LOCAL);
  EXPECT_EQ(frame.requested, CONN_LOCAL);
  EXPECT_EQ(frame.remoteVersion, "");
  EXPECT_EQ(frame.restartCode, 0);
  EXPECT_EQ(frame.panes[PANE_VERSION], frame.localVersion);
  EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<5>");
  EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_CLOCK, -1));
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0].status, 4);
  // The listener gets it after message 10007, with the checksum already consumed.
  EXPECT_EQ(boxesAtFrame, std::vector<std::string>{"<10007>"});
  EXPECT_EQ(r.cursors[0], 6u);
  // Its error text is the exchange's.
  CPbxFrame f;
  f.Append(6, CZbSim::MakeFrame(0x80, 0, 4, {}).data());
  f.ParseHeader();
  EXPECT_EQ(f.GetErrorText(LINK_ERROR_ANSWER), "<31017>: <31005>");
}

// Ends itself (as a dialog that closes) while it handles a frame.
struct SelfEnding : CPbxListener {
  explicit SelfEnding(int* calls) : m_calls(calls) {}
  void OnFrame(CPbxFrame&) override {
    ++*m_calls;
    delete this;
  }
  int* m_calls;
};

TEST_F(ConnectTest, AListenerThatUnregistersInsideOnFrameDoesNotBreakTheDispatch) {
  ConnectedLocally();
  Recorder first;
  int calls = 0;
  new SelfEnding(&calls);
  Recorder last;
  Receive(CZbSim::MakeFrame(1, 4, 0, {}));
  OnFrameReady();
  EXPECT_EQ(first.seen.size(), 1u);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(last.seen.size(), 1u);
  EXPECT_EQ(GetListenerList().GetCount(), 2u);
}

TEST_F(ConnectTest, ALineDroppedWhileConnectedReachesEveryListenerOnceAndEndsTheConnection) {
  ConnectedLocally();
  frame.interactive = true;
  Recorder a, b;
  sim.DropLine();
  ASSERT_TRUE(WaitFor([&] { return ui.Count(CMD_LINK_LOST) == 1; }));
  OnLinkLost();
  for (Recorder* r : {&a, &b}) {
    ASSERT_EQ(r->seen.size(), 1u);
    EXPECT_EQ(r->seen[0].kind, KIND_ERROR);
    EXPECT_EQ(r->seen[0].status, LINK_LOST);
  }
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(frame.requested, CONN_NONE);
  EXPECT_EQ(frame.localVersion, "");
  EXPECT_EQ(frame.interactiveEnds, 1);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<4>");
  EXPECT_EQ(frame.panes[PANE_MESSAGE], "");
  EXPECT_EQ(frame.panes[PANE_TIME], "");
  EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_STOP_BLINK, 0));
  EXPECT_EQ(Count("<10007>"), 1);
  // Closing the lost line may report the loss again; that notice changes nothing.
  OnLinkLost();
  EXPECT_EQ(a.seen.size(), 1u);
  EXPECT_EQ(b.seen.size(), 1u);
  EXPECT_EQ(Count("<10007>"), 1);
}

// A synchronous wait (a system data transfer) holds the mailbox and meets the loss itself: the
// notice, handled while its progress display pumps messages, must leave the link to it.
// The reader posts the loss once; each posted notice is handled once, as the frame does.
TEST_F(ConnectTest, ALineLostNoticeLeavesTheLinkToTheWaitThatHoldsTheMailbox) {
  ConnectedLocally();
  Recorder r;
  Link()->LockMailbox();
  Link()->LockMailbox(); // a transfer's lock and its item's
  sim.DropLine();
  ASSERT_TRUE(WaitFor([&] { return ui.Count(CMD_LINK_LOST) == 1; }));
  OnLinkLost();
  EXPECT_NE(CurrentCommLink(), nullptr);
  EXPECT_EQ(frame.current, CONN_LOCAL);
  EXPECT_TRUE(r.seen.empty());
  Link()->UnlockMailbox();
  EXPECT_EQ(ui.Count(CMD_LINK_LOST), 1) << "still held";
  // The wait let go of the link without closing it (the loss came after its last reply): the
  // loss is posted again and then closes the connection as usual.
  Link()->UnlockMailbox();
  ASSERT_EQ(ui.Count(CMD_LINK_LOST), 2);
  OnLinkLost();
  EXPECT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_EQ(Count("<10007>"), 1);
}

// A wait that met the loss and closed the link itself leaves nothing to post again.
TEST_F(ConnectTest, ALineLostNoticePutOffByAWaitThatClosedTheLinkIsNotPostedAgain) {
  ConnectedLocally();
  Link()->LockMailbox();
  sim.DropLine();
  ASSERT_TRUE(WaitFor([&] { return ui.Count(CMD_LINK_LOST) == 1; }));
  OnLinkLost();
  DeleteCommLink();
  EXPECT_EQ(ui.Count(CMD_LINK_LOST), 1);
}

TEST_F(ConnectTest, LineLossStatusByConnectionKind) {
  struct Case {
    int kind;
    uint8_t status;
    int boxes;
  } cases[] = {
      {CONN_DIRECT, LINK_ERROR_ANSWER, 1}, {CONN_REMOTE, LINK_LOST, 1}, {CONN_NONE, LINK_LOST, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ui.boxes.clear();
    ASSERT_NE(Link(), nullptr);
    frame.current = frame.requested = c.kind;
    Recorder r;
    OnLinkLost();
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].status, c.status);
    EXPECT_EQ(static_cast<int>(ui.boxes.size()), c.boxes);
    EXPECT_EQ(frame.current, CONN_NONE);
    EXPECT_EQ(CurrentCommLink() == nullptr, c.kind != CONN_NONE);
    DeleteCommLink();
  }
}

TEST_F(ConnectTest, TheEndOfACallGivesStatus144ThenDisconnects) {
  ConnectedLocally();
  frame.current = frame.requested = CONN_DIRECT;
  Recorder r;
  OnLinkClosed();
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0].status, LINK_ERROR_ANSWER);
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_EQ(Count("<10007>"), 1);
}

TEST_F(ConnectTest, ALocalDisconnectWithAPendingResetSendsTheRestartAndWaitsForTheLineToDrop) {
  ConnectedLocally();
  RestartLocal(1);
  ASSERT_TRUE(WaitFor([&] { return sim.Restarts() == 1; }));
  EXPECT_EQ(sim.Requests().back(), (Bytes{0x00, 0x04, 0x00, 0x15, 0x01, 0x16}));
  EXPECT_EQ(sim.RequestCount(), 1u);
  EXPECT_EQ(frame.current, CONN_LOCAL) << "unchanged until the line drops";
  EXPECT_EQ(frame.restartCode, 0);
  EXPECT_TRUE(ui.boxes.empty());
  // The exchange restarts: the line drops and the notice closes the connection.
  ASSERT_TRUE(WaitFor([&] { return ui.Count(CMD_LINK_LOST) == 1; }));
  OnLinkLost();
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
}

TEST_F(ConnectTest, ALocalDisconnectWithoutARestartClosesTheLink) {
  ConnectedLocally();
  frame.interactive = true;
  Disconnect();
  EXPECT_EQ(frame.interactiveEnds, 1) << "the forms close first";
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(frame.requested, CONN_NONE);
  EXPECT_EQ(frame.localVersion, "");
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<4>");
  EXPECT_EQ(Count("<10007>"), 1);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

TEST_F(ConnectTest, ARelayedDisconnectRestartsTheRemoteExchangeAndReleasesIt) {
  ConnectedLocally();
  frame.current = frame.requested = CONN_REMOTE;
  frame.restartCode = 2;
  frame.panes[PANE_CONN_STATE] = "<6>";
  frame.panes[PANE_VERSION] = frame.remoteVersion = "Q301ZB470R /1.00";
  frame.panes[PANE_TIME] = "00:01:02";
  ASSERT_EQ(Link()->m_speedCode, 31);
  Disconnect();
  ASSERT_TRUE(WaitFor([&] { return sim.RequestCount() == 2; }));
  auto req = sim.Requests();
  EXPECT_EQ(req[0], (Bytes{0x00, 0x04, 0x02, 0x15, 0x02, 0x19}));
  EXPECT_EQ(req[1], (Bytes{0x00, 0x03, 0x00, 0x10, 0x10}));
  EXPECT_EQ(frame.current, CONN_LOCAL);
  EXPECT_EQ(frame.requested, CONN_LOCAL);
  // The panes show the local connection again: its state and version, no connection clock.
  EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<5>");
  EXPECT_EQ(frame.panes[PANE_VERSION], "Q301ZB470  /1.00");
  EXPECT_EQ(frame.panes[PANE_TIME], "");
  EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_CLOCK, -1));
  EXPECT_EQ(frame.remoteVersion, "");
  EXPECT_EQ(frame.restartCode, 0);
  EXPECT_NE(CurrentCommLink(), nullptr);
}

TEST_F(ConnectTest, DisconnectWithoutAConnectionOnlyClearsTheRestartCode) {
  frame.restartCode = 3;
  Disconnect();
  EXPECT_EQ(frame.restartCode, 0);
  EXPECT_EQ(frame.layouts, 1);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(frame.panes.empty());
}

// The version read is the proof of a local connection: whatever ends it, the program is left
// not connected, the link the login opened is gone (the next Local starts on a fresh one) and the
// result tells what happened.
TEST_F(ConnectTest, AFailedLocalVersionReadLeavesTheProgramNotConnectedWithoutALink) {
  struct Case {
    const char* name;
    SimFault fault;
    int result;
    const char* box;
  } cases[] = {
      {"no reply", SIM_FAULT_SILENCE, LINK_NO_REPLY, "<31001>"},
      {"damaged reply", SIM_FAULT_BAD_CHECKSUM, STATUS_DAMAGED, "<31009>"},
      {"line lost (last: the line stays down)", SIM_FAULT_DROP_LINE, LINK_LOST, "<31002>"},
  };
  Fast(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.boxes.clear();
    frame.panes.clear();
    ASSERT_NE(Link(), nullptr);
    CCommLink* link = Link();
    link->LockMailbox(); // as the login leaves it
    sim.SetFault(1, c.fault);
    EXPECT_EQ(CompleteLocalConnect(true), c.result);
    EXPECT_EQ(frame.current, CONN_NONE);
    EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<4>");
    EXPECT_EQ(frame.localVersion, "");
    EXPECT_EQ(CurrentCommLink(), nullptr) << "a failed connect keeps no link";
    EXPECT_EQ(ui.boxes, std::vector<std::string>{c.box});
  }
}

TEST_F(ConnectTest, AnErrorAnswerToTheLocalVersionReadGivesTheExchangesMessage) {
  ASSERT_NE(Link(), nullptr);
  Link()->LockMailbox();
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 7);
  EXPECT_EQ(CompleteLocalConnect(false), LINK_ERROR_ANSWER);
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<31017>: <31008>"});
}

TEST_F(ConnectTest, ARemoteVersionReadThatFailsIsReportedAndLeavesTheVersionUnknown) {
  Fast(100);
  ConnectedLocally();
  frame.remoteVersion = "Q161ZB470  /0.90"; // of an earlier connection
  sim.SetSilent(true);
  EXPECT_EQ(CompleteRemoteConnect(), LINK_NO_REPLY);
  EXPECT_EQ(frame.current, CONN_REMOTE) << "the connection counts as up";
  EXPECT_EQ(frame.requested, CONN_REMOTE);
  EXPECT_EQ(frame.remoteVersion, "");
  EXPECT_EQ(frame.panes[PANE_VERSION], "");
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"<31001>", "<10091>"}));
  EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_CLOCK, 1000));
  EXPECT_EQ(frame.connectTimes, 1);
  std::string v = "x";
  EXPECT_EQ(ConnectedVersion(v), 1);
  EXPECT_EQ(ui.boxes.back(), "<10092>");
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(ConnectTest, ConnectedVersionsByKind) {
  ConnectedLocally();
  sim.SetVersion("Q151ZB470  /0.95");
  EXPECT_EQ(CompleteDirectConnect(), 0);
  EXPECT_EQ(frame.current, CONN_DIRECT);
  EXPECT_EQ(sim.Requests().back()[2], ADDR_DIRECT);
  EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<7>");
  std::string v;
  EXPECT_EQ(ConnectedVersion(v), 0);
  EXPECT_EQ(v, "Q151ZB470  /0.95");
  frame.current = CONN_LOCAL;
  EXPECT_EQ(ConnectedVersion(v), 0);
  EXPECT_EQ(v, "Q301ZB470  /1.00");
  frame.current = CONN_NONE;
  EXPECT_EQ(ConnectedVersion(v), 1);
}

} // namespace
