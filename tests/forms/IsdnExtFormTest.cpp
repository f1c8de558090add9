// The extension ISDN forms as a new user meets them: the port settings and features open from
// their commands, commit on OK and discard on Cancel; a row paste on the port settings leaves the
// port's own column alone and its copy mark stays painted after another form's commit; the
// features change pages by tab and by jump and lay their grids out from the header grid; the
// voice-message form, which no command opens, shows fields of other screens and commits nothing.

#include "tests/forms/FormTestSupport.h"

#include "app/core/FormOpeners.h"
#include "forms/extension/ExtensionFormDef.h"
#include "forms/extension/ExtensionForms.h"
#include "forms/extension/ExtJackForms.h"
#include "platform/core/Profile.h"

#include <QLabel>
#include <QTest>

using formtest::ClickTab;
using formtest::FormFixture;
using formtest::KeyItem;

namespace {

// The fields of the fixture sections: two rows, the ISDN extension ports (records 18 and 20).
const char* const kPrimaryCos = "adb_extdat[D_MAX_EXTPHY].m_pcosno";
const char* const kDeptLen = "adb_dptcode[D_MAX_EXTPHY].m_dptlen";
const char* const kDeptDigit = "adb_dptcode[D_MAX_EXTPHY].m_cod1";
const char* const kChargeLimit = "adb_chglmt[D_MAX_EXTPHY]";
const char* const kClip1 = "adb_ibuspri[D_MAX_EXTPHY].m_clipp1";

std::string IsdnSection(const std::string& title, const std::string& items) {
  return "<Section " + title + ">\n<header>\n<staticitem>\n=Port\n</staticitem>\n" + items +
         "</header>\n<item>\nM,2,3,\"ISDN %d\"\n</item>\n</Section>\n";
}

std::string IsdnScreens() {
  return IsdnSection("Ext. ISDN Port Settings",
                     KeyItem("Cos", "extdat_pcosno_ISDN", "num1 minmax[0-7]") +
                         KeyItem("Dept", "dptcode_ISDN", "num1") +
                         KeyItem("Limit", "chglmt_ISDN", "num1")) +
         IsdnSection("Ext. ISDN Voice Message", KeyItem("Limit", "chglmt_ISDN", "num1")) +
         IsdnSection("Ext. ISDN ISDN Ext Feature",
                     KeyItem("Sel", "extdat.selcos_ISDN", "num1 minmax[0-1]") +
                         KeyItem("Clir", "clir_ISDN", "num1 minmax[0-1]") +
                         KeyItem("Colr", "colr_ISDN", "num1 minmax[0-1]")) +
         IsdnSection("Ext. ISDN ISDN Ext Feature CLIP/COLP Selection",
                     KeyItem("Clip1", "ibuspri_ISDN.m_clipp1", "num1 minmax[0-3]") +
                         KeyItem("Clip2", "ibuspri_ISDN.m_clipp2", "num1 minmax[0-3]") +
                         KeyItem("Colp1", "ibuspri_ISDN.m_colpp1", "num1 minmax[0-3]"));
}

class IsdnExtFormTest : public FormFixture {
protected:
  void SetUp() override {
    RegisterExtensionForms();
    Open(IsdnScreens());
    profile->writeString("Systemdata", "ButtonCopy", "COPY");
    profile->writeString("Systemdata", "ButtonPaste", "PASTE");
    profile->writeString("Systemdata", "ButtonPasteAll", "PASTEALL");
    main->m_bDataLoaded = 1;
  }
  void PutCursor(CSettingForm* form, int row, int col = 1) {
    form->m_grid.m_colFunc->m_currow = row;
    form->m_grid.m_colFunc->m_curcol = col;
  }
  // The background of a data cell, through the grid control's current cell.
  static int BackColor(CSettingForm* form, int dataRow, int col) {
    form->m_grid.SetRow(dataRow + 1);
    form->m_grid.SetCol(col);
    return form->m_grid.GetCellBackColor();
  }
  // A port's values in the committed image, column by column of the port settings (the
  // department code of one digit).
  void SetPort(int record, int cos, int dept, int limit) {
    doc->m_sysData.SetValue(kPrimaryCos, record, cos);
    doc->m_sysData.SetValue(kDeptLen, record, 1);
    doc->m_sysData.SetValue(kDeptDigit, record, dept);
    doc->m_sysData.SetValue(kChargeLimit, record, limit);
  }
  // The CLIR (item 169) or COLR (170) bits of the ISDN records 18 and 20: bits 2 and 4 of word 1.
  static uint16_t RestrictionBits(const CSysData& image, int item) {
    uint16_t w = 0;
    image.ReadWord(item, 0, 2, &w);
    return w & 0x14;
  }
};

struct CommandCase {
  int command;
  const char* viewClass;
  const char* field; // the field of column 1
  int value;         // a value it takes
  int record;        // the record of data row 0
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.viewClass;
}

const CommandCase kCommands[] = {
    {1404, "CViewIsdnExtPort", kPrimaryCos, 5, 18},
    {1406, "CViewIsdnExtFea", "adb_extdat[D_MAX_EXTPHY].m_selcos", 1, 18},
};

class IsdnExtCommandTest : public IsdnExtFormTest,
                           public ::testing::WithParamInterface<CommandCase> {};

} // namespace

