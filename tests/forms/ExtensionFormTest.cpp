// The extension forms as a new user meets them: each command opens its form, edits commit on OK
// and go on Cancel, the floating and phantom forms refresh each other, Cancel in the floating
// form puts back only the words of its screen, and the voice-mail form packs its port table on
// every commit.

#include "tests/forms/ExtensionTestSupport.h"

#include "forms/extension/ExtJackForms.h"
#include "forms/extension/VoiceMailForm.h"
#include "platform/core/Profile.h"

#include <QLabel>
#include <QTest>

#include <set>

using namespace exttest;

namespace {

class ExtensionCommandTest : public ExtensionFormTest,
                             public ::testing::WithParamInterface<ExtensionCase> {};

} // namespace

TEST(ExtensionFormTable, RowsAgreeWithTheCommandTable) {
  const auto& defs = ExtensionFormDefs();
  ASSERT_FALSE(defs.empty());
  std::set<std::string> classes;
  for (const ExtensionFormDef& row : defs) {
    const SettingFormDef& d = row.form;
    classes.insert(d.viewClass);
    // Screen 3 has no id: the ids of the screens after it are one lower.
    EXPECT_EQ(d.screenId, (d.screen < 3 ? 10000 : 9999) + d.screen) << d.viewClass;
    EXPECT_EQ(FindExtensionFormDef(d.title), &row);
    if (d.command == 0) {
      // A class that exists without a command: none of the commands opens it.
      for (const CFormCommand& c : FormCommands())
        if (c.viewClass != nullptr) {
          EXPECT_STRNE(c.viewClass, d.viewClass);
        }
      continue;
    }
    const CFormCommand* c = FindFormCommand(d.command);
    ASSERT_NE(c, nullptr) << d.viewClass;
    ASSERT_NE(c->viewClass, nullptr) << d.viewClass;
    EXPECT_STREQ(c->viewClass, d.viewClass);
    EXPECT_EQ(c->screen, d.screen) << d.viewClass;
  }
  EXPECT_EQ(classes.size(), defs.size());
  EXPECT_EQ(FindExtensionFormDef("CViewSysTimers"), nullptr);
  // The floating and phantom forms: the typical setting form with the column jump.
  for (const char* name : {"Floating", "Phantom"}) {
    const ExtensionFormDef* row = FindExtensionFormDef(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_EQ(row->form.jump, ItemJump::Column);
    EXPECT_EQ(row->form.copy, CopyButtons::None);
    EXPECT_EQ(row->form.headerId, 0);
    EXPECT_TRUE(row->form.pages.empty());
    EXPECT_EQ(row->check, ScreenCheck::None);
    EXPECT_EQ(row->form.pasteSkipColumn, 0);
  }
}

TEST_P(ExtensionCommandTest, CommandOpensEditOkCommitsReopenShowsIt) {
  const ExtensionCase& c = GetParam();
  EXPECT_TRUE(IsViewClassRegistered(c.viewClass));
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetParentFrame()->windowTitle().toStdString(), FormCaption(c.command));
  EXPECT_EQ(main->ActiveChildFrame(), form->GetParentFrame());
  Command(c.command);
  EXPECT_EQ(Frames(), 1u) << "a second command activates the open form";

  Type(form, 1, 2, "7");
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Committed(c.field, 1), 7);
  EXPECT_TRUE(bridge.shown.empty());

  form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, 1, 2), "7");
}

TEST_P(ExtensionCommandTest, CancelDiscardsTheEdit) {
  const ExtensionCase& c = GetParam();
  doc->m_sysData.SetValue(c.field, 2, 4);
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  Type(form, 2, 2, "6");
  Click(form->m_btncancel); // the default answer discards
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Committed(c.field, 2), 4);
  EXPECT_EQ(Work(c.field, 2), 4);
}

TEST_P(ExtensionCommandTest, JumpSelectsTheItemsColumnWhateverTheSection) {
  if (!FindExtensionFormDef(GetParam().viewClass)->form.pages.empty())
    GTEST_SKIP() << "the jumps of a paged form depend on the section";
  CSettingForm* form = Command(GetParam().command);
  ASSERT_NE(form, nullptr);
  CColumnFunc* f = form->m_grid.m_colFunc;
  ASSERT_NE(f, nullptr);
  f->m_currow = 2;
  f->m_curcol = 1;
  form->GoToItem("Some Other Section", 3);
  EXPECT_EQ(f->m_currow, 2);
  EXPECT_EQ(f->m_curcol, 3);
}

