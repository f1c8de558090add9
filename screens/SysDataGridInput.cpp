// The system-data grid between the user and its in-place editors: the left button, the key
// table, scrolling, the mouse wheel, size changes and the grid's timers. Before the cursor
// moves the open edit must end; a refused value swallows the input and keeps the user in the
// cell.

#include "screens/SysDataGrid.h"

#include "platform/qt/TextEdge.h"
#include "screens/ColumnFuncGrid.h"
#include "screens/model/ScreenItem.h"
#include "shell/UiBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

enum class KeyFocus { Grid, Edit, Combo, Button, Check, Other };

bool Within(const QWidget* editor, const QWidget* w) {
  return editor && w && (editor == w || editor->isAncestorOf(w));
}

} // namespace

// ---- left button --------------------------------------------------------------------------------

bool CSysDataGrid::OnLButtonDown(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  QSize used;
  GetScrolledSizePixels(used);
  if (p.x() >= used.width() || p.y() >= used.height())
    return true; // below or right of the cells: nothing at all
  if (p.y() < GetRowHeightPixels(0) + 2) {
    SnapshotColumnWidths(0);
    return CMyGrid::OnLButtonDown(e);
  }
  if (p.x() <= GetColWidthPixels(0))
    return true; // the row captions
  if (QWidget* control = GetSafeWidget())
    control->setFocus(Qt::MouseFocusReason);
  if (m_edit && m_edit->CheckText() != 0) {
    RefuseInput(true);
    return true;
  }
  if (OnEndEdit(1, 0) == 0) {
    RefuseInput(true);
    return true;
  }
  if (!m_colFunc)
    return true;
  CColumnFunc& f = *m_colFunc;
  m_cursorPoint = p;
  if (!m_edit && !m_combo)
    f.TrackCursor(m_cursorPoint);
  ShowOpenEditor();
  if (m_check) {
    // A click on a check cell toggles its box and stores the new value at once.
    m_check->setChecked(!m_check->isChecked());
    f.ApplyCheckState();
    OnEndEdit(0, 0);
  }
  if (CScreenItem* item = CurrentItem(); item && item->IsCheckItem())
    f.m_celltext.assign(1, f.IsCellUnchecked(f.m_currow + 1, f.m_curcol) ? '0' : '1');
  m_textBeforeEdit = f.m_celltext;
  ShowDescription();
  return true;
}

void CSysDataGrid::RefuseInput(bool beep) {
  if (m_edit)
    m_edit->selectAll(); // the caret goes to the end, in view
  if (beep)
    UiBridge().Beep();
}

// ---- keys ---------------------------------------------------------------------------------------

