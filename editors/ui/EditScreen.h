#pragma once
// The screen text editor: one section of the language table in a grid, its title in row 1 and
// its pairs below (the keys fixed, the texts edited in place). OK and Apply store the changed
// texts in the table and write the whole language file, or the whole convert.txt, anew from it;
// the main window's title, menus and tool bar then show the new texts at once. A convert.txt
// section has no title: its title row stays fixed.
//
// A text the file cannot keep as typed (a double quote in a language-file text, ...) is refused
// before anything changes: message 10603 names its row, and the table and the files stay as
// they were.

#include "editors/ui/TextEditView.h"
#include "screens/MyFormView.h"
#include "screens/TextEditGrid.h"

class QAbstractButton;

class CZbEditScreen : public CMyFormView {
  Q_OBJECT
public:
  enum { IDC_OK = 1169, IDC_APPLY = 1170, IDC_CANCEL = 1171, IDC_GRID = 1049 };
  static constexpr int kBandHeight = 50;

  // editIndex: the section chosen in the screen list, read when the editor builds.
  CZbEditScreen(CPC470Doc* doc, const int* editIndex);

  Q_INVOKABLE void OnInitialUpdate();
  void OnButtonOk();
  void OnButtonApply();
  void OnButtonCancel();
  void SaveLoadWindowSize(bool save);
  // 1 stored (or nothing changed), 0 not (reported).
  int SaveSectionTexts();
  Q_INVOKABLE void OnEditCopy() { CellEditCopy(m_grid); }
  Q_INVOKABLE void OnEditCut() { CellEditCut(m_grid); }
  Q_INVOKABLE void OnEditPaste() { CellEditPaste(m_grid); }
  Q_INVOKABLE void OnEditUndo() { CellEditUndo(m_grid); }
  Q_INVOKABLE void OnInsertTab() { CellEditInsertTab(m_grid); }

  // Whether the edited section is one of convert.txt.
  bool IsConvertSection() const;

  int m_sectionIndex = 0;
  CTextEditGrid m_grid;
  QAbstractButton* m_btnOk = nullptr;
  QAbstractButton* m_btnApply = nullptr;
  QAbstractButton* m_btnCancel = nullptr;

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void SetModified(bool modified);
  const int* m_editIndex;
  bool m_bInitialized = false;
};
