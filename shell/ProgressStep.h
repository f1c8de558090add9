#pragma once
// The step of a progress display that long operations (the item transfer) advance once per
// block. The progress dialog of the application shell implements it.

class CProgressStep {
public:
  virtual ~CProgressStep() = default;
  virtual void StepIt() = 0;
};