bool CSysDataGrid::PreTranslateMessage(QKeyEvent* e, QWidget* focus) {
  QWidget* control = GetSafeWidget();
  KeyFocus where = KeyFocus::Other;
  if (focus && focus == control)
    where = KeyFocus::Grid;
  else if (Within(m_edit, focus))
    where = KeyFocus::Edit;
  else if (Within(m_combo, focus))
    where = KeyFocus::Combo;
  else if (Within(m_button, focus))
    where = KeyFocus::Button;
  else if (Within(m_check, focus))
    where = KeyFocus::Check;
  const bool gridLike =
      where == KeyFocus::Grid || where == KeyFocus::Button || where == KeyFocus::Check;
  const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  const int key = e->key();

  auto postToCombo = [this](int vk) {
    QMetaObject::invokeMethod(
        m_combo.data(),
        [this, combo = m_combo.data(), vk] {
          // A choice moved by key is a choice like one made in the list.
          if (combo->OnMoveKey(vk) && combo == m_combo.data())
            OnComboSelChange();
        },
        Qt::QueuedConnection);
  };
  auto currentOptions = [this] {
    CScreenItem* item = CurrentItem();
    return item ? static_cast<uint32_t>(item->GetOptions()) : 0u;
  };

  switch (key) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab: {
    if (where == KeyFocus::Edit) {
      if (OnEndEdit(1, 0) == 0)
        return true;
    } else if (!gridLike) {
      return true;
    }
    if (!m_colFunc)
      return false;
    const CColumnFunc& f = *m_colFunc;
    if (key == Qt::Key_Backtab || shift) {
      if (f.m_currow == 0 && f.m_curcol == 1)
        return false;
      OnKeyDown(KEY_PREVCELL);
    } else {
      if (f.m_currow == f.m_rows - 1 && f.m_curcol == f.m_cols - 1)
        return false;
      OnKeyDown(KEY_NEXTCELL);
    }
    return true;
  }
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (where == KeyFocus::Combo) {
      // Enter held in the list: its value (typed text of an editable list too) is stored and
      // the grid takes the focus; the list stays open.
      m_combo->m_enterPressed = 1;
      postToCombo(CELL_VK_RETURN);
      PostEndEdit();
      if (control)
        control->setFocus(Qt::OtherFocusReason);
      return true;
    }
    if (where == KeyFocus::Edit) {
      if (m_colFunc && m_colFunc->m_curcol > 0)
        SetCellText(m_colFunc->m_currow, m_colFunc->m_curcol, zb::fromQString(m_edit->text()));
      if (m_edit->CheckText() == 0) {
        // Stored at once; the editor reopens on the same cell (on the stored value after a
        // refusal).
        OnEndEdit(1, 0);
        if (m_colFunc)
          m_colFunc->TrackCursor(m_cursorPoint);
        if (m_edit)
          m_edit->show();
      } else {
        RefuseInput(true);
        m_skipEnter = 1;
      }
      return true;
    }
    if (where == KeyFocus::Button) {
      OnCellButton();
      return false;
    }
    return true;
  case Qt::Key_Shift:
    return where == KeyFocus::Grid;
  case Qt::Key_Space:
    if (m_check) {
      if (m_colFunc)
        m_colFunc->ApplyCheckState();
      return false;
    }
    if (where == KeyFocus::Grid) {
      OnKeyDown(CELL_VK_SPACE);
      return true;
    }
    return false;
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
    PostScroll(key == Qt::Key_PageUp ? SCROLL_PAGEUP : SCROLL_PAGEDOWN);
    return true;
  case Qt::Key_Home:
  case Qt::Key_End:
    UiBridge().Beep();
    return true;
  case Qt::Key_Left:
  case Qt::Key_Right: {
    const int vk = key == Qt::Key_Left ? CELL_VK_LEFT : CELL_VK_RIGHT;
    if (m_combo && where != KeyFocus::Grid && (currentOptions() & OPT_EDITABLE_DROPDOWN)) {
      postToCombo(vk);
    } else if (gridLike) {
      OnKeyDown(vk);
    } else if (where == KeyFocus::Edit) {
      QMetaObject::invokeMethod(
          m_edit.data(), [edit = m_edit.data(), vk, shift] { edit->OnMoveKey(vk, shift); },
          Qt::QueuedConnection);
    }
    return true;
  }
  case Qt::Key_Up:
  case Qt::Key_Down: {
    const int vk = key == Qt::Key_Up ? CELL_VK_UP : CELL_VK_DOWN;
    if (gridLike) {
      OnKeyDown(vk);
    } else if (where == KeyFocus::Edit) {
      if (m_edit->CheckText() == 0) {
        if (OnEndEdit(1, 0) != 0)
          OnKeyDown(vk);
      } else {
        RefuseInput(true);
        m_skipEnter = 1;
      }
    } else if (m_combo) {
      postToCombo(vk);
    }
    return true;
  }
  case Qt::Key_Delete:
    if (where != KeyFocus::Grid)
      return false;
    UiBridge().Beep();
    return true;
  default:
    break;
  }
  if (!m_edit || where == KeyFocus::Edit || m_forwardingKey)
    return false;
  // Typing while the edit is open goes into the edit, which takes the focus. A key the edit
  // does not take comes back up through the grid: it is not handed over again.
  QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(),
                 static_cast<ushort>(e->count()));
  m_edit->setFocus(Qt::OtherFocusReason);
  m_forwardingKey = true;
  QCoreApplication::sendEvent(m_edit.data(), &copy);
  m_forwardingKey = false;
  return true;
}

void CSysDataGrid::OnKeyDown(int key) {
  if (key == CELL_VK_SPACE) {
    if (m_edit) {
      m_edit->setFocus(Qt::OtherFocusReason);
      m_edit->selectAll();
      return;
    }
    if (m_combo) {
      CScreenItem* item = CurrentItem();
      if (item && (item->GetOptions() & OPT_EDITABLE_DROPDOWN) && m_combo->lineEdit())
        m_combo->lineEdit()->selectAll();
      else
        m_combo->showPopup();
      m_combo->setFocus(Qt::OtherFocusReason);
      return;
    }
    if (m_button) {
      OnCellButton();
      return;
    }
  }
  if (OnEndEdit(1, 0) == 0) {
    RefuseInput(true);
    return;
  }
  if (!m_colFunc)
    return;
  m_colFunc->MoveByKey(key);
  ShowOpenEditor();
  m_textBeforeEdit = m_colFunc->m_celltext;
  ShowDescription();
}

