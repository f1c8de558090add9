// The forms of the limited level as a user logged in with the user password meets them, over the
// shipped model/language folder and default data in a main window of ordinary size: every command
// opens its form under its caption alone, an edit commits on OK and goes on Cancel; the PT and
// station checks refuse a commit; the operator form's system page; the speed dial's text file of
// 500 entries on five pages.

#include "tests/forms/FormTestSupport.h"
#include "tests/forms/OnlineTestSupport.h"

#include "app/core/AccessLevel.h"
#include "app/core/FormOpeners.h"
#include "fieldmap/FieldMapper.h"
#include "forms/base/TxtFileSelect.h"
#include "forms/limited/LimitedForms.h"
#include "proglist/ui/ViewProgramList.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/SpeedDialTxt.h"
#include "screens/model/TxtFile.h"
#include "shell/MessageText.h"
#include "sysdata/SysDataFile.h"
#include "tests/support/TempFolder.h"
#include "tools/zbinstall/Install.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <set>

namespace {

// A field of each form's screen, with an element the form shows.
struct LimitedCase {
  int command;
  const char* viewClass;
  const char* field;
  int row;
};

void PrintTo(const LimitedCase& c, std::ostream* os) {
  *os << c.viewClass;
}

const LimitedCase kCases[] = {
    {1231, "CViewUsSysSet", "adb_chgrate[D_MAX_COPORTA]", 2},
    {1232, "CViewUsSysSpeedDial", "adb_numhand[D_MAX_SPDDIAL].m_dayhndno", 9},
    {1233, "CViewUsSysQuickDial", "adb_qikdial[DDB_SZQIKDIAL].m_emerlen", 1},
    {1234, "CViewUsSysAbsMsg", "adb_sysmsg[DDB_SZSYSMSG].m_msgflx", 1},
    {1235, "CViewUsDisaUserCode", "adb_disacod[D_MAX_USRCD].m_dscosno", 1},
    {1236, "CViewUsStation", "adb_fwddnd[D_MAX_EXTPHY].m_fwcodgt", 1},
    {1237, "CViewUsOperator", "adb_loglock[D_MAX_EXTPORT].m_lockcod", 1},
    {1238, "CViewUsIsdnExt", "adb_buspri[D_MAX_EXTPHY].m_buspri", 17},
    {1239, "CViewUsHuntGrpFea", "adb_huntfwd[32].m_fwcodgt", 1},
    {1240, "CViewUsDssConsole", nullptr, 0},
    {1241, "CViewUsSet", "adb_preffd[D_MAX_EXTPORT].m_oprftyp", 1},
    // The key forms: their edits and checks are those of the key form tests.
    {1242, "CViewUsFlexCoBtn", nullptr, 0},
    {1243, "CViewUsFlexPfBtn", nullptr, 0},
};

const char* const kUserPassword = "user-words";

class LimitedFixture : public formtest::FormFixture {
protected:
  ~LimitedFixture() override { SetTxtFileChooser({}); }
  void SetUp() override {
    formtest::RegisterGridControl();
    zbinstall::InstallOptions options;
    options.dataDir = ZB_DATA_DIR;
    options.dealerPassword = "dealer-words";
    options.canWriteIn = [](const std::string&) { return true; };
    zbinstall::InstallReport report;
    ASSERT_EQ(zbinstall::Install(*profile, options, report), zbinstall::INSTALL_OK);
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    main = formtest::MakeMainFrame(bridge, QSize(1280, 1024));
    // Logged in with the user password: the limited level.
    std::string hash;
    ASSERT_EQ(accesspw::WriteUserPassword(kUserPassword, hash), 0);
    const int level = accesspw::LevelOfPassword(kUserPassword, accesspw::ReadUserHash());
    ASSERT_EQ(level, LEVEL_LIMITED);
    ASSERT_STREQ(accesspw::LevelText(level), "User Version");
    main->m_accessLevel = level;
    doc = main->GetSysDataDoc();
    ASSERT_NE(doc, nullptr);
    CSysDataFile file(&doc->m_sysData);
    ASSERT_EQ(file.Load(AppPaths().FolderFile("default.dma")), 1);
    doc->m_workData.CopyScreenFrom(doc->m_sysData, -1);
    main->m_bDataLoaded = 1;
  }
  int Value(const CSysData& image, const std::string& field, int row) {
    int v = -1;
    EXPECT_TRUE(image.GetValue(field, row, &v)) << field;
    return v;
  }
  // Whether a message box showed the text of a message (or ended with it, after a count).
  bool Shown(int number) const {
    const std::string text = GetMessageText(number);
    for (const uitest::Shown& s : bridge.shown)
      if (!text.empty() && s.text.size() >= text.size() &&
          s.text.compare(s.text.size() - text.size(), text.size(), text) == 0)
        return true;
    return false;
  }
};

class LimitedCommandTest : public LimitedFixture,
                           public ::testing::WithParamInterface<LimitedCase> {};

} // namespace

