// The system resources form (its serial-parameter check on OK, Apply and leaving a page, and its
// jumps) and the quick setup form, which nothing opens (its two questions, its pages, its hint,
// and its place among the document's views).

#include "tests/forms/FormTestSupport.h"

#include "forms/system/ResourcesForms.h"

using formtest::FormFixture;

namespace {

// Each record is the message number, two tabs, the text and a line end. The tests compare whole
// message texts, so a changed wording here must also be changed in kRefused and in the quick setup
// expectations.
const char* const kResourcesMessages =
    "20016\t\tThese serial-port parameters cannot be used together.\r\n"
    "21501\t\tFinish the quick setup now?\r\n"
    "21502\t\tThe quick setup closes.\r\n";
const char* const kRefused = "These serial-port parameters cannot be used together.";
const char* const kCode = "adb_disacod[D_MAX_USRCD].m_usercod2";
const char* const kFlex = "adb_flxno[DDB_SZFLXNO].m_feno1";

// The second resources page and the two quick setup pages: three columns over four rows.
std::string ExtraScreens() {
  return formtest::FixtureSection("System Resources DISA User Codes", kCode, kCode) +
         formtest::FixtureSection("QuickSetup Configuration", kFlex, kFlex) +
         formtest::FixtureSection("QuickSetup HandlingTable", kFlex, kFlex);
}

class ResourcesTest : public FormFixture {
protected:
  void SetUp() override { Open(ExtraScreens(), kResourcesMessages); }

  // A real mouse click goes through the tab control, so the form can refuse to leave its page;
  // GoToItem would not test that.
  void ClickTab(CPagedForm* form, int index) {
    QTest::mouseClick(form->m_tab, Qt::LeftButton, {}, form->m_tab->tabRect(index).center());
    QApplication::processEvents();
  }
  // Reads item 65 from whichever image is given: the work data holds the edit, the system data
  // what was committed.
  uint16_t Word(const CSysData& image) {
    uint16_t w = 0;
    image.ReadWord(65, 0, 0, &w);
    return w;
  }
  // Counts since bridge.shown was last cleared. Text and icon must both match, so the same text
  // under another icon is not counted.
  int Refusals() {
    int n = 0;
    for (const uitest::Shown& s : bridge.shown)
      n += s.text == kRefused && s.icon == MsgIcon::Exclamation ? 1 : 0;
    return n;
  }
};

class QuickSetupTest : public ResourcesTest {
protected:
  // Looks through all child frames instead of taking the active one and returns the first quick
  // setup form, or null when there is none. A second call while the form is open therefore shows
  // whether the same form was reused.
  CViewQuickSetup* OpenQuickSetup() {
    EXPECT_EQ(doc->OpenView("CChildFrame", "CViewQuickSetup", "Quick Setup"), 0);
    QApplication::processEvents();
    for (CChildFrame* f : main->ChildFrames())
      if (auto* q = qobject_cast<CViewQuickSetup*>(f->widget()))
        return q;
    return nullptr;
  }
  bool InViews(IDocView* view) {
    const auto& views = doc->Views();
    return std::find(views.begin(), views.end(), view) != views.end();
  }
};

} // namespace

// Parity in bits 0 to 2, data length in bits 4 and 5, stop bits in bit 6 of item 65.
TEST_F(ResourcesTest, TheRefusedSerialParametersKeepTheFormOnItsPage) {
  // The three words are 97, 34 and 98. All have data length 2; parity 1 is refused with the stop
  // bit set (1 + 32 + 64 = 97), parity 2 with it clear or set.
  for (uint16_t refused :
       {uint16_t(1 | 2 << 4 | 1 << 6), uint16_t(2 | 2 << 4), uint16_t(2 | 2 << 4 | 1 << 6)}) {
    SCOPED_TRACE(refused);
    CSettingForm* opened = OpenForm("CViewSysResources");
    auto* form = qobject_cast<CViewSysResources*>(opened);
    ASSERT_NE(form, nullptr);
    const uint16_t committed = Word(doc->m_sysData);
    doc->m_workData.WriteWord(65, 0, 0, refused);
    // The word was written straight into the work data, past the grid, so the frame has to be
    // marked as modified by hand.
    form->GetParentFrame()->m_bModified = 1;
    bridge.shown.clear();
    Click(form->m_btnok);
    Click(form->m_btnapply);
    ClickTab(form, 1);
    // One refusal each for OK, Apply and the tab click; clearing the list above keeps earlier
    // rounds out of the count.
    EXPECT_EQ(Refusals(), 3);
    EXPECT_EQ(Frames(), 1u);
    EXPECT_EQ(form->m_page, 0);
    EXPECT_EQ(form->m_tab->currentIndex(), 0);
    EXPECT_EQ(form->m_closemode, CLOSE_FRAME);
    EXPECT_EQ(Word(doc->m_sysData), committed) << "nothing committed";
    // Cancel is never refused and discards the screen's edits.
    bridge.answers = {ID_YES};
    // This closes the form and restores the work data, so the next value starts from a new form
    // and the committed word.
    Click(form->m_btncancel);
    EXPECT_EQ(Frames(), 0u);
    EXPECT_EQ(Word(doc->m_workData), committed);
  }
}

TEST_F(ResourcesTest, APassingCombinationCommitsAndLeavesThePage) {
  auto* form = qobject_cast<CViewSysResources*>(OpenForm("CViewSysResources"));
  ASSERT_NE(form, nullptr);
  // 1 + 32 + 1280 = 1313. Bit 6 is clear, unlike in the refused 97, and the bits from 8 up must
  // come through the commit unchanged.
  const uint16_t passing = 1 | 2 << 4 | 5 << 8; // odd parity, 8 bits, 1 stop bit
  doc->m_workData.WriteWord(65, 0, 0, passing);
  form->GetParentFrame()->m_bModified = 1;
  ClickTab(form, 1);
  EXPECT_EQ(form->m_page, 1);
  Click(form->m_btnok);
  EXPECT_EQ(Refusals(), 0);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Word(doc->m_sysData), passing);
}

