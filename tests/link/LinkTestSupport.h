#pragma once
// Fakes and a fixture shared by the link tests: a user-interface bridge that records what the
// link posts and shows, a link host that is also the frame state, numbered message texts, and a
// simulated exchange on a pseudo-terminal that the link opens as COM1.

#include "shell/UiBridge.h"
#include "link/CommLink.h"
#include "link/ConnectionMemory.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "platform/core/Profile.h"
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

// Message texts of the link tests: "<number>".
inline std::string NumberedMessage(int id) {
  return "<" + std::to_string(id) + ">";
}

// The link's host and the frame state in one: the connection kinds are the frame state's.
class TestHost : public ILinkHost, public CFrameState {
public:
  bool HasMainWindow() const override { return mainWindow; }
  void PostToSmdrMonitor() override {
    if (smdrMonitor)
      ++smdrPosts;
  }
  // Installs this as the link host and the frame state, with numbered message texts; Uninstall
  // restores the program's own.
  void Install() {
    SetLinkHost(this);
    SetFrameState(this);
    SetMessageTextSource(&NumberedMessage);
  }
  static void Uninstall() {
    SetConnectionMemory(nullptr);
    SetMessageTextSource(nullptr);
    SetFrameState(nullptr);
    SetLinkHost(nullptr);
  }

  bool smdrMonitor = false;
  std::atomic<int> smdrPosts{0};
  int& current = m_connKind;
  int& requested = m_connRequested;
  bool mainWindow = true;
};

// A simulated exchange on a pseudo-terminal, COM1 mapped to it, bridge and host installed;
// the link is not yet created.
class SimFixture : public ::testing::Test {
protected:
  void SetUp() override {
    SetUiBridge(&bridge);
    host.Install();
    ASSERT_EQ(sim.Start(), 0);
    zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, 9600, 8, 0, 0, 0);
  }
  void TearDown() override {
    DeleteCommLink();
    sim.Stop();
    zb::setClock(nullptr);
    TestHost::Uninstall();
    SetUiBridge(nullptr);
  }
  CCommLink* Link() { return GetCommLink(LINK_SERIAL, -1); }

  RecordingBridge bridge;
  TestHost host;
  CZbSim sim;
};
