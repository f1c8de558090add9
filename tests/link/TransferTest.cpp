/*
 * Runs the item transfers of CSysData against a simulated exchange and checks the requests sent,
 * the bytes that arrive on either side, the results and the lock count of the link. A test first
 * prepares item bytes or faults in sim, then transfers, then looks at the requests, which Sent()
 * decodes and clears so that the next step starts from none. Faults are numbered from the call
 * that sets them, so 1 means the next request even after earlier traffic. After a transfer, failed
 * or not, the lock count has to be back where it was.
 */
#include "link/ItemTransfer.h"
#include "link/LinkTypes.h"
#include "shell/ProgressStep.h"
#include "sysdata/SysData.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

// One request frame decoded. The numbers of two bytes come high byte first; first counts elements
// of the item, words counts 16-bit words.
struct Req {
  int command, id, first, words;
  Bytes data;
};

// Counts the progress calls, so that a test can compare them with the number of blocks.
class CountingStep : public CProgressStep {
public:
  void StepIt() override { ++steps; }
  int steps = 0;
};

class TransferTest : public SimFixture {
protected:
  // The base comes first, as it sets up the simulated link. A fatal failure here keeps the test
  // body from running with a null link.
  void SetUp() override {
    SimFixture::SetUp();
    data = std::make_unique<CSysData>();
    ASSERT_NE(Link(), nullptr);
  }
  // Data begins at byte 12 and the last byte of the frame is left out. A frame therefore needs at
  // least 13 bytes, which is the size of a read request with no data.
  std::vector<Req> Sent() {
    std::vector<Req> out;
    for (const Bytes& f : sim.Requests())
      out.push_back({f[3], f[4] << 8 | f[5], f[6] << 8 | f[7], f[8] << 8 | f[9],
                     Bytes(f.begin() + 12, f.end() - 1)});
    sim.ClearRequests();
    return out;
  }
  void Fast() {
    // Static because setClock is given its address, which has to stay valid after this function
    // returns.
    static zb::ScaledClock fast(100);
    zb::setClock(&fast);
  }
  // A copy of what the program side holds for the item, to be set against sim.ItemBytes, the
  // exchange's side.
  Bytes Item(int id) {
    const CSysItemInfo* it = data->GetItem(id);
    return Bytes(it->m_data, it->m_data + it->Bytes());
  }
  std::unique_ptr<CSysData> data;
};

TEST_F(TransferTest, ItemTenIsOneRequestOfOneWord) {
  sim.SetItemBytes(10, {0x34, 0x12});
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 10, nullptr), 0);
  ASSERT_EQ(sim.RequestCount(), 1u);
  // By the layout in Sent(): command 1 in byte 3, then id 10, first element 0 and 1 word, each
  // high byte first.
  EXPECT_EQ(sim.Requests()[0],
            (Bytes{0x00, 0x0B, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0C}));
  EXPECT_EQ(Item(10), (Bytes{0x34, 0x12}));

  // A reply of 4 data bytes for the one word: result 1, nothing stored.
  sim.SetItemBytes(10, {0x78, 0x56});
  sim.SetFault(1, SIM_FAULT_WRONG_LENGTH);
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 10, nullptr), 1);
  EXPECT_EQ(Item(10), (Bytes{0x34, 0x12}));
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(TransferTest, ADuplicatedReplyIsRefusedAndTheNextReadIsInStepAgain) {
  // Item 1 is read in 13 blocks, 12 of 495 words and the last of 360. The reply to block 12
  // comes twice: its copy would be the answer to block 13, whose own reply comes after it.
  sim.FillRandom(40);
  // Taken before the transfers, as the exchange's content is what the second read must deliver.
  Bytes want = sim.ItemBytes(1);
  sim.SetFault(12, SIM_FAULT_DUPLICATE, 30);
  sim.SetFault(13, SIM_FAULT_DELAY, 30);
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 1, nullptr), 1) << "refused as damaged";
  EXPECT_EQ(ItemTransferErrorText(1), "<31009>");
  // Replies of the refused read can still be waiting or on their way. This read must not take one
  // of them as an answer to its own requests.
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 1, nullptr), 0) << "the retry is in step";
  EXPECT_EQ(Item(1), want);
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(TransferTest, BlockGeometryOfItemsOneAndOneFortySix) {
  // For item 1 an element has 9 words: a read block of 495 words moves on by 55 elements, a write
  // block of 18 words by 2. Both ways cover 700 elements or 6300 words, as 12 * 495 + 360 and as
  // 350 * 18. An element of item 146 fills a block of 360 words by itself, so its 22 elements take
  // 22 blocks in either direction.
  struct Case {
    int id;
    bool write;
    size_t requests;
    int wordsEach, lastWords, firstStep;
  } cases[] = {
      {1, false, 13, 495, 360, 55},
      {1, true, 350, 18, 18, 2},
      {146, false, 22, 360, 360, 1},
      {146, true, 22, 360, 360, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.id << (c.write ? " write" : " read"));
    CountingStep step;
    int r = c.write ? data->WriteItem(nullptr, ADDR_LOCAL, c.id, &step)
                    : data->ReadItem(nullptr, ADDR_LOCAL, c.id, &step);
    EXPECT_EQ(r, 0);
    std::vector<Req> sent = Sent();
    // Must stop the test when it fails, because the loop below tells the last block by its
    // position.
    ASSERT_EQ(sent.size(), c.requests);
    EXPECT_EQ(step.steps, static_cast<int>(c.requests)) << "one step per block";
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].command, c.write ? CMD_WRITE_ITEM : CMD_READ_ITEM);
      EXPECT_EQ(sent[i].id, c.id);
      // The start is given in elements, not words: the third read block of item 1 starts at 110,
      // not at 990.
      EXPECT_EQ(sent[i].first, static_cast<int>(i) * c.firstStep);
      EXPECT_EQ(sent[i].words, i + 1 == sent.size() ? c.lastWords : c.wordsEach);
      EXPECT_EQ(sent[i].data.size(), c.write ? 2u * sent[i].words : 0u);
    }
  }
}

