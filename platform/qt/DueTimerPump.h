#pragma once
// Fires the due timers of a dialog's state machine (CDueTimers) from the event loop:
// it wakes when the machine's next timer is due, and at least every kMaxWakeMs real milliseconds
// while one is armed, so that a clock that runs faster than real time (the tests') is followed.
// The dialog calls Update whenever the machine says its timers changed.

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>

class CDueTimerPump {
public:
  // The longest real wait between two looks at the machine's timers.
  static constexpr int kMaxWakeMs = 10;

  // nextDueMs: milliseconds until the next timer is due (-1: none); runDue fires the due ones.
  CDueTimerPump(QObject* owner, std::function<long()> nextDueMs, std::function<void()> runDue)
      : m_nextDueMs(std::move(nextDueMs)), m_runDue(std::move(runDue)) {
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wake, &QTimer::timeout, owner, [this] { Wake(); });
  }

  void Update() {
    const long next = m_nextDueMs();
    if (next < 0) {
      m_wake.stop();
      return;
    }
    const int ms = static_cast<int>(std::min<long>(next, kMaxWakeMs));
    if (!m_wake.isActive() || m_wake.remainingTime() > ms)
      m_wake.start(ms);
  }
  void Stop() { m_wake.stop(); }

private:
  void Wake() {
    m_runDue(); // the machine re-arms through Update
    if (!m_wake.isActive())
      Update();
  }

  std::function<long()> m_nextDueMs;
  std::function<void()> m_runDue;
  QTimer m_wake;
};
