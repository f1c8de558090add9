// Start-up and shut-down of the application object, in process, with the dialogs answered.
#include "app/MainFrame.h"
#include "app/ModelLanguageDlg.h"
#include "app/PasswordDlg.h"
#include "app/ProgrammingApp.h"
#include "app/core/AccessLevel.h"
#include "app/core/InstanceLock.h"
#include "platform/core/Secrets.h"
#include "tests/support/TabControlLibrary.h"
#include "tests/ui/UiTestUtil.h"

#include <QLineEdit>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using uitest::kDealer;

// Runs the application's InitInstance and ExitInstance against a test profile and reads back the
// window, the profile and the recorded messages. The constructor fills in what each start needs:
// the install folder, the dealer password's hash, a private lock path and the tab control library.
// InitInstance does not return while a dialog is open, so a test queues its dialog answers before
// calling it. Tests that reach a main window leave through exitProgram.
class StartupTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  StartupTest() {
    AppPaths().Set(".", "", "");
    profile->writeString("Main", "Install Dir", ZB_DATA_DIR);
    std::string hash;
    zb::hashPassword(kDealer, hash);
    profile->writeString("Main", "Dealer pwd", hash);
    // The fixture's bridge has to stay in place, because the tests read the messages of start-up
    // from its list.
    app.m_bInstallBridge = false;
    // A lock file in the test's own folder cannot collide with a copy of the program running on
    // the same machine.
    app.m_strLockPath = dir.file("zb470pc.lock");
    // A constructor cannot use the ASSERT macros, as they return from the function, so this is an
    // EXPECT.
    EXPECT_TRUE(zbtest::RegisterTabControlLibrary());
  }
  ~StartupTest() override { SetFrameState(nullptr); }

  // Closes the main window as the user does and shuts the application down.
  void exitProgram() {
    // The frame pointer is null after a start that was refused; the shut-down still runs then.
    if (app.m_pMainFrame != nullptr)
      app.m_pMainFrame->close();
    app.ExitInstance();
  }
  void loginAs(const char* password) {
    uitest::whenModal<CInitPasswordDlg>([password](CInitPasswordDlg* dlg) {
      dlg->Controls().lineEdit(2512)->setText(password);
      dlg->OnOK();
    });
  }
  bool messageShown(const std::string& text) const {
    for (const auto& s : bridge.shown)
      if (s.text == text)
        return true;
    return false;
  }

  CProgrammingApp app;
};

} // namespace

TEST_F(StartupTest, AnEmptyProfileAsksForModelAndLanguageThenTheLogin) {
  // Each answer waits for a dialog of its own type. This one accepts what the dialog has
  // preselected, which is where the model and language checked below come from.
  uitest::whenModal<CModelLanguageDlg>([](CModelLanguageDlg* dlg) { dlg->OnOK(); });
  loginAs(kDealer);
  ASSERT_TRUE(app.InitInstance());
  CMainFrame* frame = app.m_pMainFrame;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(profile->getString("Model and Language Select", "Model Name"), "QM-ZB470NE(G)");
  EXPECT_EQ(profile->getString("Model and Language Select", "Language"), "English");
  EXPECT_EQ(app.m_strModel, "QM-ZB470NE(G)");
  EXPECT_EQ(frame->m_accessLevel, LEVEL_FULL);
  EXPECT_EQ(frame->windowTitle(), "Dealer Version - QM-ZB470NE");
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->isMaximized()) << "\"Maximized\" defaults to 1";
  EXPECT_NE(frame->GetSysDataDoc(), nullptr);
  EXPECT_EQ(app.m_strHelpFilePath, ZB_DATA_DIR "/QM-ZB470NE(G)/English/ZB470PC.hlp");
  EXPECT_EQ(frame->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(4));

  // Added only in memory here; the last check finds it in the profile, under a key that ends in a
  // space, after the shut-down.
  app.m_pUsedFiles->Add("/home/x/site.DMA");
  exitProgram();
  // The fallback of -1 differs from the expected value, so a key that was not written fails the
  // check.
  EXPECT_EQ(profile->getInt("Main", "Maximized", -1), 1);
  EXPECT_TRUE(profile->hasKey("Main", "BeforeWindowWidth"));
  EXPECT_EQ(profile->getString("Main", "AreaCode"), "Not Valid");
  EXPECT_EQ(profile->getInt("Main", "Passwd Dialog Display", -1), 0);
  EXPECT_EQ(profile->getString("UsedFiles", "&1 "), "/home/x/site.DMA");
}

TEST_F(StartupTest, ARememberedLoginStartsRestoredAtTheStoredRectangle) {
  installShippedFolder();
  // With 1 here the remembered login is used and no password dialog opens, so none is answered in
  // this test.
  profile->writeInt("Main", "Passwd Dialog Display", 1);
  profile->writeInt("Main", "Maximized", 0);
  accesspw::WriteRememberedLogin(kDealer);
  ASSERT_TRUE(app.InitInstance());
  CMainFrame* frame = app.m_pMainFrame;
  EXPECT_FALSE(frame->isMaximized());
  // The test itself puts no rectangle into the profile; 640 by 480 at the origin is expected, and
  // the same width is stored at exit.
  EXPECT_EQ(frame->frameGeometry(), QRect(0, 0, 640, 480));
  EXPECT_EQ(frame->m_strLevelText, "Dealer Version");
  EXPECT_TRUE(bridge.shown.empty());
  exitProgram();
  EXPECT_EQ(profile->getInt("Main", "Maximized", -1), 0);
  EXPECT_EQ(profile->getInt("Main", "BeforeWindowWidth", 0), 640);
}

