// Combo and mixed items: choice lists, masked values, extension lists, the selector cell.

#include "tests/screens/ItemTestUtil.h"
#include "tests/screens/ScreenTestUtil.h"

#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "screens/model/ScreenItem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using Entries = std::vector<std::pair<std::string, int>>;

namespace {

// Reads the word straight from the working image, past the item under test, so a write is not
// judged by the item's own read. The starting -1 differs from every value these tests expect.
int Stored(FakeDocument& doc, int row) {
  int v = -1;
  doc.work.GetValue(kWord, row, &v);
  return v;
}

// Leaves m_type empty, so the item goes by its dictionary name until a test sets a type. Both
// lists are moved in; without a second argument nothing is masked.
std::unique_ptr<CComboItem> Combo(std::vector<CComboChoice> list,
                                  std::vector<CComboChoice> masked = {}) {
  auto item = std::make_unique<CComboItem>();
  item->m_dbName = kWord;
  item->m_list = std::move(list);
  item->m_list2 = std::move(masked);
  return item;
}

// For reads that must succeed: error starts at 12345, so GetText has to set it to 0 itself. A read
// expected to fail has to call GetText directly, as the tests below do.
std::string Read(CScreenItem& item, IColumnFunc* cf, int row, int col = 1) {
  int error = 12345;
  std::string text = item.GetText(cf, row, col, error);
  EXPECT_EQ(error, 0);
  return text;
}

// Installs itself as the UI bridge for its lifetime and leaves none behind, not the previous one,
// so two must not overlap. Message boxes are answered with ID_OK at once; status texts are kept in
// order.
class RecordingBridge : public IUiBridge {
public:
  RecordingBridge() { SetUiBridge(this); }
  ~RecordingBridge() override { SetUiBridge(nullptr); }
  int MessageBox(const std::string&, MsgIcon, int) override { return ID_OK; }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  std::vector<std::string> status;
};

} // namespace

TEST(ComboItem, TextOfTheStoredValue) {
  FakeDocument doc;
  FakeColumnFunc cf;
  // KeyOn alone has a label. For the other keys the fake document hands back the key itself, which
  // is why KeyOff and Twice read as their own names.
  doc.labels[{"T", "KeyOn"}] = "On";
  auto item = Combo({{"KeyOff", 0}, {"KeyOn", 1}, {"Twice", 1}});
  EXPECT_EQ(Read(*item, &cf, 0), "KeyOff");
  doc.work.SetValue(kWord, 0, 1);
  EXPECT_EQ(Read(*item, &cf, 0), "Twice"); // of two choices with one value, the later
  doc.work.SetValue(kWord, 0, 7);
  EXPECT_EQ(Read(*item, &cf, 0), "KeyOff"); // no choice has it: the first choice
  // The word still holds 7, so the read falls back again, now to KeyOn as the new first choice.
  item->m_list.erase(item->m_list.begin());
  EXPECT_EQ(Read(*item, &cf, 0), "On"); // labels come from the grid's language section
  // With an empty list there is no first choice to fall back on, so the text is empty and still no
  // error.
  EXPECT_EQ(Read(*Combo({}), &cf, 0), "");
  // Both remaining choices have value 1, so the 0 of an unknown name matches none of them and the
  // fallback gives KeyOn once more.
  item->m_dbName = "adb_nothing";
  EXPECT_EQ(Read(*item, &cf, 0), "On"); // an unknown name reads as 0
}