TEST(LimitedFormTable, RowsAgreeWithTheCommandTable) {
  std::set<std::string> classes;
  for (const SettingFormDef& d : LimitedFormDefs()) {
    classes.insert(d.viewClass);
    EXPECT_EQ(d.screenId, 9999 + d.screen) << d.viewClass;
    EXPECT_TRUE(IsLimitedFormCommand(d.command)) << d.viewClass;
    EXPECT_EQ(FindLimitedFormDef(d.title), &d);
    const CFormCommand* c = FindFormCommand(d.command);
    ASSERT_NE(c, nullptr) << d.viewClass;
    ASSERT_NE(c->viewClass, nullptr) << d.viewClass;
    EXPECT_STREQ(c->viewClass, d.viewClass);
    EXPECT_EQ(c->screen, d.screen) << d.viewClass;
  }
  EXPECT_EQ(classes.size(), LimitedFormDefs().size());
  EXPECT_EQ(classes.size(), std::size(kCases));
  EXPECT_EQ(FindLimitedFormDef("CViewSysSpeedDial"), nullptr);
}

TEST_P(LimitedCommandTest, CommandOpensEditOkCommitsCancelDiscards) {
  const LimitedCase& c = GetParam();
  EXPECT_TRUE(IsViewClassRegistered(c.viewClass));
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  // The caption is the command's text alone.
  const std::string caption = form->GetParentFrame()->windowTitle().toStdString();
  EXPECT_EQ(caption, FormCaption(c.command));
  EXPECT_EQ(caption.find(" - "), std::string::npos);
  EXPECT_EQ(form->m_section, std::string("Systemdata\\") + form->Def().title);
  // Opening the shipped defaults shows no error, and OK commits them without a check error.
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  if (form->m_btnpaste) {
    EXPECT_FALSE(form->m_btnpaste->isEnabled());
    EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  }
  Command(c.command);
  EXPECT_EQ(Frames(), 1u) << "a second command activates the open form";
  if (c.field == nullptr) {
    // The shipped keys commit without a check error.
    Click(form->m_btnok);
    EXPECT_EQ(Frames(), 0u);
    EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
    return;
  }

  const int before = Value(doc->m_sysData, c.field, c.row);
  const int edited = before ^ 1;
  Store(form, c.field, c.row, edited);
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  EXPECT_EQ(Value(doc->m_sysData, c.field, c.row), edited);

  form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Value(doc->m_workData, c.field, c.row), edited);
  Store(form, c.field, c.row, before);
  Click(form->m_btncancel); // the default answer discards
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Value(doc->m_sysData, c.field, c.row), edited);
  EXPECT_EQ(Value(doc->m_workData, c.field, c.row), edited);
}

TEST_P(LimitedCommandTest, JumpSelectsTheItemsRowOrColumn) {
  const LimitedCase& c = GetParam();
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  CColumnFunc* f = form->m_grid.m_colFunc;
  ASSERT_NE(f, nullptr);
  f->m_currow = 0;
  f->m_curcol = 1;
  // Item 3, or the last of a section of fewer items.
  const CScreenSection* section = doc->Screens().Lookup(form->Def().title);
  ASSERT_NE(section, nullptr);
  const int item = std::min<int>(3, static_cast<int>(section->m_items.size()) - 1);
  form->GoToItem(form->Def().title, item);
  if (form->Def().jump == ItemJump::Row) {
    EXPECT_EQ(f->m_currow, item - 1);
    EXPECT_EQ(f->m_curcol, 1);
  } else {
    EXPECT_EQ(f->m_currow, 0);
    EXPECT_EQ(f->m_curcol, item);
  }
  // Beyond the grid: the first data cell.
  form->GoToItem(form->Def().title, 5000);
  EXPECT_EQ(f->m_currow, 0);
  EXPECT_EQ(f->m_curcol, 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, LimitedCommandTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.viewClass); });