TEST_P(IsdnExtCommandTest, CommandOpensEditOkCommitsCancelDiscardsReopenShowsIt) {
  const CommandCase& c = GetParam();
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetParentFrame()->windowTitle().toStdString(), FormCaption(c.command));
  Command(c.command);
  EXPECT_EQ(Frames(), 1u) << "a second command activates the open form";

  Type(form, 0, 1, std::to_string(c.value));
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Committed(c.field, c.record), c.value);
  EXPECT_TRUE(bridge.shown.empty());

  form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, 0, 1), std::to_string(c.value));
  Type(form, 0, 1, "0");
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Committed(c.field, c.record), c.value);
  EXPECT_EQ(Work(c.field, c.record), c.value) << "the edit was discarded";
}

INSTANTIATE_TEST_SUITE_P(Commands, IsdnExtCommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.viewClass); });

TEST_F(IsdnExtFormTest, PasteAndPasteAllLeaveThePortsOwnColumnAlone) {
  struct Way {
    const char* name;
    bool all;
  };
  for (const Way& way : {Way{"Paste", false}, Way{"Paste All", true}}) {
    SCOPED_TRACE(way.name);
    SetPort(18, 3, 2, 500);
    SetPort(20, 1, 1, 7);
    CSettingForm* form = Command(1404);
    ASSERT_NE(form, nullptr);
    PutCursor(form, 0);
    Click(form->m_btncopy);
    ASSERT_TRUE(form->m_btnpaste->isEnabled());
    PutCursor(form, 1);
    Click(way.all ? form->m_btnpasteall : form->m_btnpaste);
    EXPECT_EQ(Work(kPrimaryCos, 20), 3);
    EXPECT_EQ(Work(kChargeLimit, 20), 500);
    EXPECT_EQ(Work(kDeptDigit, 20), 1) << "grid column 2 is the port's own";
    EXPECT_EQ(Cell(form, 1, 2), "1");
    EXPECT_EQ(thePasteSkipColumn, 0);
    EXPECT_EQ(form->m_btnpaste->isEnabled(), !way.all);
    EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
    Click(form->m_btncancel);
    ASSERT_EQ(Frames(), 0u);
  }
}

TEST_F(IsdnExtFormTest, ThePortSettingsStackTwoHeaderBandsAboveTheDataGrid) {
  CSettingForm* form = Command(1404);
  ASSERT_NE(form, nullptr);
  for (QSize size : {QSize(), QSize(720, 460), QSize(560, 380)}) {
    SCOPED_TRACE(size.width());
    if (size.isValid()) {
      form->GetParentFrame()->resize(size);
      QApplication::processEvents();
    }
    const int h = form->m_grid.GetRowHeightPixels(1);
    const int cx = form->width(), cy = form->height();
    EXPECT_EQ(form->m_hdrgrid.GetSafeWidget()->geometry(), QRect(0, 50, cx, h + 50));
    EXPECT_EQ(form->m_hdrgrid2.GetSafeWidget()->geometry(), QRect(0, h + 51, cx, 2 * h + 51));
    EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(), QRect(0, 2 * h + 52, cx, cy - 2 * h - 52));
  }
  // The data grid lies over the lower band, and the lower band over the upper one.
  const QObjectList& order = form->children();
  const auto at = [&](CMyGrid& g) { return order.indexOf(g.GetSafeWidget()); };
  EXPECT_LT(at(form->m_hdrgrid), at(form->m_hdrgrid2));
  EXPECT_LT(at(form->m_hdrgrid2), at(form->m_grid));
}

