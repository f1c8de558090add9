#pragma once
// The fix sector erase: on Yes the exchange enters maintenance mode (25 'r'), erases its fix
// sector (7 0xFC) and restarts (21 0), and the connection ends. The state machine of the fix
// sector erase dialog (CFixSectorEraseDlg). No time-outs and no repeats: each step is sent once.
//
// Yes is disabled from its press until the sequence ends, so a second press sends nothing. The
// erase follows only the status 'r' to 25 (any other shows 10101 and Yes comes back); a refused
// erase shows 10098, and the restart and the disconnect still follow so that the exchange leaves
// maintenance mode. An error answer shows its text and Yes comes back; without a link nothing is
// sent and the lost-line text is shown. Answers that no request awaits are ignored.

#include "link/PbxListener.h"
#include "platform/core/MachineView.h"

#include <cstdint>

class CPbxFrame;

class CFixSectorErase : public CPbxListener {
public:
  class IView : public virtual IMachineView {
  public:
    virtual void EnableYes(bool on) = 0;
  };

  static constexpr uint8_t kFixSector = 0xFC;

  explicit CFixSectorErase(IView* view) : m_view(view) {}

  void OnYes();
  bool IsRunning() const { return m_awaiting != 0; }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

private:
  bool Send(uint8_t command, uint8_t param);
  void Idle();

  IView* m_view;
  uint8_t m_awaiting = 0;
};
// messages: 10098 10101 31002
