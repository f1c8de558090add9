#pragma once
// The ISDN trace dialog (template 244, no close box): SAVE chooses a ".bin" file and copies the
// exchange's trace memory into it block by block, a progress bar counts the blocks, Cancel
// closes the dialog at any time (a transfer under way ends with the blocks received so far).
// Escape and the close box do nothing (Enter presses the button that has the focus). A control
// table that forwards to the state machine (CIsdnTrace) and fires its timer. Created on the
// command handler's stack without a parent window; DoModal gives ID_CANCEL.

#include "maintenance/diagnostics/IsdnTrace.h"
#include "platform/qt/MachineDialog.h"

#include <functional>
#include <string>

class CIsdnTraceDataDlg : public CMachineDialog, public CIsdnTrace::IView {
  Q_OBJECT
public:
  enum { IDC_SAVE = 1053, IDC_CANCEL = 1054, IDC_PROGRESS = 1181 };

  explicit CIsdnTraceDataDlg(QWidget* parent = nullptr);
  ~CIsdnTraceDataDlg() override;

  // Caption and button texts.
  void OnInitDialog() override;
  void OnSave();
  // Cancel: ends a transfer and closes the dialog.
  void OnCancelButton();
  void OnFrame(CPbxFrame& frame) { m_trace.OnFrame(frame); }
  void OnTimer(int id) { m_trace.OnTimer(id); }

  // The save-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;

  CIsdnTrace& Trace() { return m_trace; }

  // CIsdnTrace::IView
  void EnableButtons(bool save, bool cancel) override;
  void SetProgress(int position) override;

protected:
  // A transfer under way ends and its file is put in place.
  void OnEnd() override { m_trace.OnClose(); }

private:
  CIsdnTrace m_trace;
};
