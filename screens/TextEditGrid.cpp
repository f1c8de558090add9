/*
 * Keeps one line edit over one cell of a grid and carries text between the two. Typing runs
 * through CCellEdit::OnChange into the grid's pending text (m_lastText, m_lastRow, m_lastCol),
 * which Commit and some event handlers write into the cell. A move sets m_editRow and m_editCol,
 * then calls CalcEditRect and OpenEditor in that order, because OpenEditor places the new edit by
 * m_editRect. Key, wheel and resize events come in through eventFilter, scroll bar signals through
 * the connections of WatchScrollBar. Data row r is control row r + 1 throughout.
 */
#include "screens/TextEditGrid.h"

#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "shell/TextEditFiles.h"
#include "shell/UiBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace {

// The sum of the pixel sizes of items first .. last - 1 (negative when last < first).
template <class Size> int64_t Span(int first, int last, Size size) {
  // Summed in 64 bits, so a long run of rows cannot overflow an int. With items 20 pixels high,
  // Span(5, 2) adds items 2, 3 and 4 and returns -60.
  int64_t sum = 0;
  for (int i = std::min(first, last); i < std::max(first, last); ++i)
    sum += size(i);
  return last >= first ? sum : -sum;
}

} // namespace

// ---- the cell edit ------------------------------------------------------------------------------

CCellEdit::CCellEdit(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QString::number(kControlId));
  setFrame(false);
  setFont(CreateCellFont());
  QPalette p = palette();
  p.setColor(QPalette::Base, QColor(0xE0, 0xFF, 0xE0));
  p.setColor(QPalette::Text, QColor(Qt::black));
  setPalette(p);
  setAutoFillBackground(true);
  // textChanged also fires for setText and undo, so OnChange sees changes made by code as well as
  // typing.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { OnChange(text); });
}

// The text present now counts as accepted, so the owner must be set after the cell's text was
// loaded. Setting an owner also switches the grid's editing state on.
void CCellEdit::SetOwnerGrid(CTextEditGrid* grid) {
  m_owner = grid;
  m_accepted = text();
  if (grid != nullptr)
    grid->m_editing = 1;
}

void CCellEdit::OnChange(const QString& text) {
  // Ends the nested call when undo() has brought the accepted text back.
  if (text == m_accepted)
    return;
  if (!CTextEditGrid::CellTextFits(text)) {
    // A line break or another control character, or a character the folder's code page
    // cannot hold: the change is taken back, caret and all.
    if (m_restoring)
      return;
    // undo() emits textChanged and so enters OnChange again; the flag keeps a refused text that
    // turns up there from starting a second restore.
    m_restoring = true;
    // setText clears the modified flag, so its state is read first and put back after the restore.
    const bool modified = isModified();
    if (isUndoAvailable())
      undo();
    if (this->text() != m_accepted) {
      QSignalBlocker block(this);
      setText(m_accepted);
    }
    setModified(modified);
    m_restoring = false;
    UiBridge().Beep();
    return;
  }
  m_accepted = text;
  // setText leaves isModified() false, so loading a cell does not mark the document as changed.
  // The nearest CChildFrame up the parent chain gets the mark.
  if (isModified())
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
      if (auto* frame = qobject_cast<CChildFrame*>(w)) {
        frame->m_bModified = 1;
        break;
      }
  // While OpenEditor loads a new edit there is no owner yet, so that load cannot overwrite the
  // pending text.
  if (m_owner != nullptr) {
    m_owner->m_lastText = zb::fromQString(text);
    m_owner->m_lastCol = m_owner->m_editCol;
    m_owner->m_lastRow = m_owner->m_editRow;
  }
}

