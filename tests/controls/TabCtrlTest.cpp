// The tab control: its stored stream, the rotation by click and by Tab, the Click event, the
// guards against indexes outside the tabs, its painting, and its wrapper.

#include "tests/support/TempFolder.h"
#include "controls/tab/ZevTabCtrl.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ComponentRegistry.h"
#include "screens/ZevTab.h"

#include "tests/support/QtApp.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

using zb::Variant;

namespace {

// Names the registry section and is also the id by which the host creates the control.
const char* const kTabClass = "{5ED3051A-7FC8-11D4-AA74-00005A423437}";

// The tab control's entry in the tool-bar panel's template: version 0x00010001, Tabs 4.
std::vector<uint8_t> TemplateStream(int16_t tabs = 4, uint32_t version = 0x00010001,
                                    uint32_t mask = 0) {
  // Five 32-bit numbers and one 16-bit number, 22 bytes in all. The tests vary the tab count, the
  // version and the mask; the rest is fixed.
  std::vector<uint8_t> b;
  auto put32 = [&b](uint32_t v) {
    // Lowest byte first: 1693 is 0x069D and becomes 9D 06 00 00.
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put32(0);
  put32(version);
  put32(1693);
  put32(3704);
  put32(mask);
  b.push_back(static_cast<uint8_t>(tabs));
  // Converted to unsigned before the shift, so a negative count keeps its bit pattern: -3 is
  // 0xFFFD and gives FD FF.
  b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(tabs) >> 8));
  return b;
}

// A copy of one event, so that the arguments can be examined after the call that fired it.
struct Fired {
  int32_t dispid;
  std::vector<Variant> args;
};

class TabTest : public ::testing::Test {
protected:
  void SetUp() override {
    zbtest::qtApp();
    host = std::make_unique<QWidget>();
    host->resize(300, 200);
    ctrl = new CZevTabCtrl(host.get());
    ctrl->setGeometry(0, 0, 200, 120);
    ASSERT_EQ(ctrl->Load(TemplateStream()), zb::S_OK);
    // Connected after the load, so nothing fired during loading is in the list. The wrapper
    // attached next drives this same control, and tests may mix both ways.
    ctrl->Advise(&sink);
    tab.Attach(ctrl);
  }

  // The order from the back card to the front card.
  std::vector<int16_t> Order(int n = 4) const {
    // Needs at least n entries in the order. The count set by SetTabs does not guarantee them
    // until the next exchange.
    return {ctrl->order().begin(), ctrl->order().begin() + n};
  }
  std::vector<Fired> Clicks() const {
    std::vector<Fired> out;
    for (const Fired& f : fired)
      if (f.dispid == ZT_EVENT_CLICK)
        out.push_back(f);
    return out;
  }
  Variant Get(int32_t dispid, std::vector<Variant> args = {}) {
    Variant v;
    // Not fatal, because the function returns a value; after a failure the variant is returned as
    // it is.
    EXPECT_EQ(ctrl->Invoke(dispid, zb::DISPATCH_PROPERTYGET, args, &v), zb::S_OK);
    return v;
  }

  // Members are destroyed in reverse order. The host with its control goes before the sink and
  // this list, so the control cannot reach a sink that is already gone.
  std::vector<Fired> fired;
  zb::FunctionEventSink sink{[this](int32_t id, const std::vector<Variant>& a) {
    fired.push_back({id, a});
  }};
  std::unique_ptr<QWidget> host;
  CZevTabCtrl* ctrl = nullptr;
  CZevTab tab;
};

} // namespace

