#pragma once
// CTextFileEditView is the base of the Message.txt and systemdata.txt editors (template 3038:
// OK, APPLY, CANCEL and the grid). It reads its file once when it is built (LoadFile), and OK
// and Apply write the whole file anew (SaveFile) while the frame's modified flag is set; a file
// that cannot be written keeps the editor open with its edits.

#include "editors/ui/GridTextForm.h"

#include <string>
#include <utility>
#include <vector>

class CTextFileEditView : public CGridTextForm {
  Q_OBJECT
public:
  enum { IDC_OK = 1029, IDC_APPLY = 301, IDC_CANCEL = 304, IDC_GRID = 1173 };
  // The frame's size the first time, before one is stored.
  static constexpr int kFirstWidth = 640;
  static constexpr int kFirstHeight = 420;

  // section: the language section of the editor's texts; profileKey: its size's profile key
  // under "Systemdata\".
  CTextFileEditView(CPC470Doc* doc, const char* section, const char* profileKey);

  Q_INVOKABLE void OnInitialUpdate();
  void OnButtonOk() override;
  void OnButtonApply() override;
  void OnButtonCancel() override;
  void SaveLoadWindowSize(bool save);
  // The key's text of a language section, the key itself when there is none.
  static std::string GetSectionText(const std::string& key, const std::string& section);

  std::string m_filePath;

protected:
  // The file's rows into the grid (row 0 the captions, column 0 the fixed head). False when the
  // file could not be read (reported): the editor then shows no rows.
  virtual bool LoadFile() = 0;
  // The file's bytes from the grid's rows.
  virtual std::string FileContent() = 0;
  // Fills the grid: captions, one row a head and text, the text column as wide as its texts.
  void FillGrid(const std::vector<std::pair<std::string, std::string>>& rows);
  // Writes the file from the grid: 1 written, 0 not (reported).
  int SaveFile();
  // The frame's modified flag.
  bool Modified() const;

  const char* m_textSection;
  bool m_loaded = false;
};
