#pragma once
// The grid of the editors of the program's own text files (the language texts, Message.txt,
// systemdata.txt): a CMyGrid that always holds one light-green in-place edit (CCellEdit, id 102)
// over one cell of its scrollable part, in the font the grid draws its cells with. The arrow keys,
// Tab, Shift+Tab, the mouse and the scroll bar move the edit; the typed text goes back into the
// cell at fixed moments only: Enter released in the edit, before a vertical scroll, before Tab,
// Shift+Tab, Up or Down from the edit, on a resize, and on a click into the grid. The editors fill
// the grid, call StartEditing once and read the cells back with GetCellText to save their file.
//
// Keys, by the widget that has the focus (edit / grid / other):
//   Tab, Shift+Tab   commit from the edit, then move to the next / previous cell; in the last
//                    row (Tab) or the first editable row (Shift+Tab) passed on, so the focus leaves
//   Enter            swallowed (its release in the edit writes the cell)
//   Page Up/Down, Home, End   swallowed with a beep
//   Left, Right      edit: move its caret; grid: previous / next cell (wrapping to the row
//                    above / below, scrolled fully right / left)
//   Up, Down         commit from the edit, then one row; never above the first editable row
//   Delete           beeps in the grid
//   other keys       typed into the focused grid: the character goes before the cell's text and
//                    the edit takes the focus (the character the keyboard produced)
// A cell text may hold no control character but the TAB, and only characters of the folder's
// code page: the edit refuses any other change with a beep.
//
// With a number of kFixedTitlePage or more given to StartEditing the grid has two fixed rows:
// control row 2 is its first editable row.

#include "screens/MyGrid.h"

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <string>

class CTextEditGrid;
class QKeyEvent;
class QWheelEvent;

class CCellEdit : public QLineEdit {
  Q_OBJECT
public:
  static constexpr int kControlId = 102;
  static constexpr uint32_t kBackColor = 0xE0FFE0; // red 224, green 255, blue 224

  explicit CCellEdit(QWidget* parent);
  void SetOwnerGrid(CTextEditGrid* grid);
  CTextEditGrid* Owner() const { return m_owner; }

  uint32_t m_textColor = 0;
  uint32_t m_backColor = kBackColor;

protected:
  void keyReleaseEvent(QKeyEvent* e) override;

private:
  // The text changed: refused texts go back with a beep, others mark the frame modified and
  // become the grid's pending text.
  void OnChange(const QString& text);

  CTextEditGrid* m_owner = nullptr;
  QString m_accepted; // the last text the edit accepted
  bool m_restoring = false;
};

class CTextEditGrid : public CMyGrid {
public:
  static constexpr int kFixedTitlePage = 70;
  enum { KEY_LEFT = 0x25, KEY_UP = 0x26, KEY_RIGHT = 0x27, KEY_DOWN = 0x28 };

  CTextEditGrid();
  ~CTextEditGrid() override;

  // Opens the edit on the first editable cell; page: the owner's number (kFixedTitlePage or
  // more: two fixed rows). Called once, after the grid was filled.
  void StartEditing(int page);
  // The edit's rectangle on cell (column, data row), in the control's client pixels: the cell's
  // rectangle clipped to the client area (without the scroll bars).
  void CalcEditRect(int col, int dataRow);
  // (Re)creates the edit on the cell, holding its text; the focus does not move.
  void OpenEditor(int col, int dataRow);
  // A cell move: the arrow keys' virtual codes, KEY_PREVCELL, KEY_NEXTCELL, the space bar (the
  // edit takes the focus) or 0.
  void OnKeyDown(int key);
  // The key table (see the top of this file); true swallows the key.
  bool PreTranslateMessage(QKeyEvent* e, QWidget* focus);
  // Writes the pending text into its cell.
  void Commit();
  // A wheel turn of delta units: a line a 120 units; true when handled.
  bool OnMouseWheel(int delta);

  // Whether a text may stand in a cell: no control character but the TAB, every character in
  // the code page.
  static bool CellTextFits(const QString& text);

  CCellEdit* Edit() const { return m_edit; }
  // The data row and column of the edit.
  int EditRow() const { return m_editRow; }
  int EditCol() const { return m_editCol; }
  bool Editing() const { return m_editing != 0; }
  bool TwoFixedRows() const { return m_page >= kFixedTitlePage; }
  // The number of whole data rows the client area shows.
  int VisibleRows();

  QRect m_editRect;
  int m_lastCol = 0;
  int m_lastRow = 0;
  std::string m_lastText;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool OnLButtonDown(QMouseEvent* e) override;

private:
  friend class CCellEdit;
  // After a move: the edit on (m_editCol, m_editRow), that cell's text written back into it.
  void Reposition();
  void DestroyEdit();
  void OnSize();
  // The scroll bar moved the rows: the edit follows into the visible rows.
  void OnScrolled();
  // Tab out of the grid: the focus goes to the next (previous) control of the form.
  bool LeaveGrid(bool forward);
  // Types the key's character into the edit before the cell's text.
  void TypeIntoEdit(QKeyEvent* e);
  void WatchScrollBar();
  // The data row and column at a client point; false for the header or outside the cells.
  bool CellAt(const QPoint& p, int& dataRow, int& col);

  QPointer<CCellEdit> m_edit;
  int m_editCol = 1;
  int m_editRow = 0;
  int m_editing = 0;
  int m_page = 0;
  bool m_scrolling = false;
};
