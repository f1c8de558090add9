#pragma once
// A form that lists numbered entries ("0001", ...) with a text each in a grid below an Edit and a
// Cancel button: the help list and the screen list. Edit is the subclass's; Cancel closes the
// form; the grid takes the width of the form and its height less the button band.

#include "screens/MyFormView.h"
#include "screens/MyGrid.h"

#include <string>
#include <vector>

class QAbstractButton;

class CNumberedListForm : public CMyFormView {
  Q_OBJECT
public:
  static constexpr int kBandHeight = 50; // pixels above the grid

  // The buttons' and the grid's control ids of the form's template.
  CNumberedListForm(CPC470Doc* doc, int editId, int cancelId, int gridId);

  virtual void OnButtonEdit() = 0;
  void OnButtonCancel();
  void SaveLoadWindowSize(bool save);

  CMyGrid m_grid;
  QAbstractButton* m_btnEdit = nullptr;
  QAbstractButton* m_btnCancel = nullptr;

protected:
  // The window text and the button texts ("Title", "Edit", "Cancel") of a language section
  // that exists.
  void SetSectionTexts(const char* sectionName);
  // The captions and a row a text, numbered from 1; row 1 selected (none without texts); the
  // grid sized to the form, the stored window size restored, the grid focused.
  void FillList(const std::string& numberCaption, const std::string& textCaption,
                const std::vector<std::string>& texts);
  void resizeEvent(QResizeEvent* e) override;
  void SizeGrid();
};
