// Load from PBX and Save to PBX against the simulated exchange over a pseudo-terminal: the whole
// image both ways, Cancel, every failure end of the timer-5 step machine, the request address
// by the connection, and a Load over a modem call whose far end hangs up.
#include "app/core/TransferPlan.h"
#include "link/ItemTransfer.h"
#include "link/ZbTelephonyApi.h"
#include "link/ui/ZbDialDialog.h"
#include "shell/DialogRegistry.h"
#include "sysdata/SysDataFile.h"
#include "tests/support/ExchangeSettled.h"
#include "tests/support/SimModemLine.h"
#include "tests/ui/DataTestSupport.h"

#include <QAbstractButton>

namespace {

using datatest::DataFixture;
using datatest::waitUntil;
using Bytes = std::vector<uint8_t>;

class TransferCommandsTest : public DataFixture {
protected:
  // Clicks the progress dialog's Cancel button.
  void ClickCancel() {
    for (QAbstractButton* b : frame->m_progressDlg.findChildren<QAbstractButton*>())
      if (b->isVisible())
        b->click();
  }
  bool CancelVisible() {
    for (QAbstractButton* b : frame->m_progressDlg.findChildren<QAbstractButton*>())
      if (b->isVisible())
        return true;
    return false;
  }
};

TEST_F(TransferCommandsTest, LoadBringsTheExchangesImageAndSaveSendsTheEditedOneBack) {
  sim.FillRandom(4711);
  ConnectLocally();
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), frame->m_strStateLocal);

  ASSERT_TRUE(frame->OnCommand(2105));
  EXPECT_TRUE(frame->m_progressDlg.isVisible());
  EXPECT_FALSE(frame->isEnabled()) << "the progress dialog disables its owner";
  EXPECT_TRUE(CancelVisible());
  EXPECT_EQ(frame->m_progressDlg.m_strStatus, GetMessageText(10024));
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10023)}));
  EXPECT_EQ(Doc().m_sysData.m_dataArea, sim.Image());
  EXPECT_EQ(Doc().m_workData.m_dataArea, sim.Image());
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(frame->m_transfer.OlderImage(), nullptr);
  EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE - Local PBX");
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), frame->m_strStateLocal);
  EXPECT_TRUE(frame->isEnabled());
  EXPECT_EQ(LockCount(), 0);
  // The bar reached its end with the last block.
  EXPECT_EQ(frame->m_progressDlg.GetPos(), TransferProgressTotal(Doc().m_sysData, false));

  // An edit, then Save to PBX: the exchange holds the new image.
  CSysData& data = Doc().m_sysData;
  for (int id : {1, 10, 146, 241})
    if (CSysItemInfo* item = data.GetItem(id))
      for (size_t i = 0; i < item->Bytes(); i += 7)
        item->m_data[i] ^= 0x5A;
  ASSERT_NE(data.m_dataArea, sim.Image());
  bridge.shown.clear();
  const std::string title = Title();
  ASSERT_TRUE(frame->OnCommand(2106));
  EXPECT_FALSE(CancelVisible()) << "a save cannot be cancelled";
  EXPECT_EQ(frame->m_progressDlg.m_strStatus, GetMessageText(10027));
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10026)}));
  EXPECT_EQ(sim.Image(), data.m_dataArea);
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(Title(), title);
  EXPECT_EQ(LockCount(), 0);
  EXPECT_EQ(frame->m_progressDlg.GetPos(), TransferProgressTotal(Doc().m_sysData, true));
}

TEST_F(TransferCommandsTest, NoToTheQuestionOrAFormOpenStartsNothing) {
  ConnectLocally();
  bridge.answers = {ID_NO, ID_NO};
  frame->OnLoadFromPbx();
  frame->OnSaveToPbx();
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10023), GetMessageText(10026)}));
  EXPECT_FALSE(frame->IsTimerActive(5));
  EXPECT_EQ(LockCount(), 0);
  EXPECT_EQ(sim.RequestCount(), 0u);

  // With data loaded and a form open, Load refuses with 10021 and does nothing else; Save
  // refuses even without data.
  RegisterViewClass("CTransferTestForm", [](CPC470Doc*) { return new QWidget; });
  frame->OpenView(Doc(), "CChildFrame", "CTransferTestForm", "Form");
  frame->m_bDataLoaded = 1;
  frame->m_strDataFile = "/x/a.DMA";
  bridge.shown.clear();
  frame->OnLoadFromPbx();
  frame->m_bDataLoaded = 0;
  frame->OnSaveToPbx();
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10021), GetMessageText(10021)}));
  EXPECT_EQ(frame->m_strDataFile, "/x/a.DMA");
  EXPECT_EQ(sim.RequestCount(), 0u);
}

