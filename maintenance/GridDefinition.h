#pragma once
// The content of a maintenance grid: columns, rows and, in each row, typed cells (items) that keep
// their own value, text and limits. A dialog builds a definition in code or loads it from a grid
// definition file (".lst", LoadFile); the grid window (CMaintGrid) shows it and stores every
// accepted edit back into the items, from which the dialog reads the values.
//
// Rows and items are addressed by id or by 1-based position. Lookups return null and adders 0
// when they fail; the definition is then unchanged.

#include <string>
#include <vector>

enum GridItemType {
  GRID_TEXT = 0,
  GRID_ENTRY = 10,
  GRID_DECIMAL = 11,
  GRID_HEX = 12,
  GRID_LIST = 20,
  GRID_CHECK = 30,
  GRID_ACTION = 99,
};

struct CGridChoice {
  int value = -1;
  std::string text;
};

// One typed cell. A character-table count of -1 selects the definition's table of that kind; any
// other count (0: none) the item's own table. The tables are not owned.
struct CGridItem {
  int id = -1;
  int type = -1;
  int min = -1;
  int max = -1;
  int value = -1;
  std::string text;
  int allowedCount = 0;
  const unsigned char* allowed = nullptr;
  int refusedCount = 0;
  const unsigned char* refused = nullptr;
  std::vector<CGridChoice> choices;
};

struct CGridRow {
  int id = -1;
  std::string caption;
  std::vector<CGridItem> items; // item k (from 1) shows in grid column k
};

struct CGridColumn {
  int width = 0; // pixels
  std::string caption;
};

class CGridDefinition {
public:
  // Caps of a grid definition file: a count above its cap ends the load with result 0.
  static constexpr int kMaxFileColumns = 256;
  static constexpr int kMaxFileRows = 10000;
  static constexpr int kMaxFileItems = 256;
  static constexpr int kMaxFileChoices = 1000;

  // Empty; with a path, loads that file and ignores the result.
  explicit CGridDefinition(const char* path = nullptr);

  // Frees rows, items, choices and columns; keeps the character tables.
  void RemoveAll();
  int AddColumn(const std::string& caption, int width);
  // The caption of the column at index (from 0); 0 when there is no such column.
  int SetColumnCaption(int index, const std::string& caption);
  // Refused when id is not -1 and a row with that id exists.
  int AddRow(const std::string& caption, int rowId);
  int AddTextItem(int rowId, const std::string& text);
  // The form of GRID_ENTRY items: min 0, value 0, no choices.
  int AddItem(int rowId, int itemId, const std::string& text, int type, int max, int allowedCount,
              const unsigned char* allowed, int refusedCount, const unsigned char* refused);
  // Types GRID_DECIMAL, GRID_HEX and GRID_CHECK only.
  int AddNumberItem(int rowId, int itemId, int value, int type, int max, int min);
  int AddCustomItem(int rowId, int itemId, int value, const std::string& text);
  // Appends a copy of item to the row with id rowId; refused for row id -1, an unknown row, or an
  // item id other than -1 that the row already has.
  int AddItemRecord(int rowId, const CGridItem& item);
  // count 0 with a null table clears the table; exactly one of the two zero is refused.
  int SetCharTable(int count, const unsigned char* table);
  int SetRefusedCharTable(int count, const unsigned char* table);

  CGridRow* FindRow(int rowId);
  CGridItem* FindItem(int rowId, int itemId);
  CGridRow* GetRowAt(int index);
  CGridItem* GetItemAt(int rowIndex, int column);
  const CGridItem* GetItemAt(int rowIndex, int column) const;
  int GetItemText(int rowId, int itemId, std::string& text);
  int SetItemText(int rowId, int itemId, const std::string& text);
  // word := (word AND NOT (mask << shift)) OR ((value AND mask) << shift); mask -1 copies the
  // value.
  int StoreItemBits(int rowId, int itemId, int& word, int mask, int shift);
  // value := (word >> shift, arithmetic) AND mask.
  int LoadItemBits(int rowId, int itemId, int word, int mask, int shift);

  // Whether a GRID_ENTRY item takes the character code ch: from 0x7F only when the allowed table
  // lists it, below only when the refused table does not.
  bool IsEntryCharAllowed(const CGridItem& item, unsigned ch) const;

  // Replaces the content by the file's: 1 when the file was opened and every row line found.
  int LoadFile(const std::string& path);

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  int ColumnCount() const { return static_cast<int>(m_columns.size()); }
  const std::vector<CGridRow>& Rows() const { return m_rows; }
  const std::vector<CGridColumn>& Columns() const { return m_columns; }
  int FileValue1() const { return m_fileValue1; }
  int FileValue2() const { return m_fileValue2; }
  int LineNumber() const { return m_lineNumber; }

private:
  friend class CGridFileReader;

  std::vector<CGridRow> m_rows;
  std::vector<CGridColumn> m_columns;
  int m_fileValue1 = 0;
  int m_fileValue2 = 0;
  int m_allowedCount = 0;
  const unsigned char* m_allowed = nullptr;
  int m_refusedCount = 0;
  const unsigned char* m_refused = nullptr;
  int m_lineNumber = 0;
};

// The hexadecimal text of value with as many digits as max has ("%X" of max gives the width),
// upper case.
std::string FormatGridHex(int value, int max);
// The text of the last choice whose value equals the item's value, else empty.
std::string GridListText(const CGridItem& item);
// The text a cell shows for item, by its type (empty for checks and unknown types).
std::string GridCellText(const CGridItem& item);

// The hexadecimal digits of text, a to f made upper case; the selection moves left by one for
// every dropped character before it (compared with the positions passed in).
void FilterHexDigits(const std::string& text, std::string& out, int& selStart, int& selEnd);
// value := the hexadecimal number of text (at most 6 digits; empty gives 0); 1, or 0 for a text
// that is too long or holds anything but hexadecimal digits.
int ParseHex(const std::string& text, int& value);
