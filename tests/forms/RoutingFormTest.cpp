// The routing and hunting forms over the shipped model/language folder and the shipped default
// data, as a new user meets them: each opened through its command in a main window of 1280 x
// 1024, edited by typing into its cells, committed, cancelled and opened again.

#include "tests/forms/OnlineTestSupport.h"

#include "fieldmap/FieldMapper.h"
#include "forms/routing/RoutingForms.h"
#include "screens/model/ScreenTransfer.h"
#include "shell/MessageText.h"
#include "sysdata/SysDataFile.h"
#include "tools/zbinstall/Install.h"

#include <QApplication>

namespace {

constexpr int kPlanItem = 17;

// A route plan choice's byte: in use, trunk group and modify table.
uint8_t Choice(int trunkGroup, int modTable) {
  return static_cast<uint8_t>(0x80 | (trunkGroup - 1) << 4 | (modTable - 1));
}

// The shipped folder and default data under the installation's profile values.
template <class Base> class Shipped : public Base {
protected:
  void OpenShipped() {
    formtest::RegisterGridControl();
    RegisterSystemForms();
    RegisterRoutingForms();
    zbinstall::InstallOptions options;
    options.dataDir = ZB_DATA_DIR;
    options.dealerPassword = "routing-test";
    options.canWriteIn = [](const std::string&) { return true; };
    zbinstall::InstallReport report;
    ASSERT_EQ(zbinstall::Install(*this->profile, options, report), zbinstall::INSTALL_OK);
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    this->main = formtest::MakeMainFrame(this->bridge, QSize(1280, 1024));
    this->doc = this->main->GetSysDataDoc();
    ASSERT_NE(this->doc, nullptr);
    CSysDataFile file(&this->doc->m_sysData);
    ASSERT_EQ(file.Load(AppPaths().FolderFile("default.dma")), 1);
    ASSERT_EQ(this->doc->m_workData.CopyScreenFrom(this->doc->m_sysData, -1), 1);
    this->main->m_bDataLoaded = 1;
  }
  // Ends the open edit as a click elsewhere does; false when its value was refused.
  static bool EndTyping(CSettingForm* form) {
    return form->m_grid.m_edit == nullptr || form->m_grid.EndEdit(1, 0) != 0;
  }
  static CPagedForm* Paged(CSettingForm* form) { return qobject_cast<CPagedForm*>(form); }
  std::string Message(int number) const { return GetMessageText(number); }
  uint8_t CommittedPlan(int plan, int choice) const {
    uint8_t b = 0;
    this->doc->m_sysData.ReadByte(kPlanItem, plan, choice, &b);
    return b;
  }
};

class RoutingFormTest : public Shipped<formtest::FormFixture> {
protected:
  void SetUp() override { OpenShipped(); }
};

// A cell of a form and what typing into it shows once stored.
struct Edit {
  int row, col;
  const char* text;
  const char* shown;
};

// Each command, the page its edit is made on and the edits.
struct CommandCase {
  int command;
  const char* viewClass;
  int page;
  std::vector<Edit> edits;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.viewClass;
}

const CommandCase kCommands[] = {
    {1601, "CViewHuntGrpExtAssign", 0, {{0, 1, "21", "21"}}},
    {1602, "CViewHuntGrpSet", 0, {{0, 1, "Sales", "Sales"}}},
    {1603, "CViewHuntGrpFea", 0, {{0, 25, "22", "22"}}},
    // The first page holds a list only: the edit is made on the modify page.
    {1701, "CViewArsMTMDat", 2, {{0, 2, "0049", "0049"}}},
    {1702, "CViewArsLeadDigit", 0, {{0, 1, "0161", "0161"}}},
    // One item per row: trunk group and modify table of the first priority of plan 1A.
    {1703, "CViewArsRoutPlans", 0, {{0, 1, "2", "2"}, {1, 1, "3", "3"}}},
    {1704, "CViewTrsDeny", 0, {{0, 1, "0900123", "0900123"}}},
    {1705, "CViewTrsExcept", 0, {{2, 3, "0800123", "0800123"}}},
    {1801, "CViewLcrCommonTbl", 0, {{0, 1, "0123", "0123"}}},
    {1802, "CViewLcrCarrierTbl", 0, {{0, 1, "01090", "01090"}, {0, 2, "CPT", "CPT"}}},
    {1803, "CViewLcrLeadDigits", 0, {{0, 1, "0161", "0161"}}},
    {1804, "CViewLcrTimeFee", 0, {{0, 1, "18", "18"}, {0, 4, "5", "05"}}},
    {1805, "CViewLcrExcpDigit", 0, {{3, 8, "110", "110"}}},
};

class RoutingCommandTest : public RoutingFormTest,
                           public ::testing::WithParamInterface<CommandCase> {
protected:
  CSettingForm* OpenOnPage() {
    CSettingForm* form = Command(GetParam().command);
    if (form != nullptr && GetParam().page != 0)
      formtest::ClickTab(Paged(form), GetParam().page);
    return form;
  }
  void TypeAll(CSettingForm* form, const char* suffix = "") {
    for (const Edit& e : GetParam().edits) {
      Type(form, e.row, e.col, std::string(e.text) + suffix);
      ASSERT_TRUE(EndTyping(form)) << e.text << suffix;
    }
  }
};

TEST_P(RoutingCommandTest, OpensWithItsCaptionCommitsOnOkDiscardsOnCancel) {
  const CommandCase& c = GetParam();
  CSettingForm* form = OpenOnPage();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(IsViewOfClass(form, c.viewClass));
  EXPECT_EQ(form->GetParentFrame()->windowTitle().toStdString(), FormCaption(c.command));
  // The group's caption, then the form's own.
  const std::string caption = FormCaption(c.command);
  ASSERT_NE(caption.find(" - "), std::string::npos) << caption;
  EXPECT_GT(caption.size(), caption.find(" - ") + 3) << caption;
  // The shipped defaults commit without a finding.
  Click(form->m_btnapply);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;

  TypeAll(form);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  Click(form->m_btnok);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  EXPECT_EQ(Frames(), 0u);
  const std::vector<uint8_t> committed = doc->m_sysData.m_dataArea;

  form = OpenOnPage();
  ASSERT_NE(form, nullptr);
  for (const Edit& e : c.edits)
    EXPECT_EQ(Cell(form, e.row, e.col), e.shown) << e.row << "," << e.col;
  // Another value, then Cancel (the question answered Yes): the committed values stay.
  const Edit& first = c.edits.front();
  Type(form, first.row, first.col, "");
  ASSERT_TRUE(EndTyping(form));
  bridge.shown.clear();
  Click(form->m_btncancel);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, Message(21601));
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(doc->m_sysData.m_dataArea == committed);
  form = OpenOnPage();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, first.row, first.col), first.shown);
}

