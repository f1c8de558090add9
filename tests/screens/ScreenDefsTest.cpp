// The grammar of the screen description file, one small fixture per rule.

#include "tests/screens/ScreenTestUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <typeinfo>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The one section of a fixture, which must exist.
CScreenSection& Only(const std::unique_ptr<CScreenDefs>& defs, const std::string& name = "S") {
  // A missing section is reported with EXPECT because ASSERT returns without a value and so cannot
  // be used in a function that returns one.
  CScreenSection* s = defs->Lookup(name);
  EXPECT_NE(s, nullptr) << name;
  // Static, so that the returned reference stays valid after a failed lookup and the test can go
  // on to report its other expectations.
  static CScreenSection empty;
  return s ? *s : empty;
}

// A section holding one header with the given lines.
std::string Header(const std::string& lines) {
  return "<Section S>\n<header>\n" + lines + "</header>\n</Section>\n";
}

// The dynamic class of an item.
const std::type_info& KindOf(const std::unique_ptr<CScreenItem>& item) {
  // typeid gives the dynamic class only for an object of a polymorphic type, hence the reference
  // instead of the pointer. The item must not be null.
  const CScreenItem& ref = *item;
  return typeid(ref);
}

} // namespace

TEST(ScreenDefsGrammar, SectionNameDefaultsAndLookupIsExact) {
  // Blanks around the tag and the name and the carriage return are dropped, while the blank inside
  // "Sys Timers" stays. Section B has no end line and is still stored.
  auto defs = LoadScreenText("  <Section  Sys Timers >  \r\n</Section>\r\n<Section B>\n");
  ASSERT_EQ(defs->m_sections.size(), 2u);
  CScreenSection& s = Only(defs, "Sys Timers");
  EXPECT_EQ(s.m_fixedCols, 1);
  EXPECT_EQ(s.m_sortCols, 0);
  EXPECT_EQ(s.m_direction, 0);
  EXPECT_EQ(s.m_helpVert, 0);
  // The lookup is case-sensitive: the same name in lower case finds nothing.
  EXPECT_EQ(defs->Lookup("sys timers"), nullptr);
  EXPECT_NE(defs->Lookup("B"), nullptr);
}

TEST(ScreenDefsGrammar, BlocksNestAndIgnoreTheTagsOfOtherLevels) {
  auto defs = LoadScreenText("<edititem>\n" // outside sections: ignored
                             "<Section S>\n"
                             "<edititem>\n" // section level: ignored
                             "<header>\n"
                             "</Section>\n" // inside a header: ignored
                             "<item>\n"     // inside a header: ignored
                             "<staticitem>\n"
                             "<header>\n" // inside an item: ignored
                             "=Cap\n"
                             "</header>\n" // inside an item: ignored
                             "</staticitem>\n"
                             "<unknown tag>\n"
                             "</header>\n"
                             "<helpvert>\n"
                             "</Section>\n"
                             "<helpvert>\n"); // outside sections again: ignored
  CScreenSection& s = Only(defs);
  // Only the static item counts. Both edit item tags stand at a level that does not know them, so
  // neither creates an item.
  ASSERT_EQ(s.m_items.size(), 1u);
  // The caption follows the ignored "<header>" line, which shows that the item block was still
  // open there.
  EXPECT_EQ(s.m_items[0]->m_caption, "Cap");
  // This tag is known at section level only. Had the "</Section>" inside the header closed the
  // section, the tag would have been outside and the value would still be 0.
  EXPECT_EQ(s.m_helpVert, 1);
  EXPECT_THAT(s.m_rowCaptions, IsEmpty());
}

// Each case gives the lines of one header and the two counts expected after them. A repeated tag
// overwrites the earlier value, as 2 and then 4 gives 4.
TEST(ScreenDefsGrammar, ColumnCountsReadIntegers) {
  struct Case {
    const char* lines;
    int fixed;
    int sort;
  } cases[] = {
      {"<fixedcols=0>\n<sortcols=-2>\n", 1, -2},
      {"<fixedcols=  +7>\n<sortcols=3 rows>\n", 7, 3},
      {"<fixedcols=x>\n<sortcols=>\n", 1, 0},
      {"<fixedcols=2>\n<fixedcols=4>\n<sortcols=99999999999>\n", 4, INT_MAX},
      {"<fixedcols=5\n", 1, 0}, // value(11, 1) of a line without its closing byte is empty
  };
  for (const Case& c : cases) {
    auto defs = LoadScreenText(Header(c.lines));
    // A fixed count of 0 or without digits ends up as 1, so a section keeps at least one fixed
    // column in these cases.
    EXPECT_EQ(Only(defs).m_fixedCols, c.fixed) << c.lines;
    // The sort count has no such lower bound: -2 is kept. Reading stops at the first character
    // that is not a digit, so "3 rows" gives 3, and a number too large for an int becomes INT_MAX.
    EXPECT_EQ(Only(defs).m_sortCols, c.sort) << c.lines;
  }
}

