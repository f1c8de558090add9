#pragma once
// The ISDN trace dialog (template 244, no close box): SAVE chooses a ".bin" file and copies the
// exchange's trace memory into it block by block, a progress bar counts the blocks, Cancel
// closes the dialog at any time (a transfer under way ends with the blocks received so far).
// Escape does nothing. A control table that forwards to the state machine (CIsdnTrace) and
// fires its timer. Created on the command handler's stack without a parent window.

#include "maintenance/diagnostics/IsdnTrace.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>
#include <functional>
#include <string>

class CIsdnTraceDataDlg : public QDialog, public CIsdnTrace::IView {
  Q_OBJECT
public:
  enum { IDC_SAVE = 1053, IDC_CANCEL = 1054, IDC_PROGRESS = 1181 };

  explicit CIsdnTraceDataDlg(QWidget* parent = nullptr);
  ~CIsdnTraceDataDlg() override;

  int DoModal();
  // Caption and button texts. DoModal calls it; tests call it themselves.
  void OnInitDialog();
  void OnSave();
  // Cancel: ends a transfer and closes the dialog.
  void OnCancelButton();
  void OnFrame(CPbxFrame& frame) { m_trace.OnFrame(frame); }
  void OnTimer(int id) { m_trace.OnTimer(id); }

  // The save-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;

  const zb::DialogBuilder& Controls() const { return m_controls; }
  CIsdnTrace& Trace() { return m_trace; }

  // CIsdnTrace::IView
  void EnableButtons(bool save, bool cancel) override;
  void SetProgress(int position) override;
  void TimersChanged() override;
  bool HasWindow() const override { return !m_ended; }

  // Escape does nothing.
  void reject() override {}

private:
  zb::DialogBuilder m_controls;
  CIsdnTrace m_trace;
  CDueTimerPump m_wake;
  bool m_ended = false;
};
