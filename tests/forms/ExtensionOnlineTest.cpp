// The extension jack forms in Interactive mode against the simulated exchange over a
// pseudo-terminal: opening reads the screen's items, OK on either page writes the whole screen,
// and a commit refused by the form's check writes nothing.

#include "tests/forms/ExtensionTestSupport.h"

#include "forms/base/PagedForm.h"
#include "screens/model/ScreenTransfer.h"

using namespace exttest;

namespace {

// An extension jack form, the field of its case, the page OK is clicked on and, for a guarded
// form, a way to make its screen incomplete.
struct OnlineCase {
  int command;
  const char* field;
  int okPage;
  void (*spoil)(CSysData& work);
};

void PrintTo(const OnlineCase& c, std::ostream* os) {
  *os << c.command << "_page" << c.okPage;
}

void SpoilPtSet(CSysData& w) {
  w.SetValue(kPtInType, 3, 3);
  w.SetValue(kPtIn, 3, 63);
}

void SpoilExtFea(CSysData& w) {
  w.SetValue(kFwdSel, 0, 2);
  w.WriteWord(163, 0, 2, 0xFFFF);
}

const OnlineCase kOnline[] = {
    {1501, kExtCos, 0, nullptr},    {1501, kExtCos, 1, nullptr},
    {1509, kPtIn, 0, SpoilPtSet},   {1510, kLockCode, 0, nullptr},
    {1510, kLockCode, 1, nullptr},  {1511, kFwdDigits, 0, SpoilExtFea},
    {1511, kFwdDigits, 1, nullptr},
};

class ExtensionOnlineTest : public ExtensionFixture<formtest::OnlineFixture>,
                            public ::testing::WithParamInterface<OnlineCase> {
protected:
  void SetUp() override {
    StartOnline([this] { OpenExtensionForms(); });
  }
  // One request of the command for every item of the screen, in ascending id.
  static std::vector<std::pair<int, int>> Screen(int command, int screenId) {
    std::vector<std::pair<int, int>> out;
    for (int item : ScreenItemIds(screenId))
      out.emplace_back(command, item);
    return out;
  }
};

} // namespace

TEST_P(ExtensionOnlineTest, OpeningReadsTheScreenOkOnAnyPageWritesIt) {
  const OnlineCase& c = GetParam();
  const int screenId = FindExtensionFormDef(FindFormCommand(c.command)->viewClass)->form.screenId;
  ASSERT_FALSE(ScreenItemIds(screenId).empty());
  sim.ClearRequests();
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Requests(), Screen(1, screenId));
  if (c.okPage == 1)
    ClickTab(qobject_cast<CPagedForm*>(form), 1);
  Store(form, c.field, 0, 1);
  Click(form->m_btnok);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  EXPECT_EQ(Requests(), Screen(0, screenId));
  EXPECT_EQ(Frames(), 0u);
  // The exchange holds the edit: a new opening reads it back.
  doc->m_sysData.SetValue(c.field, 0, 0);
  form = Command(c.command);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Committed(c.field, 0), 1);
}

class ExtensionRefusedOnlineTest : public ExtensionOnlineTest {};

TEST_P(ExtensionRefusedOnlineTest, ACommitRefusedByTheCheckWritesNothing) {
  const OnlineCase& c = GetParam();
  ASSERT_NE(c.spoil, nullptr);
  CSettingForm* form = Command(c.command);
  ASSERT_NE(form, nullptr);
  c.spoil(doc->m_workData);
  form->GetParentFrame()->m_bModified = 1;
  Requests();
  for (QAbstractButton* button : {form->m_btnapply.data(), form->m_btnok.data()}) {
    bridge.shown.clear();
    Click(button);
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, "The setting is incomplete.");
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Frames(), 1u);
  }
}

std::string CaseName(const ::testing::TestParamInfo<OnlineCase>& info) {
  return std::to_string(info.param.command) + "_page" + std::to_string(info.param.okPage);
}

INSTANTIATE_TEST_SUITE_P(Forms, ExtensionOnlineTest, ::testing::ValuesIn(kOnline), CaseName);
// The guarded forms.
INSTANTIATE_TEST_SUITE_P(Forms, ExtensionRefusedOnlineTest,
                         ::testing::Values(kOnline[2], kOnline[5]), CaseName);
