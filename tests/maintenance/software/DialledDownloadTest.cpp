// The PC to PBX download over a dialled modem call: the simulated exchange behind its modem
// front serves the download's commands at address 4 and ends with the file in its standby
// system.
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/software/Pc2PbxDownload.h"
#include "tests/maintenance/software/DialledFixture.h"
#include "tests/maintenance/software/DownloadTestSupport.h"
#include "tests/maintenance/software/InstallView.h"

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

class DialledDownloadTest : public DialledFixture {
protected:
  // The machine goes first, while the line and the message bridge it works with are still up; the
  // base class then takes them down.
  void TearDown() override {
    machine.reset();
    DialledFixture::TearDown();
  }
  // RunUntil calls this on every turn, also while the call is being placed, when there is no
  // machine yet.
  void RunTimers() override {
    if (machine)
      machine->RunDueTimers();
  }
  void Connect() {
    ASSERT_TRUE(Call());
    ASSERT_TRUE(modem->sim.DialledAccepted());
  }

  RecordingView view;
  CRomSoftReader reader;
  CRomImage image;
  TempFolder dir;
  // Declared last because it works on the view, reader and image above, which must outlive it.
  std::unique_ptr<CPc2PbxDownload> machine;
};

TEST_F(DialledDownloadTest, RunsToItsEndAtAddressFour) {
  Connect();
  machine = std::make_unique<CPc2PbxDownload>(&view, reader, image);
  machine->OnInitDialog();
  const std::string path = dir.file("soft.s");
  writeFile(path, InstallFile(kSoftVersion));
  ReadSoftFile(*machine, view, path);
  ASSERT_TRUE(view.buttons.start);
  // Clears what connecting and reading the file left behind, so the wait below needs a box from
  // the download and the address check covers its requests only.
  ui.boxes.clear();
  modem->sim.ClearRequests();
  machine->OnStart();
  ASSERT_TRUE(RunUntil([&] { return !ui.boxes.empty() && !machine->IsRunning(); }));
  // On failure, lists the requests as command@address in the order sent.
  EXPECT_EQ(ui.boxes.back(), "<10029>") << [&] {
    std::string c;
    for (const auto& r : modem->sim.Requests())
      c += std::to_string(r[3]) + "@" + std::to_string(r[2]) + " ";
    return c;
  }();
  const auto standby = modem->sim.SoftwareSystem(2);
  EXPECT_TRUE(
      std::equal(standby.begin() + kRomSendStart, standby.end(), image.Buffer() + kRomSendStart));
  for (const auto& r : modem->sim.Requests())
    EXPECT_EQ(r[2], ADDR_DIRECT);
}

} // namespace