// PreTranslateMessage swallows the press of Enter, so the write hangs on the release, which
// eventFilter lets through. It takes the edit's own text and then moves the focus to the parent of
// the grid's control.
void CCellEdit::keyReleaseEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_owner != nullptr) {
    CTextEditGrid* grid = m_owner;
    grid->SetCellText(grid->m_editRow, grid->m_editCol, zb::fromQString(text()));
    if (QWidget* control = grid->GetSafeWidget(); control && control->parentWidget())
      control->parentWidget()->setFocus(Qt::OtherFocusReason);
  }
  QLineEdit::keyReleaseEvent(e);
}

// ---- the grid -----------------------------------------------------------------------------------

CTextEditGrid::CTextEditGrid() = default;

// The edit is a child of the control and may be gone already; the QPointer is null then, and
// deleting null does nothing.
CTextEditGrid::~CTextEditGrid() {
  m_editing = 0;
  delete m_edit.data();
}

// The text is turned into bytes and back. A character that the conversion drops or replaces makes
// the result differ from the original, which is how it is found.
bool CTextEditGrid::CellTextFits(const QString& text) {
  const std::string bytes = zb::fromQString(text);
  return CellTextAllowed(bytes) && zb::toQString(bytes) == text;
}

int CTextEditGrid::VisibleRows() {
  const int fixed = GetFixedRows();
  const int64_t header = Span(0, fixed, [this](int r) { return GetRowHeightPixels(r); });
  // The first scrolled row's height stands for all rows, at least 1 so that the division holds.
  // With a client height of 205, a header of 20 and rows of 20, 185 / 20 gives 9; the part row is
  // not counted.
  const int rowHeight = std::max(1, GetRowHeightPixels(std::max(fixed, GetTopRow())));
  const int64_t room = ClientRect().height() - header;
  return room > 0 ? static_cast<int>(room / rowHeight) : 0;
}

void CTextEditGrid::StartEditing(int page) {
  // With two fixed rows the edit starts on data row 1, which is control row 2. With one it stays
  // on data row 0, control row 1.
  if (GetFixedRows() > 1)
    m_editRow = GetFixedRows() - 1;
  m_page = page;
  // Each call adds another set of connections to the scroll bar, one more reason to start editing
  // just once.
  WatchScrollBar();
  // Must be set before OpenEditor, which gives the edit its owner only while m_editing is not 0.
  m_editing = 1;
  CalcEditRect(m_editCol, m_editRow);
  OpenEditor(m_editCol, m_editRow);
}

void CTextEditGrid::CalcEditRect(int col, int dataRow) {
  col = std::max(col, 1);
  dataRow = std::max(dataRow, 0);
  auto width = [this](int c) { return GetColWidthPixels(c); };
  auto height = [this](int r) { return GetRowHeightPixels(r); };
  // A cell of the scrolled part lies below the fixed rows and right of the fixed columns,
  // shifted by the rows and columns scrolled off.
  const int fixedRows = GetFixedRows(), fixedCols = GetFixedCols();
  const int row = dataRow + 1;
  // With every row 20 high, one fixed row and top row 5, data row 6 is control row 7: 20 for the
  // header plus rows 5 and 6 give a top of 60. For a row scrolled off above, Span is negative and
  // moves the cell up.
  int64_t top = Span(0, std::min(row, fixedRows), height);
  if (row >= fixedRows)
    top += Span(std::max(GetTopRow(), fixedRows), row, height);
  int64_t left = Span(0, std::min(col, fixedCols), width);
  if (col >= fixedCols)
    left += Span(std::max(GetLeftCol(), fixedCols), col, width);
  // The cell's rectangle as far as the grid shows it: never over the scroll bars or beyond.
  const QRect cell(BoundPixels(left), BoundPixels(top), std::max(1, width(col)),
                   std::max(1, height(row)));
  const QRect shown = cell.intersected(ClientRect());
  // A cell wholly outside the client area still gets a 1 x 1 rectangle at its own corner, so the
  // edit never has an empty geometry.
  m_editRect = shown.isEmpty() ? QRect(cell.topLeft(), QSize(1, 1)) : shown;
}

