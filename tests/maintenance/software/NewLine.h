#pragma once
// The exchange on the cable restarted and dropped the line: the simulator serves a new
// pseudo-terminal, COM1 is mapped to it, and the next link opens it. The exchange keeps its
// systems and data.

#include "link/CommLink.h"
#include "platform/core/Profile.h"
#include "tools/zbsim/ZbSim.h"

namespace zbtest {

inline bool NewLineToTheExchange(CZbSim& sim) {
  DeleteCommLink();
  sim.Stop();
  if (sim.Start() != 0)
    return false;
  zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
  return true;
}

} // namespace zbtest
