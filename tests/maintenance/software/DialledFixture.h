#pragma once
// The PC's own call to the simulated exchange behind its modem front (modem line 1 of the
// profile), placed as Indirect Remote places it (PlaceDirectCall): the test plays the dial
// dialog's part, the call to number 1 and the password on the call that came up. RunUntil plays
// the frame's message loop: the telephony events, a lost line, an ended call, the frames that
// arrived, and the timers of the machine under test (RunTimers).

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/DialCall.h"
#include "link/PbxFrame.h"
#include "link/PbxListener.h"
#include "link/ZbTelephonyApi.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/DialledLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace zbtest {

// The dial dialog's part without a window: the password on the call that came up.
class PasswordSender : public IDialDialog, public CPbxListener {
public:
  void OnFrame(CPbxFrame& frame) override {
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

class DialledFixture : public ::testing::Test, protected DialledLine {
protected:
  // clockFactor: how much faster than real time the program's clock runs.
  explicit DialledFixture(int clockFactor = 50) : m_clockFactor(clockFactor) {}

  void SetUp() override {
    SetUiBridge(&ui);
    frame.Install();
    OpenLine(m_clockFactor, 0, [this](CTelephonyApi& a) { return Dial(a); });
  }
  void TearDown() override {
    CloseLine();
    TestHost::Uninstall();
    SetUiBridge(nullptr);
  }

  // The dial dialog's part: the call and the password; OK once the password was answered.
  int Dial(CTelephonyApi& a) {
    ++calls;
    // The exchange's restart ended the last call and, with the carrier, the simulated line: it is
    // served again once the exchange is back.
    if (modem->sim.LineDown())
      modem->Reopen();
    a.m_pDialDlg = &dialog;
    dialog.answered = false;
    a.m_numberToDial = a.m_displayedNumber = "1";
    const bool up = a.MakeCall() == 1 && RunUntil([&] { return dialog.answered; });
    a.m_pDialDlg = nullptr;
    return up ? ID_OK : ID_CANCEL;
  }
  // Indirect Remote: true when the program is connected to the dialled exchange.
  bool Call() { return PlaceDirectCall() == 1 && frame.current == CONN_DIRECT; }

  virtual void RunTimers() {}
  bool RunUntil(const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      api->DispatchEvents();
      PumpLineNotices(ui.Count(CMD_LINK_LOST), ui.Count(CMD_CALL_ENDED));
      RunTimers();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  BoxBridge ui;
  TestFrame frame;
  PasswordSender dialog;
  int calls = 0;

private:
  int m_clockFactor;
};

} // namespace zbtest