// The value is what remains after the fixed-length tag start, 4 characters for "<db:" and 6 for
// "<type=", and before the last two characters, the quote and the bracket. Nothing inside it is
// interpreted, so brackets, dots and blanks survive.
TEST(ScreenDefsGrammar, FieldAndKeyAreCutByPosition) {
  auto defs = LoadScreenText(Header("<edititem>\n<db:adb_sys.m_timer[4]\">\n<type=Timer Key\">\n"
                                    "</edititem>\n<edititem>\n<db>\n<type>\n</edititem>\n"));
  CScreenSection& s = Only(defs);
  ASSERT_EQ(s.m_items.size(), 2u);
  EXPECT_EQ(s.m_items[0]->m_dbName, "adb_sys.m_timer[4]");
  EXPECT_EQ(s.m_items[0]->m_type, "Timer Key");
  // The line "<db>" is no longer than the tag start that is cut off, so nothing is left. The short
  // line must give an empty name and not fail.
  EXPECT_EQ(s.m_items[1]->m_dbName, "");
  EXPECT_EQ(s.m_items[1]->m_type, "");
}

TEST(ScreenDefsGrammar, RowListsTakeAllOrDigitRuns) {
  auto defs = LoadScreenText(Header("<edititem>\n"
                                    "<disablerows all=3>\n"
                                    "<reloaditem all=3>\n"
                                    "<nostrrows 1,2,3\n"
                                    "<graycolor 3,5,7>\n"
                                    "<graycolor 5>\n"
                                    "<inputrows all=0>\n"
                                    "<nopaste all=-4>\n"
                                    "<onstrdisablerows 12 all=2>\n"
                                    "<notdeletedisrows 99999999999,4>\n"
                                    "</edititem>\n"
                                    "<nocopyline 0,8>\n"));
  CScreenSection& s = Only(defs);
  ASSERT_EQ(s.m_items.size(), 1u);
  const CScreenItem& e = *s.m_items[0];
  // For a plain row list "all=3" means the first three rows, counted from zero: 0, 1 and 2.
  EXPECT_THAT(e.m_disableRows, ElementsAre(0, 1, 2));
  // For the reload list "all=3" is not a count. It stores the single number 3, so the two meanings
  // must not be merged.
  EXPECT_THAT(e.m_reloadItemRows, ElementsAre(3));
  // A run of digits is taken only when another character follows it. The 3 is the last character
  // of its line, which has no closing bracket, and is lost.
  EXPECT_THAT(e.m_noStrRows, ElementsAre(1, 2));
  // A second line of the same tag appends to the list, and duplicates stay: 3,5,7 followed by 5
  // holds the 5 twice.
  EXPECT_THAT(e.m_grayRows, ElementsAre(3, 5, 7, 5));
  // A count of zero, like the negative one in the next check, gives an empty list and no error.
  EXPECT_THAT(e.m_inputRows, IsEmpty());
  EXPECT_THAT(e.m_noPasteRows, IsEmpty());
  // Once "all=" is found, the digit runs on the line are not used: "12 all=2" gives 0 and 1 and no
  // 12.
  EXPECT_THAT(e.m_onStrDisableRows, ElementsAre(0, 1));
  EXPECT_THAT(e.m_notDeleteDisRows, ElementsAre(4)); // a run beyond a row number is dropped
  EXPECT_THAT(s.m_noCopyRows, ElementsAre(0, 8));
}

// The list is built row by row from a number in the file, so without the cap a single line could
// ask for two billion entries.
TEST(ScreenDefsGrammar, AllListsAreCapped) {
  auto defs = LoadScreenText(Header("<edititem>\n<disablerows all=2000000000>\n</edititem>\n"));
  ASSERT_EQ(Only(defs).m_items.size(), 1u);
  EXPECT_EQ(Only(defs).m_items[0]->m_disableRows.size(), size_t(CScreenDefs::kMaxRows));
}