TEST_F(TransferCommandsTest, CancelMidLoadShows10055AndLeavesNoDataLoaded) {
  sim.FillRandom(7);
  ConnectLocally();
  frame->m_bDataLoaded = 1; // data from a file: discarded first (10019)
  frame->OnLoadFromPbx();
  ASSERT_TRUE(waitUntil([&] { return frame->m_transfer.Item() > 40; }));
  ClickCancel();
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10019), GetMessageText(10023),
                                               GetMessageText(10055)}));
  EXPECT_EQ(frame->m_bDataLoaded, 0);
  EXPECT_LT(frame->m_transfer.Item(), 250);
  EXPECT_EQ(LockCount(), 0);
  EXPECT_TRUE(frame->isEnabled());
  EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
  EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE");
  const size_t sent = sim.RequestCount();
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(sim.RequestCount(), sent) << "nothing more is transferred";
}

// A close request from the window system while a Load or Save runs is refused without a
// question; the transfer ends as it would have, and a later close asks its questions and ends
// with nothing shown after.
TEST_F(TransferCommandsTest, ClosingTheWindowDuringATransferIsRefused) {
  sim.FillRandom(11);
  ConnectLocally();
  frame->show();
  for (int command : {2105, 2106}) {
    SCOPED_TRACE(command);
    bridge.shown.clear();
    ASSERT_TRUE(frame->OnCommand(command));
    ASSERT_TRUE(waitUntil([&] { return frame->m_transfer.Item() > 40; }));
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    ASSERT_TRUE(TransferEnded());
    EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(command == 2105 ? 10023 : 10026)}))
        << "no question over the running transfer";
    EXPECT_EQ(frame->m_bDataLoaded, 1);
    EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
    EXPECT_EQ(Doc().m_sysData.m_dataArea, sim.Image());
  }
  // Once it has ended, the close asks about the data and the connection and the window goes.
  bridge.shown.clear();
  bridge.answers = {ID_YES, ID_YES};
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10019), GetMessageText(10006)}));
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(bridge.shown.size(), 2u) << "nothing is shown after the window has gone";
}

