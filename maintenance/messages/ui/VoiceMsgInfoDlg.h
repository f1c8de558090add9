#pragma once
// The built-in voice message information dialog (template 280, "Built in Voice Message
// Information"): two buttons, load the information areas into a .vmi file and save them from
// one. A control table that forwards to the state machine (CVoiceMsgInfo); the file dialogs are
// its own. Registered as a modal dialog class for the About box's hidden entry; Escape and the
// close box close it, Enter does nothing. No texts from the language file.

#include "maintenance/messages/VoiceMsgInfo.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>
#include <functional>
#include <string>

class CVoiceMsgInfoDlg : public QDialog, public CVoiceMsgInfo::IView {
  Q_OBJECT
public:
  enum { IDC_LOAD = 1028, IDC_SAVE = 1308 };

  explicit CVoiceMsgInfoDlg(QWidget* parent = nullptr);
  ~CVoiceMsgInfoDlg() override;

  int DoModal();
  void OnLoadFromPbx();
  void OnSaveToPbx();

  // The file dialogs (save: the load's save-file dialog); tests put a chooser of their own in
  // their place. An empty path is a cancelled dialog.
  std::function<std::string(bool save)> m_chooseFile;

  const zb::DialogBuilder& Controls() const { return m_controls; }
  CVoiceMsgInfo& Transfer() { return m_transfer; }

  // CVoiceMsgInfo::IView
  void EndDialog(int result) override;
  bool HasWindow() const override { return !m_ended; }
  void TimersChanged() override {
    if (!m_ended)
      m_wake.Update();
  }

  void accept() override {}
  void reject() override;

private:
  std::string ChooseFile(bool save);

  zb::DialogBuilder m_controls;
  CVoiceMsgInfo m_transfer;
  CDueTimerPump m_wake;
  int m_result = 2; // ID_CANCEL
  bool m_ended = false;
};
