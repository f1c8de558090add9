#pragma once
// The telephone book: the book file shown as a two-column list (name, number) in a grid, with
// Add, Edit and Delete of entries, sorting by either column, Import of another book file and
// Export of the list to a new one. The book is read when the dialog opens (one that does not
// exist yet, or gives no entry, opens as an empty list) and written whenever the dialog closes:
// OK, Cancel, Esc and the close box (a list without entries writes no book where there was
// none). When the book cannot be written, the user chooses between closing anyway and staying.
// The number of the current row is the choice of OK.
//
// Created without a parent window and run with DoModal by the TEL Book buttons:
//
//   CTelNumberSelectDlg book(nullptr);
//   if (book.DoModal() == ID_OK && !book.m_selectedNumber.empty())
//     number = book.m_selectedNumber;
//
// (ChooseBookNumber below does just that.) The file dialogs and the entry dialog can be replaced
// through m_fileDialog and m_runEntry, so that tests drive the dialog without modal loops.

#include "link/TelBook.h"
#include "link/ui/TelNumberEditDlg.h"
#include "platform/qt/MachineDialog.h"
#include "screens/MyGrid.h"

#include <functional>
#include <string>
#include <vector>

class CTelNumberSelectDlg : public CMachineDialog {
  Q_OBJECT

public:
  enum {
    IDC_ADD = 1028,
    IDC_DELETE = 1029,
    IDC_EDIT = 1031,
    IDC_GRID = 1049,
    IDC_EXPORT = 1128,
    IDC_IMPORT = 1129,
    IDC_OK = 1131,
    IDC_CANCEL = 1132,
    IDC_LIST_CAPTION = 1133,
    IDC_SORT_NAME = 1155,
    IDC_SORT_NUMBER = 1156,
    IDC_SORT_GROUP = 1175,
    IDC_NAME_LABEL = 1176,
    IDC_NUMBER_LABEL = 1177,
    IDC_BOOK_GROUP = 1178,
  };

  explicit CTelNumberSelectDlg(QWidget* parent = nullptr);
  ~CTelNumberSelectDlg() override;

  // DoModal: ID_OK or ID_CANCEL.
  // Texts, the list grid, the book path and the book read into the list.
  void OnInitDialog() override;

  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnImport();
  void OnExport();
  void OnOK();
  // The Cancel button, Esc and the close box.
  void OnCancelBook();
  // The up-down controls: a positive change (the upper arrow) sorts ascending, any other
  // descending. Return 0 (the change is allowed).
  int OnSortName(int delta);
  int OnSortNumber(int delta);

  // Writes the list to path (through a temporary file beside it): 1 when written, 0 otherwise
  // (the file at path is then unchanged).
  int SaveBook(const std::string& path);

  // The current book path of the profile ("Main"/"TelephoneBook"), the default path when none
  // is stored.
  static std::string BookPath();
  // The install folder's "telbook.txt".
  static std::string DefaultBookPath();

  // The entries of the list in display order, empty rows included.
  std::vector<BookEntry> Entries();
  CMyGrid& Grid() { return m_grid; }

  void reject() override;

  // The number of the row that was current when OK was pressed; empty until then.
  std::string m_selectedNumber;
  // Replaces the file dialogs when set: returns the chosen path, empty when cancelled.
  std::function<std::string(bool save)> m_fileDialog;
  // Replaces running the entry dialog when set: gets the dialog (not yet initialised) and
  // returns ID_OK or ID_CANCEL.
  std::function<int(CTelNumberEditDlg&)> m_runEntry;

private:
  std::string ChooseFile(bool save);
  int RunEntry(CTelNumberEditDlg& dlg);
  std::string TitleText() const;
  void ShowBookPath(const std::string& path);
  // Puts what was read into the list (the entries replace it from row 1) and reports faulty
  // lines; false when it stopped without taking anything (no entry and no faulty line, or no
  // memory). A book the user chose (Import) that gives no entry is reported.
  bool TakeBook(const BookContents& contents, bool outOfMemory, bool chosen);
  // Narrows the number column to the grid's width when the two columns would not fit.
  void FitNumberColumn();
  // The row that holds the selection (an entry row).
  int SelectedRow();
  // Makes row current, column 0, with the selection over both columns.
  void SelectRow(int row);
  int Sort(int col, int delta);
  // Saves the book on closing; false when the user chose to stay.
  bool SaveOnClose();

  CMyGrid m_grid;
};

// Runs the telephone book modally without a parent window; true with the chosen number in
// number when it ends with OK on a row that has one (number unchanged otherwise).
bool ChooseBookNumber(std::string& number);
