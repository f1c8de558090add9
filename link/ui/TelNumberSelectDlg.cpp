// sections: "TelNumberSelect" "FileSelect"
#include "link/ui/TelNumberSelectDlg.h"

#include "platform/component/ComponentHost.h"
#include "platform/core/Profile.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <QFile>
#include <QFileDialog>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <filesystem>

namespace {

// The grid control's class id.
constexpr const char* kGridClassId = "{74212949-6366-11D4-AA46-00005A423437}";

// The list grid's stored properties: extent 8784 x 7752, stock texts and colours (text empty,
// black on light grey), Rows 10, Cols 2, FixedRows 1, FixedCols 0, ScrollBars 3, FocusRect 0,
// SelectionMode 1, AllowUserResizing 1, AllowBigSelection on, WordWrap off.
const unsigned char kGridStream[] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, // lead, version 1.0
    0x50, 0x22, 0x00, 0x00, 0x48, 0x1E, 0x00, 0x00, // extent
    0x19, 0x00, 0x00, 0x00, 0x00,                   // stock mask, empty text
    0x00, 0x00, 0x00, 0x00, 0xC0, 0xC0, 0xC0, 0x00, // ForeColor, BackColor
    0x0A, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // Rows, Cols
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // FixedRows, FixedCols
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // ScrollBars, FocusRect
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // SelectionMode, AllowUserResizing
    0x01, 0x00,                                     // AllowBigSelection, WordWrap
};

// The grid's stream is passed with its size because it begins with a zero byte: a view made from a
// plain C string would end there and hold nothing.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CTelNumberSelectDlg::IDC_LIST_CAPTION, 7, 7, 180, 8,
     "Telephone Number List"},
    {zb::DlgClass::Custom, CTelNumberSelectDlg::IDC_GRID, 7, 18, 222, 180, nullptr,
     zb::dlg::TabStop, kGridClassId,
     std::string_view(reinterpret_cast<const char*>(kGridStream), sizeof kGridStream)},
    {zb::DlgClass::Button, CTelNumberSelectDlg::IDC_ADD, 238, 18, 60, 14, "Add", zb::dlg::TabStop},
    {zb::DlgClass::Button, CTelNumberSelectDlg::IDC_EDIT, 238, 36, 60, 14, "Edit",
     zb::dlg::TabStop},
    {zb::DlgClass::Button, CTelNumberSelectDlg::IDC_DELETE, 238, 54, 60, 14, "Delete",
     zb::dlg::TabStop},
    {zb::DlgClass::GroupBox, CTelNumberSelectDlg::IDC_BOOK_GROUP, 234, 74, 68, 52, "TEL Book Data"},
    {zb::DlgClass::Button, CTelNumberSelectDlg::IDC_EXPORT, 238, 86, 60, 14, "Export",
     zb::dlg::TabStop},
    {zb::DlgClass::Button, CTelNumberSelectDlg::IDC_IMPORT, 238, 106, 60, 14, "Import",
     zb::dlg::TabStop},
    {zb::DlgClass::GroupBox, CTelNumberSelectDlg::IDC_SORT_GROUP, 234, 124, 68, 38, "Sorting"},
    {zb::DlgClass::Static, CTelNumberSelectDlg::IDC_NAME_LABEL, 239, 136, 44, 8, "Name"},
    {zb::DlgClass::ScrollBar, CTelNumberSelectDlg::IDC_SORT_NAME, 285, 133, 10, 13, nullptr,
     zb::dlg::Vert},
    {zb::DlgClass::Static, CTelNumberSelectDlg::IDC_NUMBER_LABEL, 239, 150, 44, 8, "Tel Number"},
    {zb::DlgClass::ScrollBar, CTelNumberSelectDlg::IDC_SORT_NUMBER, 285, 147, 10, 13, nullptr,
     zb::dlg::Vert},
    {zb::DlgClass::DefButton, CTelNumberSelectDlg::IDC_OK, 238, 166, 60, 14, "OK",
     zb::dlg::TabStop},
    {zb::DlgClass::Button, CTelNumberSelectDlg::IDC_CANCEL, 238, 184, 60, 14, "Cancel",
     zb::dlg::TabStop},
};
// Template 223.
const zb::DlgTemplate kTemplate{"Telephone Number Select", 309, 205, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CTelNumberSelectDlg", kTemplate};

// Serves both when the language section is absent and when the section has no "Title".
const char* const kDefaultTitle = "Telephone Number Select";
// Column widths in twips.
constexpr int kNameWidth = 2400;
// A twip is 1/1440 inch, so at 96 dpi the widths 2400 and 3000 make 160 and 200 pixels.
// FitNumberColumn may narrow the second one afterwards.
constexpr int kNumberWidth = 3000;
// The grid's border on each side, in pixels.
constexpr int kGridFramePx = 2;

// The grid control is made by the component layer from its registered library.
void RegisterGridFactory() {
  // The initialiser of a local static runs once, at the first call, so opening the book again does
  // not register the factory a second time.
  static const bool done = [] {
    zb::registerCustomControl(kGridClassId, [](const zb::CustomControlArgs& a) -> QWidget* {
      return zb::CreateHostedControl(a.parent, a.rect, a.classId,
                                     std::vector<uint8_t>(a.stream.begin(), a.stream.end()));
    });
    return true;
  }();
  (void)done;
}

// The template, with the grid's factory registered before the dialog builds it.
const zb::DlgTemplate& GridTemplate() {
  RegisterGridFactory();
  return kTemplate;
}

// The error_code overload makes a failed query count as "no file" and keeps it from throwing. A
// folder is no regular file, so a path that names one counts as missing too.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

} // namespace