// The item's type picks the route: empty goes by dictionary name, "Class" is passed to the mapper
// as a key, and "bit1" addresses one flag in an array of words. The label is turned into its value
// first on each route.
TEST(ComboItem, WritesTheValueOfTheLabelByEachRoute) {
  FakeDocument doc;
  FakeColumnFunc cf;
  auto item = Combo({{"A", 3}, {"B", 4}, {"A", 5}});
  EXPECT_EQ(item->SetText(&cf, 2, 1, "A"), 0);
  EXPECT_EQ(Stored(doc, 2), 5); // of two choices with one label, the later
  EXPECT_EQ(item->SetText(&cf, 2, 1, "b"), 0);
  EXPECT_EQ(Stored(doc, 2), 0); // labels compare exactly; no label gives 0
  item->m_dbName = "adb_nothing";
  EXPECT_EQ(item->SetText(&cf, 2, 1, "B"), kItemWriteRefused);

  // The dictionary name is still the unknown one, yet the write succeeds: with a mapper key set,
  // the name plays no part. The mapper gets the value as decimal text, so "B" arrives as "4".
  item->m_type = "Class";
  EXPECT_EQ(item->SetText(&cf, 6, 1, "B"), 0);
  EXPECT_THAT(doc.sets, ElementsAre(FakeDocument::Set{"Class", 6, "4"}));
  // The way back: the mapper's "3" is read as a number and looked up among the choices, giving the
  // first "A".
  doc.mapperTexts[{"Class", 6}] = "3";
  EXPECT_EQ(Read(*item, &cf, 6), "A");
  // A mapper failure comes out of GetText as the same code, so the read bypasses the helper that
  // expects 0.
  doc.mapperResult = 21001;
  int error = 0;
  item->GetText(&cf, 6, 1, error);
  EXPECT_EQ(error, 21001);

  // Row 18 lies in word 18 / 16 = 1 at bit 18 % 16 = 2, which is 0x4. "B" has the value 4, and
  // being nonzero it sets the flag; the 4 itself is not kept.
  item->m_type = "bit1";
  item->m_dbName = "adb_exghnt.m_exghnt[8]";
  EXPECT_EQ(item->SetText(&cf, 18, 1, "B"), 0);
  int word = 0;
  doc.work.GetValue2("adb_exghnt.m_exghnt[8]", 0, 1, &word);
  EXPECT_EQ(word, 0x4);
  doc.mapperResult = 0;
  EXPECT_EQ(Read(*item, &cf, 18), "A"); // the flag reads 1: no choice has it
}

// A stored value found in the second list is shown as kMaskedText until the document allows
// unmasking. The permission is asked for on each read, so switching it takes effect on the same
// item at once.
TEST(ComboItem, MaskedValuesAndTheirWrite) {
  FakeDocument doc;
  FakeColumnFunc cf;
  auto item = Combo({{"Off", 0}, {"On", 1}}, {{"Secret", 9}, {"Other", 8}});
  doc.work.SetValue(kWord, 0, 9);
  EXPECT_EQ(Read(*item, &cf, 0), kMaskedText);
  doc.unmask = true;
  EXPECT_EQ(Read(*item, &cf, 0), "Secret");
  doc.unmask = false;
  // Writing the masked text (a pasted or untouched masked cell) keeps the hidden value.
  EXPECT_EQ(item->SetText(&cf, 0, 1, kMaskedText), 0);
  EXPECT_EQ(Stored(doc, 0), 9);
  // An unmasked label therefore counts as unknown and stores 0, losing the 9. The masked text is
  // the one input here that preserves the hidden value.
  EXPECT_EQ(item->SetText(&cf, 0, 1, "Secret"), 0); // the masked list is not consulted
  EXPECT_EQ(Stored(doc, 0), 0);
}

// When m_format names an extension list, the choices come from the document and replace whatever
// m_list held.
TEST(ComboItem, ExtensionListIsRebuiltOnEveryRead) {
  FakeDocument doc;
  FakeColumnFunc cf;
  auto item = Combo({{"stale", 0}});
  item->m_format = "VMExtension";
  // The number before the colon becomes the choice's value, while the whole string stays as its
  // label: "302:VM2" has value 302.
  doc.extensionLists["VMExtension"] = {"301:VM1", "302:VM2"};
  doc.work.SetValue(kWord, 0, 302);
  EXPECT_EQ(Read(*item, &cf, 0), "302:VM2");
  // The "stale" choice is gone, so the list was replaced and not extended. The size is asserted
  // first because the next line indexes into it.
  ASSERT_EQ(item->m_list.size(), 2u);
  EXPECT_EQ(item->m_list[0].m_value, 301);
  doc.extensionLists["VMExtension"] = {"302:Mail"};
  EXPECT_EQ(Read(*item, &cf, 0), "302:Mail");
  EXPECT_EQ(doc.listCalls, 2);
  // The fake answers an unknown list name with no entries. The old choices must not survive that,
  // or 302 would still read as "302:Mail".
  item->m_format = "NoSuchList";
  EXPECT_EQ(Read(*item, &cf, 0), "");
}

