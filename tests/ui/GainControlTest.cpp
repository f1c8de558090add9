// The gain control form opened by its command in a main frame connected to the simulated
// exchange over a pseudo-terminal: the words read shown in the lists, Save writing them back
// (and into the committed image of a loaded data set only once the exchange took them), an
// older exchange through its layout, the failures reported with Save kept disabled, the second
// command, the window size, and a picture of the form in the main window.
#include "maintenance/settings/ui/ZbGainCtrl.h"
#include "shell/CommandIds.h"
#include "shell/MessageText.h"
#include "sysdata/SysDataOlder.h"
#include "tests/ui/DataTestSupport.h"

#include <QComboBox>
#include <QMdiArea>

#include <filesystem>

namespace {

using datatest::DataFixture;
using Bytes = std::vector<uint8_t>;

Bytes WordBytes(const GainWords& w) {
  Bytes b;
  for (uint16_t v : w) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  return b;
}

class GainControlTest : public DataFixture {
protected:
  // Opens the form by command 2505; the form of the active frame.
  CZbGainCtrl* Open() {
    EXPECT_TRUE(frame->OnCommand(ID_MAINT_GAIN_CONTROL));
    CChildFrame* child = ActiveChildFrame();
    return child != nullptr ? qobject_cast<CZbGainCtrl*>(child->widget()) : nullptr;
  }
  static QComboBox* List(CZbGainCtrl* form, int combo) { return form->Controls().comboBox(combo); }
  static std::string Entry(CZbGainCtrl* form, int combo) {
    return List(form, combo)->currentText().toStdString();
  }
  static void Save(CZbGainCtrl* form) { form->Controls().button(CZbGainCtrl::IDC_SAVE)->click(); }
  static bool SaveEnabled(CZbGainCtrl* form) {
    return form->Controls().button(CZbGainCtrl::IDC_SAVE)->isEnabled();
  }
  Bytes Committed120() {
    const CSysItemInfo* item = Doc().m_sysData.GetItem(120);
    return Bytes(item->m_data, item->m_data + item->Bytes());
  }
};

TEST_F(GainControlTest, TheWordsReadSelectTheirEntriesAndSaveWritesThemBack) {
  ConnectLocally();
  sim.SetItemBytes(120, WordBytes({0x3333, 0x7103, 0x0003, 0x3300}));
  frame->resize(1024, 768);
  frame->show();
  CZbGainCtrl* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(ActiveChildFrame()->windowTitle(), "Gain Control Data");
  EXPECT_EQ(form->Controls().controlText(1090), "RING Level High");
  EXPECT_EQ(form->Controls().controlText(CZbGainCtrl::IDC_SAVE), "Save");
  for (int combo : {1202, 1203, 1204, 1209, 1213, 1214, 1215})
    EXPECT_EQ(Entry(form, combo), "  0") << combo;
  EXPECT_EQ(Entry(form, 1205), "-37.3/-28.3");
  EXPECT_EQ(Entry(form, 1206), "  0,  0") << "code 7 is not in the table";
  EXPECT_EQ(Entry(form, 1207), "+ 4");
  EXPECT_EQ(List(form, 1206)->count(), 9);
  ASSERT_TRUE(SaveEnabled(form));

  // The main window as a user sees it.
  QApplication::processEvents();
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(frame->grab().save(QString::fromStdString((out / "CZbGainCtrl.png").string())));

  // Unchanged, code 7 goes back as 0; "+24,+12" stores 9. Without a loaded data set the
  // committed image stays as it was.
  const Bytes committed = Committed120();
  Save(form);
  EXPECT_EQ(sim.ItemBytes(120), WordBytes({0x3333, 0x0103, 0x0003, 0x3300}));
  List(form, 1206)->setCurrentIndex(7);
  Save(form);
  EXPECT_EQ(sim.ItemBytes(120), WordBytes({0x3333, 0x9103, 0x0003, 0x3300}));
  EXPECT_EQ(Committed120(), committed);
  EXPECT_TRUE(Shown().empty());

  // A second command activates the open form.
  EXPECT_EQ(Open(), form);
  EXPECT_EQ(frame->ChildFrames().size(), 1u);
}

TEST_F(GainControlTest, AComplevOutsideItsListIsWrittenBackAsRead) {
  ConnectLocally();
  sim.SetItemBytes(120, WordBytes({0x333D, 0x0103, 0x0003, 0x3300}));
  CZbGainCtrl* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(List(form, 1205)->currentIndex(), -1);
  List(form, 1202)->setCurrentIndex(1);
  Save(form);
  EXPECT_EQ(sim.ItemBytes(120), WordBytes({0x433D, 0x0103, 0x0003, 0x3300}));
}

TEST_F(GainControlTest, WithADataSetLoadedTheCommittedImageTakesTheWrittenWords) {
  ConnectLocally();
  frame->OnFileNew();
  ASSERT_EQ(frame->m_bDataLoaded, 1);
  sim.SetItemBytes(120, WordBytes({0x3333, 0x0103, 0x0003, 0x3300}));
  CZbGainCtrl* form = Open();
  ASSERT_NE(form, nullptr);
  List(form, 1216)->setCurrentIndex(5);
  Save(form);
  EXPECT_EQ(sim.ItemBytes(120), WordBytes({0x3333, 0x0103, 0x0003, 0x3350}));
  EXPECT_EQ(Committed120(), sim.ItemBytes(120));

  // A refused write is reported and leaves the committed image as it was.
  const Bytes before = Committed120();
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 3);
  List(form, 1216)->setCurrentIndex(6);
  Save(form);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{GetMessageText(31017) + ": " + GetMessageText(31004)}));
  EXPECT_EQ(Committed120(), before);
}

