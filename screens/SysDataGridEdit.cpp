// The end of an in-place edit of the system-data grid: the editors' windows, storing the new
// value through the cell's screen item, the refusal with its message and the stored value shown
// again, the cells that depend on an accepted value, and the editors' notifications.

#include "screens/SysDataGrid.h"

#include "screens/ChildFrame.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "platform/core/Profile.h"
#include "platform/qt/TextEdge.h"
#include "screens/ColumnFuncGrid.h"
#include "screens/FuncFormat.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocument.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {

// A refusal that has no message of its own.
constexpr int kSilentRefusal = 20999;
// A dependent cell's read after a list choice that is not worth a message.
constexpr int kQuietReadError = 20130;

bool Has(const CRowList& list, int row) {
  return std::find(list.begin(), list.end(), row) != list.end();
}

void AddOnce(CRowList& list, int row) {
  if (!Has(list, row))
    list.push_back(row);
}

// Takes out every occurrence, as ApplyCheckLinks can append a row that is already listed: {3, 5,
// 3} without 3 becomes {5}. A single leftover entry would keep the cell disabled or grey.
void RemoveAll(CRowList& list, int row) {
  list.erase(std::remove(list.begin(), list.end(), row), list.end());
}

// The search starts at w itself, and a null w gives null, so callers can pass GetSafeWidget()
// unchecked.
CChildFrame* FrameOf(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* frame = qobject_cast<CChildFrame*>(w))
      return frame;
  return nullptr;
}

} // namespace

// ---- the editors' windows -----------------------------------------------------------------------

void CSysDataGrid::DestroyEditorWindow(QWidget* w) {
  // Read before hide(), because hiding a focused widget makes Qt move the focus. The ancestor test
  // covers an editor whose inner child holds the focus, such as the line edit of an editable
  // combo.
  QWidget* focus = QApplication::focusWidget();
  const bool hadFocus = focus && (focus == w || w->isAncestorOf(focus));
  w->hide();
  if (hadFocus)
    if (QWidget* control = GetSafeWidget())
      control->setFocus(Qt::OtherFocusReason);
  w->deleteLater();
}

void CSysDataGrid::DestroyEditors() {
  DestroyEditor(m_edit);
  DestroyEditor(m_combo);
  DestroyEditor(m_button);
  DestroyEditor(m_check);
}

// The filter goes on the children too, because key events reach the inner widget that has the
// focus and not the editor around it. Children created later are not watched.
void CSysDataGrid::WatchEditor(QWidget* w) {
  w->installEventFilter(this);
  for (QWidget* child : w->findChildren<QWidget*>())
    child->installEventFilter(this);
}

// An older edit is destroyed first, so there is at most one editor of each kind; editors of the
// other kinds are left alone.
void CSysDataGrid::CreateEdit(const QRect& rect, const std::string& text) {
  DestroyEditor(m_edit);
  m_edit = new CSysDataCellEdit(this, rect, text);
  WatchEditor(m_edit);
}

void CSysDataGrid::CreateCombo(const QRect& rect, bool editable, int selectionHeight) {
  DestroyEditor(m_combo);
  m_combo = new CSysDataCellCombo(this, rect, editable, selectionHeight);
  m_comboChanged = 0;
  WatchEditor(m_combo);
}

void CSysDataGrid::CreateButton(const QRect& rect, const std::string& caption) {
  DestroyEditor(m_button);
  m_button = new CSysDataCellButton(this, rect, caption);
  WatchEditor(m_button);
}

void CSysDataGrid::CreateCheck(const QRect& rect, const std::string& caption, bool checked) {
  DestroyEditor(m_check);
  m_check = new CSysDataCellCheck(this, rect, caption, checked);
  WatchEditor(m_check);
}

// An editor counts as open from its creation on, even while it is still hidden. Null when there is
// none.
QWidget* CSysDataGrid::OpenEditor() const {
  if (m_edit)
    return m_edit;
  if (m_combo)
    return m_combo;
  if (m_button)
    return m_button;
  return m_check;
}

