#pragma once
// What every state machine of a dialog needs of its view, whatever else its own view interface
// adds: a look at the machine's due timers again, the dialog's end and whether its window still
// exists. A machine's view interface extends IMachineView virtually, so that one dialog base
// (platform/qt/MachineDialog.h) serves every machine:
//
//   class IView : public virtual IMachineView {
//   public:
//     virtual void EnableButtons(bool start, bool cancel) = 0;
//   };

#include "platform/core/DialogResult.h"

class IMachineView {
public:
  virtual ~IMachineView() = default;
  // The armed due timers changed: the dialog looks at the machine's NextDueMs() again.
  virtual void TimersChanged() {}
  // Ends the dialog with result (ID_OK, ID_CANCEL).
  virtual void EndDialog(int result) = 0;
  // Whether the dialog's window exists; frames are ignored without it.
  virtual bool HasWindow() const { return true; }
};
