// The grid's stored properties: the property exchange for loading, saving and resetting, and
// the byte layout of the stream that dialog templates carry.

#include "controls/grid/ZevGridCtrl.h"

namespace {

// Reads and writes the grid's properties as a byte stream with the least significant byte first.
// Load pulls the values through Reader into locals and touches the members only after the last
// check, so a failed load leaves the grid as it was. Save writes the same fields in the same
// order, so a change to one needs the same change in the other. Load, Save and InitNew all run
// SizeArrays to bring the arrays in line with the counts; column widths and row heights are not in
// the stream.
constexpr uint32_t kVersion = 0x00010000;
constexpr uint32_t kStockBackColor = 0x01;
constexpr uint32_t kStockForeColor = 0x08;
constexpr uint32_t kStockText = 0x10;

// Walks the stream from front to back. Each read checks the remaining length first and returns
// false without setting its output if too little is left. It holds a reference, so the vector must
// outlive it.
class Reader {
public:
  explicit Reader(const std::vector<uint8_t>& b) : m_b(b) {}
  bool u8(uint8_t& v) {
    if (m_pos + 1 > m_b.size())
      return false;
    v = m_b[m_pos++];
    return true;
  }
  bool u16(uint16_t& v) {
    if (m_pos + 2 > m_b.size())
      return false;
    v = static_cast<uint16_t>(m_b[m_pos] | m_b[m_pos + 1] << 8);
    m_pos += 2;
    return true;
  }
  bool u32(uint32_t& v) {
    if (m_pos + 4 > m_b.size())
      return false;
    v = static_cast<uint32_t>(m_b[m_pos]) | static_cast<uint32_t>(m_b[m_pos + 1]) << 8 |
        static_cast<uint32_t>(m_b[m_pos + 2]) << 16 | static_cast<uint32_t>(m_b[m_pos + 3]) << 24;
    m_pos += 4;
    return true;
  }
  bool i32(int32_t& v) {
    uint32_t u;
    if (!u32(u))
      return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  // A stored text: a length byte, 0xFF for a 16-bit length after it, 0xFFFF there for a 32-bit
  // length after that; then the bytes.
  bool text(std::string& s) {
    uint8_t n8;
    if (!u8(n8))
      return false;
    uint32_t n = n8;
    if (n8 == 0xFF) {
      uint16_t n16;
      if (!u16(n16))
        return false;
      n = n16;
      if (n16 == 0xFFFF && !u32(n))
        return false;
    }
    // Compared with what is left rather than added to m_pos, so a huge stored length cannot
    // overflow the sum.
    if (n > m_b.size() - m_pos)
      return false;
    s.assign(reinterpret_cast<const char*>(m_b.data() + m_pos), n);
    m_pos += n;
    return true;
  }

private:
  const std::vector<uint8_t>& m_b;
  size_t m_pos = 0;
};

void put8(std::vector<uint8_t>& b, uint8_t v) {
  b.push_back(v);
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putText(std::vector<uint8_t>& b, const std::string& s) {
  // 255 itself needs the longer form because 0xFF is the marker, and 65535 likewise. A text of 300
  // bytes starts with FF 2C 01.
  if (s.size() < 0xFF) {
    put8(b, static_cast<uint8_t>(s.size()));
  } else if (s.size() < 0xFFFF) {
    put8(b, 0xFF);
    put16(b, static_cast<uint16_t>(s.size()));
  } else {
    put8(b, 0xFF);
    put16(b, 0xFFFF);
    put32(b, static_cast<uint32_t>(s.size()));
  }
  b.insert(b.end(), s.begin(), s.end());
}

} // namespace

int32_t CZevGridCtrl::Load(const std::vector<uint8_t>& stream) {
  Reader in(stream);
  uint32_t lead, version, mask;
  int32_t ex, ey;
  if (!in.u32(lead) || !in.u32(version) || !in.i32(ex) || !in.i32(ey) || !in.u32(mask))
    return zb::STG_E_READFAULT;
  // Only the stock properties this control has can be in its stream.
  if (mask & ~(kStockBackColor | kStockForeColor | kStockText))
    return zb::STG_E_READFAULT;
  // Starts from the present values, so a stock property whose mask bit is clear keeps its value.
  std::string text = m_stockText;
  uint32_t fore = m_stockFore, back = m_stockBack;
  // The order is text, fore colour, back colour, as Save writes them, and not the rising order of
  // the mask bits.
  if ((mask & kStockText) && !in.text(text))
    return zb::STG_E_READFAULT;
  if ((mask & kStockForeColor) && !in.u32(fore))
    return zb::STG_E_READFAULT;
  if ((mask & kStockBackColor) && !in.u32(back))
    return zb::STG_E_READFAULT;
  int32_t v[8];
  for (int32_t& x : v)
    if (!in.i32(x))
      return zb::STG_E_READFAULT;
  uint8_t big, wrap;
  if (!in.u8(big) || !in.u8(wrap))
    return zb::STG_E_READFAULT;

  // Counts that no grid could hold are not taken over; fixed rows or columns beyond the counts
  // make the stream malformed.
  int32_t rows = m_rows, cols = m_cols;
  // Takes both counts if they fit together, else the rows with the present columns, else the
  // columns with the present rows; if none fits, both present counts stay.
  if (CountsFit(v[0], v[1])) {
    rows = v[0];
    cols = v[1];
  } else if (CountsFit(v[0], m_cols)) {
    rows = v[0];
  } else if (CountsFit(m_rows, v[1])) {
    cols = v[1];
  }
  // Checked against the counts chosen above, not those in the stream: if 10 present rows were
  // kept, 11 fixed rows fail the load, while 10 pass.
  if (v[2] > rows || v[3] > cols)
    return zb::STG_E_READFAULT;

  // No failure return follows from here on, so the members change together.
  m_loadedVersion = version;
  m_extentX = ex;
  m_extentY = ey;
  m_stockText = text;
  m_stockFore = fore;
  m_stockBack = back;
  m_rows = rows;
  m_cols = cols;
  m_fixedRows = v[2];
  m_fixedCols = v[3];
  m_scrollBars = v[4];
  m_focusRect = v[5];
  m_selectionMode = v[6];
  m_allowUserResizing = v[7];
  m_allowBigSelection = big != 0;
  m_wordWrap = wrap != 0;
  SizeArrays();
  m_readyState = 4;
  m_modified = false;
  update();
  return zb::S_OK;
}

int32_t CZevGridCtrl::Save(std::vector<uint8_t>& stream) {
  SizeArrays();
  stream.clear();
  put32(stream, 0);
  // The current version is written, whatever version was loaded.
  put32(stream, kVersion);
  put32(stream, static_cast<uint32_t>(m_extentX));
  put32(stream, static_cast<uint32_t>(m_extentY));
  put32(stream, kStockBackColor | kStockForeColor | kStockText);
  putText(stream, m_stockText);
  put32(stream, m_stockFore);
  put32(stream, m_stockBack);
  for (int32_t x : {m_rows, m_cols, m_fixedRows, m_fixedCols, m_scrollBars, m_focusRect,
                    m_selectionMode, m_allowUserResizing})
    put32(stream, static_cast<uint32_t>(x));
  put8(stream, m_allowBigSelection ? 1 : 0);
  put8(stream, m_wordWrap ? 1 : 0);
  m_modified = false;
  return zb::S_OK;
}

int32_t CZevGridCtrl::InitNew() {
  // A reset exchanges no values: the properties stay, the arrays take their size.
  m_stockText.clear();
  m_stockFore = 0x000000;
  m_stockBack = 0xC0C0C0;
  if (width() > 0 && height() > 0) {
    // Whole-number division drops the remainder: 96 pixels give 2540 and 200 give 5291. A control
    // without a size yet keeps its extent.
    m_extentX = width() * 2540 / 96;
    m_extentY = height() * 2540 / 96;
  }
  SizeArrays();
  m_readyState = 4;
  m_modified = false;
  update();
  return zb::S_OK;
}
