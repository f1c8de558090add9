// Header grids and the row copy buttons: Class of Service shows Copy, Paste and Paste All and
// lays its header grid out above the data grid; the forms whose templates hold the buttons
// hidden caption them and offer no row copy.

#include "tests/forms/FormTestSupport.h"

#include "platform/core/Profile.h"

using formtest::FormFixture;

namespace {

// An element per data row. The tests reach it through Work for the uncommitted value and through
// Committed for the value after OK.
const char* const kDay = "adb_extcos[D_MAX_COS].m_trlday";

class RowCopyTest : public FormFixture {
protected:
  // The captions must be in the profile before a test opens a form, because the tests expect the
  // opened form to show "COPY" and "PASTE".
  void SetUp() override {
    Open();
    profile->writeString("Systemdata", "ButtonCopy", "COPY");
    profile->writeString("Systemdata", "ButtonPaste", "PASTE");
    profile->writeString("Systemdata", "ButtonPasteAll", "PASTEALL");
  }
  // Rows 0 to 3 get the values 1 to 4, so a value tells which row it came from: a 3 in row 0 can
  // only be a copy of row 2. The values are set after the open because opening copies the
  // committed screen over the working image. Returns null if the form did not open, so callers
  // assert on it.
  CSettingForm* OpenClassOfService() {
    CSettingForm* form = OpenForm("CViewSysClsSvc");
    if (form != nullptr)
      for (int r = 0; r < 4; ++r)
        doc->m_workData.SetValue(kDay, r, r + 1);
    if (form != nullptr)
      form->OnUpdate(nullptr, 10027); // shows the values set above
    return form;
  }
  void PutCursor(CSettingForm* form, int row) {
    form->m_grid.m_colFunc->m_currow = row;
    form->m_grid.m_colFunc->m_curcol = 1;
  }
};

} // namespace

TEST_F(RowCopyTest, CopyThenPasteIntoSeveralRowsKeepsTheButtonsEnabled) {
  CSettingForm* form = OpenClassOfService();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->m_btncopy->isVisible());
  EXPECT_TRUE(form->m_btncopy->isEnabled());
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  EXPECT_EQ(form->m_btncopy->text(), "COPY");

  PutCursor(form, 0);
  Click(form->m_btncopy);
  EXPECT_TRUE(form->m_btnpaste->isEnabled());
  EXPECT_TRUE(form->m_btnpasteall->isEnabled());
  // Both rows must take the 1 copied from row 0. Row 2 is left out between them to show that Paste
  // writes to the cursor's row alone.
  for (int row : {1, 3}) {
    PutCursor(form, row);
    Click(form->m_btnpaste);
    EXPECT_EQ(Work(kDay, row), 1) << row;
    EXPECT_TRUE(form->m_btnpaste->isEnabled());
  }
  EXPECT_EQ(Work(kDay, 2), 3) << "a row not pasted into keeps its value";
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
}

TEST_F(RowCopyTest, PasteAllFillsEveryRowAndDisablesThePasteButtons) {
  CSettingForm* form = OpenClassOfService();
  ASSERT_NE(form, nullptr);
  PutCursor(form, 2);
  Click(form->m_btncopy);
  Click(form->m_btnpasteall);
  // The cursor stood on row 2, which holds 3, so all four rows must end at 3.
  for (int r = 0; r < 4; ++r)
    EXPECT_EQ(Work(kDay, r), 3) << r;
  // A single Paste leaves both buttons enabled for further rows, but Paste All ends the copy, and
  // pasting again takes a new Copy.
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  EXPECT_TRUE(form->m_grid.GetSafeWidget()->hasFocus());
  // The paste reached the committed image through OK.
  Click(form->m_btnok);
  EXPECT_EQ(Committed(kDay, 0), 3);
}

