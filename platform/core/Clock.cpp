/*
 * Implements a real clock and a sped-up one, and keeps the clock in use in an atomic pointer. Both
 * wait on the caller's own condition variable, so a notification that makes the predicate true
 * ends a wait early at any factor.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <thread>

namespace zb {

Clock::TimePoint SystemClock::now() const { return std::chrono::steady_clock::now(); }

void SystemClock::sleepFor(Duration d) { std::this_thread::sleep_for(d); }

bool SystemClock::waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                          Duration d, const std::function<bool()>& pred) {
  return cv.wait_for(lock, d, pred);
}

// A factor below 1 becomes 1, which also keeps scaled() from dividing by zero.
ScaledClock::ScaledClock(int factor)
    : m_factor(factor < 1 ? 1 : factor), m_start(std::chrono::steady_clock::now()) {}

std::chrono::microseconds ScaledClock::scaled(Duration d) const {
  // Microseconds come before the division so that short pauses survive: 50 ms at factor 100 gives
  // 500 µs, not 0.
  return std::chrono::duration_cast<std::chrono::microseconds>(d) / m_factor;
}

Clock::TimePoint ScaledClock::now() const {
  auto real = std::chrono::steady_clock::now() - m_start;
  return m_start + real * m_factor;
}

void ScaledClock::sleepFor(Duration d) { std::this_thread::sleep_for(scaled(d)); }

bool ScaledClock::waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                          Duration d, const std::function<bool()>& pred) {
  return cv.wait_for(lock, scaled(d), pred);
}

namespace {
SystemClock g_system;
std::atomic<Clock*> g_current{&g_system};
} // namespace

Clock& clock() { return *g_current.load(); }

void setClock(Clock* c) { g_current.store(c ? c : &g_system); }

} // namespace zb
