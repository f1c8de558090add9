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
#include "platform/qt/MachineDialog.h"

class CSoftwareCopyDlg : public CMachineDialog,
                         public CSoftwareCopy::IView,
                         public systems_panel::Ids {
  Q_OBJECT
public:
  enum {
    IDC_PERCENT = 1147,
    IDC_PROGRESS = 1181,
    IDC_OK = 1051,
    IDC_CANCEL = 1052,
  };

  explicit CSoftwareCopyDlg(QWidget* parent = nullptr);

  // Texts, then the machine's start (both systems are read).
  void OnInitDialog() override;

  CSoftwareCopy& Copy() { return m_copy; }

  // CSoftwareCopy::IView
  void EnableButtons(bool ok, bool cancel) override;
  void ShowSystems(const std::string& state0, const std::string& state1,
                   const std::string& version0, const std::string& version1) override;
  void SetPercentText(const std::string& text) override;
  void SetProgress(int percent) override;

  // Escape and the close box cancel as the Cancel button does.
  void accept() override { m_copy.OnOK(); }
  void reject() override { m_copy.OnCancel(); }

private:
  CSoftwareCopy m_copy;
};
// sections: "SoftwareCopy"
