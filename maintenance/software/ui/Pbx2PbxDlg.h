#pragma once
// The PBX to PBX software copy dialog (template 156, "from PBX to PBX"): the origin exchange
// (Local PBX / Remote PBX) and its system (Act / Standby), the destination (the other exchange's
// standby system, named by a plain static text), the copy's percentage and progress bar, OK and
// Cancel. A control table that forwards to the state machine (CPbx2PbxCopy). Created on the
// command handler's stack without a parent window and run with DoModal.
//
// Escape and the close box end it as Cancel does, also while the copy runs (Cancel is disabled
// then); the machine first takes the destination out of maintenance mode.

#include "maintenance/software/Pbx2PbxCopy.h"
#include "platform/qt/MachineDialog.h"

class CPbx2PbxDlg : public CMachineDialog, public CPbx2PbxCopy::IView {
  Q_OBJECT
public:
  enum {
    IDC_ORIGIN = 1088,
    IDC_PBX_SELECT = 1089,
    IDC_LOCAL_PBX = 1086,
    IDC_REMOTE_PBX = 1090,
    IDC_SYSTEM_SELECT = 1092,
    IDC_ACT = 1093,
    IDC_STANDBY = 1094,
    IDC_DESTINATION = 1091,
    IDC_DEST_PBX = 1099,
    IDC_DEST_EXCHANGE = 1127,
    IDC_DEST_SYSTEM = 1096,
    IDC_DEST_STANDBY = 1126,
    IDC_PERCENT = 1147,
    IDC_PROGRESS = 1181,
    IDC_OK = 1084,
    IDC_CANCEL = 1085,
  };

  explicit CPbx2PbxDlg(QWidget* parent = nullptr);

  // Texts, then the machine's start (the standby versions are asked).
  void OnInitDialog() override;

  CPbx2PbxCopy& Copy() { return m_copy; }

  // CPbx2PbxCopy::IView
  void EnableButtons(bool ok, bool cancel) override;
  CPbx2PbxCopy::Choice ReadChoice() const override;
  void ShowChoice(const CPbx2PbxCopy::Choice& choice, bool standbyEnabled) override;
  void SetDestinationText(const std::string& text) override;
  void SetPercentText(const std::string& text) override;
  void SetProgress(int percent) override;

  // Escape and the close box cancel as the Cancel button does.
  void accept() override { m_copy.OnOK(); }
  void reject() override { m_copy.OnCancel(); }

private:
  CPbx2PbxCopy m_copy;
};