TEST_F(TabTest, TemplateStreamGivesFourEnabledVisibleTabsWithTabZeroInFront) {
  EXPECT_EQ(ctrl->loadedVersion(), 0x00010001u);
  EXPECT_EQ(tab.GetTabs(), 4);
  EXPECT_EQ(tab.GetTab(), 0);
  // The last entry is the front card, so tab 0 lies in front and tab 3 at the back.
  EXPECT_EQ(Order(), (std::vector<int16_t>{3, 2, 1, 0}));
  for (int16_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Get(DISPID_ZT_TABENABLED, {Variant::FromShort(i)}).toBool());
    EXPECT_TRUE(Get(DISPID_ZT_TABVISIBLE, {Variant::FromShort(i)}).toBool());
    EXPECT_EQ(Get(DISPID_ZT_TABCAPTION, {Variant::FromShort(i)}).toString(), "");
  }
  EXPECT_FALSE(ctrl->IsDirty());
  EXPECT_EQ(ctrl->readyState(), 4);
}

TEST_F(TabTest, SaveWritesTheControlsVersionAndRebuildsTheTabs) {
  tab.SetTabCaption(1, "Trunk");
  tab.SetTabEnabled(2, false);
  tab.SetTab(2);
  // The new count is just stored here; the save below is the exchange that brings the fifth tab
  // into the order.
  tab.SetTabs(5);
  EXPECT_TRUE(ctrl->IsDirty());
  std::vector<uint8_t> saved;
  ASSERT_EQ(ctrl->Save(saved), zb::S_OK);
  // The loaded stream had version 0x00010001. Saving writes the control's own version and not the
  // one it read.
  EXPECT_EQ(saved, TemplateStream(5, 0x00010000));
  EXPECT_FALSE(ctrl->IsDirty());
  // The exchange runs in the saving direction too: five tabs, all enabled, tab 0 in front of
  // the order; captions stay.
  EXPECT_EQ(Order(5), (std::vector<int16_t>{4, 3, 2, 1, 0}));
  // Tab 2 was disabled above. The rebuild enables it again, while the caption of tab 1 survives.
  EXPECT_TRUE(Get(DISPID_ZT_TABENABLED, {Variant::FromShort(2)}).toBool());
  EXPECT_EQ(Get(DISPID_ZT_TABCAPTION, {Variant::FromShort(1)}).toString(), "Trunk");
  EXPECT_EQ(Get(DISPID_ZT_TABCAPTION, {Variant::FromShort(4)}).toString(), "");
}

TEST_F(TabTest, StreamsThatAreNotTheControlsAreRefused) {
  // 21 bytes instead of 22. The second stream in the list has the full length and the version the
  // control saves, but a mask that is not 0. The third is empty.
  std::vector<uint8_t> shortStream = TemplateStream();
  shortStream.pop_back();
  for (const std::vector<uint8_t>& s :
       {shortStream, TemplateStream(4, 0x00010000, 0x19), std::vector<uint8_t>{}}) {
    EXPECT_EQ(ctrl->Load(s), zb::STG_E_READFAULT);
    EXPECT_EQ(tab.GetTabs(), 4) << "a refused stream changes nothing";
  }
}

TEST_F(TabTest, ClickOnABackCardRotatesItToTheFrontAndFiresClickWithTheFormerFront) {
  // With 200 × 120 pixels the front card is x 0–169, y 60–119; the card of tab 2 shows its
  // caption in the strip y 20–39 from x 20.
  ctrl->OnLButtonUp(100, 30);
  // The order turns as a ring: 3, 2 move behind 1, 0, so tab 2 ends up last and the neighbours
  // keep their sequence.
  EXPECT_EQ(Order(), (std::vector<int16_t>{1, 0, 3, 2}));
  EXPECT_EQ(tab.GetTab(), 2);
  ASSERT_EQ(Clicks().size(), 1u);
  ASSERT_EQ(Clicks()[0].args.size(), 1u);
  // The argument is the 16-bit number of the tab that was in front before the click.
  EXPECT_EQ(Clicks()[0].args[0].type(), zb::VarType::I2);
  EXPECT_EQ(Clicks()[0].args[0].toLong(), 0);
}

