#pragma once
// What the editors of the program's texts share: a form with a CTextEditGrid below a band of
// OK, Apply and Cancel buttons (their texts from a language section), the grid filling the form
// below the band, the frame's edit commands acting on the grid's cell edit, the frame's modified
// flag, and the report of a file that could not be written.

#include "screens/MyFormView.h"
#include "screens/TextEditGrid.h"

#include <functional>
#include <string>

class QAbstractButton;
class QResizeEvent;

// Shows why a text file could not be written by WriteTextFileReplacing: no write access, its
// path, a line break and message 10601; the temporary file not created, "Open Error"; a failed
// write or replace, the file error of its cause. Nothing for TEXT_WRITE_OK.
void ReportTextWrite(int result, const std::string& path);

// The text of key in language section `section`; fallback when the section is missing or the
// text empty.
std::string EditorText(const char* section, const char* key, const char* fallback);

class CGridTextForm : public CMyFormView {
  Q_OBJECT
public:
  static constexpr int kBandHeight = 50; // pixels above the grid

  // The control ids of the template's buttons and grid.
  struct Ids {
    int ok, apply, cancel, grid;
  };
  // Finds the buttons and the grid in the form built from formTemplate and connects the buttons.
  CGridTextForm(const zb::DlgTemplate& formTemplate, CPC470Doc* doc, const Ids& ids);

  virtual void OnButtonOk() = 0;
  virtual void OnButtonApply() = 0;
  virtual void OnButtonCancel() = 0;
  Q_INVOKABLE void OnEditCopy();
  Q_INVOKABLE void OnEditCut();
  Q_INVOKABLE void OnEditPaste();
  Q_INVOKABLE void OnEditUndo();
  Q_INVOKABLE void OnInsertTab();

  bool m_bInitialized = false;
  QAbstractButton* m_btnOk = nullptr;
  QAbstractButton* m_btnApply = nullptr;
  QAbstractButton* m_btnCancel = nullptr;
  CTextEditGrid m_grid;

protected:
  void resizeEvent(QResizeEvent* e) override;
  // The buttons' texts: keys "Ok", "Apply" and "Cancel" of the language section; the template's
  // texts stay when there is no such section.
  void SetButtonTexts(const std::string& section);
  // The grid over the whole form below the band of buttons.
  void FitGrid();
  // The frame's modified flag.
  void SetModified(bool modified);

private:
  // The frame's edit command on the grid's cell edit, while one is open.
  void WithCellEdit(const std::function<void(CCellEdit&)>& act);

  Ids m_ids;
};
