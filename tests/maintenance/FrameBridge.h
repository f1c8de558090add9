#pragma once
// What the main frame does with the link's notices while a maintenance dialog runs its event
// loop: the frames that arrived go to the listeners, a lost line to the link's handler, each from
// the event loop as the frame's posted commands are.

#include "link/ConnectState.h"
#include "tests/link/FrameTestSupport.h"

#include <QObject>

namespace zbtest {

class FrameBridge : public BoxBridge {
public:
  void PostCommand(int id) override {
    RecordingBridge::PostCommand(id);
    // Queued on an object of the bridge's own: a notice still queued when the bridge goes (its
    // test has ended) is dropped, never shown in the next test.
    QMetaObject::invokeMethod(
        &m_receiver,
        [id] {
          if (id == CMD_DATA_ARRIVED)
            OnFrameReady();
          else if (id == CMD_LINK_LOST)
            OnLinkLost();
        },
        Qt::QueuedConnection);
  }

private:
  QObject m_receiver;
};

} // namespace zbtest
