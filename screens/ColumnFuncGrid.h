#pragma once
// The column function of a system-data grid: the structure of its cells (columns, data rows,
// the first editable column) and its cell cursor, with the rectangles where the in-place
// editors of the current cell go. Building the grid and the policy around a cursor move belong
// to the subclass CFuncFormat. It is also what the screen items see of the grid (IColumnFunc).
//
// Rectangles are in the grid window's client coordinates, pixels, right and bottom exclusive.

#include "screens/model/ColumnFunc.h"

#include <QPoint>

#include <string>

class CSysDataGrid;

class CColumnFunc : public IColumnFunc {
public:
  CColumnFunc();
  ~CColumnFunc() override = default;

  // The run-time class name ("CColumnFunc", "CFuncFormat").
  virtual const char* ClassName() const { return "CColumnFunc"; }

  virtual void EditChanged() {}
  virtual int ApplyComboText();
  virtual int ApplyCheckState();
  virtual void BuildGrid(const std::string& title) = 0;
  virtual void MoveByKey(int key) = 0;
  virtual void TrackCursor(const QPoint& point) = 0;

  void SetGrid(CSysDataGrid* grid) { m_grid = grid; }
  // 0 for a refused key, else 1 after the move, the scrolling and the recomputation.
  int StepCursor(int key);
  // 1 when an enabled data cell at the point became current, else 0.
  int LocateCursor(const QPoint& point);

  // IColumnFunc
  int Row() const override { return m_currow; }
  int Col() const override { return m_curcol; }
  std::string CellText() const override { return m_celltext; }
  void SetCellTextValue(const std::string& text) override { m_celltext = text; }
  CCellRect EditRect() const override { return m_editrect; }
  CCellRect DropRect() const override { return m_droprect; }
  CCellRect ButtonRect() const override { return m_cellrect; }
  CCellRect CheckRect() const override { return m_checkrect; }
  std::string Title() const override { return std::string(); }
  std::string GetCellText(int dataRow, int col) override;
  void SetCellText(int dataRow, int col, const std::string& text) override;
  int GetRowHeightPixels(int controlRow) override;
  bool IsCellUnchecked(int controlRow, int col) override;
  void SetTextBefore(const std::string& text) override;
  void CreateEdit(const CCellRect& rect, const std::string& text) override;
  bool HasEdit() const override;
  void HideEdit() override;
  void CreateCombo(const CCellRect& rect, bool editable, int selectionHeight) override;
  bool HasCombo() const override;
  void HideCombo() override;
  void DestroyCombo() override;
  int ComboAddEntry(const std::string& text, int itemData) override;
  int ComboEntryCount() const override;
  int ComboFindExact(const std::string& text) const override;
  int ComboFindPrefix(const std::string& text) const override;
  void ComboSetSelection(int index) override;
  void CreateButton(const CCellRect& rect, const std::string& caption) override;
  void CreateCheck(const CCellRect& rect, const std::string& caption, bool checked) override;

  CSysDataGrid* m_grid = nullptr;
  int m_firstcol = 1;
  int m_cols = 0;
  int m_rows = 0;
  int m_currow = 0;
  int m_curcol = 1;
  CCellRect m_rowrect;
  CCellRect m_editrect;
  CCellRect m_droprect;
  CCellRect m_cellrect;
  CCellRect m_checkrect;
  std::string m_celltext;
  std::string m_disabledmsg;

protected:
  // The four editor rectangles from the cell's edges, before the border offset; sets the
  // grid's cursor point.
  void ComputeRects(int left, int top, int right, int bottom);
  // Whether the current cell's row is disabled for its item (shows or clears the status text).
  bool CheckDisabledRow();
};

// The system-data document check: true when the function's grid has a document and the
// function is a CFuncFormat.
bool IsFuncFormat(const CColumnFunc* f);
