// README's "Trying it without an exchange" as a newcomer follows it, through the main frame's
// commands and tool bar: the simulated exchange run as a program on the shipped data with the
// link its command line gives, COM1 pointed at the link, Connect ▸ Local with the password,
// Software Update ▸ from PBX to PC saving the exchange's software, then Software Install of that
// file through Start, the exchange's restart, Reconnect and the restore to its end.
#include "link/CommLink.h"
#include "link/PbxListener.h"
#include "link/ui/ConnectDlg.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/software/ui/Pbx2PcDlg.h"
#include "maintenance/software/ui/SoftInstallDlg.h"
#include "platform/core/Clock.h"
#include "shell/CommandIds.h"
#include "shell/LinkHost.h"
#include "tests/support/SimProgram.h"
#include "tests/ui/PostingBridge.h"
#include "tests/ui/ToolBarFixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const char* const kModel = "QM-ZB470NE(G)";
const char* const kLanguage = "English";

class TryingWithoutAnExchangeTest : public uitest::ToolBarFixture {
protected:
  void SetUp() override {
    ToolBarFixture::SetUp();
    // The shipped folder copied: the install writes its backup into the model folder.
    const std::filesystem::path shipped = std::filesystem::path(ZB_DATA_DIR) / kModel / kLanguage;
    const std::filesystem::path folder = std::filesystem::path(dir.path()) / kModel / kLanguage;
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    AppPaths().Set(dir.path(), kModel, kLanguage);
    m_fast = std::make_unique<zb::ScaledClock>(20);
    zb::setClock(m_fast.get());
    start(LEVEL_FULL);
    SetLinkHost(frame.get());
    // The link's notices reach the frame as in the program.
    posting.frame = frame.get();
    SetUiBridge(&posting);
    frame->resize(800, 600);
    frame->RecalcLayout();
  }
  void TearDown() override {
    // The program's software image keeps a file read for the next dialog: none for the next test.
    theRomSoftReader.SetFileName("");
    theRomImage.Clear();
    frame.reset();
    DeleteCommLink();
    DeleteListenerList();
    SetLinkHost(nullptr);
    SetUiBridge(&bridge);
    ToolBarFixture::TearDown();
    zb::setClock(nullptr);
  }
  // Types the password into the next login dialog and presses OK.
  static void AnswerLogin(const char* password) {
    uitest::whenModal<QDialog>([password](QDialog* d) {
      auto* dlg = dynamic_cast<CConnectDlg*>(d);
      ASSERT_NE(dlg, nullptr);
      dlg->Controls().lineEdit(CConnectDlg::IDC_PASSWORD)->setText(password);
      dlg->Controls().button(CConnectDlg::IDC_OK)->click();
    });
  }
  static bool Enabled(CSoftInstallDlg& dlg, int id) {
    return dlg.Controls().button(id)->isEnabled();
  }

  uitest::PostingBridge posting;
  std::unique_ptr<zb::ScaledClock> m_fast;
};

TEST_F(TryingWithoutAnExchangeTest, ASoftwareInstallRunsToItsEndThroughTheLink) {
  // The simulated exchange as README starts it, its link in the test's folder.
  const std::string link = dir.file("zbsim-COM1");
  zbtest::SimProcess sim(zbtest::ReadmeSimArguments(link));
  std::vector<std::string> devices{sim.firstLine()};
  ASSERT_EQ(devices[0].rfind("/dev/pts/", 0), 0u) << devices[0];
  profile->writeString("CommDevices", "COM1", link);

  // Connect ▸ Connect ▸ Local, password 1234.
  AnswerLogin("1234");
  ASSERT_TRUE(frame->OnCommand(ID_CONNECT_LOCAL));
  ASSERT_EQ(frame->m_connKind, CONN_LOCAL);

  // Software Update ▸ from PBX to PC into a new file.
  const std::string file = dir.file("zb470.s");
  uitest::whenModal<CPbx2PcDlg>([file](CPbx2PcDlg* dlg) {
    dlg->m_chooseFile = [file] { return file; };
    dlg->Controls().button(CPbx2PcDlg::IDC_SELECT_FILE)->click();
    dlg->Controls().button(CPbx2PcDlg::IDC_START)->click();
  });
  ASSERT_TRUE(frame->OnCommand(ID_SOFT_PBX_TO_PC));
  ASSERT_TRUE(std::filesystem::exists(file));

  // The tool bar's Software Install: File Load, Start, the restart, Reconnect and the restore.
  bool completed = false;
  uitest::whenModal<CSoftInstallDlg>([&](CSoftInstallDlg* dlg) {
    dlg->m_chooseFile = [file] { return file; };
    dlg->Controls().button(CSoftInstallDlg::IDC_FILE_LOAD)->click();
    ASSERT_TRUE(uitest::soon([&] { return Enabled(*dlg, CSoftInstallDlg::IDC_START); }, 30000));
    dlg->Controls().button(CSoftInstallDlg::IDC_START)->click();
    ASSERT_TRUE(
        uitest::soon([&] { return Enabled(*dlg, CSoftInstallDlg::IDC_RECONNECT); }, 120000));
    EXPECT_EQ(dlg->Controls().controlText(CSoftInstallDlg::IDC_STATUS).toStdString(),
              GetMessageText(10032));
    devices.push_back(sim.nextLine());
    AnswerLogin("1234");
    dlg->Controls().button(CSoftInstallDlg::IDC_RECONNECT)->click();
    ASSERT_TRUE(uitest::soon([&] { return dlg->Install().IsCompleted(); }, 120000));
    EXPECT_EQ(dlg->Controls().controlText(CSoftInstallDlg::IDC_STATUS).toStdString(),
              GetMessageText(10040));
    completed = true;
    dlg->Controls().button(CSoftInstallDlg::IDC_START)->click(); // OK
  });
  CToolBarPage* page = panel->Page(0);
  for (const CToolBarButtonRow& row : page->Rows())
    if (row.action == CToolBarPage::kActionSoftInstall)
      page->Button(row.button)->click();
  EXPECT_TRUE(completed);
  EXPECT_TRUE(std::filesystem::exists(AppPaths().ModelLanguageFolder() + "/SoftwareInstall.DMA"));
  // Each restart brought a new device, and the link points at the last one.
  devices.push_back(sim.nextLine());
  for (std::string& d : devices) {
    ASSERT_FALSE(d.empty());
    d.pop_back();
  }
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), devices.back());
}

} // namespace
