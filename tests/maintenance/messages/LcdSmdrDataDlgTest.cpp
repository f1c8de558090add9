// The LCD/SMDR editor offscreen: the tabs and the language list as the language and the table
// change, the File commands and what they leave enabled, an edit that goes into the image when
// the table is left, Escape and the close box while a transfer runs and after, the window size,
// the registered class and its picture.
#include "maintenance/messages/ui/LcdSmdrDataDlg.h"
#include "maintenance/messages/LcdSmdrImage.h"
#include "maintenance/messages/ui/MessageDialogs.h"
#include "platform/core/Profile.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/support/CommandTable.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

// Drives the real dialog through its widgets and actions, then checks three places against each
// other: the widgets, the editor machine behind them, and the raw image bytes. A test usually
// calls Open, which hands the dialog the fixture's image and two flags; the test then switches a
// tab or language, triggers an action, and reads the result back from the image or a file. Edits
// live in the grid definition until the dialog stores the table. The last test instead goes
// through the dialog registry and uses the program's own image.
extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

using namespace zbtest;
using LcdSmdrDlg = CLcdSmdrDataDlg;
using Bytes = std::vector<uint8_t>;

class LcdSmdrDataDlgTest : public FrameFixture {
protected:
  // The registration result is a function-local static, so the library is registered once per
  // process and later tests check the stored result. Each test starts with a connection marked as
  // present and an image of repeating A to Z, so every byte is printable and an unexpected change
  // stands out.
  void SetUp() override {
    static const int32_t registered = DllRegisterServer();
    ASSERT_EQ(registered, 0) << "the grid control library did not register";
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    frame.current = frame.requested = CONN_LOCAL;
    for (size_t i = 0; i < image.size(); ++i)
      image[i] = static_cast<uint8_t>('A' + i % 26);
  }
  // Events still pending are delivered while the base fixture's set-up is still in place; after
  // the base TearDown that would be too late.
  void TearDown() override {
    QApplication::processEvents();
    FrameFixture::TearDown();
  }
  // OnInitDialog is called by hand because the dialog is shown here without a modal loop. The
  // dialog gets a raw pointer into image, so a test may overwrite the bytes but must not resize
  // the vector while a dialog is open. Several calls in one test share the image and both flags,
  // as successive openings in the program do.
  std::unique_ptr<LcdSmdrDlg> Open() {
    auto dlg = std::make_unique<LcdSmdrDlg>(image.data(), defaultsSet, loaded);
    dlg->OnInitDialog();
    dlg->show();
    return dlg;
  }
  static QComboBox* Languages(LcdSmdrDlg& dlg) {
    return dlg.Controls().comboBox(LcdSmdrDlg::IDC_LANGUAGE);
  }
  // Reads the combo box itself, so it shows what the last refill left there.
  static std::vector<std::string> LanguageTexts(LcdSmdrDlg& dlg) {
    std::vector<std::string> v;
    for (int i = 0; i < Languages(dlg)->count(); ++i)
      v.push_back(Languages(dlg)->itemText(i).toStdString());
    return v;
  }
  static bool Enabled(LcdSmdrDlg& dlg, int id) { return dlg.Action(id)->isEnabled(); }
  std::string Path(const char* name) const { return dir.path() + "/" + name; }

  // Declared first, so it is constructed before the members below and destroyed after them.
  WithQtApp m_app;
  FrameBridge gui;
  TempFolder dir;
  Bytes image = Bytes(kLcdSmdrImageSize);
  // The dialog changes both: opening sets the first to 1, and a successful load or Open sets the
  // second. A test that presets loaded to 1 simulates data read by an earlier opening.
  int defaultsSet = 0, loaded = 0;
};

