#pragma once
// Three small classes the program keeps though nothing creates them yet: the dialog for a name
// and a telephone number, the label that shows an indexed name with its number, and a list
// control that looks up the item under a left-button release.

#include "platform/qt/MachineDialog.h"

#include <QTreeWidget>
#include <string>
#include <vector>

class CMainFrame;
class QLabel;

// A name (edit 1041) and a telephone number (edit 1042); texts from section "PBX2PC". OK (1054)
// closes only when both are filled (ID_OK), else the focus goes to the first empty field; Enter
// is OK. Cancel (1055), Escape and the close box close it with ID_CANCEL.
class CPbxNameNumberDlg : public CMachineDialog {
  Q_OBJECT
public:
  enum { IDC_NAME_LABEL = 1040, IDC_NUMBER_LABEL = 1014, IDC_NAME = 1041, IDC_NUMBER = 1042 };
  enum { IDC_OK = 1054, IDC_CANCEL = 1055 };
  explicit CPbxNameNumberDlg(CMainFrame& frame, QWidget* parent = nullptr);
  // The texts and two empty fields.
  void OnInitDialog() override;
  void OnOK();

  void accept() override { OnOK(); }

  std::string m_strName;
  std::string m_strNumber;

private:
  CMainFrame& m_frame;
};

// Sets its label's text to "[nnn] name " for the number and name at an index; a negative
// number (or an index outside the tables) gives the empty text.
class CIndexedNameLabel {
public:
  explicit CIndexedNameLabel(QLabel* label) : m_label(label) {}
  virtual ~CIndexedNameLabel() = default;
  virtual void ShowIndex(int index);

  std::vector<std::string> m_names;
  std::vector<int> m_numbers;

private:
  QLabel* m_label;
};

// A list control whose left-button release first finds the item under the mouse (and keeps
// nothing of it), then lets the list handle the release as usual.
class CClickListCtrl : public QTreeWidget {
  Q_OBJECT
public:
  using QTreeWidget::QTreeWidget;

protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};
