// ARS route plans through the field mapper: the form unpacks item 17 into the mapper's scratch
// table when it opens, the cells read that table and the setters keep it and the working image in
// step; the screen's check refuses plans that are half filled or have gaps.

#include "tests/support/ConvGolden.h"

#include "sysdata/SysData.h"

namespace {

using namespace golden;

constexpr int kArsPlans = 17;

// A choice's byte: bit 7 in use, bits 4-6 trunk group - 1, bits 0-2 modification table - 1.
constexpr uint8_t Choice(int trunkGroup, int modTable) {
  return static_cast<uint8_t>(0x80 | ((trunkGroup - 1) << 4) | (modTable - 1));
}

void Unpack(CFieldMapper& m) {
  m.UnpackArsPlans();
}
// Choice 2 of plan 0 holds a trunk group but no table (only the scratch table can say so).
void UnpackHalfChoice2(CFieldMapper& m) {
  m.UnpackArsPlans();
  m.m_arsPlans[0][1] = {1, 0};
}
void UnpackHalfChoice1(CFieldMapper& m) {
  m.UnpackArsPlans();
  m.m_arsPlans[0][0] = {2, 0};
}
// Plan 31 gets trunk group 4 in choice 3 first.
void UnpackThenTrunk3(CFieldMapper& m) {
  m.UnpackArsPlans();
  m.SetText("arsplan.trgpr3", 31, "4");
}

const Row kRoutePlansRows[] = {
    {.name = "the cells show the unpacked choice",
     .before = {W(kArsPlans, 0, 0, Choice(2, 3))},
     .prepare = Unpack,
     .key = "arsplan.trgpr1",
     .row = 0,
     .readBack = "2"},
    {.name = "the table of the unpacked choice",
     .before = {W(kArsPlans, 0, 0, Choice(2, 3))},
     .prepare = Unpack,
     .key = "arsplan.modpr1",
     .row = 0,
     .readBack = "3"},
    {.name = "the cells read the scratch table, not the image",
     .before = {W(kArsPlans, 5, 2, Choice(4, 8))},
     .key = "arsplan.trgpr3",
     .row = 5,
     .readBack = "0"},
    {.name = "a half-filled choice reports 170 in its table cell",
     .prepare = UnpackHalfChoice1,
     .key = "arsplan.modpr1",
     .row = 0,
     .readBack = "",
     .getResult = 20170},
    {.name = "a trunk group after an empty choice is refused and not stored",
     .prepare = Unpack,
     .key = "arsplan.trgpr2",
     .row = 0,
     .text = "1",
     .setResult = 20171,
     .readBack = "0"},
    {.name = "a table after an empty choice is stored with 171",
     .prepare = Unpack,
     .key = "arsplan.modpr2",
     .row = 0,
     .text = "3",
     .setResult = 20171,
     .changed = {W(kArsPlans, 0, 1, 0x02)},
     .readBack = "3",
     .getResult = 20170},
    {.name = "choice 1 may change while choice 2 is half filled",
     .prepare = UnpackHalfChoice2,
     .key = "arsplan.trgpr1",
     .row = 0,
     .text = "2",
     .changed = {W(kArsPlans, 0, 0, 0x10)},
     .readBack = "2"},
    {.name = "choice 1 cannot be emptied while choice 2 is complete",
     .before = {W(kArsPlans, 0, 0, Choice(2, 3)), W(kArsPlans, 0, 1, Choice(1, 1))},
     .prepare = Unpack,
     .key = "arsplan.trgpr1",
     .row = 0,
     .text = "0",
     .setResult = 20171,
     .readBack = "2"},
    {.name = "trunk group 0 clears the in-use bit and the table; bit 3 stays",
     .before = {W(kArsPlans, 0, 0, Choice(2, 3) | 0x08)},
     .prepare = Unpack,
     .key = "arsplan.trgpr1",
     .row = 0,
     .text = "0",
     .changed = {W(kArsPlans, 0, 0, 0x08)},
     .readBack = "0"},
    {.name = "after trunk group 0 the table cell is empty",
     .before = {W(kArsPlans, 0, 0, Choice(2, 3))},
     .prepare = Unpack,
     .key = "arsplan.trgpr1",
     .row = 0,
     .text = "0",
     .changed = {W(kArsPlans, 0, 0, 0x00)},
     .readBack = "",
     .readKey = "arsplan.modpr1"},
    {.name = "choice 3 completed by its table",
     .before = {W(kArsPlans, 31, 0, Choice(2, 3)), W(kArsPlans, 31, 1, Choice(1, 1))},
     .prepare = UnpackThenTrunk3,
     .key = "arsplan.modpr3",
     .row = 31,
     .text = "8",
     .changed = {W(kArsPlans, 31, 2, Choice(4, 8))},
     .readBack = "8"},
    {.name = "an emptied table leaves the choice half filled",
     .before = {W(kArsPlans, 0, 0, Choice(2, 3))},
     .prepare = Unpack,
     .key = "arsplan.modpr1",
     .row = 0,
     .text = "",
     .changed = {W(kArsPlans, 0, 0, 0x10)},
     .readBack = "",
     .getResult = 20170},
    // A choice not in use that still holds fields (unpacked as empty): a set writes the in-use
    // bit and its own field and leaves the other field as it lies.
    {.name = "a trunk group keeps the table field of a choice not in use",
     .before = {W(kArsPlans, 3, 0, 0x13)},
     .prepare = Unpack,
     .key = "arsplan.trgpr1",
     .row = 3,
     .text = "2",
     .changed = {W(kArsPlans, 3, 0, 0x13)},
     .readBack = "2"},
    {.name = "a table keeps the trunk-group field of a choice not in use",
     .before = {W(kArsPlans, 3, 0, 0x13)},
     .prepare = Unpack,
     .key = "arsplan.modpr1",
     .row = 3,
     .text = "5",
     .changed = {W(kArsPlans, 3, 0, 0x14)},
     .readBack = "5",
     .getResult = 20170},
    {.name = "trunk group 5 is refused",
     .prepare = Unpack,
     .key = "arsplan.trgpr1",
     .row = 0,
     .text = "5",
     .setResult = 20099,
     .readBack = "0"},
    {.name = "two characters are refused",
     .prepare = Unpack,
     .key = "arsplan.trgpr1",
     .row = 0,
     .text = "12",
     .setResult = 21002,
     .readBack = "0"},
    {.name = "table 9 is refused",
     .prepare = Unpack,
     .key = "arsplan.modpr1",
     .row = 0,
     .text = "9",
     .setResult = 20099,
     .readBack = ""},
    {.name = "a table of two characters is refused",
     .prepare = Unpack,
     .key = "arsplan.modpr1",
     .row = 0,
     .text = "10",
     .setResult = 21002,
     .readBack = ""},
    {.name = "plan 32 does not exist",
     .prepare = Unpack,
     .key = "arsplan.trgpr1",
     .row = 32,
     .text = "1",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20099},
    {.name = "choice 4 does not exist",
     .prepare = Unpack,
     .key = "arsplan.trgpr4",
     .row = 0,
     .text = "1",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20099},
    {.name = "choice 0 does not exist",
     .prepare = Unpack,
     .key = "arsplan.modpr0",
     .row = 0,
     .text = "1",
     .setResult = 20099,
     .readBack = "",
     .getResult = 20099},
};

} // namespace