TEST_F(TransferTest, ByteOrderByElementKind) {
  // Item 197, 32-bit values: most significant byte first on the wire.
  data->WriteDword(197, 0, 0, 0x11223344);
  ASSERT_EQ(data->WriteRange(nullptr, ADDR_LOCAL, 197, 0, 1, nullptr), 0);
  std::vector<Req> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data, (Bytes{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(sim.ItemBytes(197)[0], 0x44) << "stored little-endian again";

  // Item 201, one word then four bytes: the word turned, the bytes kept.
  Bytes chginf{0x01, 0x02, 'A', 'B', 'C', 'D'};
  std::copy(chginf.begin(), chginf.end(), data->GetItem(201)->m_data);
  ASSERT_EQ(data->WriteItem(nullptr, ADDR_LOCAL, 201, nullptr), 0);
  sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].words, 3);
  EXPECT_EQ(sent[0].data, (Bytes{0x02, 0x01, 'A', 'B', 'C', 'D'}));
  EXPECT_EQ(sim.ItemBytes(201), chginf);

  // Reading turns them back.
  sim.SetItemBytes(197, {0xA1, 0xB2, 0xC3, 0xD4});
  sim.SetItemBytes(201, {0x09, 0x08, 'x', 'y', 'z', 'w'});
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 197, nullptr), 0);
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 201, nullptr), 0);
  uint32_t v = 0;
  ASSERT_TRUE(data->ReadDword(197, 0, 0, &v));
  // The item's bytes are A1 B2 C3 D4 with the lowest first, so D4 is the top byte of the value.
  EXPECT_EQ(v, 0xD4C3B2A1u);
  EXPECT_EQ(Item(201), (Bytes{0x09, 0x08, 'x', 'y', 'z', 'w'}));
}

TEST_F(TransferTest, WriteRangeSendsItsElementsAndIsCutAtTheItemsEnd) {
  // Each element holds its own index in the low byte, so the data sent tells which elements were
  // taken.
  for (int e = 0; e < 32; ++e)
    data->WriteWord(3, e, 0, static_cast<uint16_t>(0x0100 + e));
  ASSERT_EQ(data->WriteRange(nullptr, ADDR_LOCAL, 3, 5, 3, nullptr), 0);
  std::vector<Req> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 5);
  EXPECT_EQ(sent[0].words, 3);
  EXPECT_EQ(sent[0].data, (Bytes{0x01, 0x05, 0x01, 0x06, 0x01, 0x07}));

  // Elements 30 to 39 are asked for, but the item ends at 31, so two words go out, ending in 0x1E
  // and 0x1F.
  ASSERT_EQ(data->WriteRange(nullptr, ADDR_LOCAL, 3, 30, 10, nullptr), 0);
  sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 30);
  EXPECT_EQ(sent[0].words, 2) << "cut at the item's last element";
  EXPECT_EQ(sent[0].data, (Bytes{0x01, 0x1E, 0x01, 0x1F}));

  // A range starting past the end, one starting before 0 and one of no elements. The range -1 with
  // 3 elements is not trimmed to elements 0 and 1 but skipped whole, and each call still returns
  // 0.
  for (auto [first, count] : {std::pair{32, 1}, std::pair{-1, 3}, std::pair{4, 0}})
    EXPECT_EQ(data->WriteRange(nullptr, ADDR_LOCAL, 3, first, count, nullptr), 0);
  EXPECT_TRUE(Sent().empty()) << "nothing outside the item is sent";
}

TEST_F(TransferTest, AnIdThatIsNotAnItemSendsNothing) {
  // The test holds the lock itself, so a count of 1 afterwards shows that the calls neither kept a
  // lock nor released one they had not taken.
  Link()->LockMailbox();
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 11, nullptr), 0);
  EXPECT_EQ(data->WriteItem(nullptr, ADDR_LOCAL, 11, nullptr), 0);
  EXPECT_EQ(data->WriteRange(nullptr, ADDR_LOCAL, 11, 0, 1, nullptr), 0);
  EXPECT_EQ(sim.RequestCount(), 0u);
  EXPECT_EQ(Link()->LockCount(), 1);
  Link()->UnlockMailbox();
}

