#pragma once
// The progress window the screen description loader drives: the application's progress dialog
// (CSysDataProgressDlg) implements it beside CProgressStep. Every call runs on the
// user-interface thread; SetPos and CheckCancelButton dispatch the waiting window messages.

#include <string>

class IProgressWindow {
public:
  virtual ~IProgressWindow() = default;
  // Creates the modeless window (the owner stays disabled until DestroyWindow); false when it
  // cannot be created.
  virtual bool Create(bool showCancel) = 0;
  virtual void SetTitle(const std::string& text) = 0;
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetRange(int lower, int upper) = 0;
  // Moves the bar; returns the previous position.
  virtual int SetPos(int pos) = 0;
  // Whether Cancel was pressed since the last call (the flag is cleared by reading it).
  virtual bool CheckCancelButton() = 0;
  virtual void DestroyWindow() = 0;
};