ZB_GOLDEN_TABLE(RoutePlansGolden, kRoutePlansRows);

namespace {

struct PlanCase {
  const char* name;
  CFieldMapper::ArsPlanPair choices[3];
  int code;
};

} // namespace

// The screen's check of all plans.
TEST(RoutePlansCheck, RefusesHalfFilledChoicesAndGaps) {
  const PlanCase cases[] = {
      {"choice 1 only", {{2, 3}, {0, 0}, {0, 0}}, 0},
      {"all three", {{2, 3}, {1, 1}, {4, 8}}, 0},
      {"choice 1 without a table", {{2, 0}, {0, 0}, {0, 0}}, 170},
      {"choice 1 with a table only", {{0, 5}, {0, 0}, {0, 0}}, 170},
      {"choice 2 after an empty choice 1", {{0, 0}, {1, 1}, {0, 0}}, 171},
      {"choice 3 after an empty choice 2", {{2, 3}, {0, 0}, {1, 1}}, 171},
      {"a half choice 3 after an empty choice 2", {{2, 3}, {0, 0}, {1, 0}}, 170},
      {"nothing", {{0, 0}, {0, 0}, {0, 0}}, 0},
  };
  for (const PlanCase& c : cases) {
    for (int plan : {0, 31}) {
      CSysData committed, working;
      CFieldMapper m;
      m.Init(&committed, &working);
      for (int k = 0; k < 3; ++k)
        m.m_arsPlans[plan][k] = c.choices[k];
      EXPECT_EQ(m.CheckArsPlans(), c.code) << c.name << ", plan " << plan;
    }
  }
}

