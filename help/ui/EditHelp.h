#pragma once
// The help editor: the body of one entry of easyhelp.txt in a text box, written back in place of
// the old body by Save (through a temporary file that replaces the file, so a failed write
// leaves the file as it was). The editor keeps the header line of its entry and refuses to save
// when the file no longer has that header at the entry's number (another save added or removed
// an entry meanwhile), so that its text never lands in another entry.

#include "screens/MyFormView.h"

#include <string>
#include <utility>

class QAbstractButton;
class QPlainTextEdit;

class CZbEditHelp : public CMyFormView {
  Q_OBJECT
public:
  enum { IDC_SAVE = 1182, IDC_CANCEL = 1183, IDC_EDIT = 1184 };
  static constexpr int kBandHeight = 30; // pixels above the text box
  static constexpr int kMaxChars = 100000;

  // editIndex: the entry chosen in the help list (help number - 1), read when the editor builds.
  CZbEditHelp(CPC470Doc* doc, const int* editIndex);

  Q_INVOKABLE void OnInitialUpdate();
  void OnButtonSave();
  void OnButtonCancel();
  void SaveLoadWindowSize(bool save);
  // The edit commands of the main frame, on the text box.
  Q_INVOKABLE void OnEditCopy();
  Q_INVOKABLE void OnEditCut();
  Q_INVOKABLE void OnEditPaste();
  Q_INVOKABLE void OnEditUndo();
  Q_INVOKABLE void OnInsertTab();

  int m_entryIndex = 0;
  std::string m_header; // the entry's header line as the editor read it; empty: none found
  QPlainTextEdit* m_edit = nullptr;
  QAbstractButton* m_btnSave = nullptr;
  QAbstractButton* m_btnCancel = nullptr;

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void LimitText();
  const int* m_editIndex;
  bool m_loading = false;
  std::pair<int, int> m_lastChange{0, 0}; // position and characters added by the last change
};
