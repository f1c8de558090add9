// The paged form mechanism on a form of two pages over the timers screen: tab captions, leaving
// a page refused by the form's check, entering a page, the jump that selects a page without the
// page-change handlers, the refresh that keeps the page, and a discard over both pages. The
// shape of a page: header bands stacked above the data grid (one or two, or none on a page that
// has none) and Copy enabled or disabled by the page, by tab, by jump and after a resize.

#include "tests/forms/FormTestSupport.h"

#include "forms/base/PagedForm.h"
#include "platform/core/Profile.h"

#include <QTest>

using formtest::FormFixture;

namespace {

const char* const kTransfer = "adb_systime.m_trnscal";
const char* const kHold = "adb_systime.m_holdcal";

const SettingFormDef kPagedDef{
    "CViewTestPaged", "Paged One",      32, 10031, 901, 160, 30, 1130, 0, 0,
    ItemJump::Row,    CopyButtons::None};

class CViewTestPaged : public CPagedForm {
  Q_OBJECT
public:
  explicit CViewTestPaged(CPC470Doc* doc)
      : CPagedForm(kPagedDef, {"Paged One", "Paged Two"}, doc) {}
  void OnSelchangeTab() override {
    ++entered;
    CPagedForm::OnSelchangeTab();
  }
  int entered = 0;
  int check = 0;

protected:
  int CheckScreen() override { return check; }
};

class PagedFormTest : public FormFixture {
protected:
  void SetUp() override {
    Open(formtest::FixtureSection("Paged One", kTransfer, kTransfer) +
         formtest::FixtureSection("Paged Two", kHold, kHold));
    RegisterViewClass("CViewTestPaged",
                      [](CPC470Doc* d) -> QWidget* { return new CViewTestPaged(d); });
  }
  CViewTestPaged* OpenPaged() {
    EXPECT_EQ(doc->OpenView("CChildFrame", "CViewTestPaged", "Paged"), 0);
    QApplication::processEvents();
    return qobject_cast<CViewTestPaged*>(main->ActiveChildFrame()->widget());
  }
  static void ClickTab(CPagedForm* form, int index) { formtest::ClickTab(form, index); }
};

// A form of one page with two header bands, and a paged one whose first page shows both bands
// and Copy and whose second page shows neither.
const SettingFormDef kBandsDef{
    "CViewTestBands", "Paged One",        32,  10031, 902, 160, 30, 1130, 1164, 0,
    ItemJump::Row,    CopyButtons::Shown, 1165};
const SettingFormDef kShapedDef{
    "CViewTestShaped", "Paged One",        32,  10031, 903, 160, 30, 1130, 1164, 0,
    ItemJump::Column,  CopyButtons::Shown, 1165};

class CViewTestShaped : public CPagedForm {
  Q_OBJECT
public:
  explicit CViewTestShaped(CPC470Doc* doc)
      : CPagedForm(kShapedDef, {{"Paged One", 2, true}, {"Paged Two", 0, false}}, doc) {}
};

using formtest::Reach;

struct ShapeCase {
  const char* name;
  const char* viewClass;
  Reach reach;
  int page;  // the page shown then
  int top;   // the top of the grid area
  int bands; // the header bands shown
  bool copy; // Copy enabled
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

const ShapeCase kShapeCases[] = {
    {"OnePageTwoBands", "CViewTestBands", Reach::Open, 0, 50, 2, true},
    {"PagedOpensWithBothBands", "CViewTestShaped", Reach::Open, 0, 80, 2, true},
    {"PageWithoutHeaderByTab", "CViewTestShaped", Reach::Tab, 1, 80, 0, false},
    {"PageWithoutHeaderByJump", "CViewTestShaped", Reach::Jump, 1, 80, 0, false},
    {"BandsAgainByJumpBack", "CViewTestShaped", Reach::TabThenJumpBack, 0, 80, 2, true},
    {"BandsAgainByTabBack", "CViewTestShaped", Reach::TabThenTabBack, 0, 80, 2, true},
};

class FormShapeTest : public PagedFormTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
  void SetUp() override {
    PagedFormTest::SetUp();
    RegisterViewClass("CViewTestBands",
                      [](CPC470Doc* d) -> QWidget* { return new CSettingForm(kBandsDef, d); });
    RegisterViewClass("CViewTestShaped",
                      [](CPC470Doc* d) -> QWidget* { return new CViewTestShaped(d); });
  }
};

} // namespace

TEST_P(FormShapeTest, HeaderBandsGridAndCopyFollowThePage) {
  const ShapeCase& c = GetParam();
  ASSERT_EQ(doc->OpenView("CChildFrame", c.viewClass, "Shape"), 0);
  QApplication::processEvents();
  auto* form = qobject_cast<CSettingForm*>(main->ActiveChildFrame()->widget());
  ASSERT_NE(form, nullptr);
  auto* paged = qobject_cast<CPagedForm*>(form);
  formtest::ReachPage(paged, c.reach);
  if (paged != nullptr) {
    EXPECT_EQ(paged->m_page, c.page);
  }
  {
    SCOPED_TRACE("on the page");
    formtest::ExpectGridShape(form, c.top, c.bands, c.copy);
  }
  form->GetParentFrame()->resize(640, 420);
  QApplication::processEvents();
  SCOPED_TRACE("after a resize");
  formtest::ExpectGridShape(form, c.top, c.bands, c.copy);
  // The upper band, the lower band, then the data grid: each covers what it overlaps.
  const QObjectList z = form->children();
  EXPECT_LT(z.indexOf(form->m_hdrgrid.GetSafeWidget()),
            z.indexOf(form->m_hdrgrid2.GetSafeWidget()));
  EXPECT_LT(z.indexOf(form->m_hdrgrid2.GetSafeWidget()), z.indexOf(form->m_grid.GetSafeWidget()));
}

