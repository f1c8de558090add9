// The ISDN client's two threads: blocks sent from the user-interface thread while the reader
// receives and meets their confirmations on its own thread, over many rounds. Every block is
// confirmed and freed, every received byte arrives once and in order.

#include "tests/link/CapiTestSupport.h"

#include <atomic>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

class CapiConcurrencyTest : public CapiFixture {};

TEST_F(CapiConcurrencyTest, SendingWhileTheReaderReceivesLeavesNoBlockBehind) {
  Load();
  ASSERT_EQ(CapiConnect(kAnsweredNumber), 0);
  const int kRounds = 20;
  const int kBlocks = 100;
  for (int round = 0; round < kRounds; ++round) {
    // What the far end sends this round: blocks of 1 to 2048 bytes.
    Bytes expected;
    std::vector<Bytes> incoming;
    for (int i = 0; i < kBlocks / 4; ++i) {
      Bytes b(static_cast<size_t>(1 + (round * 131 + i * 577) % 2048));
      for (size_t k = 0; k < b.size(); ++k)
        b[k] = static_cast<uint8_t>(round + i + k);
      expected.insert(expected.end(), b.begin(), b.end());
      incoming.push_back(std::move(b));
    }
    Bytes received;
    int readerResult = 0;
    std::atomic<bool> sent{false};
    std::thread reader([&] {
      uint8_t buf[1024];
      // Receives the round's bytes, then goes on until every block sent is confirmed.
      while (received.size() < expected.size() || !sent.load() || CapiPendingBlocks() > 0) {
        int n = 0;
        int r = CapiReceive(buf, &n, sizeof buf, 1);
        if (r == CAPI_CONNECTION_GONE || r == CAPI_HALF_OPEN) {
          readerResult = r;
          return;
        }
        received.insert(received.end(), buf, buf + n);
      }
    });
    std::thread farEnd([&] {
      for (const Bytes& b : incoming)
        zbcapisim_inject_data(b.data(), static_cast<int>(b.size()));
    });
    for (int i = 0; i < kBlocks; ++i) {
      Bytes block(static_cast<size_t>(1 + (i * 37) % 600), static_cast<uint8_t>(i));
      EXPECT_EQ(CapiSendData(block.data(), static_cast<int>(block.size())), 0);
    }
    sent = true;
    farEnd.join();
    reader.join();
    ASSERT_EQ(readerResult, 0);
    ASSERT_EQ(received, expected) << "round " << round;
    ASSERT_EQ(CapiPendingBlocks(), 0u) << "round " << round;
    zbcapisim_clear_log();
  }
  CapiDisconnect();
  EXPECT_EQ(CapiPlci(), 0u);
  EXPECT_EQ(CapiPendingBlocks(), 0u);
}

} // namespace
