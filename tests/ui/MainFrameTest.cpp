// The main frame: defaults of profile section "Main", status panes and texts, titles, the
// document, commands, timers, and what it writes back.
#include "app/MainFrame.h"
#include "platform/core/Secrets.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "tests/ui/UiTestUtil.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

// Stands in for the SMDR monitor window, which takes "data arrived" itself.
class CSmdrStandIn : public QWidget {
  Q_OBJECT
public:
  // Q_INVOKABLE registers the method with Qt's meta-object system, so code that does not know this
  // class can call it by name, also from another thread. The class is defined in a .cpp, which is
  // why the .moc include at the end of the file is needed.
  Q_INVOKABLE void OnCommand(int id) { received.push_back(id); }
  // Ids in the order of arrival. There is no lock, so the calls must run on the thread that reads
  // the list, which is the test's own.
  std::vector<int> received;
};

namespace {

// The fixture behind the frame tests. Frames made in one test share its profile, so a later frame
// reads what an earlier one wrote when it was destroyed. Several tests rely on that to check
// saving and loading.
class MainFrameTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  // The caller owns the frame, while the global frame state keeps only a plain pointer to it. With
  // two calls in one test the frame made last is the current one. The language file is loaded here
  // because texts, titles and panes are checked against it.
  std::unique_ptr<CMainFrame> makeFrame() {
    auto f = std::make_unique<CMainFrame>();
    f->LoadLanguageFile(AppPaths().LanguageFilePath());
    SetFrameState(f.get());
    return f;
  }
  // The frames are locals of the test bodies and are gone by now; clearing the pointer keeps the
  // next test from starting with one of them.
  ~MainFrameTest() override { SetFrameState(nullptr); }
};

} // namespace

TEST_F(MainFrameTest, DefaultsWithoutAProfile) {
  auto f = makeFrame();
  // Missing entries do not all read alike: area code and phone number fall back to this literal
  // text, the country name to an empty one.
  EXPECT_EQ(f->m_connection.GetDialHistory().areaCode, "Not Valid");
  EXPECT_EQ(f->m_connection.PhoneNumber(), "Not Valid");
  EXPECT_EQ(f->m_connection.GetDialHistory().countryName, "");
  EXPECT_EQ(f->m_usedDeviceId, -1);
  EXPECT_EQ(f->m_capiSelect, 0);
  EXPECT_EQ(f->m_connection.SavedRemotePassword(), "");
  EXPECT_EQ(f->m_connection.SavedLocalPassword(), "");
  EXPECT_EQ(f->m_connKind, CONN_NONE);
  EXPECT_EQ(f->m_connRequested, CONN_NONE);
  EXPECT_EQ(f->m_bDataLoaded, 0);
  EXPECT_EQ(f->m_bHideEditorMenu, 1);
  // Blink texts in the order 8, 10, 9, 11.
  ASSERT_EQ(f->m_blinkTexts.size(), 4u);
  // The two middle entries are the ones that would show a list put in numeric order.
  EXPECT_EQ(f->m_blinkTexts[1], GetMessageText(10));
  EXPECT_EQ(f->m_blinkTexts[2], GetMessageText(9));
  EXPECT_EQ(f->m_strStateOffline, GetMessageText(4));
  EXPECT_EQ(f->StatusPaneText(ID_INDICATOR_TIME), "");
  EXPECT_EQ(f->StatusPaneText(ID_INDICATOR_STATE), "Off-Line");
  // 8-point frame font on the metric-compatible face.
  EXPECT_EQ(f->m_fontFrame.pointSize(), 8);
  // QFontInfo reports the font the system really resolved, not the family that was asked for, so
  // these checks need the Liberation fonts on the machine.
  EXPECT_EQ(QFontInfo(f->m_fontFixed).family(), "Liberation Mono");
  EXPECT_EQ(QFontInfo(f->m_fontFrame).family(), "Liberation Sans");
}

