#pragma once
// The software copy between the exchange's two systems: reads both systems (CSoftwareSystems),
// and on OK has the exchange copy its software in maintenance mode, following its progress
// frames, then reads the systems again; the next OK closes the dialog. The state machine of the
// software copy dialog (CSoftwareCopyDlg). No time-outs and no repeats.
//
// Requests:  timer 1: 13 -> timer 2: 4 -> timer 3: 4 (the reading); OK: 25 'r' -> 8 (0, 0),
//            progress frames (kind 0x40: u16 done, u16 in all) -> 25 0 -> the reading again.
//
// An answer is taken only while a request of its command awaits one; others are ignored. Any
// status but 'r' to 25 'r' shows 10101 and the systems are read again (nothing was copied); a
// refused copy shows 10098 and maintenance mode is left as after a copy. There are no time-outs:
// a silent exchange leaves the dialog waiting, and Escape or the close box closes it in every
// state (Cancel is disabled while the copy runs). Closed between 25 'r' and the answer to 25 0
// (also after an error answer of the exchange meanwhile), the dialog first sends 25 0 once,
// awaiting no answer, so that it does not leave the exchange in maintenance mode. A progress
// frame whose total is 0 changes nothing; a done count above the total shows 100 %.

#include "link/PbxListener.h"
#include "maintenance/software/SoftwareSystems.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <string>

class CPbxFrame;
class CPbxPacket;

class CSoftwareCopy : public CPbxListener {
public:
  class IView : public virtual IMachineView {
  public:
    virtual void EnableButtons(bool ok, bool cancel) = 0;
    virtual void ShowSystems(const std::string& state0, const std::string& state1,
                             const std::string& version0, const std::string& version1) = 0;
    virtual void SetPercentText(const std::string& text) = 0;
    // 0 to 100.
    virtual void SetProgress(int percent) = 0;
  };

  enum Phase { READING, READY, ENTERING, COPYING, LEAVING, DEAD };

  explicit CSoftwareCopy(IView* view);

  void OnInitDialog(const std::string& activeText, const std::string& standbyText);
  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }
  // OK: starts the copy; after a copy, closes the dialog with the OK result.
  void OnOK();
  // Cancel, Escape and the close box: close with the cancel result, in every state; 25 0 first
  // while the exchange may still be in maintenance mode.
  void OnCancel();
  // Whether the exchange may be in maintenance mode because of this dialog: from 25 'r' until
  // a refusal of it, the answer to 25 0 or the loss of the line.
  bool MaintenanceModeAsked() const { return m_modeAsked; }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  Phase GetPhase() const { return m_phase; }
  bool Started() const { return m_started; }
  const CSoftwareSystems& Systems() const { return m_systems; }
  // The percentage of a progress frame's counts, or -1 when it has none (total 0).
  static int Percent(uint16_t done, uint16_t total);

private:
  void Send(std::unique_ptr<CPbxPacket> packet);
  void SendMode(uint8_t mode);
  void ReadAgain();
  void OnProgress(CPbxFrame& frame);
  void OnAnswer(CPbxFrame& frame);

  IView* m_view;
  CSoftwareSystems m_systems;
  std::string m_activeText = "Active";
  std::string m_standbyText = "Standby";
  Phase m_phase = READING;
  int m_step = 1;
  uint8_t m_awaiting = 0;
  bool m_started = false;
  bool m_modeAsked = false;
  uint8_t m_address = 0;
  CDueTimers m_timers;
};
// messages: 10035 10057 10058 10098 10101 31002