CTelNumberSelectDlg::CTelNumberSelectDlg(QWidget* parent) : CMachineDialog(parent, GridTemplate()) {
  // The base class has built the controls from the template by now, so the grid widget can be
  // looked up and attached. The methods that read or fill the list go through m_grid and depend on
  // this step.
  m_grid.Attach(m_controls.control(IDC_GRID));
  const std::pair<int, void (CTelNumberSelectDlg::*)()> buttons[] = {
      {IDC_ADD, &CTelNumberSelectDlg::OnAdd},          {IDC_EDIT, &CTelNumberSelectDlg::OnEdit},
      {IDC_DELETE, &CTelNumberSelectDlg::OnDelete},    {IDC_IMPORT, &CTelNumberSelectDlg::OnImport},
      {IDC_EXPORT, &CTelNumberSelectDlg::OnExport},    {IDC_OK, &CTelNumberSelectDlg::OnOK},
      {IDC_CANCEL, &CTelNumberSelectDlg::OnCancelBook}};
  // The handler is copied into the lambda (h = handler) because the array is local to the
  // constructor and gone when a click arrives.
  for (const auto& [id, handler] : buttons)
    OnClicked(this, m_controls, id, [this, h = handler] { (this->*h)(); });
  // The up-down controls: the upper arrow is a positive change, the lower one a negative one.
  const std::pair<int, int (CTelNumberSelectDlg::*)(int)> spins[] = {
      {IDC_SORT_NAME, &CTelNumberSelectDlg::OnSortName},
      {IDC_SORT_NUMBER, &CTelNumberSelectDlg::OnSortNumber}};
  for (const auto& [id, handler] : spins)
    if (QScrollBar* bar = m_controls.scrollBar(id))
      connect(bar, &QAbstractSlider::actionTriggered, this, [this, h = handler](int action) {
        // Goes by the action and not by the bar's value, so pressing the same arrow twice sorts
        // twice, even with the value already at its end. Page steps and dragging match neither
        // branch and do nothing.
        if (action == QAbstractSlider::SliderSingleStepSub)
          (this->*h)(1);
        else if (action == QAbstractSlider::SliderSingleStepAdd)
          (this->*h)(-1);
      });
}

CTelNumberSelectDlg::~CTelNumberSelectDlg() {
  // Detaches the wrapper while the control still exists: the members are destroyed before the base
  // class, whose destructor deletes the child widgets.
  m_grid.Attach(nullptr);
}

std::string CTelNumberSelectDlg::DefaultBookPath() {
  return AppPaths().m_strInstallDir + "/telbook.txt";
}

// Does not look whether the file exists. OnInitDialog has by then replaced a missing book in the
// profile, and Import and Export store their path there, so on closing this gives the path that
// the title shows.
std::string CTelNumberSelectDlg::BookPath() {
  const std::string path = zb::profile().getString("Main", "TelephoneBook", "");
  return path.empty() ? DefaultBookPath() : path;
}

