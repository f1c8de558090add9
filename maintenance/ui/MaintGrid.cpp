/*
 * Shows a grid definition in the grid control and lets the user edit its cells in place. Build
 * fills the control and creates a hidden choice box for each list cell; a text edit is made when a
 * text or number cell is entered. Control events and the mouse and key handlers lead to BeginEdit
 * and EndEdit, and accepted values go back into the definition's items. m_editRow and m_editCol
 * name the cell being edited, and m_active the editor shown, if there is one. RouteControlEvents
 * has to be called for the grid to follow the control's cell changes and scrolling.
 */
#include "maintenance/ui/MaintGrid.h"

#include "platform/component/ComponentHost.h"
#include "platform/qt/TextEdge.h"
#include "shell/UiBridge.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

namespace {

// The check pictures: created by the first grid of the process, released by the last.
int s_checkUsers = 0;
// Index 0 is the empty box, 1 the ticked one. They are not made as static objects because a
// QPixmap needs the running GUI application.
zb::PictureRef s_checkPictures[2];

zb::PictureRef MakeCheckPicture(bool ticked) {
  QPixmap pixmap(11, 11);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(0, 0, 10, 10);
  if (ticked) {
    p.setPen(QPen(Qt::black, 1));
    // The tick is drawn twice, one pixel apart, to make it two pixels thick.
    for (int dy = 0; dy < 2; ++dy) {
      p.drawLine(2, 4 + dy, 4, 6 + dy);
      p.drawLine(4, 6 + dy, 8, 2 + dy);
    }
  }
  // Painting has to end before the pixmap is copied into the picture.
  p.end();
  return std::make_shared<zb::PixmapPicture>(pixmap);
}

// Digits that max has when written with format ("%x" or "%d").
int DigitsOf(const char* format, int max) {
  // snprintf returns the length written: a max of 255 gives 2 with "%x" and 3 with "%d".
  char text[24];
  return std::snprintf(text, sizeof text, format, max);
}

} // namespace

// --- the text edit
// --------------------------------------------------------------------------------

void CMaintGridEdit::Begin(CMaintGrid* grid) {
  m_grid = grid;
  QRect rect;
  grid->GetCellRect(rect);
  setGeometry(rect);
  setFont(grid->CellFont());
  setText(zb::toQString(grid->GetText()));
  // With everything selected, the first character typed replaces the old value; IsCharAllowed lets
  // it through even when the field is full.
  selectAll();
  show();
  setFocus(Qt::OtherFocusReason);
  repaint();
}

int CMaintGridEdit::IsCharAllowed(unsigned ch) {
  CGridDefinition* def = m_grid ? m_grid->Definition() : nullptr;
  const CGridItem* item = def ? def->GetItemAt(m_grid->EditRow(), m_grid->EditCol()) : nullptr;
  if (item == nullptr)
    return 1;
  const bool digit = ch >= '0' && ch <= '9';
  const bool hexLetter = (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
  switch (item->type) {
  case GRID_HEX:
  case GRID_DECIMAL: {
    // Control characters such as Backspace pass, or the field could not be corrected.
    if (ch < 0x20)
      return 1;
    if (!digit && !(item->type == GRID_HEX && hexLetter))
      return 0;
    // The length limit comes from the item's maximum: with a decimal max of 99 a third digit is
    // refused. 150 would already be too long, while the range itself is checked in CommitEdit.
    const int digits = DigitsOf(item->type == GRID_HEX ? "%x" : "%d", item->max);
    return hasSelectedText() || static_cast<int>(text().size()) < digits ? 1 : 0;
  }
  case GRID_ENTRY:
    return def->IsEntryCharAllowed(*item, ch) ? 1 : 0;
  default:
    return 0;
  }
}

void CMaintGridEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept(); // handled on release; the dialog's default button stays out of it
    return;
  }
  const std::string typed = zb::fromQString(e->text());
  // Keys that give no text, such as the arrows, are not checked.
  if (typed.size() == 1 && !IsCharAllowed(static_cast<unsigned char>(typed[0]))) {
    UiBridge().Beep();
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void CMaintGridEdit::keyReleaseEvent(QKeyEvent* e) {
  CMaintGrid* grid = m_grid;
  if (grid != nullptr && !e->isAutoRepeat()) {
    const CGridDefinition* def = grid->Definition();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // Enter stores the value and opens the same cell again, with the text as stored.
      grid->EndEdit(0);
      grid->BeginEdit(grid->EditRow(), grid->EditCol(), 0);
    } else if (def != nullptr && def->ColumnCount() > 2) {
      // At the outer columns, Right and Left carry the edit on to the neighbouring row. Elsewhere
      // they just move the cursor in the field.
      if (e->key() == Qt::Key_Right && grid->EditCol() == grid->GetCols() - 1)
        grid->EndEdit(1);
      else if (e->key() == Qt::Key_Left && grid->EditCol() == 1)
        grid->EndEdit(-1);
    }
  }
  QLineEdit::keyReleaseEvent(e);
}

