#pragma once
// The local login on the serial cable: the exchange's text-mode dialogue before framing starts
// and the speed negotiation. A timer-driven state machine that toggles DTR, answers the
// exchange's prompts line by line, announces the fastest speed of the port and switches the
// port to the speed the exchange confirms. The connect dialog (CConnectDlg) holds one and
// forwards its buttons; the machine's timers are due times on the program's clock (CDueTimers on
// zb::clock()), so that tests run its time limits fast. The dialog fires them with
// RunDueTimers() when NextDueMs() says so.
//
// On success the port runs at the agreed speed and the mailbox is still locked (the caller's
// version read unlocks it, CompleteLocalConnect); on cancel and time-out the link is deleted and
// the mailbox unlocked.
//
// Timers: 1 DTR toggle, 2 to 5 one poll in the state of the same number, 10 the overall limit
// of 60 s from the first DTR toggle of a try.

#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <string>

class CLocalLogin {
public:
  // What the machine asks of its dialog.
  class IView : public virtual IMachineView {
  public:
    // Enables or disables the OK button and the password edit.
    virtual void EnableInput(bool enable) = 0;
    virtual void FocusPassword() = 0;
  };

  enum {
    TIMER_DTR = 1,
    TIMER_FIRST_LINE = 2,
    TIMER_PASSWORD_PROMPT = 3,
    TIMER_PASSWORD_ANSWER = 4,
    TIMER_SPEED_ANSWER = 5,
    TIMER_LIMIT = 10,
  };
  static constexpr int kLimitMs = 60000;
  static constexpr int kMinimumIntervalMs = 10;

  explicit CLocalLogin(IView* view);
  ~CLocalLogin();
  CLocalLogin(const CLocalLogin&) = delete;
  CLocalLogin& operator=(const CLocalLogin&) = delete;

  // The saved password and the save-password flag, for the dialog's controls.
  static std::string InitialPassword();
  static bool InitialSavePassword();

  // OK: saves or forgets the password, checks the link and the password, and starts the login;
  // false when nothing was started (the reason was shown).
  bool OnOK(const std::string& password, bool savePassword);
  // Cancel: stops a running login, closes the link and ends the dialog with ID_CANCEL.
  void OnCancelLogin();
  // The "Save Password" check box: the flag is kept at once.
  void OnSavePassword(bool checked);
  void OnTimer(int id);
  // Takes the bytes now in the mailbox; true with the completed line when one is complete.
  bool ReadText(std::string& line);

  // Timers, one-shot; 0 ms polls after the minimum interval.
  void SetTimer(int id, int milliseconds);
  void KillTimer(int id);
  void KillAllTimers();
  bool IsTimerArmed(int id) const { return m_timers.IsArmed(id); }
  bool AnyTimerArmed() const { return m_timers.Any(); }
  // Fires every timer due now, earliest first (timers armed meanwhile wait for the next call:
  // none is due sooner than the minimum interval).
  void RunDueTimers();
  // Clock milliseconds until the next timer is due (0 when one is due), -1 when none is armed.
  long NextDueMs() const { return m_timers.NextDueMs(); }
  // Waits on the program's clock until the next timer is due and fires it; false when none is
  // armed. For running the login without a window.
  bool WaitAndRunNext();

  int State() const { return m_state; }
  bool Ended() const { return m_ended; }
  int Result() const { return m_result; }
  const std::string& Newline() const { return m_newline; }

private:
  void End(int result);
  void Fail(int messageId);
  void Unlock();

  IView* m_view;
  CDueTimers m_timers;
  int m_state = 0;
  bool m_ended = false;
  int m_result = 0;
  bool m_lockHeld = false;

  std::string m_password; // plain in memory only; never traced
  std::string m_newline;
  std::string m_line;  // received since the last completed line
  std::string m_carry; // received after the end of the completed line
  bool m_lineComplete = false;
  bool m_firstRead = false;
  bool m_retry = false;
  int m_crCount = 0;
  int m_afterEnd = 0;
};
