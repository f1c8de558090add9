// The field dictionary: its totals, and every name written and read back at its place.

#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

TEST(FieldDictTest, Totals) {
  const auto table = FieldDictTable();
  EXPECT_EQ(table.size(), 1012u);
  std::map<int, int> perClass;
  std::set<std::string> names;
  for (const CSysFieldInfo& f : table) {
    ++perClass[f.m_class];
    names.insert(f.m_name);
  }
  EXPECT_EQ(names.size(), 1012u);
  EXPECT_EQ(perClass[FIELD_VALUE], 916);
  EXPECT_EQ(perClass[FIELD_ARRAY], 82);
  EXPECT_EQ(perClass[FIELD_SUBRECORD], 10);
  EXPECT_EQ(perClass[FIELD_SUBARRAY], 4);
  auto d = std::make_unique<CSysData>();
  EXPECT_EQ(d->m_fieldDict.size(), 1012u);
}

// Every name begins with the record text of its item, and every item holds a named field.
TEST(FieldDictTest, NamesLieInTheirItems) {
  std::map<int, std::string> records;
  for (const SysItemDef& it : CurrentItemTable())
    records[it.id] = it.record;
  std::set<int> named;
  for (const CSysFieldInfo& f : FieldDictTable()) {
    ASSERT_TRUE(records.count(f.m_item)) << f.m_name;
    const std::string name = f.m_name;
    const std::string& rec = records[f.m_item];
    EXPECT_EQ(name.compare(0, rec.size(), rec), 0) << name;
    EXPECT_TRUE(name.size() == rec.size() || name[rec.size()] == '.') << name;
    named.insert(f.m_item);
  }
  EXPECT_EQ(named.size(), 197u);
}

TEST(FieldDictTest, SubRecordNames) {
  std::set<std::string> sub, subArray;
  for (const CSysFieldInfo& f : FieldDictTable()) {
    if (f.m_class == FIELD_SUBRECORD)
      sub.insert(f.m_name);
    if (f.m_class == FIELD_SUBARRAY)
      subArray.insert(f.m_name);
  }
  EXPECT_EQ(subArray, (std::set<std::string>{
                          "adb_clg[D_MAX_EXTPORT].m_log[5].m_ac[5]",
                          "adb_clg[D_MAX_EXTPORT].m_log[5].m_ds[24]",
                          "adb_clipcolp[D_MAX_CLIPCOLP].m_clip[40].m_dial[8]",
                          "adb_iclipcolp[D_MAX_SOPORT].m_clip[4].m_dial[8]",
                      }));
  EXPECT_EQ(sub.count("adb_huntstn[D_MAX_EXTHUNT].m_num[12].m_physino"), 1u);
  EXPECT_EQ(sub.count("adb_clipcolp[D_MAX_CLIPCOLP].m_clip[40].m_leng"), 1u);
  EXPECT_EQ(sub.count("adb_iclipcolp[D_MAX_SOPORT].m_clip[4].m_leng"), 1u);
  EXPECT_EQ(sub.count("adb_clg[D_MAX_EXTPORT].m_log[5].m_acrdc"), 1u);
}

// One line of FieldPlaces.txt: name, item, unit (w/b/d), byte offset, bits ("-" the whole
// unit, "a-b" bits a to b, "xN" an array member of N elements) and sub-record step.
struct Place {
  std::string name;
  int item = 0;
  char unit = 0;
  int offset = 0;
  int first = 0, count = 0, members = 0;
  int step = 0;
};

std::vector<Place> LoadPlaces() {
  std::ifstream in(std::string(ZB_SOURCE_DIR) + "/tests/sysdata/FieldPlaces.txt");
  std::vector<Place> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty())
      continue;
    std::istringstream s(line);
    Place p;
    std::string bits;
    s >> p.name >> p.item >> p.unit >> p.offset >> bits >> p.step;
    const int width = p.unit == 'w' ? 16 : p.unit == 'b' ? 8 : 32;
    if (bits == "-") {
      p.count = width;
    } else if (bits[0] == 'x') {
      p.members = std::stoi(bits.substr(1));
      p.count = width;
    } else {
      const auto dash = bits.find('-');
      p.first = std::stoi(bits.substr(0, dash));
      p.count = std::stoi(bits.substr(dash + 1)) - p.first + 1;
    }
    out.push_back(p);
  }
  return out;
}

