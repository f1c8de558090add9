// The form view base in a child frame, offscreen: its window size in the profile, and its
// screen read from and written to the simulated exchange on a pseudo-terminal in Interactive
// mode, with the reports and the modified mark after a failure.

#include "platform/core/Profile.h"
#include "screens/ChildFrame.h"
#include "shell/FrameState.h"
#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "screens/MyFormView.h"
#include "screens/model/PC470Doc.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/ui/UiTestUtil.h"

#include <QLineEdit>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kLevel100 = "Q101ZB470  /1.00";

// Copies the item's bytes out as a vector, so that a failed comparison prints them and a later
// read cannot change them. The id must name an item of the image, as the pointer is used directly.
Bytes ItemOf(const CSysDataImage& img, int id) {
  const CSysItemInfo* it = img.GetItem(id);
  return Bytes(it->m_data, it->m_data + it->Bytes());
}

// A form view in a child frame of an MDI area.
class FormViewFixture : public ::testing::Test, public uitest::ShellFixture {
protected:
  FormViewFixture() {
    area.resize(1000, 800);
    area.show();
  }
  // Each call replaces the frame pointer, so a test that opens several forms has to be done with
  // one frame before it opens the next. The area takes the frame as a subwindow, and the frame
  // takes the view as its widget.
  CMyFormView* OpenForm(CPC470Doc* doc) {
    frame = new CChildFrame;
    auto* view = new CMyFormView(doc);
    frame->setWidget(view);
    area.addSubWindow(frame);
    frame->show();
    return view;
  }

  QMdiArea area;
  CChildFrame* frame = nullptr;
};

using FormViewSizeTest = FormViewFixture;

TEST_F(FormViewSizeTest, TheFrameSizeGoesToTheFormsSection) {
  enum Shape { Normal, Maximized, Minimized };
  struct Case {
    const char* what;
    Shape shape;
    const char* section;
    int maximized; // "Systemdata"/"Maximized" afterwards, -1 none
    // True where the width and height are expected as 400 and 300; otherwise both must be absent.
    bool sizes;
  } cases[] = {
      {"normal", Normal, "Systemdata\\Timers", 0, true},
      {"maximised", Maximized, "Systemdata\\Timers", 1, false},
      {"minimised", Minimized, "Systemdata\\Timers", -1, false},
      {"no section", Normal, "", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sections go before every case. The -1 defaults below then mean "not written in this
    // case" and cannot be hidden by what the case before left behind.
    profile->deleteSection("Systemdata");
    profile->deleteSection("Systemdata\\Timers");
    CMyFormView* view = OpenForm(nullptr);
    view->m_section = c.section;
    frame->resize(400, 300);
    if (c.shape == Maximized)
      frame->showMaximized();
    if (c.shape == Minimized)
      frame->showMinimized();
    // The frame saves the size as it closes.
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(profile->getInt("Systemdata", "Maximized", -1), c.maximized);
    EXPECT_EQ(profile->getInt("Systemdata\\Timers", "BeforeWindowWidth", -1), c.sizes ? 400 : -1);
    EXPECT_EQ(profile->getInt("Systemdata\\Timers", "BeforeWindowHeight", -1), c.sizes ? 300 : -1);
  }
}

// The view has no parent here, so the save finds no frame to measure and must leave the profile
// alone even though a section name is set.
TEST_F(FormViewSizeTest, AViewOutsideAFrameSavesNothing) {
  CMyFormView view;
  view.m_section = "Systemdata\\Timers";
  view.SaveWindowSize();
  EXPECT_FALSE(profile->hasSection("Systemdata"));
  EXPECT_EQ(view.GetParentFrame(), nullptr);
}

TEST_F(FormViewSizeTest, AFormBuiltFromItsTemplateKnowsItsSizeAndControls) {
  static const zb::DlgControl kControls[] = {
      {zb::DlgClass::DefButton, 1, 10, 60, 50, 14, "OK", zb::dlg::TabStop},
      {zb::DlgClass::Edit, 1000, 10, 10, 100, 12},
  };
  static const zb::DlgTemplate kForm{nullptr, 200, 90, nullptr, 8, kControls};
  CMyFormView view(kForm, nullptr);
  const QSize size = view.property("templateSize").toSize();
  // The expected size comes from the same mapping that places the controls, so no pixel numbers
  // are fixed here.
  EXPECT_EQ(size, view.Controls().mapRect(0, 0, 200, 90).size());
  EXPECT_GT(size.width(), size.height());
  ASSERT_NE(view.Controls().lineEdit(1000), nullptr);
  EXPECT_EQ(view.Controls().lineEdit(1000)->parentWidget(), &view);
  EXPECT_TRUE(view.m_changes.empty());
  EXPECT_TRUE(view.m_section.empty());
}

// A form over the document online with the simulated exchange.
class FormViewLinkTest : public FormViewFixture {
protected:
  // The order matters: the simulator has to run before its device path can be stored as COM1, and
  // that entry and the line parameters have to be there before the link is opened. The local
  // version equals the one the simulator reports. The document and the form come last, when the
  // state already says Interactive.
  void SetUp() override {
    host.Install();
    SetFrameState(&state);
    ASSERT_EQ(sim.Start(), 0);
    zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, 9600, 8, 0, 0, 0);
    ASSERT_NE(GetCommLink(LINK_SERIAL, -1), nullptr);
    sim.SetVersion(kLevel100);
    sim.FillRandom(5);
    state.m_bInteractive = 1;
    state.m_connKind = CONN_LOCAL;
    state.m_localVersion = kLevel100;
    doc = std::make_unique<CPC470Doc>();
    view = OpenForm(doc.get());
  }
  // The frame closes first, while the document its view points to still exists, and without the
  // question, since some tests leave it modified. The link goes before the simulator at its other
  // end.
  void TearDown() override {
    if (frame)
      frame->CloseWithoutQuestion();
    DeleteCommLink();
    sim.Stop();
    SetFrameState(nullptr);
    TestHost::Uninstall();
  }
  // Hands over the reports since the last call and empties the list, so each expectation sees only
  // what is new.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const uitest::Shown& s : bridge.shown)
      texts.push_back(s.text);
    bridge.shown.clear();
    return texts;
  }

  TestHost host;
  CFrameState state;
  CZbSim sim;
  std::unique_ptr<CPC470Doc> doc;
  CMyFormView* view = nullptr;
};