// An option line adds at most one option bit, and the bits of several lines are combined: mark12
// and mark02 give 0x8000000 | 0x20000. The range is read independently of the bit, so one line can
// set both.
TEST(ScreenDefsGrammar, OptionLinesSetOneBitEachAndTheRange) {
  struct Case {
    const char* lines;
    uint32_t options;
    uint32_t minMax;
  } cases[] = {
      {"<opt num1 mark01>\n", 0x100, 0},
      {"<opt mark01 num1>\n", 0x100, 0}, // the list order decides, not the line's
      {"<opt num2 minmax[0-255]>\n", 0x200, 255u << 16},
      {"<opt num3>\n<opt flexno>\n", 0x400 | 0x8000, 0},
      {"<opt mark12>\n<opt mark02>\n", 0x8000000 | 0x20000, 0},
      {"<opt num4 minmax[1-9]>\n<opt minmax[10-20]>\n", 0x800, 10u | (20u << 16)},
      {"<opt minmax 5-6>\n<opt minmax[7]>\n", 0, 0}, // no "minmax[" or no '-' after it
  };
  for (const Case& c : cases) {
    auto defs = LoadScreenText(Header(std::string("<edititem>\n") + c.lines + "</edititem>\n"));
    ASSERT_EQ(Only(defs).m_items.size(), 1u) << c.lines;
    EXPECT_EQ(Only(defs).m_items[0]->m_options, c.options) << c.lines;
    // The lower bound sits in the low 16 bits and the upper bound in the high 16, so [0-255] is
    // 255 << 16. A later range replaces the earlier one: after [1-9], the line [10-20] leaves 10
    // and 20, where combining the bits would give 11 and 29.
    EXPECT_EQ(Only(defs).m_items[0]->m_minMax, c.minMax) << c.lines;
  }
}

// The first item has complete lines and the second has lines with parts missing. The mixed edit
// block repeats the first item's limit line to show where the sub-item's rules differ.
TEST(ScreenDefsGrammar, EditLimitsAndRules) {
  auto defs = LoadScreenText(Header("<edititem>\n"
                                    "STR\n"
                                    "= Number <__CR__>of<__CR__>digits \n"
                                    "<maxlimit=12 addchar=->\n"
                                    "<charlimit #=3>\n"
                                    "<nostr_after_disable>\n"
                                    "<reloadall rows=4 loadrows=1,2>\n"
                                    "</edititem>\n"
                                    "<edititem>\n"
                                    "<maxlimit=5 addchar\n" // nothing after the keyword
                                    "<charlimit none>\n"
                                    "<reloadall loadrows=1,2>\n"
                                    "</edititem>\n"
                                    "<mixeditem>\n<mixededit>\n"
                                    "<maxlimit=12 addchar=->\n"
                                    "</mixededit>\n</mixeditem>\n"));
  CScreenSection& s = Only(defs);
  ASSERT_EQ(s.m_items.size(), 3u);
  CScreenItem& a = *s.m_items[0];
  // The caption is trimmed at both ends, and only the first line-break marker is converted. The
  // blank before that marker is inside the text and stays, and so does the second marker.
  EXPECT_EQ(a.m_caption, "Number \nof<__CR__>digits");
  EXPECT_EQ(a.GetMaxLimit(), 12);
  EXPECT_EQ(a.GetMinLimit(), 0);
  EXPECT_EQ(a.m_addChar, '-');
  EXPECT_EQ(a.m_charLimitChar, '#');
  EXPECT_EQ(a.m_charLimit, 3);
  EXPECT_EQ(a.m_noStrAfterDisable, 1);
  EXPECT_EQ(a.m_reloadAllRows, 4);
  EXPECT_THAT(a.m_reloadLoadRows, ElementsAre(1, 2));
  CScreenItem& b = *s.m_items[1];
  // The limit is read up to the first character that is not a digit, so it holds even though the
  // rest of its line is cut off.
  EXPECT_EQ(b.GetMaxLimit(), 5);
  EXPECT_EQ(b.m_addChar, 0);
  EXPECT_EQ(b.m_charLimitChar, 0);
  // The number read is therefore the 1 of "1,2", while the same text still fills the load rows
  // below.
  EXPECT_EQ(b.m_reloadAllRows, 1); // the first "rows=" is the one inside "loadrows="
  EXPECT_THAT(b.m_reloadLoadRows, ElementsAre(1, 2));
  ASSERT_EQ(s.m_subItems.size(), 1u);
  EXPECT_EQ(s.m_subItems[0]->GetMaxLimit(), 12);
  EXPECT_EQ(s.m_subItems[0]->m_addChar, 0); // no "addchar" in a mixed edit sub-item
}

