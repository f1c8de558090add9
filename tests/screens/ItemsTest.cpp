// Screen items: the getters and row tests, and the edit, check, button and static items on a
// working image by each route, horizontal and vertical.

#include "tests/screens/ItemTestUtil.h"

#include "screens/model/ScreenItem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using ::testing::ElementsAre;

namespace {

// At 16 flags a word, the 8 words cover rows 0 to 127; row 128 is the first one outside.
const char* const kFlags2 = "adb_exghnt.m_exghnt[8]";                       // 8 words, one record
const char* const kSub2 = "adb_huntstn[D_MAX_EXTHUNT].m_num[12].m_physino"; // (row, col) only
const char* const kBytes2 = "adb_clg[D_MAX_EXTPORT].m_log[5].m_ds[24]";     // bytes at (row, col)

// The type decides the route: empty for the dictionary name, "bit1" for flag words, other texts
// for a mapper key.
template <class T> std::unique_ptr<T> Item(const char* db, const char* type = "") {
  auto item = std::make_unique<T>();
  item->m_dbName = db;
  item->m_type = type;
  return item;
}

// Without errorOut the read must succeed; with it the code is handed back unjudged. The grid is
// null by default, which the items read here accept.
std::string Read(CScreenItem& item, int row, int col, int* errorOut = nullptr,
                 IColumnFunc* cf = nullptr) {
  int error = 12345;
  std::string text = item.GetText(cf, row, col, error);
  if (errorOut)
    *errorOut = error;
  else
    EXPECT_EQ(error, 0);
  return text;
}

} // namespace

// The base class and the edit items answer 0 to all four questions, and each vertical class
// answers like its horizontal partner.
TEST(ScreenItemKinds, KindTestsTellEveryClass) {
  struct Case {
    std::unique_ptr<CScreenItem> item;
    int mixed, check, button, combo;
  };
  Case cases[] = {
      {std::make_unique<CScreenItem>(), 0, 0, 0, 0},
      {std::make_unique<CEditItem>(), 0, 0, 0, 0},
      {std::make_unique<CVertEditItem>(), 0, 0, 0, 0},
      {std::make_unique<CCheckItem>(), 0, 1, 0, 0},
      {std::make_unique<CVertCheckItem>(), 0, 1, 0, 0},
      {std::make_unique<CButtonItem>(), 0, 0, 1, 0},
      {std::make_unique<CVertButtonItem>(), 0, 0, 1, 0},
      {std::make_unique<CComboItem>(), 0, 0, 0, 1},
      {std::make_unique<CVertComboItem>(), 0, 0, 0, 1},
      {std::make_unique<CMixedItem>(), 1, 0, 0, 0},
      {std::make_unique<CVertMixedItem>(), 1, 0, 0, 0},
  };
  for (Case& c : cases) {
    // A reference to the base makes typeid report the actual class, which the trace then names
    // when a case fails.
    const CScreenItem& item = *c.item;
    SCOPED_TRACE(typeid(item).name());
    EXPECT_EQ(c.item->IsMixedItem(), c.mixed);
    EXPECT_EQ(c.item->IsCheckItem(), c.check);
    EXPECT_EQ(c.item->IsButtonItem(), c.button);
    EXPECT_EQ(c.item->IsComboItem(), c.combo);
  }
}