INSTANTIATE_TEST_SUITE_P(Forms, RoutingCommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.viewClass); });

// The table agrees with the frame's form commands on every row.
TEST(RoutingFormTable, AgreesWithTheCommandTableOnEveryRow) {
  ASSERT_EQ(RoutingFormDefs().size(), 13u);
  for (const SettingFormDef& d : RoutingFormDefs()) {
    const CFormCommand* c = FindFormCommand(d.command);
    ASSERT_NE(c, nullptr) << d.viewClass;
    ASSERT_NE(c->viewClass, nullptr) << d.viewClass;
    EXPECT_STREQ(c->viewClass, d.viewClass);
    EXPECT_EQ(c->screen, d.screen) << d.viewClass;
    EXPECT_EQ(d.screenId, d.screen >= 4 ? 9999 + d.screen : 10000 + d.screen) << d.viewClass;
    EXPECT_EQ(FindRoutingFormDef(d.title), &d);
  }
}

// ---- Route plans: the check before OK and Apply.

struct PlanCase {
  const char* name;
  // Choices stored in the committed image before the form opens: (plan, choice, byte).
  std::vector<std::tuple<int, int, uint8_t>> stored;
  // Edits typed into the grid (row = item - 1, column = plan + 1).
  std::vector<Edit> typed;
  int message; // 0: the commit goes through
};