TEST_F(MainFrameTest, WritesMainBackWithConnectionPasswordsEncrypted) {
  {
    // The inner block ends the frame's life, and its destruction writes the section; the profile
    // may be read only after the closing brace.
    auto f = makeFrame();
    f->m_connection.SetSavedRemotePassword("tel-123");
    f->m_connection.SetSavedLocalPassword("lcl-456");
    f->m_connection.SetPhoneNumber("0123");
    f->m_bPasswdDialogDisplay = 1;
  }
  EXPECT_EQ(profile->getString("Main", "PhoneNumber"), "0123");
  EXPECT_EQ(profile->getInt("Main", "Passwd Dialog Display", -1), 1);
  // The fallback 0 differs from the expected -1, so an entry that was never written cannot pass.
  // The line above uses -1 against 1 in the same way.
  EXPECT_EQ(profile->getInt("Main", "UsedDeviceID", 0), -1);
  std::string tel = profile->getString("Main", "TelPwd");
  // This only shows that the plain password is not in the stored text. That the value can be
  // turned back is shown by the next frame, which reads it from the profile.
  EXPECT_EQ(tel.find("tel-123"), std::string::npos);
  auto g = makeFrame();
  EXPECT_EQ(g->m_connection.SavedRemotePassword(), "tel-123");
  EXPECT_EQ(g->m_connection.SavedLocalPassword(), "lcl-456");
  // Another user's value reads as no saved password.
  profile->writeString("Main", "TelPwd", "garbage");
  // The frame g is still alive here, so its own write-back has not yet replaced the garbage with
  // the good value.
  auto h = makeFrame();
  EXPECT_EQ(h->m_connection.SavedRemotePassword(), "");
}

TEST_F(MainFrameTest, FontSectionWithoutHeightIsIgnored) {
  // A height of 0 makes the whole section count as absent, even though a face name is there.
  profile->writeInt("Font", "Height", 0);
  profile->writeString("Font", "FaceName", "Courier New");
  auto f = makeFrame();
  EXPECT_EQ(QFontInfo(f->m_fontFrame).family(), "Liberation Sans");
  // A negative height gives the size in pixels, as in a Windows LOGFONT: -16 becomes a pixel size
  // of 16. Now the face name counts too, and Courier New resolves to Liberation Mono.
  profile->writeInt("Font", "Height", -16);
  auto g = makeFrame();
  EXPECT_EQ(QFontInfo(g->m_fontFrame).family(), "Liberation Mono");
  EXPECT_EQ(g->m_fontFrame.pixelSize(), 16);
}

TEST_F(MainFrameTest, TitlesFollowTheLevelAndTheLanguageFile) {
  auto f = makeFrame();
  f->m_accessLevel = LEVEL_FULL;
  f->m_strLevelText = "Dealer Version";
  // SetFrameTitle settles the level text, and the short or long title is then built from it, so it
  // has to run first after a change of level.
  f->SetFrameTitle();
  f->SetShortTitle();
  EXPECT_EQ(f->windowTitle(), "Dealer Version - QM-ZB470NE");
  f->m_accessLevel = LEVEL_LIMITED;
  f->SetFrameTitle();
  // The long title is the short one with the path added. The expected "User Version" was never
  // assigned in this test, so SetFrameTitle replaced the dealer text when the level changed.
  f->SetLongTitle("/data/x.DMA");
  EXPECT_EQ(f->windowTitle(), "User Version - QM-ZB470NE - /data/x.DMA");
  // Without the section the level text stays.
  auto g = std::make_unique<CMainFrame>();
  // This frame is made without makeFrame, so no language file is loaded into it and SetFrameTitle
  // finds no text to put in place of the present one.
  SetFrameState(g.get());
  g->m_strLevelText = "Dealer Version";
  g->SetFrameTitle();
  EXPECT_EQ(g->m_strLevelText, "Dealer Version");
}

