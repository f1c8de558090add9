#pragma once
// The PBX to PC software upload dialog (template 153, "from PBX to PC"): Select File, Start,
// Cancel, the file name, the system choice (Act / Standby), the status and the progress bar. A
// control table that forwards to the upload's state machine (CPbx2PcUpload) and fires its timers.
// Created on the command handler's stack without a parent window and run with DoModal.
//
// Enter, Escape and the close box do nothing: Cancel ends the dialog (while an upload runs it
// only cancels the upload at its next answer).

#include "maintenance/software/Pbx2PcUpload.h"
#include "platform/qt/MachineDialog.h"

#include <functional>
#include <string>

class CPbx2PcDlg : public CMachineDialog, public CPbx2PcUpload::IView {
  Q_OBJECT
public:
  enum {
    IDC_SELECT_FILE = 1103,
    IDC_START = 1102,
    IDC_CANCEL = 1128,
    IDC_FILE_NAME = 1127,
    IDC_SYSTEM_SELECT = 1087,
    IDC_ACT = 1082,
    IDC_STANDBY = 1083,
    IDC_STATUS = 1192,
    IDC_PROGRESS = 1181,
  };

  explicit CPbx2PcDlg(QWidget* parent = nullptr);

  // Texts, status, Start disabled.
  void OnInitDialog() override;

  void OnSelectFile();
  void OnStart();
  void OnCancel();

  // The save-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;
  // The filter text of the save-file dialog (section "FileSelect", key "RomSoft").
  static std::string FileFilter();

  CPbx2PcUpload& Upload() { return m_upload; }
  // The system chosen with the radio group (0 active, 1 standby).
  int SystemChoice() const;

  // CPbx2PcUpload::IView
  void EnableButtons(bool selectFile, bool start) override;
  void SetStatusText(const std::string& text) override;
  void SetFileText(const std::string& text) override;
  void SetProgress(int position) override;

private:
  std::string ChooseFile();

  CPbx2PcUpload m_upload;
};
// sections: "PBX2PC"
