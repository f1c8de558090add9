// Every System form on the shipped model/language folder, with the shipped default data loaded
// and the installation's profile values merged, rendered to a PNG file in the build folder
// (forms-png/<class>.png) for a look at the layout.

#include "tests/forms/FormTestSupport.h"

#include "screens/model/ScreenDefs.h"
#include "sysdata/SysDataFile.h"
#include "tools/zbinstall/Install.h"

#include <QPixmap>
#include <filesystem>

namespace {

class FormPictureTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  ~FormPictureTest() override {
    main.reset();
    SetFrameState(nullptr);
  }
  std::unique_ptr<CMainFrame> main;
};

} // namespace

TEST_F(FormPictureTest, EachSystemFormRendersWithTheShippedData) {
  formtest::RegisterGridControl();
  RegisterSystemForms();
  zbinstall::InstallOptions options;
  options.dataDir = ZB_DATA_DIR;
  options.dealerPassword = "picture-test";
  options.canWriteIn = [](const std::string&) { return true; };
  zbinstall::InstallReport report;
  ASSERT_EQ(zbinstall::Install(*profile, options, report), zbinstall::INSTALL_OK);
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");

  main = formtest::MakeMainFrame(bridge, QSize(1280, 900));
  CPC470Doc* doc = main->GetSysDataDoc();
  ASSERT_NE(doc, nullptr);
  std::string missing;
  for (const SettingFormDef& def : SystemFormDefs())
    if (doc->m_screens->Lookup(def.title) == nullptr)
      missing += std::string(missing.empty() ? "" : ", ") + def.title;
  ASSERT_TRUE(missing.empty()) << "the shipped screen description has no section for: "
                               << missing;

  CSysDataFile file(&doc->m_sysData);
  ASSERT_EQ(file.Load(AppPaths().FolderFile("default.dma")), 1);
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  for (const SettingFormDef& def : SystemFormDefs()) {
    ASSERT_EQ(doc->OpenView("CChildFrame", def.viewClass, std::string("SYSTEM - ") + def.title), 0);
    CChildFrame* frame = main->ActiveChildFrame();
    ASSERT_NE(frame, nullptr) << def.viewClass;
    frame->resize(900, 600);
    QApplication::processEvents();
    const std::filesystem::path png = out / (std::string(def.viewClass) + ".png");
    std::filesystem::remove(png);
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(png.string()), "PNG")) << png;
    ASSERT_TRUE(std::filesystem::exists(png)) << png;
    EXPECT_GT(std::filesystem::file_size(png), 0u) << png;
    EXPECT_TRUE(bridge.shown.empty()) << def.viewClass << ": " << bridge.shown.front().text;
    frame->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}
