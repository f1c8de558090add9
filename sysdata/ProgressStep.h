#pragma once
// The one operation a long operation needs of a progress display: advance it by one step. The
// progress dialog of the application implements it; the system data transfers and the loaders
// are handed one (or null for no display). User-interface thread only: a step also handles the
// window messages that are waiting, so the program stays responsive.

class CProgressStep {
public:
  virtual ~CProgressStep() = default;
  // Advances the display by one step; returns the previous position.
  virtual int StepIt() = 0;
};