namespace {

const char* const kPtInType = "adb_preffd[D_MAX_EXTPORT].m_iprftyp";
const char* const kPtIn = "adb_preffd[D_MAX_EXTPORT].m_iprfno";
const char* const kFwdSel = "adb_fwddnd[D_MAX_EXTPHY].m_selfwdn";
const char* const kFwdDigits = "adb_fwddnd[D_MAX_EXTPHY].m_fwcodgt";

} // namespace

TEST_F(LimitedFixture, AnIncompletePtSetUpRefusesOkAndApplyAndCancelDiscards) {
  CSettingForm* form = Command(1241);
  ASSERT_NE(form, nullptr);
  // A preferred incoming line of type 3 without its line.
  Store(form, kPtInType, 3, 3);
  Store(form, kPtIn, 3, 63);
  for (QAbstractButton* b : {form->m_btnapply.data(), form->m_btnok.data()}) {
    bridge.shown.clear();
    Click(b);
    EXPECT_TRUE(Shown(20130));
    EXPECT_EQ(Frames(), 1u);
    EXPECT_NE(Value(doc->m_sysData, kPtInType, 3), 3);
  }
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_NE(Value(doc->m_workData, kPtInType, 3), 3);
}

TEST_F(LimitedFixture, ApplyInThePtSettingsRefreshesOthersButKeepsItsOwnCopyMark) {
  // A row reads whole (and can be copied) once its preferred lines have their type 3.
  for (const char* field : {"adb_preffd[D_MAX_EXTPORT].m_oprftyp", kPtInType})
    doc->m_sysData.SetValue(field, 0, 3);
  for (const char* field : {"adb_preffd[D_MAX_EXTPORT].m_oprfno", kPtIn})
    doc->m_sysData.SetValue(field, 0, 5);
  CSettingForm* pt = Command(1241);
  ASSERT_NE(pt, nullptr);
  Click(pt->m_btncopy);
  EXPECT_TRUE(pt->m_btnpaste->isEnabled());
  const std::string mark = pt->m_grid.m_copyKey;
  EXPECT_FALSE(mark.empty());
  Store(pt, kPtInType, 2, Value(doc->m_workData, kPtInType, 2) ^ 1);
  Click(pt->m_btnapply);
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_EQ(pt->m_grid.m_copyKey, mark);
  EXPECT_TRUE(pt->m_btnpaste->isEnabled());
  EXPECT_TRUE(pt->m_btnpasteall->isEnabled());
}

// The header grid of a limited form is one row high (h, row 1 of the data grid) at the top of
// the grid area, its captions not covered by a scroll bar, the data grid right under it: h + 1
// further down, to the bottom.
namespace {

struct HeaderCase {
  int command;
  int top; // 50 under the button band, 80 under a tab strip
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.command;
}

class LimitedHeaderTest : public LimitedFixture, public ::testing::WithParamInterface<HeaderCase> {
protected:
  void ExpectHeaderRowHigh(CSettingForm* form) {
    const int cx = form->width(), cy = form->height(), top = GetParam().top;
    const int h = form->m_grid.GetRowHeightPixels(1);
    ASSERT_GT(h, 0);
    QWidget* header = form->m_hdrgrid.GetSafeWidget();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->geometry(), QRect(0, top, cx, h));
    EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(), QRect(0, top + h + 1, cx, cy - top - h - 1));
    // No scroll bar over the captions of so low a band.
    for (bool horizontal : {true, false})
      if (QScrollBar* bar = form->m_hdrgrid.ScrollBar(horizontal)) {
        EXPECT_FALSE(bar->isVisible()) << (horizontal ? "horizontal" : "vertical");
      }
  }
};

} // namespace

TEST_P(LimitedHeaderTest, TheHeaderGridIsOneRowHighAtOpeningAndAfterAResize) {
  CSettingForm* form = Command(GetParam().command);
  ASSERT_NE(form, nullptr);
  {
    SCOPED_TRACE("opened");
    ExpectHeaderRowHigh(form);
  }
  form->GetParentFrame()->resize(form->GetParentFrame()->size() + QSize(-50, 70));
  QApplication::processEvents();
  SCOPED_TRACE("resized");
  ExpectHeaderRowHigh(form);
}

