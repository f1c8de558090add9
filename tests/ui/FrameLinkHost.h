#pragma once
// The main frame's connection state as the link's connect procedures see it, for tests and
// benchmarks that connect to the simulated exchange the way the Local command does, and a bridge
// that hands the link's notices to the frame.

#include "app/MainFrame.h"
#include "shell/LinkHost.h"
#include "tests/ui/UiTestUtil.h"

#include <string>

namespace uitest {

// The frame's connection state as the link's connect procedures see it.
class FrameLinkHost : public ILinkHost {
public:
  explicit FrameLinkHost(CMainFrame& f) : m_f(f) {}
  void SetPaneText(int id, const std::string& text) override { m_f.SetPaneText(id, text); }
  void SetFrameTimer(int id, int ms) override { m_f.SetTimer(id, ms); }
  void KillFrameTimer(int id) override { m_f.KillTimer(id); }
  void RecalcLayout() override { m_f.RecalcLayout(); }

private:
  CMainFrame& m_f;
};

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