void PrintTo(const PlanCase& c, std::ostream* os) {
  *os << c.name;
}

const PlanCase kPlans[] = {
    {"a modify table without trunk group", {}, {{1, 1, "3", "3"}}, 20170},
    {"priorities 1 and 3 complete, 2 empty",
     {{0, 0, Choice(2, 3)}, {0, 2, Choice(1, 1)}},
     {},
     20171},
    {"priority 1 alone", {{5, 0, Choice(4, 8)}}, {}, 0},
    {"all plans empty", {}, {}, 0},
    // A trunk group above 4 in priority 2 leaves only that priority empty: priority 3 and the
    // later plan are shown and checked.
    {"a stored trunk group above 4",
     {{0, 0, Choice(1, 1)}, {0, 1, Choice(6, 2)}, {0, 2, Choice(2, 2)}, {9, 0, Choice(3, 5)}},
     {},
     20171},
};

class RoutePlanCheckTest : public RoutingFormTest,
                           public ::testing::WithParamInterface<PlanCase> {};

TEST_P(RoutePlanCheckTest, OkAndApplyCommitOnlyPlansThatPassTheCheck) {
  const PlanCase& c = GetParam();
  for (const auto& [plan, choice, b] : c.stored)
    doc->m_sysData.WriteByte(kPlanItem, plan, choice, b);
  const std::vector<uint8_t> before = doc->m_sysData.m_dataArea;
  CSettingForm* form = Command(1703);
  ASSERT_NE(form, nullptr);
  for (const Edit& e : c.typed) {
    Type(form, e.row, e.col, e.text);
    EndTyping(form); // the cell reports the half-filled priority; the value is stored
  }
  form->GetParentFrame()->m_bModified = 1;
  bridge.shown.clear();
  if (c.message == 0) {
    Click(form->m_btnok);
    EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
    EXPECT_EQ(Frames(), 0u);
    return;
  }
  for (QAbstractButton* button : {form->m_btnok.data(), form->m_btnapply.data()}) {
    bridge.shown.clear();
    const int beeps = bridge.beeps;
    Click(button);
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, Message(c.message));
    EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_GT(bridge.beeps, beeps);
    EXPECT_EQ(Frames(), 1u);
    EXPECT_TRUE(doc->m_sysData.m_dataArea == before) << "something was committed";
  }
  // Cancel, the question answered Yes: the edits go, the committed plans stay.
  bridge.shown.clear();
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(doc->m_sysData.m_dataArea == before);
}

INSTANTIATE_TEST_SUITE_P(Plans, RoutePlanCheckTest, ::testing::ValuesIn(kPlans),
                         [](const auto& info) {
                           std::string name;
                           for (const char* at = info.param.name; *at; ++at)
                             name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                           return name;
                         });

TEST_F(RoutingFormTest, APlanWithATrunkGroupAboveFourShowsEveryOtherPriorityAndPlan) {
  doc->m_sysData.WriteByte(kPlanItem, 0, 0, Choice(1, 1));
  doc->m_sysData.WriteByte(kPlanItem, 0, 1, Choice(6, 2));
  doc->m_sysData.WriteByte(kPlanItem, 0, 2, Choice(2, 4));
  doc->m_sysData.WriteByte(kPlanItem, 9, 0, Choice(3, 5));
  CSettingForm* form = Command(1703);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, 0, 1), "1");
  EXPECT_EQ(Cell(form, 2, 1), "0") << "priority 2 shows empty";
  EXPECT_EQ(Cell(form, 4, 1), "2") << "priority 3 of the same plan";
  EXPECT_EQ(doc->m_mapper->m_arsPlans[0][2].modTable, 4);
  EXPECT_EQ(Cell(form, 0, 10), "3") << "a later plan";
  EXPECT_EQ(Cell(form, 1, 10), "5");
  // The later plan takes an edit of its second priority.
  Type(form, 2, 10, "4");
  EndTyping(form); // the first plan's cells report its gap as the grid reads them again
  EXPECT_EQ(doc->m_mapper->m_arsPlans[9][1].trunkGroup, 4);
  EXPECT_EQ(Cell(form, 2, 10), "4");
  // The check finds the first plan's gap before anything is committed.
  bridge.shown.clear();
  Click(form->m_btnok);
  ASSERT_FALSE(bridge.shown.empty());
  EXPECT_EQ(bridge.shown.back().text, Message(20171));
}