TEST_F(RowCopyTest, AReloadByAnotherFormPaintsTheCopyMarkAgain) {
  CSettingForm* form = OpenClassOfService();
  ASSERT_NE(form, nullptr);
  PutCursor(form, 1);
  Click(form->m_btncopy);
  const std::string mark = form->m_grid.m_copyKey;
  // An empty key here would let the comparison after the reload pass without any mark.
  ASSERT_FALSE(mark.empty());
  doc->UpdateAllViews(nullptr, 10035); // Additional Function edits item 62 too
  EXPECT_EQ(form->m_grid.m_copyKey, mark);
  // Grid rows count one higher than cursor rows, so the copied cursor row 1 is grid row 2.
  form->m_grid.SetRow(2);
  form->m_grid.SetCol(1);
  EXPECT_EQ(form->m_grid.GetCellBackColor(), COLOR_COPYMARK);
}

TEST_F(RowCopyTest, HeaderGridSpansItsBlocksAboveTheDataGrid) {
  const std::string section = "Systemdata\\System Class Of Service";
  profile->writeInt(section, "GridCount", 1);
  profile->writeString(section, "BlockCount", "2");
  // Each block covers two data columns, so the first header column must be as wide as data columns
  // 0 and 1 together.
  profile->writeString(section, "BlockAssign", "2,2");
  profile->writeString(section, "String0101", "Left");
  profile->writeString(section, "String0102", "Right");
  CSettingForm* form = OpenForm("CViewSysClsSvc");
  ASSERT_NE(form, nullptr);
  form->GetParentFrame()->resize(700, 400);
  // The resize has to be handled before any width or geometry is read.
  QApplication::processEvents();
  CMyGrid& header = form->m_hdrgrid;
  EXPECT_EQ(header.GetCols(), 3);
  EXPECT_EQ(header.GetTextMatrix(0, 0), "Left");
  EXPECT_EQ(header.GetTextMatrix(0, 1), "Right");
  EXPECT_EQ(header.GetColWidthPixels(0),
            form->m_grid.GetColWidthPixels(0) + form->m_grid.GetColWidthPixels(1));
  const int h = form->m_grid.GetRowHeightPixels(1);
  // With a row height of 20 the header covers y 50 to 119 while the data grid starts at y 71. The
  // two overlap, which is why their stacking order matters.
  EXPECT_EQ(header.GetSafeWidget()->geometry(), QRect(0, 50, form->width(), h + 50));
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(),
            QRect(0, h + 51, form->width(), form->height() - h - 51));
  // The data grid lies above the header grid.
  const QObjectList& z = form->children();
  // Qt draws sibling widgets in the order of the child list, so the higher index is the one on
  // top.
  EXPECT_GT(z.indexOf(form->m_grid.GetSafeWidget()), z.indexOf(header.GetSafeWidget()));
  // A column jump keeps the header blocks over their columns.
  form->GoToItem("System Class Of Service", 3);
  EXPECT_EQ(form->m_grid.m_colFunc->m_curcol, 3);
}

TEST_F(RowCopyTest, HiddenCopyButtonsAreCaptionedAndOfferNoCopy) {
  for (const char* viewClass : {"CViewSysEmergDial", "CViewSysAbsMsg", "CViewSysActCode",
                                "CViewSysDayNight", "CViewSysUCDTimTbl"}) {
    CSettingForm* form = OpenForm(viewClass);
    ASSERT_NE(form, nullptr) << viewClass;
    // Here the buttons exist but are hidden, whereas a form without them in its template has null
    // pointers, so code shared by the forms must allow for both.
    ASSERT_NE(form->m_btncopy, nullptr) << viewClass;
    EXPECT_FALSE(form->m_btncopy->isVisible()) << viewClass;
    EXPECT_FALSE(form->m_btnpaste->isVisible()) << viewClass;
    EXPECT_EQ(form->m_btnpaste->text(), "PASTE") << viewClass;
    EXPECT_FALSE(form->m_btnpaste->isEnabled()) << viewClass;
    EXPECT_FALSE(form->m_btnpasteall->isEnabled()) << viewClass;
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
  // Forms without them in their templates.
  CSettingForm* timers = OpenForm("CViewSysTimers");
  ASSERT_NE(timers, nullptr);
  EXPECT_EQ(timers->m_btncopy, nullptr);
}
