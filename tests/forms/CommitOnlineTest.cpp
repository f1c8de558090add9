// Commits that cannot go through, and Interactive mode against the simulated exchange over a
// pseudo-terminal: opening reads the screen's items, OK writes them, a failed write is shown
// and keeps the form modified and open.

#include "tests/forms/OnlineTestSupport.h"

using formtest::FormFixture;
using formtest::kTimer;

namespace {

// A form of the extension key screen, whose commit re-allocates digit-table entries.
const SettingFormDef kKeysDef{
    "CViewTestKeys", "Test Keys",      11, 10010, 900, 160, 30, 1130, 0, 0,
    ItemJump::Row,   CopyButtons::None};

class CViewTestKeys : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewTestKeys(CPC470Doc* doc) : CSettingForm(kKeysDef, doc) {}
};

class CommitTest : public FormFixture {
protected:
  void SetUp() override { Open(); }
};

class OnlineTest : public formtest::OnlineFixture {
protected:
  void SetUp() override { Connect(); }
};

} // namespace

TEST_F(CommitTest, ADigitTableWithoutRoomRefusesTheCommitAndKeepsTheForm) {
  RegisterViewClass("CViewTestKeys", [](CPC470Doc* d) -> QWidget* { return new CViewTestKeys(d); });
  ASSERT_EQ(doc->OpenView("CChildFrame", "CViewTestKeys", "Keys"), 0);
  auto* form = qobject_cast<CSettingForm*>(main->ActiveChildFrame()->widget());
  ASSERT_NE(form, nullptr);
  // Every entry of the committed table is taken; the edited key names a number of its own.
  for (int e = 0; e < 800; ++e)
    ASSERT_TRUE(doc->m_sysData.SetValue("adb_onedial[DDB_SZONEDIAL].m_oneduse", e, 1));
  doc->m_workData.SetValue("adb_onedial[DDB_SZONEDIAL].m_oneduse", 0, 1);
  doc->m_workData.SetValue("adb_onedial[DDB_SZONEDIAL].m_onedlen", 0, 2);
  doc->m_workData.WriteWord(76, 0, 0, 2 << 10);
  form->GetParentFrame()->m_bModified = 1;
  const std::vector<uint8_t> before = doc->m_sysData.m_dataArea;

  for (QAbstractButton* button : {form->m_btnapply.data(), form->m_btnok.data()}) {
    bridge.shown.clear();
    Click(button);
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, "The digit table is full.");
    EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(doc->m_sysData.m_dataArea, before) << "nothing of the screen was committed";
    EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
    EXPECT_EQ(Frames(), 1u);
    EXPECT_EQ(form->m_closemode, CLOSE_FRAME);
  }
  uint16_t key = 0;
  doc->m_workData.ReadWord(76, 0, 0, &key);
  EXPECT_EQ(key, 2 << 10) << "the edit stays in the working image";
}

TEST_F(OnlineTest, OpeningReadsTheScreenAndOkWritesIt) {
  sim.SetItemBytes(19, std::vector<uint8_t>(30, 0));
  std::vector<uint8_t> item = sim.ItemBytes(19);
  item[0] = 33; // m_trnscal, the low byte of word 0
  sim.SetItemBytes(19, item);
  sim.ClearRequests();
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Requests(), (std::vector<std::pair<int, int>>{{1, 19}}));
  EXPECT_EQ(Committed(kTimer, 0), 33);
  EXPECT_EQ(Cell(form, 0, 1), "33");

  Store(form, kTimer, 0, 44);
  Click(form->m_btnok);
  EXPECT_EQ(Requests(), (std::vector<std::pair<int, int>>{{0, 19}}));
  EXPECT_EQ(sim.ItemBytes(19)[0], 44);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(bridge.shown.empty());
}

TEST_F(OnlineTest, AFailedReadIsShownAndTheFormOpensOnTheCommittedValues) {
  doc->m_sysData.SetValue(kTimer, 0, 21);
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 0x21);
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(Cell(form, 0, 1), "21");
  // What was not read is not written back over the exchange's values.
  Store(form, kTimer, 0, 22);
  Requests();
  Click(form->m_btnapply);
  for (const auto& request : Requests())
    EXPECT_NE(request.first, 0) << "a write of item " << request.second;
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
}

TEST_F(OnlineTest, OkWithoutAnEditWritesNothing) {
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  Requests();
  Click(form->m_btnok);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Frames(), 0u);
}

TEST_F(OnlineTest, AFailedWriteIsShownAndKeepsTheFormModifiedAndOpen) {
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  Store(form, kTimer, 0, 55);
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 0x21);
  Click(form->m_btnapply);
  EXPECT_EQ(bridge.shown.size(), 1u) << "the link error is shown";
  EXPECT_EQ(Committed(kTimer, 0), 55) << "the commit itself went through";
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);

  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 0x21);
  Click(form->m_btnok);
  EXPECT_EQ(bridge.shown.size(), 2u);
  EXPECT_EQ(Frames(), 1u) << "OK stays while the exchange lacks the screen";
  EXPECT_EQ(form->m_closemode, CLOSE_FRAME);

  // Once the exchange answers, OK writes and closes.
  sim.ClearFaults();
  Click(form->m_btnok);
  EXPECT_EQ(sim.ItemBytes(19)[0], 55);
  EXPECT_EQ(Frames(), 0u);
}

#include "CommitOnlineTest.moc"