// The failure ends of a transfer, by the connection and the fault of one reply.
TEST_F(TransferCommandsTest, FailureEndsOfLoadAndSave) {
  struct Case {
    const char* name;
    int conn; // CONN_LOCAL, or CONN_REMOTE relayed by the local exchange
    bool save;
    SimFault fault;
    int param;
    int connAfter;
    bool linkAfter;
    bool command30;
  } cases[] = {
      {"silence", CONN_LOCAL, false, SIM_FAULT_SILENCE, 0, CONN_LOCAL, true, false},
      {"silence remote", CONN_REMOTE, false, SIM_FAULT_SILENCE, 0, CONN_REMOTE, true, true},
      {"dropped line", CONN_LOCAL, false, SIM_FAULT_DROP_LINE, 0, CONN_NONE, false, false},
      {"error answer", CONN_LOCAL, false, SIM_FAULT_ERROR_ANSWER, 2, CONN_LOCAL, true, false},
      {"error answer on save", CONN_LOCAL, true, SIM_FAULT_ERROR_ANSWER, 130, CONN_LOCAL, true,
       false},
      {"error answer remote", CONN_REMOTE, false, SIM_FAULT_ERROR_ANSWER, 2, CONN_LOCAL, true,
       false},
      // Over the PC's own call there is no local exchange to fall back to: the call stays.
      {"error answer dialled", CONN_DIRECT, false, SIM_FAULT_ERROR_ANSWER, 2, CONN_DIRECT, true,
       false},
      {"wrong length", CONN_LOCAL, false, SIM_FAULT_WRONG_LENGTH, 0, CONN_LOCAL, true, false},
  };
  RegisterViewClass("CTransferTestForm", [](CPC470Doc*) { return new QWidget; });
  zb::ScaledClock fast(200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (CurrentCommLink() == nullptr) {
      sim.Stop();
      ConnectLocally();
    }
    // A reply of the last case that came too late for the fast clock on a busy machine is in
    // before this case begins (its first request drops it).
    ASSERT_TRUE(waitUntil([&] { return zbtest::ExchangeAnswered(sim); }));
    zb::setClock(&fast);
    sim.ClearFaults();
    sim.ClearRequests();
    frame->m_connKind = frame->m_connRequested = c.conn;
    frame->m_remoteVersion = c.conn != CONN_LOCAL ? frame->m_localVersion : "";
    frame->m_bDataLoaded = c.save ? 1 : 0;
    frame->m_strDataFile.clear();
    // The ends that change the connection also end Interactive mode with its forms.
    const bool interactive = !c.save && c.connAfter != c.conn;
    frame->m_bInteractive = interactive ? 1 : 0;
    if (interactive) {
      frame->OpenView(Doc(), "CChildFrame", "CTransferTestForm", "Form");
      frame->SetLongTitle("Interactive");
    }
    bridge.shown.clear();
    sim.SetFault(30, c.fault, c.param);
    frame->OnCommand(c.save ? 2106 : 2105);
    ASSERT_TRUE(TransferEnded());
    zb::setClock(nullptr);

    ASSERT_EQ(bridge.shown.size(), 2u) << ::testing::PrintToString(Shown());
    const uitest::Shown& end = bridge.shown[1];
    switch (c.fault) {
    case SIM_FAULT_SILENCE:
      EXPECT_EQ(end.text, GetMessageText(10098));
      break;
    case SIM_FAULT_DROP_LINE:
      EXPECT_EQ(end.text, GetMessageText(10));
      EXPECT_EQ(end.icon, MsgIcon::Information);
      EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), frame->m_strStateOffline);
      EXPECT_EQ(frame->m_localVersion, "");
      break;
    case SIM_FAULT_ERROR_ANSWER:
      if (c.conn == CONN_REMOTE) {
        EXPECT_EQ(end.text, GetMessageText(11));
        EXPECT_EQ(frame->m_remoteVersion, "");
        EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), frame->m_strStateLocal);
      } else {
        // The exchange's own reason, never a silent end.
        EXPECT_EQ(end.text,
                  GetMessageText(31017) + ": " +
                      GetMessageText(CPbxFrame::StatusMessage(static_cast<uint8_t>(c.param))));
      }
      break;
    default:
      EXPECT_EQ(end.text, GetMessageText(31009));
      break;
    }
    EXPECT_EQ(frame->m_bDataLoaded, c.save ? 1 : 0);
    if (interactive) {
      EXPECT_EQ(frame->m_bInteractive, 0);
      EXPECT_TRUE(frame->ChildFrames().empty());
      EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE");
    }
    EXPECT_EQ(frame->m_connKind, c.connAfter);
    EXPECT_EQ(CurrentCommLink() != nullptr, c.linkAfter);
    if (c.linkAfter) {
      EXPECT_EQ(LockCount(), 0);
    }
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(frame->m_progressDlg.isVisible());
    bool sent30 = false;
    if (c.linkAfter) {
      waitUntil([&] { return sim.RequestCount() > 0 && sim.Requests().back()[3] == 30; }, 500);
      const std::vector<Bytes> requests = sim.Requests();
      sent30 = !requests.empty() && requests.back()[2] == ADDR_LOCAL && requests.back()[3] == 30;
    }
    EXPECT_EQ(sent30, c.command30);
  }
}

// A read reply that the exchange sent twice passes for the next block's when the blocks after it
// are all of its length: the load ends with the line quiet or fails, and then fails with 10096,
// loading nothing, as it does when the last reply comes twice.
TEST_F(TransferCommandsTest, AReplySentTwiceEndsTheLoadWithNothingLoaded) {
  // The word counts of the load's blocks, in order.
  CSysData& image = Doc().m_sysData;
  std::vector<int> words;
  for (int id = 1; id < 250; ++id)
    if (const CSysItemInfo* item = image.GetItem(id)) {
      const int per = ItemBlockElements(id, *item, image.m_blockWords, false) * (item->m_size / 2);
      for (int left = item->m_count * (item->m_size / 2); per > 0 && left > 0; left -= per)
        words.push_back(std::min(per, left));
    }
  // The first block of the last run of blocks of one length.
  size_t run = words.size() - 1;
  while (run > 0 && words[run - 1] == words.back())
    --run;
  ASSERT_LT(run + 1, words.size()) << "a block of that length follows the one sent twice";
  sim.FillRandom(58);
  ConnectLocally();
  for (size_t reply : {run + 1, words.size()}) {
    SCOPED_TRACE(reply);
    sim.ClearFaults();
    bridge.shown.clear();
    sim.SetCommandFault(CMD_READ_ITEM, static_cast<int>(reply), SIM_FAULT_DUPLICATE);
    frame->OnCommand(2105);
    ASSERT_TRUE(TransferEnded());
    EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10023), GetMessageText(10096)}));
    EXPECT_EQ(frame->m_bDataLoaded, 0);
    EXPECT_EQ(frame->m_connKind, CONN_LOCAL);
    EXPECT_EQ(LockCount(), 0);
    EXPECT_TRUE(frame->isEnabled());
    // The replies still on their way are in before the next load, which drops them.
    ASSERT_TRUE(waitUntil([&] { return zbtest::ExchangeAnswered(sim); }));
  }
}

