/*
 * Lets screen items run without the real document and grid. A FakeDocument registers itself as the
 * current document while it lives, so a test creates it before the first item call and keeps it
 * until the last. The test hands a FakeColumnFunc to the item's calls, and the item reads cells
 * from it and creates its controls on it. Tests fill the public fields beforehand and inspect them
 * afterwards; nothing resets them between calls, so logs and counters add up over a test.
 */
#pragma once
// A document and a column function for the item tests: the working image is a real CSysData;
// the mapper, labels and extension lists are tables; the grid's cells and controls are
// recorded.

#include "screens/model/ColumnFunc.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocument.h"
#include "sysdata/SysData.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Fields of the working image that the item and grid tests read and write.
inline const char* const kName16 = "adb_spdname[DDB_SZSPDDIAL].m_asc[16]"; // 16 bytes per row
// Flag items use the same name with 16 rows to a word: their row 17 is bit 1 of the word at row 1.
inline const char* const kWord = "adb_opext[DDB_SZOPEXT]";                 // one word per row

// Destruction leaves no current document, even if another was installed before this one. With two
// alive, the later one is current.
class FakeDocument : public IScreenDocument {
public:
  FakeDocument() { SetScreenDocument(this); }
  ~FakeDocument() override { SetScreenDocument(nullptr); }

  CSysData& WorkData() override { return work; }
  // The text is filled in even when mapperResult is an error, so a test can see whether the item
  // drops it. An unknown key gives an empty text.
  int MapperGetText(std::string_view key, int row, std::string& text) override {
    gets.emplace_back(std::string(key), row);
    text = mapperTexts[{std::string(key), row}];
    return mapperResult;
  }
  // The call is logged even when it returns an error, and mapperTexts stays as it was, so a later
  // read does not see the written text.
  int MapperSetText(std::string_view key, int row, const std::string& text) override {
    sets.push_back({std::string(key), row, text});
    return mapperResult;
  }
  // Entries are appended and out is not cleared, so emptying it is up to the caller. An unknown
  // list adds nothing but still counts as a call.
  void ListExtensions(std::string_view list, std::vector<std::string>& out) override {
    ++listCalls;
    for (const std::string& e : extensionLists[std::string(list)])
      out.push_back(e);
  }
  // Mind the order: the parameters are key then title, the table is indexed by title then key. A
  // missing or empty label gives back the key.
  std::string GetLabel(const std::string& key, const std::string& title) override {
    auto it = labels.find({title, key});
    return it == labels.end() || it->second.empty() ? key : it->second;
  }
  CScreenDefs& Screens() override { return screens; }
  bool UnmaskCells() override { return unmask; }

  struct Set {
    std::string key;
    int row;
    std::string text;
    // Lets a matcher compare a whole logged write, with key, row and text, in one go.
    bool operator==(const Set&) const = default;
  };

  CSysData work;
  CScreenDefs screens;
  std::map<std::pair<std::string, int>, std::string> mapperTexts;
  // Returned by reads and writes alike; it stays in force until the test changes it, and 0 means
  // success.
  int mapperResult = 0;
  std::vector<std::pair<std::string, int>> gets;
  std::vector<Set> sets;
  std::map<std::string, std::vector<std::string>> extensionLists;
  int listCalls = 0;
  std::map<std::pair<std::string, std::string>, std::string> labels; // (title, key) -> text
  bool unmask = false;
};

class FakeColumnFunc : public IColumnFunc {
public:
  struct Control {
    // Empty means that the control does not exist; HasEdit and HasCombo go by this.
    std::string kind; // "edit", "combo", "button", "check"
    CCellRect rect;
    std::string text; // edit text or caption
    bool editable = false;
    bool checked = false;
    int selectionHeight = 0;
    std::vector<std::pair<std::string, int>> entries;
    int selection = -1;
    bool hidden = true;
  };

