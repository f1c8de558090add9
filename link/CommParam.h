#pragma once
// What the port settings dialog shows and does, without widgets: the six value lists (item text,
// its language key and the value stored with it), the watch for the hidden access code among the
// typed keys (its pause and run timers on the program's clock), and the emergency download the
// code opens.

#include "platform/core/DueTimers.h"

#include <functional>
#include <span>
#include <string>

// The six lists of the dialog, in the order of the saved port settings.
enum CommParamList {
  COMM_LIST_PORT,
  COMM_LIST_SPEED,
  COMM_LIST_DBITS,
  COMM_LIST_SBITS,
  COMM_LIST_PARITY,
  COMM_LIST_NEWLINE,
  COMM_LIST_COUNT
};

struct CommParamItem {
  const char* text; // the item's own text
  const char* key;  // the key of language section "ParameterSet" that replaces it; null: none
  int value;        // the saved setting the item stands for
};

// The items of a list, in the order they are shown; empty for a list outside the range.
std::span<const CommParamItem> CommParamItems(int list);
// Index of the first item of the list whose value is value; -1 when none is.
int FindCommParamItem(int list, int value);

// The registry name of the emergency download dialog (maintenance).
inline constexpr const char* kEmergencyDownloadClass = "CEmergencyDownloadDlg";

// The emergency download: the chosen port at 9600 bit/s 8N1 (saved, also to the profile), the
// serial link re-created, its mailbox locked, the dialog of kEmergencyDownloadClass run modally
// from the registry of modal dialog classes, the mailbox unlocked. The caller then stores the
// settings its lists show.
void RunEmergencyDownload(int port);

// The keys typed into the dialog. Each character re-arms the pause timer; the pause clears the
// text. When exactly the code's length has been typed and that text is the service code, the
// run timer is armed; its firing is the dialog's cue to run the emergency download. With no
// emergency download dialog registered the code is not acted on.
class CCommParamKeys {
public:
  enum { TIMER_RUN = 1, TIMER_PAUSE = 2 };
  static constexpr int kPauseMs = 3000;

  // onRun: the run timer fired.
  explicit CCommParamKeys(std::function<void()> onRun);

  void OnChar(char c);
  // Fires the due timers; the dialog's pump calls it.
  void RunDueTimers() { m_timers.RunDue(); }
  long NextDueMs() const { return m_timers.NextDueMs(); }
  // Stops both timers (the dialog is ending, or the download starts).
  void KillTimers() { m_timers.KillAll(); }

  const std::string& Typed() const { return m_typed; }
  bool IsArmed(int id) const { return m_timers.IsArmed(id); }

private:
  void OnTimer(int id);

  std::function<void()> m_onRun;
  std::string m_typed;
  CDueTimers m_timers;
};