INSTANTIATE_TEST_SUITE_P(Commands, ExtensionCommandTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.viewClass); });

TEST_F(ExtensionFormTest, FloatingAndPhantomRefreshEachOtherOnACommit) {
  struct Way {
    int sender, receiver;
    const char *senderField, *receiverField;
  };
  for (const Way& w : {Way{1505, 1503, kPhant, kFloat}, Way{1503, 1505, kFloat, kPhant}}) {
    SCOPED_TRACE(w.sender);
    CSettingForm* receiver = Command(w.receiver);
    CSettingForm* sender = Command(w.sender);
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(sender, nullptr);
    // Stored behind the receiver's grid: only a reload shows it.
    doc->m_workData.SetValue(w.receiverField, 0, 8);
    EXPECT_NE(Cell(receiver, 0, 1), "8");
    Store(sender, w.senderField, 0, 3);
    Click(sender->m_btnok);
    EXPECT_EQ(Committed(w.senderField, 0), 3);
    EXPECT_EQ(Cell(receiver, 0, 1), "8") << "the other form reloaded";
    receiver->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
    doc->m_workData.SetValue(w.receiverField, 0, 0);
  }
}

TEST_F(ExtensionFormTest, CancelInTheFloatingFormRestoresOnlyWordsZeroToFourAndThirtySeven) {
  CSettingForm* form = Command(1503);
  ASSERT_NE(form, nullptr);
  // Every word of the floating table changed in the working image.
  for (int word = 0; word < 38; ++word)
    ASSERT_TRUE(doc->m_workData.SetValue(kFloat, word, 0x40 + word));
  Click(form->m_btncancel);
  ASSERT_EQ(Frames(), 0u);
  for (int word = 0; word < 38; ++word) {
    const bool screen = word <= 4 || word == 37;
    EXPECT_EQ(Work(kFloat, word), screen ? 0 : 0x40 + word) << "word " << word;
  }
}

namespace {

// The voice-mail port table of an image: the jack of each of the six entries (0xFF free), and
// the selected ports.
void SetVmTable(CSysData& image, const std::vector<int>& jacks, std::initializer_list<int> ports) {
  for (int k = 0; k < 6; ++k)
    for (int half = 0; half < 2; ++half) {
      // The entry's first channel holds its jack, the second a mark of the entry.
      image.WriteByte(52, 2 * k + half, 3, static_cast<uint8_t>(jacks[k]));
      image.WriteByte(52, 2 * k + half, 2, static_cast<uint8_t>(0x10 * k + half));
    }
  uint16_t mask = 0;
  for (int p : ports)
    mask |= static_cast<uint16_t>(1u << p);
  image.WriteWord(53, 0, 0, mask);
}

// The entry marks of an image's table: which original entry each place holds.
std::vector<int> VmOrder(const CSysData& image) {
  std::vector<int> order;
  for (int k = 0; k < 6; ++k) {
    uint8_t mark = 0;
    image.ReadByte(52, 2 * k, 2, &mark);
    order.push_back(mark / 0x10);
  }
  return order;
}

const std::vector<int> kUnpacked = {0, 1, 2, 3, 4, 5};
// Ports 1 and 3 first, in port order, then the four free entries in table order.
const std::vector<int> kPacked = {1, 4, 0, 2, 3, 5};

class VoiceMailTest : public ExtensionFormTest {
protected:
  CViewVoiceMail* OpenVoiceMail() { return qobject_cast<CViewVoiceMail*>(Command(1504)); }
};

} // namespace

TEST_F(VoiceMailTest, OpensOnThePortsPageUnderTheSettingsTitle) {
  CViewVoiceMail* form = OpenVoiceMail();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->m_section, "Systemdata\\VoiceMailSys");
  EXPECT_EQ(form->m_grid.m_title, "VoiceMailVm");
  EXPECT_EQ(form->m_page, 0);
  ASSERT_EQ(form->m_tab->count(), 2);
  EXPECT_EQ(form->m_tab->tabText(0).toStdString(), "Voice Mail Ports");
  EXPECT_EQ(form->m_tab->tabText(1).toStdString(), "Page2");
  form->GetParentFrame()->resize(640, 420);
  QApplication::processEvents();
  EXPECT_EQ(form->m_tab->geometry(), QRect(0, 50, form->width(), 55));
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(),
            QRect(0, 80, form->width(), form->height() - 80));
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(profile->getInt("Systemdata\\VoiceMailSys", "BeforeWindowWidth", 0), 640);
  EXPECT_EQ(profile->getInt("Systemdata\\VoiceMailVm", "BeforeWindowWidth", 0), 0);
}

