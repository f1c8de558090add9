// A form's screen with the simulated exchange on a pseudo-terminal: which image and address a
// transfer takes, the items it reads and writes and in what order, the defaults of older
// software, and what a failed item leaves behind.

#include "screens/model/ScreenTransfer.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "link/LinkTypes.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataOlder.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

// One request as Sent() decodes it from the bytes the simulator received. first is an element
// index within the item, while words counts 16-bit words, so the two are not in the same unit.
struct Req {
  int addr, command, id, first, words;
};

// Returns a copy of the item's bytes, so a snapshot taken before a transfer keeps its content when
// the image changes. The pointer from GetItem is used unchecked, so the image must have the item.
Bytes ItemOf(const CSysDataImage& img, int id) {
  const CSysItemInfo* it = img.GetItem(id);
  return Bytes(it->m_data, it->m_data + it->Bytes());
}

// Overwrites the whole buffer in place without changing its size. A fixed seed gives the same
// bytes on each run, so a failure can be repeated.
void Fill(std::vector<uint8_t>& v, unsigned seed) {
  std::mt19937 rng(seed);
  for (uint8_t& b : v)
    b = static_cast<uint8_t>(rng());
}

constexpr const char* kLevel100 = "Q101ZB470  /1.00";
constexpr const char* kQ091Level091 = "Q091ZB470  /0.91";

// Tests start with different random contents in the simulated exchange and in the committed image.
// Equal bytes on both sides after a transfer therefore show that the item really travelled.
class ScreenTransferTest : public SimFixture {
protected:
  void SetUp() override {
    SimFixture::SetUp();
    SetFrameState(&state);
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    ASSERT_NE(Link(), nullptr);
    state.m_bInteractive = 1;
    state.m_connKind = CONN_LOCAL;
    state.m_localVersion = kLevel100;
    sim.SetVersion(kLevel100);
    sim.FillRandom(7);
    Fill(committed->m_dataArea, 8);
  }
  void TearDown() override {
    // The global frame state points at a member of this fixture, so it is cleared before that
    // member is destroyed.
    SetFrameState(nullptr);
    SimFixture::TearDown();
  }
  // Decodes the simulator's log, high byte first: 0x00 0x99 gives item 153. It then clears the
  // log, so a second call returns just what was sent in between.
  std::vector<Req> Sent() {
    std::vector<Req> out;
    for (const Bytes& f : sim.Requests())
      out.push_back({f[2], f[3], f[4] << 8 | f[5], f[6] << 8 | f[7], f[8] << 8 | f[9]});
    sim.ClearRequests();
    return out;
  }
  // Drops repeats of the same id in a row, so an item sent in several blocks counts once: blocks
  // for 1, 1, 2, 153, 1 give 1, 2, 153, 1. It goes through Sent() and so empties the log too.
  std::vector<int> SentIds() {
    std::vector<int> ids;
    for (const Req& r : Sent())
      if (ids.empty() || ids.back() != r.id)
        ids.push_back(r.id);
    return ids;
  }
  std::unique_ptr<CSysData> Copy(const CSysData& d) {
    auto c = std::make_unique<CSysData>();
    c->m_dataArea = d.m_dataArea;
    return c;
  }

  CFrameState state;
  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
};

TEST_F(ScreenTransferTest, TheScreensItemsAreItsTablesInAscendingOrder) {
  EXPECT_EQ(ScreenItemIds(10023), (std::vector<int>{1, 2, 153}));
  EXPECT_TRUE(ScreenItemIds(10000).empty());
  EXPECT_TRUE(ScreenItemIds(10061).empty());
}

