// The extension forms as a new user meets them: each command opens its form, edits commit on OK
// and go on Cancel, the floating and phantom forms refresh each other, and Cancel in the
// floating form puts back only the words of its screen.

#include "tests/forms/FormTestSupport.h"

#include "app/FormOpeners.h"
#include "forms/extension/ExtensionFormDef.h"
#include "forms/extension/ExtensionForms.h"

#include <set>

using formtest::FormFixture;

namespace {

const char* const kFloat = "adb_fltstn[DDB_SZFILSTN].m_imagextno";
const char* const kPhant = "adb_ptmstn[DDB_SZPTMSTN].m_ptmno";

// The field each extension form's fixture section shows in its three columns.
struct ExtensionCase {
  int command;
  const char* viewClass;
  const char* field;
};

void PrintTo(const ExtensionCase& c, std::ostream* os) {
  *os << c.viewClass;
}

const ExtensionCase kCases[] = {
    {1503, "CViewFloat", kFloat},
    {1505, "CViewPhant", kPhant},
};

std::string ExtensionScreens() {
  std::string text;
  for (const ExtensionCase& c : kCases)
    text +=
        formtest::FixtureSection(FindExtensionFormDef(c.viewClass)->form.title, c.field, c.field);
  return text;
}

class ExtensionFormTest : public FormFixture {
protected:
  void SetUp() override {
    Open(ExtensionScreens());
    main->m_bDataLoaded = 1;
  }
  // Opens (or activates) a form through its command, as the menu and the tree do.
  CSettingForm* Command(int id) {
    EXPECT_TRUE(main->OnCommand(id)) << id;
    QApplication::processEvents();
    const CFormCommand* c = FindFormCommand(id);
    return c != nullptr ? FormOf(c->viewClass) : nullptr;
  }
};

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
    EXPECT_EQ(d.screenId, 9999 + d.screen) << d.viewClass;
    EXPECT_EQ(FindExtensionFormDef(d.title), &row);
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
    EXPECT_TRUE(row->pages.empty());
    EXPECT_EQ(row->check, ScreenCheck::None);
    EXPECT_EQ(row->pasteSkipColumn, 0);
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
  Type(form, 2, 1, "9");
  Click(form->m_btncancel); // the default answer discards
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Committed(c.field, 2), 4);
  EXPECT_EQ(Work(c.field, 2), 4);
}

TEST_P(ExtensionCommandTest, JumpSelectsTheItemsColumnWhateverTheSection) {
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
