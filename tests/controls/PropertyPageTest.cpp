// The controls' "General" property pages: entries read from and written to the control through
// its member table, in the order of exchange; refusals with the focus on the refused entry; the
// property sheet of the Properties verb.

#include "platform/component/PropertyPage.h"
#include "controls/grid/ZevGridCtrl.h"
#include "controls/tab/ZevTabCtrl.h"

#include "GridTestSupport.h"
#include "tests/support/QtApp.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using zb::Variant;

namespace {

// A control that passes every call on and remembers the writes.
class Recorder final : public zb::IComponent {
public:
  // The reference is kept, not a copy, so the wrapped control has to outlive the recorder.
  explicit Recorder(zb::IComponent& inner) : m_inner(inner) {}
  int32_t Invoke(int32_t dispid, zb::InvokeKind kind, const std::vector<Variant>& args,
                 Variant* result) override {
    // The kind is tested as a bit mask, so a put combined with other flags counts too. The id is
    // noted before the call goes on, so a write that the control then refuses is also listed.
    if (kind & zb::DISPATCH_PROPERTYPUT)
      puts.push_back(dispid);
    return m_inner.Invoke(dispid, kind, args, result);
  }
  const zb::ClassInfo& GetClassInfo() const override { return m_inner.GetClassInfo(); }
  uint32_t Advise(zb::IEventSink* s) override { return m_inner.Advise(s); }
  void Unadvise(uint32_t c) override { m_inner.Unadvise(c); }
  int32_t Load(const std::vector<uint8_t>& s) override { return m_inner.Load(s); }
  int32_t Save(std::vector<uint8_t>& s) override { return m_inner.Save(s); }
  int32_t InitNew() override { return m_inner.InitNew(); }
  bool IsDirty() const override { return m_inner.IsDirty(); }
  void* Window() override { return m_inner.Window(); }
  // Member ids in the order of the calls. Nothing clears the list, so a test that compares it
  // exactly relies on no earlier writes.
  std::vector<int32_t> puts;

private:
  zb::IComponent& m_inner;
};

class PageTest : public ::testing::Test {
protected:
  // The application object has to exist before the first widget. The stream's numbers come back in
  // the grid page's fields: 10 in field 201, 2 in 203 and 208, 0 in 209.
  void SetUp() override {
    zbtest::qtApp();
    host = std::make_unique<QWidget>();
    grid = new CZevGridCtrl(host.get());
    ASSERT_EQ(grid->Load(GridStream({10, 2, 1, 1, 2, 0, 1, 1}, 0, 1)), zb::S_OK);
    tab = new CZevTabCtrl(host.get());
    // This control starts from its defaults instead of a stream, which gives the three tabs the
    // tab page shows.
    ASSERT_EQ(tab->InitNew(), zb::S_OK);
  }

  // A page bound to control whose refusals are collected.
  std::unique_ptr<zb::CPropertyPage> Page(const zb::PropertyPageInfo& info,
                                          zb::IComponent* control) {
    auto page = std::make_unique<zb::CPropertyPage>(info);
    page->SetMessageHandler([this](QWidget*, const QString& text) { messages.push_back(text); });
    // Bound last, so that a message raised while the fields are filled would be collected as well.
    page->SetObject(control);
    return page;
  }
  // The result is null both for an unknown id and for a field of another kind, so the tests that
  // check for null tell the two apart from neither.
  static QLineEdit* Edit(const zb::CPropertyPage& page, int id) {
    return qobject_cast<QLineEdit*>(page.Field(id));
  }
  static QCheckBox* Check(const zb::CPropertyPage& page, int id) {
    return qobject_cast<QCheckBox*>(page.Field(id));
  }
  int32_t Get(zb::IComponent& c, int32_t dispid) {
    Variant v;
    // A fatal assertion cannot be used in a function that returns a value. After a failed read the
    // test goes on with the number of an untouched variant.
    EXPECT_EQ(c.Invoke(dispid, zb::DISPATCH_PROPERTYGET, {}, &v), zb::S_OK);
    return v.toLong();
  }

  std::unique_ptr<QWidget> host;
  CZevGridCtrl* grid = nullptr;
  CZevTabCtrl* tab = nullptr;
  // Collected over all pages of one test, so a loop over several pages has to clear it between
  // them.
  std::vector<QString> messages;
};

} // namespace

