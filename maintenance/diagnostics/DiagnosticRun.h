#pragma once
// The run of the diagnostics dialog (CDiagnosticDlg): Start sends every ticked command row of the
// definition in turn as a text request (command 14: the text, then 0x0D), waits 30 s for the
// exchange's text answer and writes the command and the judged answer into the log. The dialog
// forwards Start and its timers here and shows what the run asks of its view; frames arrive
// through the embedded listener.
//
// Timers: 1 the next command (0 ms for the first, 10 ms after each answer), 100 the answer's
// time-out (30 s). Both one-shot, on the program's clock.
//
// Only while an answer is awaited does a frame move or end the run: a frame that reaches an idle
// dialog changes nothing (an error answer is shown).

#include "link/PbxListener.h"
#include "maintenance/diagnostics/DiagnosticText.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <string>

class CGridDefinition;

class CDiagnosticRun : public CPbxListener {
public:
  // The run never ends the dialog: its Cancel, Escape and close box do.
  class IView : public virtual IMachineView {
  public:
    virtual void EnableButtons(bool start, bool cancel) = 0;
    // Appends a line to the log.
    virtual void AppendLog(const std::string& text) = 0;
  };

  enum { TIMER_NEXT = 1, TIMER_ANSWER = 100 };
  static constexpr int kAnswerMs = 30000;
  static constexpr int kNextMs = 10;
  // Why a run fails: an error or unexpected answer (10098), no answer (10099), no line at the
  // send or a line that dropped while an answer was awaited (31002).
  enum { FAIL_ANSWER = 1, FAIL_TIMEOUT = 2, FAIL_NO_LINK = 3 };

  CDiagnosticRun(IView* view, CGridDefinition& def);
  ~CDiagnosticRun() override;

  // The address byte from the connection kind.
  void OnInitDialog();
  void SetTexts(const DiagnosticTexts& texts) { m_texts = texts; }
  void OnStart();
  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }

  void SendNextCommand();
  void JudgeAnswer();
  void FailRun(int mode);

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  bool Awaiting() const { return m_awaiting; }
  int CurrentRow() const { return m_rowNumber; }
  uint8_t Address() const { return m_address; }

private:
  void SetTimer(int id, int ms);
  void KillTimer(int id);

  IView* m_view;
  CGridDefinition& m_def;
  DiagnosticTexts m_texts = DiagnosticTexts::BuiltIn();
  std::string m_answer;
  uint8_t m_address = 0;
  int m_rowNumber = 0;
  int m_rowId = -1;
  bool m_awaiting = false;
  CDueTimers m_timers;
};