// "S" lines add one choice, "M" lines add one choice for each number from the first to the second,
// and "D" lines go to a separate second list. A line that does not split into the expected pieces
// is skipped and the block goes on.
TEST(ScreenDefsGrammar, ValueLinesOfCombos) {
  auto defs = LoadScreenText(Header("<comboitem>\n"
                                    "S,\"Off\"=0\n"
                                    "S,\"On\"=1\n"
                                    "S,\"a,b\"=2\n" // three pieces: ignored
                                    "S,\"x\"=3=4\n" // two '=': ignored
                                    "D,\"Secret<__CR__>code\"=9\n"
                                    "M,1,3,\"Line %d\"=-1\n"
                                    "M,1,3,\"%s\"=0\n"    // not an integer format: ignored
                                    "M,1,3,\"%d-%d\"=0\n" // two conversions: ignored
                                    "M,5,4,\"%d\"=0\n"    // to below from: nothing
                                    "M,1,2,\"%%%03d\"=100\n"
                                    "Sx\"Y\"=5\n" // one piece: ignored
                                    "<opt edit>\n"
                                    "FMT  DssExtension>\n"
                                    "<basestring=0000>\n"
                                    "<mixedindex 2,3>\n"
                                    "</comboitem>\n"));
  CScreenSection& s = Only(defs);
  ASSERT_EQ(s.m_items.size(), 1u);
  auto* c = dynamic_cast<CComboItem*>(s.m_items[0].get());
  ASSERT_NE(c, nullptr);
  // Copied into pairs so that one matcher can compare texts, values and order together.
  std::vector<std::pair<std::string, int>> list;
  for (const CComboChoice& ch : c->m_list)
    list.emplace_back(ch.m_text, ch.m_value);
  // In an "M" line the number after the format is added to the running number to give the value.
  // "Line %d" with -1 gives 1-1=0, 2-1=1 and 3-1=2, and "%%%03d" with 100 gives "%001" as 101. The
  // doubled percent sign is a literal and does not count as a second conversion.
  EXPECT_THAT(list,
              ElementsAre(std::pair<std::string, int>{"Off", 0}, std::pair{"On", 1},
                          std::pair{"Line 1", 0}, std::pair{"Line 2", 1}, std::pair{"Line 3", 2},
                          std::pair{"%001", 101}, std::pair{"%002", 102}));
  // The masked choice is kept out of the normal list. Its text has the line-break marker
  // converted.
  ASSERT_EQ(c->m_list2.size(), 1u);
  EXPECT_EQ(c->m_list2[0].m_text, "Secret\ncode");
  EXPECT_EQ(c->m_list2[0].m_value, 9);
  EXPECT_EQ(c->m_options, OPT_EDITABLE_DROPDOWN);
  // The blanks after "FMT" and the closing bracket are not part of the stored format.
  EXPECT_EQ(c->m_format, "DssExtension");
  EXPECT_EQ(c->m_baseString, "0000");
  EXPECT_THAT(c->m_mixedIndex, ElementsAre(2, 3));
}

// The same cap applies to the choices of a combo and to the row captions of a section, which are
// both generated from a range in the file.
TEST(ScreenDefsGrammar, NumberedLinesAreCapped) {
  auto defs = LoadScreenText(Header("<comboitem>\nM,1,2000000000,\"%d\"=0\n</comboitem>\n") +
                             "<Section R>\n<item>\nM,-5,2000000000,\"%d\"\n</item>\n</Section>\n");
  ASSERT_EQ(Only(defs).m_items.size(), 1u);
  auto* c = dynamic_cast<CComboItem*>(Only(defs).m_items[0].get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_list.size(), size_t(CScreenDefs::kMaxRows));
  ASSERT_EQ(Only(defs, "R").m_rowCaptions.size(), size_t(CScreenDefs::kMaxRows));
  // The cap limits how many lines are made and not the numbers in them, so a range may start below
  // zero and its first caption is "-5".
  EXPECT_EQ(Only(defs, "R").m_rowCaptions.front(), "-5");
}

TEST(ScreenDefsGrammar, RowCaptions) {
  auto defs = LoadScreenText("<Section S>\n<item>\n"
                             "M,1,16,\" %02d \"\n"
                             "S,\"Total\"\n"
                             "S,\"a\",\"b\"\n"    // three pieces: ignored
                             "M,1,2,\"%d\"=3,x\n" // five pieces: ignored
                             "M,1,2,\"%n\"\n"     // not an integer format: ignored
                             "S,\"<__CR__>\"\n"   // captions get no line-break conversion
                             "</item>\n<item>\nS,\"More\"\n</item>\n</Section>\n");
  const std::vector<std::string>& rows = Only(defs).m_rowCaptions;
  // 16 numbered captions, then "Total", the unconverted marker and "More" make 19; the three
  // ignored lines add nothing.
  ASSERT_EQ(rows.size(), 19u);
  // The format " %02d " has a blank on each side, and the finished caption is trimmed.
  EXPECT_EQ(rows[0], "01");
  EXPECT_EQ(rows[15], "16");
  EXPECT_EQ(rows[16], "Total");
  EXPECT_EQ(rows[17], "<__CR__>");
  // A second item block appends to the same list and does not start a new one.
  EXPECT_EQ(rows[18], "More");
}

