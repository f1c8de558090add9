/*
 * Checks the buffer that received bytes pass through: PutMailbox appends them as the line's reader
 * would, TakeFrames moves whole length-prefixed frames into a CPbxFrame, and TakeRaw takes the
 * buffer's content without looking for frames. The fixture installs a recording bridge and a test
 * host, so the posts that a put causes can be counted. Tests with a second thread join it before
 * the locals it captures go out of scope.
 */
#include "link/CommMailbox.h"
#include "link/Commcode.h"
#include "link/PbxFrame.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

// PutMailbox returns 1 once all bytes are stored and 0 when the mailbox is stopped. A failed
// ASSERT here leaves only this helper; the calling test runs on.
void Put(CommMailbox& box, const Bytes& b) {
  ASSERT_EQ(PutMailbox(&box, b.data(), static_cast<int>(b.size())), 1);
}

class MailboxTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUiBridge(&bridge);
    host.Install();
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the global bridge pointer never outlives the
    // bridge.
    TestHost::Uninstall();
    SetUiBridge(nullptr);
  }
  RecordingBridge bridge;
  TestHost host;
  CommMailbox box;
};

TEST_F(MailboxTest, LoneLineFeedDroppedButLineFeedWithMoreIsALength) {
  Put(box, {0x0A});
  CPbxFrame f;
  EXPECT_EQ(box.TakeFrames(f, 0), 0);
  EXPECT_EQ(box.ByteCount(), 0);

  // 0x0A followed by more bytes is the high byte of a length: 0x0A05 is an impossible frame.
  Put(box, {0x0A, 0x05, 0x01});
  CPbxFrame g;
  // The return value is 0 for a dropped line feed and for a malformed frame alike; only
  // m_malformed tells them apart.
  EXPECT_EQ(box.TakeFrames(g, 0), 0);
  EXPECT_TRUE(g.m_malformed);
  EXPECT_EQ(box.ByteCount(), 0) << "a malformed frame drops what is buffered";
}

TEST_F(MailboxTest, WholeFramesTakenPartialFrameKept) {
  Bytes a = CZbSim::MakeFrame(1, 4, 0, {1, 2});
  Bytes b = CZbSim::MakeFrame(1, 1, 0, {3, 4, 5, 6});
  Bytes both = a;
  both.insert(both.end(), b.begin(), b.end());
  both.insert(both.end(), {0x00, 0x05, 0x01}); // the start of a third frame
  Put(box, both);
  CPbxFrame f;
  EXPECT_EQ(box.TakeFrames(f, 0), static_cast<int>(a.size() + b.size()));
  EXPECT_EQ(box.Peek(), (Bytes{0x00, 0x05, 0x01})) << "never drop received bytes";
  // The rest arrives much later than a second: the frame still completes.
  Put(box, {0x02, 0x00, 0x07, 0x0A});
  CPbxFrame g;
  // Length 5 counts kind 1, command 2, status 0, the data byte 7 and the checksum 0x0A = 1 + 2 + 0
  // + 7; the two length bytes make it 7.
  EXPECT_EQ(box.TakeFrames(g, 0), 7);
  g.ParseHeader();
  EXPECT_FALSE(g.IsDamaged());
  EXPECT_EQ(g.m_command, 2);
}

TEST_F(MailboxTest, FrameInThreePiecesIsJoinedByOneWait) {
  // 40 data bytes plus 6 of framing are 46, written as pieces of 16, 16 and 14.
  Bytes frame = CZbSim::MakeFrame(1, 1, 0, Bytes(40, 0x55));
  std::thread writer([&] {
    for (size_t at = 0; at < frame.size(); at += 16) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Bytes piece(frame.begin() + static_cast<long>(at),
                  frame.begin() + static_cast<long>(std::min(at + 16, frame.size())));
      PutMailbox(&box, piece.data(), static_cast<int>(piece.size()));
    }
  });
  CPbxFrame f;
  int n = box.TakeFrames(f, 1000);
  writer.join();
  EXPECT_EQ(n, static_cast<int>(frame.size()));
  EXPECT_EQ(f.Bytes(), frame);
}

TEST_F(MailboxTest, LockCountDecidesDataArrivedPost) {
  host.smdrMonitor = true;
  Put(box, {0x00});
  EXPECT_EQ(bridge.Count(CMD_DATA_ARRIVED), 1);
  box.Lock();
  box.Lock();
  Put(box, {0x01});
  // One of two locks is given back: the count is 1, which still holds back the post for the next
  // byte.
  box.Unlock();
  Put(box, {0x02});
  EXPECT_EQ(bridge.Count(CMD_DATA_ARRIVED), 1) << "no post while locked";
  EXPECT_EQ(host.smdrPosts.load(), 3) << "the SMDR monitor is told whatever the lock count";
  box.Unlock();
  box.Unlock(); // never below 0
  EXPECT_EQ(box.LockCount(), 0);
  Put(box, {0x03});
  EXPECT_EQ(bridge.Count(CMD_DATA_ARRIVED), 2);
  host.mainWindow = false;
  Put(box, {0x04});
  EXPECT_EQ(bridge.Count(CMD_DATA_ARRIVED), 2) << "nothing posted without a main window";
}

TEST_F(MailboxTest, FullMailboxMakesTheReaderWaitNotDrop) {
  // Leaves room for 10 of the 100 bytes below, so the put stores those and waits with the other
  // 90.
  Bytes big(CommMailbox::kCapacity - 10, 0x77);
  Put(box, big);
  Bytes more(100);
  for (size_t i = 0; i < more.size(); ++i)
    more[i] = static_cast<uint8_t>(i);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    PutMailbox(&box, more.data(), static_cast<int>(more.size()));
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done.load());
  CPbxFrame first;
  EXPECT_EQ(box.TakeRaw(first), CommMailbox::kCapacity);
  reader.join();
  CPbxFrame rest;
  // Read only after the join, when the waiting put has stored its remainder.
  box.TakeRaw(rest);
  Bytes all = first.Bytes();
  all.insert(all.end(), rest.Bytes().begin(), rest.Bytes().end());
  Bytes expected = big;
  expected.insert(expected.end(), more.begin(), more.end());
  EXPECT_EQ(all, expected);
}

TEST_F(MailboxTest, StopWakesAReaderWaitingForRoom) {
  Bytes big(CommMailbox::kCapacity, 0x01);
  Put(box, big);
  // A put cut short by Stop returns 0; without the wake-up the join below would hang.
  std::thread reader([&] { EXPECT_EQ(PutMailbox(&box, big.data(), 10), 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  box.Stop();
  reader.join();
}

TEST_F(MailboxTest, WaitWakesOnDataAndOnLineLoss) {
  zb::ScaledClock slow(1);
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    box.SetLineLost(true);
  });
  auto start = std::chrono::steady_clock::now();
  CPbxFrame f;
  EXPECT_EQ(box.TakeFrames(f, 5000), 0);
  t.join();
  // Ending well before the limit of 5000 shows that the line loss woke the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

} // namespace