TEST(FieldDictTest, DescriptorsMatchThePlaces) {
  const auto places = LoadPlaces();
  ASSERT_EQ(places.size(), 1012u);
  auto d = std::make_unique<CSysData>();
  for (const Place& p : places) {
    const CSysFieldInfo* f = d->FindField(p.name);
    ASSERT_NE(f, nullptr) << p.name;
    EXPECT_EQ(f->m_item, p.item) << p.name;
    EXPECT_EQ(f->m_offset, p.offset) << p.name;
    EXPECT_EQ(f->m_unit, p.unit == 'w' ? 2 : p.unit == 'b' ? 1 : 4) << p.name;
    EXPECT_EQ(f->m_subStep, p.step) << p.name;
    EXPECT_EQ(f->m_memberCount, p.members) << p.name;
    if (p.members == 0) {
      EXPECT_EQ(f->m_firstBit, p.first) << p.name;
      EXPECT_EQ(f->m_bitCount, p.count) << p.name;
    }
    const bool dimension = p.name.substr(0, p.name.find('.')).find('[') != std::string::npos;
    EXPECT_EQ(f->m_elemStep, dimension ? d->GetItem(p.item)->m_size : 0) << p.name;
  }
}

// The sub-record count is the number in the sub-record's brackets.
int SubCount(const std::string& name) {
  const auto rec = name.find('.');
  const auto open = name.find('[', rec);
  const auto dot = name.find('.', rec + 1);
  if (open == std::string::npos || dot == std::string::npos || open > dot)
    return 0;
  return std::stoi(name.substr(open + 1));
}

class FieldWriteTest : public ::testing::Test {
protected:
  void SetUp() override { places = LoadPlaces(); }

  // Byte offset in the data area of the unit of p for element i, sub-record j, member k.
  size_t At(const Place& p, int i, int j, int k) const {
    const CSysItemInfo* it = d->GetItem(p.item);
    const size_t item = static_cast<size_t>(it->m_data - d->m_dataArea.data());
    const int width = p.unit == 'w' ? 2 : p.unit == 'b' ? 1 : 4;
    return item + static_cast<size_t>(i) * it->m_size + p.offset + j * p.step + k * width;
  }

  // Writes v through the accessor of p's class and returns what reading it back gives.
  int WriteRead(const Place& p, int i, int j, int k, int v) {
    const bool sub = p.step != 0;
    int r = -1;
    if (p.members == 0 && !sub) {
      EXPECT_EQ(d->SetValue(p.name, i, v), 1) << p.name;
      EXPECT_EQ(d->GetValue(p.name, i, &r), 1) << p.name;
    } else if (p.members == 0) {
      EXPECT_EQ(d->SetValue2(p.name, i, j, v), 1) << p.name;
      EXPECT_EQ(d->GetValue2(p.name, i, j, &r), 1) << p.name;
    } else if (!sub) {
      EXPECT_EQ(d->SetValue2(p.name, i, k, v), 1) << p.name;
      EXPECT_EQ(d->GetValue2(p.name, i, k, &r), 1) << p.name;
    } else {
      EXPECT_EQ(d->SetValue3(p.name, i, j, k, v), 1) << p.name;
      EXPECT_EQ(d->GetValue3(p.name, i, j, k, &r), 1) << p.name;
    }
    return r;
  }