TEST_F(VoiceMailTest, ApplyOnThePortsPagePacksBothImagesAndShowsThePackedTable) {
  // Ports 3 and 1 selected, their entries fifth and second, the other four free.
  SetVmTable(doc->m_sysData, {0xFF, 1, 0xFF, 0xFF, 3, 0xFF}, {3, 1});
  CViewVoiceMail* form = OpenVoiceMail();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, 0, 1), "255");
  EXPECT_EQ(Cell(form, 2, 1), "1");
  Click(form->m_btnapply);
  EXPECT_EQ(VmOrder(doc->m_workData), kPacked);
  EXPECT_EQ(VmOrder(doc->m_sysData), kPacked);
  EXPECT_EQ(Cell(form, 0, 1), "1") << "the ports page shows the packed table";
  EXPECT_EQ(Cell(form, 2, 1), "3");
  EXPECT_EQ(Frames(), 1u);
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(VoiceMailTest, ApplyOnTheSettingsPagePacksWithoutAReload) {
  SetVmTable(doc->m_sysData, {0xFF, 1, 0xFF, 0xFF, 3, 0xFF}, {3, 1});
  CViewVoiceMail* form = OpenVoiceMail();
  ASSERT_NE(form, nullptr);
  ClickTab(form, 1);
  ASSERT_EQ(form->m_page, 1);
  Click(form->m_btnapply);
  EXPECT_EQ(VmOrder(doc->m_sysData), kPacked);
  EXPECT_EQ(form->m_grid.m_title, "VoiceMailSys");
  ClickTab(form, 0);
  EXPECT_EQ(Cell(form, 0, 1), "1") << "entering the ports page shows the packed order";
}

