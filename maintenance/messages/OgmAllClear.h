#pragma once
// The OGM all clear: OK sends the clear request (command 26, no parameters) and waits up to 90 s
// for its answer, during which the dialog cannot be closed. The state machine of the OGM all
// clear dialog (COGMAllClearDlg).
//
// Status 0 shows 10045 and closes the dialog with OK; another status shows the refusal text and
// gives both buttons back; no answer in time shows 10099 and closes with Cancel; an error answer
// shows its text and closes with Cancel. Only the awaited answer moves the machine: frames
// while nothing is awaited are ignored. Without a connection or a link nothing is sent and the
// lost-line text is shown.
//
// Timer: 100 the answer's time-out (90 s), one-shot, on the program's clock.

#include "link/PbxListener.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <string>

class CPbxFrame;

class COgmAllClear : public CPbxListener {
public:
  class IView : public virtual IMachineView {
  public:
    virtual void EnableButtons(bool on) = 0;
  };

  enum { TIMER_ANSWER = 100 };
  static constexpr int kAnswerMs = 90000;

  explicit COgmAllClear(IView* view);

  // The text shown when the exchange refuses; an empty text gives the built-in one.
  void SetRefusalText(const std::string& text) { m_refusal = text; }
  std::string RefusalText() const;

  void OnOK();
  // Whether Cancel may close the dialog now (not while the answer is awaited).
  bool CanClose() const { return !m_busy; }
  bool IsBusy() const { return m_busy; }

  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

private:
  void Finish(int result, const std::string& text);
  void SetTimer(int id, int ms);

  IView* m_view;
  std::string m_refusal;
  bool m_busy = false;
  CDueTimers m_timers;
};