// Sub-items are not stored in their mixed item. They go into one flat list in the section, and a
// parallel list of counts tells how many belong to each mixed item, in file order.
TEST(ScreenDefsGrammar, MixedItemsAndTheirSubItems) {
  auto defs = LoadScreenText(Header("<mixeditem>\n"
                                    "=  Value\n"
                                    "<mixeditemno=2>\n"
                                    "<selcomborows=3>\n"
                                    "<basestring=WWWW>\n"
                                    "<dndchecktype=ext>\n"
                                    "<reloadall rows=5 key= KeyA ,, ,KeyB>tail\n"
                                    "<mixededit>\n"
                                    "<db:adb_x\">\n"
                                    "<key=EditKey<__CR__>>\n"
                                    "<opt num1>\n"
                                    "<inputrows 4>\n"
                                    "</mixededit>\n"
                                    "<mixedcombo>\n"
                                    "<type=ckey\">\n"
                                    "S,\"One\"=1\n"
                                    "D,\"Hidden\"=2\n" // no masked list here: ignored
                                    "M,1,2,\"%d\"=0\n"
                                    "<key=ComboKey>\n"
                                    "FMT  VMExtension>\n"
                                    "</mixedcombo>\n"
                                    "</mixeditem>\n"
                                    "<mixeditem>\n<mixededit>\n</mixededit>\n</mixeditem>\n"));
  CScreenSection& s = Only(defs);
  ASSERT_EQ(s.m_items.size(), 2u);
  CScreenItem& m = *s.m_items[0];
  EXPECT_EQ(m.IsMixedItem(), 1);
  // Only the leading "=" is removed here. The blanks stay, unlike in the caption of an edit item.
  EXPECT_EQ(m.m_caption, "  Value");
  EXPECT_EQ(m.m_mixedItemNo, 2);
  EXPECT_EQ(m.m_selComboRows, 3);
  EXPECT_EQ(m.m_baseString, "WWWW");
  EXPECT_EQ(m.m_dndCheckType, "ext");
  EXPECT_EQ(m.m_reloadAllRows, 5);
  // Keys are cut at commas and trimmed. Between KeyA and KeyB lie an empty piece and a blank one,
  // and together they leave a single empty key.
  EXPECT_THAT(m.m_reloadKeys, ElementsAre("KeyA", "", "KeyB")); // "tail" has no end
  // The first mixed item owns two sub-items and the second owns one, so the sum equals the size of
  // the flat list.
  EXPECT_THAT(s.m_subItemCounts, ElementsAre(2, 1));
  ASSERT_EQ(s.m_subItems.size(), 3u);
  auto* edit = dynamic_cast<CMixedItem*>(s.m_subItems[0].get());
  auto* combo = dynamic_cast<CMixedItem*>(s.m_subItems[1].get());
  ASSERT_TRUE(edit && combo);
  // Kind 1 is the edit block and kind 2 the combo block. Both are made as the same class, so this
  // number is what tells them apart.
  EXPECT_EQ(edit->m_subKind, 1);
  EXPECT_EQ(edit->GetSubKind(nullptr, 0), 1);
  EXPECT_EQ(edit->m_dbName, "adb_x");
  // The line-break marker is converted in a key as well.
  EXPECT_EQ(edit->GetKey(nullptr, 0), "EditKey\n");
  EXPECT_EQ(edit->m_options, OPT_NUM1);
  EXPECT_THAT(edit->m_inputRows, ElementsAre(4));
  EXPECT_EQ(combo->m_subKind, 2);
  EXPECT_EQ(combo->m_type, "ckey");
  EXPECT_EQ(combo->m_key, "ComboKey");
  EXPECT_EQ(combo->m_format, "VMExtension");
  // One single choice and two numbered ones make three, so the "D" line has left no trace.
  ASSERT_EQ(combo->m_list.size(), 3u);
  EXPECT_EQ(combo->m_list[0].m_text, "One");
  EXPECT_EQ(combo->m_list[2].m_text, "2");
  size_t first = 0, last = 0;
  // Mixed items are numbered from 1 here, so 0 has no range.
  EXPECT_FALSE(s.SubItemRange(0, first, last));
  EXPECT_TRUE(s.SubItemRange(2, first, last));
  // The range starts after the two sub-items of the first mixed item and its end is exclusive: 2
  // up to, but not including, 3.
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(last, 3u);
  EXPECT_FALSE(s.SubItemRange(3, first, last));
}