TEST_F(ResourcesTest, JumpsSelectThePageAndTheItemsRowOrColumn) {
  auto* form = qobject_cast<CViewSysResources*>(OpenForm("CViewSysResources"));
  ASSERT_NE(form, nullptr);
  CColumnFunc* f = form->m_grid.m_colFunc;
  f->m_currow = 2;
  f->m_curcol = 1;
  // The two pages jump along different axes. Here item 3 sets column 3 and leaves row 2 alone; the
  // jump back turns item 2 into row 1, as rows count from 0, and leaves column 3.
  form->GoToItem("System Resources DISA User Codes", 3);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_EQ(form->m_tab->currentIndex(), 1);
  EXPECT_EQ(f->m_currow, 2);
  EXPECT_EQ(f->m_curcol, 3);
  form->GoToItem("System Resources", 2);
  EXPECT_EQ(form->m_page, 0);
  EXPECT_EQ(form->m_tab->currentIndex(), 0);
  EXPECT_EQ(f->m_currow, 1);
  EXPECT_EQ(f->m_curcol, 3);
}

TEST_F(QuickSetupTest, OkAsksTwiceAndClosesWithoutCommitting) {
  CViewQuickSetup* form = OpenQuickSetup();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->m_btnapply, nullptr);
  EXPECT_EQ(form->m_btnhelp, nullptr);
  // Without a pending edit, the closing comparison of the committed data would prove nothing.
  ASSERT_TRUE(doc->m_workData.SetValue(kFlex, 0, 7));
  form->GetParentFrame()->m_bModified = 1;
  const std::vector<uint8_t> committed = doc->m_sysData.m_dataArea;

  struct Case {
    std::deque<int> answers;
    size_t questions;
    size_t framesAfter;
  } cases[] = {
      {{ID_NO}, 1, 1},             // No at 21501
      {{ID_YES, ID_CANCEL}, 2, 1}, // Cancel at 21502 goes back to the form
      {{ID_YES, ID_OK}, 2, 0},     // closes, no question about the unsaved edit
  };
  // All cases click OK on the same form, so the one that closes it must stay last.
  for (const Case& c : cases) {
    bridge.shown.clear();
    bridge.answers = c.answers;
    Click(form->m_btnok);
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(bridge.shown.size(), c.questions);
    EXPECT_EQ(bridge.shown[0].text, "Finish the quick setup now?");
    EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(bridge.shown[0].buttons, MB_YES_NO);
    if (c.questions > 1) {
      EXPECT_EQ(bridge.shown[1].text, "The quick setup closes.");
      EXPECT_EQ(bridge.shown[1].buttons, MB_OK_CANCEL);
    }
    EXPECT_EQ(Frames(), c.framesAfter);
  }
  EXPECT_EQ(doc->m_sysData.m_dataArea, committed) << "nothing committed";
}

TEST_F(QuickSetupTest, TheHeaderGridShowsOnTheSecondPageOnly) {
  CViewQuickSetup* form = OpenQuickSetup();
  ASSERT_NE(form, nullptr);
  QWidget* header = form->m_hdrgrid.GetSafeWidget();
  QWidget* grid = form->m_grid.GetSafeWidget();
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(header->isVisible());
  EXPECT_EQ(grid->y(), 80);
  ClickTab(form, 1);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_TRUE(header->isVisible());
  EXPECT_EQ(header->y(), 80);
  EXPECT_GT(grid->y(), 80);
  ClickTab(form, 0);
  EXPECT_FALSE(header->isVisible());
  EXPECT_EQ(grid->y(), 80);
  // A jump must lay out the header as a tab click does.
  form->GoToItem("QuickSetup HandlingTable", 2);
  EXPECT_EQ(form->m_tab->currentIndex(), 1);
  EXPECT_TRUE(header->isVisible());
}

TEST_F(QuickSetupTest, ItReloadsOnTheFirstHintOnly) {
  CViewQuickSetup* form = OpenQuickSetup();
  ASSERT_NE(form, nullptr);
  int value = 1;
  // The value grows each round, from 2 to 5, so a cell left from an earlier load cannot match.
  // Hint 0 comes last and must bring in 5, skipping the values between.
  for (int hint : {10032, 10023, 9999, 0}) {
    ++value;
    ASSERT_TRUE(doc->m_workData.SetValue(kFlex, 0, value));
    doc->UpdateAllViews(nullptr, hint);
    EXPECT_EQ(Cell(form, 0, 1) == std::to_string(value), hint == 0) << hint;
  }
}

// Cancel answered No at the frame's question leaves the form open and among the document's
// views, so that opening it again activates it.
TEST_F(QuickSetupTest, ACancelledCancelKeepsTheFormAmongTheViews) {
  CViewQuickSetup* form = OpenQuickSetup();
  ASSERT_NE(form, nullptr);
  Type(form, 0, 1, "5");
  // Ending the edit stores the typed text and marks the frame as modified, which makes Cancel ask.
  ASSERT_NE(form->m_grid.EndEdit(1, 0), 0);
  ASSERT_EQ(form->GetParentFrame()->m_bModified, 1);
  bridge.answers = {ID_NO};
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 1u);
  EXPECT_TRUE(InViews(form));
  EXPECT_EQ(OpenQuickSetup(), form);
  EXPECT_EQ(Frames(), 1u);
  bridge.answers = {ID_YES};
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(doc->Views().size(), 0u);
}