// ---- scrolling ----------------------------------------------------------------------------------

bool CSysDataGrid::OnVScroll(int code, int pos) {
  return ScrollTo(false, code, pos, true);
}

bool CSysDataGrid::OnHScroll(int code, int pos) {
  return ScrollTo(true, code, pos, true);
}

bool CSysDataGrid::ScrollTo(bool horizontal, int code, int pos, bool base) {
  const int first = GetScrollPos(false) - 1; // the first visible data row
  if (OnEndEdit(1, 0) == 0) {
    RefuseInput(code == SCROLL_END);
    return false;
  }
  if (m_colFunc && code == SCROLL_END) {
    CColumnFunc& f = *m_colFunc;
    const QRect client = ClientRect();
    if (!horizontal) {
      if (m_cursorPoint.x() == 0)
        m_cursorPoint.setX(BoundPixels(int64_t(GetColWidthPixels(0)) + GetColWidthPixels(1) / 2));
      // The current row stays current while visible; else the first or last visible row.
      const int64_t h0 = GetRowHeightPixels(0), h1 = std::max(1, GetRowHeightPixels(1));
      const int bottom = client.height(), r = f.m_currow;
      int64_t y = h0 + (r - first) * h1 + h1 / 2;
      if (r <= first)
        y = h0 + h1 / 2;
      else if (h0 + (r - first) * h1 >= bottom)
        y = (bottom / h1) * h1 - h1 / 2;
      m_cursorPoint.setY(BoundPixels(y));
    } else {
      // The current column's visible part; scrolled-off columns count nothing.
      const int cols = GetCols(), fixed = GetFixedCols(), s = GetScrollPos(true);
      std::vector<int> width(std::max(cols, f.m_curcol + 1), 0);
      for (int c = 0; c < cols; ++c)
        width[c] = GetColWidthPixels(c);
      int64_t left = width.empty() ? 0 : width[0];
      int j = 1;
      for (; j < f.m_curcol; ++j) {
        if (left + width[j] > f.m_rowrect.right)
          break;
        if (j < fixed || j >= s)
          left += width[j];
      }
      const int w = j < static_cast<int>(width.size()) ? width[j] : 0;
      m_cursorPoint.setX(BoundPixels(left + w <= client.right() ? left + 1 : left - 1));
    }
    f.TrackCursor(m_cursorPoint);
    ShowOpenEditor();
    ShowOwnDescription();
  } else if (m_colFunc && !horizontal && m_cursorPoint.x() == 0) {
    m_cursorPoint.setX(BoundPixels(int64_t(GetColWidthPixels(0)) + GetColWidthPixels(1) / 2));
  }
  if (base)
    BaseScroll(horizontal, code, pos);
  if (horizontal && code >= SCROLL_LINEUP && code <= SCROLL_THUMBPOSITION)
    SyncHeaderWidths();
  return true;
}

void CSysDataGrid::BaseScroll(bool horizontal, int code, int pos) {
  QScrollBar* bar = ScrollBar(horizontal);
  if (!bar)
    return;
  m_inBaseScroll = true;
  switch (code) {
  case SCROLL_LINEUP:
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    break;
  case SCROLL_LINEDOWN:
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    break;
  case SCROLL_PAGEUP:
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    break;
  case SCROLL_PAGEDOWN:
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    break;
  case SCROLL_THUMBPOSITION:
  case SCROLL_THUMBTRACK:
    bar->setSliderPosition(pos);
    bar->triggerAction(QAbstractSlider::SliderMove);
    break;
  case SCROLL_TOP:
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    break;
  case SCROLL_BOTTOM:
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    break;
  case SCROLL_END: {
    // The control ends a scroll when the button leaves its bar.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
    break;
  }
  default:
    break;
  }
  m_inBaseScroll = false;
}

