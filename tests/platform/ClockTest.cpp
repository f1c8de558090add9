#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

TEST(ScaledClock, LongLimitPassesFastButDataStillWakesTheWaiter) {
  zb::ScaledClock fast(1000);
  std::mutex m;
  std::condition_variable cv;
  bool ready = false;

  auto realStart = std::chrono::steady_clock::now();
  auto virtStart = fast.now();
  {
    std::unique_lock<std::mutex> lock(m);
    EXPECT_FALSE(fast.waitFor(cv, lock, 30000ms, [&] { return ready; }));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, 5s);
  EXPECT_GE(fast.now() - virtStart, 29s);

  // Data that arrives wakes the waiter at once. A slower clock here, so that a busy machine
  // starting the thread late does not run out the limit first.
  zb::ScaledClock slower(10);
  std::thread t([&] {
    std::lock_guard<std::mutex> lock(m);
    ready = true;
    cv.notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(m);
    EXPECT_TRUE(slower.waitFor(cv, lock, 30000ms, [&] { return ready; }));
  }
  t.join();
}

TEST(Clock, InstalledClockIsUsedAndCanBeRemoved) {
  zb::ScaledClock fast(10);
  zb::setClock(&fast);
  EXPECT_EQ(&zb::clock(), &fast);
  zb::setClock(nullptr);
  EXPECT_NE(&zb::clock(), &fast);
}