// The request address of every caller follows the connection (0 local, 2 otherwise), and a Load
// that timed out on address 2 resets the relayed step with command 30: over a relayed
// connection at the local exchange, over the PC's own call at the dialled exchange.
TEST_F(TransferCommandsTest, CommandThirtyAfterATimeOutFollowsTheRequestAddress) {
  struct Case {
    const char* name;
    int conn;
    int address;     // the request address
    int command30To; // where command 30 goes; -1: it is not sent
  } const cases[] = {
      {"local", CONN_LOCAL, ADDR_LOCAL, -1},
      {"relayed", CONN_REMOTE, ADDR_REMOTE, ADDR_LOCAL},
      {"dialled", CONN_DIRECT, ADDR_REMOTE, ADDR_DIRECT},
  };
  ConnectLocally();
  zb::ScaledClock fast(200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->m_connKind = frame->m_connRequested = c.conn;
    frame->m_remoteVersion = c.conn != CONN_LOCAL ? frame->m_localVersion : "";
    EXPECT_EQ(RequestAddress(), c.address);
    zb::setClock(&fast);
    sim.ClearFaults();
    sim.ClearRequests();
    sim.SetFault(20, SIM_FAULT_SILENCE);
    bridge.shown.clear();
    frame->OnCommand(2105);
    ASSERT_TRUE(TransferEnded());
    zb::setClock(nullptr);
    EXPECT_EQ(frame->m_transfer.Address(), c.address);
    EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10023), GetMessageText(10098)}));
    if (c.command30To >= 0)
      waitUntil([&] { return sim.RequestCount() > 0 && sim.Requests().back()[3] == 30; }, 500);
    const std::vector<Bytes> requests = sim.Requests();
    ASSERT_FALSE(requests.empty());
    const bool sent30 = requests.back()[3] == 30;
    EXPECT_EQ(sent30, c.command30To >= 0);
    if (sent30) {
      EXPECT_EQ(requests.back()[2], c.command30To);
    }
  }
}

// The far end of a modem call hangs up during a Load: the Load ends with message 10, once, and no
// other message than the call's end may come with it; the connection and the call are gone.
TEST_F(TransferCommandsTest, AFarEndHangUpDuringALoadOverAModemCallShowsMessage10Once) {
  zbtest::SimModemLine modem;
  modem.sim.FillRandom(21);
  profile->writeString("Main", "LoginPrefix", "VZBRLOGIN");
  profile->writeString("Main", "CapiLibrary", "libzb-test-no-capi.so");
  InstallDialDialog();
  frame->m_pTelephony.reset();
  frame->m_pTelephony = std::make_unique<CTelephonyApi>(0, -1);
  SetTelephonyApi(frame->m_pTelephony.get());
  // The frame's message loop for the link's notices.
  size_t handled = 0;
  const auto pump = [&] {
    while (handled < bridge.posted.size())
      frame->OnCommand(bridge.posted[handled++]);
    if (CCommLink* link = CurrentCommLink())
      if (link->LockCount() == 0 && link->Mailbox().ByteCount() > 0)
        OnFrameReady();
  };
  RegisterDialogClass(kDialDialogClass, [&] {
    CDialDlg dlg(*TelephonyApi());
    dlg.OnInitDialog();
    dlg.Machine().OnPhoneNumberChange("1");
    dlg.Machine().OnPasswordChange("1234");
    dlg.Machine().OnDial();
    waitUntil(
        [&] {
          pump();
          return dlg.Machine().Ended();
        },
        10000);
    return dlg.Result();
  });
  ASSERT_EQ(PlaceDirectCall(), 1);
  ASSERT_EQ(frame->m_connKind, CONN_DIRECT);
  modem.sim.SetFault(40, SIM_FAULT_DROP_LINE);
  bridge.shown.clear();
  frame->OnCommand(2105);
  // Within 12 s of the hang-up, with the call's own time limits of 30 s.
  EXPECT_TRUE(waitUntil(
      [&] {
        pump();
        return !frame->IsTimerActive(5) && !frame->m_progressDlg.isVisible() &&
               !frame->m_pTelephony->m_callInProgress && handled == bridge.posted.size();
      },
      12000));
  const std::vector<std::string> shown = Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), GetMessageText(10)), 1)
      << ::testing::PrintToString(shown);
  for (const std::string& text : shown)
    EXPECT_TRUE(text == GetMessageText(10023) || text == GetMessageText(10) ||
                text.rfind(GetMessageText(32018), 0) == 0)
        << text;
  EXPECT_EQ(frame->m_connKind, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_EQ(frame->m_bDataLoaded, 0);
  RegisterDialogClass(kDialDialogClass, nullptr);
}