TEST_F(TabTest, ClicksThatBringNothingForwardFireNothing) {
  tab.SetTabEnabled(1, false); // the card right behind the front one, strip y 40–59
  // Drops whatever disabling the tab fired; the repaint count is likewise taken after it, so both
  // checks cover just the clicks.
  fired.clear();
  const int before = ctrl->repaintCount();
  // The strip of the disabled tab, the front card itself, a point right of the front card, and the
  // top left corner beside the back card.
  for (QPoint p : {QPoint(100, 50), QPoint(50, 70), QPoint(195, 110), QPoint(5, 5)})
    ctrl->OnLButtonUp(p.x(), p.y());
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(Order(), (std::vector<int16_t>{3, 2, 1, 0}));
  EXPECT_EQ(ctrl->repaintCount(), before);
}

TEST_F(TabTest, MouseReleaseFiresClickThenTheStockMouseUp) {
  host->show();
  // The simulated mouse works on a window on the screen, so the test waits until it is shown.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  fired.clear();
  // With four cards the strip y 0–19 belongs to the back card, tab 3, which this click brings to
  // the front.
  QTest::mouseClick(ctrl, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 10));
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0].dispid, ZT_EVENT_MOUSEDOWN);
  EXPECT_EQ(fired[1].dispid, ZT_EVENT_CLICK);
  EXPECT_EQ(fired[1].args[0].toLong(), 0);
  EXPECT_EQ(fired[2].dispid, ZT_EVENT_MOUSEUP);
  ASSERT_EQ(fired[2].args.size(), 4u);
  EXPECT_EQ(fired[2].args[0].toLong(), 1) << "left button";
  EXPECT_EQ(fired[2].args[1].toLong(), 1) << "shift";
  EXPECT_EQ(fired[2].args[2].toLong(), 150);
  EXPECT_EQ(fired[2].args[3].toLong(), 10);
  EXPECT_EQ(tab.GetTab(), 3);
}

TEST_F(TabTest, WritingTabFiresClickEvenForTheFrontTab) {
  // The tab is already in front, so the order stays and the event names tab 0 as its own
  // predecessor.
  tab.SetTab(0);
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_EQ(Clicks()[0].args[0].toLong(), 0);
  tab.SetTab(1);
  ASSERT_EQ(Clicks().size(), 2u);
  EXPECT_EQ(Clicks()[1].args[0].toLong(), 0);
  // From 3, 2, 1, 0 the ring turns by three places until tab 1 is last.
  EXPECT_EQ(Order(), (std::vector<int16_t>{0, 3, 2, 1}));
  // Writing Tab checks neither flag.
  tab.SetTabEnabled(3, false);
  // The disabled tab still comes to the front, where a click on it would be ignored.
  tab.SetTab(3);
  EXPECT_EQ(ctrl->previousTab(), 1);
  EXPECT_EQ(tab.GetTab(), 3);
}

TEST_F(TabTest, HiddenTabsAreSkippedByTheRotation) {
  tab.SetTabVisible(0, false);
  // The visible tabs 3, 2, 1 turn until 3 is last. The hidden tab 0 takes no part and stays at
  // position 3, behind the three positions in use.
  tab.SetTab(3);
  EXPECT_EQ(ctrl->VisibleCount(), 3);
  // Back to front 2, 1, 3; position 3 keeps its earlier entry.
  EXPECT_EQ(Order(), (std::vector<int16_t>{2, 1, 3, 0}));
  // Three cards: the front card is x 0–179, y 40–119.
  ctrl->OnLButtonUp(100, 25); // the strip of position 1, tab 1
  // The ring 2, 1, 3 turns by one place to 3, 2, 1, and the event reports tab 3, which was in
  // front.
  EXPECT_EQ(Order(), (std::vector<int16_t>{3, 2, 1, 0}));
  EXPECT_EQ(Clicks().back().args[0].toLong(), 3);
}

