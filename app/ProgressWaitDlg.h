#pragma once
// A simpler progress dialog the program keeps though nothing creates it yet: a bar of 0 to 100,
// OK (disabled) and Cancel. OK and Cancel give the main window the activation back and close
// the dialog (ID_OK, ID_CANCEL); Escape and the close box count as Cancel.

#include "platform/qt/MachineDialog.h"

class QProgressBar;

class CProgressWaitDlg : public CMachineDialog {
  Q_OBJECT
public:
  enum { IDC_OK = 1, IDC_CANCEL = 2, IDC_PROGRESS = 1000 };
  explicit CProgressWaitDlg(QWidget* parent = nullptr);
  QProgressBar* Progress() const { return m_progress; }

  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

protected:
  void OnOK();
  void OnCancel();

private:
  void ActivateMainWindowAndClose(int result);
  QProgressBar* m_progress = nullptr;
};
