// The header sub-grids above a system-data grid: their layout from the profile and the widths
// of their captions kept over the main grid's columns.

#include "screens/SysDataGrid.h"

#include "platform/core/Profile.h"
#include "screens/model/ScreenDocument.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Builds the caption rows above the main grid from a profile section and keeps their widths
// aligned with its columns. SetupHeaderLayout turns the screen title into a section name, reads
// how many main columns each caption spans, and fills the header grids. SyncHeaderWidths later
// reuses those stored counts and spans when the grid scrolls sideways or its resize timer fires,
// so setup has to run first. Both walk one flat span list shared by the header grids, in the same
// order.
struct LayoutKey {
  const char* contains;
  const char* key;
};

// The first match wins, so a longer text must stand before its own prefix: with "Dss Console Dss2"
// ahead of "Dss Console Dss2 Co", the Co screens would get the wrong section.
const LayoutKey kLayoutKeys[] = {
    {"Ext. Jack CLIP/COLP Number", "Ext. Jack CLIP/COLP Number"},
    {"Ext. ISDN CLIP/COLP Number", "Ext. ISDN CLIP/COLP Number"},
    {"Ext. Jack Flexible Co Button", "Ext. Jack Flexible Co Button"},
    {"LIMT Flexible Co Button", "LIMT Flexible Co Button"},
    {"Ext. Jack Flexible Pf Button", "Ext. Jack Flexible Pf Button"},
    {"Ext. Jack Flexible Pf Station", "Ext. Jack Flexible Pf Station"},
    {"LIMT Flexible Pf Button", "LIMT Flexible Pf Button"},
    {"LIMT Flexible Pf Station", "LIMT Flexible Pf Station"},
    {"Dss Console Dss2 Co", "Dss Console Co"},
    {"Dss Console Dss2 Pf", "Dss Console Pf"},
    {"Dss Console Dss2", "Dss Console Dss"},
    {"Dss Console Dss3 Co", "Dss Console Co"},
    {"Dss Console Dss3 Pf", "Dss Console Pf"},
    {"Dss Console Dss3", "Dss Console Dss"},
    {"Dss Console Dss4 Co", "Dss Console Co"},
    {"Dss Console Dss4 Pf", "Dss Console Pf"},
    {"Dss Console Dss4", "Dss Console Dss"},
    {"Lcr Time Fee", "Lcr Time Fee1"},
    {"LIMT Dss Console 2 Co", "LIMT Dss Console Co"},
    {"LIMT Dss Console 2 Pf", "LIMT Dss Console Pf"},
    {"LIMT Dss Console 2", "LIMT Dss Console"},
    {"LIMT Dss Console 3 Co", "LIMT Dss Console Co"},
    {"LIMT Dss Console 3 Pf", "LIMT Dss Console Pf"},
    {"LIMT Dss Console 3", "LIMT Dss Console"},
    {"LIMT Dss Console 4 Co", "LIMT Dss Console Co"},
    {"LIMT Dss Console 4 Pf", "LIMT Dss Console Pf"},
    {"LIMT Dss Console 4", "LIMT Dss Console"},
};

// The decimal numbers of a list separated by sep, up to the first stop character (when given).
// A piece without digits counts 0. Lists of any length are read whole.
std::vector<int> Numbers(const std::string& text, char sep, char stop) {
  // With sep ',' and stop ':', "2,3:9" gives {2, 3}. Empty text gives {0}, not an empty list,
  // because the last piece is flushed after the loop.
  std::vector<int> out;
  std::string piece;
  auto flush = [&] {
    out.push_back(std::atoi(piece.c_str()));
    piece.clear();
  };
  for (char ch : text) {
    if (stop && ch == stop)
      break;
    if (ch == sep)
      flush();
    else
      piece += ch;
  }
  flush();
  return out;
}

} // namespace

std::string CSysDataGrid::HeaderLayoutKey(const std::string& title) {
  for (const LayoutKey& k : kLayoutKeys)
    if (title.find(k.contains) != std::string::npos)
      return k.key;
  return title;
}

