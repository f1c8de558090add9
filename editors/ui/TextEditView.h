#pragma once
// What the editors of the program's text files share: a form with a CTextEditGrid below a band
// of buttons, the frame's edit commands acting on the grid's cell edit, and the report of a
// file that could not be written.
//
// CTextFileEditView is the base of the Message.txt and systemdata.txt editors (template 3038:
// OK, APPLY, CANCEL and the grid). It reads its file once when it is built (LoadFile), and OK
// and Apply write the whole file anew (SaveFile) while the frame's modified flag is set; a file
// that cannot be written keeps the editor open with its edits.

#include "screens/MyFormView.h"
#include "screens/TextEditGrid.h"

#include <string>

class QAbstractButton;

// Shows why a text file could not be written by WriteTextFileReplacing: no write access, its
// path, a line break and message 10601; the temporary file not created, "Open Error"; a failed
// write or replace, the file error of its cause. Nothing for TEXT_WRITE_OK.
void ReportTextWrite(int result, const std::string& path);

// The text of key in language section `section`; fallback when the section is missing or the
// text empty.
std::string EditorText(const char* section, const char* key, const char* fallback);

// The edit commands of the frame on a grid's cell edit.
void CellEditCopy(CTextEditGrid& grid);
void CellEditCut(CTextEditGrid& grid);
void CellEditPaste(CTextEditGrid& grid);
void CellEditUndo(CTextEditGrid& grid);
void CellEditInsertTab(CTextEditGrid& grid);

class CTextFileEditView : public CMyFormView {
  Q_OBJECT
public:
  enum { IDC_OK = 1029, IDC_APPLY = 301, IDC_CANCEL = 304, IDC_GRID = 1173 };
  static constexpr int kBandHeight = 50; // pixels above the grid
  // The frame's size the first time, before one is stored.
  static constexpr int kFirstWidth = 640;
  static constexpr int kFirstHeight = 420;

  // section: the language section of the editor's texts; profileKey: its size's profile key
  // under "Systemdata\".
  CTextFileEditView(CPC470Doc* doc, const char* section, const char* profileKey);

  Q_INVOKABLE void OnInitialUpdate();
  void OnButtonOk();
  void OnButtonApply();
  void OnButtonCancel();
  void SaveLoadWindowSize(bool save);
  Q_INVOKABLE void OnEditCopy() { CellEditCopy(m_grid); }
  Q_INVOKABLE void OnEditCut() { CellEditCut(m_grid); }
  Q_INVOKABLE void OnEditPaste() { CellEditPaste(m_grid); }
  Q_INVOKABLE void OnEditUndo() { CellEditUndo(m_grid); }
  Q_INVOKABLE void OnInsertTab() { CellEditInsertTab(m_grid); }
  // The key's text of a language section, the key itself when there is none.
  static std::string GetSectionText(const std::string& key, const std::string& section);

  bool m_bInitialized = false;
  QAbstractButton* m_btnOk = nullptr;
  QAbstractButton* m_btnApply = nullptr;
  QAbstractButton* m_btnCancel = nullptr;
  CTextEditGrid m_grid;
  std::string m_filePath;

protected:
  void resizeEvent(QResizeEvent* e) override;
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
  void SetModified(bool modified);

  const char* m_textSection;
  bool m_loaded = false;
};
