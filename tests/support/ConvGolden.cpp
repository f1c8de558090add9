/*
 * Runs golden rows against a pair of system-data images that share one field mapper. RunRow builds
 * fresh images, applies the presets and the optional prepare step, and only then snapshots both
 * data areas, so that the later comparisons show just what SetText did. Reading back comes last
 * and sees the state the set left behind.
 */
#include "tests/support/ConvGolden.h"

#include "tests/support/NumberImages.h"

#include <cstddef>

namespace golden {

// Bytes at consecutive offsets become one-byte units: offset 4 with {7, 8} gives 7 at 4 and 8 at
// 5.
std::vector<Unit> Bytes(int item, int e, int off, std::vector<uint8_t> bytes, bool committed) {
  std::vector<Unit> units;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    units.push_back({item, e, off + static_cast<int>(i), 1, bytes[i], committed});
  return units;
}

std::vector<Unit> Join(std::initializer_list<std::vector<Unit>> parts) {
  std::vector<Unit> all;
  for (const auto& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// GoogleTest finds this overload by argument-dependent lookup and names a failing row with it.
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.name << ": \"" << r.key << "\" row " << r.row;
  if (r.text)
    *os << " text \"" << r.text << '"';
}

namespace {

// A failed ASSERT leaves only this helper, so Apply still goes on to the next unit. Widths other
// than 1 and 2 are written as double words.
void WriteUnit(CSysData& d, const Unit& u) {
  switch (u.width) {
  case 1:
    ASSERT_TRUE(d.WriteByte(u.item, u.elem, u.off, static_cast<uint8_t>(u.value)))
        << "unit outside item " << u.item;
    break;
  case 2:
    ASSERT_TRUE(d.WriteWord(u.item, u.elem, u.off, static_cast<uint16_t>(u.value)))
        << "unit outside item " << u.item;
    break;
  default:
    ASSERT_TRUE(d.WriteDword(u.item, u.elem, u.off, u.value)) << "unit outside item " << u.item;
  }
}

// The offset of a unit's first byte in the data area.
std::size_t AreaOffset(const CSysData& d, const Unit& u) {
  return static_cast<std::size_t>(d.ElementData(u.item, u.elem) + u.off - d.m_dataArea.data());
}

} // namespace

Images::Images(Start start)
    : work(std::make_unique<CSysData>()), committed(std::make_unique<CSysData>()) {
  if (start == Start::NumberingPlan) {
    numtest::StartPlan(*work);
    numtest::StartPlan(*committed);
  }
  mapper.Init(committed.get(), work.get());
}

void Images::Apply(const std::vector<Unit>& units) {
  for (const Unit& u : units)
    WriteUnit(u.committed ? *committed : *work, u);
}

// EXPECT, because ASSERT cannot be used in a function that returns a value.
uint32_t ReadUnit(const CSysData& d, const Unit& u) {
  if (u.width == 1) {
    uint8_t b = 0;
    EXPECT_TRUE(d.ReadByte(u.item, u.elem, u.off, &b));
    return b;
  }
  if (u.width == 2) {
    uint16_t w = 0;
    EXPECT_TRUE(d.ReadWord(u.item, u.elem, u.off, &w));
    return w;
  }
  uint32_t v = 0;
  EXPECT_TRUE(d.ReadDword(u.item, u.elem, u.off, &v));
  return v;
}

void RunRow(const Row& r, Start start) {
  SCOPED_TRACE(r.name);
  Images img(start);
  img.Apply(r.before);
  if (r.prepare)
    r.prepare(img.mapper);
  const std::vector<uint8_t> workBefore = img.work->m_dataArea;
  const std::vector<uint8_t> committedBefore = img.committed->m_dataArea;
  if (r.text) {
    EXPECT_EQ(img.mapper.SetText(r.key, r.row, r.text), r.setResult) << "set " << r.key;
    std::vector<uint8_t> expected = workBefore;
    // Each listed unit is checked by value, then its actual bytes are copied into the expectation:
    // width 2 at area offset 10 copies bytes 10 and 11. The comparison below therefore fails only
    // on bytes no unit names.
    for (const Unit& u : r.changed) {
      EXPECT_EQ(ReadUnit(*img.work, u), u.value)
          << "item " << u.item << " element " << u.elem << " offset " << u.off;
      const std::size_t at = AreaOffset(*img.work, u);
      for (int i = 0; i < u.width && at + i < expected.size(); ++i)
        expected[at + i] = img.work->m_dataArea[at + i];
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (expected[i] != img.work->m_dataArea[i]) {
        ADD_FAILURE() << "working image byte " << i << " changed";
        break;
      }
  }
  EXPECT_TRUE(img.committed->m_dataArea == committedBefore) << "the committed image changed";
  if (r.readBack) {
    std::string text;
    const char* key = r.readKey ? r.readKey : r.key;
    // Row 0 can be asked for explicitly, so only a negative readRow falls back to the row that was
    // set.
    const int row = r.readRow >= 0 ? r.readRow : r.row;
    EXPECT_EQ(img.mapper.GetText(key, row, text), r.getResult) << "get " << key;
    EXPECT_EQ(text, r.readBack) << "get " << key;
  }
}

} // namespace golden
