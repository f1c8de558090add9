#pragma once
// The system-data grid of every setting form: the cells of one screen section over the working
// image, built and navigated by its column function (normally a CFuncFormat). This part holds
// the grid's set-up and rebuild, its display (row stripes, the current-cell highlight, the
// shared cell pictures, the description line under the grid), sorting by a header click and
// the header sub-grids above it.
//
// Cells are addressed by displayed row; the working image and the items' row lists by image
// row, the row's index when the grid was built (RowKeyIndex of the row's column-0 text).

#include "platform/component/Variant.h"
#include "screens/MyGrid.h"
#include "screens/SysDataCellEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CColumnFunc;
class CScreenSection;
class IScreenDocument;
class CScreenItem;
class QKeyEvent;
class QLabel;
class QTimer;

// Cell colours (0x00BBGGRR).
inline constexpr uint32_t COLOR_STRIPE_ODD = 0xFFFFFF;
inline constexpr uint32_t COLOR_STRIPE_EVEN = 0xFFE0E0;
inline constexpr uint32_t COLOR_CURRENT = 0xE0FFE0;
inline constexpr uint32_t COLOR_COPYMARK = 0x800000;
inline constexpr uint32_t COLOR_GREY = 0x808080;
inline constexpr uint32_t COLOR_WHITE_TEXT = 0xFFFFFF;

// Control ids of the in-place editors.
enum SysDataEditorId {
  ID_CELL_EDIT = 102,
  ID_CELL_CHECK = 103,
  ID_CELL_COMBO = 501,
  ID_CELL_BUTTON = 1028
};

// The shared pictures of the system-data grids, by index into CSysDataGrid::Picture.
enum SysDataPicture {
  PICT_CHECKED,
  PICT_UNCHECKED,
  PICT_CHECKED_GREY,
  PICT_UNCHECKED_GREY,
  PICT_SORT_UP,
  PICT_SORT_DOWN,
  PICT_SORT_NONE,
  PICT_COUNT
};

// The text of a cell that has no value.
inline constexpr const char* kNoValueCellText = "-------";

// Key codes of the cell cursor beyond the arrow keys.
enum CellKey { KEY_NONE = 0, KEY_PREVCELL = 176, KEY_NEXTCELL = 177 };

// One-shot timers of the grid window.
enum SysDataGridTimer {
  TIMER_REPLACE = 400,      // 50 ms after a size change: end the edit and re-place the editor
  TIMER_HEADERS = 500,      // 50 ms after a size change: the header widths
  TIMER_REFUSAL = 600,      // 10 ms: a refusal while the edit stayed open is announced
  TIMER_COMBOCLOSED = 1000, // 50 ms after Enter closed the list: the editor reopens
};

// Scroll actions of the grid's scroll handlers.
enum SysDataScrollCode {
  SCROLL_LINEUP = 0,
  SCROLL_LINEDOWN = 1,
  SCROLL_PAGEUP = 2,
  SCROLL_PAGEDOWN = 3,
  SCROLL_THUMBPOSITION = 4,
  SCROLL_THUMBTRACK = 5,
  SCROLL_TOP = 6,
  SCROLL_BOTTOM = 7,
  SCROLL_END = 8,
};

class CSysDataGrid : public CMyGrid {
public:
  CSysDataGrid();
  ~CSysDataGrid() override;

  // The shared picture of that index (loaded while at least one grid exists).
  static const zb::PictureRef& Picture(int index);
  // How many system-data grids exist (the users of the shared pictures).
  static int PictureUsers();

  // Binds the grid to its section and builds it; takes ownership of colFunc. The header grids
  // and the description line may be null.
  void Setup(const std::string& title, IScreenDocument* doc, CColumnFunc* colFunc, CMyGrid* header1,
             CMyGrid* header2, QLabel* descStatic);
  // Rebuilds the grid from the working image (reset 1: from the first cell; 0: keeping the
  // cursor and the scroll position; goTo 1: the column function's current cell is the target,
  // row and col the cell whose editor is still open).
  void Reload(const std::string& title, int reset, int goTo, int row, int col);

