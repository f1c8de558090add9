#pragma once
// The diagnostics dialog (template 242, "Diagnostic", resizable): the technician ticks command
// rows of "Diagnostic.lst" (the model/language folder's) in a maintenance grid, sets their
// parameters in place and runs them with Start; each command and its judged answer go into the
// log below the grid. A control table that forwards to the run (CDiagnosticRun, which receives
// the exchange's answers as a listener) and fires its timers. Created on the command handler's
// stack without a parent window and run with DoModal.
//
// Cancel, Escape and the close box end the dialog at any time, during a run as well; an answer
// still outstanding is then no longer awaited. The window size is kept in the profile section
// "Systemdata\Diagnostic".

#include "maintenance/GridDefinition.h"
#include "maintenance/diagnostics/DiagnosticRun.h"
#include "maintenance/ui/MaintGrid.h"
#include "platform/qt/MachineDialog.h"

#include <QRect>
#include <string>

class QPlainTextEdit;

// The command list: a parameter can be edited only while its row is ticked; the action cell of
// row 111 opens the clock IC dialog.
class CDiagnosticGrid : public CMaintGrid {
public:
  void BeginEdit(int row, int col, int byUser) override;
  void OnCustomCell(int rowId, int itemId, std::string& text, int& value) override;
};

class CDiagnosticDlg : public CMachineDialog, public CDiagnosticRun::IView {
  Q_OBJECT
public:
  enum {
    IDC_START = 1280,
    IDC_CANCEL = 1281,
    IDC_GRID = 1018,
    IDC_LOG = 1314,
  };
  // The band above the grid that holds the buttons, in pixels.
  static constexpr int kBandHeight = 55;

  // Loads the definition from the model/language folder.
  explicit CDiagnosticDlg(QWidget* parent = nullptr);
  ~CDiagnosticDlg() override;

  // Texts, layout, the grid and the window size.
  void OnInitDialog() override;

  void OnStart();
  void OnTimer(int id) { m_run.OnTimer(id); }
  void OnFrame(CPbxFrame& frame) { m_run.OnFrame(frame); }
  void SendNextCommand() { m_run.SendNextCommand(); }
  void JudgeAnswer() { m_run.JudgeAnswer(); }
  void FailRun(int mode) { m_run.FailRun(mode); }
  // Lays grid, log and buttons out for the client size.
  void OnSize();
  // Stores the window size (the destructor runs it).
  void OnDestroy();

  CDiagnosticGrid& Grid() { return m_grid; }
  CGridDefinition& Definition() { return m_def; }
  CDiagnosticRun& Run() { return m_run; }
  QPlainTextEdit* Log() const { return m_log; }

  // CDiagnosticRun::IView
  void EnableButtons(bool start, bool cancel) override;
  void AppendLog(const std::string& text) override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void SetTexts();
  void PlaceButtons();

  CGridDefinition m_def;
  CDiagnosticRun m_run;
  std::string m_profileSection;
  QRect m_cancelRect;
  QPlainTextEdit* m_log = nullptr;
  CDiagnosticGrid m_grid;
  bool m_initialised = false;
  bool m_destroyed = false;
};
