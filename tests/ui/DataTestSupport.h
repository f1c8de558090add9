#pragma once
// A main frame with its document, connected locally to the simulated exchange over a
// pseudo-terminal, for the tests of Load/Save with the exchange, the file commands and
// Interactive mode. The connection is made as the Local command makes it after the login: the
// link opens COM1 (the simulator's device end) and the local connect procedure reads the
// exchange's version; a small link host hands the procedure the frame's connection state.

#include "app/MainFrame.h"
#include "app/ProgrammingApp.h"
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/PbxFrame.h"
#include "platform/core/Clock.h"
#include "screens/ChildFrame.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "tests/ui/FrameLinkHost.h"
#include "tests/ui/UiTestUtil.h"
#include "tools/zbsim/ZbSim.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace datatest {

// Runs the event loop until cond holds or ms have passed; whether it holds.
inline bool waitUntil(const std::function<bool()>& cond, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// A way a request to the exchange fails, and the text the user is shown for it.
struct LinkFaultCase {
  const char* name;
  SimFault fault;
  int param;
  std::string text;
};
// No answer, an error answer (status 3), a dropped line.
std::vector<LinkFaultCase> ReadFaultCases();

class DataFixture : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    app = std::make_unique<CProgrammingApp>();
    app->m_bInstallBridge = false;
    app->m_pUsedFiles = std::make_unique<CRecentFileList>("UsedFiles", "&%d ", 4, 30);
    frame = std::make_unique<CMainFrame>();
    frame->LoadLanguageFile(AppPaths().LanguageFilePath());
    SetFrameState(frame.get());
    frame->m_strLevelText = "Dealer Version";
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    ASSERT_NE(frame->GetSysDataDoc(), nullptr);
    host = std::make_unique<uitest::FrameLinkHost>(*frame);
    SetLinkHost(host.get());
  }
  void TearDown() override {
    DeleteCommLink();
    sim.Stop();
    zb::setClock(nullptr);
    SetLinkHost(nullptr);
    frame.reset();
    SetFrameState(nullptr);
    app.reset();
  }

  // Starts the simulator and connects to it as the Local command does after its login.
  void ConnectLocally() {
    ASSERT_EQ(sim.Start(), 0);
    profile->writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, 9600, 8, 0, 0, 0);
    CCommLink* link = GetCommLink(LINK_SERIAL, -1);
    ASSERT_NE(link, nullptr);
    link->LockMailbox(); // the login leaves the mailbox locked for the version read
    ASSERT_EQ(CompleteLocalConnect(false), 0);
    ASSERT_EQ(frame->m_connKind, CONN_LOCAL);
    sim.ClearRequests();
  }
  // Connects again when the line or the local connection went with an earlier failure.
  void ReconnectWhenLost() {
    if (CurrentCommLink() == nullptr || frame->m_connKind != CONN_LOCAL) {
      DeleteCommLink();
      sim.Stop();
      ConnectLocally();
    }
  }
  // Waits until the running Load or Save has ended.
  bool TransferEnded(int ms = 30000) {
    return waitUntil([&] { return !frame->IsTimerActive(5) && !frame->m_progressDlg.isVisible(); },
                     ms);
  }
  CPC470Doc& Doc() { return *frame->GetSysDataDoc(); }
  int LockCount() {
    CCommLink* link = CurrentCommLink();
    return link != nullptr ? link->LockCount() : -1;
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const uitest::Shown& s : bridge.shown)
      out.push_back(s.text);
    return out;
  }
  bool WasShown(const std::string& text) const {
    for (const uitest::Shown& s : bridge.shown)
      if (s.text == text)
        return true;
    return false;
  }
  std::string Title() const { return frame->windowTitle().toStdString(); }

  CZbSim sim;
  std::unique_ptr<CProgrammingApp> app;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<uitest::FrameLinkHost> host;
};

inline std::vector<LinkFaultCase> ReadFaultCases() {
  return {
      {"silence", SIM_FAULT_SILENCE, 0, GetMessageText(31001)},
      {"error answer", SIM_FAULT_ERROR_ANSWER, 3,
       GetMessageText(31017) + ": " + GetMessageText(31004)},
      {"dropped line", SIM_FAULT_DROP_LINE, 0, GetMessageText(31002)},
  };
}

} // namespace datatest
