// Older-layout images over the exchange link, against the simulated exchange serving that
// layout on a pseudo-terminal; and the simulator seeded from a system data file.

#include "link/LinkTypes.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataOlder.h"
#include "tests/support/TempFolder.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

using zbtest::TempFolder;

namespace {

using Bytes = std::vector<uint8_t>;

// Moves items between a current image and the simulated exchange through an older image. The
// simulator and the older image must be given the same version, after which ReadItem converts what
// arrives into the target and WriteItem and WriteRange convert the target's data before sending
// it. The expected bytes are mostly built with the same conversion calls on separate images, so
// these tests check the transfer around the conversion. The simulator's list of requests shows
// what was asked for and how much.
void Fill(std::vector<uint8_t>& v, unsigned seed) {
  std::mt19937 rng(seed);
  for (uint8_t& b : v)
    b = static_cast<uint8_t>(rng());
}

Bytes ItemOf(const CSysDataImage& img, int id) {
  const CSysItemInfo* it = img.GetItem(id);
  return Bytes(it->m_data, it->m_data + it->Bytes());
}

// Joins the items in the order of ItemIds, so the comparison covers item data and not whatever
// else the data area may hold.
Bytes Items(const CSysData& d) {
  Bytes out;
  for (int id : d.ItemIds()) {
    const Bytes b = ItemOf(d, id);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

struct LayoutCase {
  const char* version;
  OlderLayout layout;
};
// GoogleTest finds this function by argument type and prints the version for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.version; }

class OlderLinkTest : public SimFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
  void SetUp() override {
    // The base fixture comes first, since the link and the simulator are used right after it.
    SimFixture::SetUp();
    ASSERT_NE(Link(), nullptr);
    Fill(target->m_dataArea, 31); // the defaults loaded before
    sim.SetVersion(GetParam().version);
    sim.FillRandom(32);
    old = MakeOlderImage(GetParam().layout);
    // MakeOlderImage leaves the version empty, and the language rule depends on it.
    old->m_strVersion = GetParam().version;
  }
  std::set<int> RequestedIds() {
    std::set<int> ids;
    // Bytes 4 and 5 of a request hold the item id, high byte first. An item read in several blocks
    // appears once in the set.
    for (const Bytes& f : sim.Requests())
      ids.insert(f[4] << 8 | f[5]);
    sim.ClearRequests();
    return ids;
  }

  std::unique_ptr<CSysData> target = std::make_unique<CSysData>();
  std::unique_ptr<CSysDataOlder> old;
};

TEST_P(OlderLinkTest, ReadingAllItemsConvertsIntoTheCurrentImage) {
  // What the read must give: the defaults with every item of the exchange converted into them.
  auto want = std::make_unique<CSysData>();
  std::copy(target->m_dataArea.begin(), target->m_dataArea.end(), want->m_dataArea.begin());
  auto exchange = MakeOlderImage(GetParam().layout);
  exchange->m_strVersion = GetParam().version;
  for (int id : exchange->ItemIds()) {
    const Bytes b = sim.ItemBytes(id);
    // The sizes must agree before the copy below, which would otherwise run past the item's
    // storage or leave part of it unfilled.
    ASSERT_EQ(b.size(), exchange->GetItem(id)->Bytes()) << id;
    std::copy(b.begin(), b.end(), exchange->GetItem(id)->m_data);
    exchange->ConvertItemTo(want.get(), id, exchange->GetItem(id));
  }
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(old->ReadItem(target.get(), ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(Items(*target), Items(*want));
  // Only the items of the older layout were asked for.
  const auto ids = old->ItemIds();
  // Ids from 1 to 249 without an item in this layout returned 0 above, and none of them may appear
  // here.
  EXPECT_EQ(RequestedIds(), std::set<int>(ids.begin(), ids.end()));
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_P(OlderLinkTest, WritingAllItemsSendsTheOlderLayout) {
  Fill(target->m_dataArea, 33);
  const Bytes committed = target->m_dataArea;
  auto want = MakeOlderImage(GetParam().layout); // a fresh image, as the writer's
  want->m_strVersion = GetParam().version;
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(old->WriteItem(target.get(), ADDR_LOCAL, id, nullptr), 0) << id;
  for (int id : want->ItemIds()) {
    // The new image is zero-filled, so bits that a rule does not carry are expected as zeros and
    // not as the random data the simulator held before.
    want->ConvertItemFrom(target.get(), id, want->GetItem(id));
    EXPECT_EQ(sim.ItemBytes(id), ItemOf(*want, id)) << id;
  }
  EXPECT_EQ(target->m_dataArea, committed);
}

INSTANTIATE_TEST_SUITE_P(Layouts, OlderLinkTest,
                         ::testing::Values(LayoutCase{"Q101ZB470  /0.90", OlderLayout::Q101},
                                           LayoutCase{"Q091ZB470  /0.90", OlderLayout::Q091},
                                           LayoutCase{"Q071ZB470  /0.90", OlderLayout::Q071}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           // The test name may hold letters, digits and underscores, so the spaces
                           // and the slash of the version text have to be cut off.
                           return std::string(info.param.version, 4); // "Q101"
                         });

class OlderLinkRulesTest : public SimFixture {
protected:
  void SetUp() override {
    SimFixture::SetUp();
    ASSERT_NE(Link(), nullptr);
    Fill(target->m_dataArea, 41);
  }
  std::unique_ptr<CSysData> target = std::make_unique<CSysData>();
};

TEST_F(OlderLinkRulesTest, Q301Below028ExchangesTheLanguageBothWays) {
  const char* version = "Q301ZB470  /0.27";
  sim.SetVersion(version);
  Bytes sysopt(18, 0);
  // Byte 7 is the high byte of the little-endian word, so its bit 3 is bit 11 and the word is
  // 0x0800.
  sysopt[7] = 1 << 3; // language 1 in bits 11-14 of the word at bytes 6-7
  sim.SetItemBytes(21, sysopt);
  auto old = MakeOlderImage(OlderLayout::Q071);
  old->m_strVersion = version;
  ASSERT_EQ(old->ReadItem(target.get(), ADDR_LOCAL, 21, nullptr), 0);
  uint16_t w = 0;
  ASSERT_TRUE(target->ReadWord(21, 0, 6, &w));
  EXPECT_EQ((w >> 11) & 0xF, 2);
  // Written back, the exchange receives its own value; the committed image keeps 2.
  sim.SetItemBytes(21, Bytes(18, 0));
  ASSERT_EQ(old->WriteItem(target.get(), ADDR_LOCAL, 21, nullptr), 0);
  EXPECT_EQ(sim.ItemBytes(21), sysopt);
  ASSERT_TRUE(target->ReadWord(21, 0, 6, &w));
  EXPECT_EQ((w >> 11) & 0xF, 2);
}

TEST_F(OlderLinkRulesTest, FailedBlockLeavesTheTargetsItemAsItWas) {
  sim.SetVersion("Q091ZB470  /0.50");
  sim.FillRandom(42);
  auto old = MakeOlderImage(OlderLayout::Q091);
  const Bytes before = ItemOf(*target, 1);
  sim.SetFault(2, SIM_FAULT_WRONG_LENGTH); // item 1 is read in 13 blocks
  EXPECT_EQ(old->ReadItem(target.get(), ADDR_LOCAL, 1, nullptr), 1);
  // The target may change only once the whole item has arrived, or it would hold a mixture of old
  // and new data.
  EXPECT_EQ(ItemOf(*target, 1), before);
  // The lock on the link has to be released on the failing path as well.
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(OlderLinkRulesTest, RangesConvertTheWholeItemAndSendTheirElements) {
  sim.SetVersion("Q091ZB470  /0.50");
  auto old = MakeOlderImage(OlderLayout::Q091);
  // Item 84 (three elements of 4 words), elements 1 and 2: one request of 8 words.
  sim.ClearRequests();
  ASSERT_EQ(old->WriteRange(target.get(), ADDR_LOCAL, 84, 1, 2, nullptr), 0);
  auto want = MakeOlderImage(OlderLayout::Q091);
  want->ConvertItemFrom(target.get(), 84, want->GetItem(84));
  ASSERT_EQ(sim.RequestCount(), 1u);
  const Bytes req = sim.Requests()[0];
  // Bytes 6-7 hold the first element and bytes 8-9 the length in words: 2 elements of 4 words give
  // 8.
  EXPECT_EQ(req[6] << 8 | req[7], 1);
  EXPECT_EQ(req[8] << 8 | req[9], 8);
  EXPECT_EQ(old->GetItem(84)->Bytes(), 24u);
  const Bytes sent = sim.ItemBytes(84), converted = ItemOf(*want, 84);
  // Element 0 was not sent, so the comparison starts at byte 8, where element 1 begins.
  EXPECT_EQ(Bytes(sent.begin() + 8, sent.end()), Bytes(converted.begin() + 8, converted.end()));
  // Trunk ports 5 to 8 of a six-port layout: only ports 5 and 6 go; 7 and 8 send nothing.
  sim.ClearRequests();
  ASSERT_EQ(old->WriteRange(target.get(), ADDR_LOCAL, 35, 4, 4, nullptr), 0);
  ASSERT_EQ(sim.RequestCount(), 1u);
  // The four ports asked for are cut to the two that exist, 2 times 8 words.
  EXPECT_EQ(sim.Requests()[0][8] << 8 | sim.Requests()[0][9], 16);
  sim.ClearRequests();
  // Element 6 is already past the last port, which counts as success with nothing to do.
  EXPECT_EQ(old->WriteRange(target.get(), ADDR_LOCAL, 35, 6, 2, nullptr), 0);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

TEST_F(OlderLinkRulesTest, SimulatorSeedsFromASystemDataFile) {
  TempFolder tmp;
  const std::string path = tmp.file("seed.DMA");
  CSysDataFile f(target.get());
  ASSERT_EQ(f.Save(path), 1);
  ASSERT_EQ(sim.LoadDma(path), 0);
  auto read = std::make_unique<CSysData>();
  // The image is read in its own layout, so it is passed no target to convert into.
  for (int id : target->ItemIds())
    ASSERT_EQ(read->ReadItem(nullptr, ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(Items(*read), Items(*target));

  // Served in an older layout, the file's data arrives converted.
  sim.SetVersion("Q091ZB470  /0.50");
  const Bytes trunks = ItemOf(*target, 35);
  // The version set after loading decides the layout served: item 35 shrinks from 128 to 96 bytes
  // and item 137 is gone.
  EXPECT_EQ(sim.ItemBytes(35), Bytes(trunks.begin(), trunks.begin() + 96));
  EXPECT_TRUE(sim.ItemBytes(137).empty());
  // A missing file and a file with wrong content give different results, 2 and -1.
  EXPECT_EQ(sim.LoadDma(tmp.file("missing.DMA")), 2);
  EXPECT_EQ(sim.LoadDma(tmp.write("bad.DMA", "not a system data file")), -1);
}

} // namespace