TEST_F(MainFrameTest, StateTextFollowsTheConnectionWhenTextsAreApplied) {
  auto f = makeFrame();
  struct Case {
    int kind;
    int message;
  } cases[] = {{CONN_LOCAL, 5}, {CONN_REMOTE, 6}, {CONN_DIRECT, 7}, {CONN_NONE, 4}};
  // CONN_NONE has to stay the last case, because the check of the unknown kind below expects its
  // text, message 4, to be still in the pane.
  for (const Case& c : cases) {
    f->m_connKind = c.kind;
    f->ApplyMenuTexts();
    EXPECT_EQ(f->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(c.message)) << c.kind;
  }
  f->m_connKind = 9; // unknown: the pane stays
  f->ApplyMenuTexts();
  EXPECT_EQ(f->StatusPaneText(ID_INDICATOR_STATE), GetMessageText(4));
  f->SetStatusText("refused");
  EXPECT_EQ(f->StatusPaneText(0), "refused");
}

TEST_F(MainFrameTest, TheDocumentIsMadeOnceByTheTemplate) {
  auto f = makeFrame();
  // The null result is not remembered: once a template is set, the same call makes the document.
  EXPECT_EQ(f->GetSysDataDoc(), nullptr) << "no template yet";
  int made = 0;
  // The template hands over ownership of the new document. The counter shows that the second
  // GetSysDataDoc returns the stored one instead of calling the template again.
  f->m_pDocTemplate = [&made](CMainFrame&) {
    ++made;
    return std::make_unique<CPC470Doc>();
  };
  CPC470Doc* doc = f->GetSysDataDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(f->GetSysDataDoc(), doc);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(doc->m_pViewHost, f.get());
}

TEST_F(MainFrameTest, PostedCommandsRunQueuedFromAnyThreadWhenEnabled) {
  auto f = makeFrame();
  // Filled without a lock; this works because the handlers run on the test's thread, even when the
  // command is posted from another one.
  std::vector<int> ran;
  bool enabled = true;
  // Stand-ins in the places of the link's notice and of New.
  ReplaceCommand({110, CommandKind::Call, {}, [&] { ran.push_back(110); }, {}});
  // The last member is the enabling condition, asked anew for each command since it captures the
  // flag by reference. The row for 110 leaves it empty and still runs, so no condition means
  // enabled.
  ReplaceCommand(
      {2101, CommandKind::Call, {}, [&] { ran.push_back(2101); }, [&] { return enabled; }});
  std::thread reader([&] { f->PostCommand(110); });
  // After the join the command is surely posted, but no event has been processed on this thread,
  // so an entry in the list would mean it ran on the poster's thread.
  reader.join();
  EXPECT_TRUE(ran.empty()) << "posted, not run at once";
  ASSERT_TRUE(uitest::soon([&] { return ran.size() == size_t(1); }));
  enabled = false;
  // False covers both a row that is disabled and an id that has no row.
  EXPECT_FALSE(f->OnCommand(2101));
  EXPECT_FALSE(f->OnCommand(9999));
  enabled = true;
  // Unlike PostCommand, OnCommand runs the handler before it returns; 2101 is in the list below
  // without any waiting.
  EXPECT_TRUE(f->OnCommand(2101));
  EXPECT_EQ(ran, (std::vector<int>{110, 2101}));
}

// The frame's commands are rows of the one table, filled when the frame is made (its own rows
// and the features') and emptied when it goes, so that no row calls a frame that is gone; a
// frame made while another lives takes the table over.
TEST_F(MainFrameTest, TheCommandTableLivesWithTheFrame) {
  {
    auto f = makeFrame();
    for (int id : {ID_SYSDATA_NEW, ID_FILE_MRU_FIRST, ID_VIEW_TOOL_BAR, ID_TOOLBAR_FILE_TO_PC,
                   ID_TOOLBAR_ISDN_AUTO_CONFIG, ID_DISCONNECT, ID_WINDOW_TILE_VERT, ID_APP_ABOUT,
                   ID_CALL_ENDED, ID_DATA_ARRIVED, ID_CONNECT_LOCAL, ID_SOFT_PC_TO_PBX})
      EXPECT_NE(FindCommandRow(id), nullptr) << id;
  }
  EXPECT_TRUE(RegisteredCommandIds().empty());

  auto first = makeFrame();
  auto second = makeFrame();
  // Both frames register the same ids, so the flag that changes tells whose row was called.
  ASSERT_TRUE(second->RunHandler(ID_VIEW_DISPLAY_INIT_PASSWORD));
  EXPECT_EQ(second->m_bPasswdDialogDisplay, 1);
  EXPECT_EQ(first->m_bPasswdDialogDisplay, 0);
  // The older frame goes first here. It must not empty a table that now belongs to the other one.
  first.reset();
  EXPECT_NE(FindCommandRow(ID_SYSDATA_NEW), nullptr) << "the later frame's rows stay";
  second.reset();
  EXPECT_TRUE(RegisteredCommandIds().empty());
}

