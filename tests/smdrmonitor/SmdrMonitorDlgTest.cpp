// The SMDR monitor window offscreen: a capture asked for at the start whose file choice is
// cancelled ends the monitor before it shows, registered for no notices and the stored window
// size as it was. Against the simulated exchange over a pseudo-terminal: the command runs it on
// the serial link without a connection, it lists the records the exchange prints in a
// fixed-pitch face and ends with its link; a port that cannot be opened shows the line fault.
#include "link/CommLink.h"
#include "platform/core/CodePage.h"
#include "platform/core/Profile.h"
#include "platform/qt/FontFace.h"
#include "platform/qt/TextEdge.h"
#include "shell/AppPaths.h"
#include "shell/CommandRegistry.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "smdrmonitor/ui/SmdrMonitorCommands.h"
#include "smdrmonitor/ui/SmdrMonitorDlg.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/support/CommandTable.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

using namespace zbtest;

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

class SmdrMonitorRunTest : public FrameFixture {
protected:
  void SetUp() override {
    m_profile = std::make_unique<zb::Profile>(dir.file("ZB470PC.ini"));
    zb::setProfile(m_profile.get());
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    SetMessageTextSource(&NumberedMessage);
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  }
  void TearDown() override {
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
    // A line loss the closing link reported still waits in the queue: it must not reach the
    // next test's link.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    zb::setProfile(nullptr);
  }

  WithQtApp m_app;
  TempFolder dir;
  std::unique_ptr<zb::Profile> m_profile;
  FrameBridge gui;
};

// The frame's hand-over of arriving bytes to the registered monitor window.
class MonitorFrame : public TestFrame {
public:
  void SetSmdrMonitor(QWidget* w) override { window = w; }
  void PostToSmdrMonitor() override {
    if (QWidget* w = window.load())
      QMetaObject::invokeMethod(w, "OnCommand", Qt::QueuedConnection, Q_ARG(int, CMD_DATA_ARRIVED));
  }
  std::atomic<QWidget*> window{nullptr};
};

TEST_F(SmdrMonitorRunTest, TheSmdrMonitorListsTheRecordsInAFixedPitchFaceAndEndsWithItsLink) {
  MonitorFrame mon;
  mon.Install();
  ASSERT_EQ(mon.LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
  mon.current = mon.requested = CONN_NONE;
  DeleteCommLink();
  zbtest::RegisterAfresh(RegisterSmdrMonitor);
  const CCommandRow* row = FindCommandRow(2206);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->available());
  gui.yesNoAnswer = ID_NO; // no capture at the start
  std::string family;
  std::vector<std::string> listed;
  bool registered = false;
  ModalDriver driver([&](QWidget* w) {
    auto* dlg = dynamic_cast<CSmdrMonitorDlg*>(w);
    if (dlg == nullptr)
      return;
    registered = mon.window.load() == dlg;
    EXPECT_EQ(CurrentCommLink()->LockCount(), 1) << "the frame takes no frames meanwhile";
    std::thread([&] {
      sim.PrintSmdrLines({"0001 17/12 15:04 EXT201 CO01 00:01:05 0301234",
                          "0002 17/12 15:06 EXT202 CO02 00:00:41 0307654"});
    }).detach();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->List()->count() == 2; }, 20000));
    for (int i = 0; i < dlg->List()->count(); ++i)
      listed.push_back(zb::fromQString(dlg->List()->item(i)->text()));
    family = dlg->List()->font().family().toStdString();
    EXPECT_EQ(dlg->FileMenu()->actions().front(), dlg->Action(CSmdrMonitorDlg::ID_CAPTURE));
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
    std::filesystem::create_directories(out);
    dlg->resize(640, 320);
    QApplication::processEvents();
    EXPECT_TRUE(dlg->grab().save(QString::fromStdString((out / "CSmdrMonitorDlg.png").string())));
    dlg->Action(CSmdrMonitorDlg::ID_EXIT)->trigger();
  });
  row->handler();
  EXPECT_TRUE(registered);
  EXPECT_EQ(mon.window.load(), nullptr) << "unregistered at the end";
  EXPECT_EQ(listed.size(), 2u);
  EXPECT_EQ(family, zb::fromQString(zb::fixedFontFamily(QStringLiteral("Courier New"))));
  EXPECT_EQ(zb::fixedFontFamily(QStringLiteral("No Such Face")), "Liberation Mono");
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"Start capturing the SMDR records to a file now?"});
  EXPECT_EQ(CurrentCommLink(), nullptr) << "the link is deleted";
  EXPECT_EQ(sim.RequestCount(), 0u);
  // A link can be had again afterwards, its mailbox unlocked.
  CCommLink* again = GetCommLink(LINK_SERIAL, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->LockCount(), 0);
  frame.Install();
}

TEST_F(SmdrMonitorRunTest, AnSmdrMonitorWhosePortCannotBeOpenedShowsTheLineFault) {
  DeleteCommLink();
  frame.current = frame.requested = CONN_NONE;
  zb::profile().writeString("CommDevices", "COM1", dir.file("no-such-device"));
  RunSmdrMonitor();
  ASSERT_EQ(gui.boxes.size(), 1u);
  EXPECT_EQ(gui.boxes[0], zb::fromUtf8(kLineFaultText));
  EXPECT_EQ(gui.icons[0], MsgIcon::Information);
  EXPECT_EQ(CurrentCommLink(), nullptr);
}

} // namespace
