/*
 * Turns typed C++ calls into dispatch calls on a grid control, with arguments and results carried
 * in zb::Variant. An Attach call has to come first, since the window and control pointers start
 * out null. The getters return plain values with no room for an error, so a caller who must tell a
 * failed read from a real value asks LastResult right after the call, before another call replaces
 * it.
 */
#pragma once
// The window wrapper of a grid control (ZEVGRID): every operation is one dispatch call on the
// control by number (a property read, a property write or a method call); the wrapper keeps no
// state of its own beyond the control it is attached to. The program's grids derive from it.

#include "platform/component/Component.h"

#include <cstdint>
#include <string>

class QWidget;

class CZevGrid {
public:
  CZevGrid() = default;
  // Virtual because grids derive from this class. It is defaulted and the members are raw
  // pointers, so destroying the wrapper deletes neither the window nor the control.
  virtual ~CZevGrid() = default;

  // Attaches to a control window made by the component host (null detaches); false when the
  // window holds no control.
  bool Attach(QWidget* window);
  // Takes a control the caller already has, along with its window. Unlike the other overload it
  // reports nothing; GetControl tells whether a control is set.
  void Attach(QWidget* window, zb::IComponent* control);
  QWidget* GetSafeWidget() const { return m_window; }
  zb::IComponent* GetControl() const { return m_control; }

  // The property getters are non-const, here and below, so code holding a const grid can reach the
  // window, the control and the last result but no property.
  int32_t GetRows();
  void SetRows(int32_t v);
  int32_t GetCols();
  void SetCols(int32_t v);
  int32_t GetFixedRows();
  void SetFixedRows(int32_t v);
  int32_t GetFixedCols();
  void SetFixedCols(int32_t v);
  int32_t GetTopRow();
  void SetTopRow(int32_t v);
  int32_t GetLeftCol();
  void SetLeftCol(int32_t v);
  int32_t GetRow();
  void SetRow(int32_t v);
  int32_t GetCol();
  void SetCol(int32_t v);
  int32_t GetRowSel();
  void SetRowSel(int32_t v);
  int32_t GetColSel();
  void SetColSel(int32_t v);
  uint32_t GetBackColorFixed();
  void SetBackColorFixed(uint32_t v);
  uint32_t GetForeColorFixed();
  void SetForeColorFixed(uint32_t v);
  uint32_t GetBackColorSel();
  void SetBackColorSel(uint32_t v);
  uint32_t GetForeColorSel();
  void SetForeColorSel(uint32_t v);
  uint32_t GetBackColorBkg();
  void SetBackColorBkg(uint32_t v);
  bool GetWordWrap();
  void SetWordWrap(bool v);
  std::string GetFormatString();
  void SetFormatString(const std::string& v);
  std::string GetCellFontName();
  void SetCellFontName(const std::string& v);
  bool GetRedraw();
  void SetRedraw(bool v);
  int32_t GetMouseRow();
  void SetMouseRow(int32_t v);
  int32_t GetMouseCol();
  void SetMouseCol(int32_t v);
  uint32_t GetCellBackColor();
  void SetCellBackColor(uint32_t v);
  uint32_t GetCellForeColor();
  void SetCellForeColor(uint32_t v);
  int16_t GetCellAlignment();
  void SetCellAlignment(int16_t v);
  int16_t GetCellPictureAlignment();
  void SetCellPictureAlignment(int16_t v);
  int32_t GetMergeCells();
  void SetMergeCells(int32_t v);
  int32_t GetAllowUserResizing();
  void SetAllowUserResizing(int32_t v);
  zb::PictureRef GetRefCellPicture();
  void SetRefCellPicture(const zb::PictureRef& v);
  zb::PictureRef GetCellPicture();
  void SetCellPicture(const zb::PictureRef& v);
  int16_t GetSort();
  void SetSort(int16_t v);
  bool GetAllowBigSelection();
  void SetAllowBigSelection(bool v);
  int32_t GetFocusRect();
  void SetFocusRect(int32_t v);
  int32_t GetScrollBars();
  void SetScrollBars(int32_t v);
  int32_t GetSelectionMode();
  void SetSelectionMode(int32_t v);
  void AddItem(const std::string& item, const zb::Variant& index);
  void RemoveItem(int32_t index);
  void Clear();
  std::string GetTextArray(int32_t index);
  void SetTextArray(int32_t index, const std::string& v);
  int16_t GetColAlignment(int32_t col);
  void SetColAlignment(int32_t col, int16_t v);
  int16_t GetFixedAlignment(int32_t col);
  void SetFixedAlignment(int32_t col, int16_t v);
  int32_t GetColWidth(int32_t col);
  // Column and width are both int32_t, so swapped arguments still compile. The index comes first
  // and the value last, as in the other indexed setters.
  void SetColWidth(int32_t col, int32_t v);
  int32_t GetRowHeight(int32_t row);
  void SetRowHeight(int32_t row, int32_t v);
  std::string GetTextMatrix(int32_t row, int32_t col);
  void SetTextMatrix(int32_t row, int32_t col, const std::string& v);
  bool GetRowIsVisible(int32_t row);
  bool GetColIsVisible(int32_t col);
  uint32_t GetBackColor();
  void SetBackColor(uint32_t v);
  uint32_t GetForeColor();
  void SetForeColor(uint32_t v);
  int32_t GetHWnd();
  std::string GetText();
  void SetText(const std::string& v);
  int32_t GetReadyState();

  // The result of the last dispatch call (0 = success).
  int32_t LastResult() const { return m_lastResult; }

protected:
  zb::Variant InvokeHelper(int32_t dispid, zb::InvokeKind kind, std::vector<zb::Variant> args);
  // Passes an empty argument list, which suits a property without an index; a read that needs a
  // row or column has to go to InvokeHelper with the index in args.
  zb::Variant GetProperty(int32_t dispid) {
    return InvokeHelper(dispid, zb::DISPATCH_PROPERTYGET, {});
  }
  void SetProperty(int32_t dispid, zb::Variant v);

private:
  QWidget* m_window = nullptr;
  zb::IComponent* m_control = nullptr;
  // Starts at 0, so LastResult reads as success before the first dispatch call.
  int32_t m_lastResult = 0;
};