TEST_F(ScreenTransferTest, NothingTravelsOutsideInteractiveModeOrForAnUnknownOlderSoftware) {
  struct Case {
    const char* what;
    int interactive;
    const char* version;
  } cases[] = {
      {"not interactive", 0, kLevel100},
      {"code without a layout below 1.0", 1, "Q999ZB470  /0.50"},
      {"no version known", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.m_bInteractive = c.interactive;
    state.m_localVersion = c.version;
    const Bytes before = committed->m_dataArea;
    CChangeList changes;
    changes.push_back(std::make_unique<CChangeRecord>(CChangeRecord{0, 1}));
    // A transfer that cannot take place returns 0, the same as a successful one, so the request
    // count and the unchanged bytes are what show that nothing was done.
    EXPECT_EQ(ReadScreenItems(*committed, 10023), 0);
    EXPECT_EQ(WriteScreenItems(*committed, 10023), 0);
    EXPECT_EQ(WriteScreenRanges(*committed, 10023, changes), 0);
    EXPECT_EQ(sim.RequestCount(), 0u);
    EXPECT_EQ(committed->m_dataArea, before);
    EXPECT_EQ(changes.size(), 1u) << "the record waits for a write that can happen";
  }
}

TEST_F(ScreenTransferTest, ReadingTakesTheScreensItemsFromTheAddressOfTheConnection) {
  struct Case {
    int connKind;
    int addr;
  } cases[] = {{CONN_LOCAL, ADDR_LOCAL},
               {CONN_REMOTE, ADDR_REMOTE},
               // Asked for at the remote address; the packet of a dialled link carries address 4.
               {CONN_DIRECT, ADDR_DIRECT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connKind);
    state.m_connKind = c.connKind;
    // The other exchange's version decides; the local one is of older software here.
    state.m_localVersion = c.connKind == CONN_LOCAL ? kLevel100 : "Q999ZB470  /0.10";
    state.m_remoteVersion = kLevel100;
    // Fresh bytes for this pass; otherwise the items read in the pass before would already match
    // the simulator.
    Fill(committed->m_dataArea, 8 + c.connKind);
    const Bytes other = ItemOf(*committed, 3);
    ASSERT_EQ(ReadScreenItems(*committed, 10023), 0);
    std::vector<Req> sent = Sent();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(sent.empty());
    for (const Req& r : sent) {
      EXPECT_EQ(r.command, CMD_READ_ITEM);
      EXPECT_EQ(r.addr, c.addr);
    }
    for (int id : {1, 2, 153})
      EXPECT_EQ(ItemOf(*committed, id), sim.ItemBytes(id)) << id;
    EXPECT_EQ(ItemOf(*committed, 3), other) << "not an item of the screen";
  }
}

TEST_F(ScreenTransferTest, WritingSendsEveryItemOfTheScreenWhole) {
  ASSERT_EQ(WriteScreenItems(*committed, 10023), 0);
  std::vector<Req> sent = Sent();
  ASSERT_FALSE(sent.empty());
  for (const Req& r : sent)
    EXPECT_EQ(r.command, CMD_WRITE_ITEM);
  for (int id : {1, 2, 153})
    EXPECT_EQ(sim.ItemBytes(id), ItemOf(*committed, id)) << id;
  // Item 3 is not on the screen, so both sides still hold their own random bytes for it.
  EXPECT_NE(sim.ItemBytes(3), ItemOf(*committed, 3));
}

TEST_F(ScreenTransferTest, ChangedRangesGoRecordByRecordThroughEveryItem) {
  CChangeList changes;
  // A record is a first element and a count. An element takes 9 words in item 1, 8 in item 2 and 1
  // in item 153, so three elements of item 1 go as blocks of 18 and 9 words.
  changes.push_back(std::make_unique<CChangeRecord>(CChangeRecord{0, 3}));
  changes.push_back(std::make_unique<CChangeRecord>(CChangeRecord{10, 1}));
  ASSERT_EQ(WriteScreenRanges(*committed, 10023, changes), 0);
  // A record leaves the list once it has been written through the screen's items.
  EXPECT_TRUE(changes.empty());
  struct Block {
    int id, first, words;
  };
  // Items 1 and 2 go two elements a block.
  const std::vector<Block> want = {{1, 0, 18},  {1, 2, 9},  {2, 0, 16}, {2, 2, 8},
                                   {153, 0, 3}, {1, 10, 9}, {2, 10, 8}, {153, 10, 1}};
  std::vector<Req> sent = Sent();
  ASSERT_EQ(sent.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].command, CMD_WRITE_ITEM);
    EXPECT_EQ(sent[i].id, want[i].id);
    EXPECT_EQ(sent[i].first, want[i].first);
    EXPECT_EQ(sent[i].words, want[i].words);
  }
  const Bytes item153 = sim.ItemBytes(153);
  // Record (0, 3) covers three one-word elements of item 153, which are its first six bytes.
  EXPECT_TRUE(std::equal(item153.begin(), item153.begin() + 6, ItemOf(*committed, 153).begin()));
}