TEST_F(VoiceMailTest, ATableThatDoesNotMatchTheSelectionIsCommittedAsEdited) {
  // Port 2 is selected but has no entry.
  SetVmTable(doc->m_sysData, {0xFF, 1, 0xFF, 0xFF, 3, 0xFF}, {3, 1, 2});
  CViewVoiceMail* form = OpenVoiceMail();
  ASSERT_NE(form, nullptr);
  Store(form, kVmPort, 6, 4); // entry 3's second channel
  Click(form->m_btnapply);
  EXPECT_EQ(VmOrder(doc->m_sysData), kUnpacked);
  EXPECT_EQ(Committed(kVmPort, 6), 4);
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(VoiceMailTest, OkPacksCommitsAndCloses) {
  SetVmTable(doc->m_sysData, {0xFF, 1, 0xFF, 0xFF, 3, 0xFF}, {3, 1});
  CViewVoiceMail* form = OpenVoiceMail();
  ASSERT_NE(form, nullptr);
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(VmOrder(doc->m_sysData), kPacked);
  EXPECT_EQ(VmOrder(doc->m_workData), kPacked);
}

TEST_F(VoiceMailTest, CancelPacksNothing) {
  SetVmTable(doc->m_sysData, {0xFF, 1, 0xFF, 0xFF, 3, 0xFF}, {3, 1});
  CViewVoiceMail* form = OpenVoiceMail();
  ASSERT_NE(form, nullptr);
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(VmOrder(doc->m_sysData), kUnpacked);
  EXPECT_EQ(VmOrder(doc->m_workData), kUnpacked);
}

TEST_F(VoiceMailTest, JumpsSelectThePageOfTheirSection) {
  struct Jump {
    const char* section;
    int item;
    int page, row, col; // after the jump, from page 0 at row 2, column 1
  };
  const Jump jumps[] = {
      {"VoiceMailVm", 3, 0, 2, 3},  // one item per column
      {"VoiceMailSys", 2, 1, 1, 1}, // one item per row
      {"Voice Mail", 3, 0, 2, 1},   // not a section of the form: only the description line
  };
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.section);
    CViewVoiceMail* form = OpenVoiceMail();
    ASSERT_NE(form, nullptr);
    CColumnFunc* f = form->m_grid.m_colFunc;
    f->m_currow = 2;
    f->m_curcol = 1;
    form->m_desc->setText("stale");
    form->GoToItem(j.section, j.item);
    EXPECT_EQ(form->m_page, j.page);
    EXPECT_EQ(form->m_tab->currentIndex(), j.page);
    EXPECT_EQ(form->m_grid.m_title, j.page == 0 ? "VoiceMailVm" : "VoiceMailSys");
    EXPECT_EQ(f->m_currow, j.row);
    EXPECT_EQ(f->m_curcol, j.col);
    EXPECT_NE(form->m_desc->text(), "stale") << "the description line is shown anew";
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

namespace {

// An incomplete setting in the working image of each guarded form: a PT set-up byte with both
// type bits and all six line bits set; a forwarding selected without a destination.
struct CheckCase {
  int command;
  const char* viewClass;
  void (*spoil)(CSysData& work);
  bool paged;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.viewClass;
}

const CheckCase kChecks[] = {
    {1509, "CViewExtJackPtSet",
     [](CSysData& w) {
       w.SetValue(kPtInType, 3, 3);
       w.SetValue(kPtIn, 3, 63);
     },
     false},
    {1511, "CViewExtJackExtFea",
     [](CSysData& w) {
       w.SetValue(kFwdSel, 0, 2);
       w.WriteWord(163, 0, 2, 0xFFFF);
     },
     true},
};

class ExtensionCheckTest : public ExtensionFormTest,
                           public ::testing::WithParamInterface<CheckCase> {};

} // namespace

TEST_P(ExtensionCheckTest, AnIncompleteSettingIsRefusedOnOkAndApply) {
  const CheckCase& c = GetParam();
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  const std::string section = std::string("Systemdata\\") + form->Def().title;
  c.spoil(doc->m_workData);
  form->GetParentFrame()->m_bModified = 1;
  const std::vector<uint8_t> committed = doc->m_sysData.m_dataArea;
  for (QAbstractButton* button : {form->m_btnok.data(), form->m_btnapply.data()}) {
    bridge.shown.clear();
    Click(button);
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, "The setting is incomplete.");
    EXPECT_EQ(Frames(), 1u);
    EXPECT_EQ(form->m_closemode, CLOSE_FRAME);
    EXPECT_TRUE(doc->m_sysData.m_dataArea == committed) << "nothing committed";
    EXPECT_EQ(profile->getInt(section, "BeforeWindowWidth", 0), 0) << "no window size saved";
  }
}

TEST_P(ExtensionCheckTest, LeavingAPageRunsTheCheckAJumpDoesNot) {
  const CheckCase& c = GetParam();
  if (!c.paged)
    GTEST_SKIP() << "one page";
  auto* form = qobject_cast<CExtJackPagedForm*>(Command(c.command));
  ASSERT_NE(form, nullptr);
  c.spoil(doc->m_workData);
  ClickTab(form, 1);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "The setting is incomplete.");
  EXPECT_EQ(form->m_page, 0);
  EXPECT_EQ(form->m_tab->currentIndex(), 0);

  bridge.shown.clear();
  form->GoToItem(form->Pages()[1], 2);
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_EQ(form->m_page, 1);
  EXPECT_EQ(form->m_grid.m_title, form->Pages()[1]);
  EXPECT_EQ(form->m_grid.m_colFunc->m_curcol, 2);
  // Any section but the first page's opens the second page; leaving it checks too.
  ClickTab(form, 0);
  EXPECT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(form->m_page, 1);
}

INSTANTIATE_TEST_SUITE_P(Checks, ExtensionCheckTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.viewClass); });

TEST_F(ExtensionFormTest, AJumpToTheOtherPageDropsTheCopyMark) {
  auto* form = qobject_cast<CExtJackPagedForm*>(Command(1511));
  ASSERT_NE(form, nullptr);
  form->m_grid.m_colFunc->m_currow = 1;
  form->m_grid.m_colFunc->m_curcol = 1;
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled()) << "a row is marked";
  // A jump on the same page keeps the mark.
  form->GoToItem(form->Pages()[0], 2);
  EXPECT_TRUE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_grid.m_copyKey.empty());
  // One to the other page forgets it, as a page change does.
  form->GoToItem("Ext. Jack Extension Feature CLIP/COLP Selection", 2);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  EXPECT_TRUE(form->m_grid.m_copyKey.empty());
}