std::string CTelNumberSelectDlg::TitleText() const {
  if (const CLngSection* s = FindLngSection("TelNumberSelect"))
    return s->GetValue("Title", kDefaultTitle);
  return kDefaultTitle;
}

// With the default title and the book /opt/telbook.txt the caption reads "Telephone Number
// Select-/opt/telbook.txt".
void CTelNumberSelectDlg::ShowBookPath(const std::string& path) {
  setWindowTitle(zb::toQString(TitleText() + "-" + path));
}

void CTelNumberSelectDlg::OnInitDialog() {
  // Drops the number of an earlier run, so that only an OK of this run can supply one.
  m_selectedNumber.clear();
  std::string nameHeader = "Name";
  std::string numberHeader = "Tel Number";
  // With the section every text comes from it (a missing key gives an empty text); without it
  // the template's texts stay.
  // (The caption, the title with the book's path, follows below.)
  if (const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("TelNumberSelect"),
                                               {{IDC_LIST_CAPTION, "TelNumberList"},
                                                {IDC_ADD, "Add"},
                                                {IDC_EDIT, "Edit"},
                                                {IDC_DELETE, "Delete"},
                                                {IDC_BOOK_GROUP, "TelBookData"},
                                                {IDC_EXPORT, "Export"},
                                                {IDC_IMPORT, "Import"},
                                                {IDC_SORT_GROUP, "Sorting"},
                                                {IDC_NAME_LABEL, "Name"},
                                                {IDC_NUMBER_LABEL, "TelNumber"},
                                                {IDC_OK, "Ok"},
                                                {IDC_CANCEL, "Cancel"}})) {
    // The keys "Name" and "TelNumber" serve the sort labels and the column headers alike. The
    // headers differ in one point: with an empty or missing value they keep their English text.
    if (std::string v = s->GetValue("Name", ""); !v.empty())
      nameHeader = v;
    if (std::string v = s->GetValue("TelNumber", ""); !v.empty())
      numberHeader = v;
  }

  // One header row (row 0) and one empty entry row. The list is kept at two rows or more from here
  // on; SelectRow(1), the fallback of SelectedRow and the blanking in OnDelete rely on row 1 being
  // there.
  m_grid.SetRows(2);
  m_grid.SetColWidth(0, kNameWidth);
  m_grid.SetColWidth(1, kNumberWidth);
  // Has to follow the two width settings, since it measures the columns as they then are.
  FitNumberColumn();
  m_grid.SetTextMatrix(0, 0, nameHeader);
  m_grid.SetTextMatrix(0, 1, numberHeader);
  SelectRow(1);
  for (int col = 0; col < 2; ++col) {
    m_grid.SetFixedAlignment(col, 4);
    m_grid.SetColAlignment(col, 0);
  }

  for (int id : {IDC_SORT_NAME, IDC_SORT_NUMBER})
    if (QScrollBar* bar = m_controls.scrollBar(id)) {
      // The range must not be empty: a QScrollBar whose minimum equals its maximum ignores mouse
      // presses, and the sort arrows would be dead. The value itself has no meaning here.
      bar->setRange(0, 1);
      bar->setValue(0);
    }

  // A stored book that is missing gives way to the default path, and that path is written back at
  // once. Without this BookPath would still name the old file on closing, and the list would be
  // saved somewhere other than the title says.
  std::string path = zb::profile().getString("Main", "TelephoneBook", "");
  if (!FileExists(path)) {
    path = DefaultBookPath();
    zb::profile().writeString("Main", "TelephoneBook", path);
  }
  ShowBookPath(path);

  // A book that does not exist yet, or gives no entry, opens as an empty list.
  BookContents contents;
  // When the file cannot be opened or is empty, TakeBook is not called and the list keeps its one
  // empty row. The last argument, false, keeps TakeBook quiet about a book without entries, which
  // is normal at the first start.
  const int r = ReadBookFile(path, contents);
  if (r == BOOK_READ_OK || r == BOOK_READ_NO_MEMORY)
    TakeBook(contents, r == BOOK_READ_NO_MEMORY, false);
}