// A stored trunk group above 4 leaves only its own choice empty: every other choice of the plan
// and every later plan is unpacked, the result is still 5, and the image keeps the bytes.
TEST(RoutePlansUnpack, LeavesOnlyAChoiceWithATrunkGroupAboveFourEmpty) {
  CSysData committed, working;
  working.WriteByte(kArsPlans, 0, 0, Choice(2, 3));
  working.WriteByte(kArsPlans, 1, 0, Choice(1, 1));
  working.WriteByte(kArsPlans, 1, 1, Choice(6, 2));
  working.WriteByte(kArsPlans, 1, 2, Choice(1, 4));
  working.WriteByte(kArsPlans, 2, 0, Choice(3, 3));
  working.WriteByte(kArsPlans, 31, 2, Choice(4, 8));
  CFieldMapper m;
  m.Init(&committed, &working);
  m.m_arsPlans[5][0] = {4, 4};
  EXPECT_EQ(m.UnpackArsPlans(), 5);
  EXPECT_EQ(m.m_arsPlans[0][0].trunkGroup, 2);
  EXPECT_EQ(m.m_arsPlans[0][0].modTable, 3);
  EXPECT_EQ(m.m_arsPlans[1][0].trunkGroup, 1);
  EXPECT_EQ(m.m_arsPlans[1][1].trunkGroup, 0) << "the choice above 4 stays empty";
  EXPECT_EQ(m.m_arsPlans[1][1].modTable, 0);
  EXPECT_EQ(m.m_arsPlans[1][2].trunkGroup, 1) << "a later choice of the same plan";
  EXPECT_EQ(m.m_arsPlans[1][2].modTable, 4);
  EXPECT_EQ(m.m_arsPlans[2][0].trunkGroup, 3) << "a later plan";
  EXPECT_EQ(m.m_arsPlans[31][2].modTable, 8);
  EXPECT_EQ(m.m_arsPlans[5][0].trunkGroup, 0) << "the table is cleared before unpacking";
  uint8_t b = 0;
  ASSERT_TRUE(working.ReadByte(kArsPlans, 1, 1, &b));
  EXPECT_EQ(b, Choice(6, 2)) << "unpacking leaves the image as it is";
  // The check sees the plans the user sees: plan 1 has a gap before its third choice.
  EXPECT_EQ(m.CheckArsPlans(), 171);

  working.WriteByte(kArsPlans, 1, 1, Choice(4, 2));
  EXPECT_EQ(m.UnpackArsPlans(), 0);
  EXPECT_EQ(m.m_arsPlans[1][1].trunkGroup, 4);
}
