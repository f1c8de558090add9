// The item blocks of the screen description: one reader per block, each reading up to its end
// line (or the end of the file).

#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenText.h"

#include <memory>

namespace {

// Creates the item of block kind T (vertical variant V when the section is vertical) and
// appends it to the section's header items at once.
template <class T, class V> CScreenItem& AppendItem(CScreenSection& section) {
  std::unique_ptr<CScreenItem> item;
  if (section.m_direction == 1)
    item = std::make_unique<V>();
  else
    item = std::make_unique<T>();
  section.m_items.push_back(std::move(item));
  // The list holds pointers, so this reference stays good while later items make the list grow.
  // The readers fill the item when it is already in the list, so a block cut short by Cancel keeps
  // what it has.
  return *section.m_items.back();
}

// The tests most item blocks share. True when the line was one of them.
bool CaptionLine(std::string_view line, CScreenItem& item) {
  if (!line.starts_with("="))
    return false;
  // The text is stripped before the marker is replaced, so a line feed made from a marker at
  // either end of the caption stays.
  item.m_caption = CScreenDefs::ConvertLineBreak(StripSpace(line.substr(1)));
  return true;
}

// Like CaptionLine and KeyLine, a test and a store in one: the field is set exactly when true is
// returned, so the readers can chain these helpers with || and go on to the next line.
bool FieldLine(std::string_view line, CScreenItem& item) {
  if (!line.starts_with("<db"))
    return false;
  item.m_dbName = ScreenValue(line, 4, 2);
  return true;
}

bool KeyLine(std::string_view line, CScreenItem& item) {
  if (!line.starts_with("<type"))
    return false;
  item.m_type = ScreenValue(line, 6, 2);
  return true;
}

// Called for the edit blocks, where these lines are passed over without effect. The combo readers
// do not call it; there a line that starts with "S" is offered to ParseValueLine.
bool IgnoredFormatLine(std::string_view line) {
  return line.starts_with("STR") || line.starts_with("DEC") || line.starts_with("HEX");
}

} // namespace

// Static items have one class for both directions, hence the same type twice. As in the other
// readers of this file, a line that matches no test is skipped.
void CScreenDefs::ParseStaticItem(CScreenSection& section, CLineSource& file) {
  CScreenItem& item = AppendItem<CScreenItem, CScreenItem>(section);
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</staticitem>")
      return;
    if (CaptionLine(line, item) || FieldLine(line, item) || KeyLine(line, item))
      continue;
    if (line.starts_with("<fixstring="))
      item.m_fixString = ConvertLineBreak(ScreenValue(line, 11, 1));
  }
}

void CScreenDefs::ParseEditItem(CScreenSection& section, CLineSource& file) {
  CScreenItem& item = AppendItem<CEditItem, CVertEditItem>(section);
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</edititem>")
      return;
    if (FieldLine(line, item) || KeyLine(line, item) || IgnoredFormatLine(line) ||
        CaptionLine(line, item))
      continue;
    // The whole line goes to ParseRowList, tag included, which works because the tag names hold no
    // digits. A new tag with a digit inside its name would add a row of its own.
    if (line.starts_with("<disablerows")) {
      ParseRowList(line, item.m_disableRows, true);
    } else if (line.starts_with("<opt")) {
      ParseOptions(line, item);
    } else if (line.starts_with("<maxlimit=")) {
      // The limit goes into the upper 16 bits: 100 is stored as 0x00640000 and the low half is
      // left as it was. Two such lines in one block would merge their bits.
      item.m_maxLimit |= static_cast<uint32_t>(ScreenInt(line.substr(10))) << 16;
      const size_t add = line.find("addchar");
      // "addchar" has 7 letters, so + 7 is the separator and + 8 the character itself; a line that
      // ends before it gives 0.
      if (add != std::string_view::npos)
        item.m_addChar = add + 8 < line.size() ? line[add + 8] : 0;
    } else if (line.starts_with("<nostrrows")) {
      ParseRowList(line, item.m_noStrRows, true);
    } else if (line.starts_with("<graycolor")) {
      ParseRowList(line, item.m_grayRows, true);
    } else if (line.starts_with("<inputrows")) {
      ParseRowList(line, item.m_inputRows, true);
    } else if (line.starts_with("<charlimit ")) {
      ParseCharLimit(line, item);
    } else if (line.starts_with("<nostr_after_disable")) {
      item.m_noStrAfterDisable = 1;
    } else if (line.starts_with("<reloaditem")) {
      // With false, "all=" has no special meaning: "all=5>" gives row 5 alone, not rows 0 to 4.
      ParseRowList(line, item.m_reloadItemRows, false);
    } else if (line.starts_with("<onstrdisablerows")) {
      ParseRowList(line, item.m_onStrDisableRows, true);
    } else if (line.starts_with("<nopaste")) {
      ParseRowList(line, item.m_noPasteRows, true);
    } else if (line.starts_with("<reloadall ")) {
      ParseReloadAll(line, item);
    } else if (line.starts_with("<notdeletedisrows")) {
      ParseRowList(line, item.m_notDeleteDisRows, true);
    }
  }
}