TEST_F(TabTest, TabVisibleMovesTheFrontTabWithoutRepaintOrNewOrder) {
  const int before = ctrl->repaintCount();
  tab.SetTabVisible(3, false);
  // Hiding alone does not repaint, while the caption written at the end does, exactly once.
  EXPECT_EQ(ctrl->repaintCount(), before);
  EXPECT_EQ(Order(), (std::vector<int16_t>{3, 2, 1, 0}));
  // The front is found by counting: with three visible tabs it is position 2 of the unchanged
  // order 3, 2, 1, 0, which is tab 1. That the hidden tab 3 still stands at position 0 makes no
  // difference.
  EXPECT_EQ(tab.GetTab(), 1) << "position n - 1 with three visible tabs";
  EXPECT_TRUE(Clicks().empty());
  tab.SetTabCaption(0, "a");
  EXPECT_EQ(ctrl->repaintCount(), before + 1);
}

TEST_F(TabTest, TabsWaitsForTheNextExchange) {
  tab.SetTabs(6);
  EXPECT_EQ(tab.GetTabs(), 6);
  // The property already reads 6, but the order still has the four tabs of the last load.
  EXPECT_EQ(ctrl->order().size(), 4u);
  // Walks stop at the arrays' four tabs: index 5 is outside until the exchange.
  tab.SetTabCaption(5, "x");
  EXPECT_EQ(Get(DISPID_ZT_TABCAPTION, {Variant::FromShort(5)}).toString(), "");
  tab.SetTab(5);
  EXPECT_TRUE(Clicks().empty());
  // The cards are still laid out for four tabs, so y 30 hits tab 2 just as it did before the count
  // was changed.
  ctrl->OnLButtonUp(100, 30);
  EXPECT_EQ(Order(), (std::vector<int16_t>{1, 0, 3, 2}));
}

TEST_F(TabTest, IndexesOutsideTheTabsAreIgnored) {
  // One below the first index, one above the last, and the largest 16-bit value.
  for (int16_t bad : {int16_t(-1), int16_t(4), int16_t(32767)}) {
    tab.SetTabCaption(bad, "x");
    tab.SetTabEnabled(bad, false);
    tab.SetTabVisible(bad, false);
    tab.SetTab(bad);
    // A bad index is not an error for the caller: the call succeeds without effect, and a read
    // gives false.
    EXPECT_EQ(tab.LastResult(), zb::S_OK);
    EXPECT_FALSE(Get(DISPID_ZT_TABVISIBLE, {Variant::FromShort(bad)}).toBool());
  }
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(tab.GetTab(), 0);
  EXPECT_EQ(ctrl->VisibleCount(), 4);
  EXPECT_EQ(Order(), (std::vector<int16_t>{3, 2, 1, 0}));
}

TEST_F(TabTest, NoTabsOrNoVisibleTabDrawAndClickSafely) {
  // No tab, a negative count, and two tabs that are hidden below; all three leave no card to draw
  // or to hit.
  for (int16_t tabs : {int16_t(0), int16_t(-3), int16_t(2)}) {
    ASSERT_EQ(ctrl->Load(TemplateStream(tabs)), zb::S_OK);
    // Does not run for 0 and -3.
    for (int16_t i = 0; i < tabs; ++i)
      tab.SetTabVisible(i, false);
    EXPECT_EQ(ctrl->VisibleCount(), 0);
    // A new image has undefined pixels, so the colour checked below has to come from the drawing
    // itself.
    QImage img(200, 120, QImage::Format_RGB32);
    QPainter p(&img);
    ctrl->OnDraw(p, QRect(0, 0, 200, 120));
    p.end();
    EXPECT_EQ(img.pixelColor(100, 100), zb::SystemColor(15)) << "only the button face";
    ctrl->OnLButtonUp(10, 110);
    // Tab 0 exists in the last round alone, so the three rounds fire one event together.
    tab.SetTab(0);
  }
  // With two hidden tabs, Tab 0 still rotates (nothing to order) and fires.
  EXPECT_EQ(Clicks().size(), 1u);
  std::vector<uint8_t> saved;
  ctrl->Save(saved);
  // The count is a fixed field and no tab has data of its own in the stream, so the size is the
  // same as for any other count.
  EXPECT_EQ(saved.size(), 22u);
}

