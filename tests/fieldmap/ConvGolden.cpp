/*
 * Runs a golden row against a new mapper on two images of its own: the starting units are written
 * in raw, the optional text is set, and the working image is compared with the one before. Each
 * changed unit must hold its value, every other byte must be as it was, and the committed image
 * must not change at all. The read follows on the same mapper, so it sees what the set left
 * behind. Poke, Peek and the comparison share one way of turning a unit into a byte position.
 */
#include "ConvGolden.h"

#include "sysdata/SysData.h"

#include <cstddef>
#include <memory>
#include <set>

namespace golden {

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

void PrintTo(const Row& r, std::ostream* os) {
  *os << r.name << ": \"" << r.key << "\" row " << r.row;
  if (r.text)
    *os << " text \"" << r.text << '"';
}

namespace {

// Absolute position of a unit in an image's data area; -1 when the unit lies outside its element.
long Position(const CSysData& image, const Unit& u) {
  const uint8_t* el = image.ElementData(u.item, u.elem);
  uint8_t probe = 0;
  // Tests the unit's last byte, so a word that starts inside the element but ends outside it is
  // refused too.
  if (!el || !image.ReadByte(u.item, u.elem, u.off + u.width - 1, &probe))
    return -1;
  return static_cast<long>(el - image.m_dataArea.data()) + u.off;
}

void Poke(CSysData& image, const Unit& u) {
  const long pos = Position(image, u);
  ASSERT_GE(pos, 0) << "unit outside item " << u.item;
  // Low byte first: 0x0108 is stored as 08 01.
  for (int i = 0; i < u.width; ++i)
    image.m_dataArea[pos + i] = static_cast<uint8_t>(u.value >> (8 * i));
}

uint32_t Peek(const CSysData& image, const Unit& u) {
  const long pos = Position(image, u);
  uint32_t v = 0;
  for (int i = 0; pos >= 0 && i < u.width; ++i)
    v |= static_cast<uint32_t>(image.m_dataArea[pos + i]) << (8 * i);
  return v;
}

} // namespace

void RunRow(const Row& r) {
  auto committed = std::make_unique<CSysData>();
  auto working = std::make_unique<CSysData>();
  for (const Unit& u : r.before)
    Poke(u.committed ? *committed : *working, u);
  CFieldMapper mapper;
  mapper.Init(committed.get(), working.get());
  // Has to come after Init, which gives the mapper its images, and before the copies below, so
  // that what it writes does not count as a change.
  if (r.prepare)
    r.prepare(mapper);

  if (r.text) {
    const std::vector<uint8_t> workBefore = working->m_dataArea;
    const std::vector<uint8_t> committedBefore = committed->m_dataArea;
    EXPECT_EQ(mapper.SetText(r.key, r.row, r.text), r.setResult) << "set";

    std::set<long> expected;
    for (const Unit& u : r.changed) {
      EXPECT_EQ(Peek(*working, u), u.value)
          << "item " << u.item << " element " << u.elem << " offset " << u.off;
      const long pos = Position(*working, u);
      for (int i = 0; pos >= 0 && i < u.width; ++i)
        expected.insert(pos + i);
    }
    for (std::size_t i = 0; i < workBefore.size(); ++i) {
      if (!expected.count(static_cast<long>(i))) {
        // Stops the row at the first stray byte instead of reporting thousands; the read is then
        // skipped as well.
        ASSERT_EQ(working->m_dataArea[i], workBefore[i])
            << "working image byte " << i << " changed";
      }
    }
    EXPECT_TRUE(committed->m_dataArea == committedBefore) << "the committed image changed";
  }

  if (r.readBack) {
    std::string text;
    const char* key = r.readKey ? r.readKey : r.key;
    const int row = r.readRow >= 0 ? r.readRow : r.row;
    EXPECT_EQ(mapper.GetText(key, row, text), r.getResult) << "get";
    EXPECT_EQ(text, r.readBack);
  }
}

} // namespace golden