void CTextEditGrid::OpenEditor(int col, int dataRow) {
  col = std::max(col, 1);
  dataRow = std::max(dataRow, 0);
  QWidget* control = GetSafeWidget();
  if (control == nullptr)
    return;
  // Has to be read before DestroyEdit, which hides the edit and so takes the focus from it.
  const bool hadFocus = m_edit && m_edit->hasFocus();
  DestroyEdit();
  const std::string text = GetCellText(dataRow, col);
  auto* edit = new CCellEdit(control);
  edit->setFont(DrawnCellFont()); // the cell's text keeps its size while it is edited
  edit->setText(zb::toQString(text));
  edit->setModified(false);
  edit->setGeometry(m_editRect);
  edit->setCursorPosition(0);
  edit->installEventFilter(this);
  // Comes after setText, so the loaded text becomes the accepted one and does not pass for typing.
  if (m_editing != 0)
    edit->SetOwnerGrid(this);
  edit->show();
  m_edit = edit;
  // The pending text starts as the cell's own text, so a Commit without typing writes back what
  // was there.
  m_lastText = text;
  m_lastCol = col;
  m_lastRow = dataRow;
  if (hadFocus)
    control->setFocus(Qt::OtherFocusReason); // the focus stays with the grid, not nowhere
}

// Often runs inside an event of the edit itself, such as Tab coming through eventFilter, so the
// deletion waits for the event loop. m_edit is cleared before hide(), so handlers that run
// meanwhile find no edit.
void CTextEditGrid::DestroyEdit() {
  if (m_edit) {
    CCellEdit* edit = m_edit.data();
    m_edit = nullptr;
    edit->hide();
    edit->deleteLater();
  }
}

void CTextEditGrid::Commit() {
  // m_lastCol is 0 until an edit was first opened. After DestroyEdit this does nothing, so Commit
  // has to come first, as in the scroll bar handler.
  if (m_edit && m_lastCol > 0)
    SetCellText(m_lastRow, m_lastCol, m_lastText);
}

// OpenEditor replaces the pending text with the new cell's text. A caller that must keep typed
// text calls Commit before the move, as Tab, Up and Down do from the edit.
void CTextEditGrid::Reposition() {
  CalcEditRect(m_editCol, m_editRow);
  OpenEditor(m_editCol, m_editRow);
  const std::string text = GetCellText(m_editRow, m_editCol);
  SetCellText(m_editRow, m_editCol, text);
  m_lastText = text;
  m_lastCol = m_editCol;
  m_lastRow = m_editRow;
}

// Expects the KEY_ codes of the class, not Qt's arrow keys; PreTranslateMessage translates them. A
// move past the first or last cell returns before anything changes.
void CTextEditGrid::OnKeyDown(int key) {
  if (key == Qt::Key_Space || key == 0x20) {
    if (m_edit) {
      m_edit->setFocus(Qt::OtherFocusReason);
      m_edit->selectAll();
    }
    return;
  }
  const int firstRow = TwoFixedRows() ? 1 : 0;
  const int lastRow = GetDataRowCount() - 1;
  const int lastCol = GetCols() - 1;
  switch (key) {
  case KEY_LEFT:
  case 176: // KEY_PREVCELL
    // With 3 as the last column, going back from row 5, column 1 leads to row 4, column 3;
    // KEY_RIGHT makes the same step the other way.
    if (m_editCol > 1) {
      --m_editCol;
    } else if (m_editRow > firstRow) {
      --m_editRow;
      m_editCol = lastCol;
      if (QScrollBar* bar = ScrollBar(true))
        bar->setValue(bar->maximum()); // fully right
    } else {
      return; // the first cell: nothing moves
    }
    break;
  case KEY_RIGHT:
  case 177: // KEY_NEXTCELL
    if (m_editCol < lastCol) {
      ++m_editCol;
    } else if (m_editRow < lastRow) {
      ++m_editRow;
      m_editCol = 1;
      SetLeftCol(GetFixedCols()); // fully left
    } else {
      return;
    }
    break;
  case KEY_UP:
    if (m_editRow <= firstRow)
      return;
    --m_editRow;
    break;
  case KEY_DOWN:
    if (m_editRow >= lastRow)
      return;
    ++m_editRow;
    break;
  default:
    return;
  }
  // The edit's row in view: one row scrolled at a time.
  const int row = m_editRow + 1;
  const int fixed = GetFixedRows();
  // Keeps the scroll bar handlers from moving the edit in response to this scroll; Reposition
  // places it afterwards.
  m_scrolling = true;
  // With 9 rows shown from top row 1, moving to control row 10 sets the top row to 10 - 9 + 1 = 2.
  // Going up, the target row itself becomes the top row.
  if (row >= fixed && row < GetTopRow())
    SetTopRow(std::max(fixed, row));
  else if (const int v = std::max(1, VisibleRows()); row >= GetTopRow() + v)
    SetTopRow(row - v + 1);
  m_scrolling = false;
  Reposition();
}