  // Index combinations: first and last element, sub-record and member element.
  std::vector<std::array<int, 3>> Indices(const Place& p) const {
    const bool dimension = p.name.substr(0, p.name.find('.')).find('[') != std::string::npos;
    const int lastI = dimension ? d->GetItem(p.item)->m_count - 1 : 0;
    const int lastJ = p.step ? SubCount(p.name) - 1 : 0;
    const int lastK = p.members ? p.members - 1 : 0;
    std::vector<std::array<int, 3>> out;
    for (int i : {0, lastI})
      for (int j : {0, lastJ})
        for (int k : {0, lastK})
          out.push_back({i, j, k});
    return out;
  }

  std::vector<Place> places;
  std::unique_ptr<CSysData> d = std::make_unique<CSysData>();
};

// Every name, at its first and last indices, written with a bit pattern into a clear image and
// with the inverse into a set image: exactly its bits change, little-endian, at its place.
TEST_F(FieldWriteTest, EveryFieldLandsAtItsPlace) {
  ASSERT_EQ(places.size(), 1012u);
  for (uint8_t background : {uint8_t{0x00}, uint8_t{0xFF}}) {
    std::fill(d->m_dataArea.begin(), d->m_dataArea.end(), background);
    std::vector<uint8_t> expected = d->m_dataArea;
    for (const Place& p : places) {
      const int width = p.unit == 'w' ? 2 : p.unit == 'b' ? 1 : 4;
      const uint32_t mask = p.count == 32 ? 0xFFFFFFFFu : ((1u << p.count) - 1u);
      const uint32_t pattern = background ? 0x3A5C96A5u : 0xC5A3695Au;
      for (const auto& [i, j, k] : Indices(p)) {
        const size_t at = At(p, i, j, k);
        const int got = WriteRead(p, i, j, k, static_cast<int>(pattern));
        EXPECT_EQ(static_cast<uint32_t>(got), pattern & mask) << p.name;
        // What the unit must now hold, byte by byte, least significant first.
        uint32_t unit = 0;
        for (int b = 0; b < width; ++b)
          unit |= static_cast<uint32_t>(expected[at + b]) << (8 * b);
        unit = (unit & ~(mask << p.first)) | ((pattern & mask) << p.first);
        for (int b = 0; b < width; ++b)
          expected[at + b] = static_cast<uint8_t>(unit >> (8 * b));
        ASSERT_TRUE(d->m_dataArea == expected) << p.name << " i=" << i << " j=" << j << " k=" << k;
        // Put the background back for the next field.
        for (int b = 0; b < width; ++b)
          expected[at + b] = d->m_dataArea[at + b] = background;
      }
    }
  }
}

// Array members copied whole: exactly n bytes in memory order from the member's start.
TEST_F(FieldWriteTest, ArrayMembersCopyTheirBytes) {
  int arrays = 0;
  for (const Place& p : places) {
    if (p.members == 0)
      continue;
    ++arrays;
    for (const auto& [i, j, k] : Indices(p)) {
      if (k != 0)
        continue;
      std::vector<uint8_t> in(p.members), out(p.members + 1, 0xEE);
      for (int n = 0; n < p.members; ++n)
        in[n] = static_cast<uint8_t>(n * 13 + i + j + 1);
      std::fill(d->m_dataArea.begin(), d->m_dataArea.end(), 0);
      if (p.step == 0) {
        ASSERT_EQ(d->SetBytes(p.name, i, in.data()), 1) << p.name;
        ASSERT_EQ(d->GetBytes(p.name, i, out.data()), 1) << p.name;
      } else {
        ASSERT_EQ(d->SetBytes2(p.name, i, j, in.data()), 1) << p.name;
        ASSERT_EQ(d->GetBytes2(p.name, i, j, out.data()), 1) << p.name;
      }
      const size_t at = At(p, i, j, 0);
      std::vector<uint8_t> expected(d->m_dataArea.size(), 0);
      std::copy(in.begin(), in.end(), expected.begin() + at);
      ASSERT_TRUE(d->m_dataArea == expected) << p.name;
      EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin())) << p.name;
      EXPECT_EQ(out[p.members], 0xEE) << p.name; // nothing past n bytes
    }
  }
  EXPECT_EQ(arrays, 86);
}

} // namespace