  void LoadDescriptions(const std::string& title);
  void ShowDescription();
  // A form of several grids shares one description line: the line a grid's own size change or
  // scroll puts back is shown only while the grid holds the focus (the form shows the others').
  bool m_sharedDescription = false;
  // ShowDescription, unless the line is shared and another grid holds the focus.
  void ShowOwnDescription();
  int RowKeyIndex(const std::string& key) const;
  void InitLayout();
  void StripeRows();
  void HighlightCurrentCell();
  void RestoreCellColors();
  int ResetSort();
  void SortByColumn();
  // compare 0: keeps the current column widths (one snapshot per process) and returns 1;
  // compare 1: 1 when a snapshot exists and every width is unchanged, else 0; the snapshot is
  // discarded either way.
  int SnapshotColumnWidths(int compare);

  // Header sub-grids.
  int SetupHeaderLayout(const std::string& title);
  void SyncHeaderWidths();
  // The profile layout key of a section title.
  static std::string HeaderLayoutKey(const std::string& title);

  // ---- End of edit (SysDataGridEdit.cpp) ----
  // Ends the open in-place edit: close 1 closes the editor, 0 keeps it and only stores. The
  // new value goes through the cell's screen item into the working image; dependent cells are
  // refreshed and the form's frame is marked modified. 1 when accepted or nothing had to be
  // stored, 0 when refused (the message is shown, or 10 ms later while the edit stays open).
  virtual int OnEndEdit(int close, int reserved);
  int EndEdit(int commit, int reserved) { return OnEndEdit(commit, reserved); }
  // Queues an end of edit that keeps the editor (what the edit and the list ask for).
  void PostEndEdit();
  // A beep and the text of that message in a message box with the exclamation icon.
  void ShowGridMessage(int number);
  // Marks the child frame that holds the grid as modified.
  void MarkFrameModified();
  // Notifications of the in-place controls.
  void OnEditChange();
  void OnComboSelChange();
  void OnComboEditUpdate();
  void OnCheckClicked();
  void OnCellButton();
  // The grid's one-shot timers by id.
  void SetTimer(int id, int ms);
  void KillTimer(int id);
  bool IsTimerSet(int id) const;
  virtual void OnTimer(int id);

  // ---- Mouse, keys, scrolling (SysDataGridInput.cpp) ----
  // The key table: true when the key was handled here and goes no further. focus is the
  // widget holding the keyboard focus.
  bool PreTranslateMessage(QKeyEvent* e, QWidget* focus);
  // A cursor key (arrows, KEY_PREVCELL, KEY_NEXTCELL, 0) or Space for the grid.
  void OnKeyDown(int key);
  // Scroll actions (SysDataScrollCode); false when the edit refused and nothing scrolled.
  bool OnVScroll(int code, int pos);
  bool OnHScroll(int code, int pos);
  // One wheel turn of delta (120 a notch); true when it scrolled.
  bool OnMouseWheel(int delta);
  void OnSize();

  // --- Row copy and paste (SysDataGridCopy.cpp) ---
  // Marks the current row as the copy source: 1, or 0 when the row cannot be copied or one
  // of its values cannot be read (that message is shown).
  int CopyRow();
  // Paints the mark of the row named by m_copyKey: 1 when painted; 0 when there is none or it
  // is a no-copy row (Redraw then stays 0).
  int ShowCopyMark();
  // Copies the marked row's values into the current row (the mark stays), or into every other
  // row (the mark goes). A refused value leaves its cell as it was; the first refusal is
  // shown once the paste is over.
  void PasteRow();
  void PasteAllRows();
  // 1 when imageRow is in the section's <nocopyline list.
  int IsNoCopyRow(int imageRow);
  // Updates the disable and grey lists of the columns that column col's check item links to,
  // after value was pasted into imageRow.
  void ApplyCheckLinks(CScreenSection* section, int col, CColumnFunc* colFunc,
                       const std::string& value, int imageRow);

  // The section of m_title in the document's screen description, or null.
  CScreenSection* Section() const;
  // The stripe colour of a control row.
  static uint32_t StripeColor(int controlRow) {
    return (controlRow % 2) ? COLOR_STRIPE_ODD : COLOR_STRIPE_EVEN;
  }

