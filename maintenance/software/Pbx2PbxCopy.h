#pragma once
// The software copy from one exchange to the other over a relayed connection: the PC is
// connected to the local exchange (address byte 0), which relays to the remote one (2). The
// user picks the origin exchange and its system (active or standby); the destination is always
// the standby system of the other exchange. The origin does the copying; the dialog puts the
// destination into maintenance mode, starts the copy at the origin, follows its progress frames
// and leaves maintenance mode at the end. The state machine of the PBX to PBX dialog
// (CPbx2PbxDlg). No time-outs and no repeats: every request is sent at once.
//
// Requests:  start: 4 u8 2 to 0, on its answer 4 u8 2 to 2 (the two standby versions);
//            OK:    25 'r' to the destination -> 8 (origin exchange + 1, origin system + 1)
//                   to the origin, progress frames (kind 0x40: u16 done, u16 in all)
//                   -> 25 0 to the destination -> the dialog closes with OK.
//
// An answer (kind 1 or 3) is taken by the oldest awaiting request of its own command; an answer
// that matches none is ignored. A standby system whose version is not valid cannot be the
// origin: "Standby" is offered only for an exchange whose standby version was read valid.
//
//   phase          OK  Cancel  Escape and the close box
//   READING        -   yes     close
//   READY          yes yes     close
//   ENTERING       -   -       25 0 to the destination, sent once and not awaited, then close
//   COPYING        -   -       (no time-outs: a silent exchange is left this way, and the
//   LEAVING        -   -       destination is not left in maintenance mode)
//
// Any status but 'r' to 25 'r' shows 10101 and OK and Cancel come back (nothing was copied). A
// refused copy shows 10098 and maintenance mode is still left; the dialog then closes with OK.
// An error answer shows its text and closes the dialog with the cancel result; when it comes
// while the destination is in maintenance mode and the line still stands, 25 0 is sent to the
// destination first. A progress frame whose total is 0 leaves bar and text as they were.

#include "link/PbxListener.h"
#include "maintenance/RequestQueue.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <memory>
#include <string>

class CPbxFrame;
class CPbxPacket;

class CPbx2PbxCopy : public CPbxListener, private CRequestQueue::IOwner {
public:
  enum Exchange { EXCHANGE_LOCAL = 0, EXCHANGE_REMOTE = 1 };
  enum System { SYSTEM_ACTIVE = 0, SYSTEM_STANDBY = 1 };
  // The two radio groups: the origin exchange and the origin system.
  struct Choice {
    int exchange = EXCHANGE_LOCAL;
    int system = SYSTEM_ACTIVE;
    bool operator==(const Choice&) const = default;
  };

  class IView : public virtual IMachineView {
  public:
    virtual void EnableButtons(bool ok, bool cancel) = 0;
    // The choices as the radio groups show them.
    virtual Choice ReadChoice() const = 0;
    // Shows the choices, with the "Standby" radio enabled or not.
    virtual void ShowChoice(const Choice& choice, bool standbyEnabled) = 0;
    virtual void SetDestinationText(const std::string& text) = 0;
    virtual void SetPercentText(const std::string& text) = 0;
    // 0 to 100.
    virtual void SetProgress(int percent) = 0;
  };

  // DEAD: no link could be had (only Cancel); CLOSED: the dialog was ended, frames are ignored.
  enum Phase { READING, READY, ENTERING, COPYING, LEAVING, DEAD, CLOSED };

  explicit CPbx2PbxCopy(IView* view);
  ~CPbx2PbxCopy() override;

  // The local and remote texts name the destination; then the local standby version is asked.
  void OnInitDialog(const std::string& localText, const std::string& remoteText);
  // Radio 1086 or 1090 clicked: offers or withdraws the standby origin, names the destination.
  // While the copy runs the choice it was started with is shown again.
  void OnExchangeChoice();
  // OK: starts the copy with the choices shown.
  void OnOK();
  // Cancel, Escape and the close box: close with the cancel result; while the copy runs, 25 0
  // goes to the destination first.
  void OnCancel();
  // From OK until the answer to 25 0: the destination may be in maintenance mode.
  bool CopyRuns() const { return m_phase == ENTERING || m_phase == COPYING || m_phase == LEAVING; }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  Phase GetPhase() const { return m_phase; }
  bool StandbyValid(int exchange) const { return m_standbyValid[exchange == EXCHANGE_REMOTE]; }
  // The address byte of an exchange.
  static uint8_t Address(int exchange);

private:
  // CRequestQueue::IOwner: no answer time-outs, so no timers.
  void SetTimer(int, int) override {}
  void KillTimer(int) override {}

  // Sends at once; false when no link could be had (the run then ends as for a lost line).
  bool Send(std::unique_ptr<CPbxPacket> packet);
  bool SendMode(uint8_t mode);
  void AskVersion(int exchange);
  // Steps 1 and 2 of the exchange choice: the choices read, the standby origin offered or
  // withdrawn; returns the choice as corrected.
  Choice ApplyChoice();
  void OnProgress(CPbxFrame& frame);
  void OnErrorAnswer(CPbxFrame& frame);
  void OnAnswer(const CPbxPacket& request, CPbxFrame& frame);
  void End(int result);
  // 25 0 to the destination, sent at once and not awaited.
  void LeaveMaintenanceMode();

  IView* m_view;
  CRequestQueue m_queue;
  Phase m_phase = READING;
  std::string m_localText = "Local";
  std::string m_remoteText = "Remote";
  bool m_standbyValid[2] = {false, false};
  Choice m_copy; // the choice OK started
};
