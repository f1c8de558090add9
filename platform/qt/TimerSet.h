#pragma once
// Window timers by id: timers on a QObject, each known by a small integer id as the design
// gives it, all reporting to one callback with that id. Arming an id that is armed already
// starts it again with the new interval. A timer armed with 0 ms (to poll) runs at the
// platform's minimum interval of 10 ms, never as a busy loop.
// Timers are one-shot unless armed with TimerSet::Repeat: the design's state machines re-arm.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>

namespace zb {

class TimerSet {
public:
  using Callback = std::function<void(int id)>;
  enum Mode { OneShot, Repeat };
  static constexpr int kMinimumInterval = 10;

  // Timers live on owner (they end with it) and report to callback.
  TimerSet(QObject* owner, Callback callback);
  ~TimerSet();
  TimerSet(const TimerSet&) = delete;
  TimerSet& operator=(const TimerSet&) = delete;

  void setTimer(int id, int milliseconds, Mode mode = OneShot);
  // False when the id was not armed.
  bool killTimer(int id);
  void killAll();
  bool isActive(int id) const;

private:
  QObject* m_owner;
  Callback m_callback;
  std::map<int, QPointer<QTimer>> m_timers;
};

} // namespace zb