// ---- The ARS mode, time and modify pages.

// The header grid above the data grid from y 80 (page "Ars Time"), or hidden with the data grid
// from y 80.
void ExpectArsShape(CSettingForm* form, bool header) {
  const int cx = form->width(), cy = form->height();
  QWidget* grid = form->m_grid.GetSafeWidget();
  QWidget* hdr = form->m_hdrgrid.GetSafeWidget();
  ASSERT_NE(hdr, nullptr);
  EXPECT_EQ(hdr->isVisible(), header);
  if (header) {
    const int h = form->m_grid.GetRowHeightPixels(1);
    EXPECT_EQ(hdr->geometry(), QRect(0, 80, cx, h + 80));
    EXPECT_EQ(grid->geometry(), QRect(0, h + 81, cx, cy - h - 81));
  } else {
    EXPECT_EQ(grid->geometry(), QRect(0, 80, cx, cy - 80));
  }
  EXPECT_TRUE(grid->isVisible());
}

TEST_F(RoutingFormTest, ArsPagesShowTheHeaderGridOnTheTimePageOnly) {
  auto* form = Paged(Command(1701));
  ASSERT_NE(form, nullptr);
  ExpectArsShape(form, false);
  EXPECT_FALSE(form->m_btncopy->isVisible());
  formtest::ClickTab(form, 1);
  EXPECT_EQ(form->m_page, 1);
  ExpectArsShape(form, true);
  form->GetParentFrame()->resize(700, 500);
  QApplication::processEvents();
  ExpectArsShape(form, true);
  formtest::ClickTab(form, 2);
  ExpectArsShape(form, false);
  formtest::ClickTab(form, 0);
  ExpectArsShape(form, false);
  form->GetParentFrame()->resize(900, 650);
  QApplication::processEvents();
  ExpectArsShape(form, false);
  // Help opens the first page's topic; a jump to the time page shows its header grid.
  form->OnButtonHelp();
  EXPECT_EQ(doc->m_helpTopic, "Ars Mode");
  form->GoToItem("Ars Time", 3);
  ExpectArsShape(form, true);
}

// ---- Program-list jumps: the page of the title, and the item as a row or a column.

struct JumpCase {
  int command;
  const char* title;
  int item;
  int page;     // the page shown after the jump (0 for a form without pages)
  int row, col; // the current cell after the jump, from data row 2, column 1
};

void PrintTo(const JumpCase& c, std::ostream* os) {
  *os << c.command << " " << c.title << " " << c.item;
}

const JumpCase kJumps[] = {
    {1601, "Hunting Group Extension Assignment", 4, 0, 2, 4},
    {1602, "any", 4, 0, 2, 4},
    {1603, "Hunting Group Hunting Feature", 4, 0, 2, 4},
    {1701, "Ars Time", 3, 1, 2, 3},
    {1701, "Ars Modify", 2, 2, 2, 2},
    {1702, "Ars Leading Digit", 4, 0, 2, 4},
    {1703, "Ars Routing Plans", 5, 0, 4, 1},
    {1704, "Trs Deny", 2, 0, 2, 2},
    {1705, "Trs Exception", 5, 0, 2, 5},
    {1801, "Lcr Common Tbl Item", 6, 1, 5, 1},
    {1801, "Lcr Common Tbl Sys", 1, 0, 0, 1},
    {1801, "no page", 3, 1, 2, 1}, // any other title: the second page
    {1802, "Lcr Carrier Tbl", 3, 0, 2, 3},
    {1803, "Lcr Lead Digits table5", 3, 4, 2, 3},
    {1803, "no page", 3, 0, 2, 3}, // keeps the page
    {1804, "Lcr Time Fee8", 32, 7, 2, 32},
    {1805, "Lcr Excp Digit", 8, 0, 2, 8},
};

