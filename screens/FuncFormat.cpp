/*
 * Turns a section of the document's screens into a filled grid and opens in-place editors as the
 * cursor moves over it. BuildGrid finds the section by title and lays its items out as columns for
 * direction 0, else as rows. Building also changes the items' lists of disabled and grey rows,
 * which the closing passes and the cursor checks read. BuildGrid therefore has to run before
 * MoveByKey and TrackCursor, which move the cursor with the inherited functions and then let the
 * current item create its editor.
 */
#include "screens/FuncFormat.h"

#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "platform/qt/TextEdge.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocument.h"
#include "screens/SysDataGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int kMargin = 28;
constexpr int kSortMargin = 20;

void RemoveAll(CRowList& list, int row) {
  list.erase(std::remove(list.begin(), list.end(), row), list.end());
}

bool Has(const CRowList& list, int row) {
  return std::find(list.begin(), list.end(), row) != list.end();
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.pop_back();
  return s;
}

std::string Trim(std::string s) {
  s = TrimRight(std::move(s));
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
    ++i;
  return s.substr(i);
}

int TextWidth(QFontMetrics& fm, const std::string& text) {
  return fm.horizontalAdvance(zb::toQString(text));
}

// The build's wait cursor: it replaces the one the opening command began.
class WaitCursor {
public:
  // Qt stacks override cursors. Taking one off before setting this one keeps the depth at 1
  // instead of 2, so the destructor's single restore brings the normal cursor back.
  WaitCursor() {
    if (QApplication::overrideCursor())
      QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

CFuncFormat::CFuncFormat() {
  // 0 marks a grid not built yet; BuildGrid takes a larger value as a rebuild.
  m_cols = 0;
}

std::string CFuncFormat::Label(const std::string& key) {
  return m_grid && m_grid->m_doc ? m_grid->m_doc->GetLabel(key, m_title) : key;
}

void CFuncFormat::WidenColumn(int c, int pixels) {
  if (pixels > m_grid->GetColWidthPixels(c))
    m_grid->SetColWidthPixels(c, pixels);
}

// The colour and alignment calls name no cell, so they have to follow the SetCellText of the cell
// they are meant for.
void CFuncFormat::ShowNoValue(int r, int c) {
  m_grid->SetCellText(r, c, kNoValueCellText);
  m_grid->SetCellForeColor(COLOR_GREY);
  m_grid->SetCellAlignment(4);
}

void CFuncFormat::BuildGrid(const std::string& title) {
  if (!m_grid)
    return;
  WaitCursor wait;
  CSysDataGrid& g = *m_grid;
  int hpos = 0, vpix = 0;
  const bool rebuild = m_cols > 0;
  if (rebuild) {
    hpos = g.GetLeftCol();
    // The old scroll position in pixels: top row 3 with rows 22 high gives 66. It has to be read
    // before ResetRows and is applied once the new rows are there.
    vpix = g.GetTopRow() * g.GetRowHeightPixels(g.GetFirstVisibleDataRow() + 1);
    g.ResetRows();
    // Runs from the last column back, so the numbers of the columns still to be deleted do not
    // shift; column 0 stays.
    for (int c = m_cols - 1; c >= 1; --c)
      g.DeleteColumn(c);
  }
  m_title = title;
  CScreenSection* section = g.m_doc ? g.m_doc->Screens().Lookup(title) : nullptr;
  const QFont font = CreateCellFont();
  QFontMetrics fm(font);
  if (section) {
    if (section->m_direction == 0)
      BuildHorizontal(*section, fm);
    else
      BuildVertical(*section, fm);
  } else {
    // No such section: an empty grid of one cell.
    m_rows = 0;
    m_cols = std::max(m_cols, 2);
    g.m_rowKeys.clear();
  }
  g.SetFixedRows(1);
  g.SetFixedCols(m_firstcol);
  if (rebuild)
    g.ScrollBy(hpos, vpix);
  m_currow = 0;
  m_curcol = 1;
  g.m_textBeforeEdit = g.GetCellText(0, 1);
}

// Cells are filled row by row from left to right because a cell may disable or free columns to its
// right, which read their lists when their turn comes. DisableByText needs the finished texts, and
// MarkEmptyDisabled needs the lists as DisableByText leaves them.
void CFuncFormat::BuildHorizontal(CScreenSection& section, QFontMetrics& fm) {
  CSysDataGrid& g = *m_grid;
  m_cols = static_cast<int>(section.m_items.size());
  m_firstcol = section.m_fixedCols;
  g.m_sortCols = section.m_sortCols;

  // Header captions: one or two lines.
  int tallest = 0, lines = 1;
  for (int i = 0; i < m_cols; ++i) {
    const std::string& caption = section.m_items[i]->m_caption;
    const size_t lf = caption.find('\n');
    std::string text;
    int width = 0;
    if (lf != std::string::npos) {
      g.SetWordWrap(true);
      const std::string a = Label(caption.substr(0, lf));
      const std::string b = Label(caption.substr(lf + 1));
      width = std::max(TextWidth(fm, a), TextWidth(fm, b));
      text = a + "\n" + b;
      lines = 2;
    } else {
      text = Label(caption);
      width = TextWidth(fm, text);
    }
    width += kMargin;
    if (i < section.m_sortCols)
      width += kSortMargin;
    g.SetHeaderCell(i, text, width);
    tallest = std::max(tallest, fm.height());
  }
  // With a font 16 high and a header row of 20, tallest becomes 20 and the header 40. The pass
  // over all rows below then makes the header 42 and the data rows at least 22.
  if (lines > 1) {
    tallest = std::max(tallest, g.GetRowHeightPixels(0));
    g.SetRowHeightPixels(0, tallest * lines);
  }

  m_rows = static_cast<int>(section.m_rowCaptions.size());
  for (int r = 0; r < m_rows; ++r) {
    const std::string caption = Label(section.m_rowCaptions[r]);
    g.SetRowCaption(r, caption);
    WidenColumn(0, TextWidth(fm, caption) + kMargin);
  }
  const int rowCount = g.GetRows();
  for (int r = 0; r < rowCount; ++r)
    g.SetRowHeightPixels(r, std::max(g.GetRowHeightPixels(r), tallest) + 2);
  if (m_rows > 1 && g.GetRowHeightPixels(0) < g.GetRowHeightPixels(1))
    g.SetRowHeightPixels(0, g.GetRowHeightPixels(1));

  // The keys keep the captions in the order of the items' row numbers, so that CurrentItem can get
  // from the caption of the cursor's row to the item's row.
  g.m_rowKeys.clear();
  g.m_rowKeys.reserve(m_rows);
  for (int r = 0; r < m_rows; ++r)
    g.m_rowKeys.push_back(g.GetCellText(r, 0));

  for (int r = 0; r < m_rows; ++r)
    for (int c = 1; c < m_cols; ++c) {
      CScreenItem& item = *section.m_items[c];
      if (item.IsCheckItem())
        BuildCheckCell(section, item, r, c);
      else
        BuildTextCell(section, item, r, c, fm);
    }
  DisableByText(section);
  MarkEmptyDisabled(section);
}

void CFuncFormat::BuildCheckCell(CScreenSection& section, CScreenItem& item, int r, int c) {
  CSysDataGrid& g = *m_grid;
  const bool disabled = item.IsRowDisabled(r) != 0;
  int error = 0;
  const std::string text = item.GetText(this, r, c, error);
  g.SetRow(r + 1);
  g.SetCol(c);
  const int k = item.GetCheckedRow();
  const int items = static_cast<int>(section.m_items.size());
  if (text == "1") {
    g.SetRefCellPicture(CSysDataGrid::Picture(disabled ? PICT_CHECKED_GREY : PICT_CHECKED));
    for (int i = 1; i <= k && c + i < items; ++i) {
      RemoveAll(section.m_items[c + i]->m_disableRows, r);
      RemoveAll(section.m_items[c + i]->m_grayRows, r);
    }
  } else if (disabled) {
    g.SetRefCellPicture(CSysDataGrid::Picture(PICT_UNCHECKED_GREY));
  } else {
    g.SetRefCellPicture(CSysDataGrid::Picture(PICT_UNCHECKED));
    for (int i = 1; i <= k && c + i < items; ++i) {
      section.m_items[c + i]->m_disableRows.push_back(r);
      section.m_items[c + i]->m_grayRows.push_back(r);
    }
    // Columns to the left are already built for this row and will not read the lists again for
    // their colour, so it is set here directly.
    for (int i = 1; i <= -k && c - i >= 0; ++i) {
      section.m_items[c - i]->m_disableRows.push_back(r);
      if (c - i >= 1) {
        g.SetRow(r + 1);
        g.SetCol(c - i);
        g.SetCellForeColor(COLOR_GREY);
      }
    }
    g.SetRow(r + 1);
    g.SetCol(c);
  }
  g.SetCellPictureAlignment(4);
}

// Returns true for a known type even when the text stays as it was, which keeps BuildTextCell from
// passing the result through Label again. For type extprg.stlock, "123" becomes the Locked label
// followed by [123], an empty text the same label with [], and "0" the Unlocked label.
bool CFuncFormat::ApplyLockDisplay(const std::string& type, std::string& text) {
  if (type == "extprg.stlock" || type == "extprg.stlock_ISDN") {
    if (text.empty() || text.size() == 3)
      text = Label("Locked") + "[" + text + "]";
    else if (text == "0")
      text = Label("Unlocked");
    else if (text == "2")
      text = Label("Locked");
  } else if (type == "loglock") {
    text = text.size() == 3 ? Label("Log Locked") + "[" + text + "]" : Label("Unlocked");
  } else if (type == "tamcod") {
    text = text.empty() ? Label("Cleared") : Label("Set") + "[" + text + "]";
  } else {
    return false;
  }
  return true;
}

void CFuncFormat::BuildTextCell(CScreenSection& section, CScreenItem& item, int r, int c,
                                QFontMetrics& fm) {
  CSysDataGrid& g = *m_grid;
  int error = 0;
  std::string text = item.GetText(this, r, c, error);
  const std::string type = item.GetType();
  if (!ApplyLockDisplay(type, text) && c < m_firstcol)
    text = Label(text);
  // An empty text disables this row in the next column, any other text frees it. This comes before
  // the IsRowNoStr exit, so a cell that shows nothing still steers its neighbour, which is built
  // right after it.
  if (item.IsNoStrAfterDisable() && c + 1 < static_cast<int>(section.m_items.size())) {
    CScreenItem& next = *section.m_items[c + 1];
    if (text.empty()) {
      next.m_disableRows.push_back(r);
      next.m_grayRows.push_back(r);
    } else {
      RemoveAll(next.m_disableRows, r);
      if (Has(next.m_grayRows, r)) {
        RemoveAll(next.m_grayRows, r);
        g.SetRow(r + 1);
        g.SetCol(c + 1);
        g.SetCellForeColor(0);
      }
    }
  }
  if (item.IsRowNoStr(r))
    return;
  const bool grey = item.IsRowGray(r) != 0;
  // Widths are reckoned in letters a: at 7 pixels each, a text of 10 and a limit of 20 give 98 and
  // 168, so the column becomes at least 168 wide.
  const int a = fm.horizontalAdvance(QLatin1Char('a'));
  int width = a * static_cast<int>(text.size()) + kMargin;
  const std::string base = item.GetBaseString();
  if (!base.empty())
    width = std::max(width, a * static_cast<int>(base.size()) + kMargin);
  if (item.GetMaxLimit() > 0)
    width = std::max(width, a * item.GetMaxLimit() + kMargin);
  WidenColumn(c, width);
  text = TrimRight(text);
  if (error == 0) {
    g.SetCellText(r, c, text);
    if (grey)
      g.SetCellForeColor(COLOR_GREY);
  } else if (error == -1) {
    ShowNoValue(r, c);
  } else if (grey) {
    // No text is written for other errors, so the cell has to be made current here before it is
    // coloured.
    g.SetRow(r + 1);
    g.SetCol(c);
    g.SetCellForeColor(COLOR_GREY);
  }
}

// The numbers in m_onStrDisableRows are used as columns here. Text in column c disables the same
// row in each of those columns and shows the no-value text there. An empty cell fetches the
// target's own text again and frees the row, unless IsRowNotDeleteDis keeps it disabled.
void CFuncFormat::DisableByText(CScreenSection& section) {
  CSysDataGrid& g = *m_grid;
  const int items = static_cast<int>(section.m_items.size());
  for (int c = 1; c < m_cols && c < items; ++c) {
    CScreenItem& item = *section.m_items[c];
    if (!item.HasOnStrDisableRows())
      continue;
    for (int r = 0; r < m_rows; ++r)
      for (int j : item.m_onStrDisableRows) {
        if (j < 1 || j >= items)
          continue;
        CScreenItem& target = *section.m_items[j];
        if (!g.GetCellText(r, c).empty()) {
          target.m_disableRows.push_back(r);
          target.m_grayRows.push_back(r);
          ShowNoValue(r, j);
        } else {
          int error = 0;
          g.SetCellText(r, j, target.GetText(this, r, j, error));
          g.SetCellAlignment(1);
          if (!target.IsRowNotDeleteDis(r)) {
            RemoveAll(target.m_disableRows, r);
            if (Has(target.m_grayRows, r)) {
              RemoveAll(target.m_grayRows, r);
              g.SetCellForeColor(0);
            }
          }
        }
      }
  }
}

// Only empty cells are marked, so a disabled cell that has a text keeps it. Data row 1 and column
// 4 belong to item 4 and its row 1 with direction 0, otherwise to item 2 and its row 3.
void CFuncFormat::MarkEmptyDisabled(CScreenSection& section) {
  CSysDataGrid& g = *m_grid;
  const int items = static_cast<int>(section.m_items.size());
  for (int c = 1; c < m_cols; ++c)
    for (int r = 0; r < m_rows; ++r) {
      CScreenItem* item = nullptr;
      int row = r;
      if (section.m_direction == 0) {
        item = c < items ? section.m_items[c].get() : nullptr;
      } else {
        item = r + 1 < items ? section.m_items[r + 1].get() : nullptr;
        row = c - 1;
      }
      if (item && item->IsRowDisabled(row) && !item->IsCheckItem() && g.GetCellText(r, c).empty())
        ShowNoValue(r, c);
    }
}

void CFuncFormat::BuildVertical(CScreenSection& section, QFontMetrics& fm) {
  CSysDataGrid& g = *m_grid;
  // The layout is turned: 3 row captions and 5 items make 4 columns and 4 data rows, since column
  // 0 holds the item captions and item 0 only gives that column's header.
  m_cols = static_cast<int>(section.m_rowCaptions.size()) + 1;
  if (!section.m_items.empty()) {
    const std::string t = Label(section.m_items[0]->m_caption);
    g.SetHeaderCell(0, t, TextWidth(fm, t) + kMargin);
  }
  for (int i = 1; i < m_cols; ++i) {
    const std::string t = Trim(Label(section.m_rowCaptions[i - 1]));
    g.SetHeaderCell(i, t, TextWidth(fm, t) + kMargin);
  }
  m_rows = std::max(0, static_cast<int>(section.m_items.size()) - 1);
  int tallest = 0;
  for (int r = 0; r < m_rows; ++r) {
    const std::string caption = Label(section.m_items[r + 1]->m_caption);
    g.SetRowCaption(r, caption);
    WidenColumn(0, TextWidth(fm, caption) + kMargin);
    tallest = std::max(tallest, fm.height());
  }
  const int a = fm.horizontalAdvance(QLatin1Char('a'));
  for (int r = 0; r < m_rows; ++r) {
    CScreenItem& item = *section.m_items[r + 1];
    for (int c = 1; c < m_cols; ++c) {
      if (item.IsRowNoStr(c - 1))
        continue;
      int error = 0;
      const std::string text = Label(item.GetText(this, r, c, error));
      g.SetCellText(r, c, text);
      if (item.IsRowGray(c - 1))
        g.SetCellForeColor(COLOR_GREY);
      int width = a * static_cast<int>(text.size()) + kMargin;
      if (item.GetMaxLimit() > 0)
        width = std::max(width, a * item.GetMaxLimit() + kMargin);
      WidenColumn(c, width);
      // The text has been written whatever the error; the beep and message follow only when
      // m_reportErrors is set.
      if (error != 0 && g.m_reportErrors) {
        UiBridge().Beep();
        UiBridge().MessageBox(GetMessageText(error), MsgIcon::Exclamation, MB_OK_ONLY);
      }
    }
  }
  const int rowCount = g.GetRows();
  for (int r = 0; r < rowCount; ++r)
    g.SetRowHeightPixels(r, std::max(g.GetRowHeightPixels(r), tallest) + 2);
  g.m_rowKeys.clear();
  for (int r = 0; r < m_rows; ++r)
    g.m_rowKeys.push_back(g.GetCellText(r, 0));
  MarkEmptyDisabled(section);
}

// row stays untouched when there is no section, so callers start it at 0. With direction 0 it is
// found through the caption in column 0; otherwise it is the column less one, so column 3 gives 2.
CScreenItem* CFuncFormat::CurrentItem(int& row) {
  CScreenSection* section =
      m_grid && m_grid->m_doc ? m_grid->m_doc->Screens().Lookup(m_title) : nullptr;
  if (!section)
    return nullptr;
  const int items = static_cast<int>(section->m_items.size());
  if (section->m_direction == 0) {
    row = m_grid->RowKeyIndex(m_grid->GetCellText(m_currow, 0));
    return m_curcol >= 0 && m_curcol < items ? section->m_items[m_curcol].get() : nullptr;
  }
  row = m_curcol - 1;
  return m_currow + 1 < items ? section->m_items[m_currow + 1].get() : nullptr;
}

void CFuncFormat::OpenEditor() {
  int row = 0;
  if (CScreenItem* item = CurrentItem(row))
    item->CreateEditor(this);
}

// A refused key changes nothing. The cursor may come to rest on a disabled cell, which is
// highlighted and explained in the status text but gets no editor.
void CFuncFormat::MoveByKey(int key) {
  if (!StepCursor(key))
    return;
  m_grid->RestoreCellColors();
  m_grid->HighlightCurrentCell();
  int row = 0;
  CScreenItem* item = CurrentItem(row);
  if (item && item->IsRowDisabled(row)) {
    UiBridge().SetStatusText(m_disabledmsg);
    return;
  }
  UiBridge().SetStatusText(std::string());
  if (item)
    item->CreateEditor(this);
}

void CFuncFormat::TrackCursor(const QPoint& point) {
  if (!m_grid)
    return;
  if (LocateCursor(point))
    OpenEditor();
  // Done after a 0 as well, because LocateCursor may have moved the cursor to a caption or a
  // disabled cell without an editor being opened.
  m_grid->RestoreCellColors();
  m_grid->HighlightCurrentCell();
}
