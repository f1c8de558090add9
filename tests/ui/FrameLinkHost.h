#pragma once
// The main frame's connection state as the link's connect procedures see it, for tests and
// benchmarks that connect to the simulated exchange the way the Local command does.

#include "app/MainFrame.h"
#include "link/LinkHost.h"

#include <string>

namespace uitest {

// The frame's connection state as the link's connect procedures see it.
class FrameLinkHost : public ILinkHost {
public:
  explicit FrameLinkHost(CMainFrame& f) : m_f(f) {}
  int CurrentConnKind() const override { return m_f.m_connKind; }
  int RequestedConnKind() const override { return m_f.m_connRequested; }
  void SetRequestedConnKind(int k) override { m_f.m_connRequested = k; }
  void SetCurrentConnKind(int k) override { m_f.m_connKind = k; }
  std::string LocalVersion() const override { return m_f.m_localVersion; }
  void SetLocalVersion(const std::string& v) override { m_f.m_localVersion = v; }
  std::string RemoteVersion() const override { return m_f.m_remoteVersion; }
  void SetRemoteVersion(const std::string& v) override { m_f.m_remoteVersion = v; }
  bool IsInteractive() const override { return m_f.m_bInteractive != 0; }
  void SetPaneText(int id, const std::string& text) override { m_f.SetPaneText(id, text); }
  void SetFrameTimer(int id, int ms) override { m_f.SetTimer(id, ms); }
  void KillFrameTimer(int id) override { m_f.KillTimer(id); }
  void RecalcLayout() override { m_f.RecalcLayout(); }

private:
  CMainFrame& m_f;
};

} // namespace uitest
