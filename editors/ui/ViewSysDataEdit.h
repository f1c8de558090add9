#pragma once
// The systemdata.txt editor: the item descriptions of systemdata.txt (lines that begin with "["
// or "(") in a grid, numbered, one row for every distinct description. OK and Apply write the
// whole file anew: a row's text goes to every place its description stood, and every other
// line (the "@" titles, free text, empty lines) keeps its place (shell/TextEditFiles.h).

#include "editors/ui/TextEditView.h"
#include "shell/TextEditFiles.h"

class CViewSysDataEdit : public CTextFileEditView {
  Q_OBJECT
public:
  explicit CViewSysDataEdit(CPC470Doc* doc);

  // The file into the grid; false when it cannot be read (the file error is shown, no rows,
  // and nothing is ever written over it).
  bool LoadSysDataFile();
  int SaveSysDataFile() { return SaveFile(); }

  CSysDataEditFile m_file;

protected:
  bool LoadFile() override { return LoadSysDataFile(); }
  std::string FileContent() override;
};

// "SysDataEdit"/"Title" ("SystemData Edit" without the key or the section).
std::string SysDataEditCaption();
