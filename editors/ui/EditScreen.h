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

#include "editors/ui/GridTextForm.h"

class CZbEditScreen : public CGridTextForm {
  Q_OBJECT
public:
  enum { IDC_OK = 1169, IDC_APPLY = 1170, IDC_CANCEL = 1171, IDC_GRID = 1049 };

  // editIndex: the section chosen in the screen list, read when the editor builds.
  CZbEditScreen(CPC470Doc* doc, const int* editIndex);

  Q_INVOKABLE void OnInitialUpdate();
  void OnButtonOk() override;
  void OnButtonApply() override;
  void OnButtonCancel() override;
  void SaveLoadWindowSize(bool save);
  // 1 stored (or nothing changed), 0 not (reported).
  int SaveSectionTexts();

  // Whether the edited section is one of convert.txt.
  bool IsConvertSection() const;

  int m_sectionIndex = 0;

private:
  const int* m_editIndex;
};