TEST(ScreenItemKinds, GettersAndRowTests) {
  CEditItem e;
  EXPECT_EQ(e.GetMaxLimit(), 0);
  EXPECT_EQ(e.GetMinLimit(), 0);
  EXPECT_EQ(e.IsReloadLoadRow(7), 1); // no "loadrows=": every row
  EXPECT_EQ(e.GetReloadItem(0), -1);
  EXPECT_EQ(e.HasOnStrDisableRows(), 0);
  // Starts with one key, to show that GetReloadAll adds to the caller's list and does not clear
  // it.
  std::vector<std::string> keys{"kept"};
  int row = 99;
  EXPECT_EQ(e.GetReloadAll(row, keys), 0);
  // With no reload rows set, the row is overwritten with -1 and does not keep the caller's 99.
  EXPECT_EQ(row, -1);
  EXPECT_THAT(keys, ElementsAre("kept"));

  // The maximum sits in the upper 16 bits. 0xFFFF there must be read as signed, or it would come
  // out as 65535.
  e.m_maxLimit = 0xFFFF0000u; // a maximum of -1 keeps its sign
  EXPECT_EQ(e.GetMaxLimit(), -1);
  e.m_disableRows = {4, 2, 4};
  e.m_reloadLoadRows = {3};
  e.m_reloadItemRows = {6, 8};
  e.m_onStrDisableRows = {1};
  e.m_reloadKeys = {"a", "b"};
  e.m_reloadAllRows = 2;
  // Pairs each row test with the list it must consult, so one loop covers them all.
  struct RowTest {
    int (CScreenItem::*test)(int);
    CRowList CScreenItem::*list;
  } tests[] = {
      {&CScreenItem::IsRowDisabled, &CScreenItem::m_disableRows},
      {&CScreenItem::IsRowNotDeleteDis, &CScreenItem::m_notDeleteDisRows},
      {&CScreenItem::IsRowNoStr, &CScreenItem::m_noStrRows},
      {&CScreenItem::IsRowGray, &CScreenItem::m_grayRows},
      {&CScreenItem::IsRowInput, &CScreenItem::m_inputRows},
      {&CScreenItem::IsRowOnStrDisable, &CScreenItem::m_onStrDisableRows},
      {&CScreenItem::IsRowNoPaste, &CScreenItem::m_noPasteRows},
  };
  for (const RowTest& t : tests) {
    // A fresh item has the other lists empty, so a test method that looked in the wrong list would
    // not find row 5.
    CEditItem item;
    (item.*t.list) = {5, 0, 5};
    // The list is unsorted and holds 5 twice, so the test may not rely on order or on unique rows.
    // Row 0 counts like any other.
    EXPECT_EQ((item.*t.test)(5), 1);
    EXPECT_EQ((item.*t.test)(0), 1);
    EXPECT_EQ((item.*t.test)(1), 0);
    EXPECT_EQ((item.*t.test)(-1), 0);
  }
  EXPECT_EQ(e.IsReloadLoadRow(3), 1);
  // Once the list has an entry, the rows missing from it no longer count.
  EXPECT_EQ(e.IsReloadLoadRow(7), 0);
  EXPECT_EQ(e.GetReloadItemCount(), 2);
  EXPECT_EQ(e.GetReloadItem(1), 8);
  // The valid indices are 0 and 1; one past the end and a negative index both give -1.
  EXPECT_EQ(e.GetReloadItem(2), -1);
  EXPECT_EQ(e.GetReloadItem(-1), -1);
  EXPECT_EQ(e.HasOnStrDisableRows(), 1);
  EXPECT_EQ(e.GetReloadAll(row, keys), 2);
  EXPECT_EQ(row, 2);
  EXPECT_THAT(keys, ElementsAre("kept", "a", "b"));
  // Attributes only the button answers.
  e.m_clickStr = "c";
  e.m_value = "v";
  EXPECT_EQ(e.GetClickStr(), "");
  EXPECT_EQ(e.GetValue(), "");
  EXPECT_EQ(e.GetKey(nullptr, 0), "");
  EXPECT_EQ(e.GetSubKind(nullptr, 0), 0);
}

// The fixed text does not depend on the row, not even on -1. A write reports success although the
// stored 7 stays, and opening an editor leaves the grid untouched, down to the remembered text.
TEST(ScreenItemRoutes, StaticItemShowsItsFixedTextAndNeverWrites) {
  FakeDocument doc;
  CScreenItem item;
  item.m_fixString = "Fixed";
  item.m_dbName = kWord;
  doc.work.SetValue(kWord, 0, 7);
  FakeColumnFunc cf;
  for (int row : {0, 5, -1})
    EXPECT_EQ(Read(item, row, 1), "Fixed");
  EXPECT_EQ(item.SetText(&cf, 0, 1, "9"), 0);
  item.CreateEditor(&cf);
  int v = 0;
  doc.work.GetValue(kWord, 0, &v);
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(cf.HasEdit());
  EXPECT_EQ(cf.textBefore, "(unset)");
}

