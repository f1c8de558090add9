#pragma once
// The software copy dialog (template 3021, "Software Copy"): both systems with their state and
// version, the copy's progress bar and percentage, OK (start, later close) and Cancel. A control
// table that forwards to the state machine (CSoftwareCopy). Created on the command handler's
// stack without a parent window and run with DoModal.
//
// Escape and the close box end it as Cancel does, also while the copy runs (Cancel is disabled
// then); the machine first takes the exchange out of maintenance mode.

#include "maintenance/software/SoftwareCopy.h"
#include "maintenance/software/ui/SystemsPanel.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>

class CSoftwareCopyDlg : public QDialog, public CSoftwareCopy::IView, public systems_panel::Ids {
  Q_OBJECT
public:
  enum {
    IDC_PERCENT = 1147,
    IDC_PROGRESS = 1181,
    IDC_OK = 1051,
    IDC_CANCEL = 1052,
  };

  explicit CSoftwareCopyDlg(QWidget* parent = nullptr);
  ~CSoftwareCopyDlg() override;

  int DoModal();
  void OnInitDialog();

  const zb::DialogBuilder& Controls() const { return m_controls; }
  CSoftwareCopy& Copy() { return m_copy; }
  int Result() const { return m_result; }

  // CSoftwareCopy::IView
  void EnableButtons(bool ok, bool cancel) override;
  void ShowSystems(const std::string& state0, const std::string& state1,
                   const std::string& version0, const std::string& version1) override;
  void SetPercentText(const std::string& text) override;
  void SetProgress(int percent) override;
  void TimersChanged() override;
  void EndDialog(int result) override;

  void accept() override { m_copy.OnOK(); }
  void reject() override { m_copy.OnCancel(); }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  zb::DialogBuilder m_controls;
  CSoftwareCopy m_copy;
  CDueTimerPump m_wake;
  int m_result = 2; // ID_CANCEL
};
// sections: "SoftwareCopy"
