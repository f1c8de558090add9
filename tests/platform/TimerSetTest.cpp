/*
 * Tests timers that are addressed by number and report to one callback, using the real Qt event
 * loop. Most tests arm a timer, wait until the callback has left its mark, and then run the loop a
 * little longer to catch a firing too many. The waits have generous limits, so a slow machine does
 * not fail them.
 */
#include "platform/qt/TimerSet.h"

#include "tests/support/QtApp.h"

#include <QElapsedTimer>
#include <QTest>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

class TimerSetTest : public ::testing::Test {
protected:
  zbtest::WithQtApp m_app;
  // Runs the event loop for ms milliseconds.
  static void runFor(int ms) { QTest::qWait(ms); }

  QObject m_owner;
  std::vector<int> m_fired;
  // Declared last and so destroyed first, while the owner and the vector that its callback fills
  // still exist.
  zb::TimerSet m_timers{&m_owner, [this](int id) { m_fired.push_back(id); }};
};

TEST_F(TimerSetTest, OneShotFiresOnceWithItsId) {
  m_timers.setTimer(5, 20);
  EXPECT_TRUE(m_timers.isActive(5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_fired.empty(); }, 2000));
  runFor(100);
  EXPECT_EQ(std::vector<int>{5}, m_fired);
  EXPECT_FALSE(m_timers.isActive(5));
}

TEST_F(TimerSetTest, KillStopsATimerBeforeItFires) {
  m_timers.setTimer(1, 30);
  m_timers.setTimer(2, 30);
  EXPECT_TRUE(m_timers.killTimer(1));
  EXPECT_FALSE(m_timers.killTimer(1));
  EXPECT_FALSE(m_timers.killTimer(99));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_fired.empty(); }, 2000));
  runFor(100);
  EXPECT_EQ(std::vector<int>{2}, m_fired);
}

TEST_F(TimerSetTest, ArmingAgainRestartsTheSameTimer) {
  // The wait below ends after 1000 ms, so the first setting of 2000 ms cannot satisfy it; only the
  // second one, 20 ms, can.
  m_timers.setTimer(3, 2000);
  m_timers.setTimer(3, 20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_fired.empty(); }, 1000));
  runFor(100);
  EXPECT_EQ(std::vector<int>{3}, m_fired);
}

TEST_F(TimerSetTest, ZeroMillisecondsPollsAtTheMinimumIntervalNotInABusyLoop) {
  QElapsedTimer clock;
  int rounds = 0;
  zb::TimerSet poll(&m_owner, [&](int id) {
    ++rounds;
    poll.setTimer(id, 0); // re-armed from its own callback, as the state machines do
  });
  clock.start();
  poll.setTimer(7, 0);
  runFor(200);
  poll.killAll();
  // 200 ms at 10 ms a round is about 20 rounds; a busy loop would run thousands.
  EXPECT_GE(rounds, 2);
  EXPECT_LE(rounds, 25);
}

TEST_F(TimerSetTest, RepeatingTimerRunsUntilKilledFromItsCallback) {
  int count = 0;
  zb::TimerSet blink(&m_owner, [&](int id) {
    if (++count == 3)
      blink.killTimer(id);
  });
  blink.setTimer(1, 10, zb::TimerSet::Repeat);
  ASSERT_TRUE(QTest::qWaitFor([&] { return count >= 3; }, 2000));
  runFor(80);
  EXPECT_EQ(3, count);
}

TEST_F(TimerSetTest, SetDestroyedFromItsOwnCallbackOrBeforeItsOwner) {
  int count = 0;
  std::unique_ptr<zb::TimerSet> self;
  // The callback destroys the set that is calling it, so the set must not touch its own members
  // after the callback returns.
  self = std::make_unique<zb::TimerSet>(&m_owner, [&](int) {
    ++count;
    self.reset(); // a dialog that ends on its own time-out
  });
  self->setTimer(1, 10, zb::TimerSet::Repeat);
  ASSERT_TRUE(QTest::qWaitFor([&] { return count == 1; }, 2000));
  runFor(50);
  EXPECT_EQ(1, count);
  EXPECT_EQ(nullptr, self);

  // Timers end with their owner; the set outliving it does no harm.
  auto owner = std::make_unique<QObject>();
  zb::TimerSet orphan(owner.get(), [&](int) { ++count; });
  orphan.setTimer(1, 10);
  owner.reset();
  EXPECT_FALSE(orphan.isActive(1));
  EXPECT_FALSE(orphan.killTimer(1));
  runFor(50);
  // Still 1 from the first half: the orphan's callback would have raised it to 2.
  EXPECT_EQ(1, count);
}

} // namespace