TEST_F(MainFrameTest, TimersAreOneShotAndReArmedByTheirBranch) {
  auto f = makeFrame();
  int runs = 0;
  // Runs 1 and 2 arm the timer again, run 3 does not, so the count stops at 3.
  f->AddTimerHandler(1, [&] {
    if (++runs < 3)
      f->SetTimer(1, 0);
  });
  f->SetTimer(1, 0);
  ASSERT_TRUE(uitest::soon([&] { return runs == 3; }));
  // Gives a fourth run time to happen; without this pause a repeating timer could pass unnoticed.
  QTest::qWait(50);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(f->IsTimerActive(1));
}

TEST_F(MainFrameTest, ClosingAsksBeforeDroppingDataAndWritesThePlacement) {
  auto f = makeFrame();
  f->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
  f->showNormal();
  f->resize(700, 500);
  f->m_bDataLoaded = 1;
  // Only one answer is queued. The second close finds none left and gets Yes, the bridge's reply
  // in that case.
  bridge.answers = {ID_NO};
  EXPECT_FALSE(f->close());
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, GetMessageText(10019));
  EXPECT_EQ(f->m_bDataLoaded, 1);
  // A refused close must leave the profile alone; the placement is written only when the window
  // really closes.
  EXPECT_FALSE(profile->hasKey("Main", "Maximized"));
  EXPECT_TRUE(f->close()); // Yes
  EXPECT_EQ(f->m_bDataLoaded, 0);
  EXPECT_EQ(profile->getInt("Main", "Maximized", -1), 0);
  // The saved width is that of the whole window with its border, which can differ from the 700
  // passed to resize.
  EXPECT_EQ(profile->getInt("Main", "BeforeWindowWidth", 0), f->frameGeometry().width());
  EXPECT_TRUE(profile->hasKey("Main", "BeforeWindowLeft"));
}

TEST_F(MainFrameTest, IsTheLinksHostWithTheConnectionKindsAndTheSmdrMonitor) {
  auto f = makeFrame();
  f->m_connKind = CONN_LOCAL;
  f->m_connRequested = CONN_DIRECT;
  // The calls below go through the interface, the way the link sees the frame.
  ILinkHost& host = *f;
  EXPECT_EQ(FrameState().m_connKind, CONN_LOCAL);
  EXPECT_EQ(FrameState().m_connRequested, CONN_DIRECT);
  host.PostToSmdrMonitor(); // none registered: nothing
  CSmdrStandIn monitor;
  f->m_pSmdrMonitor = &monitor;
  // Called from a second thread, as the link's reader does; the notice still has to reach the
  // monitor on the thread of the test.
  std::thread reader([&] { host.PostToSmdrMonitor(); });
  reader.join();
  ASSERT_TRUE(uitest::soon([&] { return monitor.received.size() == size_t(1); }));
  EXPECT_EQ(monitor.received[0], 110);
  // Commands posted meanwhile do not multiply the notices.
  int ran = 0;
  RegisterHandlerCommand(77, [&] { ++ran; });
  f->PostCommand(77);
  f->PostCommand(77);
  ASSERT_TRUE(uitest::soon([&] { return ran == 2; }));
  host.PostToSmdrMonitor();
  ASSERT_TRUE(uitest::soon([&] { return monitor.received.size() == size_t(2); }));
  // Leaves time for a surplus notice, which the wait for exactly two would not show.
  QTest::qWait(30);
  EXPECT_EQ(monitor.received.size(), size_t(2));
  // The monitor is declared after the frame and so destroyed before it; the frame must not keep a
  // pointer to it until then.
  f->m_pSmdrMonitor = nullptr;
}

#include "MainFrameTest.moc"