bool CTextEditGrid::PreTranslateMessage(QKeyEvent* e, QWidget* focus) {
  QWidget* control = GetSafeWidget();
  enum class Focus { Edit, Grid, Other } where = Focus::Other;
  if (focus != nullptr && m_edit && (focus == m_edit || m_edit->isAncestorOf(focus)))
    where = Focus::Edit;
  else if (focus != nullptr && focus == control)
    where = Focus::Grid;
  const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  // This is the control's current row, counted with the fixed rows, not m_editRow. The tests for
  // leaving the grid rest on it and ignore the column.
  const int row = GetRow();
  const bool titleBelow = TwoFixedRows() && row == 2; // the first editable row, below the title

  switch (e->key()) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    if (where == Focus::Other)
      return true;
    // The move ends in OpenEditor, which drops the pending text, so it is written first.
    if (where == Focus::Edit)
      Commit();
    if (e->key() == Qt::Key_Backtab || shift) {
      if (row == 1 || titleBelow)
        return LeaveGrid(false);
      OnKeyDown(176);
      return true;
    }
    if (row == GetRows() - 1)
      return LeaveGrid(true);
    OnKeyDown(177);
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return true;
  case Qt::Key_Shift:
    // Without this case a bare Shift in the grid would reach TypeIntoEdit and pull the focus into
    // the edit.
    return where == Focus::Grid;
  case Qt::Key_Space:
    if (where == Focus::Grid) {
      OnKeyDown(Qt::Key_Space);
      return true;
    }
    return false;
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_Home:
  case Qt::Key_End:
    UiBridge().Beep();
    return true;
  case Qt::Key_Left:
  case Qt::Key_Right:
    if (where == Focus::Edit)
      return false; // the edit moves its caret
    if (where == Focus::Other)
      return true;
    if (e->key() == Qt::Key_Left && titleBelow)
      return false;
    OnKeyDown(e->key() == Qt::Key_Left ? KEY_LEFT : KEY_RIGHT);
    return true;
  case Qt::Key_Up:
  case Qt::Key_Down:
    if (where == Focus::Other)
      return true;
    if (where == Focus::Edit)
      Commit();
    if (e->key() == Qt::Key_Up && titleBelow)
      return false;
    OnKeyDown(e->key() == Qt::Key_Up ? KEY_UP : KEY_DOWN);
    return true;
  case Qt::Key_Delete:
    if (where != Focus::Grid)
      return false;
    UiBridge().Beep();
    return true;
  default:
    break;
  }
  if (where != Focus::Grid)
    return false;
  // A scroll step may have closed the edit, and then there is nothing to type into.
  if (!m_edit) {
    UiBridge().Beep();
    return true;
  }
  TypeIntoEdit(e);
  return true;
}

