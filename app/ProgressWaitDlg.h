#pragma once
// A simpler progress dialog the program keeps though nothing creates it yet: a bar of 0 to 100,
// OK (disabled) and Cancel. OK and Cancel give the main window the activation back and close
// the dialog.

#include "platform/qt/DialogTemplate.h"

#include <QDialog>

class QProgressBar;

class CProgressWaitDlg : public QDialog {
  Q_OBJECT
public:
  enum { IDC_OK = 1, IDC_CANCEL = 2, IDC_PROGRESS = 1000 };
  explicit CProgressWaitDlg(QWidget* parent = nullptr);
  QProgressBar* Progress() const { return m_progress; }
  zb::DialogBuilder& Controls() { return m_controls; }

protected:
  void OnOK();
  void OnCancel();
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

private:
  void ActivateMainWindowAndClose(int result);
  zb::DialogBuilder m_controls;
  QProgressBar* m_progress = nullptr;
};