TEST(ScreenDefsGrammar, MixedItemWithoutEndLineIsStillMade) {
  auto defs = LoadScreenText("<Section S>\n<header>\n<mixeditem>\n=Cut\n<mixededit>\n"
                             "</mixededit>\n<Section T>\n");
  CScreenSection& s = Only(defs);
  ASSERT_EQ(s.m_items.size(), 1u);
  EXPECT_EQ(s.m_items[0]->m_caption, "Cut");
  // The sub-item's own block was closed, so it is already in the flat list when the file ends.
  EXPECT_EQ(s.m_subItems.size(), 1u);
  EXPECT_THAT(s.m_subItemCounts, IsEmpty()); // the count comes only with "</mixeditem>"
  EXPECT_EQ(defs->Lookup("T"), nullptr);     // the block ran to the end of the file
  size_t first = 0, last = 0;
  EXPECT_FALSE(s.SubItemRange(1, first, last)); // so the cut item has no sub-items to offer
}

TEST(ScreenDefsGrammar, OtherItemKindsAndTheirLines) {
  auto defs = LoadScreenText(Header("<staticitem>\n=Name\n<fixstring=Fix<__CR__>ed>\n"
                                    "</staticitem>\n"
                                    "<buttonitem>\n<type=btn\">\n<buttonstr=Press<__CR__>>\n"
                                    "<clickstr=Clicked>\n<value=-1>\n<disablerows 2>\n"
                                    "<reloaditem 4,5>\n</buttonitem>\n"
                                    "<checkitem>\n<db:adb_f\">\n<checkedrow -2>\n"
                                    "<nopaste all=2>\n</checkitem>\n"));
  CScreenSection& s = Only(defs);
  ASSERT_EQ(s.m_items.size(), 3u);
  CScreenItem& st = *s.m_items[0];
  // A static item has no class of its own and is made as the base class, so the exact type is
  // compared.
  EXPECT_EQ(typeid(st), typeid(CScreenItem));
  EXPECT_EQ(st.m_fixString, "Fix\ned");
  CScreenItem& b = *s.m_items[1];
  EXPECT_EQ(b.IsButtonItem(), 1);
  EXPECT_EQ(b.m_buttonStr, "Press\n");
  EXPECT_EQ(b.GetClickStr(), "Clicked");
  // The value of a button is kept as text, unlike the integer values of combo choices.
  EXPECT_EQ(b.GetValue(), "-1");
  EXPECT_EQ(b.GetReloadItemCount(), 2);
  // The index counts from zero, so 1 selects the second number of "4,5".
  EXPECT_EQ(b.GetReloadItem(1), 5);
  CScreenItem& c = *s.m_items[2];
  EXPECT_EQ(c.IsCheckItem(), 1);
  // A checked row may be negative; the sign is read and kept.
  EXPECT_EQ(c.GetCheckedRow(), -2);
  EXPECT_THAT(c.m_noPasteRows, ElementsAre(0, 1));
}

// The direction in force when an item block opens decides its class, so the first edit item, read
// before the direction line, stays horizontal. Changing the direction does not convert items
// already made.
TEST(ScreenDefsGrammar, DirectionChosenWhenEachBlockOpens) {
  auto defs = LoadScreenText("<Section S>\n<header>\n<edititem>\n</edititem>\n</header>\n"
                             "<direction vertical>\n"
                             "<header>\n<edititem>\n</edititem>\n<comboitem>\n</comboitem>\n"
                             "<buttonitem>\n</buttonitem>\n<checkitem>\n</checkitem>\n"
                             "<mixeditem>\n<mixedcombo>\n</mixedcombo>\n</mixeditem>\n"
                             "<staticitem>\n</staticitem>\n</header>\n"
                             "<direction other>\n</Section>\n"
                             "<Section H>\n<direction vertical horizontal>\n</Section>\n");
  CScreenSection& s = Only(defs);
  EXPECT_EQ(s.m_direction, 1); // a line naming neither keeps the direction
  ASSERT_EQ(s.m_items.size(), 7u);
  EXPECT_EQ(KindOf(s.m_items[0]), typeid(CEditItem));
  EXPECT_EQ(KindOf(s.m_items[1]), typeid(CVertEditItem));
  EXPECT_EQ(KindOf(s.m_items[2]), typeid(CVertComboItem));
  EXPECT_EQ(KindOf(s.m_items[3]), typeid(CVertButtonItem));
  EXPECT_EQ(KindOf(s.m_items[4]), typeid(CVertCheckItem));
  EXPECT_EQ(KindOf(s.m_items[5]), typeid(CVertMixedItem));
  // Static items have no vertical class, so the direction makes no difference to them.
  EXPECT_EQ(KindOf(s.m_items[6]), typeid(CScreenItem));
  ASSERT_EQ(s.m_subItems.size(), 1u);
  // A sub-item takes the same vertical class as the mixed item that holds it.
  EXPECT_EQ(KindOf(s.m_subItems[0]), typeid(CVertMixedItem));
  EXPECT_EQ(Only(defs, "H").m_direction, 0); // "horizontal" is tested first
}