void CSysDataGrid::ShowOpenEditor() {
  if (QWidget* w = OpenEditor())
    w->show();
}

// ---- the form's frame ---------------------------------------------------------------------------

void CSysDataGrid::BindChildFrame() {
  CChildFrame* frame = FrameOf(GetSafeWidget());
  if (!frame)
    return;
  // Before the frame closes it ends an open edit through the grid; a refused value keeps it.
  frame->m_pColumnFunc = m_colFunc;
  // The frame's callbacks can outlive the grid. Once it is gone they report no open editor and an
  // accepted end of edit (1), so the frame is not held back.
  QPointer<CSysDataGrid> self(this);
  frame->m_hasCellEditor = [self] { return self && self->OpenEditor() != nullptr; };
  frame->m_endCellEdit = [self](int commit) { return self ? self->EndEdit(commit, 0) : 1; };
}

void CSysDataGrid::MarkFrameModified() {
  if (CChildFrame* frame = FrameOf(GetSafeWidget()))
    frame->m_bModified = 1;
}

// ---- timers and messages ------------------------------------------------------------------------

void CSysDataGrid::SetTimer(int id, int ms) {
  // A reference into the map, so the timer created below is stored under its id and reused by
  // later calls.
  QTimer*& t = m_timers[id];
  if (!t) {
    t = new QTimer(this);
    t->setSingleShot(true);
    QObject::connect(t, &QTimer::timeout, this, [this, id] { OnTimer(id); });
  }
  // Starting a running timer restarts it: several size changes in a row lead to one OnTimer call,
  // ms after the last of them.
  t->start(ms);
}

void CSysDataGrid::KillTimer(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end() && it->second)
    it->second->stop();
}

bool CSysDataGrid::IsTimerSet(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second && it->second->isActive();
}

// The queued call runs from the event loop, after the handler that asked for it has returned. Qt
// drops it if the grid is destroyed before that.
void CSysDataGrid::PostEndEdit() {
  QMetaObject::invokeMethod(
      this, [this] { OnEndEdit(0, 0); }, Qt::QueuedConnection);
}

void CSysDataGrid::ShowGridMessage(int number) {
  UiBridge().Beep();
  UiBridge().MessageBox(GetMessageText(number), MsgIcon::Exclamation, MB_OK_ONLY);
}

// ---- the current cell ---------------------------------------------------------------------------

CScreenItem* CSysDataGrid::CurrentItem() {
  if (!m_colFunc || !m_doc)
    return nullptr;
  CScreenSection* s = m_doc->Screens().Lookup(m_colFunc->Title());
  if (!s)
    return nullptr;
  // In a vertical section each data row is an item and item 0 has no data row: current row 2 means
  // item 3. Otherwise the column is the item index, so current column 2 means item 2.
  const int index = s->m_direction == 1 ? m_colFunc->m_currow + 1 : m_colFunc->m_curcol;
  if (index < 0 || index >= static_cast<int>(s->m_items.size()))
    return nullptr;
  return s->m_items[index].get();
}

// Without a sort the displayed row is the image row. After a sort they differ, and the key text in
// column 0 leads back to the image row.
int CSysDataGrid::CurrentImageRow() {
  const int row = m_colFunc ? m_colFunc->m_currow : 0;
  return m_sortCols > 0 ? RowKeyIndex(GetCellText(row, 0)) : row;
}

// A missing section or a column out of range gives an empty text with error 0, which a caller
// cannot tell from an empty stored value.
std::string CSysDataGrid::StoredText(int col, int imageRow, int& error) {
  error = 0;
  CScreenSection* s = m_doc && m_colFunc ? m_doc->Screens().Lookup(m_colFunc->Title()) : nullptr;
  if (!s || col < 0 || col >= static_cast<int>(s->m_items.size()))
    return std::string();
  return s->m_items[col]->GetText(m_colFunc, imageRow, col, error);
}

