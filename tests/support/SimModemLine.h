#pragma once
// The simulated exchange behind its modem front, declared as modem line 1 of the profile
// (section "Modem Lines") through a symbolic link, so that the line is served again behind the
// same path after the far end hung up and the pseudo-terminal was closed (Reopen). The section
// is given back as it was found when the line goes, with whatever a test wrote into it.

#include "platform/core/Profile.h"
#include "tests/support/KeptProfileSection.h"
#include "tools/zbsim/ZbSim.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace zbtest {

class SimModemLine {
public:
  explicit SimModemLine(const std::string& prefix = "VZBRLOGIN",
                        const std::string& password = "1234") {
    m_link = std::filesystem::path(::testing::TempDir()) /
             ("zbmodem-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
    SimModem modem;
    modem.enabled = true;
    sim.SetModem(modem);
    SimDialled dialled;
    dialled.enabled = true;
    dialled.prefix = prefix;
    dialled.password = password;
    sim.SetDialled(dialled);
    Reopen();
    zb::profile().writeString("Modem Lines", "Line1", m_link.string());
  }
  ~SimModemLine() {
    sim.Stop();
    std::error_code ec;
    std::filesystem::remove(m_link, ec);
  }
  // (Re)starts the simulator on a new pseudo-terminal behind the same path.
  void Reopen() {
    sim.Stop();
    ASSERT_EQ(sim.Start(), 0);
    std::error_code ec;
    std::filesystem::remove(m_link, ec);
    std::filesystem::create_symlink(sim.DevicePath(), m_link, ec);
    ASSERT_FALSE(ec) << ec.message();
  }
  void SetOutcome(const std::string& number, SimModemOutcome outcome) {
    m_modem.enabled = true;
    m_modem.outcomes[number] = outcome;
    sim.SetModem(m_modem);
  }
  std::string Path() const { return m_link.string(); }

  CZbSim sim;

private:
  KeptProfileSection m_kept{"Modem Lines"}; // taken before the constructor writes the line
  static int& Counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path m_link;
  SimModem m_modem;
};

} // namespace zbtest
