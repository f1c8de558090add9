// The header sub-grids: layout keys, layouts from the profile and widths kept in step with
// the main grid's scrolling.

#include "tests/screens/ui/GridUiSupport.h"

#include "platform/core/Profile.h"

namespace {

// Checks how a data grid lays its columns out over up to two header grids above it. A layout in
// the profile gives the number of header grids, the blocks in each and the main columns each block
// spans. A test writes that layout first, then runs the grid's setup, which reads it, and compares
// block widths with sums of main column widths. After scrolling, the widths must be synchronised
// again, either by an explicit call or by a cursor step that scrolls.
class HeaderGridTest : public GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    for (int i = 0; i < 2; ++i) {
      hctrl[i] = NewGridCtrl(host.get(), QRect(0, 20 * i, 600, 20));
      header[i].Attach(hctrl[i], hctrl[i]);
    }
    CScreenSection& s = NewSection(kTitle);
    AddItem<CScreenItem>(s, "No.");
    // With the "No." item this makes main columns 0 to 7, so spans of 2, 3 and 3 cover the grid
    // exactly.
    for (int c = 1; c < 8; ++c)
      AddItem<CEditItem>(s, "Column " + std::to_string(c), "", "K").m_maxLimit = 20u << 16;
    for (int r = 0; r < 3; ++r)
      s.m_rowCaptions.push_back(std::to_string(r));
  }
  // The layout is removed here so that one written by a test does not reach the next.
  void TearDown() override {
    zb::profile().deleteSection(kLayout);
    GridFixture::TearDown();
  }
  void Layout(int grids, const std::string& counts, const std::string& assign) {
    zb::profile().writeInt(kLayout, "GridCount", grids);
    zb::profile().writeString(kLayout, "BlockCount", counts);
    zb::profile().writeString(kLayout, "BlockAssign", assign);
  }
  // Both ends are included and scrolling is ignored; ShownWidth is the counterpart that leaves out
  // hidden columns.
  int MainWidth(int from, int to) {
    int w = 0;
    for (int c = from; c <= to; ++c)
      w += grid->GetColWidthPixels(c);
    return w;
  }
  // The shown part of main columns from to to: fixed ones and those not scrolled out.
  int ShownWidth(int from, int to) {
    int w = 0;
    for (int c = from; c <= to; ++c)
      if (c < grid->GetFixedCols() || c >= grid->GetLeftCol())
        w += grid->GetColWidthPixels(c);
    return w;
  }

  // The layout key of this title drops "Dss3", so kLayout names the section that setup looks up.
  static constexpr const char* kTitle = "Dss Console Dss3 Pf";
  static constexpr const char* kLayout = "Systemdata\\Dss Console Pf";
  CZevGridCtrl* hctrl[2] = {nullptr, nullptr};
  CMyGrid header[2];
};

} // namespace

TEST(HeaderLayoutKey, TitlesOfAFamilyShareOneLayout) {
  // The key is more than the title without its digits: "Dss3" at the end becomes "Dss", but "Fee5"
  // becomes "Fee1".
  const std::pair<const char*, const char*> cases[] = {
      {"Dss Console Dss3 Pf", "Dss Console Pf"},
      {"Dss Console Dss3", "Dss Console Dss"},
      {"Lcr Time Fee5", "Lcr Time Fee1"},
      {"Page 2 Ext. Jack Flexible Pf Button (1)", "Ext. Jack Flexible Pf Button"},
      {"LIMT Dss Console 4 Co", "LIMT Dss Console Co"},
      {"System Timers", "System Timers"},
  };
  for (auto [title, key] : cases)
    EXPECT_EQ(CSysDataGrid::HeaderLayoutKey(title), key) << title;
}