TEST(ComboItem, EditorOffersTheChoices) {
  FakeDocument doc;
  FakeColumnFunc cf;
  cf.row = 2;
  cf.cellText = "On";
  doc.labels[{"T", "KeyOn"}] = "On";
  // The first label has trailing blanks and the second is a key with a label, so the entries below
  // show both the trimming and the translation.
  auto item = Combo({{"Off  ", 0}, {"KeyOn", 1}});
  item->CreateEditor(&cf);
  EXPECT_EQ(item->m_pColumnFunc, &cf);
  EXPECT_EQ(cf.combo.kind, "combo");
  EXPECT_FALSE(cf.combo.editable);
  EXPECT_EQ(cf.combo.selectionHeight, 15);
  // 220 is the bottom of the fake's DropRect, taken over unchanged when the list has entries.
  EXPECT_EQ(cf.combo.rect.bottom, 220);
  EXPECT_EQ(cf.combo.entries, (Entries{{"Off", 0}, {"On", 1}}));
  EXPECT_EQ(item->m_list[0].m_text, "Off"); // trailing blanks trimmed in the list itself
  // The cell's "On" is matched against the translated labels, not against the key KeyOn.
  EXPECT_EQ(cf.combo.selection, 1);
  EXPECT_EQ(cf.textBefore, "On");
  item->CreateEditor(&cf); // a drop-down already there: nothing more
  EXPECT_EQ(cf.combosCreated, 1);
  EXPECT_EQ(cf.combo.entries.size(), 2u);
}

TEST(ComboItem, EditorOnAMaskedCell) {
  FakeDocument doc;
  FakeColumnFunc cf;
  cf.cellText = kMaskedText;
  auto item = Combo({{"Off", 0}, {"On", 1}}, {{"Secret ", 9}, {"Other", 8}});
  item->CreateEditor(&cf);
  // Two masked choices collapse into a single entry, which carries the value of the first of them,
  // 9.
  EXPECT_EQ(cf.combo.entries, (Entries{{"Off", 0}, {"On", 1}, {kMaskedText, 9}}));
  EXPECT_EQ(cf.combo.selection, 2);
  EXPECT_EQ(cf.textBefore, kMaskedText);

  // With unmasking allowed, the masked choices are listed one by one after the plain ones, under
  // their own labels.
  FakeColumnFunc shown;
  shown.cellText = kMaskedText;
  doc.unmask = true;
  Combo({{"Off", 0}}, {{"Secret", 9}, {"Other", 8}})->CreateEditor(&shown);
  EXPECT_EQ(shown.combo.entries, (Entries{{"Off", 0}, {"Secret", 9}, {"Other", 8}}));
  EXPECT_EQ(shown.cellText, "Secret"); // the first masked choice replaces the masked cell
  // Both texts of the fake have to change: the one being edited, and the grid's cell at row 0,
  // column 1, where the fake stands by default.
  EXPECT_EQ((shown.cells[{0, 1}]), "Secret");
  EXPECT_EQ(shown.combo.selection, 1);
}

TEST(ComboItem, EditableDropDownOffersTheTypedText) {
  FakeDocument doc;
  FakeColumnFunc cf;
  // The extra entry comes from the grid's cell, while cellText is the text being edited. The fake
  // keeps the two apart, so both are set.
  cf.cells[{0, 1}] = "123";
  cf.cellText = "123";
  auto item = Combo({{"Off", 0}});
  item->m_options = OPT_EDITABLE_DROPDOWN;
  item->CreateEditor(&cf);
  EXPECT_TRUE(cf.combo.editable);
  // Typed text belongs to no choice and gets -1 as its data.
  EXPECT_EQ(cf.combo.entries, (Entries{{"Off", 0}, {"123", -1}}));
  EXPECT_EQ(cf.combo.selection, 1);

  FakeColumnFunc empty; // an empty cell selects the empty entry added for it
  empty.cellText = "x";
  item->CreateEditor(&empty);
  EXPECT_EQ(empty.combo.entries, (Entries{{"Off", 0}, {"", -1}}));
  // A prefix search for the empty text would stop at entry 0, since every string begins with it.
  // Index 1 is the entry that equals it.
  EXPECT_EQ(empty.combo.selection, 1);

  FakeColumnFunc none; // nothing matches a plain list: the first entry
  none.cellText = "zzz";
  Combo({{"Off", 0}, {"On", 1}})->CreateEditor(&none);
  EXPECT_EQ(none.combo.selection, 0);
}

