#pragma once
// The base of the dialogs that are a control table and the view of a state machine: the
// template's controls (m_controls), the pump of the machine's due timers, the ended flag,
// DoModal and the dialog's end, and how Enter, Escape and the close box act. It is the
// IMachineView part of the machine's view (platform/core/MachineView.h), so that a dialog on it
// is its control table and its own view methods:
//
//   class CFooDlg : public CMachineDialog, public CFoo::IView {   // IView: virtual IMachineView
//   public:
//     explicit CFooDlg(QWidget* parent = nullptr)
//         : CMachineDialog(parent, kTemplate, Closing::MachineOnly), m_foo(this) {
//       PumpTimersOf(m_foo);
//       OnClicked(this, m_controls, IDC_START, [this] { m_foo.OnStart(); });
//     }
//     void OnInitDialog() override {
//       ApplySectionTexts(this, m_controls, FindLngSection(kFooSection), {{IDC_START, "Start"}});
//       m_foo.OnInitDialog();
//     }
//     void EnableButtons(bool on) override { ::EnableButtons(m_controls, {{IDC_START, on}}); }
//   private:
//     CFoo m_foo;
//   };
//
// A dialog without a machine uses it the same way, without PumpTimersOf. The base builds the
// template in its constructor: a custom control's factory is registered before (hand the
// template over through a function that registers it, as zb::WithHostedGrid does for the grid).
// A dialog that does more when it ends overrides OnEnd; one whose machine must hear Escape and
// the close box overrides reject (Closing::Reject).
//
// The dialog ends once, by EndDialog (the machine's result) or by Qt's done (accept, reject:
// ID_OK for Accepted, else ID_CANCEL); either stops the pump, sets the ended flag and calls
// OnEnd, after which HasWindow is false and TimersChanged arms nothing.

#include "platform/core/MachineView.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>
#include <functional>
#include <optional>

class CMachineDialog : public QDialog, public virtual IMachineView {
public:
  // How Enter, Escape and the close box act.
  enum class Closing {
    // As a dialog does: Enter presses the default button, Escape and the close box reject()
    // (which a dialog overrides to forward them, e.g. to its machine's Cancel).
    Reject,
    // None of them does anything: only the machine (or a button's handler) ends the dialog.
    MachineOnly,
  };

  ~CMachineDialog() override;

  // OnInitDialog, then the modal loop unless the dialog already ended in it; the dialog's result
  // (ID_CANCEL unless it ended with another).
  int DoModal();
  // Texts and the machine's opening. DoModal calls it; tests that drive the dialog without a
  // modal loop call it themselves.
  virtual void OnInitDialog() {}

  const zb::DialogBuilder& Controls() const { return m_controls; }
  int Result() const { return m_result; }
  bool Ended() const { return m_ended; }

  // IMachineView
  void TimersChanged() override;
  void EndDialog(int result) override;
  bool HasWindow() const override { return !m_ended; }

  void done(int code) override;
  void accept() override;
  void reject() override;

protected:
  // Sets the font, size and caption of the template and builds its controls.
  CMachineDialog(QWidget* parent, const zb::DlgTemplate& dialogTemplate,
                 Closing closing = Closing::Reject);

  // Fires machine's due timers (NextDueMs, RunDueTimers) from the event loop while the dialog
  // lasts; the derived dialog calls it once its machine is made.
  template <class Machine> void PumpTimersOf(Machine& machine) {
    PumpTimers([&machine] { return machine.NextDueMs(); }, [&machine] { machine.RunDueTimers(); });
  }
  void PumpTimers(std::function<long()> nextDueMs, std::function<void()> runDue);
  // Stops the pump until the machine's timers change again.
  void StopPump();
  // The dialog ends (once, before Qt hides it): what it lets go of then.
  virtual void OnEnd() {}

  void closeEvent(QCloseEvent* event) override;

  zb::DialogBuilder m_controls;

private:
  void Finish(int result, int code);

  Closing m_closing;
  std::optional<CDueTimerPump> m_pump;
  int m_result = ID_CANCEL;
  bool m_ended = false;
};
