// The software install over the PC's own call: "Direct Remote" places the call, every request
// goes to the dialled exchange (address 4), the call is hung up after the system change and
// after the closing restart, and Reconnect calls the exchange again for the restore.
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/software/SoftInstall.h"
#include "shell/AppPaths.h"
#include "sysdata/SysDataFile.h"
#include "tests/maintenance/software/DialledFixture.h"
#include "tests/maintenance/software/InstallView.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace zbtest;

class DialledInstallTest : public DialledFixture {
protected:
  // The program waits 500 ms after the change and the restart before it hangs up; a slower clock
  // lets the simulator read the command before the link and what it has not sent yet go.
  DialledInstallTest() : DialledFixture(5) {}

  void SetUp() override {
    DialledFixture::SetUp();
    AppPaths().Set(dir.path(), "M", "L");
    std::filesystem::create_directories(AppPaths().ModelLanguageFolder());
    configuration = SeedInstallExchange(modem->sim, kExchangeVersion);
    frame.current = frame.requested = CONN_NONE;
    ui.yesNoAnswer = ID_YES;
    view.connect = [this](int choice, bool) { return choice == 2 && Call(); };
  }
  void TearDown() override {
    machine.reset();
    DialledFixture::TearDown();
  }
  void RunTimers() override {
    if (machine)
      machine->RunDueTimers();
  }
  void Open() {
    machine = std::make_unique<CSoftInstall>(&view, reader, image);
    machine->OnInitDialog();
    const std::string path = dir.file("soft.s");
    writeFile(path, InstallFile(kFileVersion));
    ReadSoftFile(*machine, view, path);
  }
  bool RunToPhase(CSoftInstall::Phase phase) {
    return RunUntil([&] { return machine->GetPhase() == phase; });
  }

  InstallView view;
  CRomSoftReader reader;
  CRomImage image;
  TempFolder dir;
  std::unique_ptr<CSoftInstall> machine;
  std::vector<uint8_t> configuration;
};

TEST_F(DialledInstallTest, CallsHangsUpAndCallsAgainForTheRestore) {
  Open();
  ASSERT_TRUE(view.buttons.start);
  machine->OnStart(2);
  ASSERT_EQ(calls, 1);
  ASSERT_EQ(frame.current, CONN_DIRECT);
  EXPECT_EQ(ui.boxes.back(), "<10038>\n<10039>");

  ASSERT_TRUE(RunToPhase(CSoftInstall::WAITING_DROP)) << machine->GetPhase();
  // Command 10 went out and the call was hung up with the link.
  EXPECT_EQ(CurrentCommLink(), nullptr);
  auto requests = modem->sim.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back()[3], CMD_CHANGE_SYSTEM);
  EXPECT_EQ(requests.back()[4], 0x22);
  ASSERT_TRUE(RunUntil([&] { return modem->sim.ModemHangUps() == 1; }));
  // The ended call is the line drop the install waits for.
  ASSERT_TRUE(RunToPhase(CSoftInstall::RECONNECT_WANTED)) << machine->GetPhase();
  EXPECT_EQ(view.status.back(), "<10032>");
  EXPECT_EQ(view.buttons, (Buttons4{false, false, true, false}));
  EXPECT_EQ(modem->sim.ActiveSystem(), 2);
  CSysData saved;
  CSysDataFile file(&saved);
  ASSERT_EQ(file.Load(CSoftInstall::BackupPath()), 1);
  EXPECT_EQ(saved.m_dataArea, configuration);

  machine->OnReconnect(2);
  EXPECT_EQ(calls, 2) << "Reconnect places the call again";
  ASSERT_TRUE(RunToPhase(CSoftInstall::COMPLETED)) << machine->GetPhase();
  EXPECT_EQ(CurrentCommLink(), nullptr) << "the link deleted after the restart";
  requests = modem->sim.Requests();
  EXPECT_EQ(requests.back()[3], CMD_RESTART);
  EXPECT_EQ(requests.back()[4], 1);
  ASSERT_TRUE(RunUntil([&] { return modem->sim.ModemHangUps() == 2; }));
  EXPECT_EQ(modem->sim.Image(), configuration);
  EXPECT_EQ(view.status.back(), "<10040>");
  for (const auto& r : requests)
    EXPECT_EQ(r[2], ADDR_DIRECT) << "command " << int(r[3]);
  for (const std::string& box : ui.boxes)
    EXPECT_EQ(box.find("<10099>"), std::string::npos) << box;
}

} // namespace
