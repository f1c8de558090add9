// The model/language dialog: the lists from the install folder, the limited level, OK and the
// " Not Installed" refusal.
#include "app/MainFrame.h"
#include "app/ModelLanguageDlg.h"
#include "tests/ui/UiTestUtil.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Drives the model and language dialog without showing it: the tests call its init, selection and
// OK handlers directly and look at the two lists, the stored choice and the recorded message
// boxes. The install folder is either the shipped one or a temporary tree built by makeFolders,
// with the path and the current choice set through AppPaths before the dialog is initialised.
// Tests that need an access level or loaded data make a main frame, set it as the global frame
// state and clear that pointer again before the frame goes.
class ModelLanguageTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  // An install folder of its own: models B and A (made in this order), a file beside them.
  void makeFolders() {
    install.write("B/Japanese/Japanese.LNG", "");
    install.write("B/English/English.LNG", "");
    install.write("A/Zulu/Zulu.LNG", "");
    // The folder alone is enough for the list to offer Dutch; the language file is looked for only
    // when OK is pressed.
    install.write("A/Dutch/readme.txt", ""); // no language file
    // This file and top.txt lie where languages and models are looked for. Only folders count, so
    // neither name may appear in a list.
    install.write("A/notes.txt", "");
    install.write("top.txt", "");
    AppPaths().Set(install.path(), "", "");
  }
  QStringList items(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
      out << box->itemText(i);
    return out;
  }
  TempFolder install;
};

} // namespace

TEST_F(ModelLanguageTest, ListsTheShippedFolderAndStoresTheChoice) {
  AppPaths().Set(ZB_DATA_DIR, "", "");
  CModelLanguageDlg dlg;
  dlg.OnInitDialog();
  // The list shows the folder's name with its suffix, while the window title of the main frame
  // uses the name without it.
  EXPECT_EQ(items(dlg.ModelList()), QStringList{"QM-ZB470NE(G)"});
  EXPECT_EQ(items(dlg.LanguageList()), QStringList{"English"});
  // Before the main frame exists the template's texts stay.
  EXPECT_EQ(dlg.windowTitle(), "PC Programming Software for the QM-ZB470");
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_EQ(AppPaths().m_strModel, "QM-ZB470NE(G)");
  EXPECT_EQ(AppPaths().m_strLanguage, "English");
  EXPECT_EQ(profile->getString("Model and Language Select", "Model Name"), "QM-ZB470NE(G)");
  EXPECT_EQ(profile->getString("Model and Language Select", "Language"), "English");
}

TEST_F(ModelLanguageTest, SortedListsAndTheFirstLanguageOfAnotherModel) {
  makeFolders();
  CModelLanguageDlg dlg;
  dlg.OnInitDialog();
  EXPECT_EQ(items(dlg.ModelList()), (QStringList{"A", "B"}));
  EXPECT_EQ(dlg.ModelList()->currentText(), "A") << "current model not on disk: the first";
  EXPECT_EQ(items(dlg.LanguageList()), (QStringList{"Dutch", "Zulu"}));
  dlg.ModelList()->setCurrentIndex(1);
  // The handler is called by hand after the index is set, so the test does not depend on the
  // signal being connected.
  dlg.OnSelchangeModel();
  EXPECT_EQ(items(dlg.LanguageList()), (QStringList{"English", "Japanese"}));
  EXPECT_EQ(dlg.LanguageList()->currentText(), "English");
}

TEST_F(ModelLanguageTest, APairWithoutLanguageFileIsRefused) {
  makeFolders();
  CModelLanguageDlg dlg;
  dlg.OnInitDialog();
  dlg.LanguageList()->setCurrentIndex(0); // A/Dutch
  dlg.OnOK();
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "A/Dutch Not Installed");
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Information);
  // After a refusal the dialog is not accepted and nothing is stored, so the user can pick another
  // pair.
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(profile->hasKey("Model and Language Select", "Model Name"));
}

TEST_F(ModelLanguageTest, TheLimitedLevelChoosesTheLanguageOnly) {
  makeFolders();
  // B and Japanese both sort second in their lists, so finding them selected shows that the
  // current choice is used and not simply the first entry.
  AppPaths().Set(install.path(), "B", "Japanese");
  CMainFrame frame;
  SetFrameState(&frame);
  // Taken from the shipped folder because the language files of the temporary tree are empty and
  // hold no texts for the dialog.
  frame.LoadLanguageFile(ZB_DATA_DIR "/QM-ZB470NE(G)/English/English.LNG");
  frame.m_accessLevel = LEVEL_LIMITED;
  {
    CModelLanguageDlg dlg;
    dlg.OnInitDialog();
    // At the limited level the list holds just the current model, though A is on the disk as well.
    EXPECT_EQ(items(dlg.ModelList()), QStringList{"B"});
    EXPECT_EQ(dlg.LanguageList()->currentText(), "Japanese");
    EXPECT_EQ(dlg.windowTitle(), "Language/Model Select") << "texts of the language file";
  }
  frame.m_accessLevel = LEVEL_FULL;
  {
    // The level is looked at when the dialog is initialised, so the change needs a new dialog to
    // show.
    CModelLanguageDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(items(dlg.ModelList()), (QStringList{"A", "B"}));
    EXPECT_EQ(dlg.ModelList()->currentText(), "B");
  }
  SetFrameState(nullptr);
}

TEST_F(ModelLanguageTest, LoadedDataIsDiscardedOnlyWhenNoFormIsOpen) {
  CMainFrame frame;
  SetFrameState(&frame);
  frame.m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
  frame.m_strLevelText = "Dealer Version";
  frame.m_bDataLoaded = 1;
  frame.m_bInteractive = 1;
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  CModelLanguageDlg dlg;
  dlg.OnInitDialog();
  // One No is queued for the first OK. The second OK finds the queue empty and is answered Yes.
  bridge.answers = {ID_NO};
  dlg.OnOK();
  EXPECT_EQ(bridge.shown.at(0).text, GetMessageText(10019));
  EXPECT_EQ(frame.m_bDataLoaded, 1);
  // No stops the whole action: the data stay loaded and the dialog is not accepted, so OK can be
  // pressed again.
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  dlg.OnOK(); // Yes
  EXPECT_EQ(frame.m_bDataLoaded, 0);
  // Interactive mode ends together with the data it was working on.
  EXPECT_EQ(frame.m_bInteractive, 0);
  EXPECT_EQ(frame.windowTitle(), "Dealer Version - QM-ZB470NE");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  SetFrameState(nullptr);
}