// Leaving the field by any route stores its text. When EndEdit itself caused the loss of focus,
// m_active is already null and this second call returns at once.
void CMaintGridEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (m_grid)
    m_grid->EndEdit(0);
}

// --- the choice box
// -------------------------------------------------------------------------------

void CMaintGridCombo::Show(CMaintGrid* grid, bool dropDown) {
  m_grid = grid;
  QRect rect;
  grid->GetCellRect(rect);
  // The list drops down by itself below the field; the field covers the cell.
  setGeometry(rect);
  show();
  raise();
  if (dropDown)
    showPopup();
  setFocus(Qt::OtherFocusReason);
  repaint();
}

void CMaintGridCombo::keyReleaseEvent(QKeyEvent* e) {
  // While the list is open, Space is left to the list.
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && !view()->isVisible())
    showPopup();
  QComboBox::keyReleaseEvent(e);
}

// --- the grid
// ---------------------------------------------------------------------------------------

CMaintGrid::CMaintGrid() {
  if (s_checkUsers++ == 0) {
    s_checkPictures[0] = MakeCheckPicture(false);
    s_checkPictures[1] = MakeCheckPicture(true);
  }
}

CMaintGrid::~CMaintGrid() {
  DestroyEditors();
  // The control must let go of the sink before the member that owns it is destroyed.
  if (m_sink && GetControl() && GetSafeWidget())
    GetControl()->Unadvise(m_sinkCookie);
  if (--s_checkUsers == 0) {
    s_checkPictures[0].reset();
    s_checkPictures[1].reset();
  }
}

zb::PictureRef CMaintGrid::CheckPicture(int value) {
  // Only 1 is ticked; any other value shows the empty box.
  return s_checkPictures[value == 1 ? 1 : 0];
}

void CMaintGrid::RouteControlEvents() {
  zb::IComponent* control = GetControl();
  if (control == nullptr)
    return;
  // A repeated call replaces the old sink. It is unadvised first, because the assignment below
  // frees it.
  if (m_sink)
    control->Unadvise(m_sinkCookie);
  m_sink = std::make_unique<zb::FunctionEventSink>(
      [this](int32_t dispid, const std::vector<zb::Variant>&) {
        if (dispid == 72)
          OnLeaveCell();
        else if (dispid == 73)
          OnScroll();
        else if (dispid == 70)
          OnCellChanged();
      });
  m_sinkCookie = control->Advise(m_sink.get());
}

CMaintGridCombo* CMaintGrid::ComboAt(int row, int col) const {
  auto it = m_combos.find({row, col});
  return it == m_combos.end() ? nullptr : it->second.data();
}

