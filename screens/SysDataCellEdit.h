#pragma once
// The in-place controls of the system-data grid, one of which the current cell's screen item
// opens over the cell: the edit box (id 102) with the typing rules of the cell's item, the
// drop-down list (id 501), the push button (id 1028) and the check box (id 103). Each is a
// light-green child of the grid control with the grids' cell font; the grid shows, places and
// destroys them, and they report to it (CSysDataGrid) as the grid's notification handlers.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <string>

class CColumnFunc;
class CScreenItem;
class CScreenSection;
class CSysDataGrid;
class IScreenDocument;

// Virtual key codes the grid hands to its in-place controls.
enum CellControlKey {
  CELL_VK_RETURN = 0x0D,
  CELL_VK_SPACE = 0x20,
  CELL_VK_LEFT = 0x25,
  CELL_VK_UP = 0x26,
  CELL_VK_RIGHT = 0x27,
  CELL_VK_DOWN = 0x28,
  CELL_VK_DELETE = 0x2E
};

// The characters a name may hold in the model variant (0, 1 or 2) of the grid: 1 or 0.
int IsModelVariantChar(int variant, char ch);

class CSysDataCellEdit : public QLineEdit {
public:
  // A hidden edit over rect holding text, bound to its grid (and through it to the document
  // and the column function).
  CSysDataCellEdit(CSysDataGrid* grid, const QRect& rect, const std::string& text);

  // The typing rules for one more character at the caret (replacing the selection): 1 accept.
  int FilterChar(char ch);
  // 1 when the character is one of the grid's model variant.
  int IsModelChar(char ch) const;
  // The end-of-edit check: 0, or the message number of the fault (21001 empty input row,
  // 21002 out of range, 21003 bad time). Normalises a time to "hh:mm" and pads a value to its
  // maximum length with its fill character.
  int CheckText();
  // One typed character: dropped with a beep when refused, else inserted (8 is a backspace).
  void OnChar(char ch);
  // Caret and delete moves handed over by the grid (key, Shift held).
  void OnMoveKey(int key, bool shift);
  // Inserts text as if its characters were typed one by one; refused characters are dropped
  // and cost one beep for the lot. Returns the number dropped.
  int InsertFiltered(const QString& text);
  // Inserts pasted text as one edit: when the typing rules would refuse any of its characters
  // the whole paste is refused with the grid's message for a wrong value and the edit is left
  // as it was (0); else it is inserted (1) and checked at the end of the edit like typed text.
  int InsertPasted(const QString& text);

  // The item whose rules apply to the current cell (a mixed item's sub-item chosen by the
  // cell's key column), or null when no rules apply. mixedHeader receives the header item.
  CScreenItem* CellItem(CScreenItem** header = nullptr) const;

  uint32_t m_textColor = 0;
  uint32_t m_backColor = 0xE0FFE0;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

private:
  // The edit's text as the program's bytes.
  std::string Bytes() const;
  // The section of the grid's title on the system data document, or null.
  CScreenSection* Section() const;
  bool Vertical() const;

  CSysDataGrid* m_grid;
};

class CSysDataCellCombo : public QComboBox {
public:
  CSysDataCellCombo(CSysDataGrid* grid, const QRect& rect, bool editable, int selectionHeight);

  // Left/Up select the entry before the current one, Right/Down the one after it; 1 when the
  // selection moved.
  int OnMoveKey(int key);
  // Enter released in the list: close it, destroy the list and reopen the editor 50 ms later.
  void OnKeyUp(int key);

  int m_enterPressed = 0;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

private:
  CSysDataGrid* m_grid;
};

class CSysDataCellButton : public QPushButton {
public:
  CSysDataCellButton(CSysDataGrid* grid, const QRect& rect, const std::string& caption);
};

class CSysDataCellCheck : public QCheckBox {
public:
  CSysDataCellCheck(CSysDataGrid* grid, const QRect& rect, const std::string& caption,
                    bool checked);

protected:
  void mousePressEvent(QMouseEvent* e) override;

private:
  CSysDataGrid* m_grid;
};