INSTANTIATE_TEST_SUITE_P(Forms, LimitedHeaderTest,
                         ::testing::Values(HeaderCase{1232, 80}, HeaderCase{1236, 80},
                                           HeaderCase{1237, 80}, HeaderCase{1238, 80},
                                           HeaderCase{1239, 50}, HeaderCase{1241, 50}),
                         [](const auto& info) { return std::to_string(info.param.command); });

// The ISDN extension form's third page: the ports' numbers (shown only), names and charge limits
// under their header band, by its own tab; Copy stays as it is, a marked row is forgotten.
TEST_F(LimitedFixture, TheIsdnExtensionsThirdPageByItsTab) {
  auto* form = qobject_cast<CPagedForm*>(Command(1238));
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->m_tab->count(), 3);
  EXPECT_EQ(form->m_tab->tabText(2).toStdString(), "Names and Limits");
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled());
  // A page change places the grids by the header grid's row 1, measured before the new page.
  const int h = form->m_hdrgrid.GetRowHeightPixels(1);
  formtest::ClickTab(form, 2);
  EXPECT_EQ(form->m_page, 2);
  EXPECT_EQ(form->m_grid.m_title, "LIMT Isdn Ext Feature P3");
  const int cx = form->width(), cy = form->height();
  EXPECT_TRUE(form->m_hdrgrid.GetSafeWidget()->isVisible());
  EXPECT_EQ(form->m_hdrgrid.GetSafeWidget()->geometry(), QRect(0, 80, cx, h));
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(), QRect(0, h + 81, cx, cy - h - 81));
  EXPECT_TRUE(form->m_btncopy->isEnabled());
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  // The two ISDN extension ports, their shipped numbers, and the three blocks of the header.
  EXPECT_EQ(Cell(form, 0, 0), "ISDN 2");
  EXPECT_EQ(Cell(form, 1, 0), "ISDN 3");
  EXPECT_EQ(Cell(form, 0, 1), "33");
  EXPECT_EQ(Cell(form, 1, 1), "34");
  EXPECT_EQ(form->m_hdrgrid.GetTextMatrix(0, 0), "Port");
  EXPECT_EQ(form->m_hdrgrid.GetTextMatrix(0, 1), "ISDN Extension");
  EXPECT_EQ(form->m_hdrgrid.GetTextMatrix(0, 2), "Charges");
  // Back on the first page by its tab.
  formtest::ClickTab(form, 0);
  EXPECT_EQ(form->m_page, 0);
  EXPECT_EQ(form->m_grid.m_title, "LIMT Isdn Ext.");
}

