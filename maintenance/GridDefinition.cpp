/*
 * Builds a grid's rows and cells in memory, turns cell values into text and text into values, and
 * decides which characters an entry cell takes. The adders for cells all end in AddItemRecord, so
 * a row must be added before its items. Lookups by id scan from the front and hand out pointers
 * into the vectors, which stay valid only until rows or items are added or removed. Changing an
 * item's value through the bit methods leaves its stored text alone, while GridCellText works
 * numbers and list texts out afresh.
 */
#include "maintenance/GridDefinition.h"
#include "maintenance/HexDigit.h"

#include <cstdint>
#include <cstdio>

namespace {

// A count of 0 or below lists nothing, so an empty allowed table admits no character and an empty
// refused table bars none.
bool Listed(int count, const unsigned char* table, unsigned ch) {
  if (count <= 0 || table == nullptr)
    return false;
  for (int i = 0; i < count; ++i)
    if (table[i] == ch)
      return true;
  return false;
}

// An item with id, type and text; min, max and value 0, own empty tables, no choices.
CGridItem MadeItem(int itemId, int type, const std::string& text) {
  CGridItem item;
  // CGridItem starts its limits and value at -1, so each must be set to 0 here.
  item.id = itemId;
  item.type = type;
  item.min = 0;
  item.max = 0;
  item.value = 0;
  item.text = text;
  return item;
}

} // namespace

std::string FormatGridHex(int value, int max) {
  char digits[16];
  // This call is made for its return value, the number of digits in max: 255 gives "FF" and so
  // width 2, and value 10 then shows as "0A". The width is a minimum, so a value above max shows
  // all its digits, and a negative one shows as its unsigned pattern.
  const int width = std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(max));
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", width, static_cast<unsigned>(value));
  return text;
}

std::string GridListText(const CGridItem& item) {
  std::string text;
  for (const CGridChoice& choice : item.choices)
    if (choice.value == item.value)
      text = choice.text;
  return text;
}

std::string GridCellText(const CGridItem& item) {
  switch (item.type) {
  case GRID_TEXT:
  case GRID_ENTRY:
  case GRID_ACTION:
    return item.text;
  case GRID_DECIMAL:
    return std::to_string(item.value);
  case GRID_HEX:
    return FormatGridHex(item.value, item.max);
  case GRID_LIST:
    return GridListText(item);
  default:
    return {};
  }
}

void FilterHexDigits(const std::string& text, std::string& out, int& selStart, int& selEnd) {
  // The positions passed in are kept because selStart and selEnd move during the loop. With "1g2h"
  // and selection 2 to 4, the g at 1 moves both ends and the h at 3 only the end, giving "12" with
  // selection 1 to 2.
  const int start = selStart;
  const int end = selEnd;
  // Cleared before text is read, so text and out must be different strings.
  out.clear();
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const char c = text[static_cast<size_t>(i)];
    if (HexDigit(c) >= 0) {
      out += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
      continue;
    }
    if (i < start)
      --selStart;
    if (i < end)
      --selEnd;
  }
}

int ParseHex(const std::string& text, int& value) {
  value = 0;
  // Six digits reach at most FFFFFF, 16777215, so the sum below cannot overflow an int. Value is
  // already 0 here and stays so on failure.
  if (text.size() > 6)
    return 0;
  int v = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0)
      return 0;
    v = v * 16 + d;
  }
  value = v;
  return 1;
}

CGridDefinition::CGridDefinition(const char* path) {
  if (path != nullptr)
    LoadFile(path);
}

// Pointers got earlier from FindRow, FindItem, GetRowAt or GetItemAt are invalid afterwards.
void CGridDefinition::RemoveAll() {
  m_rows.clear();
  m_columns.clear();
}

int CGridDefinition::AddColumn(const std::string& caption, int width) {
  m_columns.push_back(CGridColumn{width, caption});
  return 1;
}

int CGridDefinition::SetColumnCaption(int index, const std::string& caption) {
  if (index < 0 || index >= ColumnCount())
    return 0;
  m_columns[static_cast<size_t>(index)].caption = caption;
  return 1;
}

int CGridDefinition::AddRow(const std::string& caption, int rowId) {
  // Rows with id -1 may repeat, but AddItemRecord refuses that id, so the adders cannot give them
  // items.
  if (rowId != -1 && FindRow(rowId) != nullptr)
    return 0;
  CGridRow row;
  row.id = rowId;
  row.caption = caption;
  m_rows.push_back(std::move(row));
  return 1;
}

int CGridDefinition::AddTextItem(int rowId, const std::string& text) {
  // Id -1 skips the duplicate check, so one row can hold several text items.
  return AddItemRecord(rowId, MadeItem(-1, GRID_TEXT, text));
}

int CGridDefinition::AddItem(int rowId, int itemId, const std::string& text, int type, int max,
                             int allowedCount, const unsigned char* allowed, int refusedCount,
                             const unsigned char* refused) {
  CGridItem item = MadeItem(itemId, type, text);
  item.max = max;
  item.allowedCount = allowedCount;
  // Only the pointer is stored, so the table must outlive the item and its copies.
  item.allowed = allowed;
  item.refusedCount = refusedCount;
  item.refused = refused;
  return AddItemRecord(rowId, item);
}

