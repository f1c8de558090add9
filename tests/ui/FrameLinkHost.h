#pragma once
// The main frame's connection state as the link's connect procedures see it, for tests and
// benchmarks that connect to the simulated exchange the way the Local command does.

#include "app/MainFrame.h"
#include "shell/LinkHost.h"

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

} // namespace uitest