  // In-place editors: created by the screen items through the column function, hidden until
  // the grid shows them.
  void CreateEdit(const QRect& rect, const std::string& text);
  void CreateCombo(const QRect& rect, bool editable, int selectionHeight);
  void CreateButton(const QRect& rect, const std::string& caption);
  void CreateCheck(const QRect& rect, const std::string& caption, bool checked);
  void DestroyEditors();
  // Destroys one editor's window (later, as it may be handling an event); the pointer is
  // null at once. The grid keeps the focus when the editor had it.
  template <class T> void DestroyEditor(QPointer<T>& editor) {
    if (QWidget* w = editor.data()) {
      editor = nullptr;
      DestroyEditorWindow(w);
    }
  }
  // Shows the first editor that has a window (edit, combo, button, check).
  void ShowOpenEditor();
  QWidget* OpenEditor() const;

  IScreenDocument* m_doc = nullptr;
  CColumnFunc* m_colFunc = nullptr;
  QPointer<CSysDataCellEdit> m_edit;
  QPointer<CSysDataCellCombo> m_combo;
  QPointer<CSysDataCellButton> m_button;
  QPointer<CSysDataCellCheck> m_check;
  // The edit's flag: the next Enter release in it is ignored (the grid already ended the edit
  // for that Enter, or refused it). Kept here as the edit's window comes and goes.
  int m_skipEnter = 0;
  int m_comboChanged = 0;
  std::string m_textBeforeEdit;
  QPoint m_cursorPoint;
  std::vector<std::string> m_rowKeys;
  int m_sortCols = 0;
  int m_arrowCol = 0;
  int m_sortCol = 0;
  int m_sortDir = 0;
  int m_headerGridCount = 0;
  std::vector<int> m_headerCols;
  std::vector<int> m_headerSpans;
  CMyGrid* m_headerGrids[2] = {nullptr, nullptr};
  QPointer<QLabel> m_descStatic;
  std::vector<std::string> m_descLines;
  std::string m_title;
  int m_busy = 0;
  int m_markCol = -1, m_markRow = -1;
  int64_t m_markFore = -1, m_markBack = -1;
  int m_errCode = 0, m_errRow = 0, m_errCol = 0;
  std::string m_errText;
  std::string m_pendingValue;
  std::string m_copyKey;
  int m_model = 0;
  // The form's child frame's error-report flag (message boxes for the cells of a vertical build
  // that have an error); the form keeps it in step with its frame.
  int m_reportErrors = 1;

protected:
  bool OnLButtonDown(QMouseEvent* e) override;
  bool OnLButtonUp(QMouseEvent* e) override;
  bool OnRButtonDown(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void SetSortPicture(int col, int picture);
  void ColorTextByRows(int firstCol);

  // End of edit and input helpers (SysDataGridEdit.cpp, SysDataGridInput.cpp).
  void DestroyEditorWindow(QWidget* w);
  void WatchEditor(QWidget* w);
  void BindChildFrame();
  // The item of the current cell (of the column, or of the row in a vertical section).
  CScreenItem* CurrentItem();
  int CurrentImageRow();
  std::string StoredText(int col, int imageRow, int& error);
  void ShowCell(int dataRow, int col, const std::string& text);
  void ShowCellEmpty(int dataRow, int col);
  void RefreshDependentCells(CScreenItem& item, const std::string& newText, int imageRow);
  void ReloadAllCells(CScreenItem& item, bool onlyValues);
  void ShowDeferredRefusal();
  // Refuses an input: the edit's text selected, a beep when asked.
  void RefuseInput(bool beep);
  bool ScrollTo(bool horizontal, int code, int pos, bool base);
  void BaseScroll(bool horizontal, int code, int pos);
  void PostScroll(int code);
  void WatchScrollBars();

  std::map<int, QTimer*> m_timers;
  bool m_inBaseScroll = false;
  bool m_forwardingKey = false;
};

// The one grid column that row pastes leave out, 0 for none. A form sets it just before
// PasteRow or PasteAllRows and back to 0 right after.
extern int thePasteSkipColumn;
inline int& PasteSkipColumn = thePasteSkipColumn;

// The model variant of the edit's character filter for a model folder name: 2 for
// "QM-ZB470NE...", 1 for "QM-ZB470E...", else 0.
int ModelVariant(const std::string& modelFolder);