TEST_F(TransferCommandsTest, AnOlderExchangeLoadsThroughItsLayoutOverTheDefaultData) {
  sim.FillRandom(99);
  sim.SetVersion("Q151ZB470  /0.99");
  ConnectLocally();
  frame->OnLoadFromPbx();
  ASSERT_TRUE(TransferEnded());
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_NE(frame->m_transfer.OlderImage(), nullptr);
  auto* older = dynamic_cast<CSysDataOlder*>(frame->m_transfer.Image());
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(older->Layout(), OlderLayout::Q101);
  EXPECT_EQ(older->m_strVersion, "Q151ZB470  /0.99");
  EXPECT_EQ(LockCount(), 0);
  // An item both layouts share comes from the exchange.
  const CSysItemInfo* item = Doc().m_sysData.GetItem(10);
  EXPECT_EQ(Bytes(item->m_data, item->m_data + item->Bytes()), sim.ItemBytes(10));
}

TEST_F(TransferCommandsTest, AnOlderLoadWithoutDefaultDataEndsBeforeItStarts) {
  // A model folder whose default data file is missing.
  const std::string shipped = std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/";
  dir.write("QM-ZB470NE(G)/English/Message.txt", TempFolder::read(shipped + "Message.txt"));
  AppPaths().Set(dir.path(), "QM-ZB470NE(G)", "English");
  sim.SetVersion("Q301ZB470  /0.50");
  ConnectLocally();
  CSysData& data = Doc().m_sysData;
  std::fill(data.m_dataArea.begin(), data.m_dataArea.end(), uint8_t{0x33});
  const Bytes before = data.m_dataArea;
  frame->OnLoadFromPbx();
  EXPECT_FALSE(frame->IsTimerActive(5));
  EXPECT_FALSE(frame->m_progressDlg.isVisible());
  EXPECT_TRUE(frame->isEnabled());
  EXPECT_EQ(LockCount(), 0);
  ASSERT_EQ(bridge.shown.size(), 2u);
  EXPECT_NE(bridge.shown[1].text.find("default.dma"), std::string::npos) << bridge.shown[1].text;
  EXPECT_EQ(data.m_dataArea, before);
  EXPECT_EQ(frame->m_bDataLoaded, 0);
  EXPECT_EQ(sim.RequestCount(), 0u);
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
}

TEST_F(TransferCommandsTest, AVersionWithoutALayoutOrUnknownStartsNothing) {
  sim.SetVersion("Q999ZB470  /0.50");
  ConnectLocally();
  frame->OnLoadFromPbx();
  frame->OnSaveToPbx();
  ASSERT_EQ(bridge.shown.size(), 4u);
  EXPECT_EQ(bridge.shown[1].text, "Q999ZB470  /0.50 Not Supported");
  EXPECT_EQ(bridge.shown[3].text, "Q999ZB470  /0.50 Not Supported");
  // A connection whose version read failed.
  frame->m_localVersion.clear();
  frame->OnLoadFromPbx();
  EXPECT_EQ(bridge.shown.back().text, GetMessageText(10092));
  EXPECT_FALSE(frame->IsTimerActive(5));
  EXPECT_FALSE(frame->m_progressDlg.isVisible());
  EXPECT_EQ(LockCount(), 0);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

} // namespace
