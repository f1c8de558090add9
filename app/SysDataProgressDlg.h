#pragma once
// The modeless progress dialog of long operations on the user-interface thread: a bar, the
// percentage, a status line and an optional Cancel button. Every update first handles the
// waiting window messages; the owner window stays disabled while the dialog exists, so only
// the progress window can be reached. Cancel (or Escape) only sets a flag that the operation
// reads with CheckCancelButton; Enter does nothing.

#include "platform/qt/DialogTemplate.h"
#include "shell/ProgressStep.h"

#include <QDialog>
#include <QPointer>
#include <string>

class QProgressBar;

class CSysDataProgressDlg : public QDialog, public CProgressStep {
  Q_OBJECT
public:
  CSysDataProgressDlg();
  ~CSysDataProgressDlg() override;

  // The owner is parent's window, or the main window when parent is null. Disables it when it
  // is enabled, then shows the dialog. Cancel is hidden when showCancel is false.
  bool Create(QWidget* parent, bool showCancel);
  // Enables the owner again when this dialog disabled it and hides the window.
  void DestroyWindow();
  bool IsWindowCreated() const { return m_bCreated; }

  void SetStatus(const std::string& text);
  void SetRange(int lower, int upper);
  int SetStep(int step);
  int SetPos(int pos);
  int OffsetPos(int delta);
  // Advances the bar by one step (the transfers ignore the previous position; GetPos has it).
  void StepIt() override;
  int GetPos() const { return m_nPos; }
  // Handles the waiting messages, then returns the cancel flag and clears it.
  bool CheckCancelButton();
  // Handles every waiting window message of the thread.
  void PumpMessages();

  // The percentage shown for position p: (p - lower) * 100 / (upper - lower), taken modulo
  // 100 unless it is exactly 100; equal bounds give 0 below the bound and 100 from it.
  static int PercentFor(int p, int lower, int upper);
  QString PercentText() const;
  QString StatusText() const;
  QWidget* Owner() const { return m_owner; }

  std::string m_strStatus;
  int m_bCancel = 0;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 1;
  int m_bOwnerDisabled = 0;

  // The main window, owner of dialogs created without a parent.
  static void SetMainWindow(QWidget* w);
  static QWidget* MainWindow();

protected:
  void OnInitDialog();
  void OnOK() {}
  void OnCancel() { m_bCancel = 1; }
  void ReEnableOwner();
  void UpdatePercent(int pos);
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }
  void closeEvent(QCloseEvent* e) override;

private:
  void moveBar(int pos);

  zb::DialogBuilder m_controls;
  QProgressBar* m_progress = nullptr;
  QPointer<QWidget> m_owner;
  int m_nPos = 0;
  bool m_bCreated = false;
};
