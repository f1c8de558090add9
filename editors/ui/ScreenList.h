#pragma once
// The screen list: every section of the language table (the language file's, then convert.txt's)
// by number ("0001", ...) and title (a section without title, as every convert.txt section, by
// its name). Edit opens the screen text editor on the selected section (an editor already open
// with the same caption is brought to the front); Cancel closes the list. The list shows the
// table as it was when the list was built.

#include "screens/NumberedListForm.h"

#include <string>

class CZbScreenList : public CNumberedListForm {
  Q_OBJECT
public:
  enum { IDC_EDIT = 1028, IDC_CANCEL = 1029, IDC_GRID = 1049 };

  explicit CZbScreenList(CPC470Doc* doc);

  Q_INVOKABLE void OnInitialUpdate();
  void OnButtonEdit() override;
};

// "ScreenList"/"Title" ("Screen List" without the key or the section).
std::string ScreenListCaption();
// The screen text editor's caption: the "ScreenEdit"/"Title" text ("Screen Edit" without the
// section), " - " and the section's title or name.
std::string EditScreenCaption(const std::string& description);
