#pragma once
// What the main frame does with the link's notices while a maintenance dialog runs its event
// loop: the frames that arrived go to the listeners, a lost line to the link's handler, each from
// the event loop as the frame's posted commands are.

#include "link/ConnectState.h"
#include "tests/link/FrameTestSupport.h"

#include <QApplication>

namespace zbtest {

class FrameBridge : public BoxBridge {
public:
  FrameBridge() : m_generation(++Generation()) {}
  ~FrameBridge() override { ++Generation(); }

  void PostCommand(int id) override {
    RecordingBridge::PostCommand(id);
    // A notice that a reader posted for an earlier bridge (a test that ended before its event
    // loop ran again) is not the link's of this one: it is dropped.
    QMetaObject::invokeMethod(
        qApp,
        [id, generation = m_generation] {
          if (generation != Generation())
            return;
          if (id == CMD_DATA_ARRIVED)
            OnFrameReady();
          else if (id == CMD_LINK_LOST)
            OnLinkLost();
        },
        Qt::QueuedConnection);
  }

private:
  // Counts bridges made and ended: a notice belongs to the bridge of the same count.
  static int& Generation() {
    static int generation = 0;
    return generation;
  }
  int m_generation;
};

} // namespace zbtest
