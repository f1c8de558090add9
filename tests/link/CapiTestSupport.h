#pragma once
// The simulated ISDN controller as the client tests use it: the client loaded on
// libzbcapisim.so with a fast clock, and the controller's log of messages read back.

#include "link/CapiClient.h"
#include "platform/core/Clock.h"
#include "platform/core/Profile.h"
#include "sysdata/ByteOrder.h"
#include "tools/zbsim/capisim/CapiSimControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// One message of the controller's log.
struct CapiLogged {
  bool put = false;
  unsigned result = 0;
  std::vector<uint8_t> message;
  std::vector<uint8_t> data;
  uint16_t Command() const {
    return message.size() >= 6 ? static_cast<uint16_t>(message[4] << 8 | message[5]) : 0;
  }
  uint16_t Number() const { return message.size() >= 8 ? zb::GetLe16(message.data() + 6) : 0; }
};

inline std::vector<CapiLogged> CapiSimLog() {
  std::vector<CapiLogged> log;
  int count = zbcapisim_log_count();
  for (int i = 0; i < count; ++i) {
    CapiLogged e;
    int put = 0;
    std::vector<uint8_t> buf(4096);
    int n = zbcapisim_log_entry(i, &put, &e.result, buf.data(), static_cast<int>(buf.size()));
    if (n < 0)
      break;
    e.put = put != 0;
    e.message.assign(buf.begin(), buf.begin() + n);
    e.data.resize(4096);
    e.data.resize(static_cast<size_t>(zbcapisim_log_data(i, e.data.data(), 4096)));
    log.push_back(std::move(e));
  }
  return log;
}

// The commands the application put (refused puts included), in order.
inline std::vector<uint16_t> CapiSimPutCommands() {
  std::vector<uint16_t> commands;
  for (const CapiLogged& e : CapiSimLog())
    if (e.put)
      commands.push_back(e.Command());
  return commands;
}

// The last message of a command in the log (empty when there is none).
inline CapiLogged CapiSimLast(uint16_t command) {
  CapiLogged last;
  for (const CapiLogged& e : CapiSimLog())
    if (e.Command() == command)
      last = e;
  return last;
}

// Numbers the controller knows: answered without a B channel device, rejected, never answered.
constexpr const char* kAnsweredNumber = "100";
constexpr const char* kRejectedNumber = "200";
constexpr const char* kSilentNumber = "300";

// The client loaded on the simulated controller (one controller, unpaced) with a clock 100
// times faster than real time; everything is cleared again at the end.
class CapiFixture : public ::testing::Test {
protected:
  void SetUp() override {
    zbcapisim_reset();
    zbcapisim_set_rate(0);
    zbcapisim_set_number(kAnsweredNumber, ZBCAPISIM_ANSWER, "");
    zbcapisim_set_number(kRejectedNumber, ZBCAPISIM_REJECT, "");
    zbcapisim_set_number(kSilentNumber, ZBCAPISIM_NEVER_ANSWER, "");
    m_clock = std::make_unique<zb::ScaledClock>(100);
    zb::setClock(m_clock.get());
    zb::profile().writeString("Main", "CapiLibrary", ZB_CAPISIM_PATH);
  }
  void TearDown() override {
    zbcapisim_refuse_puts(0);
    CapiDisconnect();
    CapiUnload();
    zbcapisim_reset();
    zb::setClock(nullptr);
  }
  // Loads the client (after the controller's settings are made).
  void Load() { ASSERT_EQ(CapiLoad(), 0); }

  std::unique_ptr<zb::ScaledClock> m_clock;
};