TEST_F(TabTest, PaintingDrawsTheCardsBackToFront) {
  tab.SetTabCaption(1, "WWWW");
  tab.SetTabCaption(2, "WWWW");
  // Disabled to get the grey caption; tab 1 with the same text stays enabled for comparison.
  tab.SetTabEnabled(2, false);
  QImage img(200, 120, QImage::Format_RGB32);
  QPainter p(&img);
  ctrl->OnDraw(p, QRect(0, 0, 200, 120));
  // Painting is ended before the pixels are read.
  p.end();
  const QColor dark = zb::SystemColor(21);
  // The front card's outline: left edge from its bottom, the cut corner, the top edge.
  EXPECT_EQ(img.pixelColor(0, 119), dark);
  EXPECT_EQ(img.pixelColor(0, 64), dark);
  // The corner is cut by a diagonal: one step right is one step up, from (0, 64) through (2, 62).
  EXPECT_EQ(img.pixelColor(2, 62), dark);
  EXPECT_EQ(img.pixelColor(0, 60), zb::SystemColor(15)) << "the corner is cut";
  EXPECT_EQ(img.pixelColor(80, 60), dark);
  // The back card reaches the top right corner; its right edge is the last column.
  EXPECT_EQ(img.pixelColor(199, 30), dark);
  // Tab 1 (enabled) shows its caption in the strip y 40–59 in black, tab 2 (disabled) in the
  // strip y 20–39 in grey; the outlines are 0x69, the shadows 0xA0.
  auto countGrey = [&img](int top, int lo, int hi) {
    int n = 0;
    for (int y = top; y < top + 20; ++y)
      for (int x = 0; x < 200; ++x) {
        // The colour is reduced to one grey value, so a single range can tell text, outline and
        // shadow apart.
        const int v = qGray(img.pixel(x, y));
        n += v >= lo && v <= hi;
      }
    return n;
  };
  // Values up to 0x40 lie well below the outline's 0x69, so they can come from the black caption
  // alone.
  EXPECT_GT(countGrey(40, 0, 0x40), 0);
  // The range lies between the outline's 0x69 and the shadow's 0xA0, so neither is taken for the
  // grey caption. The next line makes sure that nothing in this strip is as dark as an enabled
  // caption.
  EXPECT_GT(countGrey(20, 0x6D, 0x90), 0);
  EXPECT_EQ(countGrey(20, 0, 0x60), 0);
  EXPECT_EQ(ctrl->frontTab(), 0);
}

// ---- the library, created by class id
// ------------------------------------------------------------

