#pragma once
// The clock every wait and protocol pause goes through, so that tests can run the exchange's
// time limits fast. The system clock is real time; a ScaledClock runs N times faster than real
// time (waits and pauses are divided by N, now() advances N times as fast), so data that arrives
// still wakes a waiter at once while a 30-second limit passes in a fraction of a second.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace zb {

class Clock {
public:
  using Duration = std::chrono::milliseconds;
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
  // A fixed protocol pause.
  virtual void sleepFor(Duration d) = 0;
  // Waits on cv until pred() holds or d has passed; returns pred().
  virtual bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Duration d,
                       const std::function<bool()>& pred) = 0;
  // The real time that d of this clock takes, for waits that a library carries out itself.
  virtual std::chrono::microseconds realDuration(Duration d) const { return d; }
};

class SystemClock final : public Clock {
public:
  TimePoint now() const override;
  void sleepFor(Duration d) override;
  bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Duration d,
               const std::function<bool()>& pred) override;
};

class ScaledClock final : public Clock {
public:
  explicit ScaledClock(int factor);
  TimePoint now() const override;
  void sleepFor(Duration d) override;
  bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Duration d,
               const std::function<bool()>& pred) override;
  std::chrono::microseconds realDuration(Duration d) const override { return scaled(d); }

private:
  std::chrono::microseconds scaled(Duration d) const;
  int m_factor;
  TimePoint m_start;
};

// The clock in use; the system clock unless a test installs another.
Clock& clock();
// Installs c (not owned) as the clock in use; nullptr restores the system clock.
void setClock(Clock* c);

} // namespace zb
