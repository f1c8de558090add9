#pragma once
// A fixture for the maintenance dialogs' state machines against the simulated exchange on a
// local connection: a scaled clock, and a loop that does the frame's part (data arrived, line
// lost) and fires the machine's timers until a condition holds. Questions are answered Yes.

#include "tests/link/FrameTestSupport.h"

#include <chrono>
#include <functional>
#include <thread>

namespace zbtest {

class MachineFixture : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    ui.yesNoAnswer = ID_YES;
    Fast(50);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
  }
  // Runs until pred holds; false after the clock limit. runTimers fires the machine's timers.
  bool RunMachineUntil(const std::function<bool()>& pred, const std::function<void()>& runTimers,
                       int limitMs) {
    auto end = zb::clock().now() + std::chrono::milliseconds(limitMs);
    while (!pred()) {
      if (zb::clock().now() > end)
        return false;
      PumpLinkNotices();
      runTimers();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }
};

} // namespace zbtest
