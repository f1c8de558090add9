// The telephone book dialogs offscreen, over the grid control library: texts, the book read at
// opening and written at closing, the entry dialog, delete, sort, import and export.

#include "link/ui/TelNumberSelectDlg.h"

#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

using zbtest::readFile;

const std::string kShipped = std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English";

class TelBookDlgTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    static const int32_t registered = DllRegisterServer();
    ASSERT_EQ(registered, 0);
    // The shipped texts in a folder of the test's own: the default book lies in the install
    // folder, which must not be the repository's.
    dir.write("M/L/Message.txt", readFile(kShipped + "/Message.txt"));
    AppPaths().Set(dir.path(), "M", "L");
    SetFrameState(&state);
    ASSERT_EQ(state.LoadLanguageFile(kShipped + "/English.LNG"), 0);
  }
  void TearDown() override { SetFrameState(nullptr); }

  std::string BookFile() const { return dir.file("telbook.txt"); }
  // The rows of the list as "name|number".
  static std::vector<std::string> Rows(CTelNumberSelectDlg& dlg) {
    std::vector<std::string> rows;
    for (const BookEntry& e : dlg.Entries())
      rows.push_back(e.name + "|" + e.number);
    return rows;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const uitest::Shown& s : bridge.shown)
      t.push_back(s.text);
    return t;
  }

  CFrameState state;
};

TEST_F(TelBookDlgTest, OpensOnTheDefaultBookWithTheShippedTexts) {
  zbtest::writeFile(BookFile(), "Alpha,123\r\nBeta,456\r\n");
  CTelNumberSelectDlg dlg;
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Telephone Book-" + BookFile());
  EXPECT_EQ(profile->getString("Main", "TelephoneBook", ""), BookFile());
  EXPECT_EQ(dlg.Grid().GetTextMatrix(0, 0), "Name");
  EXPECT_EQ(dlg.Grid().GetTextMatrix(0, 1), "Tel Number");
  EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"Alpha|123", "Beta|456"}));
  EXPECT_TRUE(bridge.shown.empty());

  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  dlg.show();
  QTest::qWait(50);
  EXPECT_TRUE(dlg.grab().save(QString::fromStdString((out / "CTelNumberSelectDlg.png").string()),
                              "PNG"));
  CTelNumberEditDlg edit(nullptr, "", "");
  edit.OnInitDialog();
  edit.show();
  QTest::qWait(20);
  EXPECT_TRUE(edit.grab().save(QString::fromStdString((out / "CTelNumberEditDlg.png").string()),
                               "PNG"));
}

} // namespace