void CTelNumberSelectDlg::FitNumberColumn() {
  // The template's column widths are twips, its grid is dialog units: with a font of smaller
  // metrics the number column would reach past the grid. It is narrowed to what the grid has
  // beside the name column and a vertical scroll bar.
  QWidget* grid = m_controls.control(IDC_GRID);
  if (!grid)
    return;
  // Example: a grid 300 pixels wide with a scroll bar of 16 leaves 300 - 4 - 16 = 280. Columns of
  // 160 and 200 need 360, so the number column is cut to 280 - 160 = 120.
  const int room = grid->width() - 2 * kGridFramePx -
                   grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
  const int name = m_grid.GetColWidthPixels(0);
  // The second condition leaves the widths alone when the name column by itself fills the room;
  // the number column would otherwise get a width of zero or less.
  if (name + m_grid.GetColWidthPixels(1) > room && room > name)
    m_grid.SetColWidthPixels(1, room - name);
}

bool CTelNumberSelectDlg::TakeBook(const BookContents& contents, bool outOfMemory, bool chosen) {
  const int k = static_cast<int>(contents.entries.size());
  if (k > 0) {
    // One row more than entries, for the header: three entries make four rows, and entries[0] goes
    // to row 1. Rows left over from a longer list fall away, so an import replaces the list and
    // does not add to it.
    m_grid.SetRows(k + 1);
    for (int i = 0; i < k; ++i) {
      m_grid.SetTextMatrix(i + 1, 0, contents.entries[i].name);
      m_grid.SetTextMatrix(i + 1, 1, contents.entries[i].number);
    }
  }
  if (outOfMemory) {
    UiBridge().MessageBox(GetMessageText(20099), MsgIcon::Information, MB_OK_ONLY);
    return false;
  }
  // Both counts must be zero to call a book empty; a file with faulty lines is reported below with
  // their number.
  if (k == 0 && contents.faultyLines == 0) {
    if (chosen)
      UiBridge().MessageBox(GetMessageText(10225), MsgIcon::Information, MB_OK_ONLY);
    return false;
  }
  SelectRow(1);
  // The count stands in front of the message, so three faulty lines give "3 " followed by text
  // 20401. This is a notice and no failure: the result stays true, and Import goes on to adopt the
  // path.
  if (contents.faultyLines > 0) {
    UiBridge().Beep();
    UiBridge().MessageBox(std::to_string(contents.faultyLines) + " " + GetMessageText(20401),
                          MsgIcon::Exclamation, MB_OK_ONLY);
  }
  return true;
}

// Tries the end of the selection, then the current row, then falls back to row 1, so callers get a
// row below the header. With four rows the valid ones are 1 to 3: a selection end of 0 with
// current row 2 gives 2, and 0 for both gives 1.
int CTelNumberSelectDlg::SelectedRow() {
  const int rows = m_grid.GetRows();
  int row = m_grid.GetRowSel();
  if (row < 1 || row >= rows)
    row = m_grid.GetRow();
  return row < 1 || row >= rows ? 1 : row;
}

// Sets the current cell first and the far corner of the selection after it; the other order would
// depend on the grid keeping a selection when its current cell moves. Column 1 as the far end
// marks both cells of the row.
void CTelNumberSelectDlg::SelectRow(int row) {
  m_grid.SetRow(row);
  m_grid.SetCol(0);
  m_grid.SetRowSel(row);
  m_grid.SetColSel(1);
}

// Starts at row 1 to leave out the header. An empty book therefore yields one entry with two empty
// texts and not an empty vector, which is why OnCancelBook looks at the texts and not at the size.
std::vector<BookEntry> CTelNumberSelectDlg::Entries() {
  std::vector<BookEntry> entries;
  const int rows = m_grid.GetRows();
  for (int row = 1; row < rows; ++row)
    entries.push_back({m_grid.GetTextMatrix(row, 0), m_grid.GetTextMatrix(row, 1)});
  return entries;
}

// A replacement runs on a dialog that is only constructed, so it sets m_name and m_number itself;
// the callers read both members after ID_OK, whichever way the dialog ran.
int CTelNumberSelectDlg::RunEntry(CTelNumberEditDlg& dlg) {
  if (m_runEntry)
    return m_runEntry(dlg);
  return dlg.DoModal();
}