int CSysDataGrid::SetupHeaderLayout(const std::string& title) {
  m_title = title;
  const std::string section = "Systemdata\\" + HeaderLayoutKey(title);
  zb::Profile& prof = zb::profile();
  m_headerGridCount = prof.getInt(section, "GridCount", 0);
  // Leaves the column and span lists of an earlier layout in place; SyncHeaderWidths tests the
  // grid count before it uses them.
  if (m_headerGridCount <= 0)
    return m_headerGridCount;
  const int grids = m_headerGridCount;
  m_headerCols.assign(grids, 0);
  const std::vector<int> counts = Numbers(prof.getString(section, "BlockCount"), ':', 0);
  int total = 0;
  for (int h = 0; h < grids; ++h) {
    // A missing or negative count becomes 0, so total can size the span list.
    m_headerCols[h] = h < static_cast<int>(counts.size()) ? std::max(0, counts[h]) : 0;
    total += m_headerCols[h];
  }
  // Captions without a profile entry keep span 0 and so get width 0.
  m_headerSpans.assign(total, 0);
  const std::vector<int> spans = Numbers(prof.getString(section, "BlockAssign"), ',', ':');
  for (int i = 0; i < total && i < static_cast<int>(spans.size()); ++i)
    m_headerSpans[i] = spans[i];

  const int mainCols = GetCols();
  size_t span = 0;
  for (int h = 0; h < grids; ++h) {
    CMyGrid* hg = h < 2 ? m_headerGrids[h] : nullptr;
    if (!hg) {
      // A header without a grid still uses up its spans, or the next header would read the wrong
      // ones.
      span += m_headerCols[h];
      continue;
    }
    // One column more than there are captions; the last is a filler, widened below.
    hg->SetCols(m_headerCols[h] + 1);
    hg->SetRows(2);
    hg->SetFixedRows(1);
    hg->SetMergeCells(4);
    hg->SetRowHeightPixels(0, GetRowHeightPixels(1));
    // Each header starts again at main column 0. With main widths 40, 50, 60 and spans 1, 2, its
    // captions become 40 and 110 wide.
    int m = 0;
    for (int c = 0; c < m_headerCols[h]; ++c) {
      const int s = span < m_headerSpans.size() ? m_headerSpans[span++] : 0;
      // Summed in 64 bits so that many wide columns cannot overflow before BoundPixels.
      int64_t width = 0;
      for (int i = 0; i < s && m < mainCols; ++i, ++m)
        width += GetColWidthPixels(m);
      hg->SetColWidthPixels(c, BoundPixels(width));
      // SetText names no cell, so row and column are selected first.
      hg->SetRow(0);
      hg->SetCol(c);
      char key[32];
      // Both numbers count from 1: the second caption of the first header is "String0102".
      std::snprintf(key, sizeof key, "String%02d%02d", h + 1, c + 1);
      std::string caption = prof.getString(section, key);
      if (!caption.empty() && m_doc)
        caption = m_doc->GetLabel(caption, m_title);
      hg->ApplyCellFont();
      hg->SetText(caption);
      hg->SetFixedAlignment(c, 4);
    }
    hg->SetColWidthPixels(m_headerCols[h], 1024);
  }
  return m_headerGridCount;
}

void CSysDataGrid::SyncHeaderWidths() {
  if (m_headerGridCount <= 0)
    return;
  const int f = GetFixedCols();
  const int p = GetLeftCol();
  const int mainCols = GetCols();
  size_t span = 0;
  for (int h = 0; h < m_headerGridCount && h < static_cast<int>(m_headerCols.size()); ++h) {
    CMyGrid* hg = h < 2 ? m_headerGrids[h] : nullptr;
    if (!hg) {
      span += m_headerCols[h];
      continue;
    }
    int m = 0;
    for (int c = 0; c < m_headerCols[h]; ++c) {
      const int s = span < m_headerSpans.size() ? m_headerSpans[span++] : 0;
      int64_t width = 0;
      // Scrolled-off columns add no width, but m still steps over them. With f = 1 and p = 3, a
      // caption over columns 1 to 4 is as wide as 3 and 4 together.
      for (int i = 0; i < s && m < mainCols; ++i, ++m)
        if (m < f || m >= p)
          width += GetColWidthPixels(m);
      hg->SetRow(0);
      hg->SetColWidthPixels(c, BoundPixels(width));
      hg->SetCol(c);
    }
  }
}