void CSysDataGrid::ShowCell(int dataRow, int col, const std::string& text) {
  SetCellText(dataRow, col, text); // leaves the cell current
  // The colour calls act on the current cell, so the text has to be set first. On the copy mark's
  // navy background the text turns white, elsewhere black.
  SetCellForeColor(GetCellBackColor() == COLOR_COPYMARK ? COLOR_WHITE_TEXT : 0);
  SetCellAlignment(1);
}

void CSysDataGrid::ShowCellEmpty(int dataRow, int col) {
  SetCellText(dataRow, col, kNoValueCellText);
  SetCellForeColor(COLOR_GREY);
  SetCellAlignment(4);
}

// ---- end of edit --------------------------------------------------------------------------------

int CSysDataGrid::OnEndEdit(int close, int) {
  // The open editor's content first goes into the cell; then the new value is derived by the kind
  // of item and compared with m_textBeforeEdit. Only a difference is written through SetText.
  // After that either the dependent cells are refreshed or the stored value is shown again.
  CColumnFunc* f = m_colFunc;
  int checkCode = 0;
  if (m_edit) {
    // The check runs before the text goes into the cell, so that the time it normalises and
    // the fill it appends are what gets stored.
    if (close == 1)
      checkCode = m_edit->CheckText();
    // Column 0 holds the row keys that RowKeyIndex looks up, so an edit's text never overwrites
    // it.
    if (f && f->m_curcol > 0)
      SetCellText(f->m_currow, f->m_curcol, zb::fromQString(m_edit->text()));
    if (close == 1)
      DestroyEditor(m_edit);
  } else if (m_combo) {
    // No text is fetched from the list here: what was typed is already in the cell through
    // OnComboEditUpdate, and the value is read from the cell further down.
    if (close == 1)
      DestroyEditor(m_combo);
    else if (QWidget* control = GetSafeWidget())
      control->setFocus(Qt::OtherFocusReason);
  } else if (m_button) {
    if (close == 1)
      DestroyEditor(m_button);
  } else if (m_check) {
    if (close == 1)
      DestroyEditor(m_check);
  } else {
    return 1;
  }
  if (checkCode != 0)
    ShowGridMessage(checkCode);
  // The result when nothing gets stored: a failed text check still counts as refused, even if the
  // text equals the old one.
  const int unchanged = checkCode != 0 ? 0 : 1;
  if (!IsFuncFormat(f))
    return unchanged;
  CScreenItem* item = CurrentItem();
  if (!item)
    return unchanged;
  const int row = f->m_currow, col = f->m_curcol;
  const int imageRow = CurrentImageRow();

  std::string newText;
  if (item->IsCheckItem()) {
    // A check cell has no text to compare; its state is asked from the column function by control
    // row, which is one more than the data row because of the header.
    newText.assign(1, f->IsCellUnchecked(row + 1, col) ? '0' : '1');
  } else if (item->IsButtonItem()) {
    int error = 0;
    // The button's value belongs to its first reload item, so that item's stored text becomes the
    // base of the comparison.
    const int c = item->GetReloadItem(0);
    if (c >= 0)
      m_textBeforeEdit = StoredText(c, imageRow, error);
    // No pending value means no change, so the base itself is used and the comparison below ends
    // the call. A pending "-1" stands for an empty text; any other value is taken as it is, and it
    // is cleared so that it is used once.
    if (m_pendingValue.empty()) {
      newText = m_textBeforeEdit;
    } else {
      newText = m_pendingValue == "-1" ? std::string() : m_pendingValue;
      m_pendingValue.clear();
    }
  } else {
    newText = GetCellText(row, col);
  }
  if (newText == m_textBeforeEdit)
    return unchanged;

  int error = 0;
  // CheckText ran only on a closing edit, whose window is gone by now and whose message has been
  // shown. What remains is to put the stored text back over the rejected one.
  if (checkCode != 0) {
    SetCellText(row, col, item->GetText(f, imageRow, col, error));
    return 0;
  }
  // With a nonzero setting a refusal by SetText returns 1, with no message, no restored cell and
  // no refresh of dependent cells.
  const int debug = zb::profile().getInt("Systemdata", "SystemdataDebug", 0);
  const int code = item->SetText(f, imageRow, col, newText);
  if (code != 0) {
    if (debug != 0)
      return 1;
    // Cell and stored text are kept in members, because ShowDeferredRefusal needs them after this
    // call has returned.
    m_errCol = col;
    m_errRow = row;
    m_errText = item->GetText(f, imageRow, col, error);
    // DestroyEditor nulls the pointer at once, so this is true only for an edit that stays open.
    // Its message waits for the timer, and the caller gets 0 before the message appears.
    if (m_edit) {
      m_errCode = code;
      SetTimer(TIMER_REFUSAL, 10);
      return 0;
    }
    // This code only drops the message box; the cell is still set back to the stored value.
    if (code != kSilentRefusal)
      ShowGridMessage(code);
    SetRedraw(false);
    if (item->IsCheckItem()) {
      const bool checked = m_errText == "1";
      SetRow(m_errRow + 1);
      SetCol(m_errCol);
      SetRefCellPicture(Picture(checked ? PICT_CHECKED : PICT_UNCHECKED));
      if (m_check) { // the box shows the stored state again too
        // setChecked emits the box's change signals; blocked, so that the restored state is not
        // taken for new input.
        QSignalBlocker block(m_check.data());
        m_check->setChecked(checked);
      }
    } else {
      SetCellText(m_errRow, m_errCol, m_errText);
    }
    SetRedraw(true);
    return 0;
  }
  RefreshDependentCells(*item, newText, imageRow);
  // The accepted value becomes the new base: ending the same open editor again without a change
  // stores nothing.
  m_textBeforeEdit = newText;
  MarkFrameModified();
  return 1;
}