void CScreenDefs::ParseComboItem(CScreenSection& section, CLineSource& file) {
  // The cast gives access to the two choice lists. It relies on CVertComboItem being derived from
  // CComboItem.
  auto& item = static_cast<CComboItem&>(AppendItem<CComboItem, CVertComboItem>(section));
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</comboitem>")
      return;
    if (FieldLine(line, item) || KeyLine(line, item))
      continue;
    if (line.starts_with("S")) {
      // The result is not used: a line without the right shape is skipped and the rest of the
      // block is still read.
      ParseValueLine(line, false, item.m_list);
    } else if (line.starts_with("D")) {
      // "D" lines have the same form as "S" lines but fill the second list; numbered "M" lines go
      // to the first list only.
      ParseValueLine(line, false, item.m_list2);
    } else if (line.starts_with("M")) {
      ParseValueLine(line, true, item.m_list);
    } else if (CaptionLine(line, item)) {
    } else if (line.starts_with("<opt")) {
      if (line.find("edit") != std::string_view::npos)
        item.m_options |= OPT_EDITABLE_DROPDOWN;
    } else if (line.starts_with("<disablerows")) {
      ParseRowList(line, item.m_disableRows, true);
    } else if (line.starts_with("FMT")) {
      item.m_format = ScreenValue(line, 5, 1);
    } else if (line.starts_with("<nostrrows")) {
      ParseRowList(line, item.m_noStrRows, true);
    } else if (line.starts_with("<mixedindex")) {
      ParseRowList(line, item.m_mixedIndex, false);
    } else if (line.starts_with("<graycolor")) {
      ParseRowList(line, item.m_grayRows, true);
    } else if (line.starts_with("<basestring=")) {
      item.m_baseString = ScreenValue(line, 12, 1);
    } else if (line.starts_with("<reloaditem")) {
      ParseRowList(line, item.m_reloadItemRows, false);
    } else if (line.starts_with("<nopaste")) {
      ParseRowList(line, item.m_noPasteRows, true);
    }
  }
}

// The parts are read straight into section.m_subItems, one flat list for the whole section, while
// the values of the mixed item itself wait in locals until the block is over. m_subItemCounts gets
// the number of parts: blocks with 2 and 3 parts leave the counts 2 and 3 and five entries in the
// list.
void CScreenDefs::ParseMixedItem(CScreenSection& section, CLineSource& file) {
  const int direction = section.m_direction;
  std::string caption;
  std::string baseString;
  std::string dndCheckType;
  std::vector<std::string> keys;
  int reloadAllRows = -1;
  // Two numbers in one word: the low half from "<selcomborows=", the high half from
  // "<mixeditemno=". 5 and 3 give 0x00030005, in either order of the lines. The first has to stay
  // within 0 to 65535, or it would change the second.
  uint32_t packed = 0;
  int32_t subItems = 0;
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</mixeditem>") {
      section.m_subItemCounts.push_back(subItems);
      break;
    }
    if (line == "<mixededit>") {
      // The nested reader works on the same file and consumes "</mixededit>", so this loop goes on
      // with the line after it.
      ParseMixedEdit(section, file);
      ++subItems;
    } else if (line == "<mixedcombo>") {
      ParseMixedCombo(section, file);
      ++subItems;
    } else if (line.starts_with("<selcomborows=")) {
      packed |= static_cast<uint32_t>(ScreenInt(ScreenValue(line, 14, 1)));
    } else if (line.starts_with("<mixeditemno=")) {
      packed |= static_cast<uint32_t>(ScreenInt(ScreenValue(line, 13, 1))) << 16;
    } else if (line.starts_with("=")) {
      caption = line.substr(1); // not stripped: blanks after '=' stay
    } else if (line.starts_with("<basestring=")) {
      baseString = ScreenValue(line, 12, 1);
    } else if (line.starts_with("<reloadall ")) {
      ParseMixedReloadAll(line, reloadAllRows, keys);
    } else if (line.starts_with("<dndchecktype=")) {
      dndCheckType = ScreenValue(line, 14, 1);
    }
  }
  // The mixed item is made when its block is over (also when the end line is missing).
  std::unique_ptr<CScreenItem> made;
  if (direction == 1)
    made = std::make_unique<CVertMixedItem>();
  else
    made = std::make_unique<CMixedItem>();
  CScreenItem& item = *made;
  section.m_items.push_back(std::move(made));
  item.m_caption = ConvertLineBreak(caption);
  item.m_baseString = baseString;
  item.m_dndCheckType = dndCheckType;
  item.m_reloadKeys.insert(item.m_reloadKeys.end(), keys.begin(), keys.end());
  item.m_reloadAllRows = reloadAllRows;
  // The signed shift brings the sign back, so an item number of -1 comes out as -1 again; the low
  // half is masked and is therefore 0 to 65535.
  item.m_mixedItemNo = static_cast<int32_t>(packed) >> 16;
  item.m_selComboRows = static_cast<int>(packed & 0xFFFF);
}