void CTelNumberSelectDlg::OnAdd() {
  CTelNumberEditDlg dlg(this, "", "");
  if (RunEntry(dlg) != ID_OK)
    return;
  int row = 1;
  // The one empty row of an empty book takes the entry; a row that holds a name or a number
  // is never overwritten.
  if (m_grid.GetRows() == 2 && m_grid.GetTextMatrix(1, 0).empty() &&
      m_grid.GetTextMatrix(1, 1).empty()) {
    m_grid.SetTextMatrix(1, 0, dlg.m_name);
    m_grid.SetTextMatrix(1, 1, dlg.m_number);
  } else {
    // The row count before the insertion is both the insert position and the index of the new row:
    // with a header and three entries it is 4, and the entry becomes row 4. The tab in the item
    // text separates the two columns; the entry dialog lets no tab into either text, so the number
    // cannot slip out of its column.
    row = m_grid.GetRows();
    m_grid.AddItem(dlg.m_name + "\t" + dlg.m_number, zb::Variant::FromLong(row));
  }
  SelectRow(row);
}

// The row is settled before the entry dialog opens, and the result goes back to that same row; the
// list is not sorted again. An empty row opens no dialog, since there is nothing to edit and Add
// fills it.
void CTelNumberSelectDlg::OnEdit() {
  const int row = SelectedRow();
  m_grid.SetRow(row);
  const std::string name = m_grid.GetTextMatrix(row, 0);
  const std::string number = m_grid.GetTextMatrix(row, 1);
  if (!name.empty() || !number.empty()) {
    CTelNumberEditDlg dlg(this, name, number);
    if (RunEntry(dlg) == ID_OK) {
      m_grid.SetTextMatrix(row, 0, dlg.m_name);
      m_grid.SetTextMatrix(row, 1, dlg.m_number);
    }
  }
  SelectRow(row);
}

void CTelNumberSelectDlg::OnDelete() {
  const int row = SelectedRow();
  auto ask = [] {
    return UiBridge().MessageBox(GetMessageText(10201), MsgIcon::Question, MB_YES_NO) == ID_YES;
  };
  // With more than two rows the entry's row is removed. The last entry row is only blanked, so
  // that the grid keeps the row the other methods count on and OnAdd can fill it again.
  if (m_grid.GetRows() > 2) {
    if (ask()) {
      m_grid.SetRedraw(false);
      m_grid.RemoveItem(row);
      m_grid.SetRedraw(true);
    }
  } else {
    const bool empty = m_grid.GetTextMatrix(1, 0).empty() && m_grid.GetTextMatrix(1, 1).empty();
    // A row that is already empty is blanked without the question. In both branches the selection
    // ends on row 1, also when the user answers No.
    if (empty || ask()) {
      m_grid.SetRedraw(false);
      m_grid.SetTextMatrix(1, 0, "");
      m_grid.SetTextMatrix(1, 1, "");
      m_grid.SetRedraw(true);
    }
  }
  SelectRow(1);
}

// The current column is the sort key, so it has to be set before the sort is started. Sorting
// reorders the rows themselves, and as Entries reads them from top to bottom, the new order is
// also what the next save writes.
int CTelNumberSelectDlg::Sort(int col, int delta) {
  m_grid.SetCol(col);
  m_grid.SetSort(delta > 0 ? 1 : 2);
  SelectRow(1);
  return 0;
}

int CTelNumberSelectDlg::OnSortName(int delta) {
  return Sort(0, delta);
}

int CTelNumberSelectDlg::OnSortNumber(int delta) {
  return Sort(1, delta);
}

// An empty result means cancelled, and both callers stop on it without a message.
std::string CTelNumberSelectDlg::ChooseFile(bool save) {
  if (m_fileDialog)
    return m_fileDialog(save);
  std::string book = "Telephone Book";
  std::string all = "All Files";
  if (const CLngSection* s = FindLngSection("FileSelect")) {
    book = s->GetValue("TelBook", book);
    all = s->GetValue("All", all);
  }
  QFileDialog dlg(this);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets Export name a file that does not exist yet, while Import has to pick an existing
  // one.
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!save)
    dlg.setWindowTitle(zb::toQString(GetMessageText(10221)));
  // Completes a typed name that has no suffix: "friends" becomes "friends.txt".
  dlg.setDefaultSuffix(QStringLiteral("txt"));
  dlg.setNameFilters({zb::toQString(book + " (*.txt)"), zb::toQString(all + " (*.*)")});
  dlg.selectFile(QStringLiteral("*.txt"));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return std::string();
  // Uses the file system's encoding, since the result goes to the file functions as a path and not
  // to a control as text.
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}