void CSysDataGrid::ShowDeferredRefusal() {
  KillTimer(TIMER_REFUSAL);
  ShowGridMessage(m_errCode);
  SetCellText(m_errRow, m_errCol, m_errText);
  // The edit may have been closed in the meantime. If it is still open it gets the stored text,
  // which also becomes the base, so ending it untouched is no change.
  if (m_edit) {
    m_edit->setText(zb::toQString(m_errText));
    m_textBeforeEdit = m_errText;
    if (QWidget* control = GetSafeWidget())
      if (QWidget* form = control->parentWidget())
        form->setFocus(Qt::OtherFocusReason);
  }
}

// ---- cells that depend on an accepted value -----------------------------------------------------

void CSysDataGrid::ReloadAllCells(CScreenItem& item, bool onlyValues) {
  CScreenSection* s = m_doc->Screens().Lookup(m_colFunc->Title());
  const bool vertical = s->m_direction == 1;
  const int items = static_cast<int>(s->m_items.size());
  const int cols = GetCols(), rows = m_colFunc->m_rows;
  SetRedraw(false);
  for (int c = 1; c < cols; ++c) {
    // In the values-only mode the item's load list picks the columns; the others are not read.
    if (onlyValues && !item.IsReloadLoadRow(c))
      continue;
    for (int r = 0; r < rows; ++r) {
      const int index = vertical ? r + 1 : c;
      if (index >= items)
        continue;
      CScreenItem& cell = *s->m_items[index];
      if (cell.IsCheckItem())
        continue; // a check cell shows its value as a picture, not as text
      // Looked up for each displayed row, because after a sort neighbouring rows can come from
      // distant image rows. A vertical section uses the displayed row directly.
      const int row = vertical ? r : (m_sortCols > 0 ? RowKeyIndex(GetCellText(r, 0)) : r);
      int error = 0;
      const std::string text = m_doc->GetLabel(cell.GetText(m_colFunc, row, c, error), m_title);
      // Error -1 shows the placeholder in a full reload only. With any other error, or with -1 in
      // the values-only mode, the cell keeps what it shows.
      if (error == 0)
        ShowCell(r, c, text);
      else if (error == -1 && !onlyValues)
        ShowCellEmpty(r, c);
    }
  }
  SetRedraw(true);
}