TEST_F(IsdnExtFormTest, TheFeaturesPasteEveryColumn) {
  doc->m_sysData.SetValue("adb_extdat[D_MAX_EXTPHY].m_selcos", 18, 1);
  doc->m_sysData.WriteWord(169, 0, 2, 0x0004); // CLIR and COLR on for record 18 alone
  doc->m_sysData.WriteWord(170, 0, 2, 0x0004);
  auto* form = qobject_cast<CExtJackPagedForm*>(Command(1406));
  ASSERT_NE(form, nullptr);
  PutCursor(form, 0);
  Click(form->m_btncopy);
  PutCursor(form, 1);
  Click(form->m_btnpaste);
  EXPECT_EQ(Work("adb_extdat[D_MAX_EXTPHY].m_selcos", 20), 1);
  EXPECT_EQ(RestrictionBits(doc->m_workData, 169), 0x14);
  EXPECT_EQ(RestrictionBits(doc->m_workData, 170), 0x14);
}

TEST_F(IsdnExtFormTest, AnotherFormsCommitRepaintsThePortSettingsCopyMark) {
  CSettingForm* form = Command(1404);
  ASSERT_NE(form, nullptr);
  PutCursor(form, 1);
  Click(form->m_btncopy);
  const std::string mark = form->m_grid.m_copyKey;
  ASSERT_FALSE(mark.empty());
  // Column 3: the cursor's own cell has the cursor's colour.
  ASSERT_EQ(BackColor(form, 1, 3), COLOR_COPYMARK);
  doc->m_workData.SetValue(kChargeLimit, 20, 99);
  // The features edit the COS selection of the same records.
  doc->UpdateAllViews(nullptr, 10007);
  EXPECT_EQ(Cell(form, 1, 3), "99") << "the form reloaded";
  EXPECT_EQ(form->m_grid.m_copyKey, mark);
  EXPECT_EQ(BackColor(form, 1, 3), COLOR_COPYMARK) << "Paste copies from the row it shows";
  // A hint of a screen that shares nothing leaves the grid alone.
  doc->m_workData.SetValue(kChargeLimit, 20, 98);
  doc->UpdateAllViews(nullptr, 10031);
  EXPECT_EQ(Cell(form, 1, 3), "99");
}

TEST_F(IsdnExtFormTest, FeaturesOpenOnTheFirstPageUnderItsTitle) {
  profile->writeString("Systemdata\\Ext. ISDN ISDN Ext Feature", "Page1", "Features");
  auto* form = qobject_cast<CExtJackPagedForm*>(Command(1406));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->m_section, "Systemdata\\Ext. ISDN ISDN Ext Feature");
  EXPECT_EQ(form->m_grid.m_title, "Ext. ISDN ISDN Ext Feature");
  ASSERT_EQ(form->m_tab->count(), 2);
  EXPECT_EQ(form->m_tab->tabText(0).toStdString(), "Features");
  EXPECT_EQ(form->m_tab->tabText(1).toStdString(), "Page2");
  EXPECT_TRUE(form->m_btncopy->isEnabled());
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  ClickTab(form, 1);
  Click(form->m_btnhelp);
  EXPECT_EQ(doc->m_helpTopic, "Ext. ISDN ISDN Ext Feature") << "the first page's title";
}

TEST_F(IsdnExtFormTest, APageChangePlacesTheGridsFromTheHeaderGridsRowHeight) {
  auto* form = qobject_cast<CExtJackPagedForm*>(Command(1406));
  ASSERT_NE(form, nullptr);
  form->GetParentFrame()->resize(700, 420);
  QApplication::processEvents();
  // The data grid's rows are taller than the header grid's: the two heights tell the rules
  // apart.
  form->m_grid.SetRowHeightPixels(1, 40);
  form->m_hdrgrid.SetRowHeightPixels(1, 20);
  const int header = form->m_hdrgrid.GetRowHeightPixels(1);
  ASSERT_NE(header, form->m_grid.GetRowHeightPixels(1));
  const QRect tab = form->m_tab->geometry();
  ClickTab(form, 1);
  ASSERT_EQ(form->m_page, 1);
  EXPECT_EQ(form->m_grid.m_title, "Ext. ISDN ISDN Ext Feature CLIP/COLP Selection");
  EXPECT_EQ(form->m_hdrgrid.GetSafeWidget()->geometry(),
            QRect(0, 80, form->width(), header + 80));
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(),
            QRect(0, header + 81, form->width(), form->height() - header - 81));
  EXPECT_EQ(form->m_tab->geometry(), tab) << "the tab strip stays";
  EXPECT_TRUE(form->m_grid.GetSafeWidget()->isVisible());
}

