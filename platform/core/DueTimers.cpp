/*
 * Keeps one due time per timer id and fires the expired ones from the caller's own loop.
 */
#include "platform/core/DueTimers.h"

#include <algorithm>

void CDueTimers::Set(int id, int milliseconds) {
  m_due[id] = zb::clock().now() + std::chrono::milliseconds(std::max(milliseconds, 0));
}

int CDueTimers::RunDue() {
  // Read once, so a timer that falls due while handlers run waits for the next call.
  const auto now = zb::clock().now();
  int fired = 0;
  for (;;) {
    // Searched afresh on each pass, because a handler may set or kill timers and so invalidate an
    // iterator.
    auto due = std::min_element(m_due.begin(), m_due.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    if (due == m_due.end() || due->second > now)
      return fired;
    int id = due->first;
    m_due.erase(due);
    ++fired;
    m_handler(id);
  }
}

long CDueTimers::NextDueMs() const {
  auto due = std::min_element(m_due.begin(), m_due.end(),
                              [](const auto& a, const auto& b) { return a.second < b.second; });
  if (due == m_due.end())
    return -1;
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(due->second - zb::clock().now());
  return std::max<long>(0, static_cast<long>(left.count()));
}
