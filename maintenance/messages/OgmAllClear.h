#pragma once
// The OGM all clear: OK sends the clear request (command 26, no parameters) and waits up to 90 s
// for its answer. The state machine of the OGM all clear dialog (COGMAllClearDlg).
//
// Every outcome is told in a message box:
// - the answer's status 0: 10045, and the dialog ends with OK;
// - another status, or a damaged answer: the refusal text, and both buttons come back;
// - no answer within 90 s: 10099, and the dialog ends with Cancel;
// - an error answer: its text, and the dialog ends with Cancel;
// - no connection or no link: the lost-line text, and nothing is sent.
// While the answer is awaited both buttons are disabled, OK does nothing and the dialog may not
// be closed (CanClose). Only the awaited answer moves the machine: another command's answer, a
// progress frame, and every frame while nothing is awaited or once the window is gone are
// ignored.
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
  // The dialog ends with result after text.
  void Finish(int result, const std::string& text);
  // The refusal: the buttons back, the dialog stays.
  void Refused();
  void SetTimer(int id, int ms);

  IView* m_view;
  std::string m_refusal;
  bool m_busy = false;
  CDueTimers m_timers;
};
