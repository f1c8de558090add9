#pragma once
// Interactive mode of the form tests against the simulated exchange on a pseudo-terminal: the
// serial link on the simulator's device, the main frame in Interactive mode over a local
// connection, and the requests the simulator received.

#include "tests/forms/FormTestSupport.h"

#include "link/CommLink.h"
#include "tools/zbsim/ZbSim.h"

#include <string>
#include <utility>
#include <vector>

namespace formtest {

class OnlineFixture : public FormFixture {
protected:
  // Starts the simulator, then opens the form fixture through open (Open with its sections).
  template <typename OpenFn> void StartOnline(OpenFn open) {
    ASSERT_EQ(sim.Start(), 0);
    open();
    GoOnline(*main, *profile, sim);
  }
  // extraScreens: more sections of the screen description.
  void Connect(const std::string& extraScreens = "") {
    StartOnline([&] { Open(extraScreens); });
  }
  void TearDown() override {
    main.reset(); // the forms go before the link
    DeleteCommLink();
    sim.Stop();
  }
  // Read (1) and write (0) requests of the simulator since the last call: (command, item id);
  // the frames of an item sent in parts count once.
  std::vector<std::pair<int, int>> Requests() {
    std::vector<std::pair<int, int>> out;
    for (const std::vector<uint8_t>& f : sim.Requests()) {
      if (f.size() <= 5)
        continue;
      const std::pair<int, int> request(f[3], f[4] << 8 | f[5]);
      if (out.empty() || out.back() != request)
        out.push_back(request);
    }
    sim.ClearRequests();
    return out;
  }

  CZbSim sim;
};

} // namespace formtest
