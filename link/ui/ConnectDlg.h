#pragma once
// The "Connect" dialog of the local login: the exchange's password, "Save Password", OK and
// Cancel. It forwards its buttons to the login state machine (CLocalLogin) and fires the
// machine's timers while a login runs. Created on the caller's stack without a parent window
// and run with DoModal.

#include "link/LocalLogin.h"
#include "platform/qt/MachineDialog.h"

class CConnectDlg : public CMachineDialog, public CLocalLogin::IView {
  Q_OBJECT

public:
  enum {
    IDC_PASSWORD = 1000,
    IDC_PASSWORD_LABEL = 1001,
    IDC_SAVE_PASSWORD = 1036,
    IDC_OK = 1059,
    IDC_CANCEL = 1060,
  };

  explicit CConnectDlg(QWidget* parent = nullptr);

  // DoModal: ID_OK when the login succeeded and the port runs at the agreed speed (the mailbox
  // still locked for the caller's version read), ID_CANCEL when cancelled or timed out.
  // The texts, the saved password and the check box; focus on the password edit.
  void OnInitDialog() override;

  void OnOK();
  void OnCancelLogin();
  void OnSavePassword();

  CLocalLogin& Login() { return m_login; }

  // CLocalLogin::IView
  void EnableInput(bool enable) override;
  void FocusPassword() override;

  // Escape and the close box cancel as the Cancel button does.
  void reject() override;

private:
  CLocalLogin m_login;
};
