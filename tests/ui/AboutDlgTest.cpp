// The About box in the main frame (offscreen): its texts with the shipped language file, "TROM"
// showing the Screen Editor menu once, the service word on a local connection running the
// registered fix sector erase dialog and closing the box after it, a word whose dialog is not
// registered doing nothing; Help Topics' message; a picture in the main window.
#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/ModelLanguageDlg.h"
#include "app/PasswordDlg.h"
#include "app/ProgrammingApp.h"
#include "platform/core/Profile.h"
#include "platform/core/Secrets.h"
#include "shell/CommandIds.h"
#include "shell/DialogRegistry.h"
#include "shell/FileError.h"
#include "shell/ServiceCode.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class AboutDlgTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    ASSERT_EQ(frame->LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    frame->m_accessLevel = LEVEL_FULL;
    ASSERT_TRUE(frame->LoadMenus());
    frame->BuildMainMenu();
    frame->ApplyMenuTexts();
  }
  void TearDown() override {
    frame.reset();
    SetFrameState(nullptr);
  }
  bool EditorMenuShown() const {
    const std::vector<QMenu*> bar = frame->MenuBarEntries();
    return std::find(bar.begin(), bar.end(), frame->MenuOf(CMainFrame::MENU_SCREEN_EDITOR)) !=
           bar.end();
  }
  // Types text into the open box and lets the timer of a word typed run (it is due at once).
  void Type(CAboutDlg& dlg, const char* text) {
    QTest::keyClicks(&dlg, text);
    auto wordsDone = [&dlg] {
      for (int id = CAboutWords::TIMER_PLOVERS; id <= CAboutWords::TIMER_SERVICE; ++id)
        if (dlg.Timers().IsArmed(id))
          return false;
      return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(wordsDone, 10000));
  }
  // Runs action; the class name of the first modal dialog it opens, which is then rejected, or
  // an empty text when none opened within 10 s.
  static QString ClassOfModalRunBy(const std::function<void()>& action) {
    QString opened;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !opened.isEmpty())
        return;
      opened = modal->metaObject()->className();
      if (auto* m = qobject_cast<QDialog*>(modal))
        m->reject();
    });
    watch.start();
    action();
    QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000);
    return opened;
  }
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(AboutDlgTest, TextsFromTheLanguageFile) {
  CAboutDlg dlg;
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "About ZB470PC");
  EXPECT_EQ(dlg.Controls().controlText(CAboutDlg::IDC_VERSION), "ZB470PC Version 2.20");
  EXPECT_EQ(dlg.Controls().controlText(CAboutDlg::IDC_COPYRIGHT),
            "Copyright (C) Velmarode 2000-2026");
  EXPECT_FALSE(dlg.Controls().label(CAboutDlg::IDC_ICON)->pixmap().isNull());
}

TEST_F(AboutDlgTest, TromShowsTheScreenEditorMenuOnce) {
  ASSERT_FALSE(EditorMenuShown());
  CAboutDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  Type(dlg, "TROM");
  EXPECT_TRUE(EditorMenuShown());
  EXPECT_EQ(frame->m_bHideEditorMenu, 0);
  EXPECT_TRUE(dlg.isVisible()) << "the box stays open";
  // A second TROM changes nothing (after the pause that clears the typed text).
  dlg.OnTimer(CAboutWords::TIMER_CLEAR);
  Type(dlg, "TROM");
  EXPECT_TRUE(EditorMenuShown());
}

TEST_F(AboutDlgTest, ServiceWordRunsTheFixSectorEraseDialogOnALocalConnection) {
  std::string hash;
  ASSERT_EQ(zb::hashPassword("SVC123456", hash), zb::SECRET_OK);
  zb::profile().writeString(kServiceCodeSection, kServiceCodeKey, hash);
  ASSERT_TRUE(IsDialogClassRegistered("CFixSectorEraseDlg"));
  frame->m_connKind = CONN_LOCAL;
  CAboutDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  EXPECT_EQ(ClassOfModalRunBy([&] { Type(dlg, "SVC123456"); }), "CFixSectorEraseDlg");
  EXPECT_EQ(dlg.result(), QDialog::Accepted) << "the box closes after the dialog";
  frame->m_connKind = CONN_NONE;
}

// The hidden words of a connected exchange open the maintenance dialogs registered under their
// class names, and the box closes after them.
TEST_F(AboutDlgTest, HiddenWordsOpenTheirRegisteredDialogs) {
  struct Row {
    const char* word;
    const char* dialogClass;
  };
  const Row rows[] = {{"PLOVERS", "CVoiceMsgInfoDlg"}, {"DRAPEL", "CMemoryReadWriteDlg"}};
  frame->m_connKind = CONN_LOCAL;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    ASSERT_TRUE(IsDialogClassRegistered(row.dialogClass));
    CAboutDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    EXPECT_EQ(ClassOfModalRunBy([&] { Type(dlg, row.word); }), row.dialogClass);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << "the box closes after the dialog";
  }
  frame->m_connKind = CONN_NONE;
}

