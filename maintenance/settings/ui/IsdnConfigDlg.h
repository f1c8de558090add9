#pragma once
// The ISDN automatic configuration dialog (template 231, "Auto Configuration", no close box):
// three ports, each with a tick, a dial number and its result; OK starts the configuration,
// Cancel ends the dialog. A control table that forwards to the state machine (CIsdnConfig, which
// receives the exchange's answers as a listener) and fires its timer. Created on the command
// handler's stack without a parent window and run with DoModal.
//
// Only Cancel closes the dialog: Escape does nothing, and while the exchange configures Cancel
// is disabled.

#include "maintenance/settings/IsdnConfig.h"
#include "platform/qt/MachineDialog.h"

class CIsdnConfigDlg : public CMachineDialog, public CIsdnConfig::IView {
  Q_OBJECT
public:
  enum {
    IDC_OK = 1297,
    IDC_CANCEL = 1298,
    IDC_PORT1 = 103, // to 105
    IDC_DIAL1 = 1195,
    IDC_RESULT1 = 1196, // dial and result of port n: 1195 + 2n, 1196 + 2n
    IDC_PROGRESS = 1307,
  };

  explicit CIsdnConfigDlg(QWidget* parent = nullptr);

  // DoModal: ID_CANCEL (Cancel is its only end).
  // Caption, control texts and labels.
  void OnInitDialog() override;

  CIsdnConfig& Config() { return m_config; }

  // CIsdnConfig::IView
  bool PortTicked(int port) const override;
  std::string DialNumber(int port) const override;
  void SetResultText(int port, const std::string& text) override;
  void SetProgressText(const std::string& text) override;
  void EnableOk(bool enable) override;
  void EnableCancel(bool enable) override;

private:
  CIsdnConfig m_config;
};