// The program list routes the third page's title to the form's command: its View lands on that
// page, on the item's column, with the item's description; a commit of a form that shares items
// then reloads that page.
TEST_F(LimitedFixture, TheProgramListJumpsToTheThirdPageWhichAnUpdateReloads) {
  ASSERT_TRUE(main->OnCommand(2108));
  QApplication::processEvents();
  auto* list = qobject_cast<CViewProgramList*>(main->ActiveChildFrame()->widget());
  ASSERT_NE(list, nullptr);
  list->m_keyword->setText("charge limit of the port");
  list->m_btnsearch->click();
  ASSERT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  const int row = list->m_grid.GetRowSel();
  ASSERT_EQ(list->m_grid.GetTextMatrix(row, 0), "[Charge Limit]");
  list->m_btnview->click();
  QApplication::processEvents();
  auto* form = qobject_cast<CPagedForm*>(FormOf("CViewUsIsdnExt"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(main->ActiveChildFrame(), form->GetParentFrame());
  EXPECT_EQ(form->m_page, 2);
  EXPECT_EQ(form->m_tab->currentIndex(), 2);
  EXPECT_EQ(form->m_grid.m_title, "LIMT Isdn Ext Feature P3");
  EXPECT_EQ(form->m_grid.m_colFunc->m_curcol, 3) << "the third item of the block";
  EXPECT_EQ(form->m_desc->text().toStdString(),
            "[Charge Limit] Charge limit of the port in charge units, up to 8 digits; 0: no "
            "limit.");
  EXPECT_TRUE(form->m_hdrgrid.GetSafeWidget()->isVisible());

  CSettingForm* station = Command(1236);
  ASSERT_NE(station, nullptr);
  station->GetParentFrame()->mdiArea()->setActiveSubWindow(station->GetParentFrame());
  QApplication::processEvents();
  form->m_grid.SetTextMatrix(2, 2, "marked");
  Store(station, kFwdDigits, 1, Value(doc->m_workData, kFwdDigits, 1) ^ 1);
  Click(station->m_btnapply);
  EXPECT_EQ(form->m_grid.m_title, "LIMT Isdn Ext Feature P3");
  EXPECT_NE(form->m_grid.GetTextMatrix(2, 2), "marked");
}

TEST_F(LimitedFixture, AFailingFeatureCheckKeepsTheStationFromCommittingAndFromItsSecondPage) {
  auto* form = qobject_cast<CPagedForm*>(Command(1236));
  ASSERT_NE(form, nullptr);
  // A forwarding without its destination.
  Store(form, kFwdSel, 1, 2);
  Store(form, kFwdDigits, 1, 0);
  ASSERT_NE(doc->m_mapper->CheckExtFeatures(), 0);
  formtest::ClickTab(form, 1);
  EXPECT_TRUE(Shown(20130));
  EXPECT_EQ(form->m_page, 0);
  EXPECT_EQ(form->m_tab->currentIndex(), 0);
  for (QAbstractButton* b : {form->m_btnapply.data(), form->m_btnok.data()}) {
    bridge.shown.clear();
    Click(b);
    EXPECT_TRUE(Shown(20130));
    EXPECT_EQ(Frames(), 1u);
  }
  EXPECT_NE(Value(doc->m_sysData, kFwdSel, 1), 2);
}

TEST_F(LimitedFixture, TheOperatorSystemPageCoversTheHeaderAndHasNoCopy) {
  auto* form = qobject_cast<CPagedForm*>(Command(1237));
  ASSERT_NE(form, nullptr);
  formtest::ExpectGridShape(form, kPagedGridTop, 1, true);
  const QString description = form->m_desc->text();
  formtest::ClickTab(form, 1);
  EXPECT_EQ(form->m_page, 1);
  formtest::ExpectGridShape(form, kPagedGridTop, 0, false);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_EQ(form->m_desc->text(), description) << "a page change keeps the description line";
  // Resized on the system page: the data grid still fills the area below the tabs.
  form->GetParentFrame()->resize(form->GetParentFrame()->size() + QSize(40, 60));
  QApplication::processEvents();
  formtest::ExpectGridShape(form, kPagedGridTop, 0, false);
  formtest::ClickTab(form, 0);
  formtest::ExpectGridShape(form, kPagedGridTop, 1, true);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
}

TEST_F(LimitedFixture, OperatorJumps) {
  auto* form = qobject_cast<CPagedForm*>(Command(1237));
  ASSERT_NE(form, nullptr);
  CColumnFunc* f = form->m_grid.m_colFunc;
  ASSERT_NE(f, nullptr);
  struct Jump {
    const char* title;
    int page, row, col;
    bool copy;
  };
  const Jump jumps[] = {{"LIMT Operator System", 1, 2, 1, false},
                        {"LIMT Operator", 0, 0, 3, true},
                        // Neither page: nothing is reloaded.
                        {"LIMT Station", 0, 0, 3, true}};
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.title);
    f->m_currow = 0;
    f->m_curcol = 1;
    if (std::string(j.title) == "LIMT Station")
      f->m_curcol = 3;
    form->GoToItem(j.title, 3);
    EXPECT_EQ(form->m_page, j.page);
    EXPECT_EQ(form->m_tab->currentIndex(), j.page);
    EXPECT_EQ(f->m_currow, j.row);
    EXPECT_EQ(f->m_curcol, j.col);
    EXPECT_EQ(form->m_btncopy->isEnabled(), j.copy);
    EXPECT_EQ(form->m_grid.m_title, j.page == 0 ? "LIMT Operator" : "LIMT Operator System");
  }
}

TEST_F(LimitedFixture, APageChangingJumpDropsTheCopyMark) {
  auto* form = qobject_cast<CPagedForm*>(Command(1236));
  ASSERT_NE(form, nullptr);
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled());
  form->GoToItem("LIMT Extention Feature Selection", 2);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_TRUE(form->m_grid.m_copyKey.empty());
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
}

