#pragma once
// A bridge for the widget tests of the main frame: message boxes recorded and answered, and the
// link's notices handed to the frame as the program's own bridge hands them.

#include "app/MainFrame.h"
#include "tests/ui/UiTestUtil.h"

namespace uitest {

// Message boxes recorded and answered as RecordingBridge does; the link's notices (posted from
// its reader thread) reach the frame's queue as they do in the program.
class PostingBridge : public RecordingBridge {
public:
  void PostCommand(int id) override {
    if (CMainFrame* f = frame)
      f->PostCommand(id);
  }
  CMainFrame* frame = nullptr;
};

} // namespace uitest