// Keeps a pointer to def and writes edits into it, so def must outlive its use by the grid. Row 0
// holds the column captions and column 0 the row captions; the item at column k is items[k - 1].
void CMaintGrid::Build(CGridDefinition* def) {
  QWidget* window = GetSafeWidget();
  if (window == nullptr || def == nullptr)
    return;
  // While this is set, CommitEdit stores nothing.
  m_building = 1;
  DestroyEditors();
  Clear();
  if (!m_fontMade) {
    m_font = CreateCellFont();
    m_font.setFixedPitch(true);
    m_font.setStyleHint(QFont::TypeWriter);
    m_fontMade = true;
    window->setFont(m_font);
  }
  const int cols = def->ColumnCount();
  const int rows = def->RowCount();
  if (cols < 2 || rows < 1)
    return;
  SetCols(cols);
  SetRows(rows + 1);
  // The control measures in twips, 1440 to the inch. At 96 pixels an inch a pixel is 15 twips, so
  // a column of width 80 becomes 1200.
  const int tx = 1440 / ResolutionX();
  const int rowTwips = 1440 / ResolutionY() * kRowHeightPixels;
  SetRowHeight(0, rowTwips);
  for (int c = 0; c < cols; ++c) {
    const CGridColumn& column = def->Columns()[static_cast<size_t>(c)];
    SetTextMatrix(0, c, column.caption);
    SetColWidth(c, column.width * tx);
    SetColAlignment(c, 0);
    SetFixedAlignment(c, 1);
  }
  for (int r = 1; r <= rows; ++r) {
    CGridRow* row = def->GetRowAt(r);
    SetTextMatrix(r, 0, row->caption);
    SetRowHeight(r, rowTwips);
    for (int k = 1; k <= static_cast<int>(row->items.size()); ++k) {
      const CGridItem& item = row->items[static_cast<size_t>(k - 1)];
      if (item.type == GRID_CHECK) {
        // The control puts a picture into its current cell, so the cell is made current first.
        SetCol(k);
        SetRow(r);
        SetCellPictureAlignment(4);
        SetRefCellPicture(CheckPicture(item.value));
      } else if (item.type == GRID_LIST) {
        auto* box = new CMaintGridCombo(window);
        box->setObjectName(QStringLiteral("502"));
        box->hide();
        box->setGeometry(0, 0, 10, 10);
        box->setFont(m_font);
        // A value that matches none of the choices leaves the box without a selection. If several
        // choices have the same value, the last one is selected.
        int selected = -1;
        for (size_t i = 0; i < item.choices.size(); ++i) {
          box->addItem(zb::toQString(item.choices[i].text), item.choices[i].value);
          if (item.choices[i].value == item.value)
            selected = static_cast<int>(i);
        }
        box->setCurrentIndex(selected);
        QObject::connect(box, &QComboBox::activated, this,
                         [this, box](int index) { ChoiceMade(box, index); });
        m_combos[{r, k}] = box;
      }
      if (k < cols)
        SetTextMatrix(r, k, GridCellText(item));
    }
  }
  // Set after the filling: until here m_def was null, so OnCellChanged ignored the cell moves made
  // for the pictures.
  m_def = def;
  // The first parameter cell of the first row: column 3 where the grid has it, else the last.
  // Placing the check pictures above made each row current in turn and scrolled the last one
  // into view: the list opens again on its first row.
  SetCol(cols > 3 ? 3 : cols - 1);
  SetRow(1);
  SetTopRow(1);
  m_building = 0;
  window->setFocus(Qt::OtherFocusReason);
}

void CMaintGrid::ShowCheck(int value) {
  SetCellPictureAlignment(4);
  SetRefCellPicture(CheckPicture(value));
}

// Opens the editor that suits the cell. byUser is 1 for a deliberate act (Space, double click, a
// click on the current cell) and 0 when the cell was merely reached or is reopened. Check and
// action cells respond to 1 alone; a list drops down with 1 and shows just its field with 0. The
// position is recorded even if the cell is then refused as hidden or fixed.
void CMaintGrid::BeginEdit(int row, int col, int byUser) {
  m_active = nullptr;
  m_editRow = row;
  m_editCol = col;
  if (m_def == nullptr || row < 1 || col < 1 || !GetColIsVisible(col) || !GetRowIsVisible(row))
    return;
  CGridItem* item = m_def->GetItemAt(row, col);
  if (item == nullptr)
    return;
  switch (item->type) {
  case GRID_ENTRY:
  case GRID_DECIMAL:
  case GRID_HEX:
    if (m_edit) {
      m_edit->hide();
      m_edit->deleteLater();
    }
    m_edit = new CMaintGridEdit(GetSafeWidget());
    m_edit->setObjectName(QStringLiteral("501"));
    m_active = m_edit;
    m_edit->Begin(this);
    break;
  case GRID_LIST:
    if (CMaintGridCombo* box = ComboAt(row, col)) {
      m_active = box;
      box->Show(this, byUser != 0);
    }
    break;
  case GRID_CHECK:
    if (byUser) {
      // Flips the lowest bit and clears the others: 0 becomes 1 and 1 becomes 0.
      item->value = ~item->value & 1;
      ShowCheck(item->value);
    }
    break;
  case GRID_ACTION:
    if (byUser) {
      // Text and value go by reference, so an override changes the item directly and the cell then
      // shows the new text.
      OnCustomCell(m_def->GetRowAt(row)->id, item->id, item->text, item->value);
      SetText(item->text);
    }
    break;
  default:
    break;
  }
}