TEST_F(HeaderGridTest, TwoHeaderGridsFromTheProfile) {
  // Both header grids start again at main column 0: the first has blocks of 1 and 1 columns, the
  // second 2, 2 and 2.
  Layout(2, "2:3", "1,1,2,2,2");
  // The digits are grid and block, both from 1: 0203 is the third block of the second grid.
  zb::profile().writeString(kLayout, "String0101", "Key");
  zb::profile().writeString(kLayout, "String0203", "Band");
  doc.labels[{kTitle, "Key"}] = "Key caption";
  Setup(kTitle, &header[0], &header[1]);
  EXPECT_EQ(grid->m_headerGridCount, 2);
  EXPECT_EQ(grid->m_headerCols, (std::vector<int>{2, 3}));
  EXPECT_EQ(grid->m_headerSpans, (std::vector<int>{1, 1, 2, 2, 2}));
  // Two blocks and one extra column at the end, which is the 1024 pixel wide one below.
  EXPECT_EQ(header[0].GetCols(), 3);
  EXPECT_EQ(header[1].GetCols(), 4);
  EXPECT_EQ(header[0].GetRows(), 2);
  EXPECT_EQ(header[0].GetColWidthPixels(0), MainWidth(0, 0));
  EXPECT_EQ(header[0].GetColWidthPixels(1), MainWidth(1, 1));
  EXPECT_EQ(header[0].GetColWidthPixels(2), 1024);
  EXPECT_EQ(header[1].GetColWidthPixels(0), MainWidth(0, 1));
  EXPECT_EQ(header[1].GetColWidthPixels(2), MainWidth(4, 5));
  EXPECT_EQ(header[0].GetTextMatrix(0, 0), "Key caption");
  EXPECT_EQ(header[1].GetTextMatrix(0, 2), "Band");
  EXPECT_EQ(header[1].GetTextMatrix(0, 0), "");
  EXPECT_EQ(header[0].GetRowHeightPixels(0), grid->GetRowHeightPixels(1));
  EXPECT_EQ(header[0].GetFocusPartner(), ctrl);
}

TEST_F(HeaderGridTest, WidthsFollowTheMainGridsScrolling) {
  Layout(1, "3", "2,3,3");
  Setup(kTitle, &header[0], nullptr);
  grid->SetLeftCol(5);
  ASSERT_EQ(grid->GetLeftCol(), 5);
  grid->SyncHeaderWidths();
  EXPECT_EQ(header[0].GetColWidthPixels(0), MainWidth(0, 0)); // the fixed column stays
  EXPECT_EQ(header[0].GetColWidthPixels(1), 0);               // columns 2 to 4 scrolled out
  EXPECT_EQ(header[0].GetColWidthPixels(2), MainWidth(5, 7));
  grid->SetLeftCol(1);
  grid->SyncHeaderWidths();
  EXPECT_EQ(header[0].GetColWidthPixels(1), MainWidth(2, 4));
  // A cursor step that scrolls keeps them in step by itself.
  func->m_currow = 1;
  func->m_curcol = 1;
  func->StepCursor(37); // to the last column of row 0: fully right
  // Column 2 must be scrolled out, or the widths would be the same as before the step.
  ASSERT_GT(grid->GetLeftCol(), 2);
  EXPECT_EQ(header[0].GetColWidthPixels(0), ShownWidth(0, 1));
  EXPECT_EQ(header[0].GetColWidthPixels(1), ShownWidth(2, 4));
  EXPECT_EQ(header[0].GetColWidthPixels(2), ShownWidth(5, 7));
}

TEST_F(HeaderGridTest, ListsWithColonsAndMissingLayouts) {
  // The spans are separated by commas, so only the 2 before the first colon counts and the other
  // blocks get 0.
  Layout(1, "3", "2:4:1");
  Setup(kTitle, &header[0], nullptr);
  EXPECT_EQ(grid->m_headerSpans, (std::vector<int>{2, 0, 0}));
  EXPECT_EQ(header[0].GetColWidthPixels(1), 0);
  // No layout section: the header grid keeps what it had.
  zb::profile().deleteSection(kLayout);
  // Seven columns fit none of the layouts here, so a header grid that was touched would show it.
  header[0].SetCols(7);
  EXPECT_EQ(grid->SetupHeaderLayout(kTitle), 0);
  EXPECT_EQ(header[0].GetCols(), 7);
  // More header grids than the form has: the missing one is skipped.
  Layout(2, "1:2", "1,1,1");
  // The result is the count from the profile, not the number of grids filled. One block and the
  // extra column make two.
  EXPECT_EQ(grid->SetupHeaderLayout(kTitle), 2);
  EXPECT_EQ(header[0].GetCols(), 2);
}