namespace {

// Both kinds of part share one class and are told apart by m_subKind, 1 for an edit part and 2 for
// a combo part. They go into m_subItems and not into m_items, which gets the mixed item that holds
// them.
CMixedItem& AppendSubItem(CScreenSection& section, int subKind) {
  std::unique_ptr<CMixedItem> item;
  if (section.m_direction == 1)
    item = std::make_unique<CVertMixedItem>();
  else
    item = std::make_unique<CMixedItem>();
  item->m_subKind = subKind;
  CMixedItem& ref = *item;
  section.m_subItems.push_back(std::move(item));
  return ref;
}

} // namespace

// Knows fewer tags than ParseEditItem: "<nopaste" or "<disablerows", for example, match no test
// here and are skipped.
void CScreenDefs::ParseMixedEdit(CScreenSection& section, CLineSource& file) {
  CMixedItem& item = AppendSubItem(section, 1);
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</mixededit>")
      return;
    if (FieldLine(line, item) || KeyLine(line, item) || IgnoredFormatLine(line) ||
        CaptionLine(line, item))
      continue;
    if (line.starts_with("<key=")) {
      item.m_key = ConvertLineBreak(ScreenValue(line, 5, 1));
    } else if (line.starts_with("<opt")) {
      ParseOptions(line, item);
    } else if (line.starts_with("<maxlimit=")) {
      item.m_maxLimit |= static_cast<uint32_t>(ScreenInt(ScreenValue(line, 10, 1))) << 16;
    } else if (line.starts_with("<inputrows")) {
      ParseRowList(line, item.m_inputRows, true);
    } else if (line.starts_with("<reloaditem")) {
      ParseRowList(line, item.m_reloadItemRows, false);
    }
  }
}

// A combo part fills one list only; a "D" line, which ParseComboItem stores in its second list, is
// skipped here.
void CScreenDefs::ParseMixedCombo(CScreenSection& section, CLineSource& file) {
  CMixedItem& item = AppendSubItem(section, 2);
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</mixedcombo>")
      return;
    if (FieldLine(line, item) || KeyLine(line, item))
      continue;
    if (line.starts_with("S")) {
      ParseValueLine(line, false, item.m_list);
    } else if (line.starts_with("M")) {
      ParseValueLine(line, true, item.m_list);
    } else if (CaptionLine(line, item)) {
    } else if (line.starts_with("<key=")) {
      item.m_key = ConvertLineBreak(ScreenValue(line, 5, 1));
    } else if (line.starts_with("FMT")) {
      item.m_format = ScreenValue(line, 5, 1);
    }
  }
}

// The caption, the button string and the click string get their line break marker replaced;
// m_value is taken without that step and stays text, not a number.
void CScreenDefs::ParseButtonItem(CScreenSection& section, CLineSource& file) {
  CScreenItem& item = AppendItem<CButtonItem, CVertButtonItem>(section);
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</buttonitem>")
      return;
    if (FieldLine(line, item) || KeyLine(line, item))
      continue;
    if (line.starts_with("<buttonstr")) {
      item.m_buttonStr = ConvertLineBreak(ScreenValue(line, 11, 1));
    } else if (CaptionLine(line, item)) {
    } else if (line.starts_with("<clickstr")) {
      item.m_clickStr = ConvertLineBreak(ScreenValue(line, 10, 1));
    } else if (line.starts_with("<disablerows")) {
      ParseRowList(line, item.m_disableRows, true);
    } else if (line.starts_with("<nostrrows")) {
      ParseRowList(line, item.m_noStrRows, true);
    } else if (line.starts_with("<reloaditem")) {
      ParseRowList(line, item.m_reloadItemRows, false);
    } else if (line.starts_with("<value")) {
      item.m_value = ScreenValue(line, 7, 1);
    } else if (line.starts_with("<nopaste")) {
      ParseRowList(line, item.m_noPasteRows, true);
    }
  }
}

void CScreenDefs::ParseCheckItem(CScreenSection& section, CLineSource& file) {
  CScreenItem& item = AppendItem<CCheckItem, CVertCheckItem>(section);
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</checkitem>")
      return;
    if (FieldLine(line, item) || KeyLine(line, item) || CaptionLine(line, item))
      continue;
    if (line.starts_with("<disablerows")) {
      ParseRowList(line, item.m_disableRows, true);
    } else if (line.starts_with("<nostrrows")) {
      ParseRowList(line, item.m_noStrRows, true);
    } else if (line.starts_with("<checkedrow ")) {
      // Offset 12 is the length of "<checkedrow " with its blank; a tag without the blank is not
      // recognised.
      item.m_checkedRow = ScreenInt(ScreenValue(line, 12, 1));
    } else if (line.starts_with("<nopaste")) {
      ParseRowList(line, item.m_noPasteRows, true);
    }
  }
}