int CGridDefinition::AddNumberItem(int rowId, int itemId, int value, int type, int max, int min) {
  if (type != GRID_DECIMAL && type != GRID_HEX && type != GRID_CHECK)
    return 0;
  CGridItem item = MadeItem(itemId, type, {});
  item.value = value;
  item.max = max;
  item.min = min;
  // The text is made after max is set because the hexadecimal width comes from it: value 5 with
  // max 255 gives "05". The value is not checked against min and max.
  if (type != GRID_CHECK)
    item.text = GridCellText(item);
  return AddItemRecord(rowId, item);
}

int CGridDefinition::AddCustomItem(int rowId, int itemId, int value, const std::string& text) {
  CGridItem item = MadeItem(itemId, GRID_ACTION, text);
  item.value = value;
  return AddItemRecord(rowId, item);
}

int CGridDefinition::AddItemRecord(int rowId, const CGridItem& item) {
  if (rowId == -1)
    return 0;
  CGridRow* row = FindRow(rowId);
  if (row == nullptr)
    return 0;
  if (item.id != -1)
    for (const CGridItem& other : row->items)
      if (other.id == item.id)
        return 0;
  row->items.push_back(item);
  return 1;
}

int CGridDefinition::SetCharTable(int count, const unsigned char* table) {
  if ((count == 0) != (table == nullptr))
    return 0;
  m_allowedCount = count;
  m_allowed = table;
  return 1;
}

int CGridDefinition::SetRefusedCharTable(int count, const unsigned char* table) {
  if ((count == 0) != (table == nullptr))
    return 0;
  m_refusedCount = count;
  m_refused = table;
  return 1;
}

CGridRow* CGridDefinition::FindRow(int rowId) {
  // Ids read from a file are not checked for duplicates; the first row with the id wins.
  for (CGridRow& row : m_rows)
    if (row.id == rowId)
      return &row;
  return nullptr;
}

CGridItem* CGridDefinition::FindItem(int rowId, int itemId) {
  CGridRow* row = FindRow(rowId);
  if (row == nullptr)
    return nullptr;
  for (CGridItem& item : row->items)
    if (item.id == itemId)
      return &item;
  return nullptr;
}

CGridRow* CGridDefinition::GetRowAt(int index) {
  if (index < 1 || index > RowCount())
    return nullptr;
  return &m_rows[static_cast<size_t>(index - 1)];
}

CGridItem* CGridDefinition::GetItemAt(int rowIndex, int column) {
  CGridRow* row = GetRowAt(rowIndex);
  // The column is checked against this row's own item count, since rows may differ in length.
  if (row == nullptr || column < 1 || column > static_cast<int>(row->items.size()))
    return nullptr;
  return &row->items[static_cast<size_t>(column - 1)];
}

const CGridItem* CGridDefinition::GetItemAt(int rowIndex, int column) const {
  // The cast is harmless because the other overload only looks up and changes nothing.
  return const_cast<CGridDefinition*>(this)->GetItemAt(rowIndex, column);
}

int CGridDefinition::GetItemText(int rowId, int itemId, std::string& text) {
  const CGridItem* item = FindItem(rowId, itemId);
  if (item == nullptr)
    return 0;
  text = item->text;
  return 1;
}

int CGridDefinition::SetItemText(int rowId, int itemId, const std::string& text) {
  CGridItem* item = FindItem(rowId, itemId);
  if (item == nullptr)
    return 0;
  item->text = text;
  return 1;
}

int CGridDefinition::StoreItemBits(int rowId, int itemId, int& word, int mask, int shift) {
  const CGridItem* item = FindItem(rowId, itemId);
  // Shifting a 32-bit value by less than 0 or more than 31 is undefined, so such shifts are
  // refused.
  if (item == nullptr || shift < 0 || shift > 31)
    return 0;
  // The value is masked first, so that a value wider than its field leaves the neighbouring bits.
  const uint32_t field = static_cast<uint32_t>(mask) << shift;
  const uint32_t bits = (static_cast<uint32_t>(item->value) & static_cast<uint32_t>(mask)) << shift;
  // With word FF, mask 3, shift 4 and value 2, the field is 30 and the bits 20, so the word
  // becomes EF.
  word = static_cast<int>((static_cast<uint32_t>(word) & ~field) | bits);
  return 1;
}

int CGridDefinition::LoadItemBits(int rowId, int itemId, int word, int mask, int shift) {
  CGridItem* item = FindItem(rowId, itemId);
  if (item == nullptr || shift < 0 || shift > 31)
    return 0;
  // The mask also removes sign bits that the shift copies in: word EF, shift 4 and mask 3 give 2
  // again.
  item->value = (word >> shift) & mask;
  return 1;
}

bool CGridDefinition::IsEntryCharAllowed(const CGridItem& item, unsigned ch) const {
  // The two ranges have opposite defaults: with both counts 0, 'A' (41) is taken and E4 is not. A
  // count of -1 defers to the definition's table, looked up at each call, so a later SetCharTable
  // affects existing items.
  if (ch >= 0x7F) {
    if (item.allowedCount == -1)
      return Listed(m_allowedCount, m_allowed, ch);
    return Listed(item.allowedCount, item.allowed, ch);
  }
  if (item.refusedCount == -1)
    return !Listed(m_refusedCount, m_refused, ch);
  return !Listed(item.refusedCount, item.refused, ch);
}
