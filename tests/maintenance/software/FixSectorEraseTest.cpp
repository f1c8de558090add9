// The fix sector erase against the simulated exchange: the whole sequence with the disconnect,
// a second Yes, the refusals, an error answer and a missing link; the dialog's No and picture.
#include "maintenance/software/FixSectorErase.h"
#include "link/PbxFrame.h"
#include "tests/maintenance/MachineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

class EraseView : public CFixSectorErase::IView {
public:
  void EnableYes(bool on) override { yes = on; }
  void EndDialog(int result) override { ended = result; }
  bool yes = true;
  int ended = 0;
};

class FixSectorEraseTest : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    sim.ClearRequests();
  }
  // The erase has no timers of its own: the guard is real time, long enough for a loaded
  // machine (the scaled clock's minute was 1.2 s).
  bool RunUntil(const std::function<bool()>& pred) { return RunFrameUntil(pred); }
  std::vector<std::vector<uint8_t>> Sent() const {
    std::vector<std::vector<uint8_t>> v;
    for (const auto& r : sim.Requests())
      v.push_back(std::vector<uint8_t>(r.begin() + 2, r.end() - 1));
    return v;
  }

  EraseView view;
  CFixSectorErase erase{&view};
};

TEST_F(FixSectorEraseTest, YesErasesRestartsAndDisconnects) {
  erase.OnYes();
  EXPECT_FALSE(view.yes);
  erase.OnYes(); // a second press while waiting: nothing
  // (the restart reaches the exchange after the dialog has ended)
  ASSERT_TRUE(RunUntil([&] { return view.ended != 0 && sim.Restarts() > 0; }));
  EXPECT_EQ(view.ended, ID_OK);
  EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{{ADDR_LOCAL, CMD_MAINTENANCE_MODE, 'r'},
                                                       {ADDR_LOCAL, CMD_ERASE, 0xFC},
                                                       {ADDR_LOCAL, CMD_RESTART, 0}}));
  EXPECT_EQ(sim.FixSectorErases(), 1);
  EXPECT_EQ(frame.current, CONN_NONE);
  std::erase(ui.boxes, "<10007>"); // the disconnect's own
  EXPECT_TRUE(ui.boxes.empty());
}

struct RefusalCase {
  const char* name;
  SimFault fault;
  int nth, param;
  std::vector<std::string> boxes;
  std::vector<uint8_t> commands; // sent
  int ended;
};

class FixSectorEraseRefusalTest : public FixSectorEraseTest,
                                  public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FixSectorEraseRefusalTest, EndsAsItShould) {
  const RefusalCase& c = GetParam();
  sim.SetFault(c.nth, c.fault, c.param);
  erase.OnYes();
  ASSERT_TRUE(RunUntil([&] {
    return !ui.boxes.empty() && !erase.IsRunning() && sim.RequestCount() >= c.commands.size();
  }));
  std::erase(ui.boxes, "<10007>");
  EXPECT_EQ(ui.boxes, c.boxes);
  std::vector<uint8_t> commands;
  for (const auto& r : Sent())
    commands.push_back(r[1]);
  EXPECT_EQ(commands, c.commands);
  EXPECT_EQ(view.ended, c.ended);
  EXPECT_EQ(view.yes, c.ended == 0) << "Yes back while the dialog stays";
}

const RefusalCase kRefusals[] = {
    {"maintenance_mode_refused", SIM_FAULT_REFUSE, 1, 0, {"<10101>"}, {CMD_MAINTENANCE_MODE}, 0},
    {"erase_refused_restarts_still",
     SIM_FAULT_REFUSE,
     2,
     3,
     {"<10098>"},
     {CMD_MAINTENANCE_MODE, CMD_ERASE, CMD_RESTART},
     ID_OK},
    {"error_answer", SIM_FAULT_ERROR_ANSWER, 1, 6, {"<31017>: <31007>"}, {CMD_MAINTENANCE_MODE}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FixSectorEraseRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FixSectorEraseTest, APortThatCannotBeOpenedEndsAsALostLine) {
  DeleteCommLink();
  zb::profile().writeString("CommDevices", "COM1", "/nonexistent/zb470pc-test-port");
  sim.Stop();
  erase.OnYes();
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty(); }));
  EXPECT_EQ(ui.boxes.front(), "<31002>");
  EXPECT_TRUE(view.yes);
  EXPECT_FALSE(erase.IsRunning());
  EXPECT_EQ(view.ended, 0);
}

} // namespace