namespace {

// A section "T" with a selector column 1 and a mixed item in column 2 with an edit-like and a
// combo-like sub-item, horizontal or vertical.
std::string MixedSection(bool vertical) {
  // Each sub-item's key repeats one of the selector's choices, and that is the link: KeyA leads to
  // the edit, KeyB to the combo. The mixed item ends up as m_items[2], after the static item and
  // the selector. Both sub-items use the words of kWord, so Stored can check either.
  return std::string("<Section T>\n") + (vertical ? "<direction vertical>\n" : "") +
         "<header>\n<staticitem>\n</staticitem>\n"
         "<comboitem>\nS,\"KeyA\"=0\nS,\"KeyB\"=1\n</comboitem>\n"
         "<mixeditem>\n<mixeditemno=1>\n<selcomborows=1>\n"
         "<mixededit>\n<db:adb_opext[DDB_SZOPEXT]\">\n<key=KeyA>\n</mixededit>\n"
         "<mixedcombo>\n<db:adb_opext[DDB_SZOPEXT]\">\n<key=KeyB>\n"
         "S,\"Low\"=1\nS,\"High\"=2\n</mixedcombo>\n"
         "</mixeditem>\n</header>\n</Section>\n";
}

// The temporary folder object ends with this function, so the loaded screens must not need the
// file afterwards.
void LoadInto(FakeDocument& doc, const std::string& text) {
  TempFolder folder;
  doc.screens.LoadFile(folder.write("test.dat", text));
}

} // namespace

TEST(MixedItem, SelectorCellChoosesTheSubItem) {
  FakeDocument doc;
  LoadInto(doc, MixedSection(false));
  CScreenSection* s = doc.screens.Lookup("T");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->m_items.size(), 3u);
  CScreenItem& mixed = *s->m_items[2];
  FakeColumnFunc cf;
  doc.work.SetValue(kWord, 0, 2);
  doc.labels[{"T", "KeyA"}] = "Number";
  cf.cells[{0, 1}] = "Number  "; // trailing blanks of the selector are dropped when reading
  EXPECT_EQ(Read(mixed, &cf, 0, 2), "2");
  // KeyB has no label, so the key itself is what the selector shows. The stored 2 is now read
  // through the combo's choices and becomes "High".
  cf.cells[{0, 1}] = "KeyB";
  EXPECT_EQ(Read(mixed, &cf, 0, 2), "High");
  // "KeyA" fails as well: its label is "Number", and the selector is compared with the label once
  // there is one.
  for (const char* selector : {"-------", "KeyA", ""}) {
    cf.cells[{0, 1}] = selector;
    int error = 0;
    EXPECT_EQ(mixed.GetText(&cf, 0, 2, error), "");
    EXPECT_EQ(error, -1) << selector;
  }
  // Writes choose by the current row's selector.
  cf.row = 3;
  cf.cells[{3, 1}] = "KeyB";
  EXPECT_EQ(mixed.SetText(&cf, 3, 2, "Low"), 0);
  EXPECT_EQ(Stored(doc, 3), 1);
  cf.cells[{3, 1}] = "Number";
  EXPECT_EQ(mixed.SetText(&cf, 3, 2, "44"), 0);
  EXPECT_EQ(Stored(doc, 3), 44);
  // A write under a selector that matches nothing reports success and leaves 44 in place, whereas
  // a read in that state reports -1.
  cf.cells[{3, 1}] = "none";
  EXPECT_EQ(mixed.SetText(&cf, 3, 2, "55"), 0);
  EXPECT_EQ(Stored(doc, 3), 44);
  FakeColumnFunc other; // a grid of a section the description lacks
  other.title = "Elsewhere";
  int error = 0;
  mixed.GetText(&other, 0, 2, error);
  EXPECT_EQ(error, -1);
}

TEST(MixedItem, SubItemRangeIsCheckedAgainstTheSection) {
  FakeDocument doc;
  LoadInto(doc, MixedSection(false));
  CScreenItem& mixed = *doc.screens.Lookup("T")->m_items[2];
  FakeColumnFunc cf;
  cf.cells[{0, 1}] = "KeyA";
  // Sub-item groups are numbered from 1 and this section has one, so 0 and -1 lie below the range
  // and 2 above it. The selector is valid, which leaves the number as the cause of the failure.
  for (int bad : {0, 2, -1}) {
    mixed.m_mixedItemNo = bad;
    int error = 0;
    mixed.GetText(&cf, 0, 2, error);
    EXPECT_EQ(error, -1) << bad;
  }
  mixed.m_mixedItemNo = 1;
  // Entry 0 is the count for group 1, which really holds two sub-items. The read must fail instead
  // of walking past the end.
  doc.screens.Lookup("T")->m_subItemCounts[0] = 5; // more than the section holds
  int error = 0;
  mixed.GetText(&cf, 0, 2, error);
  EXPECT_EQ(error, -1);
}

