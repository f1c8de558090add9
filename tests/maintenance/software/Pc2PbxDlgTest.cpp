// The download dialog offscreen: its texts, the file filter, a full run against the simulated
// exchange, the keys that do nothing while it runs, and the file kept for the next dialog.
#include "maintenance/software/ui/Pc2PbxDlg.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/maintenance/software/DownloadTestSupport.h"
#include "tests/support/QtApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;

// Fixture for the download dialog. SetUp writes a small program file, and LoadFile feeds it to a
// dialog through the file hook. Reader and image live in the fixture and are handed to each
// dialog, which is how a file read by one dialog is still there for the next.
class Pc2PbxDlgTest : public DownloadFixture {
protected:
  void SetUp() override {
    DownloadFixture::SetUp();
    SetUiBridge(&gui);
    file = dir.file("soft.s");
    RomFileBuilder b;
    // 5000 bytes from 0x010000 reach up to 0x011387; the version text is a record of its own at
    // the address where the dialog finds it.
    b.Run(0x010000, Bytes(5000, 9, 5)).Record(kRomVersionAddress, TextBytes(kSoftVersion));
    writeFile(file, b.Text());
  }
  bool Enabled(CPc2PbxDlg& dlg, int id) { return dlg.Controls().button(id)->isEnabled(); }
  void Click(CPc2PbxDlg& dlg, int id) { dlg.Controls().button(id)->click(); }
  bool LoadFile(CPc2PbxDlg& dlg) {
    dlg.m_chooseFile = [this] { return file; };
    Click(dlg, CPc2PbxDlg::IDC_FILE_LOAD);
    // The button is off while the file is read, so its return marks the end of reading. It does
    // not say that the image is usable; Start being enabled does.
    return QTest::qWaitFor([&] { return Enabled(dlg, CPc2PbxDlg::IDC_FILE_LOAD); }, 10000);
  }

  WithQtApp m_app;
  FrameBridge gui;
  std::string file;
};

TEST_F(Pc2PbxDlgTest, TextsComeFromTheSectionAndTheTemplateStaysWithoutIt) {
  {
    CPc2PbxDlg dlg(reader, image);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "down load");
    EXPECT_EQ(dlg.Controls().controlText(CPc2PbxDlg::IDC_FILE_LOAD), "File Load");
    EXPECT_EQ(CPc2PbxDlg::FileFilter(), "Rom Soft(*.s)");
  }
  // Both sections exist but lack keys: no Cancel text in PC2PBX, and nothing at all in FileSelect,
  // which leaves the bare pattern as filter.
  ASSERT_EQ(frame.LoadLanguageFile(dir.write("German.LNG", "BEGIN\tPC2PBX\r\n"
                                                           "\tTitle\t\"Software herunterladen\"\r\n"
                                                           "\tStart\t\"Los\"\r\n"
                                                           "END\r\n"
                                                           "BEGIN\tFileSelect\r\n"
                                                           "END\r\n")),
            0);
  CPc2PbxDlg dlg(reader, image);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "Software herunterladen");
  EXPECT_EQ(dlg.Controls().controlText(CPc2PbxDlg::IDC_START), "Los");
  EXPECT_EQ(dlg.Controls().controlText(CPc2PbxDlg::IDC_CANCEL), "");
  EXPECT_EQ(CPc2PbxDlg::FileFilter(), "(*.s)") << "a missing key gives an empty text";
  EXPECT_FALSE(Enabled(dlg, CPc2PbxDlg::IDC_START)) << "no image read yet";
}

TEST_F(Pc2PbxDlgTest, AFullLocalRunAndTheKeysThatDoNothingMeanwhile) {
  // A copy taken before the run, compared at the end to show that the download left system 1
  // alone.
  auto active = sim.SoftwareSystem(1);
  CPc2PbxDlg dlg(reader, image);
  dlg.OnInitDialog();
  dlg.show();
  ASSERT_TRUE(LoadFile(dlg));
  EXPECT_TRUE(Enabled(dlg, CPc2PbxDlg::IDC_START));
  EXPECT_EQ(dlg.Controls().controlText(CPc2PbxDlg::IDC_FILE_NAME),
            QString::fromStdString(file + "\n" + kSoftVersion));
  // Reading the file already showed one box, so the wait for the end of the run below looks for a
  // second.
  EXPECT_EQ(gui.boxes, (std::vector<std::string>{"<10081>"}));
  Click(dlg, CPc2PbxDlg::IDC_START);
  EXPECT_FALSE(Enabled(dlg, CPc2PbxDlg::IDC_CANCEL));
  QTest::keyClick(&dlg, Qt::Key_Escape);
  QTest::keyClick(&dlg, Qt::Key_Return);
  dlg.close();
  EXPECT_TRUE(dlg.isVisible());
  // The result reads ID_CANCEL while the dialog is still open, so only isVisible tells whether it
  // was closed.
  EXPECT_EQ(dlg.Result(), ID_CANCEL);
  EXPECT_TRUE(dlg.Download().IsRunning());
  ASSERT_TRUE(QTest::qWaitFor([&] { return gui.boxes.size() == 2; }, 60000));
  EXPECT_EQ(gui.boxes.back(), "<10029>");
  EXPECT_EQ(dlg.Controls().controlText(CPc2PbxDlg::IDC_STATUS), "<10029>");
  EXPECT_TRUE(StandbyHoldsTheImage());
  EXPECT_EQ(sim.SoftwareSystem(1), active);
  EXPECT_EQ(dlg.Controls().progress(CPc2PbxDlg::IDC_PROGRESS)->value(), 1000);
  // Cancel comes back once the run is over, and it is then the way out of the dialog.
  EXPECT_TRUE(Enabled(dlg, CPc2PbxDlg::IDC_CANCEL));
  Click(dlg, CPc2PbxDlg::IDC_CANCEL);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(Pc2PbxDlgTest, ASecondDialogShowsTheFileReadByTheFirst) {
  {
    // The first dialog is destroyed at the end of this scope; what the second shows can only come
    // from the shared reader and image.
    CPc2PbxDlg first(reader, image);
    first.OnInitDialog();
    ASSERT_TRUE(LoadFile(first));
  }
  CPc2PbxDlg second(reader, image);
  second.OnInitDialog();
  EXPECT_EQ(second.Controls().controlText(CPc2PbxDlg::IDC_FILE_NAME),
            QString::fromStdString(file + "\n" + kSoftVersion));
  EXPECT_TRUE(Enabled(second, CPc2PbxDlg::IDC_START));
}

} // namespace
