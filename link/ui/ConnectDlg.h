#pragma once
// The "Connect" dialog of the local login: the exchange's password, "Save Password", OK and
// Cancel. It forwards its buttons to the login state machine (CLocalLogin) and fires the
// machine's timers while a login runs. Created on the caller's stack without a parent window
// and run with DoModal.

#include "link/LocalLogin.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>

class CConnectDlg : public QDialog, public CLocalLogin::IView {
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
  ~CConnectDlg() override;

  // ID_OK when the login succeeded and the port runs at the agreed speed (the mailbox still
  // locked for the caller's version read), ID_CANCEL when cancelled or timed out.
  int DoModal();
  // The texts, the saved password and the check box; focus on the password edit. DoModal calls
  // it; tests that drive the dialog without a modal loop call it themselves.
  void OnInitDialog();

  void OnOK();
  void OnCancelLogin();
  void OnSavePassword();

  const zb::DialogBuilder& Controls() const { return m_controls; }
  CLocalLogin& Login() { return m_login; }
  int Result() const { return m_result; }

  // CLocalLogin::IView
  void EndDialog(int result) override;
  void EnableInput(bool enable) override;
  void FocusPassword() override;
  void TimersChanged() override;

  // Escape and the close box cancel as the Cancel button does.
  void reject() override;

private:
  zb::DialogBuilder m_controls;
  CLocalLogin m_login;
  CDueTimerPump m_wake;
  int m_result = 2; // ID_CANCEL
};
