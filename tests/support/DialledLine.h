#pragma once
// The road of the PC's own call for a test, with a stand-in in the dial dialog's place: the
// program's clock scaled, no ISDN (a controller library that is not found) and no dialling
// locations, the simulated exchange behind its modem line (SimModemLine), the telephony manager
// on it, and the dial dialog's class played by the test; and the frame's part with the link's
// notices (PumpLineNotices). A fixture derives from it, opens the line in its SetUp once its
// frame stands in for the main frame, and closes it in its TearDown before that frame goes:
//
//   OpenLine(20, -1, [this](CTelephonyApi& api) { return PlayTheDialDialog(api); });
//   ...
//   CloseLine();

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/PbxListener.h"
#include "link/ZbTelephonyApi.h"
#include "platform/core/Clock.h"
#include "platform/core/Profile.h"
#include "shell/DialogRegistry.h"
#include "tests/support/SimModemLine.h"

#include <functional>
#include <memory>
#include <utility>

namespace zbtest {

class DialledLine {
public:
  // The dial dialog's part, run with the manager when the program runs the dialog: its result.
  using DialStandIn = std::function<int(CTelephonyApi&)>;

  // clockFactor: how much faster than real time the program's clock runs; usedDeviceId: the
  // manager's modem line (-1: the one the profile names).
  void OpenLine(int clockFactor, int usedDeviceId, DialStandIn dial) {
    zb::profile().writeString("Main", "CapiLibrary", "libzb-test-no-capi.so");
    zb::profile().writeInt("Dialing Locations", "Count", 0);
    ScaleClock(clockFactor);
    modem = std::make_unique<SimModemLine>();
    api = std::make_unique<CTelephonyApi>(0, usedDeviceId);
    SetTelephonyApi(api.get());
    RegisterDialogClass(kDialDialogClass, [this, dial = std::move(dial)] { return dial(*api); });
  }
  // The stand-in, the connection, the manager, the line, the listeners and the clock go.
  void CloseLine() {
    RegisterDialogClass(kDialDialogClass, nullptr);
    api->Shutdown();
    DeleteCommLink();
    SetTelephonyApi(nullptr);
    api.reset();
    modem.reset();
    DeleteListenerList();
    zb::setClock(nullptr);
  }
  // What the frame's message loop does with the link's notices, given how many of each were
  // posted so far: a lost line and an ended call (each once per new notice), then the frames that
  // arrived.
  void PumpLineNotices(int linesLost, int callsEnded) {
    if (linesLost > m_linesLostSeen) {
      m_linesLostSeen = linesLost;
      OnLinkLost();
    }
    if (callsEnded > m_callsEndedSeen) {
      m_callsEndedSeen = callsEnded;
      OnLinkClosed();
    }
    CCommLink* link = CurrentCommLink();
    if (link && link->Mailbox().ByteCount() > 0)
      OnFrameReady();
  }
  // From now on the program's clock runs factor times faster than real time.
  void ScaleClock(int factor) {
    clock = std::make_unique<zb::ScaledClock>(factor);
    zb::setClock(clock.get());
  }

  std::unique_ptr<zb::ScaledClock> clock;
  std::unique_ptr<SimModemLine> modem;
  std::unique_ptr<CTelephonyApi> api;

private:
  int m_linesLostSeen = 0;
  int m_callsEndedSeen = 0;
};

} // namespace zbtest
