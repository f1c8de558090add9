#pragma once
// The relayed connection to the simulator's remote exchange, made as its dialog makes it: the
// relay set up in the simulator and the profile, then CRemoteConnect run against it until the
// remote exchange accepted the login. A mixin for fixtures built on FrameFixture:
//
//   class MyTest : public WithRelayedConnection<MachineFixture> { ...
//   ASSERT_TRUE(ConnectRelayed()); }

#include "link/ConnectState.h"
#include "link/PbxListener.h"
#include "link/RemoteConnect.h"
#include "platform/core/Profile.h"
#include "tests/link/FrameTestSupport.h"

#include <string>

namespace zbtest {

template <class Base> class WithRelayedConnection : public Base {
protected:
  static constexpr const char* kRemoteVersion = "Q301ZB470R /1.00";

  // Sets the relay up and connects through it; true once the frame's connection is relayed.
  bool ConnectRelayed(const std::string& remoteVersion = kRemoteVersion) {
    SetUpRelay(remoteVersion);
    return ConnectThroughRelay(remoteVersion);
  }
  // The relay in the simulator and the profile, its remote exchange answering remoteVersion.
  void SetUpRelay(const std::string& remoteVersion) {
    zb::profile().writeString("Main", "RemoteConnectCode", "123456789");
    zb::profile().writeString("Main", "LoginPrefix", "ABCDEFGHI");
    SimRelay relay;
    relay.enabled = true;
    relay.code = "123456789";
    relay.prefix = "ABCDEFGHI";
    relay.password = "5678";
    relay.version = remoteVersion;
    this->sim.SetRelay(relay);
  }
  // Connects through the relay set up before, as the dialog does; true once the frame's
  // connection is relayed to an exchange whose software is remoteVersion.
  bool ConnectThroughRelay(const std::string& remoteVersion) {
    ConnectView view;
    CRemoteConnect connect(&view);
    Forward forward(connect);
    connect.OnInitDialog();
    if (!connect.OnOK("0301234", "5678", false) ||
        !this->RunFrameUntil([&] { return view.ended != 0; }, [&] { connect.RunDueTimers(); }) ||
        view.ended != ID_OK)
      return false;
    this->frame.current = this->frame.requested = CONN_REMOTE;
    this->frame.remoteVersion = remoteVersion;
    return true;
  }

private:
  class ConnectView : public CRemoteConnect::IView {
  public:
    void EndDialog(int result) override { ended = result; }
    void EnableInput(bool) override {}
    void FocusNumber() override {}
    void FocusPassword() override {}
    int ended = 0;
  };
  class Forward : public CPbxListener {
  public:
    explicit Forward(CRemoteConnect& m) : m_machine(m) {}
    void OnFrame(CPbxFrame& f) override { m_machine.OnFrame(f); }

  private:
    CRemoteConnect& m_machine;
  };
};

} // namespace zbtest
