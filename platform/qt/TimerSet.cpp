#include "platform/qt/TimerSet.h"

namespace zb {

TimerSet::TimerSet(QObject* owner, Callback callback)
    : m_owner(owner), m_callback(std::move(callback)) {}

TimerSet::~TimerSet() {
  for (auto& [id, timer] : m_timers) {
    if (timer) {
      timer->stop();
      QObject::disconnect(timer, nullptr, nullptr, nullptr);
      // The callback of this very timer may be what destroys the set.
      timer->deleteLater();
    }
  }
}

void TimerSet::setTimer(int id, int milliseconds, Mode mode) {
  QPointer<QTimer>& timer = m_timers[id];
  if (!timer) {
    timer = new QTimer(m_owner);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id] {
      // A copy: the callback may end the set that holds it.
      Callback callback = m_callback;
      if (callback)
        callback(id);
    });
  }
  timer->setSingleShot(mode == OneShot);
  timer->start(milliseconds < kMinimumInterval ? kMinimumInterval : milliseconds);
}

bool TimerSet::killTimer(int id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end() || !it->second || !it->second->isActive())
    return false;
  it->second->stop();
  return true;
}

void TimerSet::killAll() {
  for (auto& [id, timer] : m_timers)
    if (timer)
      timer->stop();
}

bool TimerSet::isActive(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second && it->second->isActive();
}

} // namespace zb
