// The plain parts of Load and Save: the layout by software version, the progress total, the
// connected-time text.
#include "app/core/TransferPlan.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An image with a hand-made item table.
class TableImage : public CSysDataImage {
public:
  int ReadItem(CSysData*, int, int, CProgressStep*) override { return 0; }
  int WriteRange(CSysData*, int, int, int, int, CProgressStep*) override { return 0; }
  int WriteItem(CSysData*, int, int, CProgressStep*) override { return 0; }
  void Add(int id, int size, int count) {
    m_store.emplace_back(static_cast<size_t>(size) * count);
    m_itemMap.emplace(id, CSysItemInfo(size, count, m_store.back().data(), 2));
  }
  std::vector<std::vector<uint8_t>> m_store;
};

TEST(TransferPlanTest, LayoutByVersion) {
  struct Case {
    const char* version;
    TransferLayout expected;
    OlderLayout layout;
  } cases[] = {
      {"Q301ZB470  /1.00", TransferLayout::Current, {}},
      {"Q999ZB470  /2.15", TransferLayout::Current, {}},
      {"Q151ZB470  /0.99", TransferLayout::Older, OlderLayout::Q101},
      {"Q101ZB470  /0.10", TransferLayout::Older, OlderLayout::Q101},
      {"Q161ZB470  /0.10", TransferLayout::Older, OlderLayout::Q101},
      {"Q071ZB470  /0.50", TransferLayout::Older, OlderLayout::Q071},
      {"Q081ZB470  /0.50", TransferLayout::Older, OlderLayout::Q071},
      {"Q301ZB470  /0.27", TransferLayout::Older, OlderLayout::Q071},
      {"Q091ZB470  /0.01", TransferLayout::Older, OlderLayout::Q091},
      {"Q999ZB470  /0.99", TransferLayout::Unsupported, {}},
      {"Q301ZB470  /x.yz", TransferLayout::Older, OlderLayout::Q071}, // not a number: 0
  };
  for (const Case& c : cases) {
    OlderLayout layout = OlderLayout::Q091;
    TransferLayout got = ChooseTransferLayout(c.version, &layout);
    EXPECT_EQ(got, c.expected) << c.version;
    if (c.expected == TransferLayout::Older) {
      EXPECT_EQ(layout, c.layout) << c.version;
    }
  }
  EXPECT_EQ(VersionNumberHundredths("Q301ZB470  /1.00"), 100);
  EXPECT_EQ(VersionNumberHundredths("1.0"), -1);
}

TEST(TransferPlanTest, ProgressTotalCountsOneStepPerBlock) {
  struct Case {
    int id, size, count;
    int load, save;
  } cases[] = {
      {10, 2, 600, 2, 2},   // 500 and 100 elements
      {20, 30, 40, 2, 2},   // 33 records of 15 words fit in 500 words, then 7
      {1, 30, 40, 2, 20},   // items 1 and 2 go two elements a block only in a save
      {2, 4, 3, 1, 2},      //
      {0, 2, 1, 1, 1},      // id 0 counts when the image has it
      {249, 1000, 1, 1, 1}, // a record larger than a block still is one block
      {250, 2, 10, 0, 0},   // beyond the last step id
  };
  for (const Case& c : cases) {
    TableImage image;
    image.Add(c.id, c.size, c.count);
    EXPECT_EQ(TransferProgressTotal(image, false), c.load) << c.id;
    EXPECT_EQ(TransferProgressTotal(image, true), c.save) << c.id;
  }
  // The whole current layout: a save makes more blocks than a load (items 1 and 2).
  CSysData data;
  EXPECT_GT(TransferProgressTotal(data, true), TransferProgressTotal(data, false));
}

TEST(TransferPlanTest, ConnectedTimeWrapsAtADay) {
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"},
               {3661, "01:01:01"},
               {25 * 3600, "01:00:00"},
               {24 * 3600 - 1, "23:59:59"},
               {-5, "00:00:00"}};
  for (const Case& c : cases)
    EXPECT_EQ(FormatConnectedTime(c.seconds), c.text) << c.seconds;
}

} // namespace
