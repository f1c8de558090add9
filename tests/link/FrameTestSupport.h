#pragma once
// A small main frame for the connection tests: the connection state, panes, timers and saved
// connection values that the link asks of the frame, recorded for the tests to look at; a
// bridge that records message boxes; and a fixture with the simulated exchange.

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/ConnectionMemory.h"
#include "link/LocalLogin.h"
#include "link/PbxListener.h"
#include "shell/LngSection.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/ExchangeSettled.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class TestFrame : public TestHost {
public:
  int RestartCode() const override { return restartCode; }
  void SetRestartCode(int c) override { restartCode = c; }
  void MarkConnectTime() override { ++connectTimes; }
  void EndInteractiveMode() override {
    interactive = 0;
    ++interactiveEnds;
  }
  void SetPaneText(int id, const std::string& text) override { panes[id] = text; }
  void SetBlinkText(const std::string& text) override { blink = text; }
  void SetFrameTimer(int id, int ms) override { timers.push_back({id, ms}); }
  void KillFrameTimer(int id) override { timers.push_back({id, -1}); }
  void RecalcLayout() override { ++layouts; }

  bool TimerArmed(int id, int ms) const {
    for (const auto& t : timers)
      if (t.first == id && t.second == ms)
        return true;
    return false;
  }

  std::string& localVersion = m_localVersion;
  std::string& remoteVersion = m_remoteVersion;
  int restartCode = 0;
  int connectTimes = 0;
  int& interactive = m_bInteractive;
  int interactiveEnds = 0;
  std::map<int, std::string> panes;
  std::string blink;
  std::vector<std::pair<int, int>> timers; // (id, ms); ms -1: killed
  int layouts = 0;
  // The connections' saved values, kept as the program's frame keeps them (installed by
  // FrameFixture).
  CConnectionMemory memory;
};

// Records message boxes (text and icon) beside what RecordingBridge records; a question (Yes and
// No) is answered with yesNoAnswer, every other box with OK.
class BoxBridge : public RecordingBridge {
public:
  int MessageBox(const std::string& text, MsgIcon icon, int buttons) override {
    boxes.push_back(text);
    icons.push_back(icon);
    if (onBox)
      onBox(text);
    return buttons == MB_YES_NO ? yesNoAnswer : ID_OK;
  }
  std::vector<std::string> boxes;
  std::vector<MsgIcon> icons;
  int yesNoAnswer = ID_OK;
  // What happens while a box is shown (the world goes on while the user reads it).
  std::function<void(const std::string&)> onBox;
};

// The simulator fixture with the test frame and the recording bridge installed in place of the
// plain ones.
class FrameFixture : public SimFixture {
protected:
  void SetUp() override {
    SimFixture::SetUp();
    SetUiBridge(&ui);
    frame.Install();
    SetConnectionMemory(&frame.memory);
  }
  void TearDown() override {
    DeleteListenerList();
    SimFixture::TearDown();
  }
  void Fast(int factor = 20) {
    m_fast = std::make_unique<zb::ScaledClock>(factor);
    zb::setClock(m_fast.get());
  }

  // What the frame's message loop does with the link's notices: a lost line, then the frames
  // that arrived.
  void PumpLinkNotices() {
    const int lost = ui.Count(CMD_LINK_LOST);
    if (lost > m_lostSeen) {
      m_lostSeen = lost;
      OnLinkLost();
    }
    CCommLink* link = CurrentCommLink();
    if (link && link->Mailbox().ByteCount() > 0)
      OnFrameReady();
  }

  // runTimers, fired only when nothing is under way with the exchange (ExchangeSettled).
  std::function<void()> WhenSettled(std::function<void()> runTimers) {
    return [this, runTimers] {
      if (zbtest::ExchangeSettled(sim))
        runTimers();
    };
  }

  // Does the frame's part (PumpLinkNotices) and runTimers until pred holds; false after limit
  // of real time, however fast the program's clock runs.
  bool RunFrameUntil(const std::function<bool()>& pred, const std::function<void()>& runTimers = {},
                     std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      PumpLinkNotices();
      if (runTimers)
        runTimers();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  BoxBridge ui;
  TestFrame frame;
  std::unique_ptr<zb::ScaledClock> m_fast;
  int m_lostSeen = 0;
};