class RoutingJumpTest : public RoutingFormTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(RoutingJumpTest, SelectsThePageAndTheItem) {
  const JumpCase& c = GetParam();
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  form->m_grid.m_colFunc->m_currow = 2;
  form->m_grid.m_colFunc->m_curcol = 1;
  form->GoToItem(c.title, c.item);
  if (CPagedForm* paged = Paged(form)) {
    EXPECT_EQ(paged->m_page, c.page);
    EXPECT_EQ(paged->m_tab->GetCurSel(), c.page);
  }
  EXPECT_EQ(form->m_grid.m_colFunc->m_currow, c.row);
  EXPECT_EQ(form->m_grid.m_colFunc->m_curcol, c.col);
  EXPECT_EQ(form->m_grid.GetRow(), c.row + 1) << "the grid's own current row";
  EXPECT_EQ(form->m_grid.GetCol(), c.col) << "the grid's own current column";
  // The header blocks stay over their columns.
  if (form->m_hdrgrid.GetSafeWidget() != nullptr && form->m_hdrgrid.GetSafeWidget()->isVisible())
    EXPECT_EQ(form->m_hdrgrid.GetColWidth(0), form->m_grid.GetColWidth(0));
}

INSTANTIATE_TEST_SUITE_P(Forms, RoutingJumpTest, ::testing::ValuesIn(kJumps));

// ---- The LCR pages.

TEST_F(RoutingFormTest, LeadingDigitsCancelAfterAPageChangeKeepsAllTablesAsCommitted) {
  const std::vector<uint8_t> committed = doc->m_sysData.m_dataArea;
  auto* form = Paged(Command(1803));
  ASSERT_NE(form, nullptr);
  Type(form, 0, 1, "0161");
  formtest::ClickTab(form, 4);
  EXPECT_EQ(form->m_page, 4);
  bridge.shown.clear();
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(doc->m_sysData.m_dataArea == committed);
  EXPECT_TRUE(doc->m_workData.m_dataArea == committed);
}

TEST_F(RoutingFormTest, LeadingDigitsOkCommitsEveryTableTogether) {
  auto* form = Paged(Command(1803));
  ASSERT_NE(form, nullptr);
  Type(form, 0, 1, "0161");
  formtest::ClickTab(form, 4);
  Type(form, 2, 8, "0172");
  Click(form->m_btnok);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  EXPECT_EQ(Frames(), 0u);
  char text[256] = {};
  EXPECT_EQ(doc->m_mapper->GetLcrLead(doc->m_sysData, 1, 0, text), 0);
  EXPECT_STREQ(text, "0161");
  std::fill(std::begin(text), std::end(text), 0);
  EXPECT_EQ(doc->m_mapper->GetLcrLead(doc->m_sysData, 5, 7 * 80 + 2, text), 0);
  EXPECT_STREQ(text, "0172");
}

TEST_F(RoutingFormTest, APageChangeWithARefusedCellKeepsThePage) {
  auto* form = Paged(Command(1804));
  ASSERT_NE(form, nullptr);
  Type(form, 0, 1, "25");
  bridge.shown.clear();
  formtest::ClickTab(form, 2);
  EXPECT_EQ(form->m_page, 0);
  EXPECT_EQ(form->m_tab->GetCurSel(), 0);
  ASSERT_FALSE(bridge.shown.empty());
}

TEST_F(RoutingFormTest, CancelWithARefusedValueAndNothingStoredClosesWithoutAMessage) {
  for (int command : {1802, 1804, 1805}) {
    CSettingForm* form = Command(command);
    ASSERT_NE(form, nullptr);
    Type(form, 0, 1, command == 1804 ? "25" : "12345678901");
    bridge.shown.clear();
    Click(form->m_btncancel);
    EXPECT_TRUE(bridge.shown.empty()) << command << ": " << bridge.shown.front().text;
    EXPECT_EQ(Frames(), 0u) << command;
  }
}