namespace {

using formtest::Reach;

struct LayoutCase {
  const char* name;
  int command;
  Reach reach;
  int page;  // the page shown then
  int top;   // the top of the grid area
  int bands; // the header bands shown
  bool copy; // Copy enabled
  // The page change placed the grids with the height of row 1 of the header grid, not of the
  // data grid (a resize places them by the data grid again).
  bool headerRow = false;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

// The extension settings bands at 80, h + 81 and the grid at 2h + 82; the one-band forms' header
// at 80 (the PT set-up at 50, having no tabs); the operator system page's grid at 80 over the
// header, without Copy, whichever way it was reached.
const LayoutCase kLayouts[] = {
    {"ExtSetOpens", 1501, Reach::Open, 0, 80, 2, true},
    {"ExtSetPage2ByTab", 1501, Reach::Tab, 1, 80, 2, true},
    {"ExtSetPage2ByJump", 1501, Reach::Jump, 1, 80, 2, true},
    {"PtSetOpens", 1509, Reach::Open, 0, 50, 1, true},
    {"OperatorJackOpens", 1510, Reach::Open, 0, 80, 1, true},
    {"OperatorSystemByTab", 1510, Reach::Tab, 1, 80, 0, false},
    {"OperatorSystemByJump", 1510, Reach::Jump, 1, 80, 0, false},
    {"OperatorJackAgainByTab", 1510, Reach::TabThenTabBack, 0, 80, 1, true},
    {"OperatorJackAgainByJump", 1510, Reach::TabThenJumpBack, 0, 80, 1, true},
    {"ExtFeaOpens", 1511, Reach::Open, 0, 80, 1, true},
    {"ExtFeaPage2ByTab", 1511, Reach::Tab, 1, 80, 1, true, true},
    {"ExtFeaPage1ByTabBack", 1511, Reach::TabThenTabBack, 0, 80, 1, true, true},
};

class ExtensionLayoutTest : public ExtensionFormTest,
                            public ::testing::WithParamInterface<LayoutCase> {};

} // namespace

TEST_P(ExtensionLayoutTest, GridsAndCopyFollowTheLayoutOfThePage) {
  const LayoutCase& c = GetParam();
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  auto* paged = qobject_cast<CPagedForm*>(form);
  formtest::ReachPage(paged, c.reach);
  if (paged != nullptr) {
    EXPECT_EQ(paged->m_page, c.page);
    EXPECT_EQ(paged->m_grid.m_title, paged->Pages()[c.page]);
    EXPECT_EQ(paged->m_tab->geometry(), QRect(0, 50, form->width(), 55));
  }
  {
    SCOPED_TRACE("on the page");
    formtest::ExpectGridShape(form, c.top, c.bands, c.copy,
                              c.headerRow ? form->m_hdrgrid.GetRowHeightPixels(1) : 0);
  }
  form->GetParentFrame()->resize(700, 450);
  QApplication::processEvents();
  SCOPED_TRACE("after a resize");
  formtest::ExpectGridShape(form, c.top, c.bands, c.copy);
  EXPECT_TRUE(bridge.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, ExtensionLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtensionFormTest, ExtensionSettingsStackUpperBandLowerBandThenTheGrid) {
  CSettingForm* form = Command(1501);
  ASSERT_NE(form, nullptr);
  QWidget* upper = form->m_hdrgrid.GetSafeWidget();
  QWidget* lower = form->m_hdrgrid2.GetSafeWidget();
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(upper, form->Controls().control(1161));
  EXPECT_EQ(lower, form->Controls().control(1162));
  EXPECT_EQ(form->m_grid.GetSafeWidget(), form->Controls().control(1102));
  const QObjectList z = form->children();
  EXPECT_LT(z.indexOf(upper), z.indexOf(lower));
  EXPECT_LT(z.indexOf(lower), z.indexOf(form->m_grid.GetSafeWidget()));
}

namespace {

// A row paste: the extension settings leave grid column 2 (the jack's extension number) as it
// is; the operator features paste every column.
struct PasteCase {
  int command;
  const char* column2;
  const char* others; // the field of columns 1 and 3
  bool keepsColumn2;
};

void PrintTo(const PasteCase& c, std::ostream* os) {
  *os << c.command;
}

const PasteCase kPastes[] = {
    {1501, kExtCos, kExtPCos, true},
    {1510, kLockCode, kTamCode, false},
};

class ExtensionPasteTest : public ExtensionFormTest,
                           public ::testing::WithParamInterface<PasteCase> {
protected:
  // Rows 0 to 3 hold r + 1 in both fields.
  CSettingForm* OpenFilled(const PasteCase& c) {
    CSettingForm* form = Command(c.command);
    if (form == nullptr)
      return nullptr;
    for (int r = 0; r < 4; ++r) {
      doc->m_workData.SetValue(c.column2, r, r + 1);
      doc->m_workData.SetValue(c.others, r, r + 1);
    }
    form->OnUpdate(nullptr, form->Def().screenId);
    return form;
  }
  void PutCursor(CSettingForm* form, int row) {
    form->m_grid.m_colFunc->m_currow = row;
    form->m_grid.m_colFunc->m_curcol = 1;
  }
};

} // namespace

TEST_P(ExtensionPasteTest, PasteAndPasteAllLeaveOnlyTheSkipColumn) {
  const PasteCase& c = GetParam();
  CSettingForm* form = OpenFilled(c);
  ASSERT_NE(form, nullptr);
  PutCursor(form, 0);
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled());
  PutCursor(form, 2);
  Click(form->m_btnpaste);
  EXPECT_EQ(Work(c.others, 2), 1);
  EXPECT_EQ(Work(c.column2, 2), c.keepsColumn2 ? 3 : 1);
  EXPECT_EQ(thePasteSkipColumn, 0) << "the exclusion ends with the paste";
  Click(form->m_btnpasteall);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(Work(c.others, r), 1) << r;
    EXPECT_EQ(Work(c.column2, r), c.keepsColumn2 ? r + 1 : 1) << r;
  }
  EXPECT_EQ(thePasteSkipColumn, 0);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Forms, ExtensionPasteTest, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::to_string(info.param.command); });