TEST_F(AboutDlgTest, AWordWithoutItsRegisteredDialogDoesNothing) {
  // The word's dialog taken out of the registry.
  RegisterDialogClass("CVoiceMsgInfoDlg", nullptr);
  ASSERT_FALSE(IsDialogClassRegistered("CVoiceMsgInfoDlg"));
  frame->m_connKind = CONN_LOCAL;
  CAboutDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  Type(dlg, "PLOVERS");
  EXPECT_TRUE(dlg.isVisible());
  // With its class registered, the word runs it and the box closes.
  int runs = 0;
  RegisterDialogClass("CVoiceMsgInfoDlg", [&] {
    ++runs;
    return 1;
  });
  dlg.OnTimer(CAboutWords::TIMER_CLEAR);
  Type(dlg, "PLOVERS");
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(dlg.isVisible());
  RegisterDialogClass("CVoiceMsgInfoDlg", nullptr);
  frame->m_connKind = CONN_NONE;
}

// The texts of a dialog as shown: its caption, then its text labels and buttons in the order
// they were made.
std::vector<std::string> ShownTexts(QDialog& dlg) {
  std::vector<std::string> out{dlg.windowTitle().toStdString()};
  for (QWidget* w : dlg.findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && label->pixmap().isNull())
      out.push_back(label->text().toStdString());
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
      out.push_back(button->text().toStdString());
  }
  return out;
}

// With the shipped language file, every text of the About box, the user password dialog and the
// model/language dialog comes from its section: none is left empty or at its template text.
TEST_F(AboutDlgTest, DialogsOfHelpAndViewShowTheShippedTexts) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CMachineDialog>()> make;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"About",
       [] { return std::make_unique<CAboutDlg>(); },
       {"About ZB470PC", "ZB470PC Version 2.20", "Copyright (C) Velmarode 2000-2026", "OK"}},
      {"User Password",
       [this] { return std::make_unique<CLimitedPasswordDlg>(*frame); },
       {"User Password", "New Password", "Re-enter Password", "OK", "Cancel"}},
      {"Language/Model",
       [] { return std::make_unique<CModelLanguageDlg>(); },
       {"Language/Model Select", "Model Name", "Language", "OK", "Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CMachineDialog> dlg = c.make();
    dlg->OnInitDialog();
    EXPECT_EQ(ShownTexts(*dlg), c.texts);
  }
}

TEST_F(AboutDlgTest, HelpTopicsSaysThereIsNoViewer) {
  EXPECT_TRUE(frame->IsCommandEnabled(ID_HELP_TOPICS));
  EXPECT_TRUE(frame->OnCommand(ID_HELP_TOPICS));
  ASSERT_FALSE(bridge.shown.empty());
  EXPECT_NE(bridge.shown.back().text.find("cannot be shown on Linux"), std::string::npos);
}

TEST_F(AboutDlgTest, ViewUserPasswordRunsTheLimitedPasswordDialog) {
  bool ran = false;
  EXPECT_EQ(ClassOfModalRunBy([&] { ran = frame->OnCommand(ID_VIEW_USER_PASSWORD); }),
            "CLimitedPasswordDlg");
  EXPECT_TRUE(ran);
}

TEST_F(AboutDlgTest, AFileErrorOutOfAHandlerIsShownAndTheProgramGoesOn) {
  bool after = false;
  EXPECT_TRUE(CProgrammingApp::ProcessWndProcException([]() -> bool {
    throw CFileError{2, "lost.dma"};
  }));
  ASSERT_FALSE(bridge.shown.empty());
  EXPECT_EQ(bridge.shown.back().icon, MsgIcon::Exclamation);
  EXPECT_NE(bridge.shown.back().text.find("lost.dma"), std::string::npos);
  EXPECT_TRUE(CProgrammingApp::ProcessWndProcException([&] { return after = true; }));
  EXPECT_TRUE(after);
  // A cause without a text and other exceptions are left to the default handling.
  EXPECT_THROW(CProgrammingApp::ProcessWndProcException([]() -> bool {
                 throw CFileError{0, ""};
               }),
               CFileError);
  EXPECT_THROW(
      CProgrammingApp::ProcessWndProcException([]() -> bool { throw std::runtime_error("x"); }),
      std::runtime_error);
}

TEST_F(AboutDlgTest, MaintenanceCommandsRunTheirClassOnceItIsRegistered) {
  if (IsDialogClassRegistered("COGMAllClearDlg"))
    GTEST_SKIP() << "the outgoing-message clear is built: its own tests cover it";
  frame->m_connKind = CONN_LOCAL;
  EXPECT_FALSE(frame->IsCommandEnabled(ID_MAINT_OGM_ALL_CLEAR)) << "no class: disabled";
  EXPECT_FALSE(frame->OnCommand(ID_MAINT_OGM_ALL_CLEAR));
  int runs = 0;
  RegisterDialogClass("COGMAllClearDlg", [&] {
    ++runs;
    return 1;
  });
  EXPECT_TRUE(frame->IsCommandEnabled(ID_MAINT_OGM_ALL_CLEAR));
  EXPECT_TRUE(frame->OnCommand(ID_MAINT_OGM_ALL_CLEAR));
  EXPECT_EQ(runs, 1);
  RegisterDialogClass("COGMAllClearDlg", nullptr);
  frame->m_connKind = CONN_NONE;
}

TEST_F(AboutDlgTest, PictureInTheMainWindow) {
  frame->resize(1024, 768);
  frame->show();
  CAboutDlg dlg(frame.get());
  dlg.OnInitDialog();
  dlg.show();
  QApplication::processEvents();
  QPixmap canvas = frame->grab();
  {
    QPainter painter(&canvas);
    const QPixmap picture = dlg.grab();
    painter.drawPixmap((canvas.width() - picture.width()) / 2,
                       (canvas.height() - picture.height()) / 2, picture);
  }
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(canvas.save(QString::fromStdString((out / "CAboutDlg.png").string())));
}

} // namespace