void CSysDataGrid::RefreshDependentCells(CScreenItem& item, const std::string& newText,
                                         int imageRow) {
  // Used without a null check: OnEndEdit gets here only after CurrentItem has found the document,
  // the column function and this section.
  CScreenSection* s = m_doc->Screens().Lookup(m_colFunc->Title());
  const int items = static_cast<int>(s->m_items.size());
  const int cols = GetCols();
  const int row = m_colFunc->m_currow;
  int error = 0;

  // A text in this cell disables the listed columns of the row; an empty one enables them.
  if (item.HasOnStrDisableRows()) {
    SetRedraw(false);
    for (int j = 1; j < cols && j < items; ++j) {
      if (!item.IsRowOnStrDisable(j))
        continue;
      CScreenItem& target = *s->m_items[j];
      if (!newText.empty()) {
        // A text accepted in image row 3 puts 3 into both lists of the target column and shows the
        // placeholder there. Accepting another text later must not list the row twice.
        AddOnce(target.m_disableRows, imageRow);
        AddOnce(target.m_grayRows, imageRow);
        ShowCellEmpty(row, j);
        continue;
      }
      SetCellText(row, j, target.GetText(m_colFunc, imageRow, j, error));
      SetCellAlignment(1);
      // Such a row gets its text back but stays in the disable and grey lists.
      if (target.IsRowNotDeleteDis(imageRow))
        continue;
      RemoveAll(target.m_disableRows, imageRow);
      if (Has(target.m_grayRows, imageRow)) {
        RemoveAll(target.m_grayRows, imageRow);
        SetRow(row + 1);
        SetCol(j);
        SetCellForeColor(0);
      }
    }
    SetRedraw(true);
  }

  // Reload-all: every cell again when the key column holds one of the entry's keys, or, without
  // keys, the values of the load rows.
  int keyCol = -1;
  std::vector<std::string> keys;
  if (item.GetReloadAll(keyCol, keys) > 0) {
    if (keyCol >= 0) {
      // The keys are compared in translated form with the stored text of the key column in the
      // edited row. One match is enough, since the reload covers the whole grid.
      const std::string keyText = StoredText(keyCol, imageRow, error);
      for (const std::string& key : keys)
        if (m_doc->GetLabel(key, m_title) == keyText) {
          ReloadAllCells(item, false);
          break;
        }
    }
  } else if (keyCol >= 0) {
    ReloadAllCells(item, true);
  }

  if (item.IsMixedItem()) {
    // The text displayed in the selector column decides which sub-items apply: those whose
    // translated key equals it. Each of them names the columns to show again.
    const std::string selector = GetCellText(row, item.m_selComboRows);
    size_t first = 0, last = 0;
    if (!s->SubItemRange(item.m_mixedItemNo, first, last))
      return;
    // The range excludes last: first 2 and last 5 visit sub-items 2, 3 and 4.
    for (size_t i = first; i < last; ++i) {
      CScreenItem& sub = *s->m_subItems[i];
      if (m_doc->GetLabel(sub.m_key, m_title) != selector)
        continue;
      for (int c : sub.m_reloadItemRows)
        if (c >= 0 && c < items)
          ShowCell(row, c, StoredText(c, imageRow, error));
    }
    // A mixed item is done here; the plain reload list below is not used for it.
    return;
  }

  const bool vertical = s->m_direction == 1;
  auto* format = dynamic_cast<CFuncFormat*>(m_colFunc);
  for (int i = 0; i < item.GetReloadItemCount(); ++i) {
    const int c = item.GetReloadItem(i);
    if (c < 0 || c >= items)
      continue;
    CScreenItem& dep = *s->m_items[c];
    if (vertical) {
      // In a vertical section item c stands on data row c - 1 with its value in column 1, so item
      // 3 is refreshed in row 2.
      SetCellText(c - 1, 1, dep.GetText(m_colFunc, c - 1, 1, error));
      continue;
    }
    std::string text = dep.GetText(m_colFunc, imageRow, c, error);
    if (format)
      format->ApplyLockDisplay(dep.GetType(), text);
    // Error -1 alone does not bring the placeholder: a text that is not empty after the lock
    // display is still shown.
    if (error == -1 && text.empty())
      ShowCellEmpty(row, c);
    else
      ShowCell(row, c, text);
  }
}

