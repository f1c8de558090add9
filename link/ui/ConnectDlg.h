#pragma once
// The "Connect" dialog of the local login: the exchange's password, "Save Password", OK and
// Cancel. It forwards its buttons to the login state machine (CLocalLogin) and fires the
// machine's timers while a login runs. Created on the caller's stack without a parent window
// and run with DoModal.

#include "link/LocalLogin.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/TimerSet.h"

#include <QDialog>
#include <memory>

class CConnectDlg : public QDialog, public CLocalLogin::IView {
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

  // Escape and the close box cancel as the Cancel button does.
  void reject() override;

private:
  void Pump();

  zb::DialogBuilder m_controls;
  CLocalLogin m_login;
  std::unique_ptr<zb::TimerSet> m_timers;
  int m_result = 2; // ID_CANCEL
};

// The Connect menu's Local command: the login dialog; on OK the requested kind becomes CONN_LOCAL
// and the connection is completed, otherwise the program is set not connected. The commands that
// need a connection and find none run it first.
void RunLocalConnect();
