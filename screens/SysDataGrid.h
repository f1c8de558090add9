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

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <string>
#include <vector>

class CColumnFunc;
class CScreenSection;
class IScreenDocument;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

  // Ends the open in-place edit. The commit and its checks come with the end-of-edit handling;
  // until then the edit closes without storing and the result is 1.
  virtual int OnEndEdit(int close, int reserved);
  int EndEdit(int commit, int reserved) { return OnEndEdit(commit, reserved); }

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
  // Shows the first editor that has a window (edit, combo, button, check).
  void ShowOpenEditor();
  QWidget* OpenEditor() const;

  IScreenDocument* m_doc = nullptr;
  CColumnFunc* m_colFunc = nullptr;
  QPointer<QLineEdit> m_edit;
  QPointer<QComboBox> m_combo;
  QPointer<QPushButton> m_button;
  QPointer<QCheckBox> m_check;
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

private:
  void SetSortPicture(int col, int picture);
  void ColorTextByRows(int firstCol);
};

// The one grid column that row pastes leave out, 0 for none. A form sets it just before
// PasteRow or PasteAllRows and back to 0 right after.
extern int thePasteSkipColumn;
inline int& PasteSkipColumn = thePasteSkipColumn;

// The model variant of the edit's character filter for a model folder name: 2 for
// "QM-ZB470NE...", 1 for "QM-ZB470E...", else 0.
int ModelVariant(const std::string& modelFolder);
