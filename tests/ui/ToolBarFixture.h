#pragma once
// A main frame with its tool bar as start-up leaves it (menus, tool bar, texts, an ordinary
// size), at the access level and model a test asks for, and the tab control's properties read
// back through its dispatch interface.

#include "app/MainFrame.h"
#include "app/ProgrammingApp.h"
#include "app/ToolBarPanel.h"
#include "tests/support/TabControlLibrary.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace uitest {

// The frame's menus and tool bar as start-up makes them, with their texts.
inline bool AddMenusAndToolBar(CMainFrame& frame) {
  if (!frame.LoadMenus() || !frame.CreateToolBar())
    return false;
  frame.BuildMainMenu();
  frame.ApplyMenuTexts();
  frame.ApplyToolBarTexts();
  return true;
}

class ToolBarFixture : public ::testing::Test, public ShellFixture {
protected:
  void SetUp() override { ASSERT_TRUE(zbtest::RegisterTabControlLibrary()); }
  void TearDown() override {
    frame.reset();
    SetFrameState(nullptr);
    app.reset();
  }
  // The frame at level; model, when given, replaces the shipped folder's model after the
  // language file of the folder in use has been read.
  void start(int level, const char* model = nullptr) {
    app = std::make_unique<CProgrammingApp>();
    app->m_bInstallBridge = false;
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    ASSERT_EQ(frame->LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    if (model != nullptr)
      AppPaths().Set(ZB_DATA_DIR, model, "English");
    frame->m_accessLevel = level;
    frame->m_strLevelText = level == LEVEL_FULL ? "Dealer Version" : "User Version";
    frame->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    ASSERT_TRUE(AddMenusAndToolBar(*frame));
    frame->resize(1280, 1024);
    frame->show();
    QApplication::processEvents();
    frame->RecalcLayout();
    panel = frame->ToolBarPanel();
    ASSERT_NE(panel, nullptr);
  }
  bool enabled(int page, int button) {
    QAbstractButton* b = panel->Page(page)->Button(button);
    return b != nullptr && b->isEnabled();
  }
  // A property of tab i (the tab control's TabEnabled 4, TabCaption 3).
  zb::Variant tabProperty(int32_t dispid, int16_t i) {
    zb::Variant v;
    std::vector<zb::Variant> args{zb::Variant::FromShort(i)};
    panel->Tab().GetControl()->Invoke(dispid, zb::DISPATCH_PROPERTYGET, args, &v);
    return v;
  }
  bool tabEnabled(int16_t i) { return tabProperty(4, i).toBool(); }
  void savePicture(const char* name) {
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(frame->grab().save(QString::fromStdString((out / name).string())));
  }

  std::unique_ptr<CProgrammingApp> app;
  std::unique_ptr<CMainFrame> frame;
  CToolBarPanelDlg* panel = nullptr;
};

} // namespace uitest
