#pragma once
// Fakes and a fixture shared by the link tests: a user-interface bridge that records what the
// link posts and shows, a link host with numbered message texts and connection kinds, and a
// simulated exchange on a pseudo-terminal that the link opens as COM1.

#include "app/UiBridge.h"
#include "link/CommLink.h"
#include "link/LinkHost.h"
#include "platform/core/Clock.h"
#include "tools/zbsim/ZbSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class RecordingBridge : public IUiBridge {
public:
  int MessageBox(const std::string&, MsgIcon, int) override { return ID_OK; }
  void Beep() override {}
  void PostCommand(int id) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posted.push_back(id);
  }
  void SetStatusText(const std::string& text) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status.push_back(text);
  }
  int Count(int id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count(m_posted.begin(), m_posted.end(), id));
  }
  std::vector<std::string> Status() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posted.clear();
    m_status.clear();
  }

private:
  mutable std::mutex m_mutex;
  std::vector<int> m_posted;
  std::vector<std::string> m_status;
};

class TestHost : public ILinkHost {
public:
  int CurrentConnKind() const override { return current; }
  int RequestedConnKind() const override { return requested; }
  std::string MessageText(int id) override { return "<" + std::to_string(id) + ">"; }
  bool HasMainWindow() const override { return mainWindow; }
  void PostToSmdrMonitor() override {
    if (smdrMonitor)
      ++smdrPosts;
  }
  bool smdrMonitor = false;
  std::atomic<int> smdrPosts{0};
  int current = CONN_NONE;
  int requested = CONN_NONE;
  bool mainWindow = true;
};

// A simulated exchange on a pseudo-terminal, COM1 mapped to it, bridge and host installed;
// the link is not yet created.
class SimFixture : public ::testing::Test {
protected:
  void SetUp() override {
    SetUiBridge(&bridge);
    SetLinkHost(&host);
    ASSERT_EQ(sim.Start(), 0);
    host.WriteProfileString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, 9600, 8, 0, 0, 0);
  }
  void TearDown() override {
    DeleteCommLink();
    sim.Stop();
    zb::setClock(nullptr);
    SetLinkHost(nullptr);
    SetUiBridge(nullptr);
  }
  CCommLink* Link() { return GetCommLink(LINK_SERIAL, -1); }

  RecordingBridge bridge;
  TestHost host;
  CZbSim sim;
};