TEST_F(GainControlTest, AnOlderExchangeGoesThroughItsLayoutOverTheDefaultData) {
  sim.SetVersion("Q101ZB470  /0.95");
  ConnectLocally();
  ASSERT_EQ(frame->m_localVersion, "Q101ZB470  /0.95");
  OlderLayout layout{};
  ASSERT_EQ(ChooseTransferLayout(frame->m_localVersion, &layout), TransferLayout::Older);
  ASSERT_EQ(layout, OlderLayout::Q101);
  sim.SetItemBytes(120, WordBytes({0x3336, 0x0103, 0x0003, 0x3300}));
  sim.ClearRequests();
  CZbGainCtrl* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Entry(form, 1205), "-43.3/-22.3");
  ASSERT_TRUE(SaveEnabled(form));
  List(form, 1217)->setCurrentIndex(2);
  Save(form);
  EXPECT_EQ(sim.ItemBytes(120), WordBytes({0x3336, 0x0103, 0x0003, 0x3302}));
  EXPECT_TRUE(Shown().empty());
  // One read and one write of item 120, to the local exchange.
  ASSERT_EQ(sim.RequestCount(), 2u);
  for (const Bytes& r : sim.Requests()) {
    EXPECT_EQ(r[2], ADDR_LOCAL);
    EXPECT_EQ(r[4] << 8 | r[5], 120);
  }
}

TEST_F(GainControlTest, AFailedReadIsReportedAndSaveStaysDisabled) {
  zb::ScaledClock fast(200);
  for (const datatest::LinkFaultCase& c : datatest::ReadFaultCases()) {
    SCOPED_TRACE(c.name);
    ReconnectWhenLost();
    frame->OnCloseAllForms();
    sim.ClearFaults();
    bridge.shown.clear();
    zb::setClock(&fast);
    sim.SetFault(1, c.fault, c.param);
    CZbGainCtrl* form = Open();
    zb::setClock(nullptr);
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().front(), c.text);
    EXPECT_FALSE(form->ReadDone());
    EXPECT_FALSE(SaveEnabled(form));
    EXPECT_EQ(List(form, 1202)->currentIndex(), -1) << "nothing shown as if read";
    const size_t requests = sim.RequestCount();
    form->OnSave();
    EXPECT_EQ(sim.RequestCount(), requests) << "nothing written";
  }
}

TEST_F(GainControlTest, WithoutAConnectionOrALayoutNothingIsReadOrWritten) {
  struct Case {
    const char* name;
    const char* version; // nullptr: not connected
    std::string text;
  } cases[] = {
      {"not connected", nullptr, GetMessageText(31002)},
      {"no layout", "Q999ZB470  /0.50", "Q999ZB470  /0.50 Not Supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bridge.shown.clear();
    frame->OnCloseAllForms();
    if (c.version != nullptr) {
      sim.SetVersion(c.version);
      ConnectLocally();
    }
    // The command needs a connection; the form itself refuses to talk without one.
    CZbGainCtrl* form = nullptr;
    if (c.version != nullptr) {
      form = Open();
    } else {
      Doc().OpenView("CChildFrame", "CZbGainCtrl", GainControlCaption());
      form = qobject_cast<CZbGainCtrl*>(ActiveChildFrame()->widget());
    }
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{c.text}));
    EXPECT_FALSE(SaveEnabled(form));
    if (c.version != nullptr)
      EXPECT_EQ(sim.RequestCount(), 0u);
  }
}

TEST_F(GainControlTest, TheWindowSizeComesBack) {
  ConnectLocally();
  frame->resize(1024, 768);
  frame->show();
  CZbGainCtrl* form = Open();
  ASSERT_NE(form, nullptr);
  CChildFrame* child = ActiveChildFrame();
  EXPECT_EQ(child->pos(), QPoint(0, 0));
  const QSize size = child->size() + QSize(60, 40);
  child->resize(size);
  form->Controls().button(CZbGainCtrl::IDC_CANCEL)->click();
  ASSERT_TRUE(datatest::waitUntil([&] { return frame->ChildFrames().empty(); }, 5000));
  EXPECT_EQ(profile->getInt("Systemdata\\Gain Control", "BeforeWindowWidth", 0), size.width());
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(ActiveChildFrame()->size(), size);
}

} // namespace