TEST_F(ExtensionFormTest, MarkedRowThenAJumpToTheOtherPageLeavesNothingToPaste) {
  CSettingForm* form = Command(1501);
  ASSERT_NE(form, nullptr);
  auto* paged = qobject_cast<CPagedForm*>(form);
  form->m_grid.m_colFunc->m_currow = 0;
  form->m_grid.m_colFunc->m_curcol = 1;
  doc->m_workData.SetValue(kExtPCos, 0, 5);
  form->OnUpdate(nullptr, 10008);
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled());
  paged->GoToItem("Ext. Jack Extension Settings Page2", 1);
  EXPECT_EQ(paged->m_page, 1);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  // Even called directly, the paste has no source.
  form->m_grid.m_colFunc->m_currow = 2;
  form->OnButtonPaste();
  form->OnButtonPasteAll();
  EXPECT_EQ(Work(kExtPCos, 2), 0);
  EXPECT_FALSE(form->GetParentFrame()->m_bModified);
}

TEST_F(ExtensionFormTest, JumpsSelectPageAndRowOrColumnByTheSection) {
  struct Jump {
    int command;
    const char* section;
    int item;
    int page, row, col; // after the jump, from page 0 at row 2, column 1
  };
  const Jump jumps[] = {
      {1501, "Ext. Jack Extension Settings Page1", 3, 0, 2, 3},
      {1501, "Ext. Jack Extension Settings Page2", 2, 1, 2, 2},
      {1501, "Some Other Section", 3, 1, 2, 3},
      {1510, "Ext. Jack Operator Feature Jack", 3, 0, 2, 3},
      {1510, "Ext. Jack Operator Feature System", 2, 1, 1, 1}, // one item per row
      {1510, "Some Other Section", 3, 1, 2, 1},
      {1511, "Ext. Jack Extension Feature CLIP/COLP Selection", 2, 1, 2, 2},
      {1509, "Some Other Section", 2, 0, 2, 2},
  };
  for (const Jump& j : jumps) {
    SCOPED_TRACE(std::to_string(j.command) + " " + j.section);
    CSettingForm* form = Command(j.command);
    ASSERT_NE(form, nullptr);
    CColumnFunc* f = form->m_grid.m_colFunc;
    f->m_currow = 2;
    f->m_curcol = 1;
    form->GoToItem(j.section, j.item);
    if (auto* paged = qobject_cast<CPagedForm*>(form)) {
      EXPECT_EQ(paged->m_page, j.page);
      EXPECT_EQ(paged->m_tab->currentIndex(), j.page);
      EXPECT_EQ(form->m_grid.m_title, paged->Pages()[j.page]);
    }
    EXPECT_EQ(f->m_currow, j.row);
    EXPECT_EQ(f->m_curcol, j.col);
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

TEST_F(ExtensionFormTest, PagedFormsKeepTheirTitleForHelpAndWindowSizeOnEveryPage) {
  for (int command : {1501, 1510, 1511}) {
    SCOPED_TRACE(command);
    auto* form = qobject_cast<CPagedForm*>(Command(command));
    ASSERT_NE(form, nullptr);
    ClickTab(form, 1);
    ASSERT_EQ(form->m_page, 1);
    form->OnButtonHelp();
    EXPECT_EQ(doc->m_helpTopic, form->Def().title);
    EXPECT_EQ(form->m_section, std::string("Systemdata\\") + form->Def().title);
    Click(form->m_btnok);
    EXPECT_EQ(Frames(), 1u) << "only the help view Help opened stays";
    EXPECT_GT(profile->getInt(form->m_section, "BeforeWindowWidth", 0), 0);
    EXPECT_EQ(
        profile->getInt(std::string("Systemdata\\") + form->Pages()[1], "BeforeWindowWidth", 0), 0);
    main->CloseAllFrames();
  }
}

TEST_F(ExtensionFormTest, ACommitOfTheExtensionSettingsRefreshesFloatingAndPhantomNotItself) {
  CSettingForm* floating = Command(1503);
  CSettingForm* phantom = Command(1505);
  CSettingForm* settings = Command(1501);
  ASSERT_NE(floating, nullptr);
  ASSERT_NE(phantom, nullptr);
  ASSERT_NE(settings, nullptr);
  // Stored behind each grid: only a reload shows it.
  doc->m_workData.SetValue(kFloat, 0, 8);
  doc->m_workData.SetValue(kPhant, 0, 9);
  doc->m_workData.SetValue(kExtCos, 3, 5);
  Store(settings, kExtPCos, 0, 2);
  Click(settings->m_btnapply);
  EXPECT_EQ(Committed(kExtPCos, 0), 2);
  EXPECT_EQ(Cell(floating, 0, 1), "8") << "the floating form reloaded";
  EXPECT_EQ(Cell(phantom, 0, 1), "9") << "the phantom form reloaded";
  EXPECT_NE(Cell(settings, 3, 2), "5") << "the sender did not reload";
}

TEST_F(ExtensionFormTest, ARefreshedCopyFormPaintsItsCopyMarkAgain) {
  CSettingForm* settings = Command(1501);
  ASSERT_NE(settings, nullptr);
  settings->m_grid.m_colFunc->m_currow = 1;
  settings->m_grid.m_colFunc->m_curcol = 1;
  Click(settings->m_btncopy);
  const std::string mark = settings->m_grid.m_copyKey;
  ASSERT_FALSE(mark.empty());
  // The PT set-up commits item 160, which the extension settings show too.
  CSettingForm* pt = Command(1509);
  ASSERT_NE(pt, nullptr);
  doc->m_workData.SetValue(kExtCos, 3, 5); // behind the grid: only a reload shows it
  Store(pt, kPtIn, 0, 4);
  Click(pt->m_btnok);
  EXPECT_EQ(Frames(), 1u);
  EXPECT_EQ(Cell(settings, 3, 2), "5") << "the extension settings reloaded";
  EXPECT_EQ(settings->m_grid.m_copyKey, mark);
  // The marked row, past the current cell (which the active form shows highlighted).
  settings->m_grid.SetRow(2);
  settings->m_grid.SetCol(3);
  EXPECT_EQ(settings->m_grid.GetCellBackColor(), COLOR_COPYMARK);
  EXPECT_TRUE(settings->m_btnpaste->isEnabled());
}