TEST_F(RoutingFormTest, APageChangeLeavesTheFocusOnTheTabsOfTheCommonTableOnly) {
  QApplication::setActiveWindow(main.get());
  auto* common = Paged(Command(1801));
  ASSERT_NE(common, nullptr);
  formtest::ClickTab(common, 1);
  EXPECT_EQ(common->m_page, 1);
  EXPECT_TRUE(common->m_tab->hasFocus());
  common->GetParentFrame()->CloseWithoutQuestion();
  QApplication::processEvents();
  for (int command : {1803, 1804}) {
    auto* form = Paged(Command(command));
    ASSERT_NE(form, nullptr);
    formtest::ClickTab(form, 3);
    EXPECT_TRUE(form->m_grid.GetSafeWidget()->hasFocus()) << command;
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

TEST_F(RoutingFormTest, LeadDigitAndTimeFeePagesShowTheirOwnDescriptions) {
  auto* form = Paged(Command(1803));
  ASSERT_NE(form, nullptr);
  formtest::ClickTab(form, 4);
  EXPECT_NE(form->m_desc->text().toStdString().find("table 5"), std::string::npos)
      << form->m_desc->text().toStdString();
  // A refresh and a jump keep the page's lines.
  form->OnUpdate(nullptr, 10043);
  EXPECT_NE(form->m_desc->text().toStdString().find("table 5"), std::string::npos);
  form->GoToItem("Lcr Lead Digits table7", 2);
  EXPECT_EQ(form->m_page, 6);
  EXPECT_EQ(form->m_grid.m_colFunc->m_curcol, 2);
  EXPECT_NE(form->m_desc->text().toStdString().find("table 7 that select route 2"),
            std::string::npos)
      << form->m_desc->text().toStdString();

  auto* fee = Paged(Command(1804));
  ASSERT_NE(fee, nullptr);
  formtest::ClickTab(fee, 5);
  EXPECT_NE(fee->m_desc->text().toStdString().find("Table 6"), std::string::npos)
      << fee->m_desc->text().toStdString();
  fee->OnButtonHelp();
  EXPECT_EQ(doc->m_helpTopic, "Lcr Time Fee1");
}

TEST_F(RoutingFormTest, TimeFeePagesShareTheFirstPagesHeaderLayoutLeadDigitPagesHaveTheirOwn) {
  profile->writeString("Systemdata\\Lcr Time Fee1", "String0102", "Hour");
  profile->writeString("Systemdata\\Lcr Lead Digits table3", "String0102", "Entry");
  auto* fee = Paged(Command(1804));
  ASSERT_NE(fee, nullptr);
  for (int page : {0, 3, 7}) {
    formtest::ClickTab(fee, page);
    EXPECT_EQ(fee->m_hdrgrid.GetTextMatrix(0, 1), "Hour") << page;
    EXPECT_EQ(fee->m_hdrgrid.GetTextMatrix(0, 2), "Route 2") << page;
  }
  auto* lead = Paged(Command(1803));
  ASSERT_NE(lead, nullptr);
  EXPECT_EQ(lead->m_hdrgrid.GetTextMatrix(0, 1), "Leading Digits of Table 1");
  formtest::ClickTab(lead, 2);
  EXPECT_EQ(lead->m_hdrgrid.GetTextMatrix(0, 1), "Entry");
  formtest::ClickTab(lead, 4);
  EXPECT_EQ(lead->m_hdrgrid.GetTextMatrix(0, 1), "Leading Digits of Table 5");
}

// ---- Update hints between the forms.

TEST_F(RoutingFormTest, ACommitRefreshesTheFormsThatShowItsItemsOnly) {
  // What the working image holds beside the grids: a refresh shows it.
  auto* common = Paged(Command(1801));
  auto* lead = Paged(Command(1803));
  CSettingForm* deny = Command(1704);
  CSettingForm* except = Command(1705);
  ASSERT_TRUE(common && lead && deny && except);
  formtest::ClickTab(common, 1);
  ASSERT_EQ(doc->m_mapper->SetItemCode(0, "77"), 0);
  ASSERT_EQ(doc->m_mapper->SetLcrLead(1, 0, "99"), 0);

  // A change of System Miscellaneous (which shares item 21) refreshes the common table on its page.
  CSettingForm* misc = Command(1301);
  ASSERT_NE(misc, nullptr);
  Store(misc, "adb_sysopt.m_ccbs", 0, 1);
  Click(misc->m_btnok);
  EXPECT_EQ(common->m_page, 1);
  EXPECT_EQ(Cell(common, 0, 1), "77");

  CSettingForm* fee = Command(1804);
  ASSERT_NE(fee, nullptr);
  Type(fee, 0, 1, "7");
  Click(fee->m_btnok);
  EXPECT_EQ(Cell(lead, 0, 1), "") << "a time-fee commit refreshed the leading digits";

  // Each TRS form's own edit and commit rebuild its own grid only.
  ASSERT_EQ(doc->m_mapper->SetTrsExceptCode(0, 0, "2222222"), 0);
  Type(deny, 1, 1, "0900123");
  Click(deny->m_btnapply);
  EXPECT_EQ(Cell(except, 0, 1), "") << "a deny commit refreshed the exception codes";
  ASSERT_EQ(doc->m_mapper->SetTrsDenyCode(0, 0, "1111111"), 0);
  Type(except, 1, 1, "0800123");
  Click(except->m_btnapply);
  EXPECT_EQ(Cell(deny, 0, 1), "") << "an exception commit refreshed the deny codes";
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
}

TEST_F(RoutingFormTest, CommittingTheExtensionAssignmentRefreshesTheHuntingFeatures) {
  CSettingForm* feature = Command(1603);
  ASSERT_NE(feature, nullptr);
  EXPECT_NE(Cell(feature, 2, 1), "23");
  CSettingForm* assign = Command(1601);
  ASSERT_NE(assign, nullptr);
  Type(assign, 2, 1, "23");
  Click(assign->m_btnok);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  EXPECT_EQ(Cell(feature, 2, 1), "23");
}

// ---- Hunting groups.

TEST_F(RoutingFormTest, GroupSettingsPasteEveryColumnButThePilotNumber) {
  for (int g = 0; g < 3; ++g) {
    const std::string name = "G" + std::to_string(g);
    ASSERT_EQ(doc->m_mapper->SetHuntName(g, name.c_str()), 0);
    ASSERT_EQ(doc->m_mapper->SetExtGroupHunt(g, std::to_string(g + 1).c_str()), 0);
  }
  doc->m_workData.CopyScreenTo(doc->m_sysData, 17);
  CSettingForm* form = Command(1602);
  ASSERT_NE(form, nullptr);
  // The marked row has no pilot number: a paste of its column 2 would clear the others'.
  for (int g = 1; g < 3; ++g) {
    Type(form, g, 2, std::to_string(35 + g));
    ASSERT_TRUE(EndTyping(form)) << bridge.shown.back().text;
  }
  form->m_grid.m_colFunc->m_currow = 0;
  Click(form->m_btncopy);
  form->m_grid.m_colFunc->m_currow = 1;
  Click(form->m_btnpaste);
  EXPECT_EQ(Cell(form, 1, 1), "G0");
  EXPECT_EQ(Cell(form, 1, 2), "36") << "Paste overwrote the pilot number";
  EXPECT_EQ(Cell(form, 1, 3), "1");
  Click(form->m_btnpasteall);
  for (int g = 0; g < 32; ++g) {
    EXPECT_EQ(Cell(form, g, 1), "G0") << g;
    EXPECT_EQ(Cell(form, g, 3), "1") << g;
  }
  EXPECT_EQ(Cell(form, 2, 2), "37") << "Paste All overwrote a pilot number";
  EXPECT_EQ(Cell(form, 5, 2), "");
  EXPECT_EQ(thePasteSkipColumn, 0);
}

TEST_F(RoutingFormTest, TheExtensionAssignmentPastesEveryColumn) {
  CSettingForm* form = Command(1601);
  ASSERT_NE(form, nullptr);
  Type(form, 0, 1, "21");
  ASSERT_TRUE(EndTyping(form));
  Type(form, 0, 2, "22");
  ASSERT_TRUE(EndTyping(form));
  form->m_grid.m_colFunc->m_currow = 0;
  Click(form->m_btncopy);
  form->m_grid.m_colFunc->m_currow = 4;
  Click(form->m_btnpaste);
  EXPECT_EQ(Cell(form, 4, 1), "21");
  EXPECT_EQ(Cell(form, 4, 2), "22");
}

TEST_F(RoutingFormTest, TheHuntingFeatureFormHasItsHeaderAboveAGridToTheBottom) {
  for (const QSize size : {QSize(500, 300), QSize(1100, 800)}) {
    profile->writeInt("Systemdata\\Hunting Group Hunting Feature", "BeforeWindowWidth",
                      size.width());
    profile->writeInt("Systemdata\\Hunting Group Hunting Feature", "BeforeWindowHeight",
                      size.height());
    CSettingForm* form = Command(1603);
    ASSERT_NE(form, nullptr);
    const int h = form->m_grid.GetRowHeightPixels(1);
    QWidget* hdr = form->m_hdrgrid.GetSafeWidget();
    QWidget* grid = form->m_grid.GetSafeWidget();
    EXPECT_TRUE(hdr->isVisible());
    EXPECT_EQ(hdr->geometry(), QRect(0, 50, form->width(), h + 50));
    EXPECT_EQ(grid->geometry().top(), h + 51);
    EXPECT_EQ(grid->geometry().bottom() + 1, form->height());
    EXPECT_FALSE(form->m_btncopy && form->m_btncopy->isVisible());
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

// ---- Interactive mode against the simulated exchange.

class RoutingOnlineTest : public Shipped<formtest::OnlineFixture>,
                          public ::testing::WithParamInterface<CommandCase> {
protected:
  // The exchange holds the shipped defaults.
  void SetUp() override {
    StartOnline([this] { OpenShipped(); });
    ASSERT_EQ(sim.LoadDma(AppPaths().FolderFile("default.dma")), 0);
  }
  static std::vector<std::pair<int, int>> Screen(int command, int screenId) {
    std::vector<std::pair<int, int>> out;
    for (int item : ScreenItemIds(screenId))
      out.emplace_back(command, item);
    return out;
  }
};

TEST_P(RoutingOnlineTest, OpeningReadsTheScreenOkWritesIt) {
  const CommandCase& c = GetParam();
  const int screenId = FindRoutingFormDef(c.viewClass)->screenId;
  ASSERT_FALSE(ScreenItemIds(screenId).empty());
  sim.ClearRequests();
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Requests(), Screen(1, screenId));
  if (c.page != 0)
    formtest::ClickTab(Paged(form), c.page);
  for (const Edit& e : c.edits) {
    Type(form, e.row, e.col, e.text);
    ASSERT_TRUE(EndTyping(form));
  }
  EXPECT_TRUE(Requests().empty()) << "a page change or an edit talked to the exchange";
  Click(form->m_btnok);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  EXPECT_EQ(Requests(), Screen(0, screenId));
  EXPECT_EQ(Frames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Forms, RoutingOnlineTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.viewClass); });

class RoutePlanOnlineTest : public RoutingOnlineTest {};

TEST_F(RoutePlanOnlineTest, ARefusedPlanCheckWritesNothing) {
  CSettingForm* form = Command(1703);
  ASSERT_NE(form, nullptr);
  Type(form, 1, 1, "3");
  EndTyping(form);
  form->GetParentFrame()->m_bModified = 1;
  Requests();
  for (QAbstractButton* button : {form->m_btnapply.data(), form->m_btnok.data()}) {
    bridge.shown.clear();
    Click(button);
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, Message(20170));
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Frames(), 1u);
  }
}

} // namespace
