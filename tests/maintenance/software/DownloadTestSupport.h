#pragma once
// The download's view recorded for the tests, and a fixture that runs the download state
// machine against the simulated exchange: the frame's part (data arrived, line lost) and the
// machine's timers are driven by a loop on a scaled clock.

#include "link/ConnectState.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/software/Pc2PbxDownload.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/RomFileBuilder.h"
#include "tests/support/TempFolder.h"

#include <thread>

namespace zbtest {

struct Buttons {
  bool fileLoad = false, start = false, cancel = false;
  bool operator==(const Buttons&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Buttons& b) {
  return os << "{FileLoad " << b.fileLoad << ", Start " << b.start << ", Cancel " << b.cancel
            << "}";
}

class RecordingView : public CPc2PbxDownload::IView {
public:
  void EnableButtons(bool fileLoad, bool start, bool cancel) override {
    buttons = {fileLoad, start, cancel};
  }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  void SetFileText(const std::string& text) override { fileText = text; }
  void SetProgress(int position) override { progress.push_back(position); }
  void ArmReadTimer() override { readArmed = true; }
  void EndDialog(int result) override { ended = result; }

  Buttons buttons;
  std::vector<std::string> status;
  std::string fileText;
  std::vector<int> progress;
  bool readArmed = false;
  int ended = 0;
};

const std::string kSoftVersion = "Q101ZB470  /1.05";

class DownloadFixture : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    Fast(50);
    frame.current = frame.requested = CONN_LOCAL;
    frame.localVersion = "Q301ZB470  /1.00";
    ASSERT_NE(Link(), nullptr);
  }
  void TearDown() override {
    machine.reset();
    FrameFixture::TearDown();
  }
  // A new machine on the program-wide reader and image, its dialog opened.
  CPc2PbxDownload& Open() {
    machine = std::make_unique<CPc2PbxDownload>(&view, reader, image);
    machine->OnInitDialog();
    return *machine;
  }
  // Writes the file and reads it through File Load.
  void Load(const std::string& text) {
    std::string path = dir.file("soft.s");
    writeFile(path, text);
    machine->OnFileChosen(path);
    while (view.readArmed) {
      view.readArmed = false;
      machine->OnReadTimer();
    }
  }
  // Drives the frame's notices and the machine's timers until pred holds; false after the
  // clock limit.
  bool RunUntil(const std::function<bool()>& pred, int limitMs = 600000) {
    auto end = zb::clock().now() + std::chrono::milliseconds(limitMs);
    while (!pred()) {
      if (zb::clock().now() > end)
        return false;
      Step();
    }
    return true;
  }
  void Step() {
    PumpLinkNotices();
    machine->RunDueTimers();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Runs until the run has ended (a message box shown after Start).
  bool RunToEnd(int limitMs = 600000) {
    size_t boxes = ui.boxes.size();
    return RunUntil([&] { return ui.boxes.size() > boxes && !machine->IsRunning(); }, limitMs);
  }
  std::vector<uint8_t> Commands() const {
    std::vector<uint8_t> v;
    for (const auto& r : sim.Requests())
      v.push_back(r[3]);
    return v;
  }
  std::vector<uint32_t> WriteAddresses() const {
    std::vector<uint32_t> v;
    for (const auto& r : sim.Requests())
      if (r[3] == CMD_WRITE_FLASH)
        v.push_back(static_cast<uint32_t>(r[6] << 24 | r[7] << 16 | r[8] << 8 | r[9]));
    return v;
  }
  bool StandbyHoldsTheImage() const {
    auto standby = sim.SoftwareSystem(2);
    return std::equal(standby.begin() + kRomSendStart, standby.end(),
                      image.Buffer() + kRomSendStart);
  }

  RecordingView view;
  CRomSoftReader reader;
  CRomImage image;
  TempFolder dir;
  std::unique_ptr<CPc2PbxDownload> machine;
};

} // namespace zbtest
