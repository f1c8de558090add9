#pragma once
// The software system change dialog (template 132, "Software System Change"): both systems with
// their state and version, the default-clear choice and "Change immediately". A control table
// that forwards to the state machine (CSystemChange). Created on the command handler's stack
// without a parent window and run with DoModal; the command's handler disconnects when it ends
// with the OK result (the change was sent).
//
// Escape and the close box do nothing; Enter closes the dialog with the OK result at any time,
// also without a change and while the change waits for a silent exchange: the connection then
// ends as after a change.

#include "maintenance/software/SystemChange.h"
#include "maintenance/software/ui/SystemsPanel.h"
#include "platform/qt/MachineDialog.h"

class CSystemChangeDlg : public CMachineDialog,
                         public CSystemChange::IView,
                         public systems_panel::Ids {
  Q_OBJECT
public:
  enum {
    IDC_NOT_DEFAULT_CLEAR = 103,
    IDC_DEFAULT_CLEAR_EXCEPT_ISDN = 104,
    IDC_DEFAULT_CLEAR_ALL = 107,
    IDC_CHANGE_IMMEDIATELY = 1142,
  };

  explicit CSystemChangeDlg(QWidget* parent = nullptr);

  // Texts, Change disabled, the reading started.
  void OnInitDialog() override;
  void OnChangeImmediately();
  // The default-clear choice of the radio group (CSystemChange::Choice).
  int Choice() const;

  CSystemChange& Change() { return m_change; }

  // CSystemChange::IView
  void EnableChange(bool on) override;
  void ShowSystems(const std::string& state0, const std::string& state1,
                   const std::string& version0, const std::string& version1) override;

  // Enter: ends the dialog with the OK result.
  void accept() override;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  CSystemChange m_change;
};
// sections: "SystemChange"
