#pragma once
// The text editors' tests: the main frame with its document over a copy of the shipped
// model/language folder of their own (the language file, convert.txt, Message.txt and
// systemdata.txt, an empty screen description), with its menus, at an ordinary size.

#include "app/MainFrame.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "tests/ui/UiTestUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace edittest {

inline const char* kModel = "QM-ZB470NE(G)";
inline const char* kLanguage = "English";

class EditorFixture : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    ASSERT_EQ(DllRegisterServer(), 0);
    const std::string shipped = std::string(ZB_DATA_DIR) + "/" + kModel + "/" + kLanguage + "/";
    for (const char* name : {"English.LNG", "convert.txt", "Message.txt", "systemdata.txt"})
      Write(name, TempFolder::read(shipped + name));
    Write("test.dat", "");
  }
  ~EditorFixture() override {
    main.reset();
    SetFrameState(nullptr);
  }
  // A file of the folder.
  std::string File(const std::string& name) const {
    return folder.file(std::string(kModel) + "/" + kLanguage + "/" + name);
  }
  void Write(const std::string& name, const std::string& bytes) {
    folder.write(std::string(kModel) + "/" + kLanguage + "/" + name, bytes);
  }
  std::string Read(const std::string& name) const { return TempFolder::read(File(name)); }

  // The main frame over the folder, with its menus, shown and active.
  void OpenFrame(QSize size = QSize(1024, 768)) {
    AppPaths().Set(folder.path(), kModel, kLanguage);
    main = std::make_unique<CMainFrame>();
    SetFrameState(main.get());
    ASSERT_EQ(main->LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    main->m_accessLevel = LEVEL_FULL;
    main->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    ASSERT_TRUE(main->LoadMenus());
    main->SetFrameTitle();
    main->BuildMainMenu();
    main->ApplyMenuTexts();
    main->SetShortTitle();
    main->resize(size);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    doc = main->GetSysDataDoc();
    ASSERT_NE(doc, nullptr);
  }
  // Runs a command and gives the view of the active frame as a T, or null.
  template <class T> T* Command(int id) {
    EXPECT_TRUE(main->OnCommand(id)) << id;
    return Active<T>();
  }
  template <class T> T* Active() {
    QApplication::processEvents();
    CChildFrame* f = main->ActiveChildFrame();
    return f != nullptr ? qobject_cast<T*>(f->widget()) : nullptr;
  }
  size_t Frames() {
    QApplication::processEvents();
    return main->ChildFrames().size();
  }
  // The main window as a picture (forms-png/<name>.png in the build folder) to look at.
  void SavePicture(const std::string& name) {
    QApplication::processEvents();
    const std::string dir = std::string(ZB_BINARY_DIR) + "/forms-png";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(main->grab().save(QString::fromStdString(dir + "/" + name + ".png"), "PNG"));
  }

  TempFolder folder;
  std::unique_ptr<CMainFrame> main;
  CPC470Doc* doc = nullptr;
};

} // namespace edittest
