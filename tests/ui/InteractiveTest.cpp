// Interactive mode against the simulated exchange, and the status-bar timers 1, 2 and 3.
#include "tests/ui/DataTestSupport.h"

#include <QDateTime>
#include <set>

namespace {

using datatest::DataFixture;
using datatest::waitUntil;
using Bytes = std::vector<uint8_t>;

// Drives the frame's Interactive command against the simulated exchange and judges the outcome
// from the requests the exchange received, the message texts the bridge recorded, and the frame's
// flags and title. The helpers supply the linked item ids and an item's raw bytes, so that both
// data sets of the document can be compared with what the exchange holds. A second fixture works
// the status-bar timers by turning the event loop until a pane shows the expected text.
class InteractiveTest : public DataFixture {
protected:
  std::vector<int> LinkedItems() {
    int ids[256];
    int n = CPC470Doc::GetLinkedItems(256, ids);
    return std::vector<int>(ids, ids + n);
  }
  Bytes Item(CSysData& data, int id) {
    const CSysItemInfo* item = data.GetItem(id);
    return Bytes(item->m_data, item->m_data + item->Bytes());
  }
};

TEST_F(InteractiveTest, SwitchingOnReadsTheShownItemsAndOffDropsThem) {
  sim.FillRandom(321);
  ConnectLocally();
  ASSERT_TRUE(frame->OnCommand(2107));
  EXPECT_TRUE(bridge.shown.empty()) << "no data loaded: nothing asked";
  EXPECT_EQ(frame->m_bInteractive, 1);
  EXPECT_EQ(frame->m_bDataLoaded, 0);
  EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE - Interactive");
  // Bytes 4 and 5 of a request carry the item id, high byte first: 0x01 and 0x02 give 0x0102, or
  // 258. A set is used because the order of the requests and repeats of an id do not matter here.
  std::set<int> asked;
  for (const Bytes& r : sim.Requests())
    asked.insert(r[4] << 8 | r[5]);
  const std::vector<int> linked = LinkedItems();
  EXPECT_EQ(asked, std::set<int>(linked.begin(), linked.end()));
  for (int id : linked) {
    EXPECT_EQ(Item(Doc().m_sysData, id), sim.ItemBytes(id)) << id;
    EXPECT_EQ(Item(Doc().m_workData, id), sim.ItemBytes(id)) << id;
  }
  EXPECT_EQ(LockCount(), 0);

  // A Load in Interactive mode starts at once (no data counts as loaded).
  bridge.answers = {ID_NO};
  frame->OnLoadFromPbx();
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10023)}));

  // Off with a form open is refused; with only the menu it ends the mode.
  RegisterViewClass("CInteractiveTestForm", [](CPC470Doc*) { return new QWidget; });
  frame->OpenView(Doc(), "CChildFrame", "CInteractiveTestForm", "Form");
  // The record is emptied so that the question from the refused Load is not counted with the next
  // message.
  bridge.shown.clear();
  frame->OnInteractive();
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10021)}));
  EXPECT_EQ(frame->m_bInteractive, 1);
  // The forms have to go first: with one still open the next call would be refused again and the
  // mode would stay on.
  frame->OnCloseAllForms();
  frame->OnInteractive();
  EXPECT_EQ(frame->m_bInteractive, 0);
  EXPECT_EQ(frame->m_bDataLoaded, 0);
  EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE");
}

TEST_F(InteractiveTest, DataLoadedAndAFormOpenKeepTheModeOff) {
  ConnectLocally();
  // A new file counts as loaded data, which is why m_bDataLoaded is still 1 at the end.
  frame->OnFileNew();
  RegisterViewClass("CInteractiveTestForm", [](CPC470Doc*) { return new QWidget; });
  frame->OpenView(Doc(), "CChildFrame", "CInteractiveTestForm", "Form");
  bridge.shown.clear();
  frame->OnInteractive();
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10021)}));
  EXPECT_EQ(frame->m_bInteractive, 0);
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

// The first item the exchange does not deliver ends the mode with the reason.
TEST_F(InteractiveTest, AFailedReadStopsAtOnceAndLeavesTheModeOff) {
  zb::ScaledClock fast(200);
  for (const datatest::LinkFaultCase& c : datatest::ReadFaultCases()) {
    SCOPED_TRACE(c.name);
    ReconnectWhenLost();
    sim.ClearFaults();
    sim.ClearRequests();
    bridge.shown.clear();
    // The scaled clock is installed for the read alone. It is declared outside the loop, so the
    // pointer stays valid, and it is taken out again before the next case reconnects.
    zb::setClock(&fast);
    sim.SetFault(5, c.fault, c.param);
    frame->OnInteractive();
    zb::setClock(nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{c.text}));
    EXPECT_EQ(frame->m_bInteractive, 0);
    EXPECT_EQ(frame->m_bDataLoaded, 0);
    EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE");
    // The requests were cleared before the fault was set on number 5, so a sixth one would mean
    // that reading went on after the failure.
    EXPECT_LE(sim.RequestCount(), 5u) << "no item is read after the failure";
  }
}

class FrameTimersTest : public DataFixture {};

TEST_F(FrameTimersTest, BlinkStopAndConnectedTime) {
  frame->m_strBlink = "Connected";
  frame->SetTimer(FRAME_TIMER_BLINK, 0);
  ASSERT_TRUE(waitUntil([&] { return frame->StatusPaneText(0) == "Connected"; }, 2000));
  ASSERT_TRUE(waitUntil([&] { return frame->StatusPaneText(0).empty(); }, 2000));
  ASSERT_TRUE(waitUntil([&] { return frame->StatusPaneText(0) == "Connected"; }, 2000));
  EXPECT_TRUE(frame->IsTimerActive(FRAME_TIMER_BLINK));
  // Timer 2 empties the pane even while the text shows, and the blink stays off.
  frame->SetTimer(FRAME_TIMER_STOP_BLINK, 0);
  ASSERT_TRUE(waitUntil([&] { return !frame->IsTimerActive(FRAME_TIMER_STOP_BLINK); }, 2000));
  EXPECT_EQ(frame->StatusPaneText(0), "");
  EXPECT_FALSE(frame->IsTimerActive(FRAME_TIMER_BLINK));
  // The condition is never true, so this turns the event loop for the full 600 ms and gives a
  // blink that was still running time to show.
  waitUntil([] { return false; }, 600);
  EXPECT_EQ(frame->StatusPaneText(0), "");

  // The time pane is empty until the clock runs; the hours wrap at a day.
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_TIME), "");
  // 25 hours are 90000 seconds; less one day of 86400 that leaves 3600, shown as 01:00:00.
  frame->m_connectTime = QDateTime::currentDateTime().addSecs(-(25 * 3600));
  frame->SetTimer(FRAME_TIMER_CLOCK, 0);
  ASSERT_TRUE(waitUntil([&] { return !frame->StatusPaneText(ID_INDICATOR_TIME).empty(); }, 2000));
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_TIME), "01:00:00");
  EXPECT_TRUE(frame->IsTimerActive(FRAME_TIMER_CLOCK)) << "re-armed";
}

} // namespace
