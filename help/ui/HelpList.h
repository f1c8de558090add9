#pragma once
// The help list: every entry of easyhelp.txt by help number ("0001", ...) and description (the
// header after its '@'). Edit opens the help editor on the selected entry (an editor already
// open on an entry of that description is brought to the front); Cancel closes the list. The
// list reads the file once, when it is built.

#include "screens/NumberedListForm.h"

class CZbHelpList : public CNumberedListForm {
  Q_OBJECT
public:
  enum { IDC_EDIT = 1278, IDC_CANCEL = 1279, IDC_GRID = 1049 };

  // editIndex receives the entry chosen by Edit (help number - 1), which the editor reads when
  // it builds itself.
  CZbHelpList(CPC470Doc* doc, int* editIndex);

  Q_INVOKABLE void OnInitialUpdate();
  void OnButtonEdit() override;

private:
  int* m_editIndex;
};

// The caption of the help editor: the "HelpEdit"/"Title" text ("Help Edit" without the
// section), " - " and the entry's description.
std::string HelpEditCaption(const std::string& description);
