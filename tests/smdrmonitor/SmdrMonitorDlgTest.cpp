// The SMDR monitor window offscreen: a capture asked for at the start whose file choice is
// cancelled ends the monitor before it shows, registered for no notices and the stored window
// size as it was.
#include "smdrmonitor/ui/SmdrMonitorDlg.h"
#include "platform/core/Profile.h"
#include "shell/LinkHost.h"
#include "tests/support/QtApp.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

class MonitorHost : public ILinkHost {
public:
  void SetSmdrMonitor(QWidget* w) override {
    if (w)
      ++registrations;
  }
  int registrations = 0;
};

TEST(SmdrMonitorDlgTest, ACancelledCaptureAtTheStartEndsTheMonitorBeforeItShows) {
  zbtest::qtApp();
  MonitorHost host;
  SetLinkHost(&host);
  const std::string section = "Systemdata\\SMDR Monitor";
  zb::profile().writeInt(section, "BeforeWindowWidth", 700);
  bool shown = false;
  {
    CSmdrMonitorDlg dlg;
    dlg.Monitor().m_capturestart = 1;
    dlg.m_chooseFile = [] { return std::string(); };
    // Fires only if the modal loop runs.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      shown = dlg.isVisible();
      dlg.done(QDialog::Rejected);
    });
    guard.start(0);
    EXPECT_EQ(dlg.DoModal(), ID_OK);
  }
  EXPECT_FALSE(shown);
  EXPECT_EQ(host.registrations, 0);
  EXPECT_EQ(zb::profile().getInt(section, "BeforeWindowWidth", 0), 700);
  SetLinkHost(nullptr);
}

} // namespace