// ---- the speed dial of 500 entries

namespace {

struct ImportCase {
  const char* name;
  std::string file;
  int faulty;
  std::map<int, std::vector<std::string>> entries; // entry: name, number, day, night
  std::vector<int> empty;                          // entries left empty
};

void PrintTo(const ImportCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Lines(const std::string& line, int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += line + "\r\n";
  return out;
}

const ImportCase kImports[] = {
    {"OnlyPageTwo",
     "2,A,1,,\r\n2,B,2,,\r\n",
     0,
     {{200, {"A", "1", "", ""}}, {201, {"B", "2", "", ""}}},
     {0, 99, 100, 199, 202, 300, 499}},
    {"HundredAndOneLinesOfAPage", Lines("3,X,5,,", 101), 1, {{399, {"X", "5", "", ""}}}, {400}},
    {"PageDigitAlone",
     "1\r\n1,Y,7,,\r\n",
     0,
     {{100, {"", "", "", ""}}, {101, {"Y", "7", "", ""}}},
     {}},
    {"FirstFieldFiveDoubleOrEmpty",
     "5,A,1,,\r\n05,B,2,,\r\n,C,3,,\r\n6,D,4,,\r\n",
     4,
     {},
     {0, 100, 400}},
    {"QuotedSeparatorAndQuote", "0,\"a,\"\"b\",12,,\r\n", 0, {{0, {"a,\"b", "12", "", ""}}}, {}},
    {"LettersAndBlanksOfANumber", "0,N,1 2X3f,,\r\n", 0, {{0, {"N", "12-3F", "", ""}}}, {}},
    {"DaysOutOfRange",
     "0,A,1,0,\r\n0,B,2,61,\r\n0,C,3,x,5\r\n",
     3,
     {{0, {"A", "1", "", ""}}, {1, {"B", "2", "", ""}}, {2, {"C", "3", "", "5"}}},
     {}},
};

class LimitedSpeedDialImport : public LimitedFixture,
                               public ::testing::WithParamInterface<ImportCase> {
protected:
  std::vector<std::string> Entry(int e) { return formtest::SpeedDialEntry(*doc, e); }
  CViewUsSysSpeedDial* Open(const std::string& path) {
    SetTxtFileChooser([path](std::string& chosen, bool, const std::vector<TxtFileFilter>&) {
      chosen = path;
      return true;
    });
    return qobject_cast<CViewUsSysSpeedDial*>(Command(1232));
  }
  zbtest::TempFolder files;
};

} // namespace

TEST_P(LimitedSpeedDialImport, FillsThePagesOfItsLinesAndCountsTheRest) {
  const ImportCase& c = GetParam();
  // Entries beyond the 500 keep what they hold.
  ASSERT_EQ(doc->m_mapper->SetSpdDial(650, "777"), 0);
  doc->m_sysData.CopyScreenFrom(doc->m_workData, 49);
  files.write("in.txt", c.file);
  CViewUsSysSpeedDial* form = Open(files.path() + "/in.txt");
  ASSERT_NE(form, nullptr);
  form->OnButtonImport();
  EXPECT_EQ(Shown(20401), c.faulty > 0);
  if (c.faulty > 0) {
    EXPECT_EQ(bridge.shown.back().text.rfind(std::to_string(c.faulty), 0), 0u)
        << bridge.shown.back().text;
  }
  for (const auto& [e, texts] : c.entries)
    EXPECT_EQ(Entry(e), texts) << "entry " << e;
  for (int e : c.empty)
    EXPECT_EQ(Entry(e), (std::vector<std::string>{"", "", "", ""})) << "entry " << e;
  EXPECT_EQ(Entry(650)[1], "777");
  EXPECT_TRUE(form->GetParentFrame()->m_bModified);
}

INSTANTIATE_TEST_SUITE_P(Files, LimitedSpeedDialImport, ::testing::ValuesIn(kImports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LimitedFixture, SpeedDialExportWritesFiveHundredEntriesAndReadsBack) {
  zbtest::TempFolder files;
  const std::string path = files.path() + "/out.txt";
  SetTxtFileChooser([path](std::string& chosen, bool, const std::vector<TxtFileFilter>&) {
    chosen = path;
    return true;
  });
  ASSERT_EQ(doc->m_mapper->SetSpdName(5, "Quote\"d, name"), 0);
  ASSERT_EQ(doc->m_mapper->SetSpdDial(5, "0123"), 0);
  ASSERT_TRUE(doc->m_workData.SetValue("adb_numhand[D_MAX_SPDDIAL].m_numtyp", 5, 1));
  auto* form = qobject_cast<CViewUsSysSpeedDial*>(Command(1232));
  ASSERT_NE(form, nullptr);
  // The form opens on the committed image: put the entry there too.
  Click(form->m_btncancel);
  doc->m_mapper->SetSpdName(5, "Quote\"d, name");
  doc->m_mapper->SetSpdDial(5, "0123");
  doc->m_workData.SetValue("adb_numhand[D_MAX_SPDDIAL].m_numtyp", 5, 1);
  doc->m_sysData.CopyScreenFrom(doc->m_workData, 49);
  form = qobject_cast<CViewUsSysSpeedDial*>(Command(1232));
  ASSERT_NE(form, nullptr);
  form->OnButtonExport();
  const std::string text = zbtest::TempFolder::read(path);
  std::vector<std::string> lines;
  ASSERT_EQ(ReadTxtFileLines(path, lines), 0);
  ASSERT_EQ(lines.size(), 500u);
  EXPECT_EQ(lines.front().substr(0, 2), "0,");
  EXPECT_EQ(lines.back().substr(0, 2), "4,");
  EXPECT_NE(text.find("\"Quote\"\"d, name\""), std::string::npos);
  // Imported back, then Cancel asks and discards; the handling type stays.
  doc->m_mapper->SetSpdName(5, "");
  form->OnButtonImport();
  char name[64] = {};
  doc->m_mapper->GetSpdName(doc->m_workData, 5, name);
  EXPECT_STREQ(name, "Quote\"d, name")
      << lines[5] << (bridge.shown.empty() ? "" : bridge.shown.back().text);
  EXPECT_EQ(Value(doc->m_workData, "adb_numhand[D_MAX_SPDDIAL].m_numtyp", 5), 1);
  bridge.shown.clear();
  Click(form->m_btncancel);
  EXPECT_TRUE(Shown(21601));
  EXPECT_EQ(Frames(), 0u);
}

TEST_F(LimitedFixture, SpeedDialCopyStoresTheTypedValueFirst) {
  auto* form = qobject_cast<CViewUsSysSpeedDial*>(Command(1232));
  ASSERT_NE(form, nullptr);
  Type(form, 3, 1, "TYPED");
  Click(form->m_btncopy);
  char name[64] = {};
  doc->m_mapper->GetSpdName(doc->m_workData, 3, name);
  EXPECT_STREQ(name, "TYPED");
  EXPECT_TRUE(form->m_btnpaste->isEnabled());
}

// ---- Interactive mode against the simulated exchange

namespace {

class LimitedOnline : public LimitedFixture {
protected:
  void SetUp() override {
    ASSERT_EQ(sim.Start(), 0);
    LimitedFixture::SetUp();
    formtest::GoOnline(*main, *profile, sim);
    sim.ClearRequests();
  }
  void TearDown() override {
    main.reset(); // the forms go before the link
    DeleteCommLink();
    sim.Stop();
  }
  // The requests since the last call as (command, item id, first element, words): the blocks
  // of one item that follow each other make one request.
  struct Range {
    int command, id, first, words;
    bool operator==(const Range&) const = default;
  };
  std::vector<Range> Ranges() {
    std::vector<Range> out;
    for (const std::vector<uint8_t>& f : sim.Requests()) {
      if (f.size() < 10)
        continue;
      const int id = f[4] << 8 | f[5], first = f[6] << 8 | f[7], words = f[8] << 8 | f[9];
      if (!out.empty() && out.back().id == id && out.back().command == f[3])
        out.back().words += words;
      else
        out.push_back({f[3], id, first, words});
    }
    sim.ClearRequests();
    return out;
  }
  static std::vector<int> Items(const std::vector<Range>& ranges, int command) {
    std::vector<int> ids;
    for (const Range& r : ranges)
      if (r.command == command)
        ids.push_back(r.id);
    return ids;
  }

  CZbSim sim;
};

} // namespace

TEST_F(LimitedOnline, OpeningReadsTheScreensItemsOkWritesThemARefusedCheckWritesNothing) {
  CSettingForm* form = Command(1241);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Items(Ranges(), CMD_READ_ITEM), (std::vector<int>{160, 166, 168}));
  // A refused check: nothing goes out.
  Store(form, kPtInType, 3, 3);
  Store(form, kPtIn, 3, 63);
  Click(form->m_btnapply);
  EXPECT_TRUE(Shown(20130));
  EXPECT_TRUE(Ranges().empty());
  Store(form, kPtInType, 3, 0);
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Items(Ranges(), CMD_WRITE_ITEM), (std::vector<int>{160, 166, 168}));
}