void CSysDataGrid::PostScroll(int code) {
  QMetaObject::invokeMethod(
      this, [this, code] { OnVScroll(code, 0); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(
      this, [this] { OnVScroll(SCROLL_END, 0); }, Qt::QueuedConnection);
}

bool CSysDataGrid::OnMouseWheel(int delta) {
  QScrollBar* bar = ScrollBar(false);
  if (!bar || bar->minimum() >= bar->maximum())
    return false;
  const int n = std::abs(delta / 120);
  for (int i = 0; i < n; ++i)
    PostScroll(delta < 0 ? SCROLL_LINEDOWN : SCROLL_LINEUP);
  return true;
}

void CSysDataGrid::WatchScrollBars() {
  for (bool horizontal : {false, true})
    if (QScrollBar* bar = ScrollBar(horizontal))
      bar->installEventFilter(this);
}

// ---- size and timers ----------------------------------------------------------------------------

void CSysDataGrid::ShowOwnDescription() {
  QWidget* w = GetSafeWidget();
  const QWidget* focus = QApplication::focusWidget();
  if (!m_sharedDescription ||
      (w != nullptr && focus != nullptr && (focus == w || w->isAncestorOf(focus))))
    ShowDescription();
}

void CSysDataGrid::OnSize() {
  if (m_busy == 1)
    return;
  SetTimer(TIMER_HEADERS, 50);
  SetTimer(TIMER_REPLACE, 50);
}

void CSysDataGrid::OnTimer(int id) {
  switch (id) {
  case TIMER_HEADERS:
    KillTimer(id);
    SyncHeaderWidths();
    break;
  case TIMER_REPLACE:
    KillTimer(id);
    if (m_busy == 1)
      break;
    if (OnEndEdit(1, 0) == 0) {
      RefuseInput(true);
      break;
    }
    if (m_colFunc) {
      m_colFunc->StepCursor(0);
      m_colFunc->TrackCursor(m_cursorPoint);
    }
    ShowOpenEditor();
    ShowOwnDescription(); // the description line names the cell the cursor is on now
    break;
  case TIMER_COMBOCLOSED:
    KillTimer(id);
    if (m_colFunc)
      m_colFunc->MoveByKey(0);
    if (m_combo)
      m_combo->show();
    break;
  case TIMER_REFUSAL:
    ShowDeferredRefusal();
    break;
  default:
    break;
  }
}

// ---- the grid's window and its editors ----------------------------------------------------------

bool CSysDataGrid::eventFilter(QObject* watched, QEvent* e) {
  QWidget* control = GetSafeWidget();
  auto* widget = qobject_cast<QWidget*>(watched);
  if (auto* bar = qobject_cast<QScrollBar*>(watched);
      bar && control && bar->parentWidget() == control) {
    const bool horizontal = bar->orientation() == Qt::Horizontal;
    if (e->type() == QEvent::Wheel)
      return OnMouseWheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
    if (m_inBaseScroll)
      return false;
    const bool left =
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    if (left && e->type() == QEvent::MouseButtonPress)
      return !ScrollTo(horizontal, SCROLL_THUMBTRACK, 0, false); // a refusal keeps the bar still
    if (left)
      return !ScrollTo(horizontal, SCROLL_END, 0, false);
    return false;
  }
  auto isEditor = [this](const QWidget* w) {
    return Within(m_edit, w) || Within(m_combo, w) || Within(m_button, w) || Within(m_check, w);
  };
  const bool editor = isEditor(widget);
  if (watched != control && !editor)
    return CMyGrid::eventFilter(watched, e);
  switch (e->type()) {
  case QEvent::KeyPress: {
    // A key goes to the focus widget first and may then be passed up to the grid: the table
    // takes it at the first. Without the focus in the grid, the receiver counts as the focus.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != control && !isEditor(focus)))
      focus = widget;
    if (watched != focus)
      return false;
    return PreTranslateMessage(static_cast<QKeyEvent*>(e), focus);
  }
  case QEvent::Wheel:
    return OnMouseWheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
  case QEvent::MouseButtonDblClick:
    // A double click is the control's alone: it neither ends the edit nor toggles a check cell
    // a second time.
    if (watched == control && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
      return CMyGrid::OnLButtonDown(static_cast<QMouseEvent*>(e));
    return editor ? false : CMyGrid::eventFilter(watched, e);
  case QEvent::Resize:
    if (watched == control)
      OnSize();
    return false;
  default:
    return editor ? false : CMyGrid::eventFilter(watched, e);
  }
}