INSTANTIATE_TEST_SUITE_P(Pages, FormShapeTest, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagedFormTest, TabsAreCaptionedFromTheProfileElseTheirKeys) {
  profile->writeString("Systemdata\\Paged One", "Page1", "First page");
  CViewTestPaged* form = OpenPaged();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->m_tab->count(), 2);
  EXPECT_EQ(form->m_tab->tabText(0), "First page");
  EXPECT_EQ(form->m_tab->tabText(1), "Page2");
  EXPECT_EQ(form->m_page, 0);
  form->GetParentFrame()->resize(600, 400);
  QApplication::processEvents();
  EXPECT_EQ(form->m_tab->geometry(), QRect(0, 50, form->width(), 55));
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(),
            QRect(0, 80, form->width(), form->height() - 80));
  EXPECT_EQ(form->m_grid.m_title, "Paged One");
}

TEST_F(PagedFormTest, EnteringAPageRebuildsTheGridFromItsSection) {
  doc->m_sysData.SetValue(kHold, 0, 17);
  CViewTestPaged* form = OpenPaged();
  ASSERT_NE(form, nullptr);
  ClickTab(form, 1);
  EXPECT_EQ(form->entered, 1);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_EQ(form->m_grid.m_title, "Paged Two");
  EXPECT_EQ(Cell(form, 0, 1), "17");
  EXPECT_TRUE(form->m_grid.GetSafeWidget()->isVisible());
  // A refresh keeps the page shown.
  doc->m_workData.SetValue(kHold, 0, 18);
  doc->UpdateAllViews(nullptr, 10031);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_EQ(Cell(form, 0, 1), "18");
}

TEST_F(PagedFormTest, AFailingCheckKeepsThePage) {
  CViewTestPaged* form = OpenPaged();
  ASSERT_NE(form, nullptr);
  form->check = 7;
  ClickTab(form, 1);
  EXPECT_EQ(form->m_tab->currentIndex(), 0);
  EXPECT_EQ(form->m_page, 0);
  EXPECT_EQ(form->entered, 0);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "The resources do not add up.");
  EXPECT_EQ(bridge.beeps, 1);
  // Keys ask too.
  form->m_tab->setFocus();
  QTest::keyClick(form->m_tab, Qt::Key_Right);
  EXPECT_EQ(form->m_tab->currentIndex(), 0);
  // The same check refuses OK.
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 1u);
  form->check = 0;
  ClickTab(form, 1);
  EXPECT_EQ(form->m_page, 1);
}

TEST_F(PagedFormTest, AJumpSelectsThePageWithoutThePageChangeHandlers) {
  CViewTestPaged* form = OpenPaged();
  ASSERT_NE(form, nullptr);
  form->GoToItem("Paged Two", 3);
  EXPECT_EQ(form->entered, 0);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_EQ(form->m_tab->currentIndex(), 1);
  EXPECT_EQ(form->m_grid.m_title, "Paged Two");
  EXPECT_EQ(form->m_grid.m_colFunc->m_currow, 2);
  EXPECT_TRUE(form->m_grid.GetSafeWidget()->isVisible());
  // A title that names no page keeps the page.
  form->GoToItem("Nowhere", 1);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_EQ(form->m_grid.m_colFunc->m_currow, 0);
}

TEST_F(PagedFormTest, CancelDiscardsTheEditsOfEveryPage) {
  CViewTestPaged* form = OpenPaged();
  ASSERT_NE(form, nullptr);
  Store(form, kTransfer, 0, 5);
  ClickTab(form, 1);
  Store(form, kHold, 0, 6);
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Work(kTransfer, 0), 0);
  EXPECT_EQ(Work(kHold, 0), 0);
}

#include "PagedFormTest.moc"

namespace {

// A table row that gives its form pages, as any form table may.
// clang-format off
const SettingFormDef kRowWithPagesDef{
    "CViewTestRowPaged", "Paged One", 32, 10031, 904, 160, 30, 1130, 1164, 0, ItemJump::Column,
    CopyButtons::Shown, 1165, 0, {}, {{"Paged One", 2, true}, {"Paged Two", 2, true}}};
// clang-format on

} // namespace

TEST_F(PagedFormTest, ATableRowWithPagesOpensAsAPagedFormWhoseJumpElsewhereDropsTheCopyMark) {
  RegisterViewClass("CViewTestRowPaged",
                    [](CPC470Doc* d) { return CreateSettingForm(kRowWithPagesDef, d); });
  ASSERT_EQ(doc->OpenView("CChildFrame", "CViewTestRowPaged", "Row"), 0);
  QApplication::processEvents();
  auto* form = qobject_cast<CPagedForm*>(main->ActiveChildFrame()->widget());
  ASSERT_NE(form, nullptr) << "a row with pages is a paged form";
  EXPECT_EQ(form->Pages(), (std::vector<std::string>{"Paged One", "Paged Two"}));
  form->m_grid.m_colFunc->m_currow = 1;
  form->m_grid.m_colFunc->m_curcol = 1;
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled()) << "a row is marked";
  // A jump on the page shown keeps the mark; one to the other page forgets it.
  form->GoToItem("Paged One", 1);
  EXPECT_TRUE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_grid.m_copyKey.empty());
  form->GoToItem("Paged Two", 1);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  EXPECT_TRUE(form->m_grid.m_copyKey.empty());
}