void CTelNumberSelectDlg::OnImport() {
  const std::string path = ChooseFile(false);
  if (path.empty())
    return;
  BookContents contents;
  const int r = ReadBookFile(path, contents);
  // Both early returns come before the list is touched, so a file that cannot be opened or is
  // empty leaves list, title and stored path as they were.
  if (r == BOOK_READ_OPEN_ERROR) {
    UiBridge().MessageBox(GetMessageText(10223), MsgIcon::Information, MB_OK_ONLY);
    return;
  }
  if (r == BOOK_READ_EMPTY) {
    UiBridge().MessageBox(GetMessageText(10225), MsgIcon::Information, MB_OK_ONLY);
    return;
  }
  if (!TakeBook(contents, r == BOOK_READ_NO_MEMORY, true))
    return;
  ShowBookPath(path);
  // From here on BookPath names the imported file, so closing the dialog writes the list back to
  // that file and no longer to the earlier book.
  zb::profile().writeString("Main", "TelephoneBook", path);
}

// Writes the list as displayed and then makes the new file the current book, so later saves go
// there. A failed write returns before title and profile change, and the earlier book stays
// current.
void CTelNumberSelectDlg::OnExport() {
  const std::string path = ChooseFile(true);
  if (path.empty())
    return;
  m_grid.SetRedraw(false);
  const std::vector<BookEntry> entries = Entries();
  m_grid.SetRedraw(true);
  const int r = WriteBookFile(path, entries);
  if (r == BOOK_WRITE_NO_MEMORY) {
    UiBridge().MessageBox(GetMessageText(20099), MsgIcon::Information, MB_OK_ONLY);
    return;
  }
  if (r != BOOK_WRITE_OK) {
    UiBridge().MessageBox(GetMessageText(10223), MsgIcon::Information, MB_OK_ONLY);
    return;
  }
  SelectRow(1);
  ShowBookPath(path);
  zb::profile().writeString("Main", "TelephoneBook", path);
}

// Unlike OnExport it leaves title and profile alone. When memory runs out it returns 0 without a
// message of its own; the question in SaveOnClose then tells the user. A success moves the
// selection to row 1, which matters to OnOK.
int CTelNumberSelectDlg::SaveBook(const std::string& path) {
  m_grid.SetRedraw(false);
  const std::vector<BookEntry> entries = Entries();
  m_grid.SetRedraw(true);
  const int r = WriteBookFile(path, entries);
  if (r == BOOK_WRITE_NO_MEMORY)
    return 0;
  if (r != BOOK_WRITE_OK) {
    UiBridge().MessageBox(GetMessageText(10223), MsgIcon::Information, MB_OK_ONLY);
    return 0;
  }
  SelectRow(1);
  return 1;
}

// True also when the save failed and the user answered Yes; the dialog then closes and the changes
// to the list are not in the file.
bool CTelNumberSelectDlg::SaveOnClose() {
  if (SaveBook(BookPath()))
    return true;
  UiBridge().Beep();
  return UiBridge().MessageBox(GetMessageText(21601), MsgIcon::Question, MB_YES_NO) == ID_YES;
}

void CTelNumberSelectDlg::OnOK() {
  // Must come before the save, because SaveBook selects row 1 when it succeeds: with row 3
  // current, reading afterwards would return the number of the first entry.
  m_selectedNumber = m_grid.GetTextMatrix(m_grid.GetRow(), 1);
  if (SaveOnClose())
    EndDialog(ID_OK);
}

void CTelNumberSelectDlg::OnCancelBook() {
  // Cancel saves the book as OK does, but an empty list makes no book where there was none.
  const std::vector<BookEntry> entries = Entries();
  const bool empty = std::all_of(entries.begin(), entries.end(), [](const BookEntry& e) {
    return e.name.empty() && e.number.empty();
  });
  // Both conditions are needed. A list the user has emptied is still saved when its book exists,
  // as the deleted entries would otherwise be back at the next opening.
  if (empty && !FileExists(BookPath())) {
    EndDialog(ID_CANCEL);
    return;
  }
  if (SaveOnClose())
    EndDialog(ID_CANCEL);
}

void CTelNumberSelectDlg::reject() {
  // Esc and the window's close box close the book as the Cancel button does.
  OnCancelBook();
}

bool ChooseBookNumber(std::string& number) {
  CTelNumberSelectDlg book(nullptr);
  if (book.DoModal() != ID_OK || book.m_selectedNumber.empty())
    return false;
  number = book.m_selectedNumber;
  return true;
}