TEST_F(PageTest, GridPageShowsThePersistedProperties) {
  auto page = Page(zb::ZevGridPropPageInfo(), grid);
  const std::pair<int, const char*> numbers[] = {{201, "10"}, {202, "1"}, {203, "2"}, {204, "1"},
                                                 {208, "2"},  {209, "0"}, {210, "1"}, {211, "1"}};
  for (const auto& [id, text] : numbers) {
    ASSERT_NE(Edit(*page, id), nullptr) << id;
    EXPECT_EQ(Edit(*page, id)->text(), text) << id;
  }
  ASSERT_NE(Check(*page, 205), nullptr);
  EXPECT_FALSE(Check(*page, 205)->isChecked());
  EXPECT_EQ(Check(*page, 205)->text(), "AllowBigSelection");
  EXPECT_TRUE(Check(*page, 206)->isChecked());
  // The field numbers have a gap here: 206 and 208 exist, 207 does not.
  EXPECT_EQ(page->Field(207), nullptr);
  // Filling the fields from the control must not count as an edit.
  EXPECT_FALSE(page->IsPageDirty());
  EXPECT_EQ(page->windowTitle(), "General");
}

TEST_F(PageTest, GridPageRefusesScrollBarsFourWritesNothingAndFocusesTheField) {
  auto page = Page(zb::ZevGridPropPageInfo(), grid);
  page->show();
  page->activateWindow();
  // A widget reports focus only in the active window, so without this wait the focus check below
  // could fail for a correct page.
  ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
  // A valid change goes along with the bad one. Field 201 comes before 208 in the order of
  // exchange, so a page that wrote while it checked would already have set 20 rows.
  Edit(*page, 201)->setText("20");
  Edit(*page, 208)->setText("4");
  EXPECT_TRUE(page->IsPageDirty());
  EXPECT_FALSE(page->Apply());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Enter an integer between 0 and 3.");
  EXPECT_TRUE(Edit(*page, 208)->hasFocus());
  EXPECT_EQ(Get(*grid, DISPID_ZG_ROWS), 10) << "a refused apply writes nothing";
  EXPECT_EQ(Get(*grid, DISPID_ZG_SCROLLBARS), 2);

  // Correcting the refused entry is enough: the 20 still stands in its own field and is written by
  // the same apply.
  Edit(*page, 208)->setText("3");
  EXPECT_TRUE(page->Apply());
  EXPECT_EQ(Get(*grid, DISPID_ZG_ROWS), 20);
  EXPECT_EQ(Get(*grid, DISPID_ZG_SCROLLBARS), 3);
  EXPECT_FALSE(page->IsPageDirty());
}

TEST_F(PageTest, GridPageEntriesAreCheckedAgainstTheirRanges) {
  struct Case {
    int id;
    const char* text;
    const char* refusal; // null: accepted
  };
  // Numbers outside a range get a message with the limits; text that is no integer gets the short
  // one. 99999999999 does not fit into 32 bits and so counts as no integer. Blanks around a number
  // and a leading plus are accepted.
  const Case cases[] = {
      {209, "3", "Enter an integer between 0 and 2."},
      {210, "-1", "Enter an integer between 0 and 2."},
      {211, "4", "Enter an integer between 0 and 3."},
      {208, "x", "Enter an integer."},
      {201, "", "Enter an integer."},
      {201, "12abc", "Enter an integer."},
      {201, "99999999999", "Enter an integer."},
      {211, " 3 ", nullptr},
      {209, "+2", nullptr},
      {201, "500", nullptr},
      {203, "40", nullptr},
  };
  for (const Case& c : cases) {
    // Each case gets a new page, so a refused text does not carry over. The grid is shared, so
    // accepted values add up: the 500 rows and 40 columns are read back after the loop.
    auto page = Page(zb::ZevGridPropPageInfo(), grid);
    messages.clear();
    Edit(*page, c.id)->setText(c.text);
    EXPECT_EQ(page->Apply(), c.refusal == nullptr) << c.id << " " << c.text;
    if (c.refusal) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], c.refusal);
    } else {
      EXPECT_TRUE(messages.empty());
      // An accepted entry is shown again in plain form: " 3 " becomes "3" and "+2" becomes "2".
      EXPECT_EQ(Edit(*page, c.id)->text(), QString(c.text).trimmed().remove('+'));
    }
  }
  EXPECT_EQ(Get(*grid, DISPID_ZG_ROWS), 500);
  EXPECT_EQ(Get(*grid, DISPID_ZG_COLS), 40);
}

