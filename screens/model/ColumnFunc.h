#pragma once
// What a screen item needs of the system-data grid when it reads the grid's cells or opens its
// in-place editor: the column function's current cell and rectangles, the grid's cell texts,
// and the four in-place controls (edit box 102, drop-down 501, push button 1028, check box
// 103). The grid framework implements it with its column function (CColumnFunc over
// CSysDataGrid); tests fake it. Plain C++: no window type crosses it.

#include <string>

// A rectangle in the grid's client coordinates, pixels.
struct CCellRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class IColumnFunc {
public:
  virtual ~IColumnFunc() = default;

  // --- The column function ---
  virtual int Row() const = 0;              // current data row (m_row)
  virtual int Col() const = 0;              // current column (m_col)
  virtual std::string CellText() const = 0; // text of the current cell (m_cellText)
  virtual void SetCellTextValue(const std::string& text) = 0; // m_cellText = text
  virtual CCellRect EditRect() const = 0;                     // in-place edit box (m_editRect)
  virtual CCellRect DropRect() const = 0;   // drop-down with its list (m_dropRect)
  virtual CCellRect ButtonRect() const = 0; // push button (m_buttonRect)
  virtual CCellRect CheckRect() const = 0;  // check box (m_checkRect)
  // Title of the grid's section: the section of the screen description it was built from and
  // the language section of its labels (CFuncFormat::m_title, CSysDataGrid::m_title).
  virtual std::string Title() const = 0;

  // --- The grid ---
  // Cell text by data row (0 is the first row below the header) and column.
  virtual std::string GetCellText(int dataRow, int col) = 0;
  virtual void SetCellText(int dataRow, int col, const std::string& text) = 0;
  // Height in pixels of control row controlRow (the header is control row 0).
  virtual int GetRowHeightPixels(int controlRow) = 0;
  // Makes (controlRow, col) the grid's current cell and tells whether it shows the unchecked
  // picture of the check cells.
  virtual bool IsCellUnchecked(int controlRow, int col) = 0;
  // The cell text when the editor opened (CSysDataGrid::m_textBefore).
  virtual void SetTextBefore(const std::string& text) = 0;

  // --- In-place controls. Each is created as a hidden child of the grid; the grid shows,
  // places and destroys it. ---
  // Edit box (id 102, one line, scrolling horizontally) over rect, holding text.
  virtual void CreateEdit(const CCellRect& rect, const std::string& text) = 0;
  virtual bool HasEdit() const = 0;
  virtual void HideEdit() = 0;
  // Drop-down (id 501) over rect (list height included): with an edit field when editable,
  // else a plain list; created empty and hidden, with the grid's selection-changed flag
  // (m_bComboChanged) cleared and its selection field selectionHeight pixels high.
  virtual void CreateCombo(const CCellRect& rect, bool editable, int selectionHeight) = 0;
  virtual bool HasCombo() const = 0;
  virtual void HideCombo() = 0;
  virtual void DestroyCombo() = 0;
  // Appends an entry with its item data; returns its index.
  virtual int ComboAddEntry(const std::string& text, int itemData) = 0;
  virtual int ComboEntryCount() const = 0;
  // Index of the entry whose text equals text ignoring case, or -1.
  virtual int ComboFindExact(const std::string& text) const = 0;
  // Index of the first entry whose text begins with text ignoring case, or -1.
  virtual int ComboFindPrefix(const std::string& text) const = 0;
  virtual void ComboSetSelection(int index) = 0;
  // Push button (id 1028) with caption over rect; hidden, and given the keyboard focus.
  virtual void CreateButton(const CCellRect& rect, const std::string& caption) = 0;
  // Automatic check box (id 103) with caption over rect, ticked or not; hidden, and given the
  // keyboard focus.
  virtual void CreateCheck(const CCellRect& rect, const std::string& caption, bool checked) = 0;
};
