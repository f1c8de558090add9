#pragma once
// The help forms' tests: the main frame with its document over a model/language folder of their
// own (an empty screen description, the messages the help forms show, a language file and the
// help texts file the test gives).

#include "app/MainFrame.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/FrameState.h"
#include "tests/ui/UiTestUtil.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace helptest {

class HelpFixture : public ::testing::Test, public uitest::ShellFixture {
protected:
  // easyhelp: the help texts file (none when null); lng: the language file.
  void Open(const char* easyhelp, const std::string& lng = "", QSize size = QSize(1000, 700)) {
    folder.write("M/L/test.dat", "");
    folder.write("M/L/Message.txt",
                 "10601\t\tThe file is write-protected.\r\n"
                 "10602\t\tThe help file has changed: the entry was not saved.\r\n"
                 "21601\t\tDiscard the changes?\r\n");
    folder.write("M/L/L.LNG", lng);
    if (easyhelp != nullptr)
      folder.write("M/L/easyhelp.txt", easyhelp);
    AppPaths().Set(folder.path(), "M", "L");
    OpenFrame(size);
  }
  // The main frame over the model/language folder of AppPaths.
  void OpenFrame(QSize size = QSize(1000, 700)) {
    main = std::make_unique<CMainFrame>();
    main->LoadLanguageFile(AppPaths().LanguageFilePath());
    SetFrameState(main.get());
    main->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
    main->resize(size);
    main->show();
    doc = main->GetSysDataDoc();
    ASSERT_NE(doc, nullptr);
  }
  ~HelpFixture() override {
    main.reset();
    SetFrameState(nullptr);
  }
  std::string HelpFile() const { return folder.file("M/L/easyhelp.txt"); }

  // The view of the active frame as a T, or null.
  template <class T> T* Active() {
    QApplication::processEvents();
    CChildFrame* f = main->ActiveChildFrame();
    return f != nullptr ? qobject_cast<T*>(f->widget()) : nullptr;
  }
  // The view of an open frame that is a T, or null.
  template <class T> T* Opened() {
    QApplication::processEvents();
    for (CChildFrame* f : main->ChildFrames())
      if (T* view = qobject_cast<T*>(f->widget()))
        return view;
    return nullptr;
  }
  size_t Frames() {
    QApplication::processEvents();
    return main->ChildFrames().size();
  }

  TempFolder folder;
  std::unique_ptr<CMainFrame> main;
  CPC470Doc* doc = nullptr;
};

} // namespace helptest