// With an empty type, the dictionary name alone decides how the data is handled: as bytes or as a
// number, by row or by row and column.
TEST(ScreenItemRoutes, EditItemByDictionaryName) {
  FakeDocument doc;
  // A byte field: the bytes up to the first zero; a longer text is cut to the field.
  auto bytes = Item<CEditItem>(kName16);
  EXPECT_EQ(bytes->SetText(nullptr, 3, 1, "Reception"), 0);
  EXPECT_EQ(Read(*bytes, 3, 1), "Reception");
  EXPECT_EQ(bytes->SetText(nullptr, 3, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 0);
  // Sixteen letters fill the field and leave no room for a closing zero, so the comparison stops
  // after 16 characters.
  EXPECT_EQ(Read(*bytes, 3, 1).substr(0, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(bytes->SetText(nullptr, 3, 1, "ab"), 0);
  EXPECT_EQ(Read(*bytes, 3, 1), "ab"); // the rest of the field is cleared
  // A value: "%d"; a write through atoi.
  auto value = Item<CEditItem>(kWord);
  EXPECT_EQ(value->SetText(nullptr, 2, 1, "123xyz"), 0);
  EXPECT_EQ(Read(*value, 2, 1), "123");
  // Text without a leading number is not refused: it stores 0 over the earlier 123.
  EXPECT_EQ(value->SetText(nullptr, 2, 1, "abc"), 0);
  EXPECT_EQ(Read(*value, 2, 1), "0");
  // A name known only as a two-dimensional value: (row, column).
  auto two = Item<CEditItem>(kSub2);
  EXPECT_EQ(two->SetText(nullptr, 4, 3, "77"), 0);
  int v = 0;
  ASSERT_EQ(doc.work.GetValue2(kSub2, 4, 3, &v), 1);
  EXPECT_EQ(v, 77);
  EXPECT_EQ(Read(*two, 4, 3), "77");
  // The column next to it still reads 0, so the write reached its own cell and no other here.
  EXPECT_EQ(Read(*two, 4, 2), "0");
  // Two-dimensional bytes.
  auto bytes2 = Item<CEditItem>(kBytes2);
  EXPECT_EQ(bytes2->SetText(nullptr, 1, 2, "0123"), 0);
  EXPECT_EQ(Read(*bytes2, 1, 2), "0123");
  // Unknown names and indices: empty, and writes refused.
  auto unknown = Item<CEditItem>("adb_nothing");
  // Reading an unknown name is not an error, as the helper also checks for code 0; writing to one
  // is.
  EXPECT_EQ(Read(*unknown, 0, 1), "");
  EXPECT_EQ(unknown->SetText(nullptr, 0, 1, "1"), kItemWriteRefused);
  // The name is known but has no such row, which is refused in the same way.
  EXPECT_EQ(value->SetText(nullptr, 100000, 1, "1"), kItemWriteRefused);
  EXPECT_TRUE(doc.gets.empty());
  EXPECT_TRUE(doc.sets.empty());
}

TEST(ScreenItemRoutes, EditItemByMapperKeyAndFlagKey) {
  FakeDocument doc;
  // The item has a valid dictionary name as well, but the mapper key takes precedence.
  auto item = Item<CEditItem>(kWord, "Extension Number");
  doc.mapperTexts[{"Extension Number", 4}] = "201";
  EXPECT_EQ(Read(*item, 4, 1), "201");
  // The blanks must reach the mapper unchanged; the item does not trim its input.
  EXPECT_EQ(item->SetText(nullptr, 4, 1, " 202 "), 0);
  EXPECT_THAT(doc.sets, ElementsAre(FakeDocument::Set{"Extension Number", 4, " 202 "}));
  doc.mapperResult = 21002;
  int error = 0;
  // The mapper still supplies "201" along with the error; the item drops the text and passes the
  // code on.
  EXPECT_EQ(Read(*item, 4, 1, &error), "");
  EXPECT_EQ(error, 21002);
  EXPECT_EQ(item->SetText(nullptr, 4, 1, "x"), 21002);

  auto flag = Item<CEditItem>(kFlags2, "bit1");
  // All bits of the word are set, so the empty text below cannot come from an unset flag. An edit
  // item does not handle flag keys.
  doc.work.SetValue2(kFlags2, 0, 0, 0xFFFF);
  EXPECT_EQ(Read(*flag, 0, 1), "");
  EXPECT_EQ(flag->SetText(nullptr, 0, 1, "1"), kItemWriteRefused);
  // The two are the mapper writes above, including the failed one. The flag write was refused
  // without reaching the mapper.
  EXPECT_EQ(doc.sets.size(), 2u);
}

// A flag's row splits into word row / 16 and bit row % 16. The same arithmetic serves both
// layouts; they differ in whether the word number is a column of record 0 or a row.
TEST(ScreenItemRoutes, CheckItemOverFlagWords) {
  FakeDocument doc;
  for (const char* name : {kFlags2, kWord}) { // a word array, and words of one-dimensional rows
    SCOPED_TRACE(name);
    auto item = Item<CCheckItem>(name, "bit1");
    EXPECT_EQ(Read(*item, 17, 1), "0");
    // A number other than 0 sets the flag, so "2" reads back as "1".
    EXPECT_EQ(item->SetText(nullptr, 17, 1, "2"), 0);
    int word = 0;
    if (std::strcmp(name, kFlags2) == 0)
      doc.work.GetValue2(name, 0, 1, &word);
    else
      doc.work.GetValue(name, 1, &word);
    EXPECT_EQ(word, 0x2); // row 17 is bit 1 of word 1
    EXPECT_EQ(Read(*item, 17, 1), "1");
    EXPECT_EQ(Read(*item, 16, 1), "0");
    // Sets the neighbouring bit first, so that clearing row 17 next shows that the rest of the
    // word is kept.
    EXPECT_EQ(item->SetText(nullptr, 16, 1, "1"), 0);
    EXPECT_EQ(item->SetText(nullptr, 17, 1, "x"), 0); // not numeric: cleared
    EXPECT_EQ(Read(*item, 17, 1), "0");
    EXPECT_EQ(Read(*item, 16, 1), "1");
    EXPECT_EQ(item->SetText(nullptr, 16, 1, "0"), 0);
    EXPECT_EQ(Read(*item, 16, 1), "0");
    EXPECT_EQ(item->SetText(nullptr, -1, 1, "1"), kItemWriteRefused);
  }
  auto outside = Item<CCheckItem>(kFlags2, "bit1");
  // Row 128 would be in word 8, one past the last. It reads as unchecked without an error, but
  // cannot be written.
  EXPECT_EQ(Read(*outside, 8 * 16, 1), "0");
  EXPECT_EQ(outside->SetText(nullptr, 8 * 16, 1, "1"), kItemWriteRefused);
  auto unknown = Item<CCheckItem>("adb_nothing", "bit1");
  EXPECT_EQ(Read(*unknown, 0, 1), "0");
  EXPECT_EQ(unknown->SetText(nullptr, 0, 1, "1"), kItemWriteRefused);
}

TEST(ScreenItemRoutes, CheckItemByMapperAndDictionary) {
  FakeDocument doc;
  auto mapped = Item<CCheckItem>("", "Ring");
  doc.mapperTexts[{"Ring", 2}] = "1";
  EXPECT_EQ(Read(*mapped, 2, 1), "1");
  EXPECT_EQ(mapped->SetText(nullptr, 2, 1, "0"), 0);
  EXPECT_THAT(doc.sets, ElementsAre(FakeDocument::Set{"Ring", 2, "0"}));
  doc.mapperResult = 20005;
  int error = 0;
  // A check item falls back to "0" when the mapper fails, where an edit item gives an empty text.
  EXPECT_EQ(Read(*mapped, 2, 1, &error), "0");
  EXPECT_EQ(error, 20005);

  // Without a type the item owns the whole word at its row, not one bit of it.
  auto direct = Item<CCheckItem>(kWord);
  EXPECT_EQ(direct->SetText(nullptr, 5, 1, "1"), 0);
  EXPECT_EQ(Read(*direct, 5, 1), "1");
  auto unknown = Item<CCheckItem>("adb_nothing");
  EXPECT_EQ(Read(*unknown, 5, 1), "0");
  EXPECT_EQ(unknown->SetText(nullptr, 5, 1, "1"), kItemWriteRefused);
}

TEST(ScreenItemRoutes, ButtonItemWritesOnlyThroughTheMapper) {
  FakeDocument doc;
  auto keyed = Item<CButtonItem>(kWord, "Clear Log");
  doc.mapperTexts[{"Clear Log", 1}] = "not shown";
  // The mapper has a text for this row, but a button reads as empty regardless.
  EXPECT_EQ(Read(*keyed, 1, 1), "");
  EXPECT_EQ(keyed->SetText(nullptr, 1, 1, "-1"), 0);
  EXPECT_THAT(doc.sets, ElementsAre(FakeDocument::Set{"Clear Log", 1, "-1"}));
  // A good dictionary name does not help: without a mapper key, or with a flag key, the write is
  // refused and the stored word stays 0.
  EXPECT_EQ(Item<CButtonItem>(kWord)->SetText(nullptr, 1, 1, "5"), kItemWriteRefused);
  EXPECT_EQ(Item<CButtonItem>(kFlags2, "bit1")->SetText(nullptr, 1, 1, "5"), kItemWriteRefused);
  EXPECT_EQ(doc.sets.size(), 1u);
  int v = 0;
  doc.work.GetValue(kWord, 1, &v);
  EXPECT_EQ(v, 0);
}

TEST(ScreenItemRoutes, VerticalItemsSwapRowsAndColumns) {
  FakeDocument doc;
  auto vert = Item<CVertEditItem>(kSub2);
  doc.work.SetValue2(kSub2, 4, 3, 55);
  // The item row is the grid column less 1, and the item column is the grid row plus 1.
  EXPECT_EQ(Read(*vert, 2, 5), "55"); // grid cell (2, 5) is item row 4, item column 3
  EXPECT_EQ(vert->SetText(nullptr, 2, 5, "66"), 0);
  int v = 0;
  doc.work.GetValue2(kSub2, 4, 3, &v);
  EXPECT_EQ(v, 66);

  auto mapped = Item<CVertCheckItem>("", "Key");
  doc.mapperTexts[{"Key", 4}] = "1";
  EXPECT_EQ(Read(*mapped, 2, 5), "1");
  EXPECT_THAT(doc.gets, ElementsAre(std::pair<std::string, int>{"Key", 4}));
  // The caption column reads empty and writes nothing, without touching the data.
  doc.gets.clear();
  // Column 0 would become item row -1 and column -3 item row -4. Both are answered before any
  // mapper call, with success.
  for (int col : {0, -3}) {
    EXPECT_EQ(Read(*mapped, 2, col), "");
    EXPECT_EQ(mapped->SetText(nullptr, 2, col, "1"), 0);
  }
  EXPECT_TRUE(doc.gets.empty());
  EXPECT_TRUE(doc.sets.empty());
  auto combo = Item<CVertComboItem>(kWord);
  EXPECT_EQ(combo->SetText(nullptr, 1, 0, "x"), 0);
}

// The item keeps the document in m_pDoc from its first read on; a new one is picked up after that
// pointer is cleared.
TEST(ScreenItemRoutes, DocumentIsFetchedOnceOnFirstUse) {
  auto item = Item<CEditItem>(kWord);
  {
    FakeDocument first;
    first.work.SetValue(kWord, 0, 11);
    EXPECT_EQ(Read(*item, 0, 1), "11");
    EXPECT_EQ(item->m_pDoc, &first);
    FakeDocument second; // installed now, but the item keeps the first one
    EXPECT_EQ(Read(*item, 0, 1), "11");
    item->m_pDoc = nullptr;
    // The second document is fetched now, and its word was not written, hence 0 and not 11.
    EXPECT_EQ(Read(*item, 0, 1), "0");
  }
  // Both documents are destroyed by now and none is installed. The pointer still refers to the
  // second one, so it must be cleared before the item is used again.
  item->m_pDoc = nullptr;
  // With no document at all, a read gives an empty text without an error and a write is refused.
  EXPECT_EQ(Read(*item, 0, 1), "");
  EXPECT_EQ(item->SetText(nullptr, 0, 1, "1"), kItemWriteRefused);
}

TEST(ScreenItemEditors, EditCheckAndButtonControls) {
  FakeDocument doc;
  FakeColumnFunc cf;
  cf.row = 3;
  cf.col = 2;
  cf.cellText = "abc";
  CEditItem edit;
  edit.CreateEditor(&cf);
  EXPECT_EQ(cf.edit.kind, "edit");
  EXPECT_EQ(cf.edit.text, "abc");
  EXPECT_EQ(cf.edit.rect.right, 3);
  EXPECT_EQ(cf.textBefore, "abc");

  CCheckItem check;
  for (bool unchecked : {true, false}) {
    cf.unchecked = unchecked;
    check.CreateEditor(&cf);
    // Grid row 3 is therefore asked for as control row 4, while the column stays 2.
    EXPECT_EQ(cf.currentCell, (std::pair<int, int>{4, 2})); // the control counts its header row
    EXPECT_EQ(cf.check.kind, "check");
    EXPECT_EQ(cf.check.checked, !unchecked);
    EXPECT_EQ(cf.check.text, "");
    // The remembered text comes from the check state, not from the cell's "abc".
    EXPECT_EQ(cf.textBefore, unchecked ? "0" : "1");
  }

  CButtonItem button;
  button.m_buttonStr = "ButtonClear";
  // The caption is looked up under the grid's title "T", so the label must be stored under that
  // section.
  doc.labels[{"T", "ButtonClear"}] = "Clear";
  button.CreateEditor(&cf);
  EXPECT_EQ(cf.button.kind, "button");
  EXPECT_EQ(cf.button.text, "Clear");
  EXPECT_EQ(cf.button.rect.left, 5);
}
