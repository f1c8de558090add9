#pragma once
// The "Remote Connect" dialog (template 130): the remote exchange's telephone number (typed or
// picked from the telephone book), its password, "Save Password", OK and Cancel. It forwards its
// buttons, the frames the main frame hands to the listeners and its timers to the relayed
// connection's state machine (CRemoteConnect). Created on the caller's stack without a parent
// window and run with DoModal.

#include "link/PbxListener.h"
#include "link/RemoteConnect.h"
#include "platform/qt/MachineDialog.h"

#include <functional>
#include <memory>
#include <string>

// Opens the telephone book modally under parent: true with the chosen number when it ended with
// OK. Tests replace it.
using TelBookOpener = std::function<bool(QWidget* parent, std::string& number)>;
// Installs opener; null returns to the program's own (the telephone book dialog).
void SetTelBookOpener(TelBookOpener opener);

class CConnectRemoteDlg : public CMachineDialog, public CPbxListener, public CRemoteConnect::IView {
  Q_OBJECT

public:
  enum {
    IDC_PASSWORD = 1000,
    IDC_PASSWORD_LABEL = 1001,
    IDC_NUMBER_LABEL = 1014,
    IDC_TEL_BOOK = 1015,
    IDC_SAVE_PASSWORD = 1036,
    IDC_NUMBER = 1039,
    IDC_OK = 1069,
    IDC_CANCEL = 1070,
  };

  explicit CConnectRemoteDlg(QWidget* parent = nullptr);

  // DoModal: ID_OK when the remote exchange accepted the password, ID_CANCEL when the user
  // cancelled.
  // Texts from "ConnectRemote", the last number, the saved password and the check box.
  void OnInitDialog() override;

  void OnTelBook();
  void OnOK();
  void OnCancelConnect();
  void OnSavePassword();
  void OnPasswordChange();
  // CPbxListener: frames are taken only while the dialog is open.
  void OnFrame(CPbxFrame& frame) override;

  CRemoteConnect& Machine() { return m_machine; }

  // CRemoteConnect::IView
  void EnableInput(bool enable) override;
  void FocusNumber() override;
  void FocusPassword() override;

  // Escape and the close box cancel as the Cancel button does.
  void reject() override;

private:
  std::string Number() const;
  std::string Password() const;
  bool SaveTicked() const;

  CRemoteConnect m_machine;
  bool m_open = false; // from OnInitDialog on
};
// sections: "ConnectRemote"