TEST(ScreenDefsGrammar, LaterSectionOfTheSameNameWins) {
  auto defs = LoadScreenText(Header("<edititem>\n=First\n</edititem>\n") +
                             Header("<checkitem>\n=Second\n</checkitem>\n"));
  // The later section replaces the earlier one as a whole; their items are not merged.
  ASSERT_EQ(defs->m_sections.size(), 1u);
  CScreenSection& s = Only(defs);
  ASSERT_EQ(s.m_items.size(), 1u);
  EXPECT_EQ(s.m_items[0]->m_caption, "Second");
}

TEST(ScreenDefsGrammar, MissingEndLineRunsToTheEndOfTheFile) {
  auto defs = LoadScreenText("<Section S>\n<header>\n<edititem>\n=Open\n"
                             "</Section>\n<Section T>\n<disablerows 1,>\n");
  CScreenSection& s = Only(defs);
  ASSERT_EQ(s.m_items.size(), 1u);
  EXPECT_EQ(s.m_items[0]->m_caption, "Open");
  // The row line stands after "<Section T>" but is read by the edit block, which is still open.
  // The comma after 1 ends that run, and the missing number behind it adds nothing.
  EXPECT_THAT(s.m_items[0]->m_disableRows, ElementsAre(1));
  EXPECT_EQ(defs->Lookup("T"), nullptr);
}

namespace {

// The item a one-line block fixture creates: the header item, or for a mixed sub-item block
// (wrapped in a mixed item) the sub-item.
CScreenItem* BlockItem(const std::unique_ptr<CScreenDefs>& defs, const std::string& block) {
  CScreenSection* s = defs->Lookup("S");
  if (s == nullptr)
    return nullptr;
  // This test must name the same blocks as the one in BlockText, since only wrapped blocks produce
  // a sub-item.
  if (block == "mixededit" || block == "mixedcombo")
    return s->m_subItems.empty() ? nullptr : s->m_subItems[0].get();
  return s->m_items.empty() ? nullptr : s->m_items[0].get();
}

// A header with one block holding line; a mixed sub-item block is wrapped in a mixed item.
std::string BlockText(const std::string& block, const std::string& line) {
  std::string body = "<" + block + ">\n" + line + "\n</" + block + ">\n";
  if (block == "mixededit" || block == "mixedcombo")
    body = "<mixeditem>\n" + body + "</mixeditem>\n";
  return Header(body);
}

} // namespace

