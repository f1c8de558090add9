// The PC to PBX download over a dialled modem call: the simulated exchange behind its modem
// front serves the download's commands at address 4 and ends with the file in its standby
// system.
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/DialCall.h"
#include "link/PbxFrame.h"
#include "link/PbxListener.h"
#include "link/PbxPacket.h"
#include "link/ZbTelephonyApi.h"
#include "maintenance/Pc2PbxDownload.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "platform/core/Profile.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/DownloadTestSupport.h"
#include "tests/support/SimModemLine.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace zbtest;

// The dial dialog's part without a window: the password on the call that came up.
class PasswordSender : public IDialDialog, public CPbxListener {
public:
  void OnFrame(CPbxFrame& frame) override {
    // Error answers and answers to other commands leave the flag false, so Connect waits on until
    // its time limit instead of going ahead on a refused password.
    if (frame.m_command != CMD_PASSWORD || frame.IsErrorAnswer())
      return; // not ours
    answered = true;
    CPbxListener::OnFrame(frame);
  }
  void SendPassword() override {
    if (CCommLink* link = CurrentCommLink())
      link->SendPacket(CDialCall::PasswordRequest("VZBRLOGIN", "1234"));
    sent = true;
  }
  void PostCommand(int) override {}
  bool sent = false;
  bool answered = false;
};

class DialledDownloadTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUiBridge(&ui);
    frame.Install();
    clock = std::make_unique<zb::ScaledClock>(50);
    zb::setClock(clock.get());
    // Both profile entries are written before the telephony object is constructed, so they already
    // stand for whatever it reads at start.
    zb::profile().writeString("Main", "CapiLibrary", "libzb-test-no-capi.so");
    zb::profile().writeInt("Dialing Locations", "Count", 0);
    modem = std::make_unique<SimModemLine>();
    api = std::make_unique<CTelephonyApi>(0, 0);
    SetTelephonyApi(api.get());
  }
  // The machine goes first, as it was built on the fixture's view, reader and image. The global
  // telephony pointer is cleared before its object is freed.
  void TearDown() override {
    machine.reset();
    api->Shutdown();
    DeleteCommLink();
    SetTelephonyApi(nullptr);
    api.reset();
    modem.reset();
    DeleteListenerList();
    // The fixture still owns the clock here; without this the global pointer would dangle once the
    // fixture is gone.
    zb::setClock(nullptr);
    TestHost::Uninstall();
    SetUiBridge(nullptr);
  }
  bool RunUntil(const std::function<bool()>& pred) {
    // Taken from the steady clock, so the limit is 60 real seconds whatever the scaled clock says.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      api->DispatchEvents();
      // Comparing with the count last seen handles each loss notice once; two that arrive in one
      // pass make a single OnLinkLost call.
      const int lost = ui.Count(CMD_LINK_LOST);
      if (lost > lostSeen) {
        lostSeen = lost;
        OnLinkLost();
      }
      CCommLink* link = CurrentCommLink();
      if (link && link->Mailbox().ByteCount() > 0)
        OnFrameReady();
      // There is no machine while Connect runs, so only the call and the frames are served then.
      if (machine)
        machine->RunDueTimers();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // The call, its password and the connection, as Indirect Remote makes them.
  void Connect() {
    frame.requested = CONN_DIRECT;
    api->m_pDialDlg = &dialog;
    api->m_callInProgress = true;
    api->m_numberToDial = api->m_displayedNumber = "1";
    ASSERT_EQ(api->MakeCall(), 1);
    ASSERT_TRUE(RunUntil([&] { return dialog.answered; }));
    ASSERT_TRUE(modem->sim.DialledAccepted());
    api->m_pDialDlg = nullptr;
    ASSERT_EQ(CompleteDirectConnect(), 0);
    ASSERT_EQ(frame.current, CONN_DIRECT);
  }

  BoxBridge ui;
  TestFrame frame;
  std::unique_ptr<zb::ScaledClock> clock;
  std::unique_ptr<SimModemLine> modem;
  std::unique_ptr<CTelephonyApi> api;
  PasswordSender dialog;
  RecordingView view;
  CRomSoftReader reader;
  CRomImage image;
  TempFolder dir;
  std::unique_ptr<CPc2PbxDownload> machine;
  int lostSeen = 0;
};

TEST_F(DialledDownloadTest, RunsToItsEndAtAddressFour) {
  Connect();
  machine = std::make_unique<CPc2PbxDownload>(&view, reader, image);
  machine->OnInitDialog();
  RomFileBuilder b;
  b.Run(0x010000, Bytes(2500, 3, 7)).Run(0x100000, Bytes(1000, 5, 3));
  b.Record(kRomVersionAddress, TextBytes(kSoftVersion));
  const std::string path = dir.file("soft.s");
  writeFile(path, b.Text());
  machine->OnFileChosen(path);
  // The flag is cleared before the timer call, since OnReadTimer may arm it again for the next
  // part; clearing it afterwards would end the reading early.
  while (view.readArmed) {
    view.readArmed = false;
    machine->OnReadTimer();
  }
  ASSERT_TRUE(view.buttons.start);
  // Boxes and requests left from the connection and the file reading are dropped, so the checks
  // below see only the download's own.
  ui.boxes.clear();
  modem->sim.ClearRequests();
  machine->OnStart();
  // A box alone is not enough: the machine must have stopped too.
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty() && !machine->IsRunning(); }));
  // The streamed text is built only on failure and lists each request as byte 3, "@" and the
  // address in byte 2.
  EXPECT_EQ(ui.boxes.back(), "<10029>") << [&] {
    std::string c;
    for (const auto& r : modem->sim.Requests())
      c += std::to_string(r[3]) + "@" + std::to_string(r[2]) + " ";
    return c;
  }();
  const auto standby = modem->sim.SoftwareSystem(2);
  // The comparison starts at kRomSendStart on both sides; what lies below that offset in the
  // standby system is not looked at.
  EXPECT_TRUE(
      std::equal(standby.begin() + kRomSendStart, standby.end(), image.Buffer() + kRomSendStart));
  for (const auto& r : modem->sim.Requests())
    EXPECT_EQ(r[2], ADDR_DIRECT);
}

} // namespace