bool CTextEditGrid::LeaveGrid(bool forward) {
  QWidget* control = GetSafeWidget();
  if (control == nullptr)
    return false;
  // The next (or previous) widget of the focus chain that takes the focus by Tab, outside the
  // grid; the focus stays when there is none.
  for (QWidget* w = forward ? control->nextInFocusChain() : control->previousInFocusChain();
       w != nullptr && w != control;
       w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
    // The focus chain is a ring, so the walk ends on coming back to the control. Skipping the
    // control's children keeps Tab from landing in the edit again.
    if (control->isAncestorOf(w) || !w->isVisibleTo(control->window()) || !w->isEnabled() ||
        (w->focusPolicy() & Qt::TabFocus) == 0)
      continue;
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return true;
}

void CTextEditGrid::TypeIntoEdit(QKeyEvent* e) {
  // The character the keyboard layout produced goes before the cell's text.
  m_edit->setCursorPosition(0);
  // QLineEdit selects its whole text when it gets the focus by a Tab reason, and the insert would
  // then replace the cell's text. A key without text only moves the focus.
  m_edit->setFocus(Qt::OtherFocusReason);
  const QString typed = e->text();
  if (!typed.isEmpty() && CellTextFits(typed))
    m_edit->insert(typed);
}

bool CTextEditGrid::CellAt(const QPoint& p, int& dataRow, int& col) {
  const int fixedRows = GetFixedRows(), fixedCols = GetFixedCols();
  int64_t y = Span(0, fixedRows, [this](int r) { return GetRowHeightPixels(r); });
  if (p.y() < y)
    return false;
  // The loop leaves y at the bottom edge of the row hit. With a header of 20, rows of 20 and top
  // row 5, a click at y = 50 passes 40 and stops at 60, in control row 6, which is data row 5.
  int row = std::max(GetTopRow(), fixedRows);
  for (; row < GetRows(); ++row) {
    y += GetRowHeightPixels(row);
    if (p.y() < y)
      break;
  }
  int64_t x = Span(0, fixedCols, [this](int c) { return GetColWidthPixels(c); });
  if (p.x() < x || row >= GetRows())
    return false;
  int c = std::max(GetLeftCol(), fixedCols);
  for (; c < GetCols(); ++c) {
    x += GetColWidthPixels(c);
    if (p.x() < x)
      break;
  }
  if (c >= GetCols())
    return false;
  // Only a row the client area shows whole.
  if (y > ClientRect().height())
    return false;
  dataRow = row - 1;
  col = c;
  return true;
}

bool CTextEditGrid::OnLButtonDown(QMouseEvent* e) {
  if (!m_lastText.empty() && m_edit)
    SetCellText(m_editRow, m_editCol, m_lastText);
  const QPoint p = e->position().toPoint();
  const int64_t header = Span(0, GetFixedRows(), [this](int r) { return GetRowHeightPixels(r); });
  if (p.y() < header) {
    // Only a column border reaches the control, which resizes the column.
    int64_t edge = 0;
    for (int c = 0; c < GetCols(); ++c) {
      edge += GetColWidthPixels(c);
      // The border is the column's last pixel. For a right edge of 100 it lies at 99, and x from
      // 97 to 101 counts as a hit.
      if (std::abs(p.x() - (edge - 1)) <= 2)
        return CMyGrid::OnLButtonDown(e);
    }
    return true;
  }
  int row = 0, col = 0;
  if (!CellAt(p, row, col) || (TwoFixedRows() && row < 1))
    return true;
  m_editRow = row;
  m_editCol = col;
  CalcEditRect(col, row);
  OpenEditor(col, row);
  const bool swallowed = CMyGrid::OnLButtonDown(e);
  const std::string text = GetCellText(row, col);
  SetCellText(row, col, text);
  m_lastText = text;
  m_lastCol = col;
  m_lastRow = row;
  // The grid takes the focus, not the new edit, so the arrow keys move between cells until Space
  // or a typed character enters the edit.
  if (QWidget* control = GetSafeWidget())
    control->setFocus(Qt::MouseFocusReason);
  return swallowed;
}

void CTextEditGrid::OnSize() {
  if (m_editing == 0)
    return;
  Commit();
  CalcEditRect(m_editCol, m_editRow);
  OpenEditor(m_editCol, m_editRow);
}

void CTextEditGrid::OnScrolled() {
  if (m_editing == 0 || m_scrolling)
    return;
  const int top = std::max(GetTopRow(), GetFixedRows());
  const int v = std::max(1, VisibleRows());
  const int firstRow = TwoFixedRows() ? 1 : 0;
  int row = m_editRow;
  // With top row 5 and 9 rows shown, control rows 5 to 13 are in view, so the edit is held to data
  // rows 4 to 12.
  if (row + 1 < top)
    row = top - 1;
  else if (row + 1 > top + v - 1)
    row = top + v - 2;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires, when the grid has few or no data rows.
  row = std::clamp(row, firstRow, std::max(firstRow, GetDataRowCount() - 1));
  const QRect before = m_editRect;
  CalcEditRect(m_editCol, row);
  // Keeping the same edit saves its caret and undo history. After a scroll step closed it, m_edit
  // is null and it is opened again even if nothing moved.
  if (m_edit && row == m_editRow && m_editRect == before)
    return; // still in place
  m_editRow = row;
  OpenEditor(m_editCol, m_editRow);
}

bool CTextEditGrid::OnMouseWheel(int delta) {
  QScrollBar* bar = ScrollBar(false);
  if (bar == nullptr || bar->minimum() >= bar->maximum())
    return false;
  // A delta of -240 gives two steps down. A turn under 120 gives none but still counts as handled.
  const int n = std::abs(delta / 120);
  for (int i = 0; i < n; ++i) {
    bar->triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepAdd
                                 : QAbstractSlider::SliderSingleStepSub);
    // At the end of the range the bar's value does not change and valueChanged stays silent,
    // though actionTriggered has closed the edit. This call brings it back.
    OnScrolled();
  }
  return true;
}