TEST_F(LcdSmdrDataDlgTest, OpensOnTableZeroInGermanWithTheDefaults) {
  auto dlg = Open();
  EXPECT_EQ(dlg->windowTitle(), "LCD/SMDR");
  EXPECT_EQ(dlg->Tabs()->count(), 33);
  EXPECT_EQ(dlg->Tabs()->tabText(32), "agtc_tat_etc");
  EXPECT_EQ(LanguageTexts(*dlg).size(), 10u);
  EXPECT_EQ(Languages(*dlg)->currentText(), "Germany");
  EXPECT_EQ(dlg->Editor().Definition().RowCount(), 508);
  EXPECT_FALSE(Enabled(*dlg, LcdSmdrDlg::ID_FILE_SAVE));
  EXPECT_FALSE(Enabled(*dlg, LcdSmdrDlg::ID_FILE_SAVE_AS));
  EXPECT_FALSE(Enabled(*dlg, LcdSmdrDlg::ID_SAVE_TO_PBX));
  EXPECT_TRUE(Enabled(*dlg, LcdSmdrDlg::ID_FILE_OPEN));
  EXPECT_TRUE(Enabled(*dlg, LcdSmdrDlg::ID_LOAD_FROM_PBX));
  EXPECT_EQ(defaultsSet, 1);
  EXPECT_FALSE(dlg->Controls().control(LcdSmdrDlg::IDC_PROGRESS)->isVisible());
  EXPECT_EQ(dlg->Grid().GetDataRowCount(), 508);
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(
      dlg->grab().save(QString::fromStdString((out / "CLcdSmdrDataDlg-opening.png").string())));
}

// The program's image is zero until something is loaded: every message shows as an empty cell,
// in every table, and leaving a table unedited leaves the zeros.
TEST_F(LcdSmdrDataDlgTest, BeforeALoadEveryMessageShowsAsAnEmptyCell) {
  std::fill(image.begin(), image.end(), uint8_t{0});
  auto dlg = Open();
  for (int table : {0, 13, 20, 24}) {
    dlg->Tabs()->setCurrentIndex(table);
    const int rows = dlg->Grid().GetDataRowCount();
    // Without this check a table with no rows would pass the loop below unnoticed.
    ASSERT_GT(rows, 0) << "table " << table;
    for (int row = 0; row < rows; ++row)
      ASSERT_EQ(dlg->Grid().GetCellText(row, 1), "") << "table " << table << " row " << row;
  }
  // A table is stored when its tab is left, so this step makes table 24 go through the store as
  // well. An edited text is padded with spaces, so the comparison at the end also shows that
  // untouched empty cells are not padded.
  dlg->Tabs()->setCurrentIndex(0);
  QApplication::processEvents();
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(dlg->grab().save(
      QString::fromStdString((out / "CLcdSmdrDataDlg-before-load.png").string())));
  // Only the packed tables' default fill has changed the image.
  Bytes filled(kLcdSmdrImageSize, 0);
  LcdSmdrDefaultFill(filled.data());
  EXPECT_EQ(image, filled);
}

TEST_F(LcdSmdrDataDlgTest, ALanguageOfTheLaterSevenRemovesTheTablesOfThreeLanguages) {
  auto dlg = Open();
  dlg->Tabs()->setCurrentIndex(5);
  // Index 3 is the first language after Germany, English and French, so the tables that have only
  // those three lose their tabs: 33 - 21 = 12 go. Table 5 exists for both groups and stays
  // selected, but its row count follows the language, 7 here and 8 for English.
  Languages(*dlg)->setCurrentIndex(3); // Norwegian
  EXPECT_EQ(dlg->Tabs()->count(), 21);
  EXPECT_EQ(dlg->Editor().Table(), 5);
  EXPECT_EQ(dlg->Editor().Definition().RowCount(), 7);
  Languages(*dlg)->setCurrentIndex(1); // English
  EXPECT_EQ(dlg->Tabs()->count(), 33);
  EXPECT_EQ(dlg->Editor().Definition().RowCount(), 8);
  EXPECT_EQ(dlg->Tabs()->currentIndex(), 5);
}

TEST_F(LcdSmdrDataDlgTest, TablesOfThreeLanguagesRefillTheListAndSelectGermany) {
  auto dlg = Open();
  dlg->Tabs()->setCurrentIndex(20);
  // French is in both the list of ten and the list of three. The language still falls back to
  // Germany at table 21, so the reset comes with the refill and not from an index out of range.
  Languages(*dlg)->setCurrentIndex(2);
  dlg->Tabs()->setCurrentIndex(21);
  EXPECT_EQ(LanguageTexts(*dlg), (std::vector<std::string>{"Germany", "English", "French"}));
  EXPECT_EQ(Languages(*dlg)->currentIndex(), 0);
  EXPECT_EQ(dlg->Editor().Language(), 0);
  Languages(*dlg)->setCurrentIndex(1);
  dlg->Tabs()->setCurrentIndex(20);
  EXPECT_EQ(LanguageTexts(*dlg).size(), 10u);
  EXPECT_EQ(Languages(*dlg)->currentText(), "Germany");
  EXPECT_EQ(dlg->Editor().Definition().RowCount(), 512);
}

