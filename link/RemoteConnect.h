#pragma once
// The relayed remote connection: the exchange on the serial cable calls a remote exchange
// (command 15) and relays the requests addressed to it; the remote exchange then wants its
// password (command 17 at the remote address). Unlike the local login it waits for nothing:
// it sends a request, arms a time limit and takes the answer when the main frame hands the
// received frames to the listeners. The "Remote Connect" dialog (CConnectRemoteDlg) holds one,
// forwards its buttons and frames, and fires the timers (due times on the program's clock, so
// that tests run the 20 s and 10 s limits fast).
//
//   state       timer            waits for             next
//   idle        -                OK                    connecting
//   connecting  1 (20 s)         answer to command 15  logging in (0); idle (other: 10098)
//   logging in  2 (10 s)         answer to command 17  ended with ID_OK (0); idle after the
//                                                      release (5: 30502, 7: 30501, other:
//                                                      the exchange's error text)
//   connecting, logging in       time limit            idle after the release (10099)
//   any         -                Cancel, Esc, close    ended with ID_CANCEL; the release when
//                                                      a connect was ever requested
//
// An answer is taken only in the state that waits for it: one that comes late (after its
// time limit sent the release) is consumed and ignored. Requests go on the link that exists;
// with none nothing is sent (the port is never opened from here).

#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <string>

class CPbxFrame;
class CPbxPacket;

class CRemoteConnect {
public:
  class IView : public virtual IMachineView {
  public:
    // Enables or disables OK, the number edit and the password edit.
    virtual void EnableInput(bool enable) = 0;
    virtual void FocusNumber() = 0;
    virtual void FocusPassword() = 0;
  };

  enum State { STATE_IDLE, STATE_CONNECTING, STATE_LOGGING_IN, STATE_ENDED };
  enum { TIMER_CONNECT = 1, TIMER_PASSWORD = 2 };
  static constexpr int kConnectLimitMs = 20000;
  static constexpr int kPasswordLimitMs = 10000;
  // The pause after the connect request before its time limit starts.
  static constexpr int kSettleMs = 100;
  static constexpr size_t kMaxNumberChars = 64;
  static constexpr size_t kCodeChars = 9;
  static constexpr size_t kPrefixChars = 9;
  // Prefix and password go with one length byte.
  static constexpr size_t kMaxPasswordChars = 255 - kPrefixChars;

  explicit CRemoteConnect(IView* view);
  CRemoteConnect(const CRemoteConnect&) = delete;
  CRemoteConnect& operator=(const CRemoteConnect&) = delete;

  // The values the dialog opens with: the last number, the saved relayed-connection password
  // (else the saved local one) and the save-password flag.
  static std::string InitialNumber();
  static std::string InitialPassword();
  static bool InitialSavePassword();

  // The dialog opens: no connect requested yet.
  void OnInitDialog();
  // OK: checks the values and the installation's settings, then asks the local exchange for the
  // relayed connection; false when nothing was sent (the reason was shown).
  bool OnOK(const std::string& number, const std::string& password, bool savePassword);
  // A frame the main frame hands on: answers to commands 15 and 17 are consumed (and taken when
  // their state waits for them); every other frame is left as it is.
  void OnFrame(CPbxFrame& frame);
  // Cancel, Esc and the close box.
  void OnCancel(const std::string& number, bool savePassword);
  void OnSavePassword(bool checked);
  void OnPasswordChange(const std::string& password);
  void OnTimer(int id);

  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }
  bool IsTimerArmed(int id) const { return m_timers.IsArmed(id); }

  State GetState() const { return m_state; }
  bool ConnectRequested() const { return m_connectRequested; }
  bool Ended() const { return m_state == STATE_ENDED; }
  int Result() const { return m_result; }

  // The installation's remote-connect code (9 digits) and login prefix (9 characters),
  // profile "Main"/"RemoteConnectCode" and "Main"/"LoginPrefix": true when both are well formed.
  static bool ReadSettings(std::string& code, std::string& prefix);
  // The requests. Command 15: the number up to its first "@", at most 64 characters, then the
  // code. Command 17: prefix and password (the password cut so that their length fits a byte).
  // Command 16: no parameters. Each finished.
  static CPbxPacket ConnectRequest(const std::string& number, const std::string& code);
  static CPbxPacket PasswordRequest(const std::string& prefix, const std::string& password);
  static CPbxPacket ReleaseRequest();

private:
  void SetTimer(int id, int ms);
  void KillTimer(int id);
  // Back to idle after a failure: the blinking stops, the input is enabled, the message shows.
  void Fail(const std::string& text, bool release);
  void End(int result);

  IView* m_view;
  CDueTimers m_timers;
  State m_state = STATE_IDLE;
  bool m_connectRequested = false;
  int m_result = 0;
  std::string m_number;
  std::string m_password; // plain in memory only; never traced
  std::string m_prefix;
};
