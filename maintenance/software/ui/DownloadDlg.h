#pragma once
// What the two download dialogs share (CPc2PbxDlg, the PC to PBX download, and
// CEmergencyDownloadDlg): File Load, Start and Cancel, the file name with the image's version,
// the status and the progress bar (0 to 1000), all forwarded to a download machine
// (CDownloadMachine) whose timers it fires. The dialog cannot be closed by Enter, Escape or the
// close box: only the machine ends it (Cancel while no run is under way, or a completed run).

#include "maintenance/DownloadMachine.h"
#include "platform/qt/MachineDialog.h"

#include <functional>
#include <string>

class CDownloadDlg : public CMachineDialog, public CDownloadMachine::IView {
public:
  enum {
    IDC_FILE_LOAD = 1190,
    IDC_START = 1191,
    IDC_CANCEL = 1193,
    IDC_FILE_NAME = 1127,
    IDC_STATUS = 1192,
  };

  // Texts (the section's keys "Title", "FileLoad", "Start", "Cancel"), then the machine's
  // opening.
  void OnInitDialog() override;

  void OnFileLoad();
  void OnStart() { m_machine.OnStart(); }
  void OnCancel() { m_machine.OnCancel(); }

  // The open-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;

  // CDownloadMachine::IView
  void EnableButtons(bool fileLoad, bool start, bool cancel) override;
  void SetStatusText(const std::string& text) override;
  void SetFileText(const std::string& text) override;
  void SetProgress(int position) override;
  void ArmReadTimer() override;

protected:
  // Builds the template's controls; machine is the derived dialog's member, made after this.
  CDownloadDlg(QWidget* parent, CDownloadMachine& machine, const zb::DlgTemplate& dialogTemplate,
               const char* section, int progressId, bool filterBlank);

private:
  CDownloadMachine& m_machine;
  const char* m_section;
  int m_progressId;
  bool m_filterBlank;
};
// The controls both download templates have (230 and 237), with the progress bar's id.
template <int ProgressId>
inline const zb::DlgControl kDownloadControls[] = {
    {zb::DlgClass::Static, CDownloadDlg::IDC_FILE_NAME, 7, 7, 226, 18, "FileName",
     zb::dlg::NoPrefix},
    {zb::DlgClass::Static, CDownloadDlg::IDC_STATUS, 7, 30, 226, 8, "status", zb::dlg::NoPrefix},
    {zb::DlgClass::Progress, ProgressId, 7, 42, 226, 10, nullptr, zb::dlg::Border},
    {zb::DlgClass::Button, CDownloadDlg::IDC_FILE_LOAD, 7, 60, 60, 14, "File Load",
     zb::dlg::TabStop},
    {zb::DlgClass::Button, CDownloadDlg::IDC_START, 90, 60, 60, 14, "Start", zb::dlg::TabStop},
    {zb::DlgClass::Button, CDownloadDlg::IDC_CANCEL, 173, 60, 60, 14, "Cancel", zb::dlg::TabStop},
};
