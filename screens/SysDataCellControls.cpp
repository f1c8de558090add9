// The in-place list, push button and check box of the system-data grid.

#include "screens/SysDataCellEdit.h"

#include "platform/qt/TextEdge.h"
#include "screens/MyGrid.h"
#include "screens/SysDataGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>

namespace {

// Qt reports the main Enter key and the keypad's as two different keys.
bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void PaintLightGreen(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QColor(0xE0, 0xFF, 0xE0));
  p.setColor(QPalette::Button, QColor(0xE0, 0xFF, 0xE0));
  p.setColor(QPalette::Text, Qt::black);
  w->setPalette(p);
}

} // namespace

// rect covers the closed field and the dropped list together, in the grid widget's coordinates;
// selectionHeight is the field alone. A rect 200 high with a selectionHeight of 20 shows up to 10
// entries at once. The lower limit of 1 keeps the division valid.
CSysDataCellCombo::CSysDataCellCombo(CSysDataGrid* grid, const QRect& rect, bool editable,
                                     int selectionHeight)
    : QComboBox(grid ? grid->GetSafeWidget() : nullptr), m_grid(grid) {
  setObjectName(QString::number(ID_CELL_COMBO));
  setFont(CreateCellFont());
  setEditable(editable);
  PaintLightGreen(this);
  const int height = std::max(1, selectionHeight);
  setGeometry(rect.left(), rect.top(), rect.width(), height);
  setMaxVisibleItems(std::max(1, rect.height() / height));
  if (grid) {
    // A choice the user made (in the list or by key) reaches the grid as a selection change;
    // typing in the edit field as an edit-field update.
    connect(this, &QComboBox::activated, this, [grid](int) { grid->OnComboSelChange(); });
    if (QLineEdit* field = lineEdit())
      connect(field, &QLineEdit::textEdited, this, [grid] { grid->OnComboEditUpdate(); });
  }
  hide();
}

// Stops at both ends instead of wrapping: with three entries, Down at index 2 returns 0. With
// nothing selected (-1), Right and Down pick the first entry and Left and Up do nothing.
int CSysDataCellCombo::OnMoveKey(int key) {
  const int current = currentIndex();
  int next = current;
  switch (key) {
  case CELL_VK_LEFT:
  case CELL_VK_UP:
    if (current > 0)
      next = current - 1;
    break;
  case CELL_VK_RIGHT:
  case CELL_VK_DOWN:
    if (current < 0)
      next = count() > 0 ? 0 : -1;
    else if (current < count() - 1)
      next = current + 1;
    break;
  default:
    break;
  }
  if (next == current)
    return 0;
  // This does not emit activated, which Qt keeps for choices by the user, so the grid's
  // OnComboSelChange is not called; the caller learns of the move from the return value.
  setCurrentIndex(next);
  return 1;
}

void CSysDataCellCombo::OnKeyUp(int key) {
  if (key != CELL_VK_RETURN || !m_grid)
    return;
  m_enterPressed = 1;
  hidePopup();
  m_grid->DestroyEditor(m_grid->m_combo);
  m_grid->SetTimer(TIMER_COMBOCLOSED, 50);
}

void CSysDataCellCombo::keyPressEvent(QKeyEvent* e) {
  // Raised before the base class handles the key, so handlers that run during the press already
  // see it.
  if (IsEnter(e->key()) && hasFocus())
    m_enterPressed = 1;
  QComboBox::keyPressEvent(e);
}

void CSysDataCellCombo::keyReleaseEvent(QKeyEvent* e) {
  // Only Enter means something when released; nothing else gets any processing.
  if (IsEnter(e->key()))
    OnKeyUp(CELL_VK_RETURN);
}

void CSysDataCellCombo::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && m_grid)
    m_grid->ShowDescription();
  QComboBox::mousePressEvent(e);
}

CSysDataCellButton::CSysDataCellButton(CSysDataGrid* grid, const QRect& rect,
                                       const std::string& caption)
    : QPushButton(zb::toQString(caption), grid ? grid->GetSafeWidget() : nullptr) {
  setObjectName(QString::number(ID_CELL_BUTTON));
  setFont(CreateCellFont());
  // Without this, Enter in a dialog could press the button by itself.
  setAutoDefault(false);
  setGeometry(rect);
  if (grid)
    connect(this, &QPushButton::clicked, this, [grid] { grid->OnCellButton(); });
  hide();
  // Qt remembers a focus request on a hidden widget and grants it when the widget is shown.
  setFocus(Qt::OtherFocusReason);
}

CSysDataCellCheck::CSysDataCellCheck(CSysDataGrid* grid, const QRect& rect,
                                     const std::string& caption, bool checked)
    : QCheckBox(zb::toQString(caption), grid ? grid->GetSafeWidget() : nullptr), m_grid(grid) {
  setObjectName(QString::number(ID_CELL_CHECK));
  setGeometry(rect);
  // Sets the initial state without a report to the grid: clicked is emitted for the user's clicks,
  // not for setChecked.
  setChecked(checked);
  if (grid)
    connect(this, &QCheckBox::clicked, this, [grid] { grid->OnCheckClicked(); });
  hide();
  setFocus(Qt::OtherFocusReason);
}

void CSysDataCellCheck::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && m_grid)
    m_grid->ShowDescription();
  QCheckBox::mousePressEvent(e);
}