TEST_F(StartupTest, WithoutTheTabControlLibraryStartUpEndsNamingIt) {
  installShippedFolder();
  profile->writeInt("Main", "Passwd Dialog Display", 1);
  accesspw::WriteRememberedLogin(kDealer);
  ASSERT_TRUE(zbtest::UnregisterTabControlLibrary());
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.m_pMainFrame, nullptr);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_NE(bridge.shown[0].text.find("ZEVTAB"), std::string::npos) << bridge.shown[0].text;
  // Puts back what the test removed, for whatever runs later in the same process.
  EXPECT_TRUE(zbtest::RegisterTabControlLibrary());
}

TEST_F(StartupTest, ASecondInstanceIsRefused) {
  installShippedFolder();
  // Holds the lock until the end of the test, so InitInstance finds the same path taken although
  // both are in one process.
  CInstanceLock first;
  ASSERT_EQ(first.Acquire(app.m_strLockPath), 0);
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.m_pMainFrame, nullptr);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "ZB470PC has already been started.");
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Information);
  app.ExitInstance();
}

TEST_F(StartupTest, AMissingLanguageFileIsNotSupportedAndCancelEndsStartUp) {
  installShippedFolder();
  profile->writeString("Model and Language Select", "Language", "Klingon");
  // The profile already names a model and a language, but the selection dialog still comes up
  // because this language has no files. Rejecting it ends the start.
  uitest::whenModal<CModelLanguageDlg>([](CModelLanguageDlg* dlg) { dlg->reject(); });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(messageShown("QM-ZB470NE(G)/Klingon Not Supported"));
  EXPECT_EQ(app.m_pMainFrame, nullptr);
  app.ExitInstance();
}

TEST_F(StartupTest, InstallDirWithBackslashesIsUsed) {
  installShippedFolder();
  std::string dirWithBackslashes = ZB_DATA_DIR;
  // A path such as /a/b is stored as \a\b and must come back with forward slashes.
  std::replace(dirWithBackslashes.begin(), dirWithBackslashes.end(), '/', '\\');
  profile->writeString("Main", "Install Dir", dirWithBackslashes);
  profile->writeInt("Main", "Passwd Dialog Display", 1);
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.m_strInstallDir, ZB_DATA_DIR);
  // No remembered login was written, so start-up without the password dialog gives the user level
  // and not the dealer's.
  EXPECT_EQ(app.m_pMainFrame->windowTitle(), "User Version - QM-ZB470NE");
  exitProgram();
}

TEST_F(StartupTest, ACancelledLoginEndsStartUp) {
  installShippedFolder();
  uitest::whenModal<CInitPasswordDlg>([](CInitPasswordDlg* dlg) { dlg->reject(); });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.m_pMainFrame, nullptr);
  app.ExitInstance();
}

#include "app/SysDataProgressDlg.h"

#include <QAbstractButton>

TEST_F(StartupTest, CancelWhileTheScreenDescriptionLoadsEndsStartUp) {
  // A folder with a long screen description, so that the progress window shows a while.
  std::string folder = "QM-ZB470NE(G)/English/";
  // Both files are copied unchanged, so the long screen description is the only thing that sets
  // this folder apart.
  for (const char* name : {"English.LNG", "Message.txt"})
    dir.write("install/" + folder + name,
              TempFolder::read(std::string(ZB_DATA_DIR "/") + folder + name));
  std::string lines;
  for (int i = 0; i < 200000; ++i)
    lines += "// filler line " + std::to_string(i) + "\r\n";
  dir.write("install/" + folder + "test.dat", lines);
  installShippedFolder();
  profile->writeString("Main", "Install Dir", dir.file("install"));
  profile->writeInt("Main", "Passwd Dialog Display", 1);

  // singleShot takes a copy of the function each time, so the count sits behind a shared pointer
  // that all copies use.
  auto tries = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  bool pressed = false;
  *poll = [&pressed, tries, poll] {
    // Searches all top-level windows, so it does not matter whether the progress window is modal.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<CSysDataProgressDlg*>(w); dlg != nullptr && dlg->isVisible()) {
        for (auto* b : dlg->findChildren<QAbstractButton*>())
          b->click();
        pressed = true;
        return;
      }
    // Gives up after 1000 looks, 10 ms apart, or about ten seconds, so a window that never appears
    // cannot keep the polling alive.
    if (++*tries < 1000)
      QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(pressed);
  EXPECT_EQ(app.m_pMainFrame, nullptr);
  EXPECT_TRUE(bridge.shown.empty()) << "Cancel ends start-up without a message";
  app.ExitInstance();
}
