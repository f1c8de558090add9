#pragma once
// The software install's view recorded for the tests: the four buttons, the texts, the progress
// and the connect step, which a test plays with a function of its own. Also the exchange an
// install starts from, and File Load run to its end.

#include "maintenance/software/SoftInstall.h"
#include "tests/maintenance/RomFileBuilder.h"
#include "tools/zbsim/ZbSim.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zbtest {

struct Buttons4 {
  bool fileLoad = false, start = false, reconnect = false, cancel = false;
  bool operator==(const Buttons4&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Buttons4& b) {
  return os << "{" << b.fileLoad << b.start << b.reconnect << b.cancel << "}";
}

class InstallView : public CSoftInstall::IView {
public:
  using CSoftInstall::IView::EnableButtons;
  void EnableButtons(bool fileLoad, bool start, bool reconnect, bool cancel) override {
    buttons = {fileLoad, start, reconnect, cancel};
  }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  void SetCaptionText(const std::string& text) override { caption = text; }
  void SetFileText(const std::string& text) override { fileText = text; }
  void SetProgressRange(int maximum) override { range = maximum; }
  void SetProgress(int position) override { progress = position; }
  void SetStartCaption(const std::string& text) override { startCaption = text; }
  void ArmReadTimer() override { readArmed = true; }
  void EndDialog(int result) override { ended = result; }
  bool Connect(int choice, bool reconnect) override {
    ++connects;
    return connect ? connect(choice, reconnect) : false;
  }

  Buttons4 buttons;
  std::vector<std::string> status;
  std::string caption, fileText, startCaption;
  int range = 0, progress = 0, ended = 0, connects = 0;
  bool readArmed = false;
  std::function<bool(int, bool)> connect;
};

// The version both systems of the exchange run before an install, and the install file's.
inline const std::string kExchangeVersion = "Q301ZB470  /1.00";
inline const std::string kFileVersion = "Q301ZB470  /1.05";

// Both systems at version, system 1 active, and a configuration that differs from what a default
// clear brings back; returns that configuration.
inline std::vector<uint8_t> SeedInstallExchange(CZbSim& sim, const std::string& version) {
  sim.SetSystemVersion(1, version);
  sim.SetSystemVersion(2, version);
  sim.SetActiveSystem(1);
  sim.FillZero();
  CZbSim other;
  other.FillRandom(7);
  sim.SetImage(other.Image());
  return other.Image();
}

// An S-record file of two runs of software with version.
inline std::string InstallFile(const std::string& version) {
  RomFileBuilder b;
  b.Run(0x010000, Bytes(2500, 3, 7)).Run(0x100000, Bytes(1000, 5, 3));
  b.Record(kRomVersionAddress, TextBytes(version));
  return b.Text();
}

// File Load of path, its reading run to the end as the dialog's timer 1 runs it.
template <class Machine, class View>
void ReadSoftFile(Machine& machine, View& view, const std::string& path) {
  machine.OnFileChosen(path);
  while (view.readArmed) {
    view.readArmed = false;
    machine.OnReadTimer();
  }
}

} // namespace zbtest