void CTextEditGrid::WatchScrollBar() {
  QScrollBar* bar = ScrollBar(false);
  if (bar == nullptr)
    return;
  bar->installEventFilter(this);
  // Before the rows move the pending text goes into its cell and a stepping scroll closes the
  // edit; once they moved the edit comes back within the rows shown.
  connect(bar, &QAbstractSlider::actionTriggered, this, [this](int action) {
    if (m_scrolling)
      return;
    Commit();
    // Dragging the slider leaves the edit open where it is; the value changes are passed over
    // while the slider is down, and its release moves the edit.
    if (action != QAbstractSlider::SliderMove)
      DestroyEdit();
  });
  connect(bar, &QAbstractSlider::valueChanged, this, [this] {
    QScrollBar* b = ScrollBar(false);
    if (b != nullptr && !b->isSliderDown())
      OnScrolled();
  });
  connect(bar, &QAbstractSlider::sliderReleased, this, [this] { OnScrolled(); });
}

bool CTextEditGrid::eventFilter(QObject* watched, QEvent* e) {
  QWidget* control = GetSafeWidget();
  const bool isEdit = m_edit && watched == m_edit.data();
  const bool isBar = control != nullptr && qobject_cast<QScrollBar*>(watched) != nullptr;
  if (isBar)
    return e->type() == QEvent::Wheel &&
           OnMouseWheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
  if (watched != control && !isEdit)
    return CMyGrid::eventFilter(watched, e);
  switch (e->type()) {
  case QEvent::KeyPress: {
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && watched != focus)
      return false; // passed up from the focus widget: the table took it there
    return PreTranslateMessage(static_cast<QKeyEvent*>(e), focus ? focus : control);
  }
  case QEvent::Wheel:
    return OnMouseWheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
  case QEvent::Resize:
    // The filter runs before the control has handled its resize, so OnSize is queued to measure
    // the new layout.
    if (watched == control)
      QMetaObject::invokeMethod(
          this, [this] { OnSize(); }, Qt::QueuedConnection);
    return false;
  default:
    return isEdit ? false : CMyGrid::eventFilter(watched, e);
  }
}