TEST(MixedItem, EditorsOfTheSubItems) {
  FakeDocument doc;
  RecordingBridge bridge;
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  LoadInto(doc, MixedSection(false));
  CScreenItem& mixed = *doc.screens.Lookup("T")->m_items[2];

  FakeColumnFunc edit;
  edit.row = 1;
  edit.col = 2;
  edit.cellText = "12";
  edit.cells[{1, 1}] = "KeyA";
  mixed.CreateEditor(&edit);
  EXPECT_EQ(static_cast<CMixedItem&>(mixed).m_pColumnFunc, &edit);
  EXPECT_EQ(edit.edit.kind, "edit");
  EXPECT_EQ(edit.edit.text, "12");
  EXPECT_TRUE(edit.edit.hidden);
  EXPECT_EQ(edit.textBefore, "12");

  FakeColumnFunc combo;
  combo.row = 1;
  combo.col = 2;
  combo.cellText = "hi";
  combo.cells[{1, 1}] = "KeyB";
  mixed.CreateEditor(&combo);
  EXPECT_EQ(combo.combo.entries, (Entries{{"Low", 1}, {"High", 2}}));
  EXPECT_EQ(combo.combo.selection, 1); // found by prefix, ignoring case
  EXPECT_EQ(combo.combo.rect.bottom, 220);
  // What is remembered is the cell's own text, not the label the prefix search found.
  EXPECT_EQ(combo.textBefore, "hi");

  // No sub-item matches "?", so the cell gets a fixed text, a status message is sent and no
  // control is created.
  FakeColumnFunc none;
  none.row = 1;
  none.col = 2;
  none.cells[{1, 1}] = "?";
  mixed.CreateEditor(&none);
  EXPECT_EQ((none.cells[{1, 2}]), kNoValueText);
  EXPECT_FALSE(none.HasEdit());
  EXPECT_FALSE(none.HasCombo());
  EXPECT_THAT(bridge.status, ElementsAre(GetMessageText(20301)));
  // Without this check the comparison above would also hold if the message lookup failed on both
  // sides.
  EXPECT_NE(bridge.status[0], kMessageNotFound);
}

TEST(MixedItem, EmptyChoiceListDropsDownOneRow) {
  FakeDocument doc;
  CMixedItem sub;
  sub.m_subKind = 2;
  // The fake document has no list of this name, so the drop-down gets no entries. The sub-item is
  // built by hand and opened directly, without a section or selector.
  sub.m_format = "HurryExtension"; // an empty extension list
  FakeColumnFunc cf;
  cf.cellText = "x";
  sub.CreateSubEditor(&cf, 2);
  // One call creates the drop-down twice: the second has room for one row, from 20 to 20 + 20 =
  // 40, instead of reaching down to 220.
  EXPECT_EQ(cf.combosCreated, 2);
  EXPECT_EQ(cf.combo.rect.top, 20);
  EXPECT_EQ(cf.combo.rect.bottom, 40);
  EXPECT_EQ(cf.combo.selectionHeight, 15);
  EXPECT_EQ(cf.combo.selection, -1);
  EXPECT_TRUE(cf.combo.hidden);
  sub.CreateSubEditor(&cf, 7); // an unknown kind creates nothing more
  EXPECT_EQ(cf.combosCreated, 2);
}

TEST(MixedItem, VerticalSectionReadsTheSelectorInTheSameColumn) {
  FakeDocument doc;
  LoadInto(doc, MixedSection(true));
  CScreenSection* s = doc.screens.Lookup("T");
  ASSERT_NE(s, nullptr);
  CScreenItem& mixed = *s->m_items[2]; // grid row 1
  // typeid looks at the object behind the reference, so this shows that the direction line made
  // the loader choose the vertical class.
  EXPECT_EQ(typeid(mixed), typeid(CVertMixedItem));
  FakeColumnFunc cf;
  // Grid cell (1, 4) is item row 3; its selector is data row 0 (selcomborows 1, less 1) of the
  // same grid column.
  cf.cells[{0, 4}] = "KeyB";
  // Grid column 4 is item row 4 - 1 = 3, hence the word at row 3.
  doc.work.SetValue(kWord, 3, 1);
  EXPECT_EQ(Read(mixed, &cf, 1, 4), "Low");
  cf.row = 1;
  cf.col = 4;
  EXPECT_EQ(mixed.SetText(&cf, 1, 4, "High"), 0);
  EXPECT_EQ(Stored(doc, 3), 2);
  EXPECT_EQ(Read(mixed, &cf, 1, 0), ""); // the caption column
  // "H" is a prefix of "High" and not of "Low", so the second entry is selected.
  cf.cellText = "H";
  mixed.CreateEditor(&cf);
  EXPECT_EQ(cf.combo.selection, 1);
}