// Closes the editor and stores a text edit. A direction of 1 or -1 then moves one cell on or back,
// wrapping between rows: in a grid of 4 columns, 1 at row 2, column 3 leads to row 3, column 1.
void CMaintGrid::EndEdit(int direction) {
  QPointer<QWidget> editor = m_active;
  if (!editor)
    return;
  // Forgotten first: hiding the edit takes its focus, which would close it a second time.
  m_active = nullptr;
  // Focus goes to the grid only if the editor still had it; if the user has gone to another
  // control, it stays there.
  const bool hadFocus = editor->hasFocus();
  editor->hide();
  if (hadFocus && GetSafeWidget())
    GetSafeWidget()->setFocus(Qt::OtherFocusReason);
  if (editor != m_edit.data())
    return; // a choice box: its value was stored when the choice was made
  const int ok = CommitEdit();
  // Deleted later, not now: the call may come from the edit's own key or focus handler, which
  // still has to return.
  m_edit->deleteLater();
  m_edit = nullptr;
  if (!ok || direction == 0)
    return;
  const int cols = GetCols();
  const int rows = GetRows();
  int r = m_editRow;
  int c = m_editCol;
  if (direction > 0) {
    if (c + 1 < cols)
      ++c;
    else if (r < rows - 1) {
      ++r;
      c = 1;
    }
  } else {
    if (c > 1)
      --c;
    else if (r > 1) {
      --r;
      c = cols - 1;
    }
  }
  // At the first or last cell there is nowhere to go, so the same cell is opened again.
  if (r == m_editRow && c == m_editCol) {
    BeginEdit(r, c, 0);
  } else {
    SetRow(r);
    SetCol(c);
  }
}

// Returns 1 also for a number out of range: the item and the cell keep their old value, and a move
// to the next cell still goes ahead. 0 means that there was nothing to store into, and EndEdit
// then stays put.
int CMaintGrid::CommitEdit() {
  if (m_building || m_def == nullptr)
    return 1;
  CGridItem* item = m_def->GetItemAt(m_editRow, m_editCol);
  if (item == nullptr || !m_edit)
    return 0;
  std::string text = zb::fromQString(m_edit->text());
  switch (item->type) {
  case GRID_ENTRY:
    // A negative max means no length limit.
    if (item->max >= 0 && static_cast<int>(text.size()) > item->max)
      text.resize(static_cast<size_t>(item->max));
    item->text = text;
    SetText(text);
    return 1;
  case GRID_DECIMAL: {
    // An empty field reads as 0, which is stored only when the range includes 0.
    const int v = std::atoi(text.c_str());
    if (v >= item->min && v <= item->max) {
      item->value = v;
      item->text = GridCellText(*item);
      SetText(item->text);
    }
    return 1;
  }
  case GRID_HEX: {
    int v = 0;
    if (ParseHex(text, v) && v >= item->min && v <= item->max) {
      item->value = v;
      item->text = GridCellText(*item);
      SetText(item->text);
    }
    return 1;
  }
  default:
    return 0;
  }
}

void CMaintGrid::ChoiceMade(CMaintGridCombo* box, int index) {
  CGridItem* item = m_def ? m_def->GetItemAt(m_editRow, m_editCol) : nullptr;
  // The box must belong to the cell being edited, or its choice would be stored in another item.
  if (item == nullptr || ComboAt(m_editRow, m_editCol) != box)
    return;
  if (index >= 0 && index < static_cast<int>(item->choices.size())) {
    item->value = item->choices[static_cast<size_t>(index)].value;
    item->text = item->choices[static_cast<size_t>(index)].text;
  } else {
    item->value = -1;
    item->text.clear();
  }
  item->text = zb::fromQString(box->currentText());
  SetText(item->text);
  // Shows the box again without its list.
  BeginEdit(m_editRow, m_editCol, 0);
}

void CMaintGrid::OnLeaveCell() {
  EndEdit(0);
  // Holds until OnCellChanged: a scroll between leaving one cell and reaching the next must not
  // reopen an editor on the old cell.
  m_leaving = 1;
}