TEST_F(TransferTest, AllItemsReadAndWrittenMatchTheExchangesImage) {
  sim.FillRandom(470);
  // The ids have gaps, such as 11. They can stay in the loop because a call for them returns 0 and
  // sends nothing.
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(sim.RequestCount(), 290u);
  EXPECT_EQ(data->m_dataArea, sim.Image());
  sim.ClearRequests();

  // A fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 gen(2026);
  for (int id : data->ItemIds()) {
    CSysItemInfo* it = data->GetItem(id);
    for (size_t i = 0; i < it->Bytes(); ++i)
      it->m_data[i] = static_cast<uint8_t>(gen());
  }
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(data->WriteItem(nullptr, ADDR_LOCAL, id, nullptr), 0) << id;
  // More than the 290 requests for reading, since some items go out in smaller blocks: item 1
  // alone takes 350 instead of 13.
  EXPECT_EQ(sim.RequestCount(), 965u);
  EXPECT_EQ(sim.Image(), data->m_dataArea);
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(TransferTest, WriteRepliesWithBadChecksumsStillAcknowledgeTheirBlocks) {
  std::mt19937 gen(26);
  for (int id : data->ItemIds()) {
    CSysItemInfo* it = data->GetItem(id);
    for (size_t i = 0; i < it->Bytes(); ++i)
      it->m_data[i] = static_cast<uint8_t>(gen());
  }
  // Every reply of the whole save (965 blocks) comes with a wrong checksum.
  for (int n = 1; n <= 965; ++n)
    sim.SetFault(n, SIM_FAULT_BAD_CHECKSUM);
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(data->WriteItem(nullptr, ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(sim.RequestCount(), 965u);
  sim.ClearFaults();
  // A second, fresh object takes the data back, so the comparison cannot pass on bytes that were
  // in memory already.
  CSysData back;
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(back.ReadItem(nullptr, ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(back.m_dataArea, data->m_dataArea);
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(TransferTest, FailuresReturnTheirResultAndReleaseTheLock) {
  // Reads and writes differ on a damaged reply: a read needs its content and returns 1, a write
  // takes it as the acknowledgement and returns 0. An error answer fails both.
  struct Case {
    const char* name;
    SimFault fault;
    int param;
    int read, write;
  } cases[] = {
      {"error answer", SIM_FAULT_ERROR_ANSWER, 3, LINK_ERROR_ANSWER, LINK_ERROR_ANSWER},
      {"wrong command", SIM_FAULT_WRONG_COMMAND, 0, 1, 0},
      {"wrong length", SIM_FAULT_WRONG_LENGTH, 0, 1, 0},
      {"bad checksum", SIM_FAULT_BAD_CHECKSUM, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.SetFault(1, c.fault, c.param);
    EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 3, nullptr), c.read);
    EXPECT_EQ(Link()->LockCount(), 0);
    // Set again because the read has used up the fault.
    sim.SetFault(1, c.fault, c.param);
    EXPECT_EQ(data->WriteItem(nullptr, ADDR_LOCAL, 3, nullptr), c.write);
    EXPECT_EQ(Link()->LockCount(), 0);
  }
  // Silence is noticed only by waiting, so the scaled clock is put in before the two transfers
  // that get no reply.
  Fast();
  sim.SetSilent(true);
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 10, nullptr), LINK_NO_REPLY);
  EXPECT_EQ(data->WriteItem(nullptr, ADDR_LOCAL, 10, nullptr), LINK_NO_REPLY);
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(TransferTest, DroppedLineGivesLineLost) {
  sim.SetFault(2, SIM_FAULT_DROP_LINE);
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 1, nullptr), LINK_LOST);
  EXPECT_EQ(Link()->LockCount(), 0);
  // No new fault is set: the line stays down after the drop, so the next transfer fails as well.
  EXPECT_EQ(data->WriteItem(nullptr, ADDR_LOCAL, 10, nullptr), LINK_LOST);
}

TEST_F(TransferTest, ReadFailingInItsThirdBlockKeepsTheFirstTwo) {
  sim.FillRandom(3);
  sim.SetFault(3, SIM_FAULT_ERROR_ANSWER, 2);
  CountingStep step;
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 1, &step), LINK_ERROR_ANSWER);
  EXPECT_EQ(step.steps, 2);
  Bytes got = Item(1), want = sim.ItemBytes(1);
  // Two blocks of 55 elements with 18 bytes each, 1980 bytes. Finished blocks are stored at once
  // and not undone; the rest is still zero from the new object.
  size_t kept = 2 * 55 * 18;
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + kept, want.begin()));
  EXPECT_TRUE(std::all_of(got.begin() + kept, got.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(TransferTest, TransferWithoutALinkOpensNoPort) {
  DeleteCommLink();
  EXPECT_EQ(data->ReadItem(nullptr, ADDR_LOCAL, 10, nullptr), LINK_LOST);
  // The transfer must report the missing link and not create one to carry on.
  EXPECT_EQ(CurrentCommLink(), nullptr);
}

} // namespace