TEST_F(IsdnExtFormTest, JumpsSelectPageAndColumn) {
  struct Jump {
    const char* section;
    int item;
    int page;
  };
  const Jump jumps[] = {
      {"Ext. ISDN ISDN Ext Feature", 2, 0},
      {"Ext. ISDN ISDN Ext Feature CLIP/COLP Selection", 3, 1},
      {"Ext. ISDN Anything Else", 1, 1}, // any other title is the second page
  };
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.section);
    auto* form = qobject_cast<CExtJackPagedForm*>(Command(1406));
    ASSERT_NE(form, nullptr);
    PutCursor(form, 1, 1);
    form->GoToItem(j.section, j.item);
    EXPECT_EQ(form->m_page, j.page);
    EXPECT_EQ(form->m_tab->currentIndex(), j.page);
    EXPECT_EQ(form->m_grid.m_colFunc->m_currow, 1);
    EXPECT_EQ(form->m_grid.m_colFunc->m_curcol, j.item);
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
  // The unpaged forms take the column whatever the title.
  for (const char* viewClass : {"CViewIsdnExtPort", "CViewIsdnExtVoiceMsg"}) {
    SCOPED_TRACE(viewClass);
    CSettingForm* form = ByClass(viewClass);
    ASSERT_NE(form, nullptr);
    PutCursor(form, 1, 1);
    form->GoToItem("Some Other Section", std::string(viewClass) == "CViewIsdnExtPort" ? 3 : 1);
    EXPECT_EQ(form->m_grid.m_colFunc->m_currow, 1);
    EXPECT_EQ(form->m_grid.m_colFunc->m_curcol,
              std::string(viewClass) == "CViewIsdnExtPort" ? 3 : 1);
  }
}

TEST_F(IsdnExtFormTest, AJumpToTheOtherFeaturePageDropsTheCopyMark) {
  auto* form = qobject_cast<CExtJackPagedForm*>(Command(1406));
  ASSERT_NE(form, nullptr);
  PutCursor(form, 0);
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled());
  form->GoToItem("Ext. ISDN ISDN Ext Feature", 2);
  EXPECT_TRUE(form->m_btnpaste->isEnabled()) << "a jump on the same page keeps the mark";
  form->GoToItem("Ext. ISDN ISDN Ext Feature CLIP/COLP Selection", 2);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_TRUE(form->m_grid.m_copyKey.empty());
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  // Paste cannot run any more: the second page keeps its values.
  doc->m_workData.SetValue(kClip1, 18, 2);
  PutCursor(form, 1);
  form->OnButtonPaste();
  EXPECT_EQ(Work(kClip1, 20), 0);
}

TEST_F(IsdnExtFormTest, NoCommandOpensTheVoiceMessageForm) {
  formtest::ExpectOpenedByNoCommand("CViewIsdnExtVoiceMsg");
}

TEST_F(IsdnExtFormTest, TheVoiceMessageFormReloadsOnNoHintAndCommitsNothing) {
  // As after a load, both images hold the field of screen 5.
  doc->m_sysData.SetValue(kChargeLimit, 18, 12);
  doc->m_workData.SetValue(kChargeLimit, 18, 12);
  CSettingForm* form = ByClass("CViewIsdnExtVoiceMsg");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, 0, 1), "12");
  doc->m_workData.SetValue(kChargeLimit, 18, 13);
  for (int hint : {0, 10004, 10006, 10007})
    form->OnUpdate(nullptr, hint);
  EXPECT_EQ(Cell(form, 0, 1), "12") << "no hint reloads it";

  const std::vector<uint8_t> committed = doc->m_sysData.m_dataArea;
  const std::vector<uint8_t> work = doc->m_workData.m_dataArea;
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnapply);
  EXPECT_TRUE(bridge.shown.empty()) << "a screen without items is no failed commit";
  EXPECT_EQ(Frames(), 1u);
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 0);
  Click(form->m_btnok);
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(doc->m_sysData.m_dataArea == committed);
  EXPECT_TRUE(doc->m_workData.m_dataArea == work);
}

TEST_F(IsdnExtFormTest, TheVoiceMessageFormsCancelDropsATypedValueWithoutAsking) {
  CSettingForm* form = ByClass("CViewIsdnExtVoiceMsg");
  ASSERT_NE(form, nullptr);
  Type(form, 0, 1, "77");
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(bridge.shown.empty()) << "nothing was stored, so nothing is asked";
  EXPECT_EQ(Work(kChargeLimit, 18), 0);
}
