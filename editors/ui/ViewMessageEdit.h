#pragma once
// The message editor: the numbered messages of Message.txt in a grid, the number (the line's
// head) fixed and the text edited in place. OK and Apply write the whole file anew; comment and
// empty lines keep their places (shell/TextEditFiles.h). A saved text shows at once, as every
// message is read from the file when it is shown.

#include "editors/ui/TextEditView.h"
#include "shell/TextEditFiles.h"

class CViewMessageEdit : public CTextFileEditView {
  Q_OBJECT
public:
  explicit CViewMessageEdit(CPC470Doc* doc);

  // The file into the grid; LoadMessageFile reports nothing for a missing file (no rows).
  bool LoadMessageFile();
  // 1 written, 0 not (reported).
  int SaveMessageFile() { return SaveFile(); }

  CMessageEditFile m_file;

protected:
  bool LoadFile() override { return LoadMessageFile(); }
  std::string FileContent() override;
};

// "SubMessage"/"Title" ("Sub-Message Edit" without the key or the section).
std::string MessageEditCaption();