  int Row() const override { return row; }
  int Col() const override { return col; }
  std::string CellText() const override { return cellText; }
  // Changes the text being edited and leaves the cells table alone; SetCellText does the reverse.
  // A test whose item reads both must set both.
  void SetCellTextValue(const std::string& t) override { cellText = t; }
  // The four rectangles share no edge value at the same side, so checking one edge tells which of
  // them an item used: a right edge of 3 can come from here alone.
  CCellRect EditRect() const override { return {1, 2, 3, 4}; }
  CCellRect DropRect() const override { return {10, 20, 110, 220}; }
  CCellRect ButtonRect() const override { return {5, 6, 7, 8}; }
  CCellRect CheckRect() const override { return {9, 9, 21, 21}; }
  std::string Title() const override { return title; }
  // An unset cell reads as empty, and reading it adds it to the table.
  std::string GetCellText(int r, int c) override { return cells[{r, c}]; }
  void SetCellText(int r, int c, const std::string& t) override { cells[{r, c}] = t; }
  int GetRowHeightPixels(int) override { return rowHeight; }
  // Gives the same answer for whatever cell is asked about and notes which one it was, so tests
  // can check the row and column passed in.
  bool IsCellUnchecked(int controlRow, int c) override {
    currentCell = {controlRow, c};
    return unchecked;
  }
  void SetTextBefore(const std::string& t) override { textBefore = t; }
  void CreateEdit(const CCellRect& r, const std::string& t) override { edit = Make("edit", r, t); }
  bool HasEdit() const override { return !edit.kind.empty(); }
  void HideEdit() override { edit.hidden = true; }
  // Replaces the previous drop-down with its entries and selection. The counter sits outside
  // Control, so it survives both this and DestroyCombo.
  void CreateCombo(const CCellRect& r, bool editable, int selectionHeight) override {
    ++combosCreated;
    combo = Make("combo", r, "", editable, false, selectionHeight);
  }
  bool HasCombo() const override { return !combo.kind.empty(); }
  void HideCombo() override { combo.hidden = true; }
  void DestroyCombo() override { combo = Control{}; }
  // Returns the index of the new entry: 0 for the first, 1 for the second.
  int ComboAddEntry(const std::string& t, int data) override {
    combo.entries.emplace_back(t, data);
    return static_cast<int>(combo.entries.size()) - 1;
  }
  int ComboEntryCount() const override { return static_cast<int>(combo.entries.size()); }
  // Ignores case and returns the first match, unlike CComboItem's SetText, which compares labels
  // exactly.
  int ComboFindExact(const std::string& t) const override {
    for (size_t i = 0; i < combo.entries.size(); ++i)
      if (Lower(combo.entries[i].first) == Lower(t))
        return static_cast<int>(i);
    return -1;
  }
  // rfind with position 0 can match at the start alone, so "hi" finds "High" but not "Chi". An
  // empty text matches the first entry, if there is one.
  int ComboFindPrefix(const std::string& t) const override {
    for (size_t i = 0; i < combo.entries.size(); ++i)
      if (Lower(combo.entries[i].first).rfind(Lower(t), 0) == 0)
        return static_cast<int>(i);
    return -1;
  }
  void ComboSetSelection(int index) override { combo.selection = index; }
  void CreateButton(const CCellRect& r, const std::string& caption) override {
    button = Make("button", r, caption);
  }
  void CreateCheck(const CCellRect& r, const std::string& caption, bool isChecked) override {
    check = Make("check", r, caption, false, isChecked);
  }

  // Starts from a fresh Control, so entries are empty and the selection is -1 whatever stood there
  // before.
  static Control Make(const char* kind, const CCellRect& r, const std::string& text,
                      bool editable = false, bool checked = false, int selectionHeight = 0) {
    Control c;
    c.kind = kind;
    c.rect = r;
    c.text = text;
    c.editable = editable;
    c.checked = checked;
    c.selectionHeight = selectionHeight;
    return c;
  }

  // Folds the letters A to Z and leaves other bytes, such as accented letters, as they are. It
  // works on its own copy of the text.
  static std::string Lower(std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    return s;
  }

  int row = 0;
  // Column 1 is the first with data; column 0 holds the captions.
  int col = 1;
  std::string cellText;
  std::string title = "T";
  std::map<std::pair<int, int>, std::string> cells;
  int rowHeight = 20;
  bool unchecked = false;
  std::pair<int, int> currentCell{-1, -1};
  // A marker that differs from an empty text, so a test can tell that SetTextBefore was not
  // called.
  std::string textBefore = "(unset)";
  Control edit;
  Control combo;
  Control button;
  Control check;
  int combosCreated = 0;
};
