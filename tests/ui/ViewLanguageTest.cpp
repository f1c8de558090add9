// View ▸ Language/Model (2301): a language file that cannot be loaded (gone after the choice) shows
// "<model>/<language> Not Supported" and the dialog again; cancelling then keeps the folder names
// in use, in the program and in the profile; a folder with its file gives its texts and the title.
#include "app/MainFrame.h"
#include "app/ModelLanguageDlg.h"
#include "platform/core/Profile.h"
#include "shell/AppPaths.h"
#include "shell/CommandIds.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Choice {
  std::string model, language;
  bool ok;
};

class ViewLanguageTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    fs::create_directory_symlink(fs::path(ZB_DATA_DIR) / "QM-ZB470NE(G)",
                                 fs::path(install.path()) / "QM-ZB470NE(G)");
    // A language file that the dialog finds and that has gone when it is loaded.
    fs::create_directories(fs::path(install.path()) / "QM-ZB470NZ(NZ)" / "Deutsch");
    gone = fs::path(install.path()) / "QM-ZB470NZ(NZ)" / "Deutsch" / "Deutsch.LNG";
    zbtest::writeFile(gone.string(), "BEGIN\tMainFrame\r\nEND\r\n");
    AppPaths().Set(install.path(), "QM-ZB470NE(G)", "English");
    zb::profile().writeString("Model and Language Select", "Model Name", "QM-ZB470NE(G)");
    zb::profile().writeString("Model and Language Select", "Language", "English");
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    ASSERT_EQ(frame->LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    frame->m_accessLevel = LEVEL_FULL;
    ASSERT_TRUE(frame->LoadMenus());
    frame->BuildMainMenu();
    // Answers each model/language dialog with the next choice.
    connect = std::make_unique<QTimer>();
    QObject::connect(connect.get(), &QTimer::timeout, [this] {
      auto* dlg = qobject_cast<CModelLanguageDlg*>(QApplication::activeModalWidget());
      if (dlg == nullptr || choices.empty())
        return;
      const Choice c = choices.front();
      choices.pop_front();
      ++dialogs;
      dlg->ModelList()->setCurrentIndex(
          dlg->ModelList()->findText(QString::fromStdString(c.model)));
      dlg->OnSelchangeModel();
      dlg->LanguageList()->setCurrentIndex(
          dlg->LanguageList()->findText(QString::fromStdString(c.language)));
      if (c.ok)
        dlg->OnOK();
      else
        dlg->reject();
      if (c.model == "QM-ZB470NZ(NZ)") {
        std::error_code ec;
        fs::remove(gone, ec);
      }
    });
    connect->start(10);
  }
  void TearDown() override {
    connect.reset();
    frame.reset();
    SetFrameState(nullptr);
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  }
  zbtest::TempFolder install;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<QTimer> connect;
  std::deque<Choice> choices;
  fs::path gone;
  int dialogs = 0;
};

TEST_F(ViewLanguageTest, NotSupportedThenCancelKeepsTheFolderInUse) {
  choices = {{"QM-ZB470NZ(NZ)", "Deutsch", true}, {"QM-ZB470NZ(NZ)", "Deutsch", false}};
  EXPECT_TRUE(frame->OnCommand(ID_VIEW_LANGUAGE_MODEL));
  EXPECT_EQ(dialogs, 2);
  ASSERT_FALSE(bridge.shown.empty());
  EXPECT_EQ(bridge.shown.front().text, "QM-ZB470NZ(NZ)/Deutsch Not Supported");
  EXPECT_EQ(AppPaths().m_strModel, "QM-ZB470NE(G)");
  EXPECT_EQ(AppPaths().m_strLanguage, "English");
  EXPECT_EQ(zb::profile().getString("Model and Language Select", "Model Name", ""),
            "QM-ZB470NE(G)");
  EXPECT_EQ(zb::profile().getString("Model and Language Select", "Language", ""), "English");
}

TEST_F(ViewLanguageTest, NotSupportedThenAFolderWithItsFileLoadsIt) {
  choices = {{"QM-ZB470NZ(NZ)", "Deutsch", true}, {"QM-ZB470NE(G)", "English", true}};
  frame->setWindowTitle("x");
  EXPECT_TRUE(frame->OnCommand(ID_VIEW_LANGUAGE_MODEL));
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(AppPaths().m_strModel, "QM-ZB470NE(G)");
  EXPECT_TRUE(frame->windowTitle().endsWith(" - QM-ZB470NE")) << frame->windowTitle().toStdString();
}

// The not-supported text comes from the language in use: its "MainFrame" value of
// "NotSupported", nothing after the blank when the key is missing, "Not Supported" only when the
// section is.
TEST_F(ViewLanguageTest, TheNotSupportedTextIsThatOfTheLanguageInUse) {
  struct Case {
    const char* name;
    const char* lng;
    const char* shown;
  };
  const Case cases[] = {
      {"own text", "BEGIN\tMainFrame\r\n\tNotSupported\t\"nicht lieferbar\"\r\nEND\r\n",
       "QM-ZB470NZ(NZ)/Deutsch nicht lieferbar"},
      {"without the key", "BEGIN\tMainFrame\r\n\tInteractive\t\"Interactive\"\r\nEND\r\n",
       "QM-ZB470NZ(NZ)/Deutsch "},
      {"without the section", "BEGIN\tAbout\r\n\tTitle\t\"About\"\r\nEND\r\n",
       "QM-ZB470NZ(NZ)/Deutsch Not Supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zbtest::writeFile(gone.string(), "BEGIN\tMainFrame\r\nEND\r\n");
    const std::string inUse = install.write("in-use.LNG", c.lng);
    ASSERT_EQ(frame->LoadLanguageFile(inUse), 0);
    bridge.shown.clear();
    dialogs = 0;
    choices = {{"QM-ZB470NZ(NZ)", "Deutsch", true}, {"QM-ZB470NZ(NZ)", "Deutsch", false}};
    EXPECT_TRUE(frame->OnCommand(ID_VIEW_LANGUAGE_MODEL));
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, c.shown);
    EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Information);
  }
}

} // namespace
