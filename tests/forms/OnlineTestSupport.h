#pragma once
// The setting forms in Interactive mode against the simulated exchange over a pseudo-terminal:
// the fixture connects the main frame's serial link to the simulator and lists the read and
// write requests it received.

#include "tests/forms/FormTestSupport.h"

#include <utility>
#include <vector>

namespace formtest {

class OnlineFixture : public FormFixture {
protected:
  // extraScreens: more sections of the screen description.
  void Connect(const std::string& extraScreens = "") {
    ASSERT_EQ(sim.Start(), 0);
    Open(extraScreens);
    GoOnline(*main, *profile, sim);
  }
  void TearDown() override {
    main.reset(); // the forms go before the link
    DeleteCommLink();
    sim.Stop();
  }
  // Read and write requests of the simulator since the last call: (command, item id).
  std::vector<std::pair<int, int>> Requests() {
    std::vector<std::pair<int, int>> out;
    for (const std::vector<uint8_t>& f : sim.Requests())
      if (f.size() > 5)
        out.emplace_back(f[3], f[4] << 8 | f[5]);
    sim.ClearRequests();
    return out;
  }

  CZbSim sim;
};

} // namespace formtest