// Each row of the table loads its own fixture with one block and one line, so a tag cannot profit
// from lines of another case. A new row list tag needs a row here for each block that accepts it.
TEST(ScreenDefsGrammar, EveryRowListTagOfEveryBlock) {
  struct Case {
    const char* block;
    const char* line;
    // A pointer to member lets one loop check whichever list the case names.
    CRowList CScreenItem::*list;
    CRowList rows;
  } cases[] = {
      {"edititem", "<disablerows all=2>", &CScreenItem::m_disableRows, {0, 1}},
      {"edititem", "<nostrrows 4>", &CScreenItem::m_noStrRows, {4}},
      {"edititem", "<graycolor all=1>", &CScreenItem::m_grayRows, {0}},
      {"edititem", "<inputrows 6>", &CScreenItem::m_inputRows, {6}},
      {"edititem", "<reloaditem 7>", &CScreenItem::m_reloadItemRows, {7}},
      {"edititem", "<onstrdisablerows 8>", &CScreenItem::m_onStrDisableRows, {8}},
      {"edititem", "<nopaste 9>", &CScreenItem::m_noPasteRows, {9}},
      {"edititem", "<notdeletedisrows all=1>", &CScreenItem::m_notDeleteDisRows, {0}},
      {"comboitem", "<disablerows 1,2>", &CScreenItem::m_disableRows, {1, 2}},
      {"comboitem", "<nostrrows all=1>", &CScreenItem::m_noStrRows, {0}},
      {"comboitem", "<mixedindex all=3>", &CScreenItem::m_mixedIndex, {3}},
      {"comboitem", "<graycolor 5>", &CScreenItem::m_grayRows, {5}},
      {"comboitem", "<reloaditem all=2>", &CScreenItem::m_reloadItemRows, {2}},
      {"comboitem", "<nopaste 3>", &CScreenItem::m_noPasteRows, {3}},
      {"buttonitem", "<disablerows 1>", &CScreenItem::m_disableRows, {1}},
      {"buttonitem", "<nostrrows all=2>", &CScreenItem::m_noStrRows, {0, 1}},
      {"buttonitem", "<reloaditem 4>", &CScreenItem::m_reloadItemRows, {4}},
      {"buttonitem", "<nopaste all=1>", &CScreenItem::m_noPasteRows, {0}},
      {"checkitem", "<disablerows all=1>", &CScreenItem::m_disableRows, {0}},
      {"checkitem", "<nostrrows 2>", &CScreenItem::m_noStrRows, {2}},
      {"checkitem", "<nopaste 3>", &CScreenItem::m_noPasteRows, {3}},
      {"mixededit", "<inputrows all=2>", &CScreenItem::m_inputRows, {0, 1}},
      {"mixededit", "<reloaditem all=2>", &CScreenItem::m_reloadItemRows, {2}},
      // Tags a block does not know are ignored.
      {"checkitem", "<graycolor 5>", &CScreenItem::m_grayRows, {}},
      {"buttonitem", "<inputrows 5>", &CScreenItem::m_inputRows, {}},
      {"mixedcombo", "<disablerows 5>", &CScreenItem::m_disableRows, {}},
      {"staticitem", "<nopaste 5>", &CScreenItem::m_noPasteRows, {}},
  };
  for (const Case& c : cases) {
    auto defs = LoadScreenText(BlockText(c.block, c.line));
    CScreenItem* item = BlockItem(defs, c.block);
    ASSERT_NE(item, nullptr) << c.block;
    // Only the named list is compared. "all=N" fills rows 0 to N-1, except for the reload and
    // mixed index lists, which store the number N itself.
    EXPECT_EQ(item->*c.list, c.rows) << c.block << " " << c.line;
  }
}

// Works like the row list test, but for text members. An empty expected value means the line was
// accepted or skipped without changing that member.
TEST(ScreenDefsGrammar, EveryTextTagOfEveryBlock) {
  struct Case {
    const char* block;
    const char* line;
    std::string CScreenItem::*text;
    const char* value;
  } cases[] = {
      {"staticitem", "<db:name\">", &CScreenItem::m_dbName, "name"},
      {"staticitem", "<type:key\">", &CScreenItem::m_type, "key"},
      {"edititem", "DEC=x", &CScreenItem::m_caption, ""}, // a format line, not a caption
      {"edititem", "HEX", &CScreenItem::m_dbName, ""},
      {"comboitem", "=Combo", &CScreenItem::m_caption, "Combo"},
      {"buttonitem", "<type=k\">", &CScreenItem::m_type, "k"},
      {"buttonitem", "=Btn<__CR__>", &CScreenItem::m_caption, "Btn\n"},
      {"checkitem", "<type=bit1\">", &CScreenItem::m_type, "bit1"},
      {"checkitem", "=Chk", &CScreenItem::m_caption, "Chk"},
      {"mixededit", "<type=mk\">", &CScreenItem::m_type, "mk"},
      {"mixededit", "=  Sub  ", &CScreenItem::m_caption, "Sub"},
      {"mixededit", "STR", &CScreenItem::m_caption, ""},
      {"mixedcombo", "<db:n2\">", &CScreenItem::m_dbName, "n2"},
      {"mixedcombo", "=Pick", &CScreenItem::m_caption, "Pick"},
      {"mixedcombo", "<basestring=x>", &CScreenItem::m_baseString, ""}, // not a sub-item tag
  };
  for (const Case& c : cases) {
    auto defs = LoadScreenText(BlockText(c.block, c.line));
    CScreenItem* item = BlockItem(defs, c.block);
    ASSERT_NE(item, nullptr) << c.block;
    // The captions show the trimming of a sub-item: "=  Sub  " becomes "Sub", while the mixed item
    // around it would keep its blanks.
    EXPECT_EQ(item->*c.text, c.value) << c.block << " " << c.line;
  }
}