TEST_F(FormViewLinkTest, OutsideInteractiveModeReadingOnlyNotesTheScreen) {
  state.m_bInteractive = 0;
  EXPECT_EQ(view->ReadScreenFromPbx(10031), 0);
  EXPECT_EQ(view->m_scrid, 10031);
  frame->m_bModified = 1;
  view->AddChange(0, 1);
  EXPECT_EQ(view->WriteModifiedScreen(1), 0);
  EXPECT_EQ(frame->m_bModified, 0) << "committed locally: nothing to write";
  // Clearing the modified mark does not consume the noted range; only a range sent to the exchange
  // leaves the list.
  EXPECT_EQ(view->m_changes.size(), 1u);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

TEST_F(FormViewLinkTest, OnlineTheFormReadsItsScreenAndWritesItsChangesBack) {
  ASSERT_EQ(view->ReadScreenFromPbx(10023), 0);
  for (int id : {1, 2, 153})
    EXPECT_EQ(ItemOf(doc->m_sysData, id), sim.ItemBytes(id)) << id;
  EXPECT_TRUE(Shown().empty());

  // Record 4 of two-byte records starts at byte 8, and the low byte comes first: 0x1234 arrives as
  // 0x34 in byte 8 and 0x12 in byte 9. AddChange names the same record, as the write sends noted
  // ranges.
  doc->m_sysData.WriteWord(153, 4, 0, 0x1234);
  view->AddChange(4, 1);
  frame->m_bModified = 1;
  EXPECT_EQ(view->WriteModifiedScreen(1), 0);
  EXPECT_EQ(sim.ItemBytes(153)[8], 0x34);
  EXPECT_EQ(sim.ItemBytes(153)[9], 0x12);
  EXPECT_TRUE(view->m_changes.empty());
  EXPECT_EQ(frame->m_bModified, 0);
}

TEST_F(FormViewLinkTest, ADroppedLineMidWriteIsReportedAndTheFormStaysModified) {
  ASSERT_EQ(view->ReadScreenFromPbx(10023), 0);
  // Two separate ranges: the first gets through and leaves the list, the second meets the fault
  // and stays, so a retry would start at record 5.
  view->AddChange(0, 1);
  view->AddChange(5, 2);
  frame->m_bModified = 1;
  sim.SetFault(5, SIM_FAULT_DROP_LINE); // during the second record
  EXPECT_EQ(view->WriteModifiedScreen(1), LINK_LOST);
  EXPECT_EQ(Shown(), std::vector<std::string>{"<31002>"});
  EXPECT_EQ(frame->m_bModified, 1);
  ASSERT_EQ(view->m_changes.size(), 1u);
  EXPECT_EQ(view->m_changes.front()->m_first, 5);
}

TEST_F(FormViewLinkTest, AScreenThatCouldNotBeReadIsNotWrittenBack) {
  const Bytes before = doc->m_sysData.m_dataArea;
  sim.SetFault(14, SIM_FAULT_SILENCE); // item 2's first block gets no reply
  // The scaled clock lets the wait for the missing reply run out quickly. It is installed
  // globally, so it is taken out again right after the read.
  static zb::ScaledClock fast(100);
  zb::setClock(&fast);
  EXPECT_EQ(view->ReadScreenFromPbx(10023), LINK_NO_REPLY);
  zb::setClock(nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"<31001>"});
  // Item 1 comes before the block that fails, yet the image is unchanged as a whole: a broken read
  // leaves no half-read screen behind.
  EXPECT_EQ(doc->m_sysData.m_dataArea, before);
  EXPECT_EQ(view->m_bScreenUnread, 1);

  // With the requests counted from zero and the fault gone, the refusals below can only come from
  // the unread mark, and the zero count at the end shows that they came before any traffic.
  sim.ClearRequests();
  sim.ClearFaults();
  frame->m_bModified = 1;
  view->AddChange(0, 1);
  for (int ranges : {0, 1}) {
    SCOPED_TRACE(ranges);
    EXPECT_EQ(view->WriteModifiedScreen(ranges), kScreenNotRead);
    EXPECT_EQ(Shown(), std::vector<std::string>{GetMessageText(10121)});
  }
  EXPECT_EQ(sim.RequestCount(), 0u);
  EXPECT_EQ(frame->m_bModified, 1);
  EXPECT_EQ(view->m_changes.size(), 1u);
}

} // namespace