TEST_F(LcdSmdrDataDlgTest, AnEditGoesIntoTheImageWhenTheTableIsLeft) {
  auto dlg = Open();
  dlg->Tabs()->setCurrentIndex(13); // 24-character records at 0x2F9EA
  Languages(*dlg)->setCurrentIndex(1);
  ASSERT_TRUE(dlg->Editor().Definition().SetItemText(2, 0, "EDITED"));
  dlg->Tabs()->setCurrentIndex(14);
  // The languages of this table lie one after another, 312 bytes each, which is 13 records of 24.
  // English therefore starts at 0x2F9EA + 312, and row 2 is 48 bytes further, at 0x2FB52. The 6
  // letters are followed by 18 spaces to fill the record.
  const uint32_t at = 0x2F9EA + 312 + 2 * 24;
  EXPECT_EQ(std::string(image.begin() + at, image.begin() + at + 24),
            "EDITED" + std::string(18, ' '));
}

TEST_F(LcdSmdrDataDlgTest, OpenTakesOnlyLlnFilesAndKeepsTheImageOtherwise) {
  // Both files have the same content and the full image size, so only the extension can decide
  // which one is accepted.
  Bytes file(kLcdSmdrImageSize, 'Q');
  writeFile(Path("m.lln"), std::string(file.begin(), file.end()));
  writeFile(Path("m.txt"), std::string(file.begin(), file.end()));
  auto dlg = Open();
  // Taken after Open, because opening fills defaults into the image.
  const Bytes before = image;
  dlg->m_chooseOpen = [&] { return Path("m.txt"); };
  dlg->Action(LcdSmdrDlg::ID_FILE_OPEN)->trigger();
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<30101>"});
  EXPECT_EQ(gui.icons, std::vector<MsgIcon>{MsgIcon::Exclamation});
  EXPECT_TRUE(image == before);
  EXPECT_EQ(loaded, 0);
  dlg->m_chooseOpen = [&] { return Path("m.lln"); };
  dlg->Action(LcdSmdrDlg::ID_FILE_OPEN)->trigger();
  EXPECT_TRUE(image == file);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(dlg->windowTitle(), "LCD/SMDR - m.lln");
  EXPECT_TRUE(Enabled(*dlg, LcdSmdrDlg::ID_FILE_SAVE));
  // The grid is refilled from the new image: a record of table 0 is 16 characters, all Q here.
  EXPECT_EQ(dlg->Editor().Definition().FindItem(0, 0)->text, std::string(16, 'Q'));
  // A cancelled Open, or a refused file, keeps what was read savable.
  dlg->m_chooseOpen = [] { return std::string(); };
  dlg->Action(LcdSmdrDlg::ID_FILE_OPEN)->trigger();
  dlg->m_chooseOpen = [&] { return Path("m.txt"); };
  dlg->Action(LcdSmdrDlg::ID_FILE_OPEN)->trigger();
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(Enabled(*dlg, LcdSmdrDlg::ID_FILE_SAVE));
  EXPECT_TRUE(Enabled(*dlg, LcdSmdrDlg::ID_SAVE_TO_PBX));
}

TEST_F(LcdSmdrDataDlgTest, SaveWithoutAPathIsSaveAsAndThenWritesToTheNewPath) {
  loaded = 1; // read by an earlier opening: this one has no path yet
  auto dlg = Open();
  std::vector<std::string> offered;
  dlg->m_chooseSave = [&](const std::string& initial) {
    offered.push_back(initial);
    // The upper-case extension is accepted here, as the lower-case one is by Open.
    return Path("out.LLN");
  };
  dlg->Action(LcdSmdrDlg::ID_FILE_SAVE)->trigger();
  EXPECT_EQ(offered, std::vector<std::string>{""});
  EXPECT_EQ(readFile(Path("out.LLN")).size(), kLcdSmdrImageSize);
  EXPECT_EQ(dlg->Editor().Path(), Path("out.LLN"));
  // Changed directly in the image, so it reaches the file only if Save writes the whole image and
  // not just the tables' records.
  image[0x2BCF0] = 'z'; // a range of no table
  dlg->Editor().Definition().SetItemText(0, 0, "SAVED");
  dlg->Action(LcdSmdrDlg::ID_FILE_SAVE)->trigger();
  EXPECT_EQ(offered.size(), 1u) << "Save writes to the path of Save as";
  EXPECT_EQ(readFile(Path("out.LLN"))[0x2BCF0], 'z');
  EXPECT_EQ(readFile(Path("out.LLN")).substr(0, 16), "SAVED           ")
      << "the table is stored first";
  // Save as to another extension is refused and writes nothing.
  dlg->m_chooseSave = [&](const std::string&) { return Path("other.txt"); };
  dlg->Action(LcdSmdrDlg::ID_FILE_SAVE_AS)->trigger();
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<30101>"});
  EXPECT_FALSE(std::filesystem::exists(Path("other.txt")));
  EXPECT_EQ(dlg->Editor().Path(), Path("out.LLN"));
}

