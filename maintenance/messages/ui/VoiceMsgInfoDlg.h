#pragma once
// The built-in voice message information dialog (template 280, "Built in Voice Message
// Information"): two buttons, load the information areas into a .vmi file and save them from
// one. A control table that forwards to the state machine (CVoiceMsgInfo); the file dialogs are
// its own. Registered as a modal dialog class for the About box's hidden entry. Escape and the
// close box close it at any time (a transfer waiting on a silent exchange too); Enter presses a
// button as in any dialog (Load by default), and nothing accepts the dialog. No texts from the
// language file.

#include "maintenance/messages/VoiceMsgInfo.h"
#include "platform/qt/MachineDialog.h"

#include <functional>
#include <string>

class CVoiceMsgInfoDlg : public CMachineDialog, public CVoiceMsgInfo::IView {
  Q_OBJECT
public:
  enum { IDC_LOAD = 1028, IDC_SAVE = 1308 };

  explicit CVoiceMsgInfoDlg(QWidget* parent = nullptr);

  void OnLoadFromPbx();
  void OnSaveToPbx();

  // The file dialogs (save: the load's save-file dialog); tests put a chooser of their own in
  // their place. An empty path is a cancelled dialog.
  std::function<std::string(bool save)> m_chooseFile;

  CVoiceMsgInfo& Transfer() { return m_transfer; }

  void accept() override {}

private:
  std::string ChooseFile(bool save);

  CVoiceMsgInfo m_transfer;
};
