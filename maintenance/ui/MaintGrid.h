#pragma once
// The editable grid of the maintenance dialogs: shows a CGridDefinition (column 0 the row
// captions, item k of a row in column k) and edits its items in place: a text edit over the cell
// for entry, decimal and hexadecimal items, a drop-down list for list items, a check picture that
// a click or the space bar toggles, and a call-back (OnCustomCell) for action items. Every
// accepted edit is stored into the item at once; the dialog reads the values from the definition.
//
// The dialog attaches the grid to its grid control and hands the control's events 72 (leave
// cell), 73 (scroll) and 70 (cell changed) to OnLeaveCell, OnScroll and OnCellChanged
// (RouteControlEvents does that). Without a definition the grid only shows what the dialog
// writes into it.

#include "maintenance/GridDefinition.h"
#include "platform/component/Component.h"
#include "screens/MyGrid.h"

#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <map>
#include <memory>
#include <utility>

class CMaintGrid;

// The in-place text edit (control id 501).
class CMaintGridEdit : public QLineEdit {
public:
  explicit CMaintGridEdit(QWidget* parent) : QLineEdit(parent) {}
  // Places the edit over the grid's current cell with the cell's text, all of it selected, and
  // gives it the focus.
  virtual void Begin(CMaintGrid* grid);
  // Whether a typed character is taken for the item at the grid's edit cell.
  virtual int IsCharAllowed(unsigned ch);

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  CMaintGrid* m_grid = nullptr;
};

// The in-place choice list of one GRID_LIST item (control id 502); entries are the choices' texts,
// each with the choice's value as item data.
class CMaintGridCombo : public QComboBox {
public:
  explicit CMaintGridCombo(QWidget* parent) : QComboBox(parent) {}
  // Places the box over the grid's current cell (500 pixels taller for its list), shows it and,
  // with dropDown, opens its list.
  virtual void Show(CMaintGrid* grid, bool dropDown);

protected:
  void keyReleaseEvent(QKeyEvent* e) override;

private:
  CMaintGrid* m_grid = nullptr;
};

class CMaintGrid : public CMyGrid {
public:
  // Ids of the in-place editors.
  enum { IDC_GRID_EDIT = 501, IDC_GRID_COMBO = 502 };
  static constexpr int kRowHeightPixels = 22;

  CMaintGrid();
  ~CMaintGrid() override;

  // Hands the attached control's events 70, 72 and 73 to the handlers below.
  void RouteControlEvents();

  virtual void Build(CGridDefinition* def);
  virtual void BeginEdit(int row, int col, int byUser);
  // direction 0: close; 1 / -1: close and move to the next / previous cell.
  virtual void EndEdit(int direction);
  virtual int CommitEdit();
  virtual void OnLeaveCell();
  virtual void OnScroll();
  virtual void OnCellChanged();
  virtual void GetCellRect(QRect& rect);
  // An action item was clicked; a derived grid may change text and value. This one does nothing.
  virtual void OnCustomCell(int rowId, int itemId, std::string& text, int& value);
  virtual void DestroyEditors();

  CGridDefinition* Definition() const { return m_def; }
  int EditRow() const { return m_editRow; }
  int EditCol() const { return m_editCol; }
  QWidget* ActiveEditor() const { return m_active; }
  CMaintGridEdit* Edit() const { return m_edit; }
  // The choice box of the list item shown in (row, col), or null.
  CMaintGridCombo* ComboAt(int row, int col) const;
  const QFont& CellFont() const { return m_font; }

  // The two check pictures shared by every grid of the process (empty while no grid exists).
  static zb::PictureRef CheckPicture(int value);

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool OnLButtonDown(QMouseEvent* e) override;
  bool OnLButtonUp(QMouseEvent* e) override;

private:
  friend class CMaintGridEdit;
  friend class CMaintGridCombo;
  void ChoiceMade(CMaintGridCombo* box, int index);
  void ShowCheck(int value);

  int m_editRow = 0;
  int m_editCol = 0;
  int m_movedByMouse = 0;
  int m_building = 1;
  int m_leaving = 0;
  QPointer<QWidget> m_active;
  CGridDefinition* m_def = nullptr;
  QPointer<CMaintGridEdit> m_edit;
  QFont m_font;
  bool m_fontMade = false;
  std::map<std::pair<int, int>, QPointer<CMaintGridCombo>> m_combos;
  std::unique_ptr<zb::FunctionEventSink> m_sink;
  uint32_t m_sinkCookie = 0;
};