namespace {

// Works on the loaded library through its exported functions and the registry, while the fixture
// above creates the control class directly.
class TabLibrary : public ::testing::Test {
protected:
  void SetUp() override {
    zbtest::qtApp();
    ASSERT_FALSE(folder.path().empty());
    // Set before the library is loaded, so that registration goes to the temporary folder and not
    // to the user's registry file.
    dir = folder.path();
    ::setenv("ZB470PC_PROFILE", (dir + "/ZB470PC.ini").c_str(), 1);
    lib = ::dlopen(ZEVTAB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
  }
  int32_t Call(const char* entry) {
    auto fn = reinterpret_cast<ZbDllRegisterServerFn>(::dlsym(lib, entry));
    // A missing export gives -1 and fails the comparison with S_OK.
    return fn ? fn() : -1;
  }
  zbtest::TempFolder folder;
  std::string dir;
  void* lib = nullptr;
};

} // namespace

TEST_F(TabLibrary, RegistersItsClassesAndTypeLibrary) {
  ASSERT_EQ(Call("DllRegisterServer"), zb::S_OK);
  zb::RegistryFile f;
  ASSERT_TRUE(f.Load(dir + "/components.ini"));
  const std::string cls = std::string("CLSID\\") + kTabClass;
  EXPECT_EQ(f.Get(cls, "Name"), "ZevTab Control");
  EXPECT_EQ(f.Get(cls, "ProgID"), "ZEVTAB.ZevTabCtrl.1");
  EXPECT_EQ(f.Get(cls, "MiscStatus"), "131473");
  EXPECT_EQ(f.Get(cls, "TypeLib"), "{5ED30517-7FC8-11D4-AA74-00005A423437}");
  const std::string page = "CLSID\\{5ED3051B-7FC8-11D4-AA74-00005A423437}";
  EXPECT_EQ(f.Get(page, "Name"), "ZevTab Property Page");
  EXPECT_EQ(f.Get(page, "ProgID"), "ZEVTAB.ZevTabPropPage.1");
  const std::string tl = "TypeLib\\{5ED30517-7FC8-11D4-AA74-00005A423437}\\1.0";
  EXPECT_EQ(f.Get(tl, "Name"), "ZEVTABLib");
  EXPECT_EQ(f.Get(tl, "HelpFile"), "ZevTab.hlp");
  EXPECT_EQ(f.Get(tl, "HelpString"), "ZevTab ActiveX Control module");

  auto get = reinterpret_cast<ZbDllGetClassObjectFn>(::dlsym(lib, "DllGetClassObject"));
  ASSERT_NE(get, nullptr);
  zb::IClassFactory* factory = nullptr;
  // The grid's class id, which belongs to the other library.
  EXPECT_EQ(get("{74212949-6366-11D4-AA46-00005A423437}", &factory), zb::CLASS_E_CLASSNOTAVAILABLE);

  ASSERT_EQ(Call("DllUnregisterServer"), zb::S_OK);
  // Loaded into the same object, which has to drop its old content first, or the three sections
  // would still be found.
  ASSERT_TRUE(f.Load(dir + "/components.ini"));
  EXPECT_FALSE(f.HasSection(cls));
  EXPECT_FALSE(f.HasSection(page));
  EXPECT_FALSE(f.HasSection(tl));
}

TEST_F(TabLibrary, HostCreatesTheTabFromTheTemplateAndTheWrapperDrivesIt) {
  // Without this entry the host could not find the library for the class id.
  ASSERT_EQ(Call("DllRegisterServer"), zb::S_OK);
  QWidget dialog;
  zb::IComponent* control = nullptr;
  QWidget* w = zb::CreateHostedControl(&dialog, QRect(0, 0, 120, 300), kTabClass, TemplateStream(),
                                       &control);
  ASSERT_NE(w, nullptr);
  CZevTab tab;
  // The wrapper takes the plain widget and finds the component behind it, the same one the host
  // returned.
  ASSERT_TRUE(tab.Attach(w));
  EXPECT_EQ(tab.GetControl(), control);
  EXPECT_EQ(tab.GetTabs(), 4);
  std::vector<int> previous;
  zb::FunctionEventSink sink([&](int32_t id, const std::vector<Variant>& a) {
    if (id == ZT_EVENT_CLICK)
      previous.push_back(a.at(0).toLong());
  });
  control->Advise(&sink);
  tab.SetTab(2);
  tab.SetTab(1);
  // The order starts with tab 0 in front: bringing up 2 reports 0, then bringing up 1 reports 2.
  EXPECT_EQ(previous, (std::vector<int>{0, 2}));
  EXPECT_EQ(tab.GetTab(), 1);

  // An unattached wrapper reports the call as failed and reads neutral values.
  CZevTab loose;
  // The dialog is a widget without a component, so attaching fails and the wrapper stays empty.
  EXPECT_FALSE(loose.Attach(&dialog));
  EXPECT_EQ(loose.GetTab(), 0);
  // The result belongs to the GetTab call just before, whose 0 alone could also mean that tab 0 is
  // in front.
  EXPECT_EQ(loose.LastResult(), zb::E_POINTER);
}