TEST_F(LimitedOnline, AnImportThenApplyWritesOnlyTheChangedRuns) {
  zbtest::TempFolder files;
  files.write("in.txt", "0,A,1,,\r\n0,B,2,,\r\n");
  const std::string path = files.path() + "/in.txt";
  SetTxtFileChooser([path](std::string& chosen, bool, const std::vector<TxtFileFilter>&) {
    chosen = path;
    return true;
  });
  auto* form = qobject_cast<CViewUsSysSpeedDial*>(Command(1232));
  ASSERT_NE(form, nullptr);
  form->OnButtonImport();
  Click(form->m_btnapply);
  Ranges(); // the first import stores every entry of the 500 in its own way
  // The same file with entry 1 changed: entry 1 of the number, name and handling items only.
  files.write("in.txt", "0,A,1,,\r\n0,C,2,,\r\n");
  form->OnButtonImport();
  Click(form->m_btnapply);
  const int W = CMD_WRITE_ITEM;
  EXPECT_EQ(Ranges(), (std::vector<Range>{{W, 1, 1, 9}, {W, 2, 1, 8}, {W, 153, 1, 1}}));
  EXPECT_TRUE(form->m_changes.empty());
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(LimitedFixture, ACommitReloadsTheFormsSharingItsItemsButNotItselfNorOthers) {
  CSettingForm* isdn = Command(1238);    // shares the jacks' numbers and features with the station
  CSettingForm* quick = Command(1233);   // shares nothing with it
  CSettingForm* station = Command(1236); // the sender
  ASSERT_TRUE(isdn && quick && station);
  // The sender is the active form (offscreen, the area may still be settling on its newest).
  station->GetParentFrame()->mdiArea()->setActiveSubWindow(station->GetParentFrame());
  QApplication::processEvents();
  ASSERT_EQ(main->ActiveChildFrame(), station->GetParentFrame());
  ASSERT_NE(CPC470Doc::ScreensShareData(10055, 10056), 0);
  ASSERT_EQ(CPC470Doc::ScreensShareData(10055, 10049), 0);
  // A text no reload would show stands in each grid, away from the current cells.
  for (CSettingForm* form : {isdn, quick, station})
    form->m_grid.SetTextMatrix(2, 1, "marked");
  Store(station, "adb_fwddnd[D_MAX_EXTPHY].m_fwcodgt", 1,
        Value(doc->m_workData, "adb_fwddnd[D_MAX_EXTPHY].m_fwcodgt", 1) ^ 1);
  Click(station->m_btnapply);
  EXPECT_NE(isdn->m_grid.GetTextMatrix(2, 1), "marked");
  EXPECT_EQ(quick->m_grid.GetTextMatrix(2, 1), "marked");
  EXPECT_EQ(station->m_grid.GetTextMatrix(2, 1), "marked");
}

TEST_F(LimitedFixture, PasteAllDisablesThePasteButtons) {
  auto* form = qobject_cast<CPagedForm*>(Command(1238));
  ASSERT_NE(form, nullptr);
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpasteall->isEnabled());
  Click(form->m_btnpasteall);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
  // A page change by its tab disables them too.
  Click(form->m_btncopy);
  ASSERT_TRUE(form->m_btnpaste->isEnabled());
  formtest::ClickTab(form, 1);
  EXPECT_EQ(form->m_page, 1);
  EXPECT_FALSE(form->m_btnpaste->isEnabled());
  EXPECT_FALSE(form->m_btnpasteall->isEnabled());
}
