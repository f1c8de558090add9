#pragma once
// One-shot window timers of a plain C++ state machine, kept as due times on the program's clock
// (zb::clock()) so that tests run the exchange's time limits on a scaled clock. The dialog that
// holds the machine fires them with RunDue(); it learns when to look again from NextDueMs().

#include "platform/core/Clock.h"

#include <functional>
#include <map>

class CDueTimers {
public:
  using Handler = std::function<void(int id)>;
  explicit CDueTimers(Handler handler) : m_handler(std::move(handler)) {}

  // Arms id (again) to fire after milliseconds; a timer armed with 0 fires at the next RunDue.
  void Set(int id, int milliseconds);
  void Kill(int id) { m_due.erase(id); }
  void KillAll() { m_due.clear(); }
  bool IsArmed(int id) const { return m_due.count(id) != 0; }
  bool Any() const { return !m_due.empty(); }
  // Fires every timer due now, earliest first; each is disarmed before its handler runs (timers
  // armed meanwhile for now run as well, so a handler must not re-arm itself with 0 for ever).
  // The number fired.
  int RunDue();
  // Clock milliseconds until the next timer is due (0 when one is due), -1 when none is armed.
  long NextDueMs() const;

private:
  Handler m_handler;
  std::map<int, zb::Clock::TimePoint> m_due;
};