// ---- notifications of the editors ---------------------------------------------------------------

void CSysDataGrid::OnEditChange() {
  if (m_colFunc)
    m_colFunc->EditChanged();
}

// Typed text is mirrored into the cell, as OnEndEdit reads a combo's value from there.
void CSysDataGrid::OnComboEditUpdate() {
  if (m_combo && m_colFunc)
    SetCellText(m_colFunc->m_currow, m_colFunc->m_curcol, zb::fromQString(m_combo->currentText()));
}

void CSysDataGrid::OnComboSelChange() {
  if (!m_colFunc)
    return;
  CColumnFunc& f = *m_colFunc;
  const int changed = f.ApplyComboText();
  // The choice is stored at once while the list stays open. If refused, the list goes back to the
  // entry matching m_textBeforeEdit, or to no selection when none matches; signals are blocked so
  // that this does not count as another choice.
  if (IsFuncFormat(&f) && changed && OnEndEdit(0, 0) == 0 && m_combo) {
    QSignalBlocker block(m_combo.data());
    m_combo->setCurrentIndex(m_combo->findText(zb::toQString(m_textBeforeEdit),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  if (!m_doc)
    return;
  CScreenSection* s = m_doc->Screens().Lookup(f.Title());
  const int items = s ? static_cast<int>(s->m_items.size()) : 0;
  if (f.m_curcol < 0 || f.m_curcol >= items)
    return;
  CScreenItem& item = *s->m_items[f.m_curcol];
  const int row = f.m_currow;
  if (item.IsMixedItem()) {
    SetRow(row + 1);
    SetCol(f.m_curcol);
    SetCellForeColor(0);
    SetCellAlignment(1);
    return;
  }
  const int imageRow = CurrentImageRow();
  // These columns are read again from the image row after the choice, whether or not it was
  // accepted.
  for (int c : item.m_mixedIndex) {
    if (c < 0 || c >= items)
      continue;
    SetCellText(row, c, std::string());
    int error = 0;
    const std::string text = StoredText(c, imageRow, error);
    if (error == -1) {
      ShowCellEmpty(row, c);
    } else if (error == 0) {
      ShowCell(row, c, text);
    } else {
      // Other errors leave the cell empty and are reported, except the quiet one; -1 above shows
      // the placeholder without a message.
      ShowCell(row, c, std::string());
      if (error != kQuietReadError)
        ShowGridMessage(error);
    }
  }
}

void CSysDataGrid::OnCheckClicked() {
  if (m_colFunc && m_colFunc->ApplyCheckState())
    OnEndEdit(0, 0);
}

void CSysDataGrid::OnCellButton() {
  if (IsFuncFormat(m_colFunc) && m_colFunc->m_curcol >= 0) {
    CScreenSection* s = m_doc->Screens().Lookup(m_colFunc->Title());
    // Must be set before OnEndEdit, which takes the value from m_pendingValue and clears it.
    if (s && m_colFunc->m_curcol < static_cast<int>(s->m_items.size()))
      m_pendingValue = s->m_items[m_colFunc->m_curcol]->GetValue();
  }
  OnEndEdit(0, 0);
}
