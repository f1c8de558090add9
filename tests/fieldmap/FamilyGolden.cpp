// The runner of the converter families' golden tables.

#include "tests/fieldmap/FamilyGolden.h"

#include "tests/fieldmap/NumberImages.h"

#include <string>

namespace fgold {

namespace {

void WriteUnit(CSysData& d, const Unit& u) {
  switch (u.width) {
  case 1:
    ASSERT_TRUE(d.WriteByte(u.item, u.elem, u.off, static_cast<uint8_t>(u.value)));
    break;
  case 2:
    ASSERT_TRUE(d.WriteWord(u.item, u.elem, u.off, static_cast<uint16_t>(u.value)));
    break;
  default:
    ASSERT_TRUE(d.WriteDword(u.item, u.elem, u.off, u.value));
  }
}

// The offset of a unit's first byte in the data area.
std::size_t AreaOffset(const CSysData& d, const Unit& u) {
  return static_cast<std::size_t>(d.ElementData(u.item, u.elem) + u.off - d.m_dataArea.data());
}

} // namespace

std::vector<Unit> Station(int item, int index, int p, const char* own) {
  const uint16_t w = numtest::StationWord(p, own);
  return {C16(item, index, 0, w), W16(item, index, 0, w)};
}

std::vector<Unit> Bytes(int item, int e, int off, std::vector<uint8_t> bytes) {
  std::vector<Unit> out;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    out.push_back(W8(item, e, off + static_cast<int>(i), bytes[i]));
  return out;
}

std::vector<Unit> Join(std::initializer_list<std::vector<Unit>> parts) {
  std::vector<Unit> out;
  for (const auto& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

void PrintTo(const Row& r, std::ostream* os) {
  *os << r.name;
}

Images::Images() : work(std::make_unique<CSysData>()), committed(std::make_unique<CSysData>()) {
  numtest::StartPlan(*work);
  numtest::StartPlan(*committed);
  mapper.Init(committed.get(), work.get());
}

void Images::Apply(const std::vector<Unit>& units) {
  for (const Unit& u : units)
    WriteUnit(u.committed ? *committed : *work, u);
}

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

void RunRow(const Row& r) {
  SCOPED_TRACE(r.name);
  Images img;
  img.Apply(r.before);
  const std::vector<uint8_t> workBefore = img.work->m_dataArea;
  const std::vector<uint8_t> committedBefore = img.committed->m_dataArea;
  if (r.text) {
    EXPECT_EQ(img.mapper.SetText(r.key, r.row, r.text), r.setResult) << "set " << r.key;
    std::vector<uint8_t> expected = workBefore;
    if (r.setResult == 0) {
      for (const Unit& u : r.after) {
        EXPECT_EQ(ReadUnit(*img.work, u), u.value)
            << "item " << u.item << " element " << u.elem << " offset " << u.off;
        const std::size_t at = AreaOffset(*img.work, u);
        for (int i = 0; i < u.width; ++i)
          expected[at + i] = img.work->m_dataArea[at + i];
      }
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (expected[i] != img.work->m_dataArea[i]) {
        ADD_FAILURE() << "working image byte " << i << " changed";
        break;
      }
  }
  EXPECT_TRUE(img.committed->m_dataArea == committedBefore) << "committed image changed";
  if (r.readBack) {
    std::string text;
    const char* key = r.readKey ? r.readKey : r.key;
    const int row = r.readRow >= 0 ? r.readRow : r.row;
    EXPECT_EQ(img.mapper.GetText(key, row, text), r.getResult) << "get " << key;
    EXPECT_EQ(text, r.readBack) << "get " << key;
  }
}

} // namespace fgold