TEST_F(LcdSmdrDataDlgTest, TheWindowSizeComesBack) {
  {
    auto dlg = Open();
    dlg->resize(700, 520);
    // Escape ends the dialog, and the closing brace destroys it, before the profile is read and a
    // second dialog opens with the stored size.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
  }
  EXPECT_EQ(zb::profile().getInt(LcdSmdrDlg::kProfileSection, "BeforeWindowWidth", 0), 700);
  auto dlg = Open();
  EXPECT_EQ(dlg->size(), QSize(700, 520));
}

// While a transfer runs Escape and the close box do nothing; once none runs the close box
// stores the table and closes.
TEST_F(LcdSmdrDataDlgTest, TheCloseBoxWaitsForATransferAndStoresTheTable) {
  ASSERT_NE(Link(), nullptr);
  // The exchange never answers the first request, so the load is still running when Escape and the
  // close box are tried. The fault is set before the load because it counts requests.
  sim.SetFault(1, SIM_FAULT_SILENCE);
  {
    auto dlg = Open();
    dlg->Action(LcdSmdrDlg::ID_LOAD_FROM_PBX)->trigger();
    ASSERT_TRUE(dlg->Editor().IsRunning());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    dlg->close();
    EXPECT_TRUE(dlg->isVisible());
  }
  // A new dialog has no transfer running, so its close box works. The edit is only in the
  // definition until close stores it, padded to 16 characters.
  auto dlg = Open();
  ASSERT_TRUE(dlg->Editor().Definition().SetItemText(0, 0, "CLOSED"));
  dlg->close();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(std::string(image.begin(), image.begin() + 16), "CLOSED" + std::string(10, ' '));
}

TEST_F(LcdSmdrDataDlgTest, TheRegisteredClassRunsAndItsPicture) {
  zbtest::RegisterAfresh(RegisterMessageDialogs);
  EXPECT_TRUE(IsDialogClassRegistered("CLcdSmdrDataDlg"));
  QMainWindow main;
  main.resize(1024, 768);
  main.show();
  // The program's image as a load from the exchange leaves it.
  const Bytes area = CSimFlash::SeededMessageArea(3);
  // A dialog opened through the registry works on the program's image and not on the fixture's, so
  // the test data has to be put there.
  std::copy(area.begin(), area.end(), theLcdSmdrImage);
  // The dialog opens with the size kept in the profile, which fixes the pictures at 640 by 480
  // whatever was stored before.
  zb::profile().writeInt(LcdSmdrDlg::kProfileSection, "BeforeWindowWidth", 640);
  zb::profile().writeInt(LcdSmdrDlg::kProfileSection, "BeforeWindowHeight", 480);
  // RunDialogClass returns only when the dialog has ended, so the steps are queued beforehand and
  // run inside its modal loop, where the dialog is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<LcdSmdrDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->Tabs()->setCurrentIndex(20);
    Languages(*dlg)->setCurrentIndex(1);
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
    std::filesystem::create_directories(out);
    QApplication::processEvents();
    EXPECT_TRUE(dlg->grab().save(QString::fromStdString((out / "CLcdSmdrDataDlg.png").string())));
    dlg->Tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(
        dlg->grab().save(QString::fromStdString((out / "CLcdSmdrDataDlg-table0.png").string())));
    // Ends the modal loop; without it RunDialogClass would not return. Escape gives the ID_CANCEL
    // expected below.
    QTest::keyClick(dlg, Qt::Key_Escape);
  });
  EXPECT_EQ(RunDialogClass("CLcdSmdrDataDlg"), ID_CANCEL);
}

} // namespace
