#pragma once
// The column function of every setting form: builds the system-data grid from one section of
// the screen description and the working image (captions, cell texts, check pictures, grey and
// disabled cells, widths and heights, horizontal or vertical), and gives the cursor moves their
// policy (highlight, the disabled-row text, the in-place editor of the new cell).

#include "screens/ColumnFuncGrid.h"

class CScreenItem;
class CScreenSection;

class CFuncFormat : public CColumnFunc {
public:
  CFuncFormat();

  const char* ClassName() const override { return "CFuncFormat"; }
  std::string Title() const override { return m_title; }

  void BuildGrid(const std::string& title) override;
  void MoveByKey(int key) override;
  void TrackCursor(const QPoint& point) override;
  // The shown text of the lock and code fields ("extprg.stlock", "extprg.stlock_ISDN",
  // "loglock", "tamcod"); false (text unchanged) for any other type key.
  bool ApplyLockDisplay(const std::string& type, std::string& text);

  std::string m_title;

private:
  void BuildHorizontal(CScreenSection& section, class QFontMetrics& fm);
  void BuildVertical(CScreenSection& section, class QFontMetrics& fm);
  void BuildCheckCell(CScreenSection& section, CScreenItem& item, int r, int c);
  void BuildTextCell(CScreenSection& section, CScreenItem& item, int r, int c, QFontMetrics& fm);
  void DisableByText(CScreenSection& section);
  void MarkEmptyDisabled(CScreenSection& section);
  void ShowNoValue(int r, int c);
  void WidenColumn(int c, int pixels);
  std::string Label(const std::string& key);
  // The item and row of the current cell (horizontal: the column's item at the image row;
  // vertical: the row's item at element column - 1).
  CScreenItem* CurrentItem(int& row);
  void OpenEditor();
};
