// The grid definition file reader (the maintenance grids' ".lst" files) on arbitrary bytes.
// Promises: a load keeps the caps of a file (columns, rows, items, choices); a file that loads
// whole, written again in the file's form, loads to the same definition.

#include "FuzzSupport.h"
#include "maintenance/GridDefinition.h"

#include <cstdio>
#include <string>

namespace {

// Only the surrounding quotes are added. Nothing inside the text is escaped, so the round trip
// relies on each loaded text reading back unchanged from between plain quotes.
std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The cast makes a negative value print as its unsigned bit pattern: -1 becomes FFFFFFFF, eight
// digits that fit the buffer with their terminator.
std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
  return text;
}

// The definition in the form of the file.
std::string Written(const CGridDefinition& def) {
  // The column count leads the first line, then a width and caption for each column: widths 10 and
  // 20 with captions A and B give 2, 10, "A", 20, "B".
  std::string out = std::to_string(def.ColumnCount());
  for (const CGridColumn& c : def.Columns())
    out += ", " + std::to_string(c.width) + ", " + Quoted(c.caption);
  out += "\n" + std::to_string(def.RowCount()) + ", " + std::to_string(def.FileValue1()) + ", " +
         std::to_string(def.FileValue2()) + "\n";
  for (const CGridRow& row : def.Rows()) {
    out += std::to_string(row.id) + ", " + Quoted(row.caption) + ", " +
           std::to_string(row.items.size()) + "\n";
    for (const CGridItem& item : row.items) {
      out += "  " + std::to_string(item.id) + ", " + std::to_string(item.type);
      // The type decides which fields follow the id and type, and in what order. A field left out
      // here, such as min for GRID_ENTRY, must get the same value from the reader on both loads,
      // because SameItem compares it anyway.
      switch (item.type) {
      case GRID_TEXT:
        out += ", " + Quoted(item.text);
        break;
      case GRID_ENTRY:
        out += ", " + Quoted(item.text) + ", " + std::to_string(item.max);
        break;
      case GRID_DECIMAL:
        out += ", " + std::to_string(item.value) + ", " + std::to_string(item.min) + ", " +
               std::to_string(item.max);
        break;
      // Value 255 with limits 0 and 4095 is written as FF, 0, FFF.
      case GRID_HEX:
        out += ", " + Hex(item.value) + ", " + Hex(item.min) + ", " + Hex(item.max);
        break;
      // The choice count comes before the choices, and each choice starts its own line. The line
      // end after the switch closes the last one, or the item's own line when there are none.
      case GRID_LIST:
        out += ", " + std::to_string(item.value) + ", " + std::to_string(item.choices.size());
        for (const CGridChoice& choice : item.choices)
          out += "\n    " + std::to_string(choice.value) + ", " + Quoted(choice.text);
        break;
      case GRID_CHECK:
        out += ", " + std::to_string(item.value);
        break;
      case GRID_ACTION:
        out += ", " + Quoted(item.text) + ", " + std::to_string(item.value);
        break;
      default:
        break;
      }
      out += "\n";
    }
  }
  return out;
}

bool SameItem(const CGridItem& a, const CGridItem& b) {
  if (a.id != b.id || a.type != b.type || a.min != b.min || a.max != b.max || a.value != b.value ||
      a.text != b.text || a.choices.size() != b.choices.size())
    return false;
  // The sizes were found equal above, so one index is valid in both lists.
  for (size_t i = 0; i < a.choices.size(); ++i)
    if (a.choices[i].value != b.choices[i].value || a.choices[i].text != b.choices[i].text)
      return false;
  return true;
}

bool Same(const CGridDefinition& a, const CGridDefinition& b) {
  if (a.ColumnCount() != b.ColumnCount() || a.RowCount() != b.RowCount() ||
      a.FileValue1() != b.FileValue1() || a.FileValue2() != b.FileValue2())
    return false;
  for (int c = 0; c < a.ColumnCount(); ++c)
    if (a.Columns()[c].width != b.Columns()[c].width ||
        a.Columns()[c].caption != b.Columns()[c].caption)
      return false;
  // Equal row counts were checked first, so r is valid in both definitions.
  for (int r = 0; r < a.RowCount(); ++r) {
    const CGridRow& x = a.Rows()[r];
    const CGridRow& y = b.Rows()[r];
    if (x.id != y.id || x.caption != y.caption || x.items.size() != y.items.size())
      return false;
    for (size_t k = 0; k < x.items.size(); ++k)
      if (!SameItem(x.items[k], y.items[k]))
        return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zbfuzz::WriteFile("grid.lst", data, size);
  CGridDefinition first;
  const int loaded = first.LoadFile(path);
  // The caps are checked before the load result is looked at, so a file that fails to load must
  // keep them too.
  ZB_FUZZ_CHECK(first.ColumnCount() <= CGridDefinition::kMaxFileColumns);
  ZB_FUZZ_CHECK(first.RowCount() <= CGridDefinition::kMaxFileRows);
  for (const CGridRow& row : first.Rows()) {
    ZB_FUZZ_CHECK(row.items.size() <= static_cast<size_t>(CGridDefinition::kMaxFileItems));
    for (const CGridItem& item : row.items)
      ZB_FUZZ_CHECK(item.choices.size() <= static_cast<size_t>(CGridDefinition::kMaxFileChoices));
  }
  // Only a result of 1 counts as a whole load; after any other result there is no round trip to
  // check.
  if (loaded != 1)
    return 0;
  const std::string again = Written(first);
  // A fresh object keeps anything held by the first load from hiding a difference.
  CGridDefinition second;
  ZB_FUZZ_CHECK(second.LoadFile(zbfuzz::WriteFile("again.lst", again.data(), again.size())) == 1);
  ZB_FUZZ_CHECK(Same(first, second));
  return 0;
}
