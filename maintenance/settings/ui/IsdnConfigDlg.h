#pragma once
// The ISDN automatic configuration dialog (template 231, "Auto Configuration", no close box):
// three ports, each with a tick, a dial number and its result; OK starts the configuration,
// Cancel ends the dialog. A control table that forwards to the state machine (CIsdnConfig, which
// receives the exchange's answers as a listener) and fires its timer. Created on the command
// handler's stack without a parent window and run with DoModal.
//
// Only Cancel closes the dialog: Escape does nothing (OnCancel), and while the exchange
// configures Cancel is disabled.

#include "maintenance/settings/IsdnConfig.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>

class CIsdnConfigDlg : public QDialog, public CIsdnConfig::IView {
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
  ~CIsdnConfigDlg() override;

  int DoModal();
  // Caption, control texts and labels. DoModal runs it; tests that drive the dialog without a
  // modal loop run it themselves.
  void OnInitDialog();
  void OnOkButton() { m_config.OnOkButton(); }
  void OnCancelButton() { done(QDialog::Rejected); }
  // Escape: nothing.
  void OnCancel() {}
  void OnTimer(int id) { m_config.OnTimer(id); }
  void OnFrame(CPbxFrame& frame) { m_config.OnFrame(frame); }

  const zb::DialogBuilder& Controls() const { return m_controls; }
  CIsdnConfig& Config() { return m_config; }
  int Result() const { return m_result; }

  // CIsdnConfig::IView
  bool PortTicked(int port) const override;
  std::string DialNumber(int port) const override;
  void SetResultText(int port, const std::string& text) override;
  void SetProgressText(const std::string& text) override;
  void EnableOk(bool enable) override;
  void EnableCancel(bool enable) override;
  void TimersChanged() override { m_wake.Update(); }
  bool HasWindow() const override { return !m_ended; }

  void reject() override { OnCancel(); }
  void done(int result) override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  zb::DialogBuilder m_controls;
  CIsdnConfig m_config;
  CDueTimerPump m_wake;
  bool m_ended = false;
  int m_result = 2; // ID_CANCEL
};