TEST_F(ScreenTransferTest, OlderSoftwareReadsThroughItsLayoutOverTheDefaultsOfThisScreenOnly) {
  state.m_localVersion = kQ091Level091;
  sim.SetVersion(kQ091Level091);
  sim.FillRandom(9);

  // What the read must give: this screen's items from the defaults with the exchange's older
  // items converted into them; every other item as it was.
  auto want = Copy(*committed);
  auto defaults = std::make_unique<CSysData>();
  CSysDataFile file(defaults.get());
  ASSERT_EQ(file.Load(AppPaths().FolderFile("default.dma")), 1);
  const std::vector<int> ids = ScreenItemIds(10007);
  ASSERT_FALSE(ids.empty());
  auto exchange = MakeOlderImage(OlderLayout::Q091);
  exchange->m_strVersion = kQ091Level091;
  for (int id : ids) {
    // The defaults go in first, so whatever the conversion does not set keeps its default, as does
    // an item the older layout lacks.
    want->CopyItemFrom(*defaults, id);
    if (CSysItemInfo* item = exchange->GetItem(id)) {
      const Bytes b = sim.ItemBytes(id);
      // A size mismatch has to end the test here, because the copy below writes the simulator's
      // length into the item's own storage.
      ASSERT_EQ(b.size(), item->Bytes()) << id;
      std::copy(b.begin(), b.end(), item->m_data);
      exchange->ConvertItemTo(want.get(), id, item);
    }
  }
  ASSERT_EQ(ReadScreenItems(*committed, 10007), 0);
  // Comparing the whole data area also covers the items outside the screen, which must not take
  // the defaults.
  EXPECT_EQ(committed->m_dataArea, want->m_dataArea);

  // Writing loads no defaults: what goes out is the committed image in the older layout.
  sim.ClearRequests();
  // New bytes make the committed image differ from what was just read, so the match below has to
  // come from the write.
  Fill(committed->m_dataArea, 10);
  ASSERT_EQ(WriteScreenItems(*committed, 10007), 0);
  auto sent = MakeOlderImage(OlderLayout::Q091);
  sent->m_strVersion = kQ091Level091;
  for (int id : ids)
    if (CSysItemInfo* item = sent->GetItem(id)) {
      sent->ConvertItemFrom(committed.get(), id, item);
      EXPECT_EQ(sim.ItemBytes(id), ItemOf(*sent, id)) << id;
    }
}

TEST_F(ScreenTransferTest, AFailedItemStopsTheTransferAndLeavesTheCommittedImage) {
  struct Case {
    SimFault fault;
    int param;
    int result;
  } cases[] = {
      {SIM_FAULT_ERROR_ANSWER, 4, LINK_ERROR_ANSWER},
      {SIM_FAULT_WRONG_COMMAND, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    const Bytes before = committed->m_dataArea;
    sim.ClearRequests();
    sim.SetFault(14, c.fault, c.param); // item 1 takes 13 blocks; the 14th reply is item 2's
    // Item 1 arrives in full before the fault, yet the image must stay untouched: received items
    // may reach it only after the last one has come.
    EXPECT_EQ(ReadScreenItems(*committed, 10023), c.result);
    EXPECT_EQ(committed->m_dataArea, before) << "item 1 came, but the screen is not whole";
    EXPECT_EQ(SentIds(), (std::vector<int>{1, 2})) << "item 153 is not asked for";
    sim.ClearFaults();
  }
}

TEST_F(ScreenTransferTest, ADroppedLineMidWriteKeepsTheRecordsNotWritten) {
  CChangeList changes;
  changes.push_back(std::make_unique<CChangeRecord>(CChangeRecord{0, 1}));
  changes.push_back(std::make_unique<CChangeRecord>(CChangeRecord{5, 2}));
  changes.push_back(std::make_unique<CChangeRecord>(CChangeRecord{9, 1}));
  // Record (0, 1) takes three replies; the line drops instead of the fifth.
  sim.SetFault(5, SIM_FAULT_DROP_LINE);
  // Replies 1 to 3 finish record (0, 1) with items 1, 2 and 153. Reply 4 answers item 1 of record
  // (5, 2), and the fifth, for item 2, is lost. That record stays in the list although part of it
  // was written, so a later write can send it again.
  EXPECT_EQ(WriteScreenRanges(*committed, 10023, changes), LINK_LOST);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes.front()->m_first, 5);
  EXPECT_EQ(changes.back()->m_first, 9);
  EXPECT_EQ(SentIds(), (std::vector<int>{1, 2, 153, 1, 2}));
}

TEST(ScreenTransferErrorTextTest, EachFailureHasItsText) {
  TestHost host;
  host.Install();
  struct Case {
    int result;
    const char* text;
  } cases[] = {{0, ""},
               {LINK_NO_REPLY, "<31001>"},
               {LINK_LOST, "<31002>"},
               {LINK_ERROR_ANSWER, "<31016>"},
               {1, "<31009>"}};
  // EXPECT lets the loop go on after a mismatch, so Uninstall below is still reached. The host is
  // a local object and must not stay installed when the test ends.
  for (const Case& c : cases)
    EXPECT_EQ(ScreenTransferErrorText(c.result), c.text) << c.result;
  TestHost::Uninstall();
}

} // namespace