// The editor is a separate widget over the grid, so it is closed and placed anew. If the cell has
// scrolled out of view, BeginEdit leaves it closed.
void CMaintGrid::OnScroll() {
  EndEdit(0);
  if (!m_leaving)
    BeginEdit(GetRow(), GetCol(), 0);
}

// A mouse click that moves to a check cell also toggles it; reaching the cell by keyboard does
// not. List cells reached either way open without dropping down.
void CMaintGrid::OnCellChanged() {
  if (m_def == nullptr)
    return;
  const int row = GetRow();
  const int col = GetCol();
  if (const CGridItem* item = m_def->GetItemAt(row, col))
    BeginEdit(row, col, m_movedByMouse && item->type == GRID_CHECK ? 1 : 0);
  m_movedByMouse = 0;
  m_leaving = 0;
}

// Adds the fixed column 0 and the scrolled columns before the current one. At 96 pixels an inch,
// with column 0 at 1200 twips, column 1 at 900 and left column 1, column 2 starts at 2100 twips:
// 140 pixels, plus 3, less 1, gives 142. Row 1's height counts for every row, header included,
// which holds because Build sets them all alike.
void CMaintGrid::GetCellRect(QRect& rect) {
  QWidget* window = GetSafeWidget();
  rect = window ? QRect(QPoint(0, 0), window->size()) : QRect();
  const double px = ResolutionX() / 1440.0;
  const double py = ResolutionY() / 1440.0;
  const int col = GetCol();
  int64_t x = GetColWidth(0);
  for (int c = GetLeftCol(); c < col; ++c)
    x += GetColWidth(c);
  const int rowHeight = GetRowHeight(1);
  const int left = rect.left() + static_cast<int>(static_cast<double>(x) * px + 3);
  const int top = rect.top() + static_cast<int>((GetRow() - GetTopRow() + 1) * rowHeight * py + 3);
  const int width = static_cast<int>(GetColWidth(col) * px);
  const int height = static_cast<int>(rowHeight * py);
  rect = QRect(left - 1, top - 1, width, height);
}

void CMaintGrid::OnCustomCell(int, int, std::string&, int&) {}

void CMaintGrid::DestroyEditors() {
  if (m_edit) {
    QPointer<CMaintGridEdit> edit = m_edit;
    // Cleared before the delete, so an EndEdit set off by it finds no active editor. Text still
    // being typed is dropped, not stored.
    m_edit = nullptr;
    m_active = nullptr;
    delete edit.data();
  }
  for (auto& [cell, box] : m_combos)
    delete box.data();
  m_combos.clear();
  m_active = nullptr;
  m_def = nullptr;
}

bool CMaintGrid::eventFilter(QObject* watched, QEvent* e) {
  if (watched == GetSafeWidget()) {
    switch (e->type()) {
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        BeginEdit(GetRow(), GetCol(), 1);
        // The double click is consumed here, while Space below also goes on to the control.
        return true;
      }
      break;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space)
        BeginEdit(GetRow(), GetCol(), 1);
      break;
    case QEvent::Resize:
      // After the control has laid itself out, the shown editor moves to its cell's new place.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (m_active) {
              EndEdit(0);
              BeginEdit(GetRow(), GetCol(), 0);
            }
          },
          Qt::QueuedConnection);
      break;
    default:
      break;
    }
  }
  return CMyGrid::eventFilter(watched, e);
}

// A first click on a cell just moves there; a click on the cell already current acts on it and is
// consumed. If an editor has the focus, the click is left to the normal handling.
bool CMaintGrid::OnLButtonDown(QMouseEvent* e) {
  if (e->modifiers() != Qt::NoModifier || e->buttons() != Qt::LeftButton)
    return false;
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && GetMouseRow() == GetRow() && GetMouseCol() == GetCol()) {
    if (focus != GetSafeWidget())
      return false;
    BeginEdit(GetRow(), GetCol(), 1);
    return true;
  }
  m_movedByMouse = 1;
  return false;
}

bool CMaintGrid::OnLButtonUp(QMouseEvent*) {
  // Clears the mark when the click changed no cell, so a later move by keyboard is not taken for a
  // click.
  m_movedByMouse = 0;
  return false;
}