TEST_F(PageTest, GridPageWritesChangedEntriesInTheOrderOfExchange) {
  // Declared before the page, which holds its address, and therefore destroyed after it.
  Recorder rec(*grid);
  auto page = Page(zb::ZevGridPropPageInfo(), &rec);
  // This apply also shows that binding the page wrote nothing, so the list is still empty for the
  // exact comparison below.
  EXPECT_TRUE(page->Apply());
  EXPECT_TRUE(rec.puts.empty()) << "nothing changed, nothing written";

  // Every entry differs from the grid's value.
  const std::pair<int, const char*> entries[] = {{201, "3"}, {202, "2"}, {203, "3"}, {204, "2"},
                                                 {208, "3"}, {209, "2"}, {210, "2"}, {211, "3"}};
  for (const auto& [id, text] : entries)
    Edit(*page, id)->setText(text);
  Check(*page, 205)->setChecked(true);
  Check(*page, 206)->setChecked(false);
  // The order of typing does not matter: field 201 was filled first, yet its member id 1 is the
  // eighth write.
  ASSERT_TRUE(page->Apply());
  // Fields 203, 205, 206, 204, 202, 211, 209, 201, 208, 210.
  EXPECT_EQ(rec.puts, (std::vector<int32_t>{2, 31, 16, 4, 3, 27, 32, 1, 33, 34}));
  // A ticked box is read back as -1, the automation value for true.
  EXPECT_EQ(Get(*grid, DISPID_ZG_ALLOWBIGSELECTION), -1);
  EXPECT_EQ(Get(*grid, DISPID_ZG_WORDWRAP), 0);
  EXPECT_EQ(Get(*grid, DISPID_ZG_FOCUSRECT), 2);
}

TEST_F(PageTest, TabPageWritesTabsAsASixteenBitNumber) {
  auto page = Page(zb::ZevTabPropPageInfo(), tab);
  ASSERT_NE(Edit(*page, 201), nullptr);
  EXPECT_EQ(Edit(*page, 201)->text(), "3") << "a new control's three tabs";
  // 40000 is above 32767, the largest signed 16-bit number, so it gets the same message as text
  // that is no number.
  Edit(*page, 201)->setText("40000");
  EXPECT_FALSE(page->Apply());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Enter an integer.");
  Edit(*page, 201)->setText("6");
  EXPECT_TRUE(page->Apply());
  EXPECT_EQ(Get(*tab, DISPID_ZT_TABS), 6);
  EXPECT_EQ(tab->order().size(), 3u) << "the tabs take the count at the next exchange";
  EXPECT_TRUE(tab->IsDirty());
}

TEST_F(PageTest, PagesAreFoundByTheirClassIds) {
  // Given in lower case and without braces. The comparison is by address, so each info function
  // has to return the same object at every call.
  EXPECT_EQ(zb::FindPropertyPage("7421294a-6366-11d4-aa46-00005a423437"),
            &zb::ZevGridPropPageInfo());
  EXPECT_EQ(zb::FindPropertyPage(CZevTabCtrl::ClassInformation().pageClassId),
            &zb::ZevTabPropPageInfo());
  EXPECT_EQ(zb::FindPropertyPage(CZevGridCtrl::ClassInformation().pageClassId),
            &zb::ZevGridPropPageInfo());
  // The control's own class id is not that of its page and finds nothing.
  EXPECT_EQ(zb::FindPropertyPage(CZevGridCtrl::ClassInformation().classId), nullptr);
  EXPECT_STREQ(zb::ZevTabPropPageInfo().progId, "ZEVTAB.ZevTabPropPage.1");
  EXPECT_STREQ(zb::ZevGridPropPageInfo().typeName, "ZevGrid Property Page");
}

TEST_F(PageTest, PropertySheetAppliesOnOkOnlyWhenThePageAccepts) {
  zb::CPropertySheet sheet(tab);
  EXPECT_EQ(sheet.windowTitle(), "ZevTab Control Properties");
  ASSERT_NE(sheet.Page(), nullptr);
  auto* tabs = sheet.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(0), "General");
  QPushButton* apply = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply);
  EXPECT_FALSE(apply->isEnabled());
  // Set before the first accept, so that the refusal lands in the list.
  sheet.Page()->SetMessageHandler([this](QWidget*, const QString& t) { messages.push_back(t); });

  QLineEdit* edit = Edit(*sheet.Page(), 201);
  // Typed keys add to the "3" already there; wherever the cursor stands, the text is no integer.
  QTest::keyClicks(edit, "x");
  EXPECT_TRUE(apply->isEnabled());
  sheet.accept();
  // Rejected is also the result a dialog starts with, so this shows that the refused accept did
  // not go through.
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
  EXPECT_EQ(messages.size(), 1u);

  edit->setText("5");
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(Get(*tab, DISPID_ZT_TABS), 5);
}
