// Enter, Escape and the close box on the program's own dialogs: Escape and the close box end
// each as Cancel does, keeping nothing of what was typed; Enter presses OK.
#include "app/MainFrame.h"
#include "app/ModelLanguageDlg.h"
#include "app/PasswordDlg.h"
#include "app/PbxNameNumberDlg.h"
#include "app/ProgressWaitDlg.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The frame lives from constructor to destructor of each test. It is destroyed while still set as
// the frame state, and the state is cleared only afterwards.
class AppDialogKeysTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  AppDialogKeysTest() {
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    frame->LoadLanguageFile(AppPaths().LanguageFilePath());
  }
  ~AppDialogKeysTest() override {
    frame.reset();
    SetFrameState(nullptr);
  }
  // Replaces the whole text of the line edit with that control id; no key events are sent, so the
  // only key a dialog sees is the one under test.
  static void type(CMachineDialog& dlg, int id, const char* text) {
    dlg.Controls().lineEdit(id)->setText(QString::fromLatin1(text));
  }
  std::unique_ptr<CMainFrame> frame;
};

// One way to end a dialog. The result is both the expected Result() and the switch for what must
// be kept: ID_OK demands it, ID_CANCEL forbids it.
struct Way {
  const char* name;
  // A plain function pointer, so the lambdas given here can capture nothing.
  void (*press)(QDialog*);
  int result;
};

struct DialogCase {
  const char* name;
  // A factory rather than a dialog, because every way needs a fresh one.
  std::function<std::unique_ptr<CMachineDialog>()> make;
  // Fills the dialog so that OK ends it.
  std::function<void(CMachineDialog&)> fill;
  // Whether what OK keeps was kept.
  std::function<bool(const CMachineDialog&)> kept;
};

} // namespace

TEST_F(AppDialogKeysTest, EscapeAndTheCloseBoxCancelAndEnterPressesOk) {
  const Way ways[] = {
      {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, ID_CANCEL},
      {"close box", [](QDialog* d) { d->close(); }, ID_CANCEL},
      {"Enter", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, ID_OK},
  };
  const DialogCase cases[] = {
      {"model/language",
       [] { return std::make_unique<CModelLanguageDlg>(); },
       [](CMachineDialog&) {},
       [this](const CMachineDialog&) {
         return profile->hasKey("Model and Language Select", "Model Name");
       }},
      {"login",
       [this] { return std::make_unique<CInitPasswordDlg>(*frame); },
       // The empty password opens the limited level.
       [](CMachineDialog& d) { type(d, 2512, ""); },
       [this](const CMachineDialog&) { return profile->hasKey("Main", "Manager pwd save"); }},
      {"limited password",
       [this] { return std::make_unique<CLimitedPasswordDlg>(*frame); },
       [](CMachineDialog& d) {
         // Both password boxes get the same text, so that OK accepts the pair.
         type(d, 1005, "abcd");
         type(d, 2513, "abcd");
       },
       [this](const CMachineDialog&) { return profile->hasKey("Main", "User pwd"); }},
      {"name and number",
       [this] { return std::make_unique<CPbxNameNumberDlg>(*frame); },
       [](CMachineDialog& d) {
         type(d, CPbxNameNumberDlg::IDC_NAME, "Office");
         type(d, CPbxNameNumberDlg::IDC_NUMBER, "0123");
       },
       [](const CMachineDialog& d) {
         // The name is read from the dialog itself, not the profile, so the dialog must outlive
         // its closing. The cast holds because make built this very class.
         return static_cast<const CPbxNameNumberDlg&>(d).m_strName == "Office";
       }},
      {"progress wait",
       [] { return std::make_unique<CProgressWaitDlg>(); },
       [](CMachineDialog& d) { d.Controls().button(CProgressWaitDlg::IDC_OK)->setEnabled(true); },
       [](const CMachineDialog& d) { return d.Result() == ID_OK; }},
  };
  for (const Way& way : ways)
    for (const DialogCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + way.name);
      // Emptied before the dialog is made, so a key found afterwards was written during this run.
      for (const std::string& section : profile->sections())
        profile->deleteSection(section);
      std::unique_ptr<CMachineDialog> dlg = c.make();
      dlg->OnInitDialog();
      c.fill(*dlg);
      // Without being shown first, the dialog would pass the visibility check below even if the
      // key did nothing.
      dlg->show();
      way.press(dlg.get());
      EXPECT_FALSE(dlg->isVisible());
      EXPECT_EQ(dlg->Result(), way.result);
      // Checked in both directions: Enter must keep the value, Escape and the close box must not.
      EXPECT_EQ(c.kept(*dlg), way.result == ID_OK);
    }
  // Checked once for all runs: no dialog put up a message on the way.
  EXPECT_TRUE(bridge.shown.empty());
}
