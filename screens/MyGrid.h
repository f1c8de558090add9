#pragma once
// The base grid of every grid window of the program, over the grid control's wrapper: column
// widths and row heights in pixels (the control speaks twips), data rows below one fixed header
// row (data row r is control row r + 1), cell texts with growth of the grid, the cell font from
// the profile, a few layout and scrolling operations, and a focus partner.
//
// The grid watches its control's window (an event filter installed by Attach): left clicks reach
// the control only while AllowUserResizing is exactly 1, and the focus goes on to the partner.
// Subclasses take the mouse through the virtual handlers below.

#include "screens/ZevGrid.h"
#include "screens/model/ColumnFunc.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <string>

// A pixel sum of column widths or row heights, summed in 64 bits, as an int that a widget
// position can take: kept within ±2^28, as the grid control keeps its own painting.
int BoundPixels(int64_t pixels);

class QMouseEvent;
class QScrollBar;
class QWidget;

class CMyGrid : public QObject, public CZevGrid {
public:
  CMyGrid();
  ~CMyGrid() override;

  // Attaches to the control window and starts watching its input; null detaches.
  bool Attach(QWidget* window);
  void Attach(QWidget* window, zb::IComponent* control);

  // Sizes. Rows are control rows (the header is row 0).
  int GetColWidthPixels(int col);
  int SetColWidthPixels(int col, int pixels);
  int GetRowHeightPixels(int row);
  int SetRowHeightPixels(int row, int pixels);

  // Data rows.
  int GetDataRowCount() { return GetRows() - 1; }
  std::string GetCellText(int dataRow, int col);
  int SetCellText(int dataRow, int col, const std::string& text);
  int GetFirstVisibleDataRow();
  // The vertical extent of a data row in client coordinates (right and bottom exclusive).
  int GetDataRowRect(int dataRow, CCellRect& rect);

  int SetHeaderCell(int col, const std::string& text, int widthPixels);
  int SetRowCaption(int dataRow, const std::string& text);
  int ResetRows();
  int DeleteColumn(int col);
  int ScrollBy(int dx, int dy);
  // Sizes and positions are summed in 64 bits (a column may be as wide as the width property
  // allows, some 143 million pixels) and handed out bounded by BoundPixels.
  void GetTotalSizePixels(QSize& size);
  void GetScrolledSizePixels(QSize& size);
  void GetUsedExtentPixels(int& width, int& height);

  void ApplyCellFont();
  // The font the control draws the cells in: the cells' face at the control's text size.
  QFont DrawnCellFont() const;
  void ClearFontCache() { m_fontName.clear(); }
  void StoreRowHeight();

  // The control window's client rectangle (without its shown scroll bars), and its scroll bars'
  // positions and horizontal range maximum.
  QRect ClientRect() const;
  int GetScrollPos(bool horizontal) const;
  // The control window's horizontal or vertical scroll bar, or null.
  QScrollBar* ScrollBar(bool horizontal) const;
  int GetHScrollMax() const;
  // Pixels per logical inch of the grid window.
  int ResolutionX() const;
  int ResolutionY() const;

  void SetFocusPartner(QWidget* partner) { m_focusPartner = partner; }
  QWidget* GetFocusPartner() const { return m_focusPartner; }

  int m_rowHeight = 0;
  std::string m_fontName;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Input handlers; true swallows the event (the control never sees it).
  virtual bool OnLButtonDown(QMouseEvent* e);
  virtual bool OnLButtonUp(QMouseEvent* e);
  virtual bool OnRButtonDown(QMouseEvent* e);
  virtual void OnSetFocus();

  QPointer<QWidget> m_focusPartner;

private:
  QPointer<QWidget> m_watched;
};

// The face name of the grids' cells from the profile ("Systemdata"/"FontName").
std::string CellFontName();
// The character set of that font ("FontCharSet"): 0, 1, 2, 128 or 255; any other value is 1.
int CellFontCharSet();
// The font of every in-place editor of the grids, from profile section "Systemdata".
QFont CreateCellFont();
